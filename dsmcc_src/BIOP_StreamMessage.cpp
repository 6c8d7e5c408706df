#include "dsmcc_src/BIOP_StreamMessage.h"

#include "dsmcc_src/DSMCC_Visitor.h"
#include "slx/core/BitReader.h"

namespace {
const unsigned BIOP_PROGRAM_USE = 0x0019;
}

bool BIOP_StreamMessage::LoadsFromStream(const unsigned char* bytes, unsigned length) {
    Clear();
    m_programUse = false;
    m_programUseTag = 0;
    if (!m_header.LoadsFromStream(bytes, length)) return false;
    setLoaded(true);
    BitReader message(bytes, m_header.GetMessageLength());
    message.seek(m_header.GetPayloadStart());
    BitReader body = message.getReaderWithLength(message.getUInt32());
    unsigned taps = body.getUInt8();
    for (unsigned i = 0; i < taps && !body.error(); ++i) {
        body.getUInt16();  // id
        unsigned use = body.getUInt16();
        unsigned tag = body.getUInt16();
        body.skip(body.getUInt8());
        if (body.error()) break;
        if (use == BIOP_PROGRAM_USE) {
            m_programUse = true;
            m_programUseTag = tag;
            break;
        }
    }
    return true;
}

bool BIOP_StreamMessage::Accept(DSMCC_Visitor& visitor) { return visitor.Visit(*this); }

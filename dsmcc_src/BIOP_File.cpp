#include "dsmcc_src/BIOP_File.h"

#include "dsmcc_src/DSMCC_Visitor.h"
#include "dsmcc_src/Module.h"
#include "slx/core/BitReader.h"

BIOP_File::BIOP_File(AnyBiopHeaderContextParser* parser, Module* module)
    : m_header(parser),
      m_moduleId(module != nullptr ? int(module->GetModuleId()) : -1),
      m_pid(module != nullptr ? int(module->GetPid()) : -1),
      m_module(module) {}

bool BIOP_File::LoadsFromStream(const unsigned char* bytes, unsigned length) {
    Clear();
    m_content = nullptr;
    m_contentLength = 0;
    if (!m_header.LoadsFromStream(bytes, length)) return false;
    BitReader message(bytes, m_header.GetMessageLength());
    message.seek(m_header.GetPayloadStart());
    m_bodyLength = message.getUInt32();
    BitReader body = message.getReaderWithLength(m_bodyLength);
    unsigned contentLength = body.getUInt32();
    if (message.error() || body.error() || !body.canRead(contentLength)) return false;
    m_content = body.current();
    m_contentLength = contentLength;
    setLoaded(true);
    return true;
}

bool BIOP_File::Accept(DSMCC_Visitor& visitor) { return visitor.Visit(*this); }

AnyModuleCarousel* BIOP_File::getCarouselPtr() const { return m_module != nullptr ? m_module->getCarouselPtr() : nullptr; }

#include "dsmcc_src/BIOP_Message_Header.h"

#include "dsmcc_src/AnyBiopHeaderContextParser.h"
#include "slx/core/BitReader.h"

#include <cstring>

namespace {

// Reads the 12 bytes every message starts with; gives the message size, false when they are
// not those of a BIOP 1.0 big-endian message or the message passes the bytes given.
bool readCommon(const unsigned char* bytes, unsigned length, unsigned& size) {
    if (bytes == nullptr || length < 12 || std::memcmp(bytes, "BIOP", 4) != 0) return false;
    if (bytes[4] != 1 || bytes[5] != 0 || bytes[6] != 0 || bytes[7] != 0) return false;
    size = Generic_Packet::CreateFourByteIntFromBufferLocation(bytes + 8);
    return size <= length - 12;
}

}  // namespace

BIOP_FileType BIOP_Message_Header::classify(const unsigned char* kind) {
    static const char* const kinds[] = {"fil", "dir", "srg", "str", "ste"};
    for (unsigned i = 0; i < 5; ++i) {
        if (std::memcmp(kind, kinds[i], 4) == 0) return static_cast<BIOP_FileType>(i);
    }
    return BIOP_OTHER;
}

void BIOP_Message_Header::Clear() {
    Generic_Packet::Clear();
    m_messageSize = 0;
    m_objectKey = ObjectKey();
    m_kind = BIOP_OTHER;
    std::memset(m_kindString, 0, sizeof m_kindString);
    m_objectInfoLength = m_contextCount = m_subHeaderLength = 0;
}

bool BIOP_Message_Header::BIOP_Header_Peek(const unsigned char* bytes, unsigned length, char* kind, unsigned& size) {
    BIOP_Message_Header header;
    if (kind == nullptr || !header.LoadsFromStream(bytes, length)) return false;
    size = header.m_messageSize;
    std::memcpy(kind, header.m_kindString, 4);
    return true;
}

bool BIOP_Message_Header::LoadsFromStream(const unsigned char* bytes, unsigned length) {
    Clear();
    unsigned size = 0;
    if (!readCommon(bytes, length, size)) return false;
    BitReader r(bytes, 12 + size);
    r.seek(12);
    unsigned keyLength = r.getUInt8();
    if (keyLength > 4 || !r.canRead(keyLength)) return false;
    m_objectKey.setObjectKey(keyLength, r.current());
    r.skip(keyLength);
    if (r.getUInt32() != 4 || !r.canRead(4)) return false;
    std::memcpy(m_kindString, r.current(), 4);
    m_kind = classify(r.current());
    r.skip(4);
    m_objectInfoLength = r.getUInt16();
    r.skip(m_objectInfoLength);
    m_contextCount = r.getUInt8();
    const unsigned char* contexts = r.current();
    unsigned contextStart = r.position();
    unsigned contextBytes = 0;
    for (unsigned i = 0; i < m_contextCount && !r.error(); ++i) {
        r.skip(4);
        unsigned dataLength = r.getUInt16();
        r.skip(dataLength);
        contextBytes += 6 + dataLength;
    }
    r.getUInt32();  // messageBody_length: it must be there
    if (r.error()) return false;
    m_messageSize = size;
    m_subHeaderLength = m_objectInfoLength + keyLength + 12 + contextBytes;
    setLoaded(true);
    if (m_parser != nullptr) m_parser->parse(m_kind, contexts, m_contextCount, r.position() - 4 - contextStart);
    return true;
}

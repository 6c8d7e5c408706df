/*
 * Reads the 12 fixed header bytes, then marks the header loaded only if protocol and lengths
 * agree; the adaptation bytes themselves are not read here.
 */
#include "dsmcc_src/Section_Header.h"

void Section_Header::clearFields() { m_protocol = m_type = m_messageId = m_transactionId = m_adaptationLength = m_messageLength = 0; }

void Section_Header::Clear() {
    Generic_Packet::Clear();
    clearFields();
}

bool Section_Header::LoadsFromStream(const unsigned char* bytes, unsigned length) {
    Clear();
    if (bytes == nullptr || length < 12) return false;
    m_protocol = bytes[0];
    m_type = bytes[1];
    m_messageId = (bytes[2] << 8) | bytes[3];
    m_transactionId = Generic_Packet::CreateFourByteIntFromBufferLocation(bytes + 4);
    m_adaptationLength = bytes[9];
    m_messageLength = (bytes[10] << 8) | bytes[11];
    // At least 12 bytes are present here, so the subtraction cannot wrap: with 40 bytes the
    // message may be 28 long.
    bool fits = m_messageLength >= m_adaptationLength && m_messageLength <= length - 12;
    setLoaded(m_protocol == 0x11 && fits);
    return IsValid();
}

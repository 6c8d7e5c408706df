#include "dsmcc_src/Basic_Section.h"

#include "utilities/QuoltCrc.h"

void Basic_Section::Clear() {
    Generic_Packet::Clear();
    m_header.Clear();
    m_message.Clear();
    m_sectionBytes = 0;
    m_crc = 0;
}

bool Basic_Section::LoadsFromStream(const unsigned char* bytes, unsigned length) {
    Clear();
    if (!m_header.LoadsFromStream(bytes, length)) return false;
    unsigned tid = m_header.GetTableId();
    unsigned sectionLength = m_header.GetSectionLength();
    if ((tid != 0x3B && tid != 0x3C && tid != 0x4B) || sectionLength > 4093) return false;
    unsigned total = sectionLength + 3;
    if (total > length) return false;
    // The CRC runs over the whole section, its CRC_32 field included, and leaves 0.
    if (Quolt_CalculateCrcValue(0xFFFFFFFFul, bytes, total) != 0) return false;
    // The message lies between the long header and the CRC_32.
    if (!m_message.LoadsFromStream(bytes + 8, total - 8 - 4)) return false;
    m_sectionBytes = total;
    m_crc = Generic_Packet::CreateFourByteIntFromBufferLocation(bytes + total - 4);
    setLoaded(true);
    return true;
}

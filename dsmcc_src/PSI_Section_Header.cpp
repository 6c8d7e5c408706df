/*
 * Unpacks the eight header bytes into fields and only then decides whether they count as loaded.
 * Each load clears the previous result first, so rejected input leaves nothing of an earlier
 * section behind.
 */
#include "dsmcc_src/PSI_Section_Header.h"

void PSI_Section_Header::clearFields() {
    m_tableId = m_syntax = m_private = m_sectionLength = m_extension = m_version = m_currentNext = 0;
    m_sectionNumber = m_lastSectionNumber = 0;
}

void PSI_Section_Header::Clear() {
    Generic_Packet::Clear();
    clearFields();
}

bool PSI_Section_Header::LoadsFromStream(const unsigned char* bytes, unsigned length) {
    Clear();
    if (bytes == nullptr || length < 8) return false;
    m_tableId = bytes[0];
    m_syntax = bytes[1] >> 7;
    m_private = (bytes[1] >> 6) & 1;
    // The length has 12 bits: bytes B0 1D give 0x01D = 29, hence a payload of 20.
    m_sectionLength = ((bytes[1] & 0x0F) << 8) | bytes[2];
    m_extension = (bytes[3] << 8) | bytes[4];
    m_version = (bytes[5] >> 1) & 0x1F;
    m_currentNext = bytes[5] & 1;
    m_sectionNumber = bytes[6];
    m_lastSectionNumber = bytes[7];
    // A section shorter than its own header and CRC would give a payload length below zero.
    setLoaded(m_syntax == 1 && m_sectionLength >= 9);
    return IsValid();
}

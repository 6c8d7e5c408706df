#include "dsmcc_src/Download_Data_Block.h"

void Download_Data_Block::Clear() {
    Generic_Packet::Clear();
    m_moduleId = m_moduleVersion = m_blockNumber = 0;
    m_data = nullptr;
    m_available = m_blockLength = 0;
}

bool Download_Data_Block::LoadsFromStream(const unsigned char* bytes, unsigned length) {
    Clear();
    if (bytes == nullptr || length < 6) return false;
    m_moduleId = (bytes[0] << 8) | bytes[1];
    m_moduleVersion = bytes[2];
    m_blockNumber = (bytes[4] << 8) | bytes[5];
    m_data = bytes + 6;
    m_available = length;
    m_blockLength = length - 6;
    setLoaded(true);
    return true;
}

void Download_Data_Block::SetMessageLength(unsigned length) {
    m_blockLength = (length >= 6 && length <= m_available) ? length - 6 : 0;
}

#include "ivra/diru/FilterInstance.h"

unsigned char* FilterInstance::getBuffer(unsigned size) {
    return m_description.requestBuffer ? m_description.requestBuffer(m_description.userData, size) : nullptr;
}

void FilterInstance::filledBuffer(unsigned pid, unsigned char* buffer) {
    if (!buffer) return;
    if ((m_deliverEverySection || (buffer[1] & 0x80)) && m_description.sectionReady)
        m_description.sectionReady(nullptr, m_description.userData, pid, buffer);
    else
        unusedBuffer(buffer);
}

void FilterInstance::unusedBuffer(unsigned char* buffer) {
    if (m_description.releaseBuffer) m_description.releaseBuffer(m_description.userData, buffer);
}

#include "slx/core/SITextBuffer.h"

#include <new>

SITextBuffer* SITextBuffer::create(unsigned size) {
    if (size == 0) return nullptr;
    unsigned char* data = new (std::nothrow) unsigned char[size];
    if (data == nullptr) return nullptr;
    SITextBuffer* buffer = new (std::nothrow) SITextBuffer(data, size);
    if (buffer == nullptr) delete[] data;
    return buffer;
}

SITextBuffer::~SITextBuffer() {
    delete[] m_data;
}

bool SITextBuffer::append(unsigned char byte) {
    if (m_used >= m_size) return false;
    m_data[m_used++] = byte;
    return true;
}

#include "update/ZephrinFlashImageSource.h"

#include <algorithm>
#include <new>

ZephrinFlashImageSource::ZephrinFlashImageSource(unsigned long chunkSize, unsigned long length, unsigned long start,
                                                 bool targetIsAbsolute, bool flag, Reader reader)
    : m_buffer(chunkSize > 0 ? new (std::nothrow) unsigned char[chunkSize] : nullptr),
      m_chunkSize(chunkSize),
      m_current(start),
      m_end(start + length),
      m_targetIsAbsolute(targetIsAbsolute),
      m_flag(flag),
      m_failed(false),
      m_reader(reader) {}

const unsigned char* ZephrinFlashImageSource::getData(unsigned long& length) {
    if (!m_buffer || m_reader == nullptr || m_failed || m_current >= m_end) return nullptr;
    unsigned long n = std::min(m_chunkSize, m_end - m_current);
    unsigned long at = m_current;
    m_current += n;
    if (at > 0xFFFFFFFFul || !m_reader(m_buffer.get(), static_cast<unsigned>(n), static_cast<unsigned>(at),
                                        m_targetIsAbsolute, m_flag)) {
        m_failed = true;
        return nullptr;
    }
    length = n;
    return m_buffer.get();
}

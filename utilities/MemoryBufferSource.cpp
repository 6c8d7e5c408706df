#include "utilities/MemoryBufferSource.h"

#include <cstring>

void MemoryBufferSource::use(const void* p, unsigned n) {
    m_cursor = static_cast<const unsigned char*>(p);
    m_end = m_cursor == nullptr ? nullptr : m_cursor + n;
}

unsigned MemoryBufferSource::use(const AnyDataBuffer& data) {
    unsigned n = data.size();
    use(data.buffer(), n);
    return n;
}

unsigned MemoryBufferSource::size() const {
    if (m_cursor == nullptr || m_cursor >= m_end) return 0;
    return static_cast<unsigned>(m_end - m_cursor);
}

unsigned MemoryBufferSource::read(void* destination, unsigned n) {
    if (m_cursor == nullptr) return 0;
    unsigned available = size();
    unsigned k = n < available ? n : available;
    if (destination != nullptr && k > 0) memcpy(destination, m_cursor, k);
    m_cursor += k;
    return k;
}

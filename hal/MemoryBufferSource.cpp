/*
 * Serves reads from a block of memory by moving one pointer towards a fixed end, so getSize() and
 * getBuffer() describe the unread rest.
 */
#include "hal/MemoryBufferSource.h"

#include <cstring>

namespace hal {

MemoryBufferSource::MemoryBufferSource(const void* data, unsigned int size)
    : m_position(static_cast<const unsigned char*>(data)),
      m_end(data == nullptr ? nullptr : static_cast<const unsigned char*>(data) + size) {}

unsigned int MemoryBufferSource::getSize() const {
    return m_position == nullptr || m_position >= m_end ? 0u : static_cast<unsigned int>(m_end - m_position);
}

AnySource::Status MemoryBufferSource::read(void* destination, unsigned int wanted, unsigned int& got) {
    // Cleared before the checks, so a refused read reports no bytes.
    got = 0;
    if (m_position == nullptr) return error(ReadError);
    if (destination == nullptr) return error(BadParameter);
    unsigned int remaining = getSize();
    unsigned int count = wanted < remaining ? wanted : remaining;
    if (count > 0) std::memcpy(destination, m_position, count);
    m_position += count;
    got = count;
    // With 3 bytes left and 8 wanted, 3 are copied, got is 3 and the status is EndOfData.
    return count < wanted ? EndOfData : Success;
}

}  // namespace hal

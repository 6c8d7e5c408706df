#include "platform/chip/Recpump.h"

#include <cstring>

void Recpump::getDefaultOpenSettings(OpenSettings* settings) {
    std::memset(settings, 0, sizeof *settings);
    settings->dataBufferBytes = 1504 * 1024;
    settings->dataAlignmentExponent = 12;
    settings->indexBufferBytes = 64 * 1024;
    settings->dataReadyThreshold = 64 * 1024;
    settings->indexReadyThreshold = 1024;
}

Recpump::Recpump(unsigned index, const OpenSettings& settings)
    : m_index(index),
      m_open(settings),
      m_ring(settings.dataBufferBytes / PACKET_SIZE * PACKET_SIZE),
      m_read(0),
      m_used(0),
      m_status() {
    m_status.fifoSize = static_cast<unsigned>(m_ring.size());
}

Recpump::Status Recpump::status() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    Status status = m_status;
    status.fifoDepth = static_cast<unsigned>(m_used);
    return status;
}

bool Recpump::put(const uint8_t* packet) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_used + PACKET_SIZE > m_ring.size()) {
        m_status.overflowBytes += PACKET_SIZE;
        return false;
    }
    // The ring holds whole packets, so one never wraps.
    size_t at = (m_read + m_used) % m_ring.size();
    std::memcpy(m_ring.data() + at, packet, PACKET_SIZE);
    m_used += PACKET_SIZE;
    m_status.bytesIn += PACKET_SIZE;
    return true;
}

size_t Recpump::take(uint8_t* out, size_t max) {
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t n = m_used < max ? m_used : max;
    n -= n % PACKET_SIZE;
    if (n == 0) return 0;
    size_t first = m_ring.size() - m_read;
    if (first > n) first = n;
    std::memcpy(out, m_ring.data() + m_read, first);
    std::memcpy(out + first, m_ring.data(), n - first);
    m_read = (m_read + n) % (m_ring.empty() ? 1 : m_ring.size());
    m_used -= n;
    return n;
}

size_t Recpump::depth() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_used;
}

void Recpump::clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_read = 0;
    m_used = 0;
}

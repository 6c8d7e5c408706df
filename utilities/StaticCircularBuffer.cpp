#include "utilities/StaticCircularBuffer.h"

#include "utilities/QuoltTracer.h"

#include <cstring>

static QuoltTracer s_tracer("utilities/staticcircularbuffer", false);

namespace quolt {

StaticCircularBuffer::StaticCircularBuffer(void* memory, unsigned size)
    : m_data(static_cast<unsigned char*>(memory)),
      m_writeOffset(0),
      m_readOffset(0),
      m_size(size),
      m_free(size),
      m_window(0),
      m_writeLimit(size),
      m_limitMode(LIMIT_UNREAD),
      m_limitStart(0),
      m_client(nullptr) {}

unsigned StaticCircularBuffer::advance(unsigned offset, unsigned k) const {
    unsigned long long next = static_cast<unsigned long long>(offset) + k;
    return next >= m_size ? static_cast<unsigned>(next - m_size) : static_cast<unsigned>(next);
}

unsigned StaticCircularBuffer::offsetOf(unsigned position) const {
    unsigned oldest = m_writeOffset >= m_window ? m_writeOffset - m_window : m_writeOffset + (m_size - m_window);
    return advance(oldest, position);
}

// Appends n bytes, all or nothing. Bytes beyond the capacity push the oldest retained bytes out
// of the window; in LIMIT_FROM_START mode the limit start moves down with them.
bool StaticCircularBuffer::write(const void* bytes, unsigned n, unsigned& dropped) {
    dropped = 0;
    if (n > m_free) return false;
    if (m_limitMode == LIMIT_UNREAD) {
        if (static_cast<unsigned long long>(unread()) + n > m_writeLimit) return false;
    } else if (m_limitMode == LIMIT_FROM_START) {
        if (static_cast<unsigned long long>(m_window) + n >
            static_cast<unsigned long long>(m_limitStart) + m_writeLimit)
            return false;
    }
    const unsigned char* source = static_cast<const unsigned char*>(bytes);
    unsigned parts[2] = {n, 0};
    if (m_writeOffset + static_cast<unsigned long long>(n) >= m_size) {
        parts[0] = m_size - m_writeOffset;
        parts[1] = n - parts[0];
    }
    for (unsigned k : parts) {
        if (k == 0) continue;
        memcpy(m_data + m_writeOffset, source, k);
        source += k;
        m_free -= k;
        m_window += k;
        m_writeOffset = advance(m_writeOffset, k);
        if (m_window > m_size) {
            unsigned excess = m_window - m_size;
            dropped += excess;
            if (m_limitMode == LIMIT_FROM_START) m_limitStart = m_limitStart > excess ? m_limitStart - excess : 0;
            m_window = m_size;
        }
    }
    notifyClient();
    return true;
}

// Takes n unread bytes; they stay in the window for re-reading.
bool StaticCircularBuffer::read(void* destination, unsigned n) {
    if (n > unread()) return false;
    unsigned char* target = static_cast<unsigned char*>(destination);
    if (n > 0) {
        if (m_readOffset + static_cast<unsigned long long>(n) < m_size) {
            memcpy(target, m_data + m_readOffset, n);
        } else {
            unsigned first = m_size - m_readOffset;
            memcpy(target, m_data + m_readOffset, first);
            if (n > first) memcpy(target + first, m_data, n - first);
        }
    }
    m_free += n;
    m_readOffset = advance(m_readOffset, n);
    notifyClient();
    return true;
}

unsigned StaticCircularBuffer::readAny(void* destination, unsigned n) {
    unsigned count = n < unread() ? n : unread();
    read(destination, count);
    return count;
}

void StaticCircularBuffer::clear() {
    m_writeOffset = 0;
    m_readOffset = 0;
    m_window = 0;
    m_limitMode = LIMIT_UNREAD;
    m_limitStart = 0;
    m_free = m_size;
    notifyClient();
}

// Puts the read position anywhere in the window, back over read bytes too.
bool StaticCircularBuffer::moveRead(unsigned position) {
    if (position > m_window) return false;
    m_readOffset = offsetOf(position);
    m_free = m_size - m_window + position;
    notifyClient();
    return true;
}

// Cuts the window at position, discarding the bytes after it; never before the read position
// or the limit start.
bool StaticCircularBuffer::moveWrite(unsigned position) {
    unsigned readPosition = m_window - unread();
    if (position > m_window || position < readPosition || position < m_limitStart) return false;
    m_writeOffset = offsetOf(position);
    m_free += m_window - position;
    m_window = position;
    notifyClient();
    return true;
}

void StaticCircularBuffer::setWriteLimit(unsigned n) { m_writeLimit = n == 0 || n > m_size ? m_size : n; }

void StaticCircularBuffer::setWriteLimitMode(LimitMode mode) {
    if (mode == m_limitMode) return;
    m_limitMode = mode;
    notifyClient();
}

bool StaticCircularBuffer::setWriteLimitStart(unsigned position) {
    if (position > m_window) return false;
    m_limitStart = position;
    notifyClient();
    return true;
}

void StaticCircularBuffer::notifyClient() const {
    if (m_client != nullptr) m_client->bufferStatus(m_size - m_free, m_free);
}

}  // namespace quolt

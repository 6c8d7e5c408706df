#include "utilities/StreamBuffer.h"

#include <cstring>
#include <new>

StreamBuffer::~StreamBuffer() { delete[] m_buffer; }

bool StreamBuffer::initialise(unsigned long capacity, AnyStreamBufferConsumer& consumer) {
    unsigned char* buffer = new (std::nothrow) unsigned char[capacity > 0 ? capacity : 1];
    if (buffer == nullptr) return false;
    delete[] m_buffer;
    m_buffer = buffer;
    m_capacity = capacity;
    m_used = 0;
    m_mark = 0;
    m_consumer = &consumer;
    return true;
}

// Stores bytes behind those held. When they do not fit, the whole records up to the mark (or
// everything held when nothing is marked) go to the consumer first and the unfinished record
// moves to the front; the new bytes are then stored if they fit. When the consumer refuses,
// nothing changes; when the new bytes still do not fit, the handed-over bytes are gone and the
// new ones are not stored.
bool StreamBuffer::append(const unsigned char* bytes, unsigned long n) {
    if (n == 0) return true;
    if (bytes == nullptr) return false;
    if (n <= m_capacity - m_used) {
        memcpy(m_buffer + m_used, bytes, n);
        m_used += n;
        return true;
    }
    unsigned long handover = m_mark != 0 ? m_mark : m_used;
    if (handover != 0) {
        if (m_consumer == nullptr || !m_consumer->consume(m_buffer, handover)) return false;
    }
    unsigned long rest = m_used - handover;
    if (rest > 0) memmove(m_buffer, m_buffer + handover, rest);
    m_used = rest;
    m_mark = 0;
    if (n > m_capacity - m_used) return false;
    memcpy(m_buffer + m_used, bytes, n);
    m_used += n;
    return true;
}

bool StreamBuffer::flush() {
    if (m_used > 0) {
        if (m_consumer == nullptr || !m_consumer->consume(m_buffer, m_used)) return false;
    }
    m_used = 0;
    m_mark = 0;
    return true;
}

bool StreamBuffer::consume(const unsigned char* bytes, unsigned long n) {
    if (m_consumer == nullptr) return false;
    return m_consumer->consume(bytes, n);
}

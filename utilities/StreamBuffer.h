// StreamBuffer: a fixed staging buffer in front of an AnyStreamBufferConsumer. Bytes are
// appended to the current record; delimit() marks where the whole records end; when the buffer
// is full, the whole records (or, with no mark, everything held) go to the consumer and the
// unfinished record moves to the front. The flash stream storage writes its records this way.
#ifndef UTILITIES_STREAMBUFFER_H
#define UTILITIES_STREAMBUFFER_H

#include "utilities/AnyStreamBufferConsumer.h"

class StreamBuffer {
public:
    StreamBuffer() : m_consumer(nullptr), m_buffer(nullptr), m_capacity(0), m_used(0), m_mark(0) {}
    ~StreamBuffer();

    // Allocates the staging buffer; false when memory runs out.
    bool initialise(unsigned long capacity, AnyStreamBufferConsumer& consumer);

    // Adds bytes to the current record; true when they were stored.
    bool append(const unsigned char* bytes, unsigned long n);
    // Everything held so far forms whole records.
    void delimit() { m_mark = m_used; }
    // Hands everything held to the consumer; false, with nothing changed, when it cannot.
    bool flush();
    // Passes bytes straight to the consumer; false without one.
    bool consume(const unsigned char* bytes, unsigned long n);

    unsigned long capacity() const { return m_capacity; }
    unsigned long used() const { return m_used; }
    unsigned long mark() const { return m_mark; }
    const unsigned char* data() const { return m_buffer; }

private:
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    AnyStreamBufferConsumer* m_consumer;
    unsigned char* m_buffer;
    unsigned long m_capacity;
    unsigned long m_used;
    unsigned long m_mark;
};

#endif

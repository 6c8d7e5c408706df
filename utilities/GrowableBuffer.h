// GrowableBuffer: an owned byte array that grows by doubling (capacities 16, 32, 64, ...). It
// uses the ordinary allocation and reports a failed one (false) instead of retrying.
#ifndef UTILITIES_GROWABLEBUFFER_H
#define UTILITIES_GROWABLEBUFFER_H

#include "utilities/AnyDataBuffer.h"

class GrowableBuffer : public AnyDataBuffer {
public:
    GrowableBuffer() : m_start(nullptr), m_end(nullptr), m_capacity(0) {}
    ~GrowableBuffer() override;

    const unsigned char* buffer() const override { return reinterpret_cast<const unsigned char*>(m_start); }
    unsigned size() const override { return static_cast<unsigned>(m_end - m_start); }
    unsigned capacity() const { return m_capacity; }

    // Frees the array: size and capacity 0.
    void clear();
    // Makes room for n bytes in all; false, with the buffer unchanged, when memory runs out.
    bool reserve(unsigned n);
    // Adds n bytes after the data; false for no bytes or when memory runs out.
    bool append(const void* bytes, unsigned n);
    // Hands the array and its size to the caller, who frees it with delete[]; the buffer is
    // left empty with capacity 0.
    void stealBuffer(char** array, unsigned* length);

private:
    GrowableBuffer(const GrowableBuffer&) = delete;
    GrowableBuffer& operator=(const GrowableBuffer&) = delete;

    char* m_start;
    char* m_end;
    unsigned m_capacity;
};

#endif

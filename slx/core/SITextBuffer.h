// SITextBuffer: an owned byte array and the count of bytes used, in which a decoded name is
// built and cached.
#ifndef SLX_SITEXTBUFFER_H
#define SLX_SITEXTBUFFER_H

class SITextBuffer {
public:
    // A buffer of size bytes; null for size 0 or when memory is short.
    static SITextBuffer* create(unsigned size);
    ~SITextBuffer();

    unsigned char* data() { return m_data; }
    const unsigned char* data() const { return m_data; }
    unsigned size() const { return m_size; }
    unsigned used() const { return m_used; }
    void setUsed(unsigned n) { m_used = n <= m_size ? n : m_size; }
    // Appends a byte while there is room; false when full.
    bool append(unsigned char byte);

private:
    SITextBuffer(unsigned char* data, unsigned size) : m_data(data), m_size(size), m_used(0) {}
    SITextBuffer(const SITextBuffer&) = delete;
    SITextBuffer& operator=(const SITextBuffer&) = delete;

    unsigned char* m_data;
    unsigned m_size;
    unsigned m_used;
};

#endif

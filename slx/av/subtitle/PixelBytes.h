// PixelBytes: the byte buffer of a subtitle pixmap or image. Its sizes come from the broadcast,
// so an allocation that cannot be had is an answer (false, and an empty buffer), never an
// exception that would end the program.
#ifndef SLX_AV_SUBTITLE_PIXELBYTES_H
#define SLX_AV_SUBTITLE_PIXELBYTES_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

class PixelBytes {
public:
    // size bytes of value in place of what it held; false (and empty) when they cannot be had.
    bool allocate(size_t size, uint8_t value) {
        release();
        if (size == 0) return false;
        m_bytes.reset(new (std::nothrow) uint8_t[size]);
        if (!m_bytes) return false;
        m_size = size;
        std::memset(m_bytes.get(), value, size);
        return true;
    }
    void release() {
        m_bytes.reset();
        m_size = 0;
    }
    bool empty() const { return m_size == 0; }
    size_t size() const { return m_size; }
    uint8_t* data() { return m_bytes.get(); }
    const uint8_t* data() const { return m_bytes.get(); }
    uint8_t& operator[](size_t i) { return m_bytes[i]; }
    const uint8_t& operator[](size_t i) const { return m_bytes[i]; }
    uint8_t* begin() { return m_bytes.get(); }
    uint8_t* end() { return m_bytes.get() + m_size; }

private:
    std::unique_ptr<uint8_t[]> m_bytes;
    size_t m_size = 0;
};

#endif

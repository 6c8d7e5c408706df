// A display client's frame-buffer access (hal::AnyBlit) over a frame buffer in memory, for the
// graphics layer's tests and benchmarks: it counts locks and unlocks, keeps the last dirty
// rectangle, and refuses a second lock as the OSD does.
#ifndef TESTS_SUPPORT_MEMORYBLIT_H
#define TESTS_SUPPORT_MEMORYBLIT_H

#include "hal/AnyBlit.h"

#include <cstdint>
#include <cstring>
#include <vector>

class MemoryBlit : public hal::AnyBlit {
public:
    MemoryBlit(int width, int height, int bytesPerPixel)
        : m_width(width), m_height(height), m_bytesPerPixel(bytesPerPixel),
          m_pixels(size_t(width) * size_t(height) * size_t(bytesPerPixel)) {}

    bool lockOsd(void** address, int* pitch) override {
        if (address == nullptr || pitch == nullptr || m_locked) return false;
        ++m_locks;
        m_locked = true;
        *address = m_pixels.data();
        *pitch = m_width * m_bytesPerPixel;
        return true;
    }
    bool unlockOsd(const URect& dirty) override {
        ++m_unlocks;
        m_locked = false;
        m_lastDirty = dirty;
        return true;
    }

    unsigned locks() const { return m_locks; }
    unsigned unlocks() const { return m_unlocks; }
    bool locked() const { return m_locked; }
    const URect& lastDirty() const { return m_lastDirty; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int pitch() const { return m_width * m_bytesPerPixel; }
    std::vector<uint8_t>& pixels() { return m_pixels; }
    // The pixel value at (x, y) (1, 2 or 4 bytes, native order).
    uint32_t pixel(int x, int y) const {
        uint32_t value = 0;
        std::memcpy(&value, &m_pixels[size_t(y) * pitch() + size_t(x) * m_bytesPerPixel], size_t(m_bytesPerPixel));
        return value;
    }

private:
    int m_width;
    int m_height;
    int m_bytesPerPixel;
    std::vector<uint8_t> m_pixels;
    bool m_locked = false;
    unsigned m_locks = 0;
    unsigned m_unlocks = 0;
    URect m_lastDirty;
};

#endif

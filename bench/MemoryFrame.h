// MemoryFrame: a 1280x720 frame of ARGB8888 pixels in memory standing for the OSD, for the MHEG
// drawing benchmarks.
#ifndef BENCH_MEMORYFRAME_H
#define BENCH_MEMORYFRAME_H

#include "hal/AnyBlit.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class MemoryFrame : public hal::AnyBlit {
public:
    static constexpr int kWidth = 1280, kHeight = 720;
    MemoryFrame() : m_pixels(size_t(kWidth) * kHeight) {}
    bool lockOsd(void** buffer, int* pitch) override {
        *buffer = m_pixels.data();
        *pitch = kWidth * 4;
        return true;
    }
    bool unlockOsd(const URect&) override { return true; }
    uint32_t at(int x, int y) const { return m_pixels[size_t(y) * kWidth + x]; }

private:
    std::vector<uint32_t> m_pixels;
};

#endif

// Surface: a block of pixels of the simulated chip's graphics memory, in one of four pixel
// formats, owned by the surface or laid over memory the caller gives. 8-bit palette surfaces carry
// a palette of 256 ARGB words. The 2D engine (Graphics2D), the displays and the CPU (through the
// memory address) all reach the same bytes; flush() stands for the cache write-back a real chip
// needs between them and is counted so that tests can see it was done.
#ifndef PLATFORM_CHIP_SURFACE_H
#define PLATFORM_CHIP_SURFACE_H

#include <atomic>
#include <cstdint>
#include <memory>

class Surface {
public:
    enum PixelFormat {
        PIXEL_PALETTE8 = 0,  // 8-bit index into the palette
        PIXEL_A4R4G4B4 = 1,
        PIXEL_A8R8G8B8 = 2,
        PIXEL_R5G6B5 = 3,
        PIXEL_FORMATS = 4
    };
    enum { PALETTE_ENTRIES = 256, MAX_SIDE = 8192 };

    struct CreateSettings {
        int pixelFormat;
        unsigned width;
        unsigned height;
        void* memory;    // null: the surface allocates its own
        unsigned pitch;  // bytes from one row to the next over caller memory; 0: packed rows
    };

    struct Memory {
        void* buffer;
        unsigned pitch;
        uint32_t* palette;  // null unless PIXEL_PALETTE8
        unsigned paletteEntries;
    };

    static unsigned bytesPerPixel(int pixelFormat);
    // Null for an unknown format, a zero or oversized side, or a pitch too small for a row.
    static Surface* create(const CreateSettings& settings);
    static void destroy(Surface* surface);

    void getCreateSettings(CreateSettings* settings) const;
    void getMemory(Memory* memory);
    int pixelFormat() const { return m_format; }
    unsigned width() const { return m_width; }
    unsigned height() const { return m_height; }
    unsigned pitch() const { return m_pitch; }
    uint8_t* row(unsigned y) { return m_pixels + static_cast<size_t>(y) * m_pitch; }
    const uint8_t* row(unsigned y) const { return m_pixels + static_cast<size_t>(y) * m_pitch; }
    const uint32_t* palette() const { return m_palette.get(); }

    // A pixel as A8R8G8B8 (a palette pixel through its palette entry, R5G6B5 opaque) and back,
    // each channel widened by repeating its top bits and narrowed by truncation.
    uint32_t readPixel(unsigned x, unsigned y) const;
    // count pixels of row y from x on as readPixel gives them, into out: one pass over the row
    // (a plain copy for A8R8G8B8) instead of a call for each pixel.
    void readRow(unsigned x, unsigned y, unsigned count, uint32_t* out) const;
    // A row of a nearest-pixel scale, sampled at pixel centres as the 2D engine scales: output
    // pixel o of outputs takes pixel (2o + 1) x span / (2 x outputs) of the span of row y from x
    // on. The count output pixels from first on, as readPixel gives them, into out.
    void readSampledRow(unsigned x, unsigned y, unsigned span, unsigned outputs, unsigned first, unsigned count,
                        uint32_t* out) const;
    void writePixel(unsigned x, unsigned y, uint32_t argb);
    // Writes the colour to count pixels of row y from x on, as writePixel does to each.
    void fillRow(unsigned x, unsigned y, unsigned count, uint32_t argb);
    // The A8R8G8B8 word in this surface's format (a palette surface takes the low byte as index).
    uint32_t nativeValue(uint32_t argb) const;

    void flush() { m_flushes.fetch_add(1, std::memory_order_relaxed); }
    unsigned flushes() const { return m_flushes.load(std::memory_order_relaxed); }
    // Applies the surface settings after a palette write (counted).
    int applySettings() {
        m_settingsApplied.fetch_add(1, std::memory_order_relaxed);
        return 0;
    }
    unsigned settingsApplied() const { return m_settingsApplied.load(std::memory_order_relaxed); }

private:
    Surface(const CreateSettings& settings, unsigned pitch, uint8_t* pixels, bool owned);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    const int m_format;
    const unsigned m_width;
    const unsigned m_height;
    const unsigned m_pitch;
    uint8_t* const m_pixels;
    const bool m_owned;
    void* const m_callerMemory;
    std::unique_ptr<uint32_t[]> m_palette;
    std::atomic<unsigned> m_flushes;
    std::atomic<unsigned> m_settingsApplied;
};

#endif

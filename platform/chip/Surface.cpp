/*
 * Stores pixels in one of four formats, in memory of its own or the caller's, and converts them to
 * 32-bit ARGB on reading and back to the stored format on writing. Row reads share the readPixels
 * template, which takes the choice of column and the conversion as parameters, so plain and scaled
 * reads use the same loops. Positions and counts are not compared with the surface's size in these
 * methods, so callers must clip first. No lock is taken here either.
 */
#include "platform/chip/Surface.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Widens an n-bit channel to 8 bits by repeating its top bits.
inline uint32_t widen4(uint32_t v) { return (v << 4) | v; }
// Repeating the top bits lets full scale reach 255: 31 gives 248 | 7 = 255, where a bare shift
// would stop at 248; 16 gives 128 | 4 = 132.
inline uint32_t widen5(uint32_t v) { return (v << 3) | (v >> 2); }
inline uint32_t widen6(uint32_t v) { return (v << 2) | (v >> 4); }

// For example 0xF80A becomes 0xFF8800AA.
inline uint32_t from4444(uint32_t p) {
    return (widen4((p >> 12) & 0xF) << 24) | (widen4((p >> 8) & 0xF) << 16) | (widen4((p >> 4) & 0xF) << 8) | widen4(p & 0xF);
}

// The format stores no alpha, so each pixel reads as opaque.
inline uint32_t from565(uint32_t p) {
    return 0xFF000000u | (widen5((p >> 11) & 0x1F) << 16) | (widen6((p >> 5) & 0x3F) << 8) | widen5(p & 0x1F);
}

// The pixels at the columns column(i), i below count (asked in that order), of a row of Pixel
// values, converted: read as whole values where the row is aligned for them (one access a pixel,
// no call).
template <typename Pixel, typename Column, typename Convert>
void readPixels(const uint8_t* row, unsigned count, Column column, Convert convert, uint32_t* out) {
    if (reinterpret_cast<uintptr_t>(row) % alignof(Pixel) == 0) {
        const Pixel* pixels = reinterpret_cast<const Pixel*>(row);
        for (unsigned i = 0; i < count; ++i) out[i] = convert(pixels[column(i)]);
        return;
    }
    for (unsigned i = 0; i < count; ++i) {
        Pixel p;
        // Caller memory and pitch may leave a row misaligned, and dereferencing a misaligned
        // pointer is undefined, so the bytes are copied instead.
        std::memcpy(&p, row + sizeof(Pixel) * column(i), sizeof p);
        out[i] = convert(p);
    }
}

// The source pixels of a nearest-pixel scale, one output pixel after the other from first on:
// (2o + 1) x span / (2 x outputs), its quotient and remainder stepped in whole numbers.
class CentreSamples {
public:
    // With span 3 and 2 outputs the divisor is 4 and the step 1 remainder 2; the start is 0
    // remainder 3, so the samples are columns 0 and 2. outputs must not be zero. For outputs below
    // that number the column stays below span.
    CentreSamples(unsigned span, unsigned outputs, unsigned first)
        : m_divisor(2ull * outputs), m_stepQuotient(2ull * span / m_divisor), m_stepRemainder(2ull * span % m_divisor) {
        const uint64_t at = (2ull * first + 1) * span;
        m_quotient = at / m_divisor;
        m_remainder = at % m_divisor;
    }
    // The argument is ignored: each call moves on by one output, so callers must ask exactly once
    // per pixel, in order.
    unsigned operator()(unsigned) {
        const unsigned sample = static_cast<unsigned>(m_quotient);
        m_quotient += m_stepQuotient;
        m_remainder += m_stepRemainder;
        // Both remainders are below the divisor, so their sum is below twice the divisor and one
        // subtraction is enough.
        if (m_remainder >= m_divisor) {
            m_remainder -= m_divisor;
            ++m_quotient;
        }
        return sample;
    }

private:
    // Declared ahead of the steps because their initialisers divide by it, and members are
    // initialised in declaration order.
    uint64_t m_divisor;
    uint64_t m_stepQuotient;
    uint64_t m_stepRemainder;
    uint64_t m_quotient;
    uint64_t m_remainder;
};

}  // namespace

unsigned Surface::bytesPerPixel(int pixelFormat) {
    switch (pixelFormat) {
    case PIXEL_PALETTE8: return 1;
    case PIXEL_A4R4G4B4:
    case PIXEL_R5G6B5: return 2;
    case PIXEL_A8R8G8B8: return 4;
    // Zero marks an unknown format, which create refuses.
    default: return 0;
    }
}

Surface* Surface::create(const CreateSettings& settings) {
    unsigned bpp = bytesPerPixel(settings.pixelFormat);
    if (bpp == 0 || settings.width == 0 || settings.height == 0 || settings.width > MAX_SIDE ||
        settings.height > MAX_SIDE)
        return nullptr;
    unsigned rowBytes = settings.width * bpp;
    if (settings.memory != nullptr) {
        // A pitch of 0 means tightly packed rows. Caller memory is not rounded to 4 bytes as the
        // surface's own is.
        unsigned pitch = settings.pitch != 0 ? settings.pitch : rowBytes;
        if (pitch < rowBytes) return nullptr;
        return new Surface(settings, pitch, static_cast<uint8_t*>(settings.memory), false);
    }
    // Rows of the chip's graphics memory start on 4-byte boundaries.
    unsigned pitch = (rowBytes + 3u) & ~3u;
    // Zeroed memory starts as transparent black, or as palette index 0. Three R5G6B5 pixels take 6
    // bytes a row and a pitch of 8.
    uint8_t* pixels = static_cast<uint8_t*>(calloc(static_cast<size_t>(pitch) * settings.height, 1));
    if (pixels == nullptr) return nullptr;
    return new Surface(settings, pitch, pixels, true);
}

void Surface::destroy(Surface* surface) { delete surface; }

Surface::Surface(const CreateSettings& settings, unsigned pitch, uint8_t* pixels, bool owned)
    : m_format(settings.pixelFormat),
      m_width(settings.width),
      m_height(settings.height),
      m_pitch(pitch),
      m_pixels(pixels),
      m_owned(owned),
      m_callerMemory(settings.memory),
      m_flushes(0),
      m_settingsApplied(0) {
    // Only the palette format has a table, and its entries read as transparent black until they
    // are filled.
    if (m_format == PIXEL_PALETTE8) {
        m_palette.reset(new uint32_t[PALETTE_ENTRIES]);
        std::memset(m_palette.get(), 0, PALETTE_ENTRIES * sizeof(uint32_t));
    }
}

Surface::~Surface() {
    // Matches the calloc in create; the caller's memory is left to the caller.
    if (m_owned) free(m_pixels);
}

void Surface::getCreateSettings(CreateSettings* settings) const {
    settings->pixelFormat = m_format;
    settings->width = m_width;
    settings->height = m_height;
    // Null when the surface allocated its own pixels, while the pitch below is the one in use,
    // even if 0 was asked for.
    settings->memory = m_callerMemory;
    settings->pitch = m_pitch;
}

void Surface::getMemory(Memory* memory) {
    memory->buffer = m_pixels;
    memory->pitch = m_pitch;
    // Reads look colours up in this table each time, so a changed entry shows in the next read
    // without touching the pixels.
    memory->palette = m_palette.get();
    memory->paletteEntries = m_palette != nullptr ? PALETTE_ENTRIES : 0;
}

uint32_t Surface::readPixel(unsigned x, unsigned y) const {
    const uint8_t* r = row(y);
    switch (m_format) {
    case PIXEL_PALETTE8: return m_palette[r[x]];
    case PIXEL_A4R4G4B4: {
        uint16_t p;
        std::memcpy(&p, r + 2 * x, 2);
        return from4444(p);
    }
    case PIXEL_R5G6B5: {
        uint16_t p;
        std::memcpy(&p, r + 2 * x, 2);
        return from565(p);
    }
    default: {
        uint32_t p;
        std::memcpy(&p, r + 4 * x, 4);
        return p;
    }
    }
}

void Surface::readRow(unsigned x, unsigned y, unsigned count, uint32_t* out) const {
    if (count == 0) return;
    const uint8_t* r = row(y) + static_cast<size_t>(x) * bytesPerPixel(m_format);
    // The identity column lets an unscaled read go through readPixels too.
    auto same = [](unsigned i) { return i; };
    switch (m_format) {
    case PIXEL_PALETTE8: {
        const uint32_t* palette = m_palette.get();
        for (unsigned i = 0; i < count; ++i) out[i] = palette[r[i]];
        break;
    }
    case PIXEL_A4R4G4B4: readPixels<uint16_t>(r, count, same, from4444, out); break;
    case PIXEL_R5G6B5: readPixels<uint16_t>(r, count, same, from565, out); break;
    // Stored pixels already have the output's layout, so the run is copied whole.
    default: std::memcpy(out, r, 4 * static_cast<size_t>(count)); break;
    }
}

// Scales span source pixels from x to outputs pixels and gives only count of them, from first on.
// A clipped piece gets the same pixels as the full row would, because the start is computed
// exactly for first. Keeping first + count within outputs keeps the reads inside the span.
void Surface::readSampledRow(unsigned x, unsigned y, unsigned span, unsigned outputs, unsigned first, unsigned count,
                             uint32_t* out) const {
    if (count == 0) return;
    const uint8_t* r = row(y) + static_cast<size_t>(x) * bytesPerPixel(m_format);
    CentreSamples column(span, outputs, first);
    switch (m_format) {
    case PIXEL_PALETTE8: {
        const uint32_t* palette = m_palette.get();
        for (unsigned i = 0; i < count; ++i) out[i] = palette[r[column(i)]];
        break;
    }
    case PIXEL_A4R4G4B4: readPixels<uint16_t>(r, count, column, from4444, out); break;
    case PIXEL_R5G6B5: readPixels<uint16_t>(r, count, column, from565, out); break;
    default: {
        // The loops below dereference 32-bit values directly, so a misaligned row takes the
        // copying path.
        if (reinterpret_cast<uintptr_t>(r) % 4 != 0) {
            readPixels<uint32_t>(r, count, column, [](uint32_t p) { return p; }, out);
            break;
        }
        const uint32_t* pixels = reinterpret_cast<const uint32_t*>(r);
        unsigned i = 0;
#ifdef __SSE2__
        // Four output pixels a store.
        for (; i + 4 <= count; i += 4) {
            // Four separate statements fix the order of the calls; as arguments of one call they
            // could be evaluated in any order and the columns would be swapped. The intrinsic
            // takes its highest lane first, hence d to a.
            const uint32_t a = pixels[column(i)];
            const uint32_t b = pixels[column(i + 1)];
            const uint32_t c = pixels[column(i + 2)];
            const uint32_t d = pixels[column(i + 3)];
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_set_epi32(static_cast<int>(d), static_cast<int>(c),
                                                                                static_cast<int>(b), static_cast<int>(a)));
        }
#endif
        // Takes the last pixels that do not fill a group of four, or the whole row without SSE2;
        // column carries on where it stopped.
        for (; i < count; ++i) out[i] = pixels[column(i)];
        break;
    }
    }
}

void Surface::fillRow(unsigned x, unsigned y, unsigned count, uint32_t argb) {
    if (count == 0) return;
    const size_t bytes = bytesPerPixel(m_format);
    uint8_t* start = row(y) + bytes * x;
    writePixel(x, y, argb);
    // The pixels written so far are copied after themselves until the run is whole: a handful of
    // block copies instead of one store per pixel.
    const size_t total = bytes * count;
    for (size_t done = bytes; done < total;) {
        // Five 4-byte pixels make 20 bytes: after the first pixel, the copies are 4, 8 and then
        // the remaining 4. A part is never longer than what is done, so source and target do not
        // overlap, as memcpy requires.
        size_t part = std::min(done, total - done);
        std::memcpy(start + done, start, part);
        done += part;
    }
}

// Keeps the top bits of each channel, so 0xFF8800AA becomes 0xF80A and a widened colour returns to
// its stored value. For a palette surface the low byte is taken as the index itself; no nearest
// colour is searched.
uint32_t Surface::nativeValue(uint32_t argb) const {
    switch (m_format) {
    case PIXEL_PALETTE8: return argb & 0xFF;
    case PIXEL_A4R4G4B4:
        return ((argb >> 16) & 0xF000) | ((argb >> 12) & 0x0F00) | ((argb >> 8) & 0x00F0) | ((argb >> 4) & 0x000F);
    case PIXEL_R5G6B5: return ((argb >> 8) & 0xF800) | ((argb >> 5) & 0x07E0) | ((argb >> 3) & 0x001F);
    default: return argb;
    }
}

void Surface::writePixel(unsigned x, unsigned y, uint32_t argb) {
    uint8_t* r = row(y);
    uint32_t v = nativeValue(argb);
    // The value is already converted, so only its size matters here.
    switch (bytesPerPixel(m_format)) {
    case 1: r[x] = static_cast<uint8_t>(v); break;
    case 2: {
        uint16_t p = static_cast<uint16_t>(v);
        std::memcpy(r + 2 * x, &p, 2);
        break;
    }
    default: std::memcpy(r + 4 * x, &v, 4); break;
    }
}

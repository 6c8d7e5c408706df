/*
 * Fills, copies and converts pixels that are one-byte palette indexes. A ColourData here carries
 * an index, not colour channels, so whatever needs real channels looks the entry up, calculates,
 * and goes back through the palette's nearest-colour search. Blending and transparency are
 * likewise questions put to the palette object, which all methods share and which supplies ready
 * indexes. Results are therefore limited to the colours the palette holds.
 */
#include "hal/CLUT8ColourAPI.h"

#include "hal/zaze/ColourConverterARGB4444.h"
#include "hal/zaze/ColourConverterARGB8888.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

namespace hal {

namespace {

// Only the low 8 bits count: a value of 0x0103 names entry 3.
unsigned char indexOf(const zaze::ColourData& colour) { return static_cast<unsigned char>(colour.value() & 0xFF); }

}  // namespace

AnyColourAPI* createColourAPI_CLUT8(const AnyPaletteAPI& palette) { return new (std::nothrow) CLUT8ColourAPI(palette); }

bool CLUT8ColourAPI::isFullyTransparent(const zaze::ColourData& colour) const {
    return m_paletteAPI.isFullyTransparent(indexOf(colour));
}

bool CLUT8ColourAPI::isTransparent(const zaze::ColourData& colour) const { return m_paletteAPI.isTransparent(indexOf(colour)); }

zaze::ColourData CLUT8ColourAPI::getTransparentColour() const { return zaze::ColourData(m_paletteAPI.getTransparentColourIndex()); }

void CLUT8ColourAPI::fillRegion(unsigned char* buffer, int width, int height, int stride, const zaze::ColourData& colour,
                                bool blend) const {
    if (buffer == nullptr || width < 1 || height < 1) return;
    // A stride of 0 stands for rows packed without gaps, which also lets the single memset below
    // serve them.
    if (stride == 0) stride = width;
    unsigned char index = indexOf(colour);
    // An opaque index needs no blending and drops through to the plain fill, even with blend set.
    if (blend && m_paletteAPI.isTransparent(index)) {
        if (m_paletteAPI.isFullyTransparent(index)) return;
        // The row belongs to the fill colour and is indexed by the pixel already there, so each
        // blended pixel costs one lookup. Without a row nothing is drawn.
        const unsigned char* blendRow = m_paletteAPI.getBlendRow(index);
        if (blendRow == nullptr) return;
        for (int y = 0; y < height; ++y) {
            unsigned char* row = buffer + ptrdiff_t(y) * stride;
            for (int x = 0; x < width; ++x) row[x] = blendRow[row[x]];
        }
        return;
    }
    if (stride == width) {
        // Both factors are widened before multiplying, so a large area does not overflow int.
        std::memset(buffer, index, size_t(width) * size_t(height));
        return;
    }
    for (int y = 0; y < height; ++y) std::memset(buffer + ptrdiff_t(y) * stride, index, size_t(width));
}

void CLUT8ColourAPI::copyRegion(unsigned char* destination, const unsigned char* source, int width, int height,
                                int sourceStride, int destinationStride, bool blend, bool skipTransparent) const {
    if (destination == nullptr || source == nullptr || width < 1 || height < 1) return;
    unsigned char transparent = m_paletteAPI.getTransparentColourIndex();
    for (int y = 0; y < height; ++y) {
        unsigned char* out = destination + ptrdiff_t(y) * destinationStride;
        const unsigned char* in = source + ptrdiff_t(y) * sourceStride;
        // Blending takes precedence: skipTransparent is looked at only when blend is off. The
        // source index goes first in blendColours, the destination second.
        if (blend) {
            for (int x = 0; x < width; ++x) out[x] = m_paletteAPI.blendColours(in[x], out[x]);
        } else if (skipTransparent) {
            for (int x = 0; x < width; ++x) {
                if (in[x] != transparent) out[x] = in[x];
            }
        } else {
            // memmove, unlike memcpy, allows the source and destination of a row to overlap.
            std::memmove(out, in, size_t(width));
        }
    }
}

// Maps each source pixel to the nearest palette entry. hasTransparency is written only after a
// conversion: with a null buffer, an empty area, a missing source palette or another colour model
// it keeps its old value, so the caller should set it beforehand.
void CLUT8ColourAPI::colourConvertRegion(unsigned char* destination, const unsigned char* source, int width, int height,
                                         int sourceStride, int destinationStride, zaze::ColourModel sourceModel,
                                         const AnyPalette* sourcePalette, bool* hasTransparency) const {
    if (destination == nullptr || source == nullptr || width < 1 || height < 1) return;
    bool translucent = false;
    if (sourceModel == zaze::ColourModel::CLUT8) {
        if (sourcePalette == nullptr) return;
        // One translation entry per source palette colour; indexes beyond the palette have none.
        unsigned char table[256];
        bool tableTranslucent[256];
        // Source colours past the 256th cannot be named by a one-byte pixel and are left out.
        // Filling all 256 slots means that the pixel loop needs no range check.
        unsigned entries = sourcePalette->size() < 256 ? sourcePalette->size() : 256;
        for (unsigned i = 0; i < 256; ++i) {
            zaze::Colour chosen;
            if (i < entries) {
                table[i] = m_paletteAPI.getNearestColour((*sourcePalette)[static_cast<unsigned char>(i)], &chosen);
                tableTranslucent[i] = chosen.alpha != 255;
            } else {
                table[i] = m_paletteAPI.getTransparentColourIndex();
                tableTranslucent[i] = true;
            }
        }
        for (int y = 0; y < height; ++y) {
            unsigned char* out = destination + ptrdiff_t(y) * destinationStride;
            const unsigned char* in = source + ptrdiff_t(y) * sourceStride;
            for (int x = 0; x < width; ++x) {
                out[x] = table[in[x]];
                // Only entries that pixels really use count, so a translucent colour that sits
                // unused in the source palette does not set the flag.
                translucent = translucent || tableTranslucent[in[x]];
            }
        }
    } else if (sourceModel == zaze::ColourModel::ARGB8888 || sourceModel == zaze::ColourModel::ARGB4444) {
        bool wide = sourceModel == zaze::ColourModel::ARGB8888;
        int size = wide ? 4 : 2;
        for (int y = 0; y < height; ++y) {
            unsigned char* out = destination + ptrdiff_t(y) * destinationStride;
            const unsigned char* in = source + ptrdiff_t(y) * sourceStride;
            uint32_t last = 0;
            unsigned char lastIndex = 0;
            bool lastTranslucent = false;
            for (int x = 0; x < width; ++x) {
                uint32_t pixel;
                if (wide) {
                    uint32_t p;
                    // Copying the bytes out works at any address, whereas reading through a cast
                    // pointer would need an aligned source.
                    std::memcpy(&p, in + x * size, 4);
                    pixel = p;
                } else {
                    uint16_t p;
                    std::memcpy(&p, in + x * size, 2);
                    pixel = p;
                }
                // Runs of equal pixels reuse the previous answer and spare a palette search. The x
                // == 0 test is needed because last starts at 0: a first pixel of value 0 would
                // otherwise match it and take index 0 without a search.
                if (x == 0 || pixel != last) {
                    last = pixel;
                    zaze::Colour colour =
                        wide ? zaze::ColourConverterARGB8888::unpack(pixel) : zaze::ColourConverterARGB4444::unpack(pixel);
                    zaze::Colour chosen;
                    lastIndex = m_paletteAPI.getNearestColour(colour, &chosen);
                    // The alpha tested is that of the chosen entry: a half-transparent pixel that
                    // lands on an opaque entry does not count as translucent.
                    lastTranslucent = chosen.alpha != 255;
                }
                out[x] = lastIndex;
                translucent = translucent || lastTranslucent;
            }
        }
    } else {
        return;
    }
    if (hasTransparency != nullptr) *hasTransparency = translucent;
}

void CLUT8ColourAPI::compositePixel(unsigned char* pixel, const zaze::ColourData& colour, unsigned char coverage,
                                    bool blend) const {
    // Coverage is reduced to a yes or no, with no shades between: 112 leaves the pixel alone, 113
    // draws it in full.
    if (coverage < 113) return;
    fillRegion(pixel, 1, 1, 1, colour, blend);
}

// The palette colour with red, green and blue each divided by the denominator first, then
// multiplied by the numerator (taken modulo 256); the nearest palette entry of the result.
zaze::ColourData CLUT8ColourAPI::makeDarkerColour(const zaze::ColourData& colour, int numerator, int denominator) const {
    zaze::Colour c = m_paletteAPI.getColourAtIndex(indexOf(colour));
    if (denominator == 0) return colour;
    int n = numerator & 0xFF;
    // Dividing first drops the remainder: at 3 / 4 a component of 203 becomes 50 x 3 = 150, the
    // same as 200 does.
    c.red = static_cast<uint8_t>((c.red / denominator) * n);
    c.green = static_cast<uint8_t>((c.green / denominator) * n);
    c.blue = static_cast<uint8_t>((c.blue / denominator) * n);
    return zaze::ColourData(m_paletteAPI.getNearestColour(c, nullptr));
}

// Black becomes grey 42; otherwise each component below denominator x 256 / numerator is
// scaled by numerator / denominator and every other one becomes 255. The nearest palette entry.
zaze::ColourData CLUT8ColourAPI::makeLighterColour(const zaze::ColourData& colour, int numerator, int denominator) const {
    zaze::Colour c = m_paletteAPI.getColourAtIndex(indexOf(colour));
    // Black needs its own case, since scaling 0 would leave it black. If either factor is 0 the
    // colour goes unscaled to the nearest-entry search.
    if (c.red == 0 && c.green == 0 && c.blue == 0) {
        c.red = c.green = c.blue = 42;
    } else if (numerator != 0 && denominator != 0) {
        // The limit keeps the scaled value within a byte. For 4 / 3 it is 3 x 256 / 4 = 192: 150
        // becomes 200 and 191 becomes 254, while 192 would reach 256 and so becomes 255.
        int limit = denominator * 256 / numerator;
        auto lighter = [&](uint8_t component) {
            return component < limit ? static_cast<uint8_t>(component * numerator / denominator) : uint8_t(255);
        };
        c.red = lighter(c.red);
        c.green = lighter(c.green);
        c.blue = lighter(c.blue);
    }
    return zaze::ColourData(m_paletteAPI.getNearestColour(c, nullptr));
}

zaze::ColourData CLUT8ColourAPI::fromDirectColour(const zaze::Colour& colour) const {
    return zaze::ColourData(m_paletteAPI.getNearestColour(colour, nullptr));
}

zaze::Colour CLUT8ColourAPI::toDirectColour(const zaze::ColourData& colour) const {
    return m_paletteAPI.getColourAtIndex(indexOf(colour));
}

}  // namespace hal

// hal::DirectColourAPI: what the two ARGB colour APIs share, over the pixel traits of their model
// (the pixel type, the component maximum M and the packing of a colour). Compositing of a colour
// S over a pixel D by a coverage: a = coverage x As / 255, w = (M - a) x Ad, s = a x M,
// t = w + s; alpha t / M (0 makes the pixel transparent black) and each of red, green and blue
// (s x Sc + w x Dc) / t, all in integer division.
#ifndef HAL_DIRECTCOLOURAPI_H
#define HAL_DIRECTCOLOURAPI_H

#include "hal/AnyColourAPI.h"
#include "hal/AnyPaletteAPI.h"
#include "hal/zaze/PixelRows.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace hal {

// The pixel traits of a direct-colour model: the pixel type, Bits bits a component, and the
// packing of a colour by the model's converter.
template <typename P, unsigned B, zaze::ColourModel::Model Model, typename Converter>
struct DirectPixel {
    using Pixel = P;
    static constexpr uint32_t M = (1u << B) - 1;
    static constexpr unsigned Bits = B;
    static constexpr zaze::ColourModel::Model model = Model;
    static uint32_t pack(const zaze::Colour& colour) { return Converter::pack(colour); }
    static zaze::Colour unpack(uint32_t value) { return Converter::unpack(value); }
};

template <typename Traits>
class DirectColourAPI : public AnyColourAPI {
public:
    using Pixel = typename Traits::Pixel;
    static constexpr uint32_t M = Traits::M;
    static constexpr unsigned Bits = Traits::Bits;

    explicit DirectColourAPI(const AnyPaletteAPI& palette) : m_paletteAPI(palette), m_model(Traits::model) {}

    static uint32_t channel(uint32_t pixel, unsigned index) { return (pixel >> (index * Bits)) & M; }

    // S composited over D by a coverage of 0 to 255.
    static Pixel composite(Pixel destination, uint32_t source, unsigned coverage) {
        uint32_t a = coverage * channel(source, 3) / 255;
        uint32_t w = (M - a) * channel(destination, 3);
        uint32_t s = a * M;
        uint32_t t = w + s;
        uint32_t alpha = t / M;
        if (alpha == 0) return 0;
        uint32_t result = alpha << (3 * Bits);
        for (unsigned index = 0; index < 3; ++index)
            result |= ((s * channel(source, index) + w * channel(destination, index)) / t) << (index * Bits);
        return static_cast<Pixel>(result);
    }

    bool isFullyTransparent(const zaze::ColourData& colour) const override { return channel(colour.value(), 3) == 0; }
    bool isTransparent(const zaze::ColourData& colour) const override { return channel(colour.value(), 3) < M; }
    zaze::ColourData getTransparentColour() const override { return zaze::ColourData(0); }

    void fillRegion(unsigned char* buffer, int width, int height, int stride, const zaze::ColourData& colour,
                    bool blend) const override {
        if (buffer == nullptr || width < 1 || height < 1) return;
        uint32_t value = colour.value();
        uint32_t alpha = channel(value, 3);
        if (blend && alpha == 0) return;
        if (blend && alpha != M) {
            for (int y = 0; y < height; ++y) {
                Pixel* pixel = row(buffer, y, stride);
                Pixel last = 0;
                Pixel lastResult = composite(0, value, 255);
                for (int x = 0; x < width; ++x) {
                    if (pixel[x] != last) {
                        last = pixel[x];
                        lastResult = composite(last, value, 255);
                    }
                    pixel[x] = lastResult;
                }
            }
            return;
        }
        if (stride >= 0) zaze::fillRows<Pixel>(buffer, unsigned(width), unsigned(height), unsigned(stride), static_cast<Pixel>(value));
    }

    void copyRegion(unsigned char* destination, const unsigned char* source, int width, int height, int sourceStride,
                    int destinationStride, bool blend, bool skipTransparent) const override {
        if (destination == nullptr || source == nullptr || width < 1 || height < 1) return;
        for (int y = 0; y < height; ++y) {
            Pixel* out = row(destination, y, destinationStride);
            const Pixel* in = reinterpret_cast<const Pixel*>(source + ptrdiff_t(y) * sourceStride);
            if (!blend && !skipTransparent) {
                std::memmove(out, in, size_t(width) * sizeof(Pixel));
                continue;
            }
            for (int x = 0; x < width; ++x) {
                uint32_t alpha = channel(in[x], 3);
                if (alpha == 0) continue;
                out[x] = blend && alpha != M ? composite(out[x], in[x], 255) : in[x];
            }
        }
    }

    void colourConvertRegion(unsigned char* destination, const unsigned char* source, int width, int height,
                             int sourceStride, int destinationStride, zaze::ColourModel sourceModel,
                             const AnyPalette* sourcePalette, bool* hasTransparency) const override {
        if (destination == nullptr || source == nullptr || width < 1 || height < 1) return;
        if (sourceModel == m_model) {
            for (int y = 0; y < height; ++y)
                std::memmove(destination + ptrdiff_t(y) * destinationStride, source + ptrdiff_t(y) * sourceStride,
                             size_t(width) * sizeof(Pixel));
            return;
        }
        if (sourceModel == zaze::ColourModel::CLUT8) {
            if (sourcePalette == nullptr) return;
            convertFromClut8(destination, source, width, height, sourceStride, destinationStride, *sourcePalette,
                             hasTransparency);
            return;
        }
        if (sourceModel == zaze::ColourModel::ARGB8888) {
            convertRows<uint32_t>(destination, source, width, height, sourceStride, destinationStride,
                                  [](uint32_t p) { return Traits::pack(unpack8888(p)); });
        } else if (sourceModel == zaze::ColourModel::ARGB4444) {
            convertRows<uint16_t>(destination, source, width, height, sourceStride, destinationStride,
                                  [](uint16_t p) { return Traits::pack(unpack4444(p)); });
        }
    }

    void compositePixel(unsigned char* pixel, const zaze::ColourData& colour, unsigned char coverage,
                        bool) const override {
        if (pixel == nullptr || channel(colour.value(), 3) == 0) return;
        Pixel* p = reinterpret_cast<Pixel*>(pixel);
        *p = composite(*p, colour.value(), coverage);
    }

    zaze::ColourData makeLighterColour(const zaze::ColourData& colour, int numerator, int denominator) const override {
        return scale(colour, numerator, denominator);
    }
    zaze::ColourData makeDarkerColour(const zaze::ColourData& colour, int numerator, int denominator) const override {
        return scale(colour, numerator, denominator);
    }

    zaze::ColourData fromCLUT8(unsigned char index) const override {
        return fromDirectColour(m_paletteAPI.getColourAtIndex(index));
    }
    unsigned char toCLUT8(const zaze::ColourData& colour) const override {
        return m_paletteAPI.getNearestColour(toDirectColour(colour), nullptr);
    }
    zaze::ColourData fromDirectColour(const zaze::Colour& colour) const override { return Traits::pack(colour); }
    zaze::Colour toDirectColour(const zaze::ColourData& colour) const override { return Traits::unpack(colour.value()); }
    const AnyPalette* palette() const override { return nullptr; }
    const zaze::ColourModel& colourModel() const override { return m_model; }
    int pixelSize() const override { return int(sizeof(Pixel)); }
    bool directColour() const override { return true; }

private:
    static Pixel* row(unsigned char* buffer, int y, int stride) {
        return reinterpret_cast<Pixel*>(buffer + ptrdiff_t(y) * stride);
    }
    static zaze::Colour unpack8888(uint32_t p) {
        return zaze::Colour(uint8_t(p >> 24), uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p));
    }
    static zaze::Colour unpack4444(uint32_t p) {
        return zaze::Colour(uint8_t(((p >> 12) & 0xF) * 17), uint8_t(((p >> 8) & 0xF) * 17),
                            uint8_t(((p >> 4) & 0xF) * 17), uint8_t((p & 0xF) * 17));
    }

    // Red, green and blue times numerator / denominator, kept within 0 to M; alpha unchanged.
    static zaze::ColourData scale(const zaze::ColourData& colour, int numerator, int denominator) {
        if (denominator == 0) return colour;
        uint32_t value = colour.value();
        uint32_t result = channel(value, 3) << (3 * Bits);
        for (unsigned index = 0; index < 3; ++index) {
            long long c = static_cast<long long>(channel(value, index)) * numerator / denominator;
            c = std::min<long long>(std::max<long long>(c, 0), M);
            result |= uint32_t(c) << (index * Bits);
        }
        return zaze::ColourData(result);
    }

    // Each source pixel converted by the function; a pixel equal to the previous one in its row
    // reuses the previous result.
    template <typename In, typename Convert>
    static void convertRows(unsigned char* destination, const unsigned char* source, int width, int height,
                            int sourceStride, int destinationStride, Convert convert) {
        for (int y = 0; y < height; ++y) {
            Pixel* out = row(destination, y, destinationStride);
            const In* in = reinterpret_cast<const In*>(source + ptrdiff_t(y) * sourceStride);
            In last = in[0];
            Pixel lastResult = static_cast<Pixel>(convert(last));
            for (int x = 0; x < width; ++x) {
                if (in[x] != last) {
                    last = in[x];
                    lastResult = static_cast<Pixel>(convert(last));
                }
                out[x] = lastResult;
            }
        }
    }

    // Indexes beyond the source palette have no colour: they become transparent.
    static void convertFromClut8(unsigned char* destination, const unsigned char* source, int width, int height,
                                 int sourceStride, int destinationStride, const AnyPalette& palette,
                                 bool* hasTransparency) {
        bool translucent = false;
        for (int y = 0; y < height; ++y) {
            Pixel* out = row(destination, y, destinationStride);
            const unsigned char* in = source + ptrdiff_t(y) * sourceStride;
            int last = -1;
            Pixel lastResult = 0;
            for (int x = 0; x < width; ++x) {
                if (in[x] != last) {
                    last = in[x];
                    if (palette.isValidIndex(in[x])) {
                        zaze::Colour colour = palette[in[x]];
                        translucent = translucent || colour.alpha != 255;
                        lastResult = static_cast<Pixel>(Traits::pack(colour));
                    } else {
                        translucent = true;
                        lastResult = 0;
                    }
                }
                out[x] = lastResult;
            }
        }
        if (hasTransparency != nullptr) *hasTransparency = translucent;
    }

    const AnyPaletteAPI& m_paletteAPI;
    zaze::ColourModel m_model;
};

}  // namespace hal

#endif

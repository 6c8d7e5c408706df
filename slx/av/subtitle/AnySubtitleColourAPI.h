// AnySubtitleColourAPI: how a palette index of a subtitle pixmap becomes one pixel of the OSD's
// colour model, over the renderer's 256-entry palette:
//   SubtitleCLUT8API     the index itself; transparent when its entry is not fully opaque
//   SubtitleARGB4444API  alpha, red, green, blue, the top four bits of each
//   SubtitleARGB8888API  alpha << 24 | red << 16 | green << 8 | blue
#ifndef SLX_AV_SUBTITLE_ANYSUBTITLECOLOURAPI_H
#define SLX_AV_SUBTITLE_ANYSUBTITLECOLOURAPI_H

#include "hal/zaze/Colour.h"
#include "hal/zaze/ColourModel.h"

#include <cstdint>
#include <cstring>
#include <memory>

class AnySubtitleColourAPI {
public:
    explicit AnySubtitleColourAPI(const zaze::Colour* palette) : m_palette(palette) {}
    virtual ~AnySubtitleColourAPI() {}
    // Writes one pixel and advances the pointer past it.
    virtual void setPixel(void*& pixel, unsigned char index) const = 0;
    virtual bool isTransparent(unsigned char index) const = 0;
    // The back end of a colour model over a palette (borrowed).
    static std::unique_ptr<AnySubtitleColourAPI> create(zaze::ColourModel model, const zaze::Colour* palette);

protected:
    const zaze::Colour* m_palette;
};

class SubtitleCLUT8API : public AnySubtitleColourAPI {
public:
    using AnySubtitleColourAPI::AnySubtitleColourAPI;
    void setPixel(void*& pixel, unsigned char index) const override {
        uint8_t* p = static_cast<uint8_t*>(pixel);
        *p++ = index;
        pixel = p;
    }
    bool isTransparent(unsigned char index) const override { return m_palette[index].alpha != 255; }
};

class SubtitleARGB4444API : public AnySubtitleColourAPI {
public:
    using AnySubtitleColourAPI::AnySubtitleColourAPI;
    static uint16_t value(const zaze::Colour& c) {
        return uint16_t(((c.alpha >> 4) << 12) | ((c.red >> 4) << 8) | ((c.green >> 4) << 4) | (c.blue >> 4));
    }
    void setPixel(void*& pixel, unsigned char index) const override {
        uint16_t v = value(m_palette[index]);
        std::memcpy(pixel, &v, 2);
        pixel = static_cast<uint8_t*>(pixel) + 2;
    }
    bool isTransparent(unsigned char index) const override { return value(m_palette[index]) < 0xF000; }
};

class SubtitleARGB8888API : public AnySubtitleColourAPI {
public:
    using AnySubtitleColourAPI::AnySubtitleColourAPI;
    static uint32_t value(const zaze::Colour& c) {
        return (uint32_t(c.alpha) << 24) | (uint32_t(c.red) << 16) | (uint32_t(c.green) << 8) | c.blue;
    }
    void setPixel(void*& pixel, unsigned char index) const override {
        uint32_t v = value(m_palette[index]);
        std::memcpy(pixel, &v, 4);
        pixel = static_cast<uint8_t*>(pixel) + 4;
    }
    bool isTransparent(unsigned char index) const override { return value(m_palette[index]) < 0xFF000000u; }
};

#endif

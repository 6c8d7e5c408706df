// HalPixmapImage: a part of a subtitle pixmap as a graphics-layer image in the OSD's colour
// model, its palette indices converted through the renderer's palette: what the subtitle
// renderer blits, or hands to the graphics factory to scale first.
#ifndef SLX_AV_SUBTITLE_HALPIXMAPIMAGE_H
#define SLX_AV_SUBTITLE_HALPIXMAPIMAGE_H

#include "hal/AnyImage.h"
#include "hal/zaze/Colour.h"
#include "slx/av/subtitle/PixelBytes.h"
#include "utilities/USize.h"

#include <cstdint>

class HalPixmapImage : public hal::AnyImage {
public:
    HalPixmapImage() : m_model(zaze::ColourModel::ARGB8888), m_width(0), m_height(0), m_transparent(false) {}

    // An image of that size; false when one exists already, the size is 0 or its bytes cannot be
    // had.
    bool create(const USize& size, const zaze::Colour* palette, zaze::ColourModel model);
    // Created, then the indices (rowLength apart) converted.
    bool create(const USize& size, int rowLength, const unsigned char* indices, const zaze::Colour* palette,
                zaze::ColourModel model);
    // Created, then filled with one index.
    bool create(const USize& size, const zaze::Colour* palette, unsigned char index, zaze::ColourModel model);
    void destroy();

    bool isTransparent() const override { return m_transparent; }
    bool isValid() const override { return !m_pixels.empty(); }
    int width() const override { return m_width; }
    int height() const override { return m_height; }
    int rowlen() const override { return m_width * int(m_model.pixelSize()); }
    int horizontalResDpm() const override { return 0; }
    int verticalResDpm() const override { return 0; }
    zaze::ColourModel colourModel() const override { return m_model; }
    const hal::AnyPalette* palette() const override { return nullptr; }
    const unsigned char* getPixels(int x, int y) const override;
    const unsigned char* data() const { return m_pixels.empty() ? nullptr : m_pixels.data(); }

private:
    PixelBytes m_pixels;
    const zaze::Colour* m_palette = nullptr;
    zaze::ColourModel m_model;
    int m_width;
    int m_height;
    bool m_transparent;
};

#endif

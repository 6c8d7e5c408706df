// hal::ImageProperties: what describes a decoded picture: its size, bytes a row (width times the
// colour model's pixel size, no padding), colour model, the palette of a CLUT8 picture (owned or
// borrowed), whether any pixel is not fully opaque, and the resolution in dots per metre (0 when
// unknown), which tells the screen the picture was authored for.
#ifndef HAL_IMAGEPROPERTIES_H
#define HAL_IMAGEPROPERTIES_H

#include "hal/AnyPalette.h"
#include "hal/zaze/ColourModel.h"

namespace hal {

class ImageProperties {
public:
    // 0 x 0 ARGB8888, no palette, not transparent, resolution unknown.
    ImageProperties();
    // Width, height, horizontal and vertical resolution, colour model, transparency; no palette.
    // A row length that does not fit an int (or a negative width) is stored as 0.
    ImageProperties(int width, int height, int horizontalResDpm, int verticalResDpm, zaze::ColourModel model,
                    bool transparent);
    // A copy with an owned deep copy of the other's palette.
    ImageProperties(const ImageProperties& other);
    ImageProperties& operator=(const ImageProperties& other);
    ~ImageProperties();

    // Frees the own palette, copies every other field and gives this an owned copy of the other's
    // palette; false when that copy cannot be allocated (the palette then stays empty).
    bool copy(const ImageProperties& other);

    int width() const { return m_width; }
    int height() const { return m_height; }
    int rowlen() const { return m_rowlen; }
    int horizontalResDpm() const { return m_horizontalResDpm; }
    int verticalResDpm() const { return m_verticalResDpm; }
    const zaze::ColourModel& colourModel() const { return m_model; }
    const AnyPalette* palette() const { return m_palette; }
    bool ownsPalette() const { return m_ownsPalette; }
    bool transparent() const { return m_transparent; }
    void setTransparent(bool transparent) { m_transparent = transparent; }
    int pixelSize() const { return int(m_model.pixelSize()); }
    bool directColour() const { return m_model.directColour(); }

    // Takes ownership of the palette (nothing changes when it is the one held).
    void adoptPalette(AnyPalette* palette);
    // Borrows the palette, which must outlive these properties (nothing changes when it is the one
    // held).
    void usePalette(const AnyPalette* palette);
    // An owned deep copy (nothing changes when the palette is the one owned); false when it cannot
    // be allocated.
    bool copyPalette(const AnyPalette& palette);
    // Deletes an owned palette; the pointer is cleared either way.
    void freePalette();

private:
    int m_width;
    int m_height;
    int m_rowlen;
    zaze::ColourModel m_model;
    const AnyPalette* m_palette;
    bool m_ownsPalette;
    bool m_transparent;
    int m_horizontalResDpm;
    int m_verticalResDpm;
};

}  // namespace hal

#endif

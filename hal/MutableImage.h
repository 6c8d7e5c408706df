// hal::MutableImage: the one image class: its properties and one array of height x rowlen bytes,
// null while the image is not valid. A new image's pixels are all 0. The byte count comes from
// outside data (picture headers), so one that does not fit an int is refused like a failed
// allocation.
#ifndef HAL_MUTABLEIMAGE_H
#define HAL_MUTABLEIMAGE_H

#include "hal/AnyMutableImage.h"
#include "hal/ImageProperties.h"

namespace hal {

class MutableImage : public AnyMutableImage {
public:
    MutableImage() : m_pixels(nullptr) {}
    ~MutableImage() override;

    bool isTransparent() const override { return m_properties.transparent(); }
    bool isValid() const override { return m_pixels != nullptr; }
    int width() const override { return m_properties.width(); }
    int height() const override { return m_properties.height(); }
    int rowlen() const override { return m_properties.rowlen(); }
    int horizontalResDpm() const override { return m_properties.horizontalResDpm(); }
    int verticalResDpm() const override { return m_properties.verticalResDpm(); }
    zaze::ColourModel colourModel() const override { return m_properties.colourModel(); }
    const AnyPalette* palette() const override { return m_properties.palette(); }
    const unsigned char* getPixels(int x, int y) const override;

    // On failure the properties are back at their defaults.
    bool create(int width, int height, int horizontalResDpm, int verticalResDpm, zaze::ColourModel model,
                bool transparent) override;
    // A target of another colour model is destroyed first; a target not valid (then) is created
    // like this image (false when that fails). Every row is copied into the same row of the target
    // from column 0, and the target gets an owned copy of this image's palette. A valid target of
    // the same model smaller than this image is refused (false, nothing copied).
    bool copyTo(AnyMutableImage* target) override;
    void destroy() override;
    void usePalette(const AnyPalette* palette) override { m_properties.usePalette(palette); }
    bool copyPalette(const AnyPalette& palette) override { return m_properties.copyPalette(palette); }
    void adoptPalette(AnyPalette* palette) override { m_properties.adoptPalette(palette); }
    void setTransparent(bool transparent) override { m_properties.setTransparent(transparent); }
    unsigned char* writePixels(int x, int y) override;

    const ImageProperties& properties() const { return m_properties; }

private:
    MutableImage(const MutableImage&) = delete;
    MutableImage& operator=(const MutableImage&) = delete;

    ImageProperties m_properties;
    unsigned char* m_pixels;
};

}  // namespace hal

#endif

// hal::CLUT8ColourAPI: the colour API of palette-indexed pixels (one byte each). Every colour
// question goes to the palette interface; blending uses its precomputed blend rows instead of
// per-pixel colour arithmetic.
#ifndef HAL_CLUT8COLOURAPI_H
#define HAL_CLUT8COLOURAPI_H

#include "hal/AnyColourAPI.h"
#include "hal/AnyPaletteAPI.h"

namespace hal {

class CLUT8ColourAPI : public AnyColourAPI {
public:
    explicit CLUT8ColourAPI(const AnyPaletteAPI& palette) : m_paletteAPI(palette), m_model(zaze::ColourModel::CLUT8) {}

    bool isFullyTransparent(const zaze::ColourData& colour) const override;
    bool isTransparent(const zaze::ColourData& colour) const override;
    zaze::ColourData getTransparentColour() const override;
    // A stride of 0 means the rows follow each other without gaps.
    void fillRegion(unsigned char* buffer, int width, int height, int stride, const zaze::ColourData& colour,
                    bool blend) const override;
    void copyRegion(unsigned char* destination, const unsigned char* source, int width, int height, int sourceStride,
                    int destinationStride, bool blend, bool skipTransparent) const override;
    // Source indexes beyond the source palette have no colour: they become the transparent index.
    void colourConvertRegion(unsigned char* destination, const unsigned char* source, int width, int height,
                             int sourceStride, int destinationStride, zaze::ColourModel sourceModel,
                             const AnyPalette* sourcePalette, bool* hasTransparency) const override;
    // A coverage below 113 leaves the pixel; any other fills it.
    void compositePixel(unsigned char* pixel, const zaze::ColourData& colour, unsigned char coverage,
                        bool blend) const override;
    zaze::ColourData makeLighterColour(const zaze::ColourData& colour, int numerator, int denominator) const override;
    zaze::ColourData makeDarkerColour(const zaze::ColourData& colour, int numerator, int denominator) const override;
    zaze::ColourData fromCLUT8(unsigned char index) const override { return zaze::ColourData(index); }
    unsigned char toCLUT8(const zaze::ColourData& colour) const override { return colour.value() & 0xFF; }
    zaze::ColourData fromDirectColour(const zaze::Colour& colour) const override;
    zaze::Colour toDirectColour(const zaze::ColourData& colour) const override;
    const AnyPalette* palette() const override { return &m_paletteAPI.palette(); }
    const zaze::ColourModel& colourModel() const override { return m_model; }
    int pixelSize() const override { return 1; }
    bool directColour() const override { return false; }

private:
    const AnyPaletteAPI& m_paletteAPI;
    zaze::ColourModel m_model;
};

// A new CLUT8 colour API bound to the palette interface (not owned); null when memory runs out.
AnyColourAPI* createColourAPI_CLUT8(const AnyPaletteAPI& palette);

}  // namespace hal

#endif

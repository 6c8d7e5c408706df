// hal::ColourAPIImageConverter: brings an image into the screen's colour model through the colour
// API of the screen (its model and palette), whose region conversion also tells whether the result
// has transparency. CLUT8 results borrow the screen palette.
#ifndef HAL_COLOURAPIIMAGECONVERTER_H
#define HAL_COLOURAPIIMAGECONVERTER_H

#include "hal/AnyColourAPI.h"
#include "hal/AnyImageConverter.h"

namespace hal {

class ColourAPIImageConverter : public AnyImageConverter {
public:
    explicit ColourAPIImageConverter(const AnyColourAPI& colourAPI) : m_colourAPI(colourAPI) {}

    int initialize() override { return Done; }
    // In place: a CLUT8 image on a CLUT8 screen is remapped to the screen palette; an image in the
    // screen's direct-colour model needs nothing; anything else is not supported (1).
    int convert(AnyMutableImage& image) override;
    // The target is made anew in the screen's model with the source's size and resolution and
    // filled from the source.
    int convert(const AnyImage& source, AnyMutableImage& target) override;

private:
    // Converts every row of the source into the target (both valid, of the same size); whether the
    // result has transparency.
    bool convertRows(const AnyImage& source, AnyMutableImage& target) const;

    const AnyColourAPI& m_colourAPI;
};

}  // namespace hal

#endif

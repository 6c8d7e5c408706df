// hal::ARGB4444ColourAPI: the colour API of ARGB4444 pixels (one native 16-bit word each: alpha,
// red, green, blue from the top). Colours pack by the top 4 bits of each component and unpack
// exactly; CLUT8 indexes go through the palette interface.
#ifndef HAL_ARGB4444COLOURAPI_H
#define HAL_ARGB4444COLOURAPI_H

#include "hal/DirectColourAPI.h"
#include "hal/zaze/ColourConverterARGB4444.h"

namespace hal {

class ARGB4444ColourAPI : public DirectColourAPI<DirectPixel<uint16_t, 4, zaze::ColourModel::ARGB4444, zaze::ColourConverterARGB4444>> {
public:
    explicit ARGB4444ColourAPI(const AnyPaletteAPI& palette) : DirectColourAPI(palette) {}
};

// A new ARGB4444 colour API bound to the palette interface (not owned); null when memory runs out.
AnyColourAPI* createColourAPI_ARGB4444(const AnyPaletteAPI& palette);

}  // namespace hal

#endif

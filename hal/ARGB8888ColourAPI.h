// hal::ARGB8888ColourAPI: the colour API of ARGB8888 pixels (one native 32-bit word each: alpha,
// red, green, blue from the top). Colours pack by the top 8 bits of each component and unpack
// exactly; CLUT8 indexes go through the palette interface.
#ifndef HAL_ARGB8888COLOURAPI_H
#define HAL_ARGB8888COLOURAPI_H

#include "hal/DirectColourAPI.h"
#include "hal/zaze/ColourConverterARGB8888.h"

namespace hal {

class ARGB8888ColourAPI : public DirectColourAPI<DirectPixel<uint32_t, 8, zaze::ColourModel::ARGB8888, zaze::ColourConverterARGB8888>> {
public:
    explicit ARGB8888ColourAPI(const AnyPaletteAPI& palette) : DirectColourAPI(palette) {}
};

// A new ARGB8888 colour API bound to the palette interface (not owned); null when memory runs out.
AnyColourAPI* createColourAPI_ARGB8888(const AnyPaletteAPI& palette);

}  // namespace hal

#endif

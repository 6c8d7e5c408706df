#include "hal/ARGB8888ColourAPI.h"

#include <new>

namespace hal {

AnyColourAPI* createColourAPI_ARGB8888(const AnyPaletteAPI& palette) { return new (std::nothrow) ARGB8888ColourAPI(palette); }

}  // namespace hal

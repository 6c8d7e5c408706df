#include "hal/ARGB4444ColourAPI.h"

#include <new>

namespace hal {

AnyColourAPI* createColourAPI_ARGB4444(const AnyPaletteAPI& palette) { return new (std::nothrow) ARGB4444ColourAPI(palette); }

}  // namespace hal

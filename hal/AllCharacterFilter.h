// hal::AllCharacterFilter: the character filter that allows every code; fonts made from a font
// information string use its one shared instance.
#ifndef HAL_ALLCHARACTERFILTER_H
#define HAL_ALLCHARACTERFILTER_H

#include "hal/AnyFontCharacterFilter.h"

namespace hal {

class AllCharacterFilter : public AnyFontCharacterFilter {
public:
    bool isCharacterAllowed(unsigned) const override { return true; }

    static const AllCharacterFilter& instance();
};

}  // namespace hal

#endif

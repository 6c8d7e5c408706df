// UkSIFontCharacterFilter: the characters the UK SI font can show: printable ASCII and 96
// other code points. Used when the guidance text of an event is cut to what that font shows.
#ifndef SLX_UKSIFONTCHARACTERFILTER_H
#define SLX_UKSIFONTCHARACTERFILTER_H

#include "hal/AnyFontCharacterFilter.h"

class UkSIFontCharacterFilter : public hal::AnyFontCharacterFilter {
public:
    ~UkSIFontCharacterFilter() override {}
    // False below 0x20; true for 0x20 to 0x7E; otherwise whether the font has the character.
    bool isCharacterAllowed(unsigned codePoint) const override;
    // Whether the code point is one of the font's non-ASCII characters (binary search).
    static bool findCharacter(unsigned codePoint);
    static unsigned characterCount();
};

#endif

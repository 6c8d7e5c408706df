// hal::AnyFontCharacterFilter: how a font is asked whether it may show a character. Only this
// interface of the graphics layer exists so far; the filters themselves live with the text
// they serve (the UK SI font's filter beside the DVB text decoding).
#ifndef HAL_ANYFONTCHARACTERFILTER_H
#define HAL_ANYFONTCHARACTERFILTER_H

namespace hal {

class AnyFontCharacterFilter {
public:
    virtual ~AnyFontCharacterFilter() {}
    // True when the font may show the character with this code point.
    virtual bool isCharacterAllowed(unsigned codePoint) const = 0;
};

}  // namespace hal

#endif

// hal::CharacterExtractor: keeps of a UTF-8 text only the characters a font's character filter
// allows, as the DVB text users do before a text is stored for a font that cannot show the rest.
#ifndef HAL_CHARACTEREXTRACTOR_H
#define HAL_CHARACTEREXTRACTOR_H

#include "hal/AnyFontCharacterFilter.h"
#include "utilities/QuoltString.h"

namespace hal {

class CharacterExtractor {
public:
    // The filter must outlive the extractor; without one every character is kept.
    explicit CharacterExtractor(const AnyFontCharacterFilter* filter) : m_filter(filter) {}

    // Walks the NUL-terminated UTF-8 text: an invalid sequence skips one byte; a valid character
    // the filter allows has its bytes appended to out and is counted. Stops after maxCharacters
    // appended characters (0: no limit) or at the end of the text. Returns the number appended.
    unsigned extract(quolt::String& out, const char* text, unsigned maxCharacters) const;

private:
    const AnyFontCharacterFilter* m_filter;
};

}  // namespace hal

#endif

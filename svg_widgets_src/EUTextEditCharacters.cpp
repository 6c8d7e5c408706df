#include "svg_widgets_src/EUTextEditCharacters.h"

namespace {

struct EUExtraGroup {
    int shiftedKey;
    const char* letters;
};

// In the order of all extra characters.
const EUExtraGroup kEUExtras[] = {
    {1, "ÀÁÂÃÄÅÆ"}, {1, "àáâãäåæ"}, {1, "Ç"}, {1, "ç"},
    {2, "ÈÉÊË"}, {2, "èéêë"},
    {3, "ÌÍÎÏ"}, {3, "ìíîï"},
    {5, "Ñ"}, {5, "ñ"}, {5, "ÒÓÔÕÖØ"}, {5, "òóôõöø"},
    {6, "ß"},
    {7, "ÙÚÛÜ"}, {7, "ùúûü"},
};

}  // namespace

EUTextEditCharacters::EUTextEditCharacters(bool shifted) : m_shifted(shifted) {
    setBaseCharacters(shifted);
    setExtraCharacters();
}

void EUTextEditCharacters::setExtraCharacters() {
    for (const EUExtraGroup& g : kEUExtras) {
        int key = m_shifted ? g.shiftedKey : g.shiftedKey + 1;
        m_extraDigitChars[key] += g.letters;
        m_allExtraChars += g.letters;
    }
}

// TextEditCharacters: a character map of text entry: the base and extra characters of each digit
// key 0 to 9, and all base and all extra characters (the order "up" and "down" step through).
// Texts are UTF-8; positions count characters. A new map is empty; the map classes fill it.
#ifndef SVG_WIDGETS_SRC_TEXTEDITCHARACTERS_H
#define SVG_WIDGETS_SRC_TEXTEDITCHARACTERS_H

#include "utilities/UString.h"

class TextEditCharacters {
public:
    virtual ~TextEditCharacters() {}
    // The key's base characters, then its extra ones; "" for a key outside 0 to 9.
    virtual UString getDigitChars(int key);
    // All base characters, then all extra ones.
    virtual UString getAllChars();

protected:
    // The base lists of the standard (false) or shifted (true) telephone layout.
    void setBaseCharacters(bool shifted);

    UString m_digitChars[10];
    UString m_extraDigitChars[10];
    UString m_allChars;
    UString m_allExtraChars;
};

#endif

// TextEditHelper: the next character of a text entry for a key: multi-tap on the digit keys, the
// whole character set on "up" and "down". Every result is one character.
#ifndef SVG_WIDGETS_SRC_TEXTEDITHELPER_H
#define SVG_WIDGETS_SRC_TEXTEDITHELPER_H

#include "porting/system/zaz_keys.h"
#include "utilities/UString.h"

class TextEditHelper {
public:
    virtual ~TextEditHelper() {}
    virtual UString getChar(const UString& current, ZAZ_keypressId key) = 0;
    virtual UString getNextChar(const UString& current) = 0;
    virtual UString getPreviousChar(const UString& current) = 0;
    virtual UString getNextDigitKeyChar(const UString& current, ZAZ_keypressId key) = 0;
};

#endif

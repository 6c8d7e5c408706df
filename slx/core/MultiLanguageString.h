// MultiLanguageString: a raw (undecoded) text with the three-letter language it is in, as the
// software update monitors keep their message texts.
#ifndef SLX_MULTILANGUAGESTRING_H
#define SLX_MULTILANGUAGESTRING_H

#include "utilities/QuoltString.h"

class MultiLanguageString {
public:
    MultiLanguageString();

    // Copies the three code bytes and appends the raw text bytes; true.
    bool initialise(const unsigned char* data, unsigned length, const unsigned char* languageCode);
    // The code: three bytes and a NUL.
    const char* getLanguageCode() const { return m_languageCode; }
    const quolt::String& getString() const { return m_string; }

private:
    quolt::String m_string;
    char m_languageCode[4];
};

#endif

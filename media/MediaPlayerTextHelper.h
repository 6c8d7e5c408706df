// The conversion of the media player's 8-bit texts (file details, subtitles) into UTF-8 through
// one part of ISO/IEC 8859, chosen by number or by the viewer's language.
#ifndef MEDIA_MEDIAPLAYERTEXTHELPER_H
#define MEDIA_MEDIAPLAYERTEXTHELPER_H

#include "utilities/UString.h"

class LanguageCode;

class MediaPlayerTextHelper {
public:
    enum { DEFAULT_TABLE = 9 };
    // 1 to 16 is taken, anything else gives 9.
    void setLanguageTable(int table);
    // The part of the language's script; 9 for a code not listed.
    void setLanguagePreference(const LanguageCode& language);
    static int tableForLanguage(const char* code);
    int table() const { return m_table; }
    // False for null or empty input or a part that does not exist.
    bool prepareText(const unsigned char* bytes, unsigned length, UString& out) const;
    bool prepareUTF8Text(const unsigned char* bytes, unsigned length, UString& out) const;
    // Empties out, then converts a non-null text with prepareText.
    void convertText(UString& out, const char* text) const;

private:
    int m_table = DEFAULT_TABLE;
};

#endif

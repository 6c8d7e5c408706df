// BasicTextEditHelper: the text-edit helper over one character map (owned): the UK map or the EU
// map, in the standard or the shifted telephone layout. The application uses the UK map in the
// standard layout.
#ifndef SVG_WIDGETS_SRC_BASICTEXTEDITHELPER_H
#define SVG_WIDGETS_SRC_BASICTEXTEDITHELPER_H

#include "svg_widgets_src/TextEditHelper.h"

class TextEditCharacters;

class BasicTextEditHelper : public TextEditHelper {
public:
    BasicTextEditHelper(bool shifted, bool uk);
    ~BasicTextEditHelper() override;

    // "up" the next character, "down" the previous one, a digit key multi-tap, any other key " ".
    UString getChar(const UString& current, ZAZ_keypressId key) override;
    UString getNextChar(const UString& current) override;
    UString getPreviousChar(const UString& current) override;
    UString getNextDigitKeyChar(const UString& current, ZAZ_keypressId key) override;

    // Deletes the current map and takes the new one.
    void setEditCharacters(TextEditCharacters* map);
    // The character position of the first occurrence of part in text, -1 when absent.
    static int positionInString(const UString& text, const UString& part);

private:
    BasicTextEditHelper(const BasicTextEditHelper&) = delete;
    BasicTextEditHelper& operator=(const BasicTextEditHelper&) = delete;

    TextEditCharacters* m_map;
    bool m_uk;
};

#endif

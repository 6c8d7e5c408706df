// EUTextEditCharacters: the base characters of the standard or shifted layout plus the accented
// letters as extra characters. In the shifted layout they sit on keys 1, 2, 3, 5, 6 and 7; in the
// standard layout on the keys of their base letters (2, 3, 4, 6, 7 and 8), one key further on, as
// the letters are.
#ifndef SVG_WIDGETS_SRC_EUTEXTEDITCHARACTERS_H
#define SVG_WIDGETS_SRC_EUTEXTEDITCHARACTERS_H

#include "svg_widgets_src/TextEditCharacters.h"

class EUTextEditCharacters : public TextEditCharacters {
public:
    explicit EUTextEditCharacters(bool shifted);
    ~EUTextEditCharacters() override {}

private:
    void setExtraCharacters();

    bool m_shifted;
};

#endif

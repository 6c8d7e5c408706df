// UKTextEditCharacters: the base characters of the standard or shifted layout, no extra ones.
#ifndef SVG_WIDGETS_SRC_UKTEXTEDITCHARACTERS_H
#define SVG_WIDGETS_SRC_UKTEXTEDITCHARACTERS_H

#include "svg_widgets_src/TextEditCharacters.h"

class UKTextEditCharacters : public TextEditCharacters {
public:
    explicit UKTextEditCharacters(bool shifted) { setBaseCharacters(shifted); }
    ~UKTextEditCharacters() override {}
};

#endif

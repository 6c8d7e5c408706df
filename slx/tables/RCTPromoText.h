// RCTPromoText: one promotional text of a related content link, with its language.
#ifndef SLX_RCTPROMOTEXT_H
#define SLX_RCTPROMOTEXT_H

#include "slx/core/LanguageCode.h"
#include "utilities/TypedArray.h"
#include "utilities/UString.h"

struct RCTPromoText {
    RCTPromoText() {}
    RCTPromoText(const UString& t, const LanguageCode& l) : text(t), language(l) {}
    UString text;
    LanguageCode language;
};

QUOLT_DECLARE_ARRAY(ArrayOfRCTPromoText, RCTPromoText);

#endif

// ArrayOfLanguageCode: the user's language order, as the control task hands it to the SI hubs
// for the choice among multilingual names.
#ifndef SLX_ARRAYOFLANGUAGECODE_H
#define SLX_ARRAYOFLANGUAGECODE_H

#include "slx/core/LanguageCode.h"
#include "utilities/TypedArray.h"

QUOLT_DECLARE_ARRAY(ArrayOfLanguageCode, LanguageCode);

#endif

// ArrayOfUString: a counted array of texts (the CRID lists of an event).
#ifndef SLX_ARRAYOFUSTRING_H
#define SLX_ARRAYOFUSTRING_H

#include "utilities/TypedArray.h"
#include "utilities/UString.h"

QUOLT_DECLARE_ARRAY(ArrayOfUString, UString);

#endif

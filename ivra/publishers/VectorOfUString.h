// VectorOfUString: texts in order (menu entries, lists); copies copy every text.
#ifndef IVRA_PUBLISHERS_VECTOROFUSTRING_H
#define IVRA_PUBLISHERS_VECTOROFUSTRING_H

#include "utilities/TypedArray.h"
#include "utilities/UString.h"

QUOLT_DECLARE_ARRAY(VectorOfUString, UString);

#endif

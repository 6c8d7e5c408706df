// A byte string shared by several owners (icon data, texts kept by more than one table).
#ifndef UTILITIES_COUNTEDPOINTEROFQUOLT_STRING_H
#define UTILITIES_COUNTEDPOINTEROFQUOLT_STRING_H

#include "utilities/CountedPointer.h"
#include "utilities/QuoltString.h"

QUOLT_DECLARE_COUNTED_POINTER(CountedPointerOfquolt_String, quolt::String);

#endif

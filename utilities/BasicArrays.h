// The named arrays of plain element types that modules across the system share. Arrays of a
// module's own records are declared beside the record, one line each, the same way.
#ifndef UTILITIES_BASICARRAYS_H
#define UTILITIES_BASICARRAYS_H

#include "utilities/QuoltString.h"
#include "utilities/TypedArray.h"

QUOLT_DECLARE_ARRAY(ArrayOfInt, int);
QUOLT_DECLARE_ARRAY(VectorOfint, int);
QUOLT_DECLARE_ARRAY(ArrayOfUnsigned, unsigned);
QUOLT_DECLARE_ARRAY(VectorOfunsigned, unsigned);
QUOLT_DECLARE_ARRAY(ArrayOfBool, bool);
QUOLT_DECLARE_ARRAY(ArrayOfVoidPtr, void*);
QUOLT_DECLARE_ARRAY(ArrayOfquolt_String, quolt::String);
// Bytes such as the PLP ids of a DVB-T2 multiplex.
QUOLT_DECLARE_ARRAY(VectorRazidud_uint8, unsigned char);

#endif

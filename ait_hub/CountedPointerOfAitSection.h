// An AIT section shared by its sub-table and whoever still reads it.
#ifndef AIT_HUB_COUNTEDPOINTEROFAITSECTION_H
#define AIT_HUB_COUNTEDPOINTEROFAITSECTION_H

#include "ait_hub/AitSection.h"
#include "utilities/CountedPointer.h"

QUOLT_DECLARE_COUNTED_POINTER(CountedPointerOfAitSection, AitSection);

#endif

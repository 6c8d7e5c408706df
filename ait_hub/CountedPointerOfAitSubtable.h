// An AIT sub-table shared by the hub and its clients: it lives as long as its last holder.
#ifndef AIT_HUB_COUNTEDPOINTEROFAITSUBTABLE_H
#define AIT_HUB_COUNTEDPOINTEROFAITSUBTABLE_H

#include "ait_hub/AitSubtable.h"
#include "utilities/CountedPointer.h"

QUOLT_DECLARE_COUNTED_POINTER(CountedPointerOfAitSubtable, AitSubtable);

#endif

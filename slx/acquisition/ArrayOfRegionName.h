// ArrayOfRegionName: named target regions as the NIT hub hands them out.
#ifndef SLX_ARRAYOFREGIONNAME_H
#define SLX_ARRAYOFREGIONNAME_H

#include "slx/core/RegionName.h"
#include "utilities/TypedArray.h"

QUOLT_DECLARE_ARRAY(ArrayOfRegionName, RegionName);

#endif

#include "ivra/OsdCapability.h"

#include "porting/media/zaz_osd.h"

bool queryOsdCapability(ZAZ_OsdCapability* capability) { return ZAZ_OsdGetCapability(capability) == 1; }

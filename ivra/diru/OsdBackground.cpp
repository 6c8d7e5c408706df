#include "ivra/diru/OsdBackground.h"

#include "porting/media/zaz_osd.h"

void setOsdBackgroundColour(uint32_t colour) { ZAZ_OsdSetBackgroundColour(colour); }

// The OSD's background colour (the desktop behind every plane) through the porting layer, for the
// MHEG client, whose video types do not mix with the porting layer's OSD header.
#ifndef IVRA_DIRU_OSDBACKGROUND_H
#define IVRA_DIRU_OSDBACKGROUND_H

#include <cstdint>

void setOsdBackgroundColour(uint32_t colour);

#endif

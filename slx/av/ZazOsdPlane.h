// ZazOsdPlane: the porting layer's OSD plane calls for the OSD devices and managers, in a unit of
// their own: the OSD header's display window record and the video path's (which the devices'
// positions use) share a name, so the two headers never meet in one unit.
#ifndef SLX_AV_ZAZOSDPLANE_H
#define SLX_AV_ZAZOSDPLANE_H

#include "hal/zaze/ColourModel.h"
#include "utilities/URect.h"

struct ZAZ_OsdPlaneCapability;
struct ZAZ_OsdPlaneRecord;

namespace ZazOsdPlane {

// The capability's fields; the colour format as the 2D library's model (ARGB4444 for 1, ARGB8888
// for 2, CLUT8 otherwise).
unsigned planeCount(const ZAZ_OsdPlaneCapability& capability);
unsigned width(const ZAZ_OsdPlaneCapability& capability);
unsigned height(const ZAZ_OsdPlaneCapability& capability);
unsigned purpose(const ZAZ_OsdPlaneCapability& capability);
zaze::ColourModel colourModel(const ZAZ_OsdPlaneCapability& capability);

// Opens the plane with the capability's size and format; null on failure.
ZAZ_OsdPlaneRecord* open(unsigned plane, const ZAZ_OsdPlaneCapability& capability);
void close(ZAZ_OsdPlaneRecord* plane);
// True when the porting layer answers 1.
bool setVisible(ZAZ_OsdPlaneRecord* plane);
// The plane's surface handle.
void* surface(ZAZ_OsdPlaneRecord* plane);
// The changed rectangle, the whole plane for none; true when composed.
bool update(ZAZ_OsdPlaneRecord* plane, const URect* rect);
bool toFront(ZAZ_OsdPlaneRecord* plane);
// The plane's source and destination windows, each x, y, width, height; true when done.
bool position(ZAZ_OsdPlaneRecord* plane, const int source[4], const int destination[4]);

}  // namespace ZazOsdPlane

#endif

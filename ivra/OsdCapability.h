// The porting layer's OSD capability, asked from a unit of its own: the OSD header's display
// window record and the video path's share a name, so the two headers never meet in one unit.
#ifndef IVRA_OSDCAPABILITY_H
#define IVRA_OSDCAPABILITY_H

struct ZAZ_OsdCapability;

// True when the porting layer answers 1.
bool queryOsdCapability(ZAZ_OsdCapability* capability);

#endif

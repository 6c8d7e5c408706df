// The porting layer's OSD capability, asked from a unit of its own: the OSD header's display
// window record and the video path's share a name, so the two headers never meet in one unit.
#ifndef IVRA_OSDCAPABILITY_H
#define IVRA_OSDCAPABILITY_H

#include "ivra/OsdPlanePlan.h"

#include <vector>

struct ZAZ_OsdCapability;
struct ZAZ_OsdPlaneCapability;

// True when the porting layer answers 1.
bool queryOsdCapability(ZAZ_OsdCapability* capability);
// The porting layer's planes as plane records (surface count, colour model, width, height,
// purpose); false, and no records, when it answers no capability.
bool queryOsdPlaneRecords(std::vector<OsdPlaneRecord>& planes);
// The porting layer's record of the plane group of that index (static data of the porting layer),
// or null.
const ZAZ_OsdPlaneCapability* queryOsdPlaneCapability(unsigned index);

#endif

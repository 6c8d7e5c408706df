// TargetRegionSelector: who the application's service list asks for the viewer's target region
// while it renumbers after a terrestrial search (the automatic search dialog, which asks the
// viewer).
#ifndef APP_SERVICELISTVIEWS_TARGETREGIONSELECTOR_H
#define APP_SERVICELISTVIEWS_TARGETREGIONSELECTOR_H

#include "slx/descriptors/TargetRegion.h"

class TargetRegionSelector {
public:
    virtual ~TargetRegionSelector() {}
    // Leaves the viewer's choice among regions in region; false when the viewer was not asked.
    virtual bool getTargetRegionPreference(const ArrayOfTargetRegion& regions, TargetRegion& region) = 0;
};

#endif

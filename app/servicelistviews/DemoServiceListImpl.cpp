/*
 * Supplies the application's own user data for services and passes region choices to the selector.
 */
#include "app/servicelistviews/DemoServiceListImpl.h"

#include "app/servicelistviews/TargetRegionSelector.h"

IVRAServiceUserData* DemoServiceListImpl::newUserData(int) { return new DemoServiceUserData; }

void DemoServiceListImpl::getTargetRegionPreference(const ArrayOfTargetRegion& regions, TargetRegion& region) {
    // One load, so the null test and the call use the same pointer.
    TargetRegionSelector* selector = m_selector.load();
    if (selector == nullptr || regions.size() == 1) return;
    selector->getTargetRegionPreference(regions, region);
}

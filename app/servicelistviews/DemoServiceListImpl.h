// DemoServiceListImpl: the UI's view of the middleware's service list as the application makes
// it: its user data is DemoServiceUserData (id 1, four bytes), and the viewer's target region is
// asked of the installed TargetRegionSelector. Guarded by its owner, DemoServiceList.
#ifndef APP_SERVICELISTVIEWS_DEMOSERVICELISTIMPL_H
#define APP_SERVICELISTVIEWS_DEMOSERVICELISTIMPL_H

#include "app/servicelistviews/DemoServiceUserData.h"
#include "ivra/IVRAServiceList.h"

#include <atomic>

class TargetRegionSelector;

class DemoServiceListImpl : public IVRAServiceList {
public:
    IVRAServiceUserData* newUserData(int handle) override;
    // Asks nothing when no selector is installed or there is exactly one region; otherwise the
    // selector, whose answer is not needed: the region is used as it left it.
    void getTargetRegionPreference(const ArrayOfTargetRegion& regions, TargetRegion& region) override;

    void setTargetRegionSelector(TargetRegionSelector* selector) { m_selector = selector; }
    bool hasTargetRegionSelector() const { return m_selector.load() != nullptr; }

private:
    std::atomic<TargetRegionSelector*> m_selector{nullptr};
};

#endif

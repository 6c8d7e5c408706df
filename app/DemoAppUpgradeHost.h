// DemoAppUpgradeHost: the upgrade dialogs' host in the receiver, over the application (its
// preferences, tuners, service list, removable devices and USB upgrade) and the control interface
// through the UI framework (the over-air search, signal, activation, reset, build identifier).
// The internet search is WebUpgradeSearchDialog; the waits are ZIDAD_Sleep. UI thread only.
#ifndef APP_DEMOAPPUPGRADEHOST_H
#define APP_DEMOAPPUPGRADEHOST_H

#include "app/AnyUpgradeHost.h"

class DemoApp;

class DemoAppUpgradeHost : public AnyUpgradeHost {
public:
    explicit DemoAppUpgradeHost(DemoApp& app) : m_app(app) {}

    UserPreferences& preferences() override;
    AnyTunerManager* tunerManager() override;
    AnyAppTuner* appTuner() override;
    int serviceCount() override;
    int removableDeviceCount() override;
    bool handleRemoveableDeviceSoftwareUpdate(bool& found) override;
    void setInWebSearchMode(bool on) override;
    int runWebUpgradeSearch(UIFramework& framework, SVGContext& context) override;

    bool searchForUpdate(const CountedPointerOfUIMessageTargetPtr& target, unsigned tuner, bool useData) override;
    bool stopSearchForUpdate() override;
    bool signalLevel(int tuner, unsigned& level) override;
    bool activateUpdate() override;
    void systemReset() override;
    UString buildIdentifier() override;
    void sleep(unsigned ms) override;

private:
    DemoApp& m_app;
};

#endif

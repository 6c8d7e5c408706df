// AnyUpgradeHost: what the upgrade options and the over-air upgrade search use of the application
// and of the update control: the preferences, the tuner manager and application tuner, the size of
// the service list, the removable devices, the USB upgrade, the menu-search flag and the internet
// search dialog; the over-air search's start and stop, the signal of a tuner, activation, reset and
// the build identifier; and the waits the dialogs make on the UI thread. DemoAppUpgradeHost serves
// it in the receiver; tests stand in for it with a scripted host. UI thread only.
#ifndef APP_ANYUPGRADEHOST_H
#define APP_ANYUPGRADEHOST_H

#include "ui_framework_src/CountedPointerOfUIMessageTargetPtr.h"
#include "utilities/UString.h"

class AnyAppTuner;
class AnyTunerManager;
class SVGContext;
class UIFramework;
class UserPreferences;

class AnyUpgradeHost {
public:
    virtual ~AnyUpgradeHost() {}

    // ---- The application ----
    virtual UserPreferences& preferences() = 0;
    // Null when the application has none.
    virtual AnyTunerManager* tunerManager() = 0;
    virtual AnyAppTuner* appTuner() = 0;
    virtual int serviceCount() = 0;
    virtual int removableDeviceCount() = 0;
    // The upgrade from the USB drive connected last (see DemoApp).
    virtual bool handleRemoveableDeviceSoftwareUpdate(bool& found) = 0;
    virtual void setInWebSearchMode(bool on) = 0;
    // Runs the internet upgrade search modally; its result (1 standby, 2 cancelled, -1 not shown).
    virtual int runWebUpgradeSearch(UIFramework& framework, SVGContext& context) = 0;

    // ---- The update control ----
    // Starts the over-air search on a tuner, its progress to target; false when it cannot start.
    virtual bool searchForUpdate(const CountedPointerOfUIMessageTargetPtr& target, unsigned tuner, bool useData) = 0;
    virtual bool stopSearchForUpdate() = 0;
    // The signal level of a tuner; false when it cannot be read.
    virtual bool signalLevel(int tuner, unsigned& level) = 0;
    virtual bool activateUpdate() = 0;
    virtual void systemReset() = 0;
    // The build identifier of the running software, empty when unknown.
    virtual UString buildIdentifier() = 0;

    // A wait on the UI thread (ZIDAD_Sleep in the receiver).
    virtual void sleep(unsigned ms) = 0;
};

#endif

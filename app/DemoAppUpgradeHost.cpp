/*
 * Adapts the running application to the host interface the upgrade dialogs work against, and
 * supplies the dialog constructors that take a DemoApp. Calls are forwarded either to the
 * application or to a control interface that is fetched anew for each call and checked for null.
 * The host holds nothing but the reference to the application, which therefore has to outlive it.
 */
#include "app/DemoAppUpgradeHost.h"

#include "app/AnyConfigModeHost.h"
#include "app/ConfigurationDialog.h"
#include "app/DemoApp.h"
#include "app/UpgradeOptionsDialog.h"
#include "app/UpgradeSearchDialog.h"
#include "app/WebUpgradeSearchDialog.h"
#include "app/servicelistviews/AnyTunerManager.h"
#include "app/servicelistviews/DemoServiceList.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRASoftwareVersionInfo.h"
#include "porting/tuners/zaz_tuner.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIFrameworkControlInterface.h"
#include "utilities/os/zidad_os.h"

// Delegates to the constructor that takes host interfaces, wrapping the application and the
// calling menu in adapters. No pointer to them is kept here, so their lifetime is in the hands of
// the dialog.
UpgradeOptionsDialog::UpgradeOptionsDialog(UIFramework& framework, SVGContext& context, DemoApp& app, ConfigurationDialog& menu)
    : UpgradeOptionsDialog(framework, context, *new DemoAppUpgradeHost(app), *new ConfigModeHostOf<ConfigurationDialog>(menu), true) {}

UpgradeSearchDialog::UpgradeSearchDialog(UIFramework& framework, SVGContext& context, DemoApp& app)
    : UpgradeSearchDialog(framework, context, *new DemoAppUpgradeHost(app), true) {}

UserPreferences& DemoAppUpgradeHost::preferences() { return m_app.preferences(); }

AnyTunerManager* DemoAppUpgradeHost::tunerManager() { return m_app.tunerManager(); }

AnyAppTuner* DemoAppUpgradeHost::appTuner() { return m_app.appTuner(); }

int DemoAppUpgradeHost::serviceCount() { return m_app.serviceList().size(); }

int DemoAppUpgradeHost::removableDeviceCount() { return m_app.removableDevices().getNumberOfRemovableDevices(); }

// The result and found are separate answers. With no drive recorded the result is true and found
// false; an upgrade file that turns up gives false with found true; a search without success gives
// false for both.
bool DemoAppUpgradeHost::handleRemoveableDeviceSoftwareUpdate(bool& found) { return m_app.handleRemoveableDeviceSoftwareUpdate(found); }

void DemoAppUpgradeHost::setInWebSearchMode(bool on) { m_app.setInWebSearchMode(on); }

// Blocks until the search dialog closes; the dialog lives for this call only, and its modal result
// is passed on unchanged.
int DemoAppUpgradeHost::runWebUpgradeSearch(UIFramework& framework, SVGContext& context) {
    WebUpgradeSearchDialog search(framework, context, m_app);
    return search.doModal();
}

bool DemoAppUpgradeHost::searchForUpdate(const CountedPointerOfUIMessageTargetPtr& target, unsigned tuner, bool useData) {
    UIFrameworkControlInterface* control = m_app.framework().uiFrameworkControlInterface();
    return control != nullptr && control->searchForUpdate(target, tuner, useData);
}

bool DemoAppUpgradeHost::stopSearchForUpdate() {
    IVRAControlInterface* control = m_app.controlInterface();
    return control != nullptr && control->stopSearchForUpdate();
}

// level is written on success only: after false the caller's variable still holds its earlier
// value.
bool DemoAppUpgradeHost::signalLevel(int tuner, unsigned& level) {
    IVRAControlInterface* control = m_app.controlInterface();
    ZAZ_SignalParams signal{};
    if (control == nullptr || !control->getSignalParameters(signal, tuner)) return false;
    level = signal.strength;
    return true;
}

bool DemoAppUpgradeHost::activateUpdate() {
    IVRAControlInterface* control = m_app.controlInterface();
    return control != nullptr && control->activateUpdate();
}

void DemoAppUpgradeHost::systemReset() {
    if (IVRAControlInterface* control = m_app.controlInterface()) control->systemReset();
}

// An empty string stands both for a missing control interface and for a failed version query, so
// callers cannot tell the two apart.
UString DemoAppUpgradeHost::buildIdentifier() {
    IVRAControlInterface* control = m_app.controlInterface();
    IVRASoftwareVersionInfo info;
    if (control == nullptr || !control->getSoftwareVersionInfo(info)) return UString("");
    return info.buildId;
}

void DemoAppUpgradeHost::sleep(unsigned ms) { ZIDAD_Sleep(ms); }

/*
 * Takes the user through the set-up screens one after another, each a modal dialog whose result
 * decides what comes next. The order in run() is fixed: factory settings, picture, channel search,
 * privacy, and at the end the writing of preferences and services. An early return skips that
 * writing. The search step is shared with autoSearch(), which stores nothing itself.
 */
#include "app/FirstTimeInstallation.h"

#include "app/AutoMessagePrompt.h"
#include "app/DemoApp.h"
#include "app/DemoStandbyManager.h"
#include "app/FrontPanelDisplay.h"
#include "app/InstallationHDMIResolutionDialog.h"
#include "app/InstallationTVTypeDialog.h"
#include "app/PrivacySettingsDialog.h"
#include "app/ScanStatisticsDialog.h"
#include "app/TerrestrialAutoSearchDialog.h"
#include "app/UserPreferences.h"
#include "app/servicelistviews/AnyAppTuner.h"
#include "app/servicelistviews/AnyTunerManager.h"
#include "app/servicelistviews/DemoServiceList.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRAIPSettingsChangerInterface.h"
#include "ivra/StartupLog.h"
#include "profile/ProfileAccessors.h"
#include "utilities/QuoltTracer.h"

#include <string>

namespace {
QuoltTracer s_tracer("app/firsttimeinstallation", false);
}  // namespace


FirstTimeInstallation::FirstTimeInstallation(DemoApp& app) : m_app(app) {}

// All three conditions must hold: stored preferences or a single known service are enough for a
// start without the installation.
bool FirstTimeInstallation::isNeeded(DemoApp& app) {
    return Profile_IsFirstTimeInstallationEnabled() != 0 && !app.preferences().wasReadFromStore() && app.serviceList().isEmpty();
}

// Both parts are optional: without a front panel or a standby manager that half is passed over.
void FirstTimeInstallation::standby() {
    if (m_app.frontPanel() != nullptr) m_app.frontPanel()->showBlank();
    if (m_app.standbyManager() != nullptr) m_app.standbyManager()->enterStandby();
}

// Without a standby manager there is nothing to wait for, and true sends run() straight back to
// the TV type step.
bool FirstTimeInstallation::standbyUntilWoken() {
    standby();
    DemoStandbyManager* manager = m_app.standbyManager();
    if (manager == nullptr) return true;
    StartupLog::note("app/firsttimeinstallation", "standby until a wake key");
    // No dialog is modal meanwhile: the keys reach the application, whose standby manager swallows
    // them until a wake key wakes the box.
    while (manager->isInStandby()) {
        // False from the pump means the application's loops are ending. Leaving at once matters,
        // as no wake key may come any more.
        if (!m_app.framework().pumpMessage(false)) return false;
    }
    StartupLog::note("app/firsttimeinstallation", "woken");
    return true;
}

// The SVG context and the tuner manager are dereferenced here without a test, so callers must
// check both first. The statistics are shown for a failed search too; a result of -1 skips them.
int FirstTimeInstallation::searchWithStatistics() {
    UIFramework& framework = m_app.framework();
    SVGContext& context = *m_app.svgContext();
    ChannelScanStatistics statistics;
    int result;
    {
        StartupLog::note("app/firsttimeinstallation", "step: automatic search");
        TerrestrialAutoSearchDialog search(framework, context, m_app.preferences(), m_app.serviceList(), *m_app.tunerManager(), m_app);
        result = search.doModal();
        // Copied out before the block ends, because the search dialog is destroyed there, ahead of
        // the statistics screen.
        statistics = search.getScanStatistics();
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("search: %d, %d services\n", result, statistics.services));
    if (result == -1) {
        // Cancelled with "power": the application goes on with the key.
        StartupLog::note("app/firsttimeinstallation", "the search was cancelled with power");
        // Put at the front of the queue, so the power key is handled before messages already
        // waiting.
        m_app.pushFrontKeyPress(ZAZ_KEY_POWER);
        return result;
    }
    StartupLog::note("app/firsttimeinstallation", "step: statistics");
    TerrestrialCableScanStatisticsDialog shown(framework, context, m_app.preferences(), statistics);
    shown.doModal();
    return result;
}

// Answers 0 when the screens or the tuner manager are missing, the same value as a search that
// failed or was left.
int FirstTimeInstallation::autoSearch() {
    if (m_app.svgContext() == nullptr || m_app.tunerManager() == nullptr) return 0;
    return searchWithStatistics();
}

// False means that nothing was started. True does not mean completed: power at the HDMI step and a
// cancelled search return it as well.
bool FirstTimeInstallation::run() {
    if (m_app.svgContext() == nullptr || m_app.tunerManager() == nullptr || m_app.appTuner() == nullptr) return false;
    UIFramework& framework = m_app.framework();
    SVGContext& context = *m_app.svgContext();
    UserPreferences& preferences = m_app.preferences();
    IVRAControlInterface* control = m_app.controlInterface();
    StartupLog::note("app/firsttimeinstallation", "the first-time installation runs");
    if (m_app.frontPanel() != nullptr) m_app.frontPanel()->showString(INSTALL_STRING);
    // Must come before the first step; applied later, the defaults would overwrite what the user
    // has just chosen.
    preferences.applyDefaults();

    // Repeats the TV type step until it is confirmed. Standby and the two menus lead back to it,
    // each time with a new dialog, the former one having been destroyed at the end of its block. A
    // result of -1, or the end of the message loops during standby, leaves run() with nothing
    // written.
    for (;;) {
        int result;
        {
            StartupLog::note("app/firsttimeinstallation", "step: TV type");
            InstallationTVTypeDialog tvType(framework, context, preferences, *m_app.tunerManager(), *m_app.appTuner());
            result = tvType.doModal();
        }
        if (result == InstallationTVTypeDialog::RESULT_OK) break;
        if (result == -1) return true;
        if (result == InstallationTVTypeDialog::RESULT_POWER) {
            if (!standbyUntilWoken()) return true;
            continue;
        }
        if (result == InstallationTVTypeDialog::RESULT_HIDDEN_CONFIGURATION) {
            StartupLog::note("app/firsttimeinstallation", "step: hidden configuration menu");
            m_app.doHiddenConfigurationMenu();
        } else if (result == InstallationTVTypeDialog::RESULT_TEST_MENU) {
            StartupLog::note("app/firsttimeinstallation", "step: factory test menu");
            m_app.doGenericTestMenu();
        }
        if (m_app.frontPanel() != nullptr) m_app.frontPanel()->showString(INSTALL_STRING);
    }

    if (preferences.getTVAspectRatio() == 1) {
        StartupLog::note("app/firsttimeinstallation", "step: HDMI resolution");
        InstallationHDMIResolutionDialog hdmi(framework, context, preferences, m_app);
        if (hdmi.doModal() == InstallationHDMIResolutionDialog::RESULT_POWER) {
            // Unlike power at the TV type step, this does not wait for a wake key: the
            // installation ends here, before the writes.
            standby();
            return true;
        }
    } else {
        // The output is switched when there is a control interface, but the preference is set
        // either way. The log note then reads both values back, with 0 standing for a missing
        // interface.
        if (control != nullptr) control->setHdmiOutputResolution(ZAZ_HDMIOutputResolution(HDMI_576P), false, true);
        preferences.setHDMIOutputResolution(HDMI_576P);
        std::string note = "step: a 4:3 TV, no HDMI step; HDMI output at " +
                           std::to_string(control != nullptr ? unsigned(control->getCurrentHDMIOutputResolution()) : 0u) + ", stored " +
                           std::to_string(preferences.getHDMIOutputResolution());
        StartupLog::note("app/firsttimeinstallation", note.c_str());
    }

    // The power key has already been put back by searchWithStatistics(). A failed search (0) goes
    // on, and an empty service list is dealt with next.
    if (searchWithStatistics() == -1) return true;

    // The privacy step is the rule. It is left out when no channels were found and the prompt ends
    // with something other than its first button.
    bool privacy = true;
    if (m_app.serviceList().isEmpty()) {
        StartupLog::note("app/firsttimeinstallation", "step: no channels");
        AutoMessagePrompt none(framework, context, NO_CHANNELS_STRING, AutoMessagePrompt::OK_MESSAGE, &m_app);
        privacy = none.doModal() == AutoMessagePrompt::FIRST_BUTTON;
    }
    if (privacy) {
        StartupLog::note("app/firsttimeinstallation", "step: privacy");
        PrivacySettingsDialog dialog(framework, context, m_app, preferences, true);
        int privacyResult = dialog.doModal();
        StartupLog::note("app/firsttimeinstallation", "step: privacy done");
        // The network is looked at after a privacy step that ended with 0. A missing settings
        // interface counts as no network, so the prompt appears then too.
        if (privacyResult == 0 && control != nullptr) {
            IVRAIPSettingsChangerInterface* ip = control->getIPSettingsChanger();
            if (ip == nullptr || !ip->isDeviceAlive(IPDevice(0))) {
                StartupLog::note("app/firsttimeinstallation", "step: no network");
                AutoMessagePrompt noNetwork(framework, context, NO_NETWORK_STRING, AutoMessagePrompt::OK_MESSAGE, &m_app);
                noNetwork.setTimeout(NO_NETWORK_TIMEOUT_S);
                noNetwork.doModal();
            }
        }
    }
    StartupLog::note("app/firsttimeinstallation", "step: writing");
    // Also reached with an empty service list or without the privacy step, so the picture settings
    // are kept in those cases.
    preferences.writeToNVRAM();
    m_app.serviceList().writeToNVRAM();
    StartupLog::note("app/firsttimeinstallation", "the first-time installation is done");
    return true;
}

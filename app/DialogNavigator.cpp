#include "app/DialogNavigator.h"

#include "app/ConfigurationDialog.h"
#include "app/AutoMessagePrompt.h"
#include "app/ChannelListDialog.h"
#include "app/DemoApp.h"
#include "app/DialogNavigationMessage.h"
#include "app/UserPreferences.h"
#include "app/mediabrowser/MediaBrowserDialog.h"
#include "app/scheduletimeline/ScheduleSearchDialog.h"
#include "app/servicelistviews/AnyAppTuner.h"
#include "app/servicelistviews/DemoServiceList.h"
#include "ivra/StartupLog.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>

namespace {

QuoltTracer s_tracer("app/dialognavigator", false);

struct LaterScreen {
    int code;
    const char* what;
    const char* subsystem;
};

const LaterScreen kLaterScreens[] = {
    {NAVIGATE_PLAYBACK_BANNER, "navigation code 3 (playback banner)", "Recordings and playback dialogs"},
    {NAVIGATE_IP_SETTINGS, "navigation code 30 (IP settings)", "Installation and settings menus"},
    {NAVIGATE_NETWORK_CHANGE, "navigation codes 46 to 48 (network change)", "Installation and settings menus"},
    {NAVIGATE_NETWORK_CHANGE_2, "navigation codes 46 to 48 (network change)", "Installation and settings menus"},
    {NAVIGATE_NETWORK_CHANGE_3, "navigation codes 46 to 48 (network change)", "Installation and settings menus"},
    {NAVIGATE_NO_SIGNAL_SCAN, "navigation code 49 (no-signal automatic scan)", "Installation and settings menus"},
    {NAVIGATE_RECOMMENDATIONS, "navigation code 54 (recommendations)", "Freeview Playback UI"},
};

}  // namespace

DialogNavigator::DialogNavigator(UserPreferences& preferences, PinRequest askPin) : DialogNavigator(preferences, std::move(askPin), {}) {}

DialogNavigator::DialogNavigator(UserPreferences& preferences, PinRequest askPin, std::initializer_list<int> builtCodes)
    : DialogNavigator(preferences, std::move(askPin), std::vector<int>(builtCodes)) {}

DialogNavigator::DialogNavigator(UserPreferences& preferences, PinRequest askPin, const std::vector<int>& builtCodes)
    : m_preferences(preferences), m_askPin(std::move(askPin)) {
    for (const LaterScreen& later : kLaterScreens) {
        if (std::find(builtCodes.begin(), builtCodes.end(), later.code) == builtCodes.end())
            StartupLog::absent("app/dialognavigator", later.what, later.subsystem);
    }
}

DialogNavigator::~DialogNavigator() {}

bool DialogNavigator::registerHandler(int code, Screen screen) {
    if (code < 0 || !screen) return false;
    m_screens[code] = std::move(screen);
    return true;
}

void DialogNavigator::deregisterHandler(int code) { m_screens.erase(code); }

bool DialogNavigator::hasHandler(int code) const { return m_screens.count(code) != 0; }

bool DialogNavigator::isLaterCode(int code) {
    for (const LaterScreen& later : kLaterScreens) {
        if (later.code == code) return true;
    }
    return false;
}

bool DialogNavigator::needsPin(int code) const {
    int lock = m_preferences.getMenuLock();
    return (code == NAVIGATE_MAIN_MENU && lock == UserPreferences::MENU_LOCK_ALL) ||
           (code == NAVIGATE_INSTALLATION_MENU && lock == UserPreferences::MENU_LOCK_INSTALLATION);
}

bool DialogNavigator::handleNavigationMessage(const DialogNavigationMessage& message) { return navigate(message.navigationCode()); }

bool DialogNavigator::navigate(int code) {
    auto screen = m_screens.find(code);
    if (screen == m_screens.end()) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("navigation code %d has no screen\n", code));
        return false;
    }
    if (needsPin(code) && !(m_askPin && m_askPin())) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("navigation code %d: PIN not given\n", code));
        return true;
    }
    // A copy: the screen may register or deregister screens while it runs.
    Screen open = screen->second;
    open();
    return true;
}

void DialogNavigator::doNavigateConfiguration(DemoApp& app) {
    if (app.svgContext() == nullptr) return;
    int result;
    {
        ConfigurationDialog dialog(app.framework(), *app.svgContext(), app);
        result = dialog.doModal();
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("configuration gave %d\n", result));
    if (result == ConfigurationDialog::RESULT_MAIN_MENU) app.navigate(NAVIGATE_MAIN_MENU);
    else if (result == ConfigurationDialog::RESULT_SETTINGS_MENU) app.navigate(NAVIGATE_SETTINGS_MENU);
}

int DialogNavigator::doNavigateChannelList(DemoApp& app) {
    const int kNoChannelsString = 248;
    if (app.svgContext() == nullptr) return -1;
    if (app.serviceList().isEmpty()) {
        AutoMessagePrompt prompt(app.framework(), *app.svgContext(), kNoChannelsString, AutoMessagePrompt::OK_MESSAGE, &app);
        prompt.doModal();
        return -1;
    }
    // The editor shows no video preview: the picture stays as it plays.
    AnyAppTuner* tuner = app.appTuner();
    if (tuner != nullptr) tuner->overrideTunerStatus(true);
    int result = -1;
    {
        ChannelListDialog dialog(app.framework(), *app.svgContext(), app);
        app.setListBoxState(true);
        result = dialog.doModal();
        app.setListBoxState(false);
    }
    if (result == 0) app.framework().pushFrontMessage(new DialogNavigationMessage(NAVIGATE_CHANNEL_BANNER));
    if (tuner != nullptr) tuner->overrideTunerStatus(false);
    trace_output(&s_tracer, 3, 1, 0, trace_string("channel list editor closed with %d\n", result));
    return result;
}

int DialogNavigator::doNavigateMediaBrowser(DemoApp& app, int driveToOpen) {
    if (app.svgContext() == nullptr) return -1;
    trace_output(&s_tracer, 3, 1, 0, trace_string("media browser opens\n"));
    int result = -1;
    {
        MediaBrowserDialog dialog(app.framework(), *app.svgContext(), app, driveToOpen);
        result = dialog.doModal();
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("media browser closed with %d\n", result));
    return result;
}

void DialogNavigator::doNavigateScheduleSearch(DemoApp& app) {
    if (app.svgContext() == nullptr) return;
    AnyAppTuner* tuner = app.appTuner();
    ServiceListView* view = tuner != nullptr ? tuner->getCurrentView() : nullptr;
    trace_output(&s_tracer, 3, 1, 0, trace_string("schedule search opens\n"));
    {
        ScheduleSearchDialog dialog(app.framework(), *app.svgContext(), app, view);
        dialog.doModal();
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("schedule search closed\n"));
    // A single-channel search may have used the tuners: the picture comes back to the main service.
    const int service = app.getCurrentService();
    if (service >= 0) app.selectMainService(service);
}

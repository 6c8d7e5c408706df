/*
 * Turns navigation codes and leftover remote keys into screens. registerScreens() hands the
 * navigator a callback for each code; a callback typically builds its dialog on the stack, runs it
 * modally and may use the result to ask for another code, so control passes from screen to screen
 * through the application's navigate(). handleKey() feeds the same route: info and epg become
 * codes, while the subtitle and audio choices run straight from the key. m_banner is the state
 * that links nested calls: it is set just while a banner runs, so a request made from inside that
 * banner finds it.
 */
#include "app/DemoAppScreens.h"

#include "app/AppKeys.h"
#include "app/AudioChoiceDialog.h"
#include "app/BuildInformationDialog.h"
#include "app/FirstTimeInstallation.h"
#include "app/ChannelBanner.h"
#include "app/DemoApp.h"
#include "app/DialogNavigationMessage.h"
#include "app/DialogNavigator.h"
#include "app/FavouriteSelectionDialog.h"
#include "app/LanguageDialog.h"
#include "app/NavigationMenu.h"
#include "app/SubtitleChoiceDialog.h"
#include "app/SystemReinitialisePrompt.h"
#include "app/UserPreferences.h"
#include "hbb/WebBrowser.h"
#include "profile/ProfileAccessors.h"
#include "app/scheduletimeline/MultiServiceTimelineScheduleDialog.h"
#include "app/scheduletimeline/ScheduleSearchDialog.h"
#include "app/servicelistviews/AnyAppTuner.h"
#include "app/servicelistviews/FilterServiceListView.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("app/demoappscreens", false);

// Each code gets its own callback, because openBanner() passes the code to
// ChannelBanner::autoDismissesFor() when it builds the banner.
const int kBannerCodes[] = {NAVIGATE_CHANNEL_BANNER, NAVIGATE_BANNER_AFTER_CHANGE, NAVIGATE_BANNER_AFTER_CHANGE_2, NAVIGATE_CHANNEL_BANNER_HELD};
const int kMenuCodes[] = {NavigationMenu::MAIN_MENU_CODE, NavigationMenu::SETTINGS_MENU_CODE, NavigationMenu::SETTINGS_MENU_NO_RETURN_CODE,
                          NavigationMenu::INSTALLATION_MENU_CODE};

// An empty text is answered with a literal, so the %s of the traces gets a terminated string
// without asking an empty text for its characters.
const char* textOf(const SVGTextBox& box) { return box.getText().isEmpty() ? "" : box.getText().charArray(); }

// The channel banner, tracing the number and name it shows when it opens (and openBanner each
// service a running banner shows next).
class DemoAppChannelBanner : public ChannelBanner {
public:
    using ChannelBanner::ChannelBanner;
    // The trace reads the number and name boxes, so it has to follow the base class's work; placed
    // before it, the trace would show the state from before the banner opened.
    void init() override {
        ChannelBanner::init();
        trace_output(&s_tracer, 3, 1, 0, trace_string("banner shows %s %s\n", textOf(numberBox()), textOf(nameBox())));
    }
};

}  // namespace

// The SVG context is dereferenced here, so the application must already have one when this object
// is made. Members are built in the order of their declaration, not of this list, and m_banner
// starts null from its initialiser in the class.
DemoAppScreens::DemoAppScreens(DemoApp& app, IVRAControlInterface& control)
    : m_app(app),
      m_control(control),
      m_guide(control),
      m_choices(control),
      m_statusIcon(app.framework(), *app.svgContext(), app.preferences(), &app),
      m_statusMessage(app.framework(), *app.svgContext()),
      m_channelNumber(app.framework(), *app.svgContext()) {}

// destroy() is called while both overlays are still whole objects; the members' own destructors
// run after this body, in reverse order of declaration.
DemoAppScreens::~DemoAppScreens() {
    m_channelNumber.destroy();
    m_statusMessage.destroy();
}

// A refusal does not stop the later registrations, because each call stands to the left of "&&
// all": the other way round, the first false would short-circuit the rest. If the second of four
// codes is refused, all turns false there, the third and fourth are still registered, and the
// result stays false. The callbacks capture this, so this object has to outlive any navigation
// that can reach them.
bool DemoAppScreens::registerScreens() {
    bool all = true;
    // The code is captured by value, as the loop variable is gone by the time the callback runs.
    for (int code : kBannerCodes) all = m_app.registerScreen(code, [this, code] { openBanner(code); }) && all;
    for (int code : kMenuCodes) all = m_app.registerScreen(code, [this, code] { openMenu(code); }) && all;
    all = m_app.registerScreen(SystemReinitialisePrompt::NAVIGATION_CODE,
                               [this] {
                                   bool reinitialised = SystemReinitialisePrompt::run(m_app.framework(), *m_app.svgContext(), m_app);
                                   trace_output(&s_tracer, 3, 1, 0, trace_string("reinitialise prompt gave %s\n", reinitialised ? "yes" : "no"));
                               }) &&
          all;
    all = m_app.registerScreen(LanguageDialog::NAVIGATION_CODE,
                               [this] {
                                   // The flag is declared outside the inner block to survive the
                                   // dialog: the end of the block destroys the dialog, and only
                                   // then is the settings menu asked for. When the dialog was not
                                   // left by "previous", the flag stays false and nothing more
                                   // opens.
                                   bool back = false;
                                   {
                                       LanguageDialog dialog(m_app.framework(), *m_app.svgContext(), m_app.preferences());
                                       int result = dialog.doModal();
                                       back = dialog.wasLeftByPrevious();
                                       trace_output(&s_tracer, 3, 1, 0, trace_string("language dialog gave %d\n", result));
                                   }
                                   if (back) backToSettings();
                               }) &&
          all;
    all = m_app.registerScreen(NAVIGATE_CONFIGURATION, [this] { DialogNavigator::doNavigateConfiguration(m_app); }) && all;
    all = m_app.registerScreen(NAVIGATE_MANUAL_SEARCH, [this] { m_app.doMenuManualSearch(); }) && all;
    all = m_app.registerScreen(BuildInformationDialog::NAVIGATION_CODE,
                               [this] {
                                   // Scoped like the language dialog: the result is carried out of
                                   // the block, so the message is destroyed before the settings
                                   // menu is asked for.
                                   int result = 0;
                                   {
                                       BuildInformationDialog dialog(m_app.framework(), *m_app.svgContext(), m_control);
                                       trace_output(&s_tracer, 3, 1, 0, trace_string("build information: %s\n", dialog.text().charArray()));
                                       result = dialog.doModal();
                                       trace_output(&s_tracer, 3, 1, 0, trace_string("build information closed\n"));
                                   }
                                   // "OK" acknowledges the message: back to the menu it was read from ("exit" leaves).
                                   if (result == AutoMessagePrompt::FIRST_BUTTON) backToSettings();
                               }) &&
          all;
    all = m_app.registerScreen(FirstTimeInstallation::NAVIGATE_AUTOMATIC_SEARCH, [this] { m_app.doMenuAutoSearch(true, true); }) && all;
    all = m_app.registerScreen(FavouriteSelectionDialog::NAVIGATION_CODE,
                               [this] {
                                   FavouriteSelectionDialog dialog(m_app.framework(), *m_app.svgContext(), m_app);
                                   dialog.doModal();
                               }) &&
          all;
    all = m_app.registerScreen(NAVIGATE_CHANNEL_LIST,
                               [this] {
                                   trace_output(&s_tracer, 3, 1, 0, trace_string("channel list opens\n"));
                                   int result = DialogNavigator::doNavigateChannelList(m_app);
                                   trace_output(&s_tracer, 3, 1, 0, trace_string("channel list gave %d\n", result));
                               }) &&
          all;
    all = m_app.registerScreen(MultiServiceTimelineScheduleDialog::NAVIGATION_CODE, [this] { openGuide(); }) && all;
    all = m_app.registerScreen(ScheduleSearchDialog::NAVIGATION_CODE, [this] { DialogNavigator::doNavigateScheduleSearch(m_app); }) && all;
    for (int code : {NAVIGATE_MEDIA_BROWSER, NAVIGATE_MEDIA_BROWSER_2})
        all = m_app.registerScreen(code, [this] { DialogNavigator::doNavigateMediaBrowser(m_app, -1); }) && all;
    // The open internet browser ("Internet" of the main menu) where the profile offers it.
    if (Profile_IsOpenBrowserEnabled() == 1)
        all = m_app.registerScreen(NAVIGATE_BROWSER,
                                   [this] {
                                       // The browser is asked for at each navigation, not at
                                       // registration, since it may start later than the screens
                                       // or fail to start; a null browser counts as not opened.
                                       WebBrowser* browser = m_app.webBrowser();
                                       bool opened = browser != nullptr && browser->createInternetBrowser();
                                       trace_output(&s_tracer, 3, 1, 0, trace_string("internet browser %s\n", opened ? "opens" : "not opened"));
                                   }) &&
              all;
    return all;
}

// The guide runs over the application tuner's filter view, on the current service.
void DemoAppScreens::openGuide() {
    AnyAppTuner* tuner = m_app.appTuner();
    FilterServiceListView* view = tuner != nullptr ? tuner->getFilterView() : nullptr;
    // The selection is set before the dialog is built over the view. The view counts in its own
    // indexes, hence the conversion from the current service. Without a tuner the view stays null
    // and is handed to the dialog as null.
    if (view != nullptr) view->setLastSelected(view->getViewIndex(m_app.getCurrentService()));
    MultiServiceTimelineScheduleDialog guide(m_app.framework(), *m_app.svgContext(), m_app, m_app.preferences(), view);
    trace_output(&s_tracer, 3, 1, 0, trace_string("guide opens\n"));
    int result = guide.doModal();
    trace_output(&s_tracer, 3, 1, 0, trace_string("guide closed with %d\n", result));
}

// The banner runs modally; keys it hands to the application may change the service and ask for
// the banner again: the running one shows the new service instead of a second one opening.
void DemoAppScreens::openBanner(int code) {
    // Reached when something handled inside the doModal() below navigates to a banner code again,
    // as handleKey() does for info. The new code is not used here: the running banner keeps the
    // dismiss setting it was built with.
    if (m_banner != nullptr) {
        m_banner->displayService();
        trace_output(&s_tracer, 3, 1, 0, trace_string("banner shows %s %s\n", textOf(m_banner->numberBox()), textOf(m_banner->nameBox())));
        return;
    }
    DemoAppChannelBanner banner(m_app.framework(), *m_app.svgContext(), m_app, m_guide, ChannelBanner::autoDismissesFor(code));
    // Set before doModal() so that nested requests see it, and cleared right after, because it
    // points at a local object: left set, the next openBanner() would call into a destroyed
    // banner.
    m_banner = &banner;
    banner.doModal();
    m_banner = nullptr;
    trace_output(&s_tracer, 3, 1, 0, trace_string("banner closed\n"));
}

// The screens that only the settings menu opens go back to it (whose own way back leads to the
// main menu), as the configuration menu does, once the screen is gone.
void DemoAppScreens::backToSettings() {
    trace_output(&s_tracer, 3, 1, 0, trace_string("back to the settings menu\n"));
    m_app.navigate(NAVIGATE_SETTINGS_MENU);
}

void DemoAppScreens::openMenu(int code) {
    NavigationMenu menu(m_app.framework(), *m_app.svgContext(), code, m_app);
    trace_output(&s_tracer, 3, 1, 0, trace_string("menu %d opens\n", code));
    int next = menu.run();
    trace_output(&s_tracer, 3, 1, 0, trace_string("menu %d gave %d\n", code, next));
    // Standby is tested first, so it is not taken for a screen code; it is queued as a power key
    // press instead. Other results from 0 up are navigated: 29, for example, leads to the language
    // dialog. Any other negative result opens nothing.
    if (next == NavigationMenu::STANDBY)
        m_app.pushFrontKeyPress(AppKeys::POWER);
    else if (next >= 0)
        m_app.navigate(next);
}

// The status icon is offered the key first, and a key it uses goes no further. True means the key
// is used up, whatever the viewer then chose in a dialog it opened.
bool DemoAppScreens::handleKey(const UIKeyPressMessage& key) {
    if (m_statusIcon.handleKeyPress(key)) return true;
    switch (int(key.key())) {
    case SubtitleChoiceDialog::KEY: {
        SubtitleChoiceDialog dialog(m_app.framework(), *m_app.svgContext(), m_choices);
        dialog.doMenu();
        return true;
    }
    case AudioChoiceDialog::KEY: {
        AudioChoiceDialog dialog(m_app.framework(), *m_app.svgContext(), m_choices);
        dialog.doMenu();
        return true;
    }
    case AppKeys::INFO:
        // Going through the navigator, rather than building a banner here, keeps the check for a
        // running one in a single place, openBanner().
        m_app.navigate(NAVIGATE_CHANNEL_BANNER_HELD);
        return true;
    // The remote's "epg" is offered as the MHEG guide key first, and the dialogs that close on a
    // guide key hand either back: with no MHEG application taking it, both open the guide.
    case AppKeys::EPG:
    case AppKeys::MHEG_EPG:
        m_app.navigate(NAVIGATE_GUIDE);
        return true;
    default:
        return false;
    }
}

void DemoAppScreens::onMainServiceStatus(int attribute) { m_statusMessage.onServiceStatusAttribute(attribute); }

// The member object stays, so a later onMainServiceStatus() still has a dialog to report to.
void DemoAppScreens::hideServiceStatus() { m_statusMessage.destroy(); }

/*
 * Runs the settings menu: a column of labels and a column of controls, held in two focus groups
 * that move together. init() defers preference writes, builds the rows and fills them from the
 * preferences and the tuner; key presses then change preferences or open sub-dialogs. The channel
 * list choice is applied to the tuner only on leaving, in cleanupAndEndDialog(), which also writes
 * changed preferences and ends the deferral. A timer that is set again at each tick keeps the
 * video preview on the current service, and m_configMode selects the help texts.
 */
#include "app/ConfigurationDialog.h"

#include "app/AboutInfoDialog.h"
#include "app/AppKeys.h"
#include "app/AutoMessagePrompt.h"
#include "app/DemoApp.h"
#include "app/PasswordDialog.h"
#include "app/SVGHelpBar.h"
#include "app/UpgradeOptionsDialog.h"
#include "app/UserPreferences.h"
#include "app/servicelistviews/AnyAppTuner.h"
#include "app/servicelistviews/AnyTunerManager.h"
#include "app/servicelistviews/DemoServiceList.h"
#include "app/servicelistviews/ServiceListView.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRASoftwareVersionInfo.h"
#include "svg_widgets_src/SVGVideoPreview.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIResourceManager.h"
#include "ui_framework_src/UITimerMessage.h"
#include "utilities/QuoltTracer.h"

#include <cstdio>
#include <utility>

namespace {

QuoltTracer s_tracer("app/ConfigurationDialog", true);

const ZAZ_keypressId kConfigKeyLeft = 524, kConfigKeyRight = 525, kConfigKeySelect = 526, kConfigKeyBack = 620;

enum : int {
    kConfigImageLeftRight = 169,
    kConfigImageOk = 24,
    kConfigImageMenu = 48,
    kConfigImageDigits = 265,
    kConfigExitString = 605,
    kConfigSelectString = 97,
    kConfigCookieString = 492,
};

// Items of the selection rows: pairs (id, string), ending at string 0.
const int kConfigNoYes[] = {0, 1060, 1, 641, 0, 0};
// The ids 0 to 5 are the values handed to and read from the preferences, so renumbering them would
// change what a stored setting means.
const int kConfigAutoStandby[] = {0, 850, 1, 291, 2, 82, 3, 795, 4, 258, 5, 733, 0, 0};
// Indexed by favourite list, 0 to 4.
const int kConfigFavouriteStrings[] = {9, 12, 11, 77, 13};

// The channel list row's id of a channel-list type (1 TV, 2 radio, 3 text; others "Show all").
int configItemOfType(int type) { return type >= 1 && type <= 3 ? type + 4 : -1; }

}  // namespace

// Collects what the dialog needs from the application. The software version keeps its default when
// there is no control interface or the query fails.
ConfigurationDialog::Parts ConfigurationDialog::partsOf(DemoApp& app) {
    Parts parts;
    parts.preferences = &app.preferences();
    parts.tuner = app.appTuner();
    parts.tunerManager = app.tunerManager();
    parts.services = &app.serviceList();
    IVRASoftwareVersionInfo info;
    IVRAControlInterface* control = app.controlInterface();
    if (control != nullptr && control->getSoftwareVersionInfo(info)) parts.softwareVersion = unsigned(info.softwareVersion);
    parts.app = &app;
    return parts;
}

ConfigurationDialog::ConfigurationDialog(UIFramework& framework, SVGContext& context, DemoApp& app)
    : ConfigurationDialog(framework, context, partsOf(app)) {}

// Preferences must be given, as they are dereferenced right here; the tuner, tuner manager,
// services and application may be null and are tested before use. Whether there are five favourite
// lists and whether the movie database row exists is read once, so the set of rows stays fixed for
// the dialog's life.
ConfigurationDialog::ConfigurationDialog(UIFramework& framework, SVGContext& context, const Parts& parts)
    : SVGFullScreenDialog(framework, context, -1, *parts.preferences),
      m_labels{SVGTextBox(framework, context), SVGTextBox(framework, context), SVGTextBox(framework, context), SVGTextBox(framework, context),
               SVGTextBox(framework, context), SVGTextBox(framework, context), SVGTextBox(framework, context), SVGTextBox(framework, context),
               SVGTextBox(framework, context), SVGTextBox(framework, context), SVGTextBox(framework, context)},
      m_channelList(framework, context),
      m_scanEncrypted(framework, context),
      m_lowPower(framework, context),
      m_autoStandby(framework, context),
      m_tmdb(framework, context),
      m_upgradeButton(framework, context),
      m_parentalButton(framework, context),
      m_aboutButton(framework, context),
      m_outputButton(framework, context),
      m_adButton(framework, context),
      m_cookieButton(framework, context),
      m_labelGroup(framework, AppKeys::DOWN, AppKeys::UP),
      m_controlGroup(framework, AppKeys::DOWN, AppKeys::UP),
      m_app(parts.app),
      m_tuner(parts.tuner),
      m_tunerManager(parts.tunerManager),
      m_services(parts.services),
      m_additionalFavourites(parts.preferences->additionalFavourites()),
      m_tmdbOffered(parts.preferences->tmdbEnabled()),
      m_versionText(versionText(parts.softwareVersion)) {
    setSVGName(LAYOUT);
}

// The groups refer to widgets that are members of this dialog, so they let go of them before the
// members are destroyed.
ConfigurationDialog::~ConfigurationDialog() {
    m_labelGroup.detachAllChildTargets();
    m_controlGroup.detachAllChildTargets();
}

// Writes the high part and the low byte in hexadecimal: 291 (0x123) gives 1 and 0x23, so
// "UK-v1.23.0".
std::string ConfigurationDialog::versionText(unsigned version) {
    char text[32];
    std::snprintf(text, sizeof text, "%s-v%x.%02x.0", "UK", version / 256, version % 256);
    return text;
}

void ConfigurationDialog::init() {
    SVGFullScreenDialog::init();
    // Saves the earlier deferral state only once. A second init() without a stop in between would
    // otherwise save the dialog's own "true" and never restore the real value.
    if (!m_deferring) {
        m_deferredBefore = getPreferences().writesDeferred();
        getPreferences().deferWrites(true);
        m_deferring = true;
    }
    setTitle(TITLE_STRING);
    m_row = 0;
    // Walks through m_labels in the order of the calls below; the labels array further down relies
    // on that order.
    SVGTextBox* label = m_labels;
    addLabel(*label++, "channelListOptionText", 516);
    create(m_channelList, "channelListOptionButton", kConfigNoYes, 0);
    addLabel(*label++, "scanEncryptedServiceText", 238);
    create(m_scanEncrypted, "scanEncryptedServiceButton", kConfigNoYes, 0);
    addLabel(*label++, "outputSettingsText", 738);
    create(m_outputButton, "outputSettingsButton", kConfigSelectString);
    addLabel(*label++, "receiverUpgradeText", 900);
    // Created directly because its caption is the version text and not a string id. It is left out
    // if the layout has no such rectangle.
    if (const RectangleDescription* r = place("receiverUpgradeButton")) m_upgradeButton.create(m_row, UString(""), r->rect, this);
    m_upgradeButton.setText(UString(m_versionText.c_str()));
    addLabel(*label++, "parentalControlText", 808);
    create(m_parentalButton, "parentalControlButton", kConfigSelectString);
    addLabel(*label++, "lowPowerText", 1100);
    create(m_lowPower, "lowPowerButton", kConfigNoYes, 0);
    addLabel(*label++, "autoStandbyText", 228);
    create(m_autoStandby, "autoStandbyButton", kConfigAutoStandby, 0);
    addLabel(*label++, "aboutText", 872);
    create(m_aboutButton, "aboutButton", kConfigSelectString);
    addLabel(*label++, "adText", 1048);
    ++m_row;  // the audio-description button has an id of its own
    create(m_adButton, "adButton", kConfigSelectString);
    // Both labels are taken before the test, so they are always m_labels[9] and m_labels[10],
    // whether or not the movie database row is offered.
    SVGTextBox& cookieLabel = *label++;
    SVGTextBox& tmdbLabel = *label++;
    // Without the offer neither widget is created, and the isCreated() tests elsewhere skip the
    // row.
    if (m_tmdbOffered) {
        addLabel(tmdbLabel, "tmdbText", 921);
        create(m_tmdb, "tmdbButton", kConfigNoYes, 0);
    }
    addLabel(cookieLabel, "cookieText", kConfigCookieString);
    create(m_cookieButton, "cookieButton", kConfigSelectString);

    // Both groups hold the rows in focus order: rows 1 to 10, then the movie database's.
    UIWindow* controls[] = {&m_channelList, &m_scanEncrypted, &m_outputButton, &m_upgradeButton, &m_parentalButton, &m_lowPower,
                            &m_autoStandby, &m_aboutButton, &m_adButton, &m_cookieButton, &m_tmdb};
    // Entry i must be the label of controls[i]; a new row needs an entry at the same place in both
    // arrays.
    SVGTextBox* labels[] = {&m_labels[0], &m_labels[1], &m_labels[2], &m_labels[3], &m_labels[4], &m_labels[5],
                            &m_labels[6], &m_labels[7], &m_labels[8], &cookieLabel, &tmdbLabel};
    for (size_t i = 0; i < sizeof controls / sizeof controls[0]; ++i) {
        // Widgets that were not created are skipped. A row must have both its label and its
        // control, or the highlighted label and the focused control would drift apart as the focus
        // moves.
        if (labels[i]->isCreated()) m_labelGroup.attachChildTarget(*labels[i]);
        if (controls[i]->isCreated()) m_controlGroup.attachChildTarget(*controls[i]);
    }
    m_labelGroup.setFocus(true);
    m_controlGroup.setFocus(true);
    m_labelGroup.setSelectedChildTarget(0);
    m_controlGroup.setSelectedChildTarget(0);

    // Needs the created boxes, and updateHelp() needs the selection made above, because it chooses
    // its text by the focused control.
    initialiseFields();
    updateVideoBanner();
    updateHelp();
    trace_output(&s_tracer, 3, 1, 0,
                 trace_string("opened with %d rows, version %s, auto standby %d\n", rowCount(), m_versionText.c_str(), getPreferences().autoStandby()));
}

void ConfigurationDialog::initialiseFields() {
    UserPreferences& p = getPreferences();
    if (m_channelList.isCreated()) {
        // The box was created with the no/yes items only as a start; the real entries replace
        // them.
        m_channelList.clear();
        // One box stands for two settings, so the ids are kept apart: -1 is everything, 0 to 4 are
        // favourite lists (only 0 without the additional ones), and 5 to 7 are channel types 1 to
        // 3 plus 4.
        m_channelList.appendItem(-1, 540);
        if (m_additionalFavourites) {
            for (int list = 0; list < 5; ++list) m_channelList.appendItem(list, kConfigFavouriteStrings[list]);
        } else {
            m_channelList.appendItem(0, 35);
        }
        m_channelList.appendItem(5, 176);
        m_channelList.appendItem(6, 207);
        m_channelList.appendItem(7, 1072);
        // Comes after the items are added, since the id has to be in the box to be selected.
        m_channelList.setSelectedItemWithId(currentChannelListItem());
    }
    if (m_scanEncrypted.isCreated()) m_scanEncrypted.setSelectedItemWithId(p.scanEncrypted() ? 1 : 0);
    if (m_lowPower.isCreated()) m_lowPower.setSelectedItemWithId(p.lowPower() ? 1 : 0);
    if (m_autoStandby.isCreated()) m_autoStandby.setSelectedItemWithId(p.autoStandby());
    if (m_tmdb.isCreated()) m_tmdb.setSelectedItemWithId(p.movieDatabaseChoice() ? 1 : 0);
}

// Gives the id of the entry in force, from the tuner if there is one and otherwise from the
// preferences. Favourite mode takes precedence over the channel type: list 2 gives 2, while type 2
// outside favourite mode gives 6 and type 0 gives -1.
int ConfigurationDialog::currentChannelListItem() const {
    if (m_tuner == nullptr) {
        UserPreferences& p = const_cast<ConfigurationDialog*>(this)->getPreferences();
        return p.favouriteMode() ? p.favouritesList() : configItemOfType(p.channelListType());
    }
    if (m_tuner->isFavouriteModeOn()) return m_tuner->getFavouriteList();
    return configItemOfType(int(m_tuner->getChannelListType()));
}

void ConfigurationDialog::destroy() {
    // A menu ended without leaving through its keys keeps nothing unwritten either.
    if (m_deferring && getPreferences().hasUnwrittenChanges()) getPreferences().writeToNVRAM();
    stopDeferring();
    // A timer left running would still send its message to a dialog whose widgets are gone.
    if (m_previewTimer != nullptr) {
        uiFramework().killTimer(m_previewTimer);
        m_previewTimer = nullptr;
    }
    // The groups and the dialog drop their targets before the widgets are destroyed, so none of
    // them keeps a destroyed one.
    m_labelGroup.detachAllChildTargets();
    m_controlGroup.detachAllChildTargets();
    detachAllChildTargets();
    for (SVGTextBox& label : m_labels) {
        if (label.isCreated()) label.destroy();
    }
    for (SVGSelectionBox* box : {&m_channelList, &m_scanEncrypted, &m_lowPower, &m_autoStandby, &m_tmdb}) {
        if (box->isCreated()) box->destroy();
    }
    for (SVGButton* button : {&m_upgradeButton, &m_parentalButton, &m_aboutButton, &m_outputButton, &m_adButton, &m_cookieButton}) {
        if (button->isCreated()) button->destroy();
    }
    SVGFullScreenDialog::destroy();
}

int ConfigurationDialog::focusedControlId() const {
    UIMessageTarget* focused = m_controlGroup.getFocusTarget();
    UIWindow* window = dynamic_cast<UIWindow*>(focused);
    // The cast also gives null when nothing has the focus, so that case yields -1 too.
    return window != nullptr ? window->id() : -1;
}

// Counts the controls that were attached, so a row that is not offered is not included.
int ConfigurationDialog::rowCount() const { return int(m_controlGroup.numChildTargets()); }

// Handles the preview timer and the keys, and passes other kinds of message to the base class.
// Among the keys only volume and mute go on to the base class; one with no case here is reported
// as handled and has no effect.
bool ConfigurationDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UITimerMessage::MessageType) {
        if (message.id() == PREVIEW_TIMER_ID) {
            onUpdateVideoTimer();
            return true;
        }
        return SVGFullScreenDialog::handleMessage(message);
    }
    if (message.type() != UIKeyPressMessage::MessageType) return SVGFullScreenDialog::handleMessage(message);
    const UIKeyPressMessage& key = static_cast<const UIKeyPressMessage&>(message);
    switch (key.key()) {
    case AppKeys::MENU:
        return onMenuPress();
    case AppKeys::PREVIOUS:
    case kConfigKeyBack:
        return onPrevPress();
    case kConfigKeyLeft:
    case kConfigKeyRight:
        return onRightLeftPress(key);
    case AppKeys::UP:
    case AppKeys::DOWN:
        return onUpDownPress(key);
    case kConfigKeySelect:
        return onSelectPress();
    case AppKeys::INFO:
        return onInfoPress();
    case AppKeys::POWER:
    case AppKeys::EPG:
    case AppKeys::MHEG_EPG:
    case AppKeys::TIMERS:
    case AppKeys::PLAYLIST:
    case AppKeys::EXIT:
        return exitAndRelayKeypress(key);
    default:
        break;
    }
    if (key.key() == AppKeys::VOLUME_UP || key.key() == AppKeys::VOLUME_DOWN || key.key() == AppKeys::MUTE)
        return SVGFullScreenDialog::handleMessage(message);
    return true;
}

// Ends the menu and puts a new message with the same key at the front of the queue, so that the
// key acts on whatever runs next. For POWER the list choice is still applied, but no service is
// selected again.
bool ConfigurationDialog::exitAndRelayKeypress(const UIKeyPressMessage& key) {
    m_result = RESULT_KEY_PASSED_ON;
    cleanupAndEndDialog(key.key() != AppKeys::POWER);
    uiFramework().pushFrontMessage(new UIKeyPressMessage(key.key()));
    return true;
}

bool ConfigurationDialog::onMenuPress() {
    // While a sub-dialog has set another mode the key is consumed without closing the menu.
    if (m_configMode != MODE_MENU) return true;
    m_result = RESULT_MAIN_MENU;
    cleanupAndEndDialog(true);
    return true;
}

// Differs from onMenuPress() only in the result, which tells the caller which menu to go to next.
bool ConfigurationDialog::onPrevPress() {
    if (m_configMode != MODE_MENU) return true;
    m_result = RESULT_SETTINGS_MENU;
    cleanupAndEndDialog(true);
    return true;
}

bool ConfigurationDialog::onUpDownPress(const UIKeyPressMessage& key) {
    // Both groups get the same key, which keeps label and control on the same row; the help is
    // updated afterwards because it depends on the new focus.
    m_labelGroup.onKeyPress(key);
    m_controlGroup.onKeyPress(key);
    updateHelp();
    trace_output(&s_tracer, 3, 1, 0, trace_string("focus on control %d\n", focusedControlId()));
    return true;
}

bool ConfigurationDialog::onRightLeftPress(const UIKeyPressMessage& key) {
    UIMessageTarget* focused = m_controlGroup.getFocusTarget();
    if (focused == nullptr) return true;
    // The control must handle the key first: the updates below read its new selection and would
    // otherwise store the previous one.
    focused->handleKeyPressMessage(key);
    // The channel list has no branch here. Its selection is applied by
    // checkAndUpdateActiveChannelList() when the menu is left, so stepping through the entries
    // does not change the service.
    if (focused == &m_scanEncrypted) updateScanEncryptedServicesMode();
    else if (focused == &m_lowPower) updateLowPowerOption();
    else if (focused == &m_autoStandby) updateAutoStandbySetting();
    else if (focused == &m_tmdb) updateTmdbEnabled();
    return true;
}

void ConfigurationDialog::updateScanEncryptedServicesMode() { getPreferences().setScanEncrypted(m_scanEncrypted.getSelectedItemId() != 0); }

// Unlike the other selection rows this one is written at once, not on leaving. It uses the
// position rather than the id, which works because in kConfigNoYes the two are equal.
void ConfigurationDialog::updateLowPowerOption() {
    getPreferences().setLowPower(m_lowPower.getSelectedItem() != 0);
    getPreferences().writeToNVRAM();
}

void ConfigurationDialog::updateAutoStandbySetting() { getPreferences().setAutoStandby(m_autoStandby.getSelectedItemId()); }

// Also goes by position, so the "no" entry has to stay first in the box.
void ConfigurationDialog::updateTmdbEnabled() { getPreferences().setMovieDatabaseChoice(m_tmdb.getSelectedItem() != 0); }

// The help depends on the mode, so a change of mode goes through here to keep the bar in step.
void ConfigurationDialog::setConfigMode(ConfigMode mode) {
    m_configMode = mode;
    updateHelp();
}

// Selection boxes have no branch: on those rows the key is consumed and nothing happens.
bool ConfigurationDialog::onSelectPress() {
    UIMessageTarget* focused = m_controlGroup.getFocusTarget();
    if (focused == &m_upgradeButton) {
        openUpgradeOptions();
    } else if (focused == &m_parentalButton) {
        openParentalSettings();
    } else if (focused == &m_outputButton) {
        openOutputSettings();
    } else if (focused == &m_adButton) {
        openAudioDescription();
    } else if (focused == &m_aboutButton) {
        openBelow<AboutInfoDialog>(MODE_MENU, getPreferences());
    } else if (focused == &m_cookieButton) {
        cleanCookies();
    }
    return true;
}

void ConfigurationDialog::openUpgradeOptions() {
    // The upgrade options need the application (its tuners, devices and update control).
    if (m_app == nullptr) return;
    openBelow<UpgradeOptionsDialog>(MODE_UPGRADE_AUTO_SCAN, *m_app, *this);
}

// Asks for the PIN until it is entered correctly once, and then answers true for the rest of this
// dialog's life. Any result other than 1 leaves m_pinEntered false, so the next call asks again.
bool ConfigurationDialog::pinGiven() {
    if (m_pinEntered) return true;
    setWidgetActiveState(false);
    setConfigMode(MODE_PIN_ENTRY);
    int result;
    {
        // The block destroys the PIN dialog before the menu's own controls are made active again.
        PasswordDialog pin(uiFramework(), context(), getPreferences(), nullptr);
        result = pin.doModal();
    }
    setWidgetActiveState(true);
    setConfigMode(MODE_MENU);
    m_pinEntered = result == 1;
    return m_pinEntered;
}

void ConfigurationDialog::cleanCookies() {
    if (!getPreferences().cookiePreference()) {
        AutoMessagePrompt prompt(uiFramework(), context(), 724, AutoMessagePrompt::TIMED_MESSAGE, m_app);
        prompt.setWidth(COOKIE_PROMPT_WIDTH);
        prompt.doModal();
        return;
    }
    // The receiver has no browser yet, so there are no cookies to clean.
    trace_output(&s_tracer, 3, 1, 0, trace_string("clean cookies: no browser\n"));
}

// Called in pairs around a prompt or the PIN dialog: false before it opens, true after it has
// closed. Rows that were not created are skipped.
void ConfigurationDialog::setWidgetActiveState(bool active) {
    for (SVGSelectionBox* box : {&m_channelList, &m_scanEncrypted, &m_lowPower, &m_autoStandby, &m_tmdb}) {
        if (box->isCreated()) box->setActive(active);
    }
    for (SVGButton* button : {&m_upgradeButton, &m_parentalButton, &m_aboutButton, &m_outputButton, &m_adButton}) {
        if (button->isCreated()) button->setActive(active);
    }
}

// Shows the current service in the preview and sets the timer for the next refresh. With 10
// services the valid indexes are 0 to 9; any other returns before the timer is set, so refreshing
// stops until the next call.
void ConfigurationDialog::updateVideoBanner() {
    SVGVideoPreview* preview = getVideoPreview();
    if (preview == nullptr || m_services == nullptr) return;
    int current = getPreferences().getCurrentService();
    if (current < 0 || current >= m_services->size()) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("preview: no service %d of %d\n", current, m_services->size()));
        return;
    }
    showPreviewService(current);
    // A call can come while a timer is still pending, for example after a channel list change;
    // killing it keeps a single timer running.
    if (m_previewTimer != nullptr) uiFramework().killTimer(m_previewTimer);
    m_previewTimer = uiFramework().setTimer(targetHandle(), PREVIEW_REFRESH_MS, PREVIEW_TIMER_ID);
}

// Does not check the index, so callers have to keep it within the service list.
void ConfigurationDialog::showPreviewService(int index) {
    SVGVideoPreview* preview = getVideoPreview();
    if (preview == nullptr || m_services == nullptr) return;
    preview->setServiceNumber(m_services->rsn(index));
    preview->setServiceName(m_services->name(index));
    // The preview is refreshed every second: only a change of service is worth a line.
    if (index != m_previewShown) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("preview shows %d %s\n", m_services->rsn(index), m_services->name(index).charArray()));
    }
    m_previewShown = index;
}

void ConfigurationDialog::onUpdateVideoTimer() {
    // The timer that fired is finished, so its handle is dropped first; updateVideoBanner() would
    // otherwise try to kill it before setting the next one.
    m_previewTimer = nullptr;
    updateVideoBanner();
}

// Shows a message with OK and waits for it, with the controls inactive meanwhile. The text is also
// kept in m_lastPrompt.
void ConfigurationDialog::showPrompt(const UString& text) {
    m_lastPrompt = text.isEmpty() ? "" : text.charArray();
    trace_output(&s_tracer, 3, 1, 0, trace_string("prompt: %s\n", m_lastPrompt.c_str()));
    setWidgetActiveState(false);
    {
        AutoMessagePrompt prompt(uiFramework(), context(), text, AutoMessagePrompt::OK_MESSAGE, m_app);
        prompt.doModal();
    }
    setWidgetActiveState(true);
}

// Turns the selected id back into tuner settings. With additional favourites id 3 is favourite
// list 3; id 6 is channel type 2, and id -1 is type 0. The reselect flag says whether a service is
// to be selected from the new view as well.
void ConfigurationDialog::checkAndUpdateActiveChannelList(bool reselect) {
    if (m_tuner == nullptr || !m_channelList.isCreated()) return;
    int id = m_channelList.getSelectedItemId();
    bool favourites = m_additionalFavourites ? (id >= 0 && id <= 4) : id == 0;
    if (favourites) {
        // The channel type goes back to 0 before the favourite list is applied, so the two
        // settings do not add up.
        m_tuner->setChannelListType(AppChannelListType(0));
        checkAndUpdateFavMode(id, reselect);
        return;
    }
    // Favourite mode is switched off before the type is set, for the same reason.
    m_tuner->setFavouriteMode(false);
    checkAndUpdateServiceListMode(id >= 5 && id <= 7 ? id - 4 : 0, reselect);
}

void ConfigurationDialog::checkAndUpdateFavMode(int list, bool reselect) {
    if (list == -1) {
        m_tuner->setFavouriteMode(false);
    } else if (m_tuner->setFavouritesList(list) && m_tuner->setFavouriteMode(true)) {
        if (reselect && m_tunerManager != nullptr) {
            ServiceListView* view = m_tuner->getCurrentView();
            // The manager takes a position in the view, not a service index, so the current
            // service is looked up in the new view; without a view the position is -1.
            int position = view != nullptr ? view->getNextServiceInViewWithUIService(getPreferences().getCurrentService()) : -1;
            m_tunerManager->selectServiceForDisplay(position, true, true, nullptr, nullptr);
            int tuner = m_tunerManager->getPrimaryVideoTunerId();
            // The preview follows the service the tuner was last asked for. Both steps can give
            // -1, and the index is also held below the list's size before it is shown.
            int service = tuner != -1 ? m_tunerManager->getLastRequestedService(tuner) : -1;
            if (service != -1 && m_services != nullptr && service < m_services->size()) showPreviewService(service);
        }
    } else {
        UString format = uiFramework().resourceManager() != nullptr ? uiFramework().resourceManager()->lookupString(581) : UString("");
        char text[400];
        // The user sees lists counted from 1, so list 0 is named 1. Longer text is cut to fit the
        // buffer.
        std::snprintf(text, sizeof text, format.isEmpty() ? "%d" : format.charArray(), list + 1);
        showPrompt(UString(text));
    }
    // Reads the state back from the tuner, so after a refusal the box shows what is really in
    // force and not what was chosen.
    m_channelList.setSelectedItemWithId(m_tuner->isFavouriteModeOn() ? m_tuner->getFavouriteList() : -1);
}

// Applies a channel type from 0 to 3. If the tuner takes it, the view is rebuilt and a service may
// be selected; if not, the box returns to the tuner's type and a prompt names the refused one.
void ConfigurationDialog::checkAndUpdateServiceListMode(int type, bool reselect) {
    if (m_tuner->setChannelListType(AppChannelListType(type))) {
        // Has to precede the selection, which reads the current view and its last selected
        // position.
        DemoApp::updateServiceView(m_tuner, AppChannelListType(type));
        if (reselect && m_tunerManager != nullptr) {
            ServiceListView* view = m_tuner->getCurrentView();
            if (view != nullptr) m_tunerManager->selectServiceForDisplay(view->getLastSelected(), true, true, nullptr, nullptr);
            updateVideoBanner();
        }
        return;
    }
    m_channelList.setSelectedItemWithId(configItemOfType(int(m_tuner->getChannelListType())));
    static const int kTypeWords[] = {0, 547, 209, 5};
    // Type 0 has no word of its own, so its refusal passes without a prompt; the test also keeps
    // the index within kTypeWords.
    if (type < 1 || type > 3) return;
    UIResourceManager* resources = uiFramework().resourceManager();
    if (resources == nullptr) return;
    UString format = resources->lookupString(28), word = resources->lookupString(kTypeWords[type]);
    char text[400];
    std::snprintf(text, sizeof text, format.isEmpty() ? "%s" : format.charArray(), word.isEmpty() ? "" : word.charArray());
    showPrompt(UString(text));
}

// Puts back the deferral state found by init(). The flag makes a second call do nothing, which
// happens when destroy() follows cleanupAndEndDialog().
void ConfigurationDialog::stopDeferring() {
    if (!m_deferring) return;
    getPreferences().deferWrites(m_deferredBefore);
    m_deferring = false;
}

// The one way out for the keys; the caller sets m_result first. The channel list is applied before
// the check for unwritten changes, so preferences altered by it are written too, and the deferral
// ends only after the write.
void ConfigurationDialog::cleanupAndEndDialog(bool reselect) {
    checkAndUpdateActiveChannelList(reselect);
    if (getPreferences().hasUnwrittenChanges()) {
        getPreferences().writeToNVRAM();
        trace_output(&s_tracer, 3, 1, 0, trace_string("preferences written on leaving\n"));
    }
    stopDeferring();
    setDialogResult(m_result);
    endDialog(m_result);
}

void ConfigurationDialog::updateHelp() {
    // Every move of the focus, here or in a sub-dialog, comes here: the console tells where.
    trace_output(&s_tracer, 3, 1, 0, trace_string("help for mode %d, row %d\n", int(m_configMode), m_controlGroup.getSelectedTargetIndex()));
    SVGHelpBar* bar = getHelpBar();
    if (bar == nullptr) return;
    // Modes fill different numbers of panes: after the four of MODE_SPDIF_DELAY, a mode with two
    // would leave the last two standing.
    bar->clear();
    bar->clearExtendedHelp();
    // The two common patterns, differing in the first image: left/right or OK with the given text,
    // then the menu key for leaving.
    auto leftRight = [bar](int text) {
        bar->setPane(0, kConfigImageLeftRight, text, 1);
        bar->setPane(1, kConfigImageMenu, kConfigExitString, 1);
    };
    auto okExit = [bar](int text) {
        bar->setPane(0, kConfigImageOk, text, 1);
        bar->setPane(1, kConfigImageMenu, kConfigExitString, 1);
    };
    switch (m_configMode) {
    case MODE_MENU: {
        // In the plain menu the text depends on the focused row: selection boxes get the
        // left/right help, buttons a single OK pane.
        UIMessageTarget* f = m_controlGroup.getFocusTarget();
        if (f == &m_upgradeButton) bar->setPane(0, kConfigImageOk, 231, 1);
        else if (f == &m_parentalButton) bar->setPane(0, kConfigImageOk, 942, 1);
        else if (f == &m_aboutButton) bar->setPane(0, kConfigImageOk, 1120, 1);
        else if (f == &m_outputButton) bar->setPane(0, kConfigImageOk, 960, 1);
        else if (f == &m_channelList) leftRight(998);
        else if (f == &m_scanEncrypted) leftRight(535);
        else if (f == &m_lowPower) leftRight(90);
        else if (f == &m_autoStandby) leftRight(1096);
        else if (f == &m_adButton) bar->setPane(0, kConfigImageOk, 518, 1);
        else if (f == &m_tmdb) leftRight(95);
        else if (f == &m_cookieButton) bar->setPane(0, kConfigImageOk, kConfigCookieString, 1);
        break;
    }
    case MODE_TV_TYPE: leftRight(1160); break;
    case MODE_TV_OUT: leftRight(102); break;
    case MODE_AC3: leftRight(1038); break;
    case MODE_SPDIF_DELAY:
        bar->setPane(0, kConfigImageDigits, 877, 1);
        bar->setPane(1, kConfigImageLeftRight, 243, 1);
        bar->setPane(2, kConfigImageOk, 956, 1);
        bar->setPane(3, kConfigImageMenu, kConfigExitString, 1);
        break;
    case MODE_DIGITAL_AUDIO: leftRight(329); break;
    case MODE_HDMI_RESOLUTION: leftRight(367); break;
    case MODE_UPGRADE_AUTO_SCAN: leftRight(109); break;
    case MODE_UPGRADE_SEARCH: okExit(394); break;
    case MODE_UPGRADE_EXIT_ONLY: bar->setPane(0, kConfigImageMenu, kConfigExitString, 1); break;
    case MODE_PIN_ENTRY:
        bar->setPane(0, kConfigImageDigits, 953, 1);
        bar->setPane(1, kConfigImageOk, 87, 1);
        bar->setPane(2, kConfigImageMenu, 220, 1);
        break;
    case MODE_MENU_LOCK: leftRight(266); break;
    case MODE_GUIDANCE: leftRight(496); break;
    case MODE_PARENTAL_RATING: leftRight(2017); break;
    case MODE_SET_PIN: okExit(495); break;
    case MODE_PIN_CHANGE:
        bar->setPane(0, kConfigImageDigits, 953, 1);
        bar->setPane(1, kConfigImageMenu, kConfigExitString, 1);
        break;
    case MODE_AD_ON_OFF: leftRight(519); break;
    case MODE_AD_LANGUAGE: leftRight(765); break;
    case MODE_AD_PREFERRED_LANGUAGE: leftRight(1105); break;
    case MODE_AD_VOLUME: leftRight(401); break;
    default: break;
    }
    // Called once, after the panes are set, for whichever mode was chosen.
    bar->update();
}

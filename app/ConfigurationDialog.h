// ConfigurationDialog: the full-screen "Configuration" menu (layout 196). Rows, in focus order:
// active channel list, scan encrypted, output settings..., receiver upgrade..., parental
// settings..., low power, auto standby, about..., audio description..., clean cookies and, when the
// movie database is offered, TMDb support. Selection rows change with "left"/"right" (low power
// is written at once, the others on leaving); button rows open their sub-dialogs with "select"
// (parental settings behind the user PIN, asked once per opening). Sub-dialogs set the
// configuration mode (setConfigMode), which picks the help bar's content while they are open.
// "menu" leaves with -2, "previous"/"back" with -3, the keys of other screens with 1 (passed on);
// leaving applies the chosen channel list. While the menu is open the preferences defer their
// writes: the rows written at once write them themselves, and leaving writes the record once when
// it holds changes not yet stored (none after an unchanged visit). UI thread only.
#ifndef APP_CONFIGURATIONDIALOG_H
#define APP_CONFIGURATIONDIALOG_H

#include "app/SVGFullScreenDialog.h"
#include "svg_widgets_src/SVGButton.h"
#include "svg_widgets_src/SVGSelectionBox.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "ui_framework_src/UIGroup.h"

#include <string>
#include <utility>

class AnyAppTuner;
class AnyTunerManager;
class DemoApp;
class DemoServiceList;
struct UITimerHandle;

class ConfigurationDialog : public SVGFullScreenDialog {
public:
    typedef int ConfigMode;
    enum : int {
        LAYOUT = 196,
        TITLE_STRING = 460,
        PREVIEW_TIMER_ID = 10,
        PREVIEW_REFRESH_MS = 1000,
        RESULT_MAIN_MENU = -2,
        RESULT_SETTINGS_MENU = -3,
        RESULT_KEY_PASSED_ON = 1,
        // The cookie prompts' width (a prompt keeps its own width when this is below its minimum).
        COOKIE_PROMPT_WIDTH = 380,
    };
    // Widget ids of the rows (label and control share the id).
    enum Row : int {
        CHANNEL_LIST_ROW = 1,
        SCAN_ENCRYPTED_ROW = 2,
        OUTPUT_SETTINGS_ROW = 3,
        RECEIVER_UPGRADE_ROW = 4,
        PARENTAL_ROW = 5,
        LOW_POWER_ROW = 6,
        AUTO_STANDBY_ROW = 7,
        ABOUT_ROW = 8,
        AD_LABEL_ID = 9,
        AD_BUTTON_ID = 10,
        TMDB_ROW = 11,
    };
    // Configuration modes: 0 the menu itself has the keys; the others name the sub-dialog row
    // whose help the bar shows.
    enum : ConfigMode {
        MODE_MENU = 0,
        MODE_TV_TYPE = 1,
        MODE_TV_OUT = 2,
        MODE_AC3 = 4,
        MODE_SPDIF_DELAY = 5,
        MODE_DIGITAL_AUDIO = 6,
        MODE_HDMI_RESOLUTION = 8,
        MODE_UPGRADE_AUTO_SCAN = 11,
        MODE_UPGRADE_SEARCH = 12,
        MODE_UPGRADE_EXIT_ONLY = 13,
        MODE_PIN_ENTRY = 14,
        MODE_MENU_LOCK = 15,
        MODE_GUIDANCE = 16,
        MODE_SET_PIN = 17,
        MODE_PIN_CHANGE = 18,
        MODE_PARENTAL_RATING = 19,
        MODE_AD_ON_OFF = 22,
        MODE_AD_LANGUAGE = 23,
        MODE_AD_PREFERRED_LANGUAGE = 24,
        MODE_AD_VOLUME = 25,
    };

    ConfigurationDialog(UIFramework& framework, SVGContext& context, DemoApp& app);
    // What the menu acts on, given one by one (tests): a null tuner, manager or list leaves the
    // channel list and the preview alone; without the application the output settings, which
    // need it, do not open.
    struct Parts {
        UserPreferences* preferences = nullptr;
        AnyAppTuner* tuner = nullptr;
        AnyTunerManager* tunerManager = nullptr;
        DemoServiceList* services = nullptr;
        unsigned softwareVersion = 0;
        DemoApp* app = nullptr;
    };
    ConfigurationDialog(UIFramework& framework, SVGContext& context, const Parts& parts);
    ~ConfigurationDialog() override;

    bool handleMessage(const UIAnyMessage& message) override;
    void destroy() override;
    void init() override;
    bool exitAndRelayKeypress(const UIKeyPressMessage& key) override;
    void setWidgetActiveState(bool active) override;
    // Redraws the help bar for the current configuration mode.
    virtual void updateHelp();

    // Stores the mode and redraws the help bar (called by the sub-dialogs).
    void setConfigMode(ConfigMode mode);
    ConfigMode getConfigMode() const { return m_configMode; }

    // The receiver-upgrade button's text for a software version number ("UK-v1.29.0" for 297).
    static std::string versionText(unsigned version);

    // For tests and the sub-dialogs.
    SVGSelectionBox& channelListBox() { return m_channelList; }
    SVGSelectionBox& scanEncryptedBox() { return m_scanEncrypted; }
    SVGSelectionBox& lowPowerBox() { return m_lowPower; }
    SVGSelectionBox& autoStandbyBox() { return m_autoStandby; }
    SVGSelectionBox& tmdbBox() { return m_tmdb; }
    SVGButton& receiverUpgradeButton() { return m_upgradeButton; }
    SVGButton& cookieButton() { return m_cookieButton; }
    // The focused row's control window id (see Row; the cookie row 11 or 12), -1 when none.
    int focusedControlId() const;
    int rowCount() const;
    bool pinEntered() const { return m_pinEntered; }
    // The text of the last refusal prompt shown (strings 581 and 28), empty when none.
    const std::string& lastPrompt() const { return m_lastPrompt; }
    // Null in menus made from parts without the application.
    DemoApp* app() { return m_app; }

private:
    void initialiseFields();
    void updateVideoBanner();
    void onUpdateVideoTimer();
    bool onUpDownPress(const UIKeyPressMessage& key);
    bool onRightLeftPress(const UIKeyPressMessage& key);
    bool onSelectPress();
    bool onPrevPress();
    bool onMenuPress();
    bool onInfoPress() { return true; }
    void updateLowPowerOption();
    void updateAutoStandbySetting();
    void updateScanEncryptedServicesMode();
    void updateTmdbEnabled();
    void checkAndUpdateActiveChannelList(bool reselect);
    void checkAndUpdateFavMode(int list, bool reselect);
    void checkAndUpdateServiceListMode(int type, bool reselect);
    void cleanupAndEndDialog(bool reselect);
    void stopDeferring();
    void openParentalSettings();
    void openOutputSettings();
    void openAudioDescription();
    void openUpgradeOptions();
    void cleanCookies();
    void showChannelListRow();
    void showPreviewService(int index);
    int currentChannelListItem() const;
    void showPrompt(const UString& text);
    // Opens a sub-dialog below: mode set (unless 0), the rows inactive while it runs, mode 0 after.
    template <typename Dialog, typename... Arguments>
    void openBelow(ConfigMode mode, Arguments&&... arguments);
    // Asks the PIN once per opening; true when it was given (or already was).
    bool pinGiven();
    static Parts partsOf(DemoApp& app);

    SVGTextBox m_labels[11];
    SVGSelectionBox m_channelList;
    SVGSelectionBox m_scanEncrypted;
    SVGSelectionBox m_lowPower;
    SVGSelectionBox m_autoStandby;
    SVGSelectionBox m_tmdb;
    SVGButton m_upgradeButton;
    SVGButton m_parentalButton;
    SVGButton m_aboutButton;
    SVGButton m_outputButton;
    SVGButton m_adButton;
    SVGButton m_cookieButton;
    UIGroup m_labelGroup;
    UIGroup m_controlGroup;

    DemoApp* m_app;
    AnyAppTuner* m_tuner;
    AnyTunerManager* m_tunerManager;
    DemoServiceList* m_services;
    int m_result = 0;
    ConfigMode m_configMode = MODE_MENU;
    bool m_pinEntered = false;
    bool m_additionalFavourites;
    bool m_tmdbOffered;
    UITimerHandle* m_previewTimer = nullptr;
    int m_previewShown = -1;  // the service the preview last named, traced when it changes
    // The preferences' write deferral before the menu opened, given back when it closes.
    bool m_deferredBefore = false;
    bool m_deferring = false;
    std::string m_versionText;
    std::string m_lastPrompt;
};

template <typename Dialog, typename... Arguments>
void ConfigurationDialog::openBelow(ConfigMode mode, Arguments&&... arguments) {
    if (mode != MODE_MENU) setConfigMode(mode);
    setWidgetActiveState(false);
    {
        Dialog dialog(uiFramework(), context(), std::forward<Arguments>(arguments)...);
        dialog.doModal();
    }
    setWidgetActiveState(true);
    if (mode != MODE_MENU) setConfigMode(MODE_MENU);
}

#endif

// DialogNavigationMessage: a request to open a screen of the menu application, by its navigation
// code (DialogNavigationCodes). Posted to the application (no target) or put at the front of the
// UI queue; the application hands it to its DialogNavigator. Its id is the code.
#ifndef APP_DIALOGNAVIGATIONMESSAGE_H
#define APP_DIALOGNAVIGATIONMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"

// The navigation codes the plain receiver's navigator knows.
enum DialogNavigationCodes : int {
    NAVIGATE_CHANNEL_BANNER = 0,
    NAVIGATE_BANNER_AFTER_CHANGE = 1,
    NAVIGATE_BANNER_AFTER_CHANGE_2 = 2,
    NAVIGATE_PLAYBACK_BANNER = 3,
    NAVIGATE_CHANNEL_BANNER_HELD = 4,
    NAVIGATE_PLAYBACK_BANNER_HELD = 5,
    NAVIGATE_GUIDE = 6,
    NAVIGATE_SCHEDULE_SEARCH = 8,
    NAVIGATE_MAIN_MENU = 9,
    NAVIGATE_SETTINGS_MENU = 10,
    NAVIGATE_SETTINGS_MENU_2 = 11,
    NAVIGATE_INSTALLATION_MENU = 15,
    NAVIGATE_AUTOMATIC_SEARCH = 16,
    NAVIGATE_MANUAL_SEARCH = 17,
    NAVIGATE_CLEAR_AND_REBOOT = 20,
    NAVIGATE_MEDIA_BROWSER = 21,
    NAVIGATE_BROWSER = 22,
    NAVIGATE_MEDIA_BROWSER_2 = 28,
    NAVIGATE_LANGUAGE = 29,
    NAVIGATE_IP_SETTINGS = 30,
    NAVIGATE_CHANNEL_LIST = 31,
    NAVIGATE_CONFIGURATION = 33,
    NAVIGATE_DVR_CONFIGURATION = 34,
    NAVIGATE_FORMAT_DISK = 37,
    NAVIGATE_PLAY_LIST = 41,
    NAVIGATE_TIMERS_LIST = 42,
    NAVIGATE_FAVOURITES = 44,
    NAVIGATE_NETWORK_CHANGE = 46,
    NAVIGATE_NETWORK_CHANGE_2 = 47,
    NAVIGATE_NETWORK_CHANGE_3 = 48,
    NAVIGATE_NO_SIGNAL_SCAN = 49,
    NAVIGATE_ARCHIVE = 52,
    NAVIGATE_CHAPTER_MENU = 53,
    NAVIGATE_RECOMMENDATIONS = 54,
    NAVIGATE_BUILD_INFORMATION = 55
};

class DialogNavigationMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x2001;
    explicit DialogNavigationMessage(int code) : m_code(code) {}
    DialogNavigationMessage(const CountedPointerOfUIMessageTargetPtr& target, int code) : UIAnyMessage(target), m_code(code) {}
    int type() const override { return MessageType; }
    int id() const override { return m_code; }
    int navigationCode() const { return m_code; }

private:
    int m_code;
};

#endif

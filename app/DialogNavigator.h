// DialogNavigator: the menu application's table of navigation codes. Each screen registers itself
// under its code (registerHandler); a navigation message opens the screen of its code. The main
// menu (code 9) asks the user PIN first while the preferences' menu lock is 1 ("All menus"), the
// installation menu (code 15) while it is 2 ("Installation"); a wrong or abandoned PIN opens
// nothing. A code without a screen is traced and not handled. The screens of later work (the
// guide, the searches, the browsers, the channel list and favourites editors, network change,
// recommendations) are named absent once, when the navigator is made.
//
// UI thread only.
#ifndef APP_DIALOGNAVIGATOR_H
#define APP_DIALOGNAVIGATOR_H

#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

class DemoApp;
class DialogNavigationMessage;
class UserPreferences;

class DialogNavigator {
public:
    // Opens a screen; may run it modally.
    typedef std::function<void()> Screen;
    // Asks the user PIN; true when it was given right.
    typedef std::function<bool()> PinRequest;

    DialogNavigator(UserPreferences& preferences, PinRequest askPin);
    virtual ~DialogNavigator();
    // A navigator of a build that opens some of the later codes itself: those are not named absent.
    DialogNavigator(UserPreferences& preferences, PinRequest askPin, std::initializer_list<int> builtCodes);
    DialogNavigator(UserPreferences& preferences, PinRequest askPin, const std::vector<int>& builtCodes);

    // The screen of a code (a non-negative one); a later registration replaces an earlier one.
    // False for a negative code or an empty screen.
    bool registerHandler(int code, Screen screen);
    void deregisterHandler(int code);
    bool hasHandler(int code) const;

    // Opens the screen of the message's code, after the PIN where the menu lock asks it; true
    // when the code has a screen (also when the PIN was refused: the request is used up).
    virtual bool handleNavigationMessage(const DialogNavigationMessage& message);
    bool navigate(int code);

    // Whether the PIN is asked before the screen of the code under the current menu lock.
    bool needsPin(int code) const;
    // The codes whose screens belong to later work, each named absent once.
    static bool isLaterCode(int code);

    // Runs the configuration menu; its -2 opens the main menu, -3 the settings menu.
    static void doNavigateConfiguration(DemoApp& app);
    // The channel list editor (code 31): with an empty service list the prompt 248 instead;
    // otherwise the editor runs with the application tuner's tuner-status override on and the
    // application's list-box state set, and its result 0 shows the channel banner (code 0) next.
    // Answers the editor's result, -1 when it did not open.
    static int doNavigateChannelList(DemoApp& app);
    // The guide search (code 8) over the application tuner's current view, then the main service
    // selected again.
    static void doNavigateScheduleSearch(DemoApp& app);
    // The media browser (codes 21 and 28), at the root view (-1) or on a removable drive.
    // Answers its result (0 left, -1 for standby, -2 for a guide or recording key, both passed on).
    static int doNavigateMediaBrowser(DemoApp& app, int driveToOpen);

private:
    UserPreferences& m_preferences;
    PinRequest m_askPin;
    std::map<int, Screen> m_screens;
};

#endif

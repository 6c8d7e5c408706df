// NavigationMenu: the main menu (navigation code 9, layout 48), the settings menu (codes 10 and
// 11, layout 50) and the installation menu (code 15, layout 49). Each entry stands for the
// navigation code it opens and shows only when the application handles that code (of entries with
// one text, the first handled one); run() gives the
// code to navigate to next: the chosen entry's, the main menu's (9) when the viewer backs out of
// the settings menu opened with code 10, STANDBY for "power", else NONE. A menu without entries is
// not shown. UI thread only.
#ifndef APP_NAVIGATIONMENU_H
#define APP_NAVIGATIONMENU_H

#include "app/MyMenu.h"

class AnyNavigationCodes;

class NavigationMenu : public MyMenu {
public:
    enum : int {
        MAIN_MENU_CODE = 9,
        SETTINGS_MENU_CODE = 10,
        SETTINGS_MENU_NO_RETURN_CODE = 11,
        INSTALLATION_MENU_CODE = 15,
        MAIN_MENU_LAYOUT = 48,
        INSTALLATION_MENU_LAYOUT = 49,
        SETTINGS_MENU_LAYOUT = 50,
        MAIN_MENU_TITLE_STRING = 2005,
        SETTINGS_TITLE_STRING = 2006,
        NONE = -1,
        STANDBY = MyMenu::STANDBY_RESULT,
    };
    // One entry: the code it opens, its UI string (-1: the text is used).
    struct Entry {
        int code;
        int stringId;
        const char* text;
    };

    // menuCode: 9, 10, 11 or 15 (any other gives an empty menu).
    NavigationMenu(UIFramework& framework, SVGContext& context, int menuCode, const AnyNavigationCodes& codes);

    int run();
    int menuCode() const { return m_menuCode; }
    // The menu's own keys; a move of the focus is told on the console with the entry's code.
    bool preHandleKeyPressMessage(const UIKeyPressMessage& message) override;
    // The entries a menu code offers when every code is handled, in display order.
    static const Entry* entries(int menuCode, int& count);
    static int layoutFor(int menuCode);

private:
    int m_menuCode;
};

#endif

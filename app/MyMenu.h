// MyMenu: the application's pop-up menu over SVGMenu, placed by the common menu position layout
// (1). Besides the menu's own keys ("exit" -1, "menu" and "back" -2) the "power" key ends it with
// STANDBY_RESULT, so that whoever ran it can hand the key on. UI thread only.
#ifndef APP_MYMENU_H
#define APP_MYMENU_H

#include "svg_widgets_src/SVGMenu.h"

class MyMenu : public SVGMenu {
public:
    enum : int { STANDBY_RESULT = -3, MENU_ID = 1 };

    MyMenu(UIFramework& framework, SVGContext& context, int menuLayout);
    MyMenu(UIFramework& framework, SVGContext& context);

    bool handleMessage(const UIAnyMessage& message) override;
};

#endif

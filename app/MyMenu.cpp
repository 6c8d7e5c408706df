/*
 * Adds one key to SVGMenu's handling: "power" is tested first and consumed, and every other
 * message goes on to the base class.
 */
#include "app/MyMenu.h"

#include "app/AppKeys.h"
#include "ui_framework_src/UIKeyPressMessage.h"

namespace {
// Layout for menus built without a layout argument.
const int kDefaultMenuLayout = 0;
}

MyMenu::MyMenu(UIFramework& framework, SVGContext& context, int menuLayout) : SVGMenu(framework, context, MENU_ID, menuLayout) {}

MyMenu::MyMenu(UIFramework& framework, SVGContext& context) : MyMenu(framework, context, kDefaultMenuLayout) {}

bool MyMenu::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType && static_cast<const UIKeyPressMessage&>(message).key() == AppKeys::POWER) {
        endMenu(STANDBY_RESULT);
        return true;
    }
    return SVGMenu::handleMessage(message);
}

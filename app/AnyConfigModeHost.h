// AnyConfigModeHost: what a sub-dialog of the configuration menu uses of the menu below it: the
// configuration mode, which picks the help bar's content while the sub-dialog is open, and the
// menu's own handling of the keys the sub-dialog passes down ("info", "mute").
// ConfigModeHostOf adapts the menu itself; tests stand in for it with a recorder. UI thread only.
#ifndef APP_ANYCONFIGMODEHOST_H
#define APP_ANYCONFIGMODEHOST_H

#include "ui_framework_src/UIKeyPressMessage.h"

class AnyConfigModeHost {
public:
    virtual ~AnyConfigModeHost() {}
    virtual void setConfigMode(int mode) = 0;
    // The key handled as the menu handles it; true when it was used.
    virtual bool passDownKey(const UIKeyPressMessage& key) = 0;
};

// The host over a menu with setConfigMode(int) and the key handling of a UIMessageTarget.
template <class Menu>
class ConfigModeHostOf : public AnyConfigModeHost {
public:
    explicit ConfigModeHostOf(Menu& menu) : m_menu(menu) {}
    void setConfigMode(int mode) override { m_menu.setConfigMode(mode); }
    bool passDownKey(const UIKeyPressMessage& key) override { return m_menu.handleKeyPressMessage(key); }
    Menu& menu() { return m_menu; }

private:
    Menu& m_menu;
};

#endif

// IVRATestMenu: the middleware's side of the hidden factory test menu. It opens and closes the
// porting layer's menu and relays the menu's notifications (redraw, hide, show, ...) to the
// listener that opened it. The control task owns one (getTestMenu); the UI opens it through its
// bridge, which turns each notification into a message for the test menu dialog.
#ifndef IVRA_IVRATESTMENU_H
#define IVRA_IVRATESTMENU_H

#include "porting/system/zaz_test_menu.h"

class AnyTestMenuListener;

class IVRATestMenu {
public:
    IVRATestMenu();
    // close().
    virtual ~IVRATestMenu();

    // Closes any open menu, then opens the porting layer's menu with the listener as the receiver
    // of its notifications; true when the porting layer gave a menu.
    virtual bool open(AnyTestMenuListener& listener);
    // false when no menu was ever opened; otherwise what the porting layer's close answers. The
    // last menu stays readable; the listener hears nothing more.
    virtual bool close();
    // Between an open and the next close.
    bool isOpen() const { return m_open; }
    // The menu's title line, null before the first open.
    const char* title() const;
    // The number of rows, 0 before the first open.
    unsigned size() const;

private:
    IVRATestMenu(const IVRATestMenu&) = delete;
    IVRATestMenu& operator=(const IVRATestMenu&) = delete;

    ZAZ_TestMenuDescriptor* m_menu;
    bool m_opened;
    bool m_open;
    ZAZ_TestMenuListenerPair m_callback;
};

// The porting layer's call-back: tells the listener given as user data (none: nothing).
void ivraTestMenuExecuteCallback(uint32_t action, ZAZ_TestMenuActionData* data, void* userData);

#endif

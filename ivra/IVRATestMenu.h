// IVRATestMenu: the middleware's side of the hidden factory test menu. It opens and closes the
// porting layer's menu and relays the menu's notifications (redraw, hide, show, ...) to the
// listener that opened it, shows the dialog the menu's rows and passes keys to them, and checks the
// menu's access code (the porting layer's PIN, the setting "Config/TestMenu" "Pin") as it is
// typed. The control task owns one (getTestMenu); the UI opens it through its bridge, which turns
// each notification into a message for the test menu dialog. Used from the UI thread.
#ifndef IVRA_IVRATESTMENU_H
#define IVRA_IVRATESTMENU_H

#include "ivra/IVRATestMenuPinChecker.h"
#include "porting/system/zaz_keys.h"
#include "porting/system/zaz_test_menu.h"

class AnyTestMenuListener;

class IVRATestMenu {
public:
    // A view of one row of the menu (the porting layer owns the row): empty when the index named
    // no row, and then every query answers null or false.
    class Item {
    public:
        Item(ZAZ_TestMenuItem* row, unsigned index) : m_row(row), m_index(index) {}
        const char* name() const { return m_row != nullptr ? m_row->name : nullptr; }
        const char* value() const { return m_row != nullptr ? m_row->value : nullptr; }
        // True for the rows the dialog changes with the left and right keys.
        bool type() const { return m_row != nullptr && m_row->kind == 1; }
        // True when the row has an action.
        bool active() const { return m_row != nullptr && m_row->action != nullptr; }
        // True when the row is active and takes the key.
        bool verify(ZAZ_keypressId key) const;
        // Runs the row's action with the key when the row takes it; true when it ran.
        bool action(ZAZ_keypressId key) const;
        unsigned index() const { return m_index; }
        bool empty() const { return m_row == nullptr; }

    private:
        ZAZ_TestMenuItem* m_row;
        unsigned m_index;
    };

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
    // The row at the index; an empty item (carrying the index) past the last row or before the
    // first open.
    Item item(unsigned index) const;
    // The access code's checker, built with the PIN the porting layer gave when the menu object
    // was made.
    IVRATestMenuPinChecker& pinChecker() { return m_pinChecker; }

private:
    IVRATestMenu(const IVRATestMenu&) = delete;
    IVRATestMenu& operator=(const IVRATestMenu&) = delete;

    ZAZ_TestMenuDescriptor* m_menu;
    bool m_opened;
    bool m_open;
    ZAZ_TestMenuListenerPair m_callback;
    IVRATestMenuPinChecker m_pinChecker;
};

// The porting layer's call-back: tells the listener given as user data (none: nothing).
void ivraTestMenuExecuteCallback(uint32_t action, ZAZ_TestMenuActionData* data, void* userData);

#endif

// The porting layer's side of the hidden factory test menu: the items the middleware's dialog
// shows (a name, a value text, a kind, an action and a key verifier each), the listener through
// which the items tell the dialog to redraw, hide, show, press OK, start a timer or move the
// cursor, and the state the tests share.
#ifndef PORTING_SYSTEM_ZAZ_TEST_MENU_H
#define PORTING_SYSTEM_ZAZ_TEST_MENU_H

#include <cstdint>

enum { ZAZ_TEST_MENU_ITEMS = 16 };

// The key code the dialog passes to an item just before the cursor leaves it.
enum { ZAZ_TEST_MENU_LEAVE_KEY = 656 };

// What an item asks of the dialog.
enum {
    ZAZ_TEST_MENU_REDRAW = 0,     // the item's value changed
    ZAZ_TEST_MENU_SHOW = 1,
    ZAZ_TEST_MENU_HIDE = 2,       // so that the test picture is visible
    ZAZ_TEST_MENU_PRESS_OK = 3,   // pass OK to the selected item now
    ZAZ_TEST_MENU_TIMER = 4,      // pass OK to the selected item after parameter ms
    ZAZ_TEST_MENU_MOVE_CURSOR = 5
};

// One of the ZAZ_TEST_MENU_* actions above.
typedef uint32_t ZAZ_TestMenuAction;

struct ZAZ_TestMenuActionData {
    int32_t index;
    int32_t parameter;
};

typedef void (*ZAZ_TestMenuListenerFunction)(uint32_t action, ZAZ_TestMenuActionData* data, void* userData);
struct ZAZ_TestMenuListenerPair {
    ZAZ_TestMenuListenerFunction callback;
    void* userData;
};

typedef void (*ZAZ_TestMenuItemAction)(int index, int key, void* userData);
typedef bool (*ZAZ_TestMenuItemVerifier)(int key);

struct ZAZ_TestMenuItem {
    const char* name;
    const char* value;  // replaced by the item's code; the dialog reads it when it redraws
    int kind;           // 0 action, 1 two-state option
    ZAZ_TestMenuItemAction action;
    void* userData;
    ZAZ_TestMenuItemVerifier verifier;
};

// What ZAZ_TestMenuOpen gives the dialog.
struct ZAZ_TestMenuDescriptor {
    const char* title;
    uint32_t zero;
    uint32_t count;  // 16
    ZAZ_TestMenuItem* items;
};

// Opens the menu: the production command set, SCART on with RGB and 4:3, the network and USB
// callbacks, the item values; sets is_test_menu_open. Returns the menu.
ZAZ_TestMenuDescriptor* ZAZ_TestMenuOpen(const ZAZ_TestMenuListenerPair* pair, void* listener);
// Closes it: SCART on with RGB and 4:3, the network callback removed, the key verifier cleared,
// is_test_menu_open cleared. Returns 1 when the factory reset item asked for a reset.
int ZAZ_TestMenuClose(void);
// The removable-device event of the menu (forwarded to the production counter and to the
// callback registered before the menu's).
void removableDeviceCallback(void* data, int status, const char* name, int type, uint8_t drive, int fsType);
// The eth0 status of the IP monitor.
void onTestMenuNetworkStatus(const struct ZAZ_IPParams* info);

// The verifiers the items install.
bool onlySelect(int key);
bool onlyLeftAndUpDown(int key);
bool onlyRightAndUpDown(int key);
bool verifyTestMenuKey(int key);

// The menu as at start (tests).
void zaz_test_menu_reset(void);

// The shared state of the items.
void zaz_test_menu_set_listener(const ZAZ_TestMenuListenerPair* pair);
void zaz_test_menu_send_action(uint32_t action, int32_t index, int32_t parameter);
// Writes the item's value field, which the dialog reads from the descriptor.
void zaz_test_menu_set_value(int index, const char* value);
// The CVBS/RGB item's state: 1 CVBS, 0 RGB.
int zaz_test_menu_cvbs(void);
void zaz_test_menu_set_cvbs(int cvbs);
// The items (for the dialog and tests).
ZAZ_TestMenuItem* zaz_test_menu_items(void);
// The descriptor ZAZ_TestMenuOpen hands the dialog: the title and the items with their values.
const ZAZ_TestMenuDescriptor* zaz_test_menu_descriptor(void);

// Whether a screen of the UI watches the typed digits for the test-menu PIN itself and opens the
// menu's dialog on it (the first-time installation's TV type step does): a key watch of a receiver
// without that dialog then leaves the PIN to it. Off at start; any thread.
void zaz_test_menu_set_pin_watched_by_ui(bool watched);
bool zaz_test_menu_pin_watched_by_ui(void);

#endif

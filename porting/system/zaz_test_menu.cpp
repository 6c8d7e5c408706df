/*
 * Holds the factory test menu: its sixteen items, the actions behind them and the events that
 * change their texts. ZAZ_TestMenuOpen stores the dialog's listener, fills in the title and first
 * values, registers for network and removable-device events and returns the descriptor the dialog
 * works from. An action gets the item's index and a key, stores a result text with
 * zaz_test_menu_set_value and, where the dialog must act, sends it a request with
 * zaz_test_menu_send_action. Events arrive outside the actions, so the network texts and the
 * listener have their own locks and the simple flags are atomic. ZAZ_TestMenuClose restores SCART
 * and reports whether a factory reset was asked for.
 */
#include "porting/system/zaz_test_menu.h"

#include "porting/media/zaz_scart.h"
#include "porting/system/KeyVerifierManager.h"
#include "porting/system/Logger.h"
#include "porting/system/zaz_diagnostic.h"
#include "porting/system/zaz_drive_slots.h"
#include "porting/system/zaz_flashburner.h"
#include "porting/system/zaz_front_panel.h"
#include "porting/system/zaz_hardware_state.h"
#include "porting/system/zaz_ip.h"
#include "porting/system/zaz_keys.h"
#include "porting/system/zaz_power.h"
#include "porting/system/zaz_production_protocol.h"
#include "porting/system/zaz_production_test.h"
#include "porting/system/zaz_remote_control.h"
#include "porting/system/zaz_removable.h"
#include "porting/system/zaz_test_channels.h"
#include "porting/system/zaz_vcp.h"
#include "profile/ProfileAccessors.h"
#include "utilities/os/zidad_os.h"

#include <atomic>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace {

// LEAVE arrives in the same key argument as real keys. Most actions answer it by putting back
// their resting text, and the three SCART tests also return the output to its starting mode.
enum {
    KEY_UP = 522,
    KEY_DOWN = 523,
    KEY_LEFT = 524,
    KEY_RIGHT = 525,
    KEY_OK = 526,
    KEY_EXIT = 528,
    KEY_USER_3 = 649,
    LEAVE = ZAZ_TEST_MENU_LEAVE_KEY
};

std::mutex g_listenerLock;
ZAZ_TestMenuListenerPair g_listener = {nullptr, nullptr};
// 1 is CVBS, 0 RGB. The channel and disk tests read it through zaz_test_menu_cvbs to choose the
// SCART mode they start with.
std::atomic<int> g_cvbs{0};
// 1 after SCART was switched on ("SAT"), 0 after it was switched off ("TV").
std::atomic<int> g_tvSat{0};
std::atomic<int> g_aspect{0};
std::atomic<int> g_factoryResetRequested{0};
std::atomic<bool> g_usbAttached{false};
// The key callbacks receive only the key, so the item to write to is left here. Both key tests
// share it, which allows one of them at a time.
std::atomic<int> g_keyTestItem{0};

// The saved network status, the texts the items show from it, and the MAC text.
std::mutex g_networkLock;
bool g_networkConnected = false;
char g_networkAddress[ZAZ_IP_ADDRESS_SIZE] = "";
// Item 12 keeps a pointer into this buffer, not a copy, so it must be static. g_macValue serves
// item 13 in the same way.
char g_networkValue[ZAZ_IP_ADDRESS_SIZE] = "";
char g_macValue[32] = "";
char g_title[256] = "";

// The callback the removable-device layer had before the menu's, which the menu passes each
// event on to.
ZAZ_RemovableDeviceCallback g_previousRemovable = nullptr;
void* g_previousRemovableData = nullptr;

bool hasNonZeroDigit(const char* text) { return text != nullptr && strpbrk(text, "123456789") != nullptr; }

void redraw(int index) { zaz_test_menu_send_action(ZAZ_TEST_MENU_REDRAW, index, 0); }

// This is a command, not a query: it switches SCART on and tells whether that worked.
bool scartOn() { return ZAZ_ScartOnOff(0, 1) == 1; }

// Runs when the menu opens and when it closes, so a CVBS or 16:9 setting left by a test does not
// outlast the menu.
void scartDefaults() {
    ZAZ_ScartOnOff(0, 1);
    ZAZ_ScartSetVideoOutputMode(0, ZAZ_SCART_RGB);
    ZAZ_ScartSetAspectRatio(0, ZAZ_SCART_4X3);
}

// The same code can have another name on the remote control: 547 is "Up" here and "P+" in
// remoteKeyName. Both functions return string literals, which zaz_test_menu_set_value needs
// because it stores the pointer.
const char* frontPanelKeyName(int key) {
    switch (key) {
        case 543: return "Standby";
        case 547: return "Up";
        case 548: return "Down";
        case 682: return "Front Down";
        case 683: return "Front Up";
        default: return "INVALID";
    }
}

const char* remoteKeyName(int key) {
    static const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    // The digits are consecutive codes: 515 gives kDigits[3], "3".
    if (key >= 512 && key <= 521) return kDigits[key - 512];
    switch (key) {
        case 522: return "UP";
        case 523: return "DOWN";
        case 524: return "LEFT";
        case 525: return "RIGHT";
        case 527: return "Text";
        case 528: return "Exit";
        case 529: return "Red";
        case 530: return "Green";
        case 531: return "Yellow";
        case 532: return "Blue";
        case 533: return "Stop";
        case 534: return "Play";
        case 535: return "Pause";
        case 538: return "Rewind";
        case 539: return "Fast Forward";
        case 543: return "Standby";
        case 544: return "Vol+";
        case 545: return "Vol-";
        case 546: return "Mute";
        case 547: return "P+";
        case 548: return "P-";
        case 551: return "Audio";
        case 552: return "Aux";
        case 555: return "Favourites";
        case 556: return "i";
        case 557: return "Menu";
        case 558: return "Subtitle";
        case 559: return "Wide";
        case 560: return "Guide";
        case 561: return "Previous(P<P)";
        case 565: return "PIP";
        case 566: return "PIP+";
        case 567: return "PIP-";
        case 572: return "Swap";
        case 575: return "Lang/AD";
        case 579: return "Record";
        case 580: return "Timers";
        case 581: return "Lib";
        case 591: return "Media Browser";
        case 595: return "Options";
        case 620: return "Previous/Cancel";
        case 621: return "TV/Radio";
        case 622: return "Portal";
        default: return "INVALID";
    }
}

// Front-panel key test (item 0).
void testFrontPanelCallback(ZAZ_keypressId key, void*) {
    int index = g_keyTestItem;
    // These four codes end the test and are never shown as results. The panel's own Up and Down
    // have other codes, 547 and 548, and are reported by name.
    if (key == KEY_UP || key == KEY_DOWN || key == KEY_OK || key == KEY_USER_3) {
        zaz_test_menu_set_value(index, "Select");
        redraw(index);
        // The earlier key handler is put back before the pause, so keys pressed during it no
        // longer reach this test.
        ZAZ_RestorePreviousKeypressFunction();
        ZIDAD_Sleep(1000);
        Logger::log("Front panel key test ended.\n");
        zaz_test_menu_set_value(index, "OK");
        redraw(index);
        return;
    }
    const char* name = frontPanelKeyName(key);
    zaz_test_menu_set_value(index, name);
    redraw(index);
    Logger::log("Front panel: %s\n", name);
    sendReplyMessage(name);
}

void frontPanelKeyTest(int index, int key, void*) {
    if (key == LEAVE) {
        zaz_test_menu_set_value(index, "select");
        return;
    }
    // Stored before the callback is registered, so that the first key already finds the right
    // item.
    g_keyTestItem = index;
    ZAZ_RemoteRegisterKeypressFunction(testFrontPanelCallback, nullptr);
    // Starts at 0, so the text for OK is used unless the hardware reports type 11.
    int type = 0;
    ZAZ_HardwareGetState(0, &type);
    zaz_test_menu_set_value(index, type == 11 ? "IN PROGRESS (end on Select)" : "IN PROGRESS (press OK to end)");
    Logger::log("Front Panel Key Test In Progress. Press OK button to end.\n");
    Logger::log("item index is %ld\n", static_cast<long>(index));
}

void frontPanelDisplayTest(int index, int key, void*) {
    if (key == LEAVE) {
        zaz_test_menu_set_value(index, "select");
        return;
    }
    // Shows the same digit in all places, 0, 1111, 2222 up to 9999. The whole test runs inside the
    // action: ten pauses of 400 and one of 1800 hold the caller for 5800 in all before OK appears.
    for (int digit = 0; digit <= 9; ++digit) {
        int number = 1111 * digit;
        ZAZ_FrontPanelData data{ZAZ_FP_NUMBER, &number};
        ZAZ_FrontPanelDisplay(&data);
        ZIDAD_Sleep(400);
    }
    ZAZ_FrontPanelData blank{ZAZ_FP_BLANK, nullptr};
    ZAZ_FrontPanelDisplay(&blank);
    ZIDAD_Sleep(1800);
    zaz_test_menu_set_value(index, "OK");
    Logger::log("Front panel display test: OK\n");
}

// Remote-control test (item 2).
void testRemoteControlCallback(ZAZ_keypressId key, void*) {
    int index = g_keyTestItem;
    // OK ends the test and so has no entry in remoteKeyName. Up and Down are ordinary keys here,
    // unlike in the front-panel test.
    if (key == KEY_OK || key == KEY_USER_3) {
        zaz_test_menu_set_value(index, "OK (select)");
        redraw(index);
        Logger::log("OK (select)\n");
        sendReplyMessage("OK (select)");
        ZAZ_RestorePreviousKeypressFunction();
        ZIDAD_Sleep(1000);
        Logger::log("Remote Control test ended.\n");
        zaz_test_menu_set_value(index, "OK");
        redraw(index);
        return;
    }
    const char* name = remoteKeyName(key);
    zaz_test_menu_set_value(index, name);
    redraw(index);
    Logger::log("%s\n", name);
    sendReplyMessage(name);
}

void remoteControlTest(int index, int key, void*) {
    if (key == LEAVE) {
        zaz_test_menu_set_value(index, "select");
        return;
    }
    g_keyTestItem = index;
    ZAZ_RemoteRegisterKeypressFunction(testRemoteControlCallback, nullptr);
    zaz_test_menu_set_value(index, "IN PROGRESS (press OK to end)");
    Logger::log("Remote Control Test in progress. Press OK button to end.\n");
}

// Each press changes to the other mode. The flag flips before SCART is asked and stays flipped on
// NOK, so the next press tries the opposite mode. On leaving, SCART is touched only when the mode
// is CVBS.
void cvbsRgbTest(int index, int key, void*) {
    KeyVerifierManager::instance().change(nullptr);
    if (key == LEAVE) {
        if (g_cvbs) {
            scartOn();
            ZAZ_ScartSetVideoOutputMode(0, ZAZ_SCART_RGB);
            g_cvbs = 0;
        }
        zaz_test_menu_set_value(index, "RGB");
        return;
    }
    g_cvbs = g_cvbs ? 0 : 1;
    bool ok = scartOn() && ZAZ_ScartSetVideoOutputMode(0, g_cvbs ? ZAZ_SCART_CVBS : ZAZ_SCART_RGB) == 1;
    const char* value = ok ? (g_cvbs ? "CVBS" : "RGB") : "NOK";
    zaz_test_menu_set_value(index, value);
    Logger::log("CVBS/RGB Test: %s\n", value);
}

// Picks the rule from the present mode each time a key is checked: on RGB only Right can switch,
// on CVBS only Left. Up, Down and the leave key pass in both cases.
bool verifyCvbsRgb(int key) {
    KeyVerifierManager::instance().change(g_cvbs ? onlyLeftAndUpDown : onlyRightAndUpDown);
    return KeyVerifierManager::instance().verify(key);
}

// The flag changes only when SCART obeyed, so after a NOK the next press tries the same switch
// again. A failure in either direction falls through to the two NOK lines at the end.
void tvSatTest(int index, int key, void*) {
    KeyVerifierManager::instance().change(nullptr);
    if (key == LEAVE) {
        // Leaving while SCART is off switches it on again, so that the tests after this one have
        // an output.
        if (g_tvSat == 0 && scartOn()) g_tvSat = 1;
        zaz_test_menu_set_value(index, "SAT");
        return;
    }
    if (g_tvSat == 0) {
        if (scartOn()) {
            g_tvSat = 1;
            zaz_test_menu_set_value(index, "SAT");
            Logger::log("TV/SAT(8 Pin) Test: ON\n");
            return;
        }
    } else if (ZAZ_ScartOnOff(0, 0) == 1) {
        g_tvSat = 0;
        zaz_test_menu_set_value(index, "TV");
        Logger::log("TV/SAT(8 Pin) Test: OFF\n");
        return;
    }
    zaz_test_menu_set_value(index, "NOK");
    Logger::log("TV/SAT(8 Pin) Test: NOK\n");
}

bool verifyTvSat(int key) {
    KeyVerifierManager::instance().change(g_tvSat ? onlyLeftAndUpDown : onlyRightAndUpDown);
    return KeyVerifierManager::instance().verify(key);
}

// Works like cvbsRgbTest, with the aspect signal in place of the output mode: the flag flips
// first, and leaving returns to 4:3 only when 16:9 was set.
void aspectTest(int index, int key, void*) {
    KeyVerifierManager::instance().change(nullptr);
    if (key == LEAVE) {
        if (g_aspect) {
            scartOn();
            ZAZ_ScartSetAspectRatio(0, ZAZ_SCART_4X3);
            g_aspect = 0;
        }
        zaz_test_menu_set_value(index, "4:3");
        return;
    }
    g_aspect = g_aspect ? 0 : 1;
    bool ok = scartOn() && ZAZ_ScartSetAspectRatio(0, g_aspect ? ZAZ_SCART_16X9 : ZAZ_SCART_4X3) == 1;
    const char* value = ok ? (g_aspect ? "16:9" : "4:3") : "NOK";
    zaz_test_menu_set_value(index, value);
    Logger::log("Aspect Ratio(Pin 8) Test: %s\n", value);
}

bool verifyAspect(int key) {
    KeyVerifierManager::instance().change(g_aspect ? onlyLeftAndUpDown : onlyRightAndUpDown);
    return KeyVerifierManager::instance().verify(key);
}

// Serves both the item's own action and the device event, so a stick plugged in while the menu is
// open changes the text without a key press.
void usbUpdate(int index) {
    if (g_usbAttached) {
        zaz_test_menu_set_value(index, "Connected");
        Logger::log("USB Connected\n");
    } else {
        zaz_test_menu_set_value(index, "Not connected");
        Logger::log("USB disconnected\n");
    }
    redraw(index);
}

void usbTest(int index, int key, void*) {
    if (key == LEAVE) {
        zaz_test_menu_set_value(index, "select");
        return;
    }
    usbUpdate(index);
}

// Judges by the saved address alone and sends nothing over the network. The lock covers the whole
// action because the status callback can rewrite the address and the shown text meanwhile.
void networkTest(int index, int key, void*) {
    std::lock_guard<std::mutex> hold(g_networkLock);
    bool address = hasNonZeroDigit(g_networkAddress);
    if (key == LEAVE) {
        if (address) {
            snprintf(g_networkValue, sizeof g_networkValue, "%s", g_networkAddress);
            zaz_test_menu_set_value(index, g_networkValue);
        } else {
            zaz_test_menu_set_value(index, "Not connected");
        }
        return;
    }
    zaz_test_menu_set_value(index, address ? "OK" : "NOK");
    Logger::log(address ? "Network test: OK\n" : "Network test: NOK\n");
}

void macTest(int index, int key, void*) {
    if (key == LEAVE) return;
    const char* mac = ZAZ_DiagnosticGetMacAddress();
    if (mac != nullptr) {
        // Copied because the item goes on pointing at the text after this call.
        snprintf(g_macValue, sizeof g_macValue, "%s", mac);
        zaz_test_menu_set_value(index, g_macValue);
        Logger::log("%s\n", g_macValue);
    } else {
        zaz_test_menu_set_value(index, "NOK");
        Logger::log("NOK\n");
    }
}

// The key is not looked at, so leaving the item repeats the check instead of restoring "select".
void hdcpTest(int index, int, void*) {
    bool present = ZAZ_TestHDCPKey() == 1;
    zaz_test_menu_set_value(index, present ? "OK" : "NOK");
    Logger::log(present ? "HDCP test: OK\n" : "HDCP test: NOK\n");
}

void factoryResetItem(int index, int key, void*) {
    if (key == LEAVE) return;
    zaz_test_menu_set_value(index, "Resetting");
    // Nothing is reset here. The flag must be set before the simulated Exit key, because that key
    // may close the menu at once and ZAZ_TestMenuClose returns the flag to its caller.
    g_factoryResetRequested = 1;
    ZAZ_CallKeyPressFunction(KEY_EXIT);
}

// An item's action has no argument for the channel kind, so each kind gets a function of its own:
// channelItem<4> runs testChannel with kind 4, which is tuner 1 at 666000 kHz.
template <int Kind>
void channelItem(int index, int key, void* userData) {
    testChannel(index, key, userData, Kind);
}

// The position is the item's index, and other code relies on it: 3, 7 and 9 in onChannelTest, 10
// for the disk test, 11 for USB, 12 for the network and 13 for the MAC address. Moving an item
// means changing those numbers and kInitialValues too.
ZAZ_TestMenuItem g_items[ZAZ_TEST_MENU_ITEMS] = {
    {"Front panel key test", "select", 0, frontPanelKeyTest, nullptr, verifyTestMenuKey},
    {"Front panel display test", "select", 0, frontPanelDisplayTest, nullptr, verifyTestMenuKey},
    {"Remote Control Test", "select", 0, remoteControlTest, nullptr, verifyTestMenuKey},
    {"Pattern signal test", "select", 0, channelItem<2>, nullptr, verifyTestMenuKey},
    {"CVBS/RGB (pin16) test", "RGB", 1, cvbsRgbTest, nullptr, verifyCvbsRgb},
    {"TV / Sat (pin 8) test", "SAT", 1, tvSatTest, nullptr, verifyTvSat},
    {"4:3/16:9 (pin 8) test", "4:3", 1, aspectTest, nullptr, verifyAspect},
    {"Tuner 1 UHF Tuning Test", "select", 0, channelItem<0>, nullptr, verifyTestMenuKey},
    {"Tuner 2 UHF Tuning Test", "select", 0, channelItem<4>, nullptr, verifyTestMenuKey},
    {"HD Tuning Test T2 (Tuner 1)", "select", 0, channelItem<3>, nullptr, verifyTestMenuKey},
    {"HDD read/write test", "select", 0, hddTest, nullptr, verifyTestMenuKey},
    {"USB test", "select", 0, usbTest, nullptr, verifyTestMenuKey},
    {"Network test", "select", 0, networkTest, nullptr, verifyTestMenuKey},
    {"MAC address test", "select", 0, macTest, nullptr, verifyTestMenuKey},
    {"HDCP test", "select", 0, hdcpTest, nullptr, verifyTestMenuKey},
    {"Factory reset", "select", 0, factoryResetItem, nullptr, verifyTestMenuKey},
};

const char* const kInitialValues[ZAZ_TEST_MENU_ITEMS] = {"select", "select", "select", "select", "RGB", "SAT",
                                                         "4:3", "select", "select", "select", "select", "select",
                                                         "select", "select", "select", "select"};

// Points at the static title and items, so the pointer given to the dialog stays valid and shows
// later changes.
ZAZ_TestMenuDescriptor g_descriptor = {g_title, 0, ZAZ_TEST_MENU_ITEMS, g_items};

void buildTitle() {
    char version[32] = "";
    int software = ZAZ_SoftwareVersion();
    // The version is read as hexadecimal digits: 0x0312 becomes "3.12.0". With 0 the text stays
    // empty and the title shows just "v".
    if (software != 0) snprintf(version, sizeof version, "%x.%02x.0", static_cast<unsigned>(software) >> 8, software & 0xFF);
    unsigned lowPower = ZAZ_LowPowerModeQueryVersion();
    char lpm[32];
    // The last decimal digit is the minor number: 27 becomes "2.7".
    snprintf(lpm, sizeof lpm, "%u.%u", lowPower / 10, lowPower % 10);
    char versions[96];
    snprintf(versions, sizeof versions, "sw ver: v%s  lpm ver: v%s", version, lpm);
    char dcf[128] = "";
    Profile_GetDcfName(dcf);
    char remote[21] = "";
    Profile_GetRemoteControllerType(remote, sizeof remote);
    snprintf(g_title, sizeof g_title, "%s  %s  dcf name: %s  remote type: %s", "Test Menu (Q3318)", versions, dcf, remote);
}

// The earlier callback gets its own saved data pointer, not the one registered for the menu.
void removableEvent(void* data, ZAZ_RemovableDeviceStatus status, const char* name, ZAZ_RemovableDeviceType type,
                    uint8_t drive, fs_type_t fsType) {
    removableDeviceCallback(data, status, name, type, drive, fsType);
    if (g_previousRemovable != nullptr) g_previousRemovable(g_previousRemovableData, status, name, type, drive, fsType);
}

}  // namespace

// Refuses the leave key too, unlike the two rules below.
bool onlySelect(int key) { return key == KEY_OK; }

bool onlyLeftAndUpDown(int key) { return key == KEY_LEFT || key == KEY_UP || key == KEY_DOWN || key == LEAVE; }

bool onlyRightAndUpDown(int key) { return key == KEY_RIGHT || key == KEY_UP || key == KEY_DOWN || key == LEAVE; }

// Asks whichever rule is set at the moment, so the OK-only rule of the disk test holds for every
// item that uses this check.
bool verifyTestMenuKey(int key) { return KeyVerifierManager::instance().verify(key); }

void removableDeviceCallback(void*, int status, const char*, int, uint8_t, int) {
    removableDeviceCallbackVCP(nullptr, status);
    // Any status other than disconnected counts as attached.
    g_usbAttached = status != ZAZ_REMOVABLE_DISCONNECTED;
    usbUpdate(11);
}

void onTestMenuNetworkStatus(const ZAZ_IPParams* info) {
    if (info == nullptr) return;
    bool connected = info->link != 0 && info->ipAddress[0] != '\0';
    {
        std::lock_guard<std::mutex> hold(g_networkLock);
        // Repeated reports of the same state end here, without a log line or a redraw. A new
        // address on a live connection goes on, as does any change between connected and not.
        if (connected == g_networkConnected && (!connected || strcmp(g_networkAddress, info->ipAddress) == 0)) return;
        g_networkConnected = connected;
        snprintf(g_networkAddress, sizeof g_networkAddress, "%s", connected ? info->ipAddress : "");
        if (connected) {
            snprintf(g_networkValue, sizeof g_networkValue, "%s", g_networkAddress);
            zaz_test_menu_set_value(12, g_networkValue);
            Logger::log("%s\n", g_networkValue);
        } else {
            zaz_test_menu_set_value(12, "Not connected");
            Logger::log("Network not connected\n");
        }
    }
    // Sent after the lock is released: a listener that reacts by running networkTest would
    // otherwise wait for g_networkLock on the thread that holds it.
    redraw(12);
}

ZAZ_TestMenuDescriptor* ZAZ_TestMenuOpen(const ZAZ_TestMenuListenerPair* pair, void*) {
    openVCP();
    // The listener is in place before the network and removable-device callbacks are registered,
    // so a redraw from their first event reaches the dialog.
    zaz_test_menu_set_listener(pair);
    buildTitle();
    scartDefaults();
    zazTestMenuRegister("eth0", onTestMenuNetworkStatus);
    {
        std::lock_guard<std::mutex> hold(g_networkLock);
        if (hasNonZeroDigit(g_networkAddress)) {
            snprintf(g_networkValue, sizeof g_networkValue, "%s", g_networkAddress);
            zaz_test_menu_set_value(12, g_networkValue);
        } else {
            zaz_test_menu_set_value(12, g_networkConnected ? "NOK" : "Disconnected");
        }
    }
    const char* mac = ZAZ_DiagnosticGetMacAddress();
    if (mac != nullptr) {
        snprintf(g_macValue, sizeof g_macValue, "%s", mac);
        zaz_test_menu_set_value(13, g_macValue);
    } else {
        zaz_test_menu_set_value(13, "NOK");
    }
    // The menu's callback comes first; the one registered before it still hears every event.
    if (zaz_removable_slots[0].callback != removableEvent) {
        // Closing the menu does not take removableEvent out, so on a second opening it can still
        // be in the slot. Saving it as the previous callback would make it call itself without
        // end.
        g_previousRemovable = zaz_removable_slots[0].callback;
        g_previousRemovableData = zaz_removable_slots[0].callbackData;
    }
    ZAZ_RemovableDeviceInit(nullptr, removableEvent);
    is_test_menu_open = 1;
    return &g_descriptor;
}

int ZAZ_TestMenuClose(void) {
    scartDefaults();
    zazTestMenuDeregister();
    KeyVerifierManager::instance().change(nullptr);
    is_test_menu_open = 0;
    // 1 when the factory reset item was chosen; the reset is left to the caller.
    return g_factoryResetRequested;
}

void zaz_test_menu_set_listener(const ZAZ_TestMenuListenerPair* pair) {
    std::lock_guard<std::mutex> hold(g_listenerLock);
    // The pair is copied, so the caller's structure may go away, but what userData points to must
    // live as long as the listener is set. Null removes the listener.
    g_listener = pair != nullptr ? *pair : ZAZ_TestMenuListenerPair{nullptr, nullptr};
}

void zaz_test_menu_send_action(uint32_t action, int32_t index, int32_t parameter) {
    ZAZ_TestMenuListenerPair listener;
    {
        std::lock_guard<std::mutex> hold(g_listenerLock);
        // Copied under the lock and called outside it, so the callback may itself set a listener
        // or send an action. A call already under way can still reach a listener that has just
        // been replaced.
        listener = g_listener;
    }
    if (listener.callback == nullptr) return;
    // Lives on the stack, so the listener must copy what it needs after it returns.
    ZAZ_TestMenuActionData data{index, parameter};
    listener.callback(action, &data, listener.userData);
}

// The value goes into the item itself, where the dialog reads it when it redraws. The word is
// replaced whole: a dialog reading it on another thread sees the old text or the new one.
void zaz_test_menu_set_value(int index, const char* value) {
    // An index outside the table is ignored. The value's text is not copied: it must be a literal
    // or a static buffer, never a local array.
    if (index < 0 || index >= ZAZ_TEST_MENU_ITEMS) return;
    __atomic_store_n(&g_items[index].value, value, __ATOMIC_RELEASE);
}

int zaz_test_menu_cvbs(void) { return g_cvbs; }

// Changes only the flag; SCART itself follows when the next channel or disk test starts.
void zaz_test_menu_set_cvbs(int cvbs) { g_cvbs = cvbs != 0 ? 1 : 0; }

ZAZ_TestMenuItem* zaz_test_menu_items(void) { return g_items; }

const ZAZ_TestMenuDescriptor* zaz_test_menu_descriptor(void) { return &g_descriptor; }

// Resets the menu's own state without unregistering any callback or switching SCART.
void zaz_test_menu_reset(void) {
    zaz_test_menu_set_listener(nullptr);
    for (int i = 0; i < ZAZ_TEST_MENU_ITEMS; ++i) zaz_test_menu_set_value(i, kInitialValues[i]);
    g_cvbs = 0;
    g_tvSat = 0;
    g_aspect = 0;
    g_factoryResetRequested = 0;
    g_usbAttached = false;
    {
        std::lock_guard<std::mutex> hold(g_networkLock);
        g_networkConnected = false;
        // An empty string is enough: the next connected report differs from the saved state and is
        // shown.
        g_networkAddress[0] = '\0';
    }
    g_previousRemovable = nullptr;
    g_previousRemovableData = nullptr;
    KeyVerifierManager::instance().change(nullptr);
    is_test_menu_open = 0;
}

namespace {
// Only stored and handed out here; no item uses it, and zaz_test_menu_reset leaves it as it is.
std::atomic<bool> s_pinWatchedByUi{false};
}  // namespace

void zaz_test_menu_set_pin_watched_by_ui(bool watched) { s_pinWatchedByUi.store(watched); }

bool zaz_test_menu_pin_watched_by_ui(void) { return s_pinWatchedByUi.load(); }

#include "porting/system/zaz_remote_control.h"

#include "platform/chip/ChipResult.h"
#include "platform/chip/IrInput.h"
#include "porting/media/zaz_osd.h"
#include "porting/system/zaz_front_panel.h"
#include "porting/system/zaz_production_protocol.h"
#include "porting/system/zaz_virtual_remote.h"
#include "profile/ProfileAccessors.h"
#include "utilities/StepClock.h"
#include "utilities/os/zidad_debug.h"
#include "utilities/os/zidad_os.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

namespace {

enum { REPEAT_MODES = ZAZ_KEY_NONE + 1, REMOTE_TYPE_SIZE = 21 };

// The IR key state: what the IR call-back compares each event with. Written only on the IR
// receiver's thread (and at start-up before the receiver opens).
struct IrKeyState {
    uint32_t lastUpper = 0;
    ZAZ_keypressId lastKey = ZAZ_KEY_NONE;
    unsigned repeatCounter = 0;
    ZIDAD_Time_t lastTime = 0;
};

IrKeyState g_state;
// Serialises delivery and registration; null until ZAZ_RemoteInit.
std::atomic<ZIDAD_Semaphore> g_semaphore(nullptr);
std::atomic<IrInput*> g_input(nullptr);

// The key map: row 0 for every remote, row 1 for the second table of two-table remotes.
std::mutex g_mapLock;
uint8_t g_keyMap[2][ZAZ_RC_KEY_MAP_ENTRIES];
bool g_twoTables = false;
std::atomic<uint16_t> g_systemAddress(ZAZ_RC_DEFAULT_SYSTEM_ADDRESS);

std::atomic<int32_t> g_repeatModes[REPEAT_MODES];

// Shared with the long-press threads: the time and key of the latest IR event.
std::atomic<ZIDAD_Time_t> tmp_time(0);
std::atomic<ZAZ_keypressId> last_keypress_id(ZAZ_KEY_NONE);

// One long-press generator per my-button key: its thread takes a count of the signal per IR
// event of the key.
struct LongPress {
    ZAZ_keypressId key;
    ZAZ_keypressId longKey;
    const char* threadName;
    StepClock::Signal events;
};

LongPress g_longPress[2] = {
    {ZAZ_KEY_MYBUTTON, ZAZ_KEY_LONG_MYBUTTON, "Long mybutton callback generator thread", {}},
    {ZAZ_KEY_MYBUTTON2, ZAZ_KEY_LONG_MYBUTTON2, "Long mybutton2 callback generator thread", {}},
};

const unsigned kLongPressMs = 5000;

void callKeypress(ZAZ_keypressId key) {
    ZAZ_KeypressCallback callback = zaz_keys_current_callback();
    if (callback.function != nullptr) callback.function(key, callback.data);
}

// Waits for the events of its key; reports a short press on release, or the long key once when a
// hold lasts kLongPressMs. A hold is over when no newer event has come 120 ms after the last one.
// It counts on the StepClock, of which it is a participant.
void longPressThread(void* argument) {
    LongPress& press = *static_cast<LongPress*>(argument);
    StepClock& clock = StepClock::instance();
    bool holding = false;
    bool longReported = false;
    bool released = false;
    ZIDAD_Time_t pressStart = 0;
    ZIDAD_Time_t releasedAt = 0;
    for (;;) {
        clock.wait(press.events);
        ZIDAD_Time_t eventTime = tmp_time.load();
        // A thread that ran behind the repeats finds their signals still counted after the
        // release: events of the hold already reported are no new press.
        if (released && eventTime == releasedAt) continue;
        released = false;
        if (!holding) {
            holding = true;
            pressStart = eventTime;
        }
        ZIDAD_Time_t now = clock.now();
        uint32_t elapsed = ZIDAD_TimeSubtract(now, eventTime);
        clock.sleepUntil(ZIDAD_TimeAdd(elapsed <= 100 ? eventTime : now, 120));
        ZIDAD_Time_t latest = tmp_time.load();
        if (latest != eventTime) {
            // A newer event: the key is still held (its count waits on the signal).
            if (!longReported && ZIDAD_TimeSubtract(latest, pressStart) >= kLongPressMs) {
                longReported = true;
                callKeypress(press.longKey);
            }
            continue;
        }
        if (!longReported) callKeypress(last_keypress_id.load());
        longReported = false;
        holding = false;
        released = true;
        releasedAt = eventTime;
    }
}

bool repeatCandidate(ZAZ_keypressId key, ZIDAD_Time_t now) {
    int32_t since = static_cast<int32_t>(ZIDAD_TimeSubtract(now, g_state.lastTime));
    return key == g_state.lastKey && since > -250 && since < 250;
}

// Under the semaphore: the test station's reply or the debug line, then the call-back.
void deliver(ZAZ_keypressId key) {
    ZIDAD_Semaphore semaphore = g_semaphore.load();
    ZIDAD_SemaphoreWait(semaphore);
    if (is_test_menu_open.load() != 0 && key >= ZAZ_KEY_ZERO && key <= ZAZ_KEY_LAST_NAMED) {
        sendReplyMessage(zaz_key_short_name(key));
    } else if (const char* name = zaz_key_profile_name(key)) {
        ZIDAD_DebugPrintf("-> key_code:%d  [%s]\n", key, name);
    }
    callKeypress(key);
    ZIDAD_SemaphoreSignal(semaphore);
}

// One IR event: the code split into command, address and upper byte, mapped, filtered for
// repeats and delivered.
void handleEvent(uint32_t code, bool preambleB) {
    unsigned command = (code & 0x3Fu) + (preambleB ? 64u : 0u);
    unsigned address = (code >> 6) & 0x1Fu;
    uint32_t upper = (code >> 8) & 0xFFu;
    uint16_t systemAddress = g_systemAddress.load();
    ZAZ_keypressId key;
    bool twoTables;
    {
        std::lock_guard<std::mutex> lock(g_mapLock);
        twoTables = g_twoTables;
    }
    if (!twoTables) {
        key = mapPradikKey(command, 0);
    } else if (address == systemAddress) {
        key = mapPradikKey(command, 1);
    } else if (address == 6) {
        key = mapPradikKey(command, 1);
        if (key != ZAZ_KEY_NONE) address = systemAddress;
    } else {
        key = g_state.lastKey;
    }
    ZIDAD_Time_t now = StepClock::instance().now();
    tmp_time.store(now);
    last_keypress_id.store(key);

    bool deliverIt = address == systemAddress && key != ZAZ_KEY_NONE;
    if (deliverIt && (key == ZAZ_KEY_MYBUTTON || key == ZAZ_KEY_MYBUTTON2)) {
        StepClock::instance().give(g_longPress[key == ZAZ_KEY_MYBUTTON ? 0 : 1].events);
        deliverIt = false;
    } else if (deliverIt && repeatCandidate(key, now)) {
        ++g_state.repeatCounter;
        int32_t mode = g_repeatModes[key].load();
        bool sameUpper = upper == g_state.lastUpper;
        if (mode == 0) {
            deliverIt = !sameUpper;
        } else if (mode == 1) {
            deliverIt = !(sameUpper && g_state.repeatCounter < 2);
        }
    }
    if (deliverIt) {
        g_state.repeatCounter = 0;
        deliver(key);
    }
    g_state.lastTime = now;
    g_state.lastUpper = upper;
    g_state.lastKey = key;
}

// The IR receiver's data-ready call-back: takes the events one at a time until none is left.
void zaz_rc_Callback(void* context, int) {
    IrInput* input = static_cast<IrInput*>(context);
    for (;;) {
        IrInput::Event event;
        unsigned count = 0;
        int result = input->getEvents(&event, 1, &count);
        if (count == 0) break;
        bool preambleB = false;
        input->getPreambleStatus(&preambleB);
        handleEvent(event.code, preambleB);
        if (result != CHIP_OK) break;
    }
}

// Reads the remote's key codes and the virtual remote's codes from the hardware profile.
void ProfileLoadKeyDefinitions() {
    char type[REMOTE_TYPE_SIZE] = {};
    char vrType[REMOTE_TYPE_SIZE] = {};
    Profile_GetRemoteControllerType(type, sizeof type);
    Profile_GetVirtualRemoteControllerType(vrType, sizeof vrType);
    std::lock_guard<std::mutex> lock(g_mapLock);
    memset(g_keyMap, 0xFF, sizeof g_keyMap);
    g_twoTables = strncmp(type, ZAZ_RC_TWO_TABLE_PREFIX, strlen(ZAZ_RC_TWO_TABLE_PREFIX)) == 0;
    if (g_twoTables) {
        g_systemAddress.store(0);
        for (unsigned i = 0; i < ZAZ_PROFILE_KEY_COUNT; ++i) {
            g_keyMap[1][i] = static_cast<uint8_t>(Profile_GetRemoteControllerCode("Vorle_Vcr", key_names[i]));
        }
    }
    for (unsigned i = 0; i < ZAZ_PROFILE_KEY_COUNT; ++i) {
        g_keyMap[0][i] = static_cast<uint8_t>(Profile_GetRemoteControllerCode(type, key_names[i]));
        zaz_vr_set_code(i, Profile_GetVirtualRemoteControllerCode(vrType, key_names[i]));
    }
    ZIDAD_DebugPrintf("ZAZ_RC INFO: %s() ", "ProfileLoadKeyDefinitions");
    ZIDAD_DebugPrintf("Is PVR Supported:[%d]\n", Profile_IsRemoteControlTypePVR());
}

template <ZAZ_keypressId Key>
void keyCommand(void*) {
    ZAZ_CallKeyPressFunction(Key);
}

void clearOsdCommand(void*) {
    zaz_clear_all_osd();
    ZAZ_CallKeyPressFunction(ZAZ_KEY_EXIT);
}

void testMenuCommand(void*) { zaz_type_test_menu_pin(0); }

// "key_repeat": the keys whose held press repeats, by key id ("none" when no key repeats).
void keyRepeatCommand(void*) {
    std::string keys;
    for (int key = 0; key < REPEAT_MODES; ++key) {
        if (g_repeatModes[key].load() != 0) keys += " " + std::to_string(key);
    }
    ZIDAD_DebugPrintf("key repeat on:%s\n", keys.empty() ? " none" : keys.c_str());
}

struct ConsoleKey {
    const char* name;
    const char* help;
    ZIDAD_DebugHandler handler;
};

const ConsoleKey kConsoleKeys[] = {
    {"key_key0", "RC key -digit 0-", keyCommand<512>},
    {"key_key1", "RC key -digit 1-", keyCommand<513>},
    {"key_key2", "RC key -digit 2-", keyCommand<514>},
    {"key_key3", "RC key -digit 3-", keyCommand<515>},
    {"key_key4", "RC key -digit 4-", keyCommand<516>},
    {"key_key5", "RC key -digit 5-", keyCommand<517>},
    {"key_key6", "RC key -digit 6-", keyCommand<518>},
    {"key_key7", "RC key -digit 7-", keyCommand<519>},
    {"key_key8", "RC key -digit 8-", keyCommand<520>},
    {"key_key9", "RC key -digit 9-", keyCommand<521>},
    {"key_up", "RC key -up-", keyCommand<522>},
    {"key_down", "RC key -down-", keyCommand<523>},
    {"key_left", "RC key -left-", keyCommand<524>},
    {"key_right", "RC key -right-", keyCommand<525>},
    {"key_ok", "RC key -ok-", keyCommand<526>},
    {"key_text", "RC key -text-", keyCommand<527>},
    {"key_keyexit", "RC key -exit-", keyCommand<528>},
    {"key_red", "RC key -red-", keyCommand<529>},
    {"key_green", "RC key -green-", keyCommand<530>},
    {"key_yellow", "RC key -yellow-", keyCommand<531>},
    {"key_blue", "RC key -blue-", keyCommand<532>},
    {"key_stby", "RC key -power-", keyCommand<543>},
    {"key_volup", "RC key -volume up-", keyCommand<544>},
    {"key_voldown", "RC key -volume down-", keyCommand<545>},
    {"key_mute", "RC key -mute-", keyCommand<546>},
    {"key_progup", "RC key -program up-", keyCommand<547>},
    {"key_progdown", "RC key -program down-", keyCommand<548>},
    {"key_favourites", "RC key -favourites-", keyCommand<555>},
    {"key_info", "RC key -info-", keyCommand<556>},
    {"key_menu", "RC key -menu-", keyCommand<557>},
    {"key_subtitles", "RC key -subtitles-", keyCommand<558>},
    {"key_guide", "RC key -guide-", keyCommand<560>},
    {"key_previous", "RC key -previous-", keyCommand<561>},
    {"key_record", "RC key -record-", keyCommand<579>},
    {"key_rewind", "RC key -rewind-", keyCommand<538>},
    {"key_play", "RC key -play-", keyCommand<534>},
    {"key_fforward", "RC key -fforward-", keyCommand<539>},
    {"key_pause", "RC key -pause-", keyCommand<535>},
    {"key_stop", "RC key -stop-", keyCommand<533>},
    {"key_timers", "RC key -timers-", keyCommand<580>},
    {"key_library", "RC key -library-", keyCommand<581>},
    {"key_format", "RC key -format- (aka WIDE)", keyCommand<559>},
    {"key_mode", "RC key -mode- (aka AUX)", keyCommand<552>},
    {"key_language", "RC key -language-", keyCommand<575>},
    {"clearOSD", "Clear OSD-", clearOsdCommand},
    {"key_go_first_item", "Go to first UI Item (user_a)", keyCommand<656>},
    {"key_go_first_item_group", "Go to first UI Item Group (user_b)", keyCommand<657>},
    {"testmenu", "Enter test menu (from FTI)", testMenuCommand},
};

bool isSupported(ZAZ_keypressId key) {
    static const ZAZ_keypressId kSingles[] = {538, 539, 550, 551, 553, 588, 589, 620};
    if ((key >= 512 && key <= 535) || (key >= 543 && key <= 548) || (key >= 556 && key <= 560) ||
        (key >= 576 && key <= 578)) {
        return true;
    }
    for (ZAZ_keypressId single : kSingles) {
        if (key == single) return true;
    }
    return false;
}

}  // namespace

ZAZ_keypressId mapPradikKey(unsigned command, unsigned row) {
    if (row >= 2 || command == 255) return ZAZ_KEY_NONE;
    std::lock_guard<std::mutex> lock(g_mapLock);
    for (unsigned i = 0; i < ZAZ_RC_KEY_MAP_ENTRIES; ++i) {
        if (g_keyMap[row][i] == command) return ZAZ_KEY_ZERO + static_cast<ZAZ_keypressId>(i);
    }
    return ZAZ_KEY_NONE;
}

uint16_t zaz_rc_system_address(void) { return g_systemAddress.load(); }

int ZAZ_RemoteInit(void) {
    char type[REMOTE_TYPE_SIZE] = {};
    Profile_GetRemoteControllerType(type, sizeof type);
    if (strcmp(type, ZAZ_RC_MODEL_SYSTEM_27) == 0) {
        g_systemAddress.store(27);
    } else if (strcmp(type, ZAZ_RC_MODEL_SYSTEM_14) == 0) {
        g_systemAddress.store(14);
    } else {
        g_systemAddress.store(ZAZ_RC_DEFAULT_SYSTEM_ADDRESS);
    }
    // The threads, the receiver and the console keys once per run: a second start-up of the
    // remote reloads its key map only.
    static bool started = false;
    bool first = !started;
    if (first) {
        started = true;
        // Each thread's signal exists before the thread runs, so that no press is lost while it
        // starts.
        for (LongPress& press : g_longPress) {
            StepClock::instance().threadStarting();
            if (ZIDAD_ThreadCreate(longPressThread, &press, 0, 2, press.threadName) == nullptr) {
                StepClock::instance().threadNotStarted();
            }
        }
    }
    ProfileLoadKeyDefinitions();
    if (first) {
        for (auto& mode : g_repeatModes) mode.store(0);
        IrInput::Settings settings;
        IrInput::getDefaultSettings(&settings);
        settings.repeatFilterTime = ZAZ_RC_REPEAT_FILTER_MS;
        settings.mode = IrInput::MODE_RC5;
        settings.dataReady = ChipCallback{zaz_rc_Callback, &IrInput::instance(), 0};
        g_state.lastUpper = 0;
        g_state.lastKey = ZAZ_KEY_NONE;
        g_state.repeatCounter = 0;
        g_semaphore.store(ZIDAD_SemaphoreCreate(1));
        zaz_keys_clear_callbacks();
        // A receiver that cannot be opened leaves a null handle: no event ever arrives.
        if (IrInput::instance().open(0, settings)) g_input.store(&IrInput::instance());
        for (const ConsoleKey& key : kConsoleKeys) {
            ZIDAD_RegisterCommand(key.name, key.help, key.handler, ZIDAD_DEBUG_PARAM_NONE);
        }
        ZIDAD_RegisterCommand("key_repeat", "Show the keys whose held press repeats", keyRepeatCommand, ZIDAD_DEBUG_PARAM_NONE);
    }
    if (Profile_GetVirtualRemoteSupportEnabled() != 0) ZAZ_VirtualRemoteInit();
    return 1;
}

void ZAZ_RemoteRegisterKeypressFunction(ZAZ_KeypressFunction callback, void* data) {
    ZIDAD_Semaphore semaphore = g_semaphore.load();
    if (semaphore == nullptr) return;
    ZIDAD_SemaphoreWait(semaphore);
    zaz_keys_install_callback(ZAZ_KeypressCallback{callback, data});
    ZAZ_FrontPanelRegisterKeypressFunction(callback, data);
    ZIDAD_SemaphoreSignal(semaphore);
}

int ZAZ_RestorePreviousKeypressFunction(void) {
    if (g_semaphore.load() == nullptr) {
        ZIDAD_DebugOut("No mutex - can't restore ir callback.\n", 0);
        return 0;
    }
    if (zaz_keys_current_callback().function == nullptr) {
        ZIDAD_DebugOut("IR CALLBACK is NULL.\n", 0);
        return 0;
    }
    zaz_keys_restore_previous_callback();
    ZAZ_FrontPanelRestorePreviousKeypressFunction();
    return 1;
}

int ZAZ_KeyRepeatOn(ZAZ_keypressId key) {
    if (key >= 0 && key < REPEAT_MODES) g_repeatModes[key].store(1);
    return 1;
}

int ZAZ_KeyRepeatOff(ZAZ_keypressId key) {
    if (key >= 0 && key < REPEAT_MODES) g_repeatModes[key].store(0);
    return 1;
}

int ZAZ_IsKeyRepeatOn(ZAZ_keypressId key) { return key >= 0 && key < REPEAT_MODES ? g_repeatModes[key].load() : 0; }

int ZAZ_SetKeyRepeatParameters(int, int) { return 0; }

int ZAZ_SetRCSystemCode(int) { return 1; }

int ZAZ_IsKeySupported(ZAZ_keypressId key) { return isSupported(key) ? 1 : 0; }

int ZAZ_RemoteNonLinearPlaybackKeysSupported(void) { return 1; }

void ZAZ_RemoteReReadHWConfig(void) {}

IrInput* zaz_rc_get_ir_handle(void) { return g_input.load(); }

// Key ids and key delivery: the key vocabulary every key source of the receiver shares (the
// infrared remote, the front panel, the network virtual remote, the console's test keys and the
// automated test tool), the one key-press call-back the middleware registers, and the
// virtual-remote code table.
//
// The call-back may be called from many threads at once: the IR receiver's thread and the two
// long-press threads of the remote control, the virtual remote's key thread, the front panel's key
// thread and the console thread. It must not block for long; a receiver posts a message to its
// own queue and returns.
#ifndef PORTING_SYSTEM_ZAZ_KEYS_H
#define PORTING_SYSTEM_ZAZ_KEYS_H

#include <cstdint>

typedef int ZAZ_keypressId;

// The key ids the porting layer itself names.
enum {
    ZAZ_KEY_ZERO = 512,  // the digits 0 to 9 are 512 to 521
    ZAZ_KEY_UP = 522,
    ZAZ_KEY_DOWN = 523,
    ZAZ_KEY_LEFT = 524,
    ZAZ_KEY_RIGHT = 525,
    ZAZ_KEY_SELECT = 526,
    ZAZ_KEY_EXIT = 528,
    ZAZ_KEY_POWER = 543,
    ZAZ_KEY_PROGRAM_UP = 547,
    ZAZ_KEY_PROGRAM_DOWN = 548,
    ZAZ_KEY_MYBUTTON = 605,
    ZAZ_KEY_LONG_MYBUTTON = 606,
    ZAZ_KEY_MYBUTTON2 = 607,
    ZAZ_KEY_LONG_MYBUTTON2 = 608,
    ZAZ_KEY_LAST_REMOTE = 627,  // the last id with a profile key name
    ZAZ_KEY_FRONT_DOWN = 682,
    ZAZ_KEY_FRONT_UP = 683,
    ZAZ_KEY_LAST_NAMED = 688,
    ZAZ_KEY_NONE = 715
};

enum { ZAZ_KEY_NAME_COUNT = 177, ZAZ_PROFILE_KEY_COUNT = 116 };

struct ZAZ_KeyName {
    ZAZ_keypressId id;
    const char* name;
};

// The short names of the ids 512 to 688 (factory test replies, debug output), and the profile key
// names of the ids 512 to 627 (the value names of the keys' codes in the hardware profile).
extern const ZAZ_KeyName keypress_table[ZAZ_KEY_NAME_COUNT];
extern const char* const key_names[ZAZ_PROFILE_KEY_COUNT];

// The short name of a key id; null outside 512 to 688.
const char* zaz_key_short_name(ZAZ_keypressId key);
// The profile key name of a key id; null outside 512 to 627.
const char* zaz_key_profile_name(ZAZ_keypressId key);

// The key-press call-back: (key, the data registered with it); its result is not used.
typedef void (*ZAZ_KeypressFunction)(ZAZ_keypressId key, void* data);

struct ZAZ_KeypressCallback {
    ZAZ_KeypressFunction function;
    void* data;
};

// The registered pair and the one before it (kept one level deep). Registration and restore are
// the remote control's (zaz_remote_control.h); these only read and write the pairs.
ZAZ_KeypressCallback zaz_keys_current_callback();
ZAZ_KeypressCallback zaz_keys_previous_callback();
// Installs the pair, the current one becoming the previous one.
void zaz_keys_install_callback(ZAZ_KeypressCallback callback);
// Installs the previous pair again (it stays the previous one).
void zaz_keys_restore_previous_callback();
// Both pairs empty (start-up and tests).
void zaz_keys_clear_callbacks();

// Delivers a key as if pressed: 0 when no call-back is installed; else prints
// "-> key_code:%d  [%s]\n" with the profile key name for ids 512 to 627, calls the call-back with
// the key and its data, and returns 1.
int ZAZ_CallKeyPressFunction(ZAZ_keypressId key);

// The virtual-remote code table: entry i is the code of key 512 + i (255 until filled from the
// hardware profile at ZAZ_RemoteInit).
int32_t zaz_vr_code(unsigned index);
void zaz_vr_set_code(unsigned index, int32_t code);

#endif

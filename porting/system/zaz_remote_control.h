// The infrared remote control: RC-5 frames from the chip's IR receiver become key ids through the
// key map that the hardware profile gives for the remote's model; repeats of a held key are
// dropped or thinned out; holds of the two my-button keys (605, 607) become the long-press keys
// 606 and 608; every key goes to the one key-press call-back (zaz_keys.h). The remote control also
// registers the console's test keys ("key_ok", ...) and starts the virtual remote when the
// software profile enables it.
//
// Registration and the IR delivery are serialised by one semaphore; ZAZ_CallKeyPressFunction, the
// long-press threads and ZAZ_RestorePreviousKeypressFunction do not take it.
//
// Repeats and long presses count on the StepClock (utilities/StepClock.h), as does the IR receiver
// below: with the clock stopped, a test steps a hold on and gets the same keys on any machine.
#ifndef PORTING_SYSTEM_ZAZ_REMOTE_CONTROL_H
#define PORTING_SYSTEM_ZAZ_REMOTE_CONTROL_H

#include "porting/system/zaz_keys.h"

#include <cstdint>

class IrInput;

enum {
    ZAZ_RC_KEY_MAP_ENTRIES = 629,  // entry i of a key-map row belongs to key 512 + i
    ZAZ_RC_DEFAULT_SYSTEM_ADDRESS = 8,
    ZAZ_RC_REPEAT_FILTER_MS = 113
};

// The remote models that use other RC-5 system addresses (the remote type compared exactly), and
// the prefix of the models whose keys come from two tables.
#define ZAZ_RC_MODEL_SYSTEM_27 "QUOLT_RC5_SAT"
#define ZAZ_RC_MODEL_SYSTEM_14 "QUOLT_RC5_CABLE"
#define ZAZ_RC_TWO_TABLE_PREFIX "Vorle"

// Loads the key map, starts the long-press threads and the IR receiver (the receiver and the
// threads once per run), registers the console keys and starts the virtual remote when enabled.
// 1.
int ZAZ_RemoteInit(void);
// Installs the key-press call-back (the current one becomes the previous one) and hands the same
// pair to the front panel. Does nothing before ZAZ_RemoteInit.
void ZAZ_RemoteRegisterKeypressFunction(ZAZ_KeypressFunction callback, void* data);
// Installs the previous pair again, here and in the front panel: 1; 0 before ZAZ_RemoteInit or
// when no call-back is installed.
int ZAZ_RestorePreviousKeypressFunction(void);

// Repeat modes per key id 0 to 715: 0 a held key gives one key, 1 every second repeat frame too.
int ZAZ_KeyRepeatOn(ZAZ_keypressId key);
int ZAZ_KeyRepeatOff(ZAZ_keypressId key);
int ZAZ_IsKeyRepeatOn(ZAZ_keypressId key);
int ZAZ_SetKeyRepeatParameters(int delayMs, int periodMs);  // ignored: 0
int ZAZ_SetRCSystemCode(int code);                           // ignored: 1
// 1 for the keys of this product's remote.
int ZAZ_IsKeySupported(ZAZ_keypressId key);
int ZAZ_RemoteNonLinearPlaybackKeysSupported(void);
void ZAZ_RemoteReReadHWConfig(void);
// The IR receiver (for the deep-standby wake-up filter); null before ZAZ_RemoteInit.
IrInput* zaz_rc_get_ir_handle(void);

// The key of an RC-5 command in a key-map row: 512 + the index of the first entry equal to the
// command; 715 for row 2 or more, 255 or a command no entry carries.
ZAZ_keypressId mapPradikKey(unsigned command, unsigned row);
// The RC-5 system address the remote answers to.
uint16_t zaz_rc_system_address(void);

#endif

// KeyCommands: the test console's key commands, which press remote-control keys as if a user did,
// on the test tool's key handler (the remote control: keys travel the road of real presses).
// "KEY" presses one key by name, or runs a key string once ("*" then the string); "KSET" sets the
// key sequence that "key_test_thread" plays (KeySequence), "KPLAY" and "KSTOP" start and stop it.
//
// A key string is read left to right, one character per key: the digits, "!" standby, "+"/"-"
// programme up/down, "<"/">" page down/up, "B" "G" "R" "Y" the colour keys, "b" subtitles, "d" "u"
// "l" "r" the arrows, "e" exit, "f" favourites, "g" guide, "i" info, "m" menu, "o" ok, "p"
// previous, "s" services, "t" timers, "w" wide, "x" text; "," pauses 200 ms and "." 1000 ms (on
// the StepClock). Any other character makes the whole string invalid from there on.
#ifndef DIAGNOSTICS_KEYCOMMANDS_H
#define DIAGNOSTICS_KEYCOMMANDS_H

#include "porting/system/zaz_keys.h"

class AnyZAZKeypressHandler;

// The key handler keys go to (null: keys are dropped). Null first ends "key_test_thread" (waiting
// for it); a handler given after that starts a new life: the next "KSET" makes a new thread.
void setTesttoolKeyHandler(AnyZAZKeypressHandler* handler);

namespace keycommands {

// The console handlers of "KEY" (kind 2), "KSET" (kind 2), "KPLAY" and "KSTOP" (kind 0).
void keyPressByName(void* argument);
void setKeySequence(void* argument);
void playKeySequence(void* argument);
void stopKeySequence(void* argument);

// The console's key names (203 rows): the id of the last row with the name, or -1.
ZAZ_keypressId keyByName(const char* name);
unsigned keyCount();
// Runs a key string once on the calling thread; false (after the invalid-string line, the player
// stopped) for a character or name not known.
bool runKeyString(const char* keys);

}  // namespace keycommands

#endif

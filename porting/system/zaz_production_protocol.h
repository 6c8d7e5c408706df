// The production protocol's start and the pieces the key paths share with the factory test
// station: the reply writer, the flag that says the factory test menu is open, and the test
// menu's PIN.
//
// While the test menu is open a test station reads every key of the remote control and the front
// panel as a reply line "#*<text>\r\n" on the serial console (standard output). At hardware
// start-up only the two console commands that open the test menu are registered: "testmenu" and
// the PIN itself as a command word; both type the PIN's digits into the remote-control key path.
//
// The PIN is the software profile's setting "Config/TestMenu"/"Pin" (Profile_GetTestMenuPin,
// 7250913 when not set); everything that types or names it reads it there.
#ifndef PORTING_SYSTEM_ZAZ_PRODUCTION_PROTOCOL_H
#define PORTING_SYSTEM_ZAZ_PRODUCTION_PROTOCOL_H

#include <atomic>

// Set while the factory test menu is open; read on the key threads.
extern std::atomic<unsigned char> is_test_menu_open;

// Writes one reply line: "#*", the text, a carriage return and a line feed, on standard output.
void sendReplyMessage(const char* text);

// The test menu's PIN: the setting when it has at most seven digits, else 7250913.
int ZAZ_TestMenuPin(void);
// The PIN as the seven digits typed (leading zeros kept).
const char* zaz_test_menu_pin_text(void);
// Delivers the PIN's digits one after another as digit keys (512 + digit) through
// ZAZ_CallKeyPressFunction, each followed by a pause of pauseMs.
void zaz_type_test_menu_pin(unsigned pauseMs);

// Registers the console commands "testmenu" (once per run) and the PIN, and prints "Production
// protocol initialization!!!". A later call after the PIN setting changed names the command after
// the new PIN and takes the old one away.
void zaz_init_production_protocol(void);
// The commands' handler: the PIN's digits with 20 ms pauses.
void sendTestMenuOpenRCKeys(void* unused);

#endif

// The front panel through the kernel's device "/dev/fp": a four-digit seven-segment display with
// a colon, one LED (number 10) and three keys (down, up, standby) that go to the same key-press
// call-back as the remote control. Digits are written as segment codes (a segment lit when its
// bit is 0; 0xFF blank); the colon is a fifth byte (0x10 on, 0xFF off).
//
// The panel's keys arrive as signals of the device (on a PC: on the device's key thread); while
// the factory test menu is open each key is first answered as a reply line ("*down", "*up",
// "*stby"). The display buffer is not locked: display requests come from the control task and the
// factory test code.
#ifndef PORTING_SYSTEM_ZAZ_FRONT_PANEL_H
#define PORTING_SYSTEM_ZAZ_FRONT_PANEL_H

#include "porting/system/zaz_keys.h"

#include <cstdint>

#define ZAZ_FRONT_PANEL_DEVICE "/dev/fp"

enum {
    ZAZ_FP_NUMBER = 0,        // data: int*, shown "%04d"
    ZAZ_FP_TEXT = 1,          // data: const char*
    ZAZ_FP_INIT = 2,
    ZAZ_FP_AV = 3,
    ZAZ_FP_BLANK = 4,
    ZAZ_FP_DIGITS = 5,        // data: int*, modulo 10000
    ZAZ_FP_CLOCK = 6,         // data: int*, HHMM with the colon
    ZAZ_FP_SCAN = 7,
    ZAZ_FP_LIB = 8,
    ZAZ_FP_DASHES = 9,
    ZAZ_FP_PLAY = 10,
    ZAZ_FP_SYMBOLS = 11,      // data: four symbol indexes (bytes)
    ZAZ_FP_CRC = 12,
    ZAZ_FP_ERR = 13,
    ZAZ_FP_YES = 14,
    ZAZ_FP_DONE = 15,
    ZAZ_FP_INST = 16
};

enum { ZAZ_FP_LED = 10, ZAZ_FP_DEFAULT_TYPE = 11, ZAZ_FP_SYMBOL_COUNT = 38 };

struct ZAZ_FrontPanelData {
    int kind;
    const void* data;
};

// Opens the panel, registers for its keys and shows "init": 1 (also when open already); 0 when
// the device cannot be opened.
int initialiseFrontPanel(void);
// Blanks and closes the panel when open: 1.
int deinitialiseFrontPanel(void);

// Shows a request: 1 when every byte was written; 0 when the panel is closed, the kind is unknown,
// the data it needs is missing or the write was short.
int ZAZ_FrontPanelDisplay(const ZAZ_FrontPanelData* data);
int ZAZ_HardwareFrontPanelDisplay(const ZAZ_FrontPanelData* data, int unused);
// LED 10: state 0 off, 1 on, 2 blinking. 1 when the panel is open (other LEDs and states change
// nothing), 0 when closed.
int ZAZ_FrontPanelLed(int led, int state);
int ZAZ_HardwareLed(int led, int state);

// The panel's own call-back pair (the remote control passes the middleware's here).
void ZAZ_FrontPanelRegisterKeypressFunction(ZAZ_KeypressFunction callback, void* data);
void ZAZ_FrontPanelRestorePreviousKeypressFunction(void);

// The panel type the hidden service menu reads and writes (11 at start).
void setFrontPanelType(int type);
int getFrontPanelType(void);

// The segment code of a character into *out: 1; 0xFF and 0 for a character without one; for ':'
// nothing is written, the colon is switched on and the result is 0.
int asci_2_7segmant(char character, uint8_t* out);

// Tests: the module closed, the type 11, the key call-back the forwarder again.
void zaz_front_panel_reset(void);

#endif

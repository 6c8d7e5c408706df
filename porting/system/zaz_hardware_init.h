// Hardware start-up: the first porting-layer code that runs. main calls
// ZAZ_InitialiseSystemMemory first, then (after the crash handler, the console and the profiles)
// ZAZ_HardwareInit, which starts the chip platform, opens the displays, windows, decoders, mixers
// and the 2D engine that the media porting layer shares, wires the default audio and video paths,
// sets the browser engine's environment and starts the neighbouring porting modules in a fixed
// order; a false result ends the program. It runs once, on the main thread.
#ifndef PORTING_SYSTEM_ZAZ_HARDWARE_INIT_H
#define PORTING_SYSTEM_ZAZ_HARDWARE_INIT_H

// Prepares the boot-loader environment store and the browser engine's environment variables
// (before any other thread runs). 1.
int ZAZ_InitialiseSystemMemory(void);
// 1 on success; 0, after printing why, when the platform, a shared object or HDMI fails.
int ZAZ_HardwareInit(void);
// Whether ZAZ_HardwareInit has succeeded since the chip was powered on: until then the outputs are
// not the resets' to switch.
bool zaz_hardware_started(void);

#endif

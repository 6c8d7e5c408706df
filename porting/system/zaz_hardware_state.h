// Resets, the hardware state values of the hidden service menu, and the porting-layer entry
// points this product answers with fixed values. The chip objects shared by the media porting
// layer (the global handle table) are fetched through the accessors of
// porting/media/zaz_global_handles.h, which hardware start-up fills.
#ifndef PORTING_SYSTEM_ZAZ_HARDWARE_STATE_H
#define PORTING_SYSTEM_ZAZ_HARDWARE_STATE_H

// On a PC the receiver process stands for the box: restarting the box ends the process with this
// status, so a supervising script can start it again.
enum { ZAZ_PC_RESET_EXIT_STATUS = 75 };

// Kinds of ZAZ_HardwareGetState and ZAZ_HardwareSetState.
enum { ZAZ_HW_STATE_FRONT_PANEL_TYPE = 0, ZAZ_HW_STATE_1 = 1, ZAZ_HW_STATE_2 = 2 };

extern "C" {

// Mutes HDMI, switches SCART off, blanks the front panel and restarts the box. Returns only when
// the restart failed, after printing why.
void ZAZ_HardwareReset(void);
// The same with "init" on the front panel.
void ZAZ_WarmReset(void);
}

// The automated test tool's exit command: restarts the box.
void KalvixerExitCommandRecieved(void);
// No watchdog is driven: 0.
int ZAZ_HardwareWatchdog(int on);

// Kind 0 the front-panel type, 1 and 2 the two state words (0 at start, not kept across runs):
// 1, or 0 for another kind or a null pointer.
int ZAZ_HardwareGetState(int kind, int* out);
int ZAZ_HardwareSetState(int kind, const int* in);

// Entry points the middleware calls that this product answers with fixed values.
int ZAZ_HardwareGetPanelInfo(void* info);  // 0: no panel information
int ZAZ_HardwareModulator(int setting);    // 0: no RF modulator
int ZAZ_HotplugInit(void);                 // 0: no hot-plug service
int ZAZ_ImageReadAndDecode(void* image);   // 2: no hardware still-image decoding
int ZAZ_ImageZoom(void* image);
int ZAZ_ImageHide(void* image);
int ZAZ_ImageAbortDecompress(void* image);
int ZAZ_ImageResize(void* image);
int ZAZ_ImageResizeToFit(void* image);
void ZAZ_ImageZoomMove(void* image);
void ZAZ_ImageDisplay(void* image);
void ZAZ_ImageRotate(void* image);
int ZAZ_ImageGetWidth(void* image);   // 100
int ZAZ_ImageGetHeight(void* image);  // 100
void ZAZ_MHEG_DebugOut(const char* text);

// Tests: both state words 0.
void zaz_hardware_state_reset(void);

#endif

// The SCART module of the media porting layer: the SCART output of the standard-definition
// display switched on and off (HDMI with it), the picture format on pin 8 (slow blanking) and RGB
// or composite on pin 16 (fast blanking) through three GPIO lines, the SD display's aspect ratio,
// and the output's video visibility and audio (DAC) volume, both held back while the analogue
// output is not allowed (the VBI module's copy protection). No locks: the functions run on their
// callers' threads.
#ifndef PORTING_MEDIA_ZAZ_SCART_H
#define PORTING_MEDIA_ZAZ_SCART_H

#include <cstdint>

class AudioOutput;

typedef uint32_t ZAZ_ScartVideoOutputMode;
enum { ZAZ_SCART_RGB = 0, ZAZ_SCART_CVBS = 1, ZAZ_SCART_SVIDEO = 2, ZAZ_SCART_MODE_NOT_APPLIED = 255 };
typedef uint32_t ZAZ_ScartAspectRatio;
enum { ZAZ_SCART_4X3 = 0, ZAZ_SCART_16X9 = 1 };

typedef void (*ZAZ_ScartCallback)(void* userData, uint32_t event);

int AVSwitchInit();
int ZAZ_ScartOnOff(int defer, int on);
int ZAZ_ScartSetVideoOutputMode(int defer, ZAZ_ScartVideoOutputMode mode);
int ZAZ_ScartSetAspectRatio(int defer, ZAZ_ScartAspectRatio aspect);
int ZAZ_ScartRegisterFunction(uint32_t value, ZAZ_ScartCallback callback, void* userData);
int ZAZ_ScartForceOnOff();
ZAZ_ScartVideoOutputMode get_scart_video_output_mode();
int resolution_changed_set_video_output_mode();
void ZAZ_TraceInit_zaz_scart();

// Shows or hides the video of display 1 (shown only while the analogue output is allowed); true
// when the window took it.
bool zaz_scartVideoVisble(int visible);
// The same for the picture-in-picture window of the SD display.
bool zaz_scartPipVisble(int visible);
// Sets the DAC's volume (0 to 100; 0 mutes; reduce takes 0.7 of it), muted while the analogue
// output is not allowed. True when the output took it.
bool zaz_scartSetVolume(AudioOutput* output, int volume, int reduce);

// For the VBI module: whether the analogue output is allowed; apply() writes the volume and the
// visibility asked for again under it.
void zaz_scart_set_analogue_allowed(bool allowed);
bool zaz_scart_analogue_allowed();
void zaz_scart_apply_outputs();
// Tests: the module back in its start state: its GPIO lines closed, the pins read again from the
// profile by the next AVSwitchInit.
void zaz_scart_reset_for_test();

#endif

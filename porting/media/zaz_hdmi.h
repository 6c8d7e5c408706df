// The HDMI module of the media porting layer: the HDMI output switched on and off with its 5 V
// supply, hot plug, the output resolution chosen from what the sink supports, the picture aspect
// ratio and AVI information, audio/video mute, and HDCP 1.x: the transmitter's keys from the key
// file, revocation lists from SRMs, and the thread "HDMI HDCP Task", which watches
// authentication, retries it and keeps picture and sound off (a blue background) while a
// protected output is not authenticated. The video and audio modules reach the output's video
// visibility and volume through it, gated by HDCP.
//
// Locks: the hot-plug semaphore guards switching the output (hot plug, zaz_hdmi_on_off, the "hdmi"
// console command and the HDCP task's recovery); the HDCP semaphore guards HDCP switching,
// resolution changes, volume and video visibility. Whoever needs both takes the hot-plug semaphore
// first. The kit's HDCP call-backs only post to the task's queue. The module prints nothing; the
// HDCP keys are never printed.
#ifndef PORTING_MEDIA_ZAZ_HDMI_H
#define PORTING_MEDIA_ZAZ_HDMI_H

#include "utilities/os/zidad_os.h"

#include <cstdint>

class AudioOutput;

typedef uint32_t ZAZ_HDMIOutputResolution;
enum {
    ZAZ_HDMI_576I = 1,
    ZAZ_HDMI_576P = 2,
    ZAZ_HDMI_720P = 4,
    ZAZ_HDMI_1080I = 8,
    ZAZ_HDMI_1080P = 16,
    ZAZ_HDMI_FROM_SINK = 18,   // choose from the sink
    ZAZ_HDMI_PREFERRED_FROM_SINK = 255  // hdmi_set_best_resolution: choose from the sink
};

// The HDCP key file and its layout: the KSV, 3 bytes not used, 40 encrypted device keys.
#define ZAZ_HDCP_KEY_FILE "/root/rootfs_rarely_rw/hdcp_keys.bin"
enum { ZAZ_HDCP_KEY_FILE_SIZE = 5 + 3 + 40 * 28, ZAZ_SRM_MAX_LENGTH = 5120, ZAZ_SRM_MAX_KSVS = 1024 };

int ZAZ_HDMIInit();
void zaz_hdmi_on_off(int on);
// On a PC: whether ZAZ_HDMIInit finds a set on the HDMI cable, as a box switched on beside its TV
// does (the PC launcher's default): an HDMI 1080p set whose EDID lists the usual formats (576p,
// 720p, 1080i, 1080p) and that takes two-channel PCM. Asked before the hardware starts; without it
// no set is connected until one is plugged (the console's "hdmi_sink", the same set).
void zaz_hdmi_connect_set_at_start(bool connected);
// 0 unchanged or applied; 1 not applied (no sink, or the display refused).
int ZAZ_HDMISetResolution(ZAZ_HDMIOutputResolution resolution, int keepSound, int unused);
ZAZ_HDMIOutputResolution ZAZ_HDMIGetCurrentHDMIVideoOutputResolution();
ZAZ_HDMIOutputResolution ZAZ_HDMIGetBestHDMIVideoOutputResolution();
uint32_t ZAZ_HDMIGetSupportedVideoOutputResolutions();
int ZAZ_HDMIGetOutputAvailability();
int ZAZ_isHDMIVideo();
// aspect 0 4:3, 1 16:9. 0 done or unchanged, 1 refused or no sink (stored), 2 refused as not
// supported.
int ZAZ_HDMISetTVAspectRatio(int aspect);
int ZAZ_HDMISetCurrentAspectRatio(int aspect);
int zazHDMISetTVAspectRatio(int aspect);
int ZAZ_HDMIGetCurrentAspectRatio();
int ZAZ_HDMIMute();
int ZAZ_HDMIUnmute();
int zaz_hdmi_setAVMute(int mute);
int ZAZ_HDMIHDCPEnableDisable(int on);
int ZAZ_GetHDMICopyProtection(int* requested);
int ZAZ_IsHDCPEnabled();
// 2 when the revocation list was handed to the output, 0 when refused.
int ZAZ_HDMIHDCPReceiveSRM(const uint8_t* data, uint32_t length);
// The HDMI audio output's volume (0 to 100; 0 mutes; reduce takes 0.7 of it), muted while HDCP is
// enabled and not authenticated or the blue background is shown. True when the output took it.
bool zaz_hdmiSetVolume(AudioOutput* output, int volume, int reduce);
// The video of display 0 as asked, hidden while HDCP is enabled and not authenticated or the blue
// background is shown. True when the window took it.
bool zaz_hdmiVideoVisble(int visible);
// The same for the picture-in-picture window of the HD display.
bool zaz_hdmiPipVisble(int visible);
// Enables or disables display 0's graphics; a change refreshes the OSD.
int zaz_hdmiOSDVisble(int visible);
int zaz_hdmi_5v_control(int on);
void hdmi_set_best_resolution(uint32_t resolution);
int hdmi_resolution_changed_refresh_video_position();
void hdmi_mutex_wait(ZIDAD_Semaphore semaphore);
void hdmi_mutex_signal(ZIDAD_Semaphore semaphore);
int zaz_hdmiVisble();
int ZAZ_HDMIGetCurrentOutputColourSpace();
int ZAZ_HDMISetOutputColourSpace(int colourSpace);
void ZAZ_HDMISetOutputType();
void ZAZ_HDMISetCurrentHDMIVideoOutputResolution();
void ZAZ_HDMIHardwareResetTransmitter();
void ZAZ_HDMIHardwareResetScaler();
void ZAZ_HDMIHardwareResetScalerAndTransmitter();
void ZAZ_TraceInit_zaz_hdmi();

#endif

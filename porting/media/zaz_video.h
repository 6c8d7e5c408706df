// The video module of the media porting layer: the chip's single video decoder and the two video
// windows (window 0 on the HDMI display, window 1 on the SD display that feeds SCART). It starts
// and stops decoding of a video PID on an input, reports decoding events through one call-back,
// places and scales the picture, handles aspect ratio, AFD and WSS, shows still pictures (I-frames
// from memory) and switches the decoder onto video primers for fast channel change. Lines are
// printed with "ZAZ_VIDEO ERR: %04d: %s() ".
#ifndef PORTING_MEDIA_ZAZ_VIDEO_H
#define PORTING_MEDIA_ZAZ_VIDEO_H

#include "porting/media/zaz_device_source.h"
#include "porting/media/zaz_pid_channel.h"

#include <cstdint>

struct ZAZ_VideoRecord;
typedef ZAZ_VideoRecord* ZAZ_VideoHandle;
struct ZAZ_VideoPrimerRecord;
typedef ZAZ_VideoPrimerRecord* ZAZ_VideoPrimerHandle;

// The event codes of the call-back.
typedef uint32_t ZAZ_VideoStatus;
enum {
    ZAZ_VIDEO_DECODING_STARTED = 0,  // the first picture
    ZAZ_VIDEO_FORMAT_CHANGED = 1,    // format or AFD changed
    ZAZ_VIDEO_DECODING_ERROR = 2,    // a start failed
    ZAZ_VIDEO_DECODING_RESTARTED = 9,
    ZAZ_VIDEO_DECODING_STOPPED = 10
};

// Stream types: 1 and 2 MPEG-2, 3 H.264, 4 HEVC.
typedef uint32_t ZAZ_VideoStreamType;
typedef uint32_t ZAZ_VideoEncodingMode;

// Reasons the video is hidden (bits).
enum {
    ZAZ_VIDEO_HIDDEN_BY_CALLER = 1,
    ZAZ_VIDEO_HIDDEN_BY_PLAYBACK_END = 2,
    ZAZ_VIDEO_HIDDEN_BY_EMPTY_WINDOW = 4,
    ZAZ_VIDEO_HIDDEN_BY_CONSOLE = 8
};

// The record's states.
enum { ZAZ_VIDEO_STATE_INITIALISED = 0, ZAZ_VIDEO_STATE_OPENED = 1, ZAZ_VIDEO_STATE_DECODING = 2, ZAZ_VIDEO_STATE_STOPPED = 3 };

// Aspect ratio codes of ZAZ_DecodeAspectRatio.
enum { ZAZ_ASPECT_UNKNOWN = 0, ZAZ_ASPECT_4X3 = 2, ZAZ_ASPECT_16X9 = 3, ZAZ_ASPECT_221X1 = 4, ZAZ_ASPECT_15X9 = 5 };

// (user data, event, and two words of the chip's notification, 0 when the module raises it).
// Runs on the chip's notifier thread, the monitor thread or the caller's thread; must not block.
typedef void (*ZAZ_VideoEventCallback)(void* userData, ZAZ_VideoStatus status, uint32_t word1, uint32_t word2);

// x, y, width, height; output rectangles are in a 1920 x 1080 space.
struct ZAZ_VideoRect {
    int x;
    int y;
    int width;
    int height;
};

struct ZAZ_VideoPrimeParameters {
    ZAZ_DeviceSource source;
    uint32_t pid;
    ZAZ_VideoStreamType streamType;
};

int ZAZ_VideoInit(unsigned index, ZAZ_VideoEncodingMode encodingMode);
unsigned ZAZ_VideoGetNumberOfVideoDevices();
ZAZ_VideoHandle ZAZ_VideoOpen(unsigned index, ZAZ_VideoEventCallback callback, void* userData);
void ZAZ_VideoClose(ZAZ_VideoHandle video);
unsigned ZAZ_VideoSelectSource(ZAZ_VideoHandle video, ZAZ_DeviceSource source);
int ZAZ_VideoStart(ZAZ_VideoHandle video, uint32_t pid, ZAZ_VideoStreamType streamType);
int ZAZ_VideoStop(ZAZ_VideoHandle video);
int ZAZ_VideoShow(ZAZ_VideoHandle video);
int ZAZ_VideoHide(ZAZ_VideoHandle video);
int ZAZ_VideoToFront(ZAZ_VideoHandle video);
int ZAZ_VideoToBack(ZAZ_VideoHandle video);
int ZAZ_VideoPosition(ZAZ_VideoHandle video, const ZAZ_VideoRect* input, const ZAZ_VideoRect* output);
int ZAZ_VideoSetDisplayFormat(ZAZ_VideoHandle video, uint32_t format);
int ZAZ_VideoZoomModeOverride(ZAZ_VideoHandle video, const uint32_t* zoomMode);
int ZAZ_VideoSetNonLinearScaling(ZAZ_VideoHandle video, int nonLinear);
unsigned ZAZ_DecodeAspectRatio(ZAZ_VideoHandle video);
int ZAZ_DecodeAFD(ZAZ_VideoHandle video);
void ZAZ_ResetAFD(ZAZ_VideoHandle video);
unsigned ZAZ_DecodeWidth(ZAZ_VideoHandle video);
unsigned ZAZ_DecodeHeight(ZAZ_VideoHandle video);
int ZAZ_VideoIsProgressive(ZAZ_VideoHandle video);
int ZAZ_IsVideoDecodingPresent(ZAZ_VideoHandle video);
bool ZAZ_IsVideoStreamTypeSupported(ZAZ_VideoStreamType streamType);
int ZAZ_VideoGetFullScreenOutputResolution(unsigned* width, unsigned* height);
int ZAZ_SetVideoEncodingFormat(uint32_t formatBit);
int ZAZ_SetWSSAspectRatio(ZAZ_VideoHandle video, uint32_t wss);
ZAZ_PidChannelRecord* ZAZ_Video_GetPidChannel();
int ZAZ_SetWSSSubtitles(ZAZ_VideoHandle video, uint32_t value);
double ZAZ_DecodeExactAspectRatio(ZAZ_VideoHandle video);
void ZAZ_VideoEncodingCapability();
void ZAZ_VideoSetURIMacrovision(uint32_t value);
void ZAZ_TraceInit_zaz_video();

// Still pictures and video primers.
int ZAZ_IFrameLoad(ZAZ_VideoHandle video, const uint8_t* data, unsigned length, ZAZ_VideoStreamType streamType);
int ZAZ_IFrameShow(ZAZ_VideoHandle video);
int ZAZ_IFrameHide(ZAZ_VideoHandle video);
unsigned ZAZ_VideoPrimerMaximumNumberOfPrimers();
ZAZ_VideoPrimerHandle ZAZ_VideoPrimerOpen();
int ZAZ_VideoPrimerStart(ZAZ_VideoPrimerHandle primer, const ZAZ_VideoPrimeParameters* parameters);
int ZAZ_VideoPrimerStop(ZAZ_VideoPrimerHandle primer);
int ZAZ_VideoPrimerStartDecode(ZAZ_VideoPrimerHandle primer);
void ZAZ_VideoPrimerClose(ZAZ_VideoPrimerHandle primer);

// For the rest of the porting layer.
bool zaz_VideoIsActive();
int zaz_VideoStop();
int zaz_VideoRestart();
int VideoHide(ZAZ_VideoHandle video, uint16_t reason);
bool zaz_VideoSetSyncChannel();
bool zaz_VideoDecoderRestart(bool withStc);
uint32_t zaz_ConvertFrequency(unsigned frameRateCode);
int zaz_VideoHdmiReposition(int unused);
int zaz_video_set_deinterlace(int on);
int set_hdmi_avi_info_enable(int enable);
int set_hdmi_avi_info_ar(unsigned aspectRatio);
int set_hdmi_avi_info_afar(unsigned activeFormat);
void zaz_CreateAstm();
void zaz_SetAstm(int kind);
void zaz_StartAstm();
void zaz_StopAstm();
void prepare_for_soft_reset();
ZAZ_VideoHandle getVideoHandleForTestMenu();
int zaz_VideoStopClip(ZAZ_VideoHandle video);

// The decoder monitor polls every period (750 ms); a test may shorten it, or set 0 to stop the
// thread's own polls and poll itself.
void zaz_video_set_monitor_period(unsigned ms);
void zaz_video_monitor_poll();

#endif

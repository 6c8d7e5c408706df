// The video record and the helpers its source files share (decoding, windows, sync monitor,
// console commands, still pictures and primers). Not for use outside the video module, except by
// its tests.
#ifndef PORTING_MEDIA_ZAZ_VIDEO_PRIVATE_H
#define PORTING_MEDIA_ZAZ_VIDEO_PRIVATE_H

#include "platform/chip/SyncMonitor.h"
#include "platform/chip/VideoDecoder.h"
#include "porting/media/zaz_video.h"
#include "utilities/os/zidad_debug.h"
#include "utilities/os/zidad_os.h"

#include <atomic>

class StcChannel;
class VideoWindow;

enum { ZAZ_NO_SOURCE = 50 };

struct ZAZ_VideoRecord {
    unsigned index;
    std::atomic<ZAZ_DeviceSource> source;  // read by the notification handlers and the monitor
    ZAZ_VideoEncodingMode encodingMode;
    ZAZ_VideoStreamType streamType;
    std::atomic<ZAZ_VideoEventCallback> callback;
    std::atomic<void*> userData;
    bool heldPicture;  // a stop kept the last picture on screen
    uint32_t lastPid;
    ZAZ_DeviceSource lastSource;
    unsigned aspectRatio;
    std::atomic<int> state;
    std::atomic<int> afd;  // written by the AFD handler
    std::atomic<bool> afdValid;
    std::atomic<uint16_t> hideReasons;  // set by hides on any caller's thread, cleared by the window's monitor
    VideoDecoder* decoder;
    VideoDecoder::Settings decoderSettings;
    VideoDecoder::StartSettings startSettings;
    VideoDecoder::Status decodedStatus;
    unsigned parserBand;
    VideoWindow* window[2];
    // The still picture.
    const uint8_t* clipData;
    unsigned clipLength;
    std::atomic<bool> clipActive;
    std::atomic<bool> clipFeeding;
    unsigned clipPosition;
    unsigned clipLoops;
    VideoDecoder::StartSettings clipStartSettings;
    ZIDAD_Semaphore clipEvent;
    int contentMode;
    std::atomic<bool> startedReported;
    SyncMonitor* astm;
    int astmMode;
    ZIDAD_Semaphore clipSemaphore;
    ZAZ_VideoRect input;
    ZAZ_VideoRect output;
    // The decoder monitor.
    std::atomic<uint64_t> monitorCount;
    std::atomic<unsigned> unchangedPolls;
    std::atomic<bool> decodingReported;
    // A primer's clock taken over with its decoding: closed, and its slot freed, when that
    // decoding stops.
    StcChannel* adoptedStc;
    unsigned adoptedSlot;
};

#define VIDEO_ERR(...)                                                          \
    do {                                                                        \
        ZIDAD_DebugPrintf("ZAZ_VIDEO ERR: %04d: %s() ", __LINE__, __func__);    \
        ZIDAD_DebugPrintf(__VA_ARGS__);                                         \
    } while (0)

// The one video record.
ZAZ_VideoRecord* zaz_video_record();
// Sends an event through the record's call-back.
void zaz_video_send_event(ZAZ_VideoRecord* video, ZAZ_VideoStatus status, uint32_t word1, uint32_t word2);
// Stops the decoder and closes its PID channel; the record is left stopped.
void zaz_video_internal_stop(ZAZ_VideoRecord* video);
// Marks the record stopped without touching the decoder (standby).
void zaz_video_mark_stopped(ZAZ_VideoRecord* video);
// The decoder settings with the module's notification handlers.
void zaz_video_apply_normal_handlers(ZAZ_VideoRecord* video);
// Restarts the decoder; the chip's result (0 success).
int zaz_video_restart_decoder(ZAZ_VideoRecord* video, bool withStc);
// Sets a content mode on both windows when it differs; false when a window refuses it.
bool zaz_video_set_content_mode(int mode);
// The chip's video codec (VideoCodec) of a porting-layer stream type: 3 H.264, 4 HEVC, MPEG-2 otherwise.
unsigned zaz_chip_video_codec(ZAZ_VideoStreamType streamType);
// Gives the primer slot back (primers and adopted clocks).
void zaz_video_free_primer_slot(unsigned slot);
void zaz_video_register_console_commands();

// The picture-in-picture record (device 1): the chip's second decoder in the HD display's
// picture-in-picture window. The public functions hand a call on this record to these.
bool zaz_video_is_pip(ZAZ_VideoHandle video);
ZAZ_VideoHandle zaz_video_pip_open(ZAZ_VideoEventCallback callback, void* userData);
int zaz_video_pip_start(ZAZ_VideoHandle video, uint32_t pid, ZAZ_VideoStreamType streamType);
int zaz_video_pip_stop(ZAZ_VideoHandle video);
int zaz_video_pip_show(ZAZ_VideoHandle video, bool visible);
int zaz_video_pip_position(ZAZ_VideoHandle video, const ZAZ_VideoRect* input, const ZAZ_VideoRect* output);
int zaz_video_pip_content_mode(ZAZ_VideoHandle video, int mode);
int zaz_video_pip_zorder(bool front);

// Test hooks: the record back to its opened state, and the primer slots all free.
void zaz_video_reset_for_test();

#endif

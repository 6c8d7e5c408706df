// Opening, starting and stopping video decoding, the decoder's notifications and the decoder
// monitor.
#include "porting/media/zaz_video_private.h"

#include "platform/chip/AvDecoder.h"
#include "platform/chip/ChipPlatform.h"
#include "platform/chip/SyncChannel.h"
#include "porting/media/dorevo_playback.h"
#include "porting/media/zaz_audio.h"
#include "porting/media/zaz_global_handles.h"
#include "porting/media/zaz_hdmi.h"
#include "porting/media/zaz_media_player_hooks.h"
#include "porting/media/zaz_pid_channel.h"
#include "porting/media/zaz_scart.h"
#include "porting/media/zaz_stc.h"

#include <cstring>

namespace {

// The single record of the main decoder. It is the context of the chip's notifications and is also
// read by the monitor thread, so it is never freed.
ZAZ_VideoRecord g_video;
bool g_initialised = false;
// Clients get a pointer to this record from ZAZ_Video_GetPidChannel, so starts and stops update it
// in place.
ZAZ_PidChannelRecord g_videoPid = {nullptr, ZAZ_NO_PID};
// Zero suspends the polling. At 750 ms, the three unchanged polls needed to report a stop take
// about 2.25 seconds.
std::atomic<unsigned> g_monitorPeriodMs(750);
bool g_monitorStarted = false;
ZIDAD_Thread g_monitorThread = nullptr;

// --- notification handlers (the chip's notifier thread) ---------------------------------------

void onSourceChanged(void* context, int param) {
    ZAZ_VideoRecord* video = static_cast<ZAZ_VideoRecord*>(context);
    if (video->source == ZAZ_SOURCE_MEDIA_PLAYER && media_play_started()) {
        zaz_video_send_event(video, ZAZ_VIDEO_DECODING_STARTED, static_cast<uint32_t>(param), 0);
        // The wait keeps the started event a second ahead of the format event, and it holds up the
        // notifier thread for that time.
        ZIDAD_Sleep(1000);
    }
    zaz_video_send_event(video, ZAZ_VIDEO_FORMAT_CHANGED, static_cast<uint32_t>(param), 0);
}

// Event 0 once per start (the started-reported flag is cleared by every start).
void reportStartedOnce(ZAZ_VideoRecord* video, int param) {
    bool expected = false;
    // Both the first PTS and its passing lead here. The exchange lets just the call that turns the
    // flag from false to true send the event.
    if (video->startedReported.compare_exchange_strong(expected, true)) {
        zaz_video_send_event(video, ZAZ_VIDEO_DECODING_STARTED, static_cast<uint32_t>(param), 0);
    }
}

void onFirstPts(void* context, int param) {
    ZAZ_VideoRecord* video = static_cast<ZAZ_VideoRecord*>(context);
    if (video->source == ZAZ_SOURCE_MEDIA_PLAYER) zaz_video_send_event(video, ZAZ_VIDEO_DECODING_STARTED, static_cast<uint32_t>(param), 0);
    reportStartedOnce(video, param);
}

void onFirstPtsPassed(void* context, int param) { reportStartedOnce(static_cast<ZAZ_VideoRecord*>(context), param); }

void onPtsError(void* context, int) {
    ZAZ_VideoRecord* video = static_cast<ZAZ_VideoRecord*>(context);
    if (video->source == ZAZ_SOURCE_RECORDING_PLAYBACK || video->source == ZAZ_SOURCE_MEDIA_PLAYER) media_pts_error();
}

void onAfdChanged(void* context, int param) {
    ZAZ_VideoRecord* video = static_cast<ZAZ_VideoRecord*>(context);
    if (video->source == ZAZ_SOURCE_RECORDING_PLAYBACK || video->source == ZAZ_SOURCE_MEDIA_PLAYER) return;
    VideoDecoder::UserDataStatus userData;
    // A failed read keeps the previous AFD. On success the value is stored before the event goes
    // out, so a client that asks from its call-back finds the new one.
    if (video->decoder->getUserDataStatus(&userData) != 0) return;
    video->afd = static_cast<int>(userData.afd);
    video->afdValid = true;
    zaz_video_send_event(video, ZAZ_VIDEO_FORMAT_CHANGED, static_cast<uint32_t>(param), 0);
}

void monitorMain(void*) {
    for (;;) {
        unsigned period = g_monitorPeriodMs.load();
        ZIDAD_Sleep(period == 0 ? 50 : period);
        // The period is read again after the sleep, so a suspension made meanwhile skips this
        // poll. While suspended, the loop looks every 50 ms for a new period.
        if (period != 0 && g_monitorPeriodMs.load() != 0) zaz_video_monitor_poll();
    }
}

const char* kVideoStartText = "Video_Start";

}  // namespace

ZAZ_VideoRecord* zaz_video_record() { return &g_video; }

void zaz_video_send_event(ZAZ_VideoRecord* video, ZAZ_VideoStatus status, uint32_t word1, uint32_t word2) {
    // One read into a local, so that the null test and the call use the same pointer. The
    // call-back runs on the sender's thread: the notifier, the monitor or the caller of a start.
    ZAZ_VideoEventCallback callback = video->callback;
    if (callback != nullptr) callback(video->userData, status, word1, word2);
}

void zaz_video_apply_normal_handlers(ZAZ_VideoRecord* video) {
    // The current settings are read first, so that replacing the handlers leaves the decoder's
    // other settings as they were. The null entries remove the handlers for an empty FIFO and for
    // decode errors.
    video->decoder->getSettings(&video->decoderSettings);
    video->decoderSettings.sourceChanged = ChipCallback{onSourceChanged, video, 0};
    video->decoderSettings.ptsError = ChipCallback{onPtsError, video, 0};
    video->decoderSettings.firstPts = ChipCallback{onFirstPts, video, 0};
    video->decoderSettings.firstPtsPassed = ChipCallback{onFirstPtsPassed, video, 0};
    video->decoderSettings.fifoEmpty = ChipCallback{nullptr, video, 0};
    video->decoderSettings.afdChanged = ChipCallback{onAfdChanged, video, 0};
    video->decoderSettings.decodeError = ChipCallback{nullptr, video, 0};
    video->decoder->setSettings(video->decoderSettings);
}

// Resets the bookkeeping only: it neither stops the decoder nor closes the PID channel. A full
// stop must therefore call it last, after using the last source and the channel that it forgets.
// With power mode 0 it is called alone.
void zaz_video_mark_stopped(ZAZ_VideoRecord* video) {
    video->lastSource = ZAZ_NO_SOURCE;
    video->lastPid = ZAZ_NO_PID;
    video->state = ZAZ_VIDEO_STATE_STOPPED;
    video->startSettings.pidChannel = nullptr;
    g_videoPid.channel = nullptr;
    g_videoPid.pid = ZAZ_NO_PID;
}

// Stops the decoder before closing the PID channel that feeds it. The channel is closed under the
// source it was opened with, because ZAZ_VideoSelectSource may have changed the current source
// since. The pointers end up null, so a second call closes nothing twice.
void zaz_video_internal_stop(ZAZ_VideoRecord* video) {
    if (video->decoder->isStarted()) video->decoder->stop();
    if (video->startSettings.pidChannel != nullptr) zaz_close_pid_channel(video->lastSource, video->startSettings.pidChannel);
    // An adopted STC channel belongs to this record, so it is closed here and its primer slot
    // given back with it.
    if (video->adoptedStc != nullptr) {
        ChipPlatform::instance().closeStcChannel(video->adoptedStc);
        zaz_video_free_primer_slot(video->adoptedSlot);
        video->adoptedStc = nullptr;
    }
    zaz_video_mark_stopped(video);
    std::memset(&video->decodedStatus, 0, sizeof video->decodedStatus);
}

// Returns the chip's code, 0 for success. Without a PID channel there is nothing to restart, and
// that also counts as 0.
int zaz_video_restart_decoder(ZAZ_VideoRecord* video, bool withStc) {
    if (video->startSettings.pidChannel == nullptr) return 0;
    if (video->decoder->isStarted()) video->decoder->stop();
    if (withStc) {
        // An adopted STC channel stays in the start settings; otherwise the shared one is fetched
        // afresh.
        if (video->adoptedStc == nullptr) video->startSettings.stcChannel = zaz_StcGetChannel();
        // With audio running and a source from 0 to 3, the clock is put in PCR mode before the
        // decoder starts on it.
        if (zaz_AudioIsActive() && video->source < 4 && video->startSettings.stcChannel != nullptr) {
            StcChannel::Settings settings;
            video->startSettings.stcChannel->getSettings(&settings);
            settings.mode = StcChannel::MODE_PCR;
            settings.autoConfigTimebase = true;
            video->startSettings.stcChannel->setSettings(settings);
        }
    } else {
        video->startSettings.stcChannel = nullptr;
    }
    // Cleared before the start, because the first PTS may be notified from another thread as soon
    // as the decoder runs.
    video->startedReported = false;
    return video->decoder->start(video->startSettings);
}

bool zaz_VideoDecoderRestart(bool withStc) { return zaz_video_restart_decoder(&g_video, withStc) == 0; }

int ZAZ_VideoInit(unsigned, ZAZ_VideoEncodingMode encodingMode) {
    // Only the first call sets the state and the encoding mode; a later call with another mode
    // still answers 1 but changes neither.
    if (!g_initialised) {
        g_initialised = true;
        g_video.state = ZAZ_VIDEO_STATE_INITIALISED;
        g_video.encodingMode = encodingMode;
    }
    zaz_video_register_console_commands();
    return 1;
}

// The main decoder and the picture-in-picture decoder.
unsigned ZAZ_VideoGetNumberOfVideoDevices() { return 2; }

ZAZ_VideoHandle ZAZ_VideoOpen(unsigned index, ZAZ_VideoEventCallback callback, void* userData) {
    if (index == 1) return zaz_video_pip_open(callback, userData);
    ZAZ_VideoRecord* video = &g_video;
    // The semaphore and the monitor thread are made once; the record lives for the program.
    if (video->clipSemaphore == nullptr) video->clipSemaphore = ZIDAD_SemaphoreCreate(1);
    if (video->clipSemaphore == nullptr) {
        VIDEO_ERR("Could not create clip mutex...!!");
        return nullptr;
    }
    // The first non-null call-back and user data stay until ZAZ_VideoClose clears them; a second
    // open does not replace them.
    if (callback != nullptr && video->callback == nullptr) video->callback = callback;
    if (userData != nullptr && video->userData == nullptr) video->userData = userData;
    video->index = index;
    video->state = ZAZ_VIDEO_STATE_OPENED;
    video->source = 0;
    video->heldPicture = false;
    video->lastPid = ZAZ_NO_PID;
    video->lastSource = ZAZ_NO_SOURCE;
    video->aspectRatio = 0;
    video->afd = -1;
    video->afdValid = false;
    video->hideReasons = 0;
    std::memset(&video->startSettings, 0, sizeof video->startSettings);
    std::memset(&video->decodedStatus, 0, sizeof video->decodedStatus);
    video->clipActive = false;
    video->clipFeeding = false;
    video->contentMode = VideoWindow::CONTENT_BOX;
    video->startedReported = false;
    video->monitorCount = 0;
    video->unchangedPolls = 0;
    video->decodingReported = false;
    video->window[0] = get_window_handle(0);
    video->window[1] = get_window_handle(1);
    // The decoder monitor reads the decoder pointer without a lock: an open after a close (the
    // record lives for the program) leaves the same pointer unwritten.
    VideoDecoder* decoder = get_video_decode_handle();
    if (video->decoder != decoder) video->decoder = decoder;
    zaz_video_apply_normal_handlers(video);
    // The helper above has already written these settings but returns no result; writing them
    // again yields the code to check.
    int rc = video->decoder->setSettings(video->decoderSettings);
    if (rc != 0) {
        VIDEO_ERR("NEXUS_VideoDecoder_SetSettings failed, error code: %d\n", rc);
        return nullptr;
    }
    video->parserBand = get_parser_band_handle(0);
    if (!g_monitorStarted) {
        g_monitorThread = ZIDAD_ThreadCreate(monitorMain, nullptr, 1024, 0, "zaz_video_decoder_monitor");
        // Set only when the thread was really created, so a failed creation is tried again at the
        // next open.
        g_monitorStarted = g_monitorThread != nullptr;
    }
    Display::VbiSettings vbi;
    // Read before written, so that switching WSS on keeps the other VBI settings of the display,
    // Macrovision among them.
    get_display_handle(1)->getVbiSettings(&vbi);
    vbi.wssEnabled = true;
    get_display_handle(1)->setVbiSettings(vbi);
    zaz_video_register_console_commands();
    zaz_CreateAstm();
    return video;
}

// Only detaches the client. Decoding, the semaphore and the monitor thread carry on, and the next
// open can install its own call-back.
void ZAZ_VideoClose(ZAZ_VideoHandle video) {
    if (video == nullptr) return;
    video->callback = nullptr;
    video->userData = nullptr;
}

unsigned ZAZ_VideoSelectSource(ZAZ_VideoHandle video, ZAZ_DeviceSource source) {
    if (video == nullptr) return 0;
    // A running decoder is not touched: the new source counts from the next start, while the last
    // source still tells how to close the open channel.
    video->source = source;
    video->parserBand = get_parser_band_handle(source);
    return video->parserBand;
}

// Starts the main decoder or passes the call to picture-in-picture. Everything that used the
// decoder before is ended first, then the PID channel is opened, the sync channel bound and the
// decoder started, and playback resumes last. An answer of 1 does not prove that decoding runs:
// power mode 0 and the media player source also give 1.
int ZAZ_VideoStart(ZAZ_VideoHandle video, uint32_t pid, ZAZ_VideoStreamType streamType) {
    if (zaz_video_is_pip(video)) return zaz_video_pip_start(video, pid, streamType);
    ZIDAD_DebugPrintf("%s\n", kVideoStartText);
    if (video == nullptr) return 0;
    if (ZAZ_GetPowerMode() == 0) {
        zaz_video_mark_stopped(video);
        ZIDAD_DebugPrintf("ZAZ_GetPowerMode() = %d.\n", ZAZ_GetPowerMode());
        return 1;
    }
    if (video->source == ZAZ_SOURCE_MEDIA_PLAYER) {
        ZIDAD_DebugPrintf("ignore call because of input source\n");
        return 1;
    }
    // Repeating the running request leaves the picture undisturbed. If the decoder has stopped by
    // itself, or the last start failed, the same request cleans up and goes through a full start.
    // After an ordinary stop the last PID is gone, so this test does not match.
    if (video->source == video->lastSource && pid == video->lastPid && streamType == video->streamType) {
        if (video->decoder->isStarted()) {
            ZIDAD_DebugPrintf("Video is already started....just notify Solvane...video_pid = 0x%x\n", pid);
            return 1;
        }
        ZIDAD_DebugPrintf("video decoder is not running\n");
        video->heldPicture = false;
        zaz_video_internal_stop(video);
    }
    ZIDAD_SemaphoreWait(video->clipSemaphore);
    video->startedReported = false;
    bool chase = dorevo_is_chase_play_active();
    video->decoder->getSettings(&video->decoderSettings);
    video->decoderSettings.freeze = false;
    // Chase play of a recording keeps the old picture until the first new one; other starts mute
    // the picture until then.
    video->decoderSettings.channelChangeMode = video->source == ZAZ_SOURCE_RECORDING_PLAYBACK && chase
                                                   ? VideoDecoder::CHANNEL_CHANGE_HOLD_UNTIL_FIRST_PICTURE
                                                   : VideoDecoder::CHANNEL_CHANGE_MUTE_UNTIL_FIRST_PICTURE;
    video->decoder->setSettings(video->decoderSettings);
    if (video->source == ZAZ_SOURCE_RECORDING_PLAYBACK || dorevo_is_playaback_active() || chase) dorevo_stop_playback();
    if (video->heldPicture) {
        video->heldPicture = false;
        zaz_video_internal_stop(video);
    }
    if (video->clipActive) zaz_VideoStopClip(video);
    if (video->state == ZAZ_VIDEO_STATE_DECODING) zaz_video_internal_stop(video);

    VideoDecoder::getDefaultStartSettings(&video->startSettings);
    video->startSettings.codec = zaz_chip_video_codec(streamType);
    video->startSettings.pidChannel = zaz_open_pid_channel(video->source, pid);
    // Recorded along with the opening, since the later close needs the source under which this
    // channel was opened.
    video->lastSource = video->source;
    video->lastPid = pid;
    video->streamType = streamType;
    g_videoPid.channel = video->startSettings.pidChannel;
    g_videoPid.pid = static_cast<uint16_t>(pid);
    video->startSettings.stcChannel = zaz_StcGetChannel();
    if (video->startSettings.pidChannel == nullptr) {
        VIDEO_ERR("NEXUS_PidChannel_Open failed\n");
        // The semaphore is given back before the event is sent, so that a call-back which starts
        // or stops video from inside the event does not block on it.
        ZIDAD_SemaphoreSignal(video->clipSemaphore);
        zaz_video_send_event(video, ZAZ_VIDEO_DECODING_ERROR, 0, 0);
        return 0;
    }
    zaz_VideoSetSyncChannel();
    int rc = zaz_video_restart_decoder(video, true);
    if (rc != 0) {
        // The chip's own code is printed (not a constant), so that the failure can be told apart.
        VIDEO_ERR("NEXUS_VideoDecoder_Start failed, error code: %d\n", rc);
        g_videoPid.channel = nullptr;
        g_videoPid.pid = ZAZ_NO_PID;
        zaz_close_pid_channel(video->source, video->startSettings.pidChannel);
        // Nulled after the close, so that a later internal stop does not close the same channel
        // again.
        video->startSettings.pidChannel = nullptr;
        ZIDAD_SemaphoreSignal(video->clipSemaphore);
        zaz_video_send_event(video, ZAZ_VIDEO_DECODING_ERROR, 0, 0);
        return 0;
    }
    // Set only once the chip has accepted the start; the monitor, zaz_VideoIsActive and
    // ZAZ_VideoStop all go by this state.
    video->state = ZAZ_VIDEO_STATE_DECODING;
    if (video->source == ZAZ_SOURCE_RECORDING_PLAYBACK) {
        // Playback is started again only after the decoder runs, mirroring the stop made before
        // the decoder was torn down.
        dorevo_start_playback();
    } else if (dorevo_is_playaback_active() || dorevo_is_chase_play_active()) {
        dorevo_start_playback();
    } else {
        zaz_video_set_content_mode(video->contentMode);
    }
    ZIDAD_SemaphoreSignal(video->clipSemaphore);
    return 1;
}

int ZAZ_VideoStop(ZAZ_VideoHandle video) {
    if (video == nullptr) return 1;
    if (zaz_video_is_pip(video)) return zaz_video_pip_stop(video);
    zaz_StopAstm();
    if (ZAZ_GetPowerMode() == 0) {
        zaz_video_mark_stopped(video);
        ZIDAD_DebugPrintf("ZAZ_GetPowerMode() %d.\n", ZAZ_GetPowerMode());
        return 1;
    }
    if (video->source == ZAZ_SOURCE_MEDIA_PLAYER) {
        ZIDAD_DebugPrintf("ignore call because of input source\n");
        return 1;
    }
    if (video->clipActive) zaz_VideoStopClip(video);
    if (video->state == ZAZ_VIDEO_STATE_DECODING) {
        ZIDAD_SemaphoreWait(video->clipSemaphore);
        video->decoder->getSettings(&video->decoderSettings);
        // A hidden picture is muted. A visible one stays on screen after the stop and is marked as
        // held, which the next start or VideoHide clears. The mode must reach the decoder before
        // it is stopped below.
        if (video->hideReasons != 0) {
            video->decoderSettings.channelChangeMode = VideoDecoder::CHANNEL_CHANGE_MUTE;
        } else {
            video->decoderSettings.channelChangeMode = VideoDecoder::CHANNEL_CHANGE_HOLD_UNTIL_FIRST_PICTURE;
            video->heldPicture = true;
        }
        video->decoder->setSettings(video->decoderSettings);
        zaz_video_internal_stop(video);
        // A fresh count makes the monitor report decoding again after the next start.
        video->monitorCount = 0;
        video->unchangedPolls = 0;
        video->decodingReported = false;
        ZIDAD_SemaphoreSignal(video->clipSemaphore);
    } else {
        ZIDAD_DebugPrintf("video_handle->status %d.\n", video->state.load());
    }
    return 1;
}

int ZAZ_VideoShow(ZAZ_VideoHandle video) {
    if (zaz_video_is_pip(video)) return zaz_video_pip_show(video, true);
    ZIDAD_DebugPrintf("Video_Show\n");
    if (video == nullptr) return 0;
    // Clears every reason at once, whoever set it, so one show undoes several hides.
    video->hideReasons = 0;
    if (!zaz_hdmiVideoVisble(1)) {
        VIDEO_ERR("NEXUS_VideoWindow_SetSettings primary failed.\n");
        return 0;
    }
    if (!zaz_scartVideoVisble(1)) {
        VIDEO_ERR("NEXUS_VideoWindow_SetSettings secondary failed\n");
        return 0;
    }
    return 1;
}

int VideoHide(ZAZ_VideoHandle video, uint16_t reason) {
    if (video == nullptr) video = &g_video;
    if (zaz_video_is_pip(video)) return zaz_video_pip_show(video, false);
    // Reasons add up as bits: 1 followed by 4 leaves 5. They are recorded before the power test,
    // so a later stop sees them even if no window was touched here.
    video->hideReasons.fetch_or(reason);
    if (ZAZ_GetPowerMode() == 0) {
        zaz_video_mark_stopped(video);
        ZIDAD_DebugPrintf("ZAZ_GetPowerMode() %d\n", ZAZ_GetPowerMode());
        return 1;
    }
    if (!zaz_hdmiVideoVisble(0)) {
        VIDEO_ERR("NEXUS_VideoWindow_SetSettings failed.\n");
        return 0;
    }
    if (!zaz_scartVideoVisble(0)) {
        VIDEO_ERR("NEXUS_VideoWindow_SetSettings failed\n");
        return 0;
    }
    // The windows are hidden first, so the held picture is dropped out of sight.
    if (video->heldPicture) {
        ZIDAD_SemaphoreWait(video->clipSemaphore);
        zaz_video_internal_stop(video);
        video->heldPicture = false;
        ZIDAD_SemaphoreSignal(video->clipSemaphore);
    }
    return 1;
}

int ZAZ_VideoHide(ZAZ_VideoHandle video) {
    if (video == nullptr) {
        VIDEO_ERR("Invalid handle\n");
        return 0;
    }
    return VideoHide(video, ZAZ_VIDEO_HIDDEN_BY_CALLER);
}

bool zaz_VideoIsActive() { return g_video.state == ZAZ_VIDEO_STATE_DECODING; }

// The answer 2 means that nothing was being decoded, as distinct from the 1 and 0 of the stop
// itself.
int zaz_VideoStop() { return g_video.state == ZAZ_VIDEO_STATE_DECODING ? ZAZ_VideoStop(&g_video) : 2; }

int zaz_VideoRestart() {
    if (g_video.state != ZAZ_VIDEO_STATE_DECODING) return 2;
    // Copied before the stop, which resets the last PID to ZAZ_NO_PID; the start would otherwise
    // ask for no stream.
    uint32_t pid = g_video.lastPid;
    ZAZ_VideoStreamType type = g_video.streamType;
    ZAZ_VideoStop(&g_video);
    return ZAZ_VideoStart(&g_video, pid, type);
}

bool zaz_VideoSetSyncChannel() {
    SyncChannel* sync = zaz_StcGetSyncChannelHandle();
    // No sync channel counts as success, as does a decoder already bound to it, which spares a
    // needless write.
    if (sync == nullptr) return true;
    SyncChannel::Settings settings;
    sync->getSettings(&settings);
    if (settings.videoInput == g_video.decoder) return true;
    settings.videoInput = g_video.decoder;
    return sync->setSettings(settings) == 0;
}

ZAZ_PidChannelRecord* ZAZ_Video_GetPidChannel() {
    ZIDAD_Semaphore semaphore = g_video.clipSemaphore;
    // Waits for a start or stop in progress, so a thread that holds the semaphore must not call
    // this. The lock covers only the reading of the source: the returned record is live and
    // changes with later starts and stops.
    if (semaphore != nullptr) ZIDAD_SemaphoreWait(semaphore);
    ZAZ_DeviceSource source = g_video.source;
    if (semaphore != nullptr) ZIDAD_SemaphoreSignal(semaphore);
    return source == 0 || source == 1 || source == ZAZ_SOURCE_TS_FILE_PLAYER ? &g_videoPid : nullptr;
}

bool ZAZ_IsVideoStreamTypeSupported(ZAZ_VideoStreamType streamType) {
    // HEVC where the chip's decoding library has it.
    if (streamType == 4) return AvDecoder::hasVideoCodec(VIDEO_CODEC_HEVC);
    return streamType >= 1 && streamType <= 3;
}

unsigned zaz_chip_video_codec(ZAZ_VideoStreamType streamType) {
    switch (streamType) {
    case 3: return VIDEO_CODEC_H264;
    case 4: return VIDEO_CODEC_HEVC;
    // Stream types 1 and 2 come here, and so does any unknown type.
    default: return VIDEO_CODEC_MPEG2;
    }
}

void zaz_video_set_monitor_period(unsigned ms) { g_monitorPeriodMs.store(ms); }

// Reports changes in decoding from the decoder's picture count. It is passive for playback
// sources, clips and stopped video, where an unchanged count says nothing about a lost signal.
void zaz_video_monitor_poll() {
    ZAZ_VideoRecord* video = &g_video;
    if (ZAZ_GetPowerMode() != 1 || video->decoder == nullptr) return;
    ZAZ_DeviceSource source = video->source;
    if (source == ZAZ_SOURCE_RECORDING_PLAYBACK || source == ZAZ_SOURCE_MEDIA_PLAYER || source == ZAZ_SOURCE_TS_FILE_PLAYER) return;
    if (video->clipActive || video->state != ZAZ_VIDEO_STATE_DECODING) return;
    VideoDecoder::Status status;
    if (video->decoder->getStatus(&status) != 0 || !status.tsm) return;
    // From a count of 0, polls reading 100, 130, 130, 130, 130 send the restarted event at 100 and
    // the stopped event at the last 130, its third unchanged poll. Further polls at 130 stay
    // silent until the count moves.
    if (status.picturesDecoded != video->monitorCount) {
        video->monitorCount = status.picturesDecoded;
        video->unchangedPolls = 0;
        if (!video->decodingReported) {
            video->decodingReported = true;
            zaz_video_send_event(video, ZAZ_VIDEO_DECODING_RESTARTED, 0, 0);
        }
    } else if (++video->unchangedPolls == 3 && video->decodingReported) {
        video->decodingReported = false;
        zaz_video_send_event(video, ZAZ_VIDEO_DECODING_STOPPED, 0, 0);
    }
}

void prepare_for_soft_reset() {
    ZIDAD_DebugPrintf("\nStopping A/V for system reset");
    zaz_AudioStop();
    ZAZ_VideoStop(&g_video);
}

ZAZ_VideoHandle getVideoHandleForTestMenu() { return &g_video; }

int ZAZ_SetWSSSubtitles(ZAZ_VideoHandle, uint32_t) { return 0; }

double ZAZ_DecodeExactAspectRatio(ZAZ_VideoHandle) { return 1.0; }

void ZAZ_VideoEncodingCapability() {}

void ZAZ_VideoSetURIMacrovision(uint32_t) {}

void ZAZ_TraceInit_zaz_video() {}

void zaz_video_reset_for_test() {
    ZAZ_VideoRecord* video = &g_video;
    if (video->decoder != nullptr) {
        // The clip is ended before the decoder is stopped and reset, as in an ordinary stop. The
        // client's call-back, the semaphore and the monitor thread survive the reset.
        if (video->clipActive) zaz_VideoStopClip(video);
        zaz_video_internal_stop(video);
        video->decoder->reset();
    }
    video->source = 0;
    video->heldPicture = false;
    video->hideReasons = 0;
    video->afd = -1;
    video->afdValid = false;
    video->aspectRatio = 0;
    video->streamType = 0;
    video->contentMode = VideoWindow::CONTENT_BOX;
    video->monitorCount = 0;
    video->unchangedPolls = 0;
    video->decodingReported = false;
    video->startedReported = false;
    if (video->decoder != nullptr) {
        // Only a record that already has a decoder returns to the opened state, with its handlers
        // installed anew after the decoder's reset.
        video->state = ZAZ_VIDEO_STATE_OPENED;
        zaz_video_apply_normal_handlers(video);
    }
}

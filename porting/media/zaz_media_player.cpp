// The media player: its context, parameters, probing of local files, stream selection, local
// playback with trick speeds and seeks, positions, events and the module thread. The network half
// is zaz_media_player_network.cpp.
#include "porting/media/zaz_media_player.h"

#include "platform/chip/AudioDecoder.h"
#include "platform/chip/ChipClock.h"
#include "platform/chip/ChipPlatform.h"
#include "platform/chip/ContainerPlaybackFile.h"
#include "platform/chip/PidChannel.h"
#include "platform/chip/Playpump.h"
#include "platform/chip/StcChannel.h"
#include "platform/chip/VideoDecoder.h"
#include "platform/chip/VideoStreamInfo.h"
#include "porting/media/zaz_audio.h"
#include "porting/media/zaz_global_handles.h"
#include "porting/media/zaz_media_player_hooks.h"
#include "porting/media/zaz_media_player_private.h"
#include "porting/media/zaz_stc.h"
#include "porting/media/zaz_video.h"
#include "porting/system/zaz_drive_slots.h"
#include "porting/system/zaz_filesystem.h"
#include "porting/system/zaz_fs_beneath.h"
#include "profile/ProfileAccessors.h"
#include "utilities/UTF8.h"
#include "utilities/os/zidad_debug.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

namespace {

// The only player there is: each handle given out is the address of its context, so a second open
// hands back the same context, reset. Thread functions, engine call-backs and the decoders' hooks
// take the context from here and not from their arguments.
ZazMediaPlayerModule g_module;
// Read once, while the first ZAZ_MediaPlayerOpen makes the module, so a factory installed after
// that open has no effect.
ZAZ_MediaFrameworkFactory g_frameworkFactory = nullptr;

// Indexed by the probe's audio codec number, so the order must follow that numbering.
// zaz_mp_audio_name checks the bound before it reads the table.
const char* const kAudioNames[] = {"N/A",        "MPEG Audio", "MP3 Audio",    "AAC Audio",    "AAC-HE Audio",
                                   "AAC-HE Audio", "AAC-HE Audio", "DOLBY DIGITAL", "DOLBY DIGITAL PLUS", "DTS Audio",
                                   "LPCM Audio", "DTSHD Audio", "PCMWAV Audio", "PCM Audio",    "AVS Audio"};

// True means the caller must leave at once. The interface functions pass __func__, so the log
// names the call that was given the null handle.
bool invalid(ZAZ_MediaPlayerHandle handle, const char* function) {
    if (handle != nullptr) return false;
    zaz_mp_error(function, "%s: Invalid handle\n", function);
    return true;
}

// A null source gives an empty text, and a source that is too long is cut to size - 1 bytes; the
// result is terminated either way.
void copyText(char* to, size_t size, const char* from) {
    std::snprintf(to, size, "%s", from != nullptr ? from : "");
}

// Events go out under the call-back semaphore.
void raise(ZAZ_MediaPlayerContext* c, ZAZ_MediaPlayerPlaybackEvent event) {
    // The call-back runs with the semaphore held, so ZAZ_MediaPlayerPlay or ZAZ_MediaPlayerClose
    // on another thread cannot exchange the function and its caller pointer halfway, and a close
    // waits for an event that is going out. The semaphore is created with a count of 1, so a
    // call-back must not itself call either of those two.
    ZIDAD_SemaphoreWait(g_module.callbackSemaphore);
    ZAZ_MediaPlayerEventCallback callback = c->events;
    if (callback != nullptr) callback(event, static_cast<ZAZ_MediaPlayerStreamType>(c->kind.load()), c->caller, c->caller);
    ZIDAD_SemaphoreSignal(g_module.callbackSemaphore);
}

// Forgets the file described before. The details handed to callers are part of the context, so a
// pointer from an earlier description stays usable but now shows the emptied record.
void clearTables(ZAZ_MediaPlayerContext* c) {
    std::memset(c->video, 0, sizeof c->video);
    std::memset(c->audio, 0, sizeof c->audio);
    c->videoCount = c->audioCount = 0;
    c->container = MEDIA_CONTAINER_UNKNOWN;
    c->width = c->height = c->frameRate = 0;
    c->bitRate = c->sizeBytes = 0;
    // Freed before the record is replaced, because the assignment drops the last pointer the
    // context has to the list.
    delete[] c->details.streams;
    c->details = ZAZ_MediaPlayerFileDetails();
}

// The comparison is exact. The table holds each code in capitals and in small letters, so a
// spelling that mixes the two does not match.
bool isDivxFourcc(const std::string& fourcc) {
    static const char* const kDivx[] = {"DX50", "dx50", "MP43", "mp43", "DIV3", "div3", "DIV4", "div4", "DIV5",
                                        "div5", "DIV6", "div6", "MP4S", "mp4s", "DIVX", "divx"};
    for (const char* d : kDivx) {
        if (fourcc == d) return true;
    }
    return false;
}

// Fills the tables and the details from a probe result; false when DivX content makes it fail.
bool takeStream(ZAZ_MediaPlayerContext* c, const MediaStream& stream) {
    // The size is worked out and not read from the file: the duration is cut to whole seconds and
    // multiplied by the bytes per second of the maximum bit rate. For 90,500 ms at 8,000,000 bit/s
    // this gives 90 s and 1,000,000 * 90 = 90,000,000 bytes.
    c->details.duration = static_cast<uint32_t>(stream.durationMs / 1000);
    c->bitRate = stream.maxBitRate;
    c->sizeBytes = c->bitRate / 8 * c->details.duration;
    c->container = stream.container;
    uint32_t subtitles = 0;
    for (const MediaTrack& t : stream.tracks) {
        if (t.kind == MediaTrack::KIND_VIDEO) {
            // AVI files are judged by the track's four-character code, MKV files by the probe's
            // flag. Leaving in the middle of the loop can leave earlier tracks in the tables,
            // which is why probeLocal clears them when this returns false.
            if ((stream.container == MEDIA_CONTAINER_AVI && isDivxFourcc(t.fourcc)) || (stream.container == MEDIA_CONTAINER_MKV && t.divxPlus)) {
                return false;
            }
            // A track beyond the table's size is left out of the table and of the details list
            // alike, so the index in a list entry always points at a filled table row. Width,
            // height and frame rate are those of the last video track taken.
            if (c->videoCount < ZAZ_MP_MAX_TRACKS) {
                c->video[c->videoCount] = ZazMediaTrackEntry{t.videoCodec, t.id};
                c->width = t.width;
                c->height = t.height;
                if (stream.container == MEDIA_CONTAINER_MP4 && t.frameCount != 0 && t.durationMs != 0) {
                    // The rate is in thousandths of a frame per second: 1500 frames in 60,000 ms
                    // give 1,500,000,000 / 60,000 = 25,000, that is 25 frames. The multiplication
                    // is done in 64 bits because it passes 32 bits from 4295 frames on.
                    c->frameRate = static_cast<unsigned>(1000000ull * t.frameCount / t.durationMs);
                } else {
                    c->frameRate = t.frameRate;
                }
                zaz_mp_add_entry(c, ZAZ_MP_ENTRY_VIDEO, c->videoCount, "");
                ++c->videoCount;
            }
        } else if (t.kind == MediaTrack::KIND_AUDIO) {
            if (c->audioCount < ZAZ_MP_MAX_TRACKS) {
                c->audio[c->audioCount] = ZazMediaTrackEntry{t.audioCodec, t.id};
                // Only AC3 and AC3 Plus have entry kinds of their own. Other sound tracks share
                // one kind and are told apart by the name stored with the entry.
                uint32_t kind = t.audioCodec == MEDIA_AUDIO_AC3 ? uint32_t(ZAZ_MP_ENTRY_AUDIO_AC3)
                                : t.audioCodec == MEDIA_AUDIO_AC3_PLUS ? uint32_t(ZAZ_MP_ENTRY_AUDIO_AC3_PLUS)
                                                                       : uint32_t(ZAZ_MP_ENTRY_AUDIO);
                zaz_mp_add_entry(c, kind, c->audioCount, zaz_mp_audio_name(t.audioCodec));
                ++c->audioCount;
            }
        } else if (t.kind == MediaTrack::KIND_SUBTITLE) {
            // Named by their language, numbered among the file's subtitle tracks.
            zaz_mp_add_entry(c, ZAZ_MP_ENTRY_SUBTITLE, subtitles++, t.language.c_str());
        } else {
            zaz_mp_add_entry(c, ZAZ_MP_ENTRY_OTHER, 0, "");
        }
    }
    return true;
}

bool hasExtension(const char* name, const char* extension) {
    // The text after the last dot is compared without regard to case. A network name may carry a
    // query, as in "clip.mpg?id=1", where that text is "mpg?id=1" and fails; the search for
    // ".mpg?" finds it, and that one does regard case.
    const char* dot = std::strrchr(name, '.');
    if (dot != nullptr && strcasecmp(dot + 1, extension) == 0) return true;
    std::string marked = std::string(".") + extension + "?";
    return std::strstr(name, marked.c_str()) != nullptr;
}

// The platform path of a local file's name. A drive name that cannot be resolved (no such drive,
// or a path that leads out of it) is refused, never taken as a path of its own.
bool localPath(const char* spec, char* path, const char* function) {
    if (ZAZ_FsFilespecToPlatformPath(spec, path) == 0) return true;
    zaz_mp_error(function, "spec2name: the file name cannot be resolved\n");
    return false;
}

// Describes a local file into the context's tables and returns the context's own details, or null
// when the name, the file or its content is refused. It expects the tables to have been cleared,
// as ZAZ_MediaPlayerGetFileDetails does before calling it.
ZAZ_MediaPlayerFileDetails* probeLocal(ZAZ_MediaPlayerContext* c, const char* spec) {
    zaz_mp_reset_params(c, true);
    char path[ZAZ_FS_PATH_SIZE];
    if (!localPath(spec, path, __func__)) return nullptr;
    if (access(path, R_OK) != 0) {
        zaz_mp_error(__func__, "UNABLE TO OPEN FILE\n");
        return nullptr;
    }
    MediaStream stream;
    bool found = MediaProbe::probeFile(path, &stream);
    // A CDXA file is a wrapping: its content is unpacked into memory and probed again, and that
    // second result replaces the first. If either step fails, the file is treated like one the
    // probe did not recognise.
    if (found && stream.container == MEDIA_CONTAINER_CDXA) {
        ZIDAD_DebugPrintf("Media Probe:\n%s\n\n", MediaProbe::describe(stream).c_str());
        std::vector<uint8_t> inner;
        MediaStream unwrapped;
        found = MediaProbe::cdxaUnwrap(path, &inner) && MediaProbe::probeMemory(inner.data(), inner.size(), path, &unwrapped);
        if (found) stream = unwrapped;
    }
    if (!found) {
        ZIDAD_DebugPrintf("no stream \n");
        // An unrecognised file is still accepted by its extension, with one assumed track of each
        // kind it should hold. With any other extension the details come back with no streams, so
        // a result that is not null does not promise a playable file: zaz_mp_start_playback then
        // finds nothing to play.
        if (zaz_mp_is_program_stream_name(path)) {
            c->container = MEDIA_CONTAINER_MPEG1;
            c->video[0] = ZazMediaTrackEntry{MEDIA_VIDEO_MPEG1, 224};
            c->audio[0] = ZazMediaTrackEntry{MEDIA_AUDIO_MPEG, 192};
            c->videoCount = 1;
            c->audioCount = 1;
            zaz_mp_add_entry(c, ZAZ_MP_ENTRY_VIDEO, 0, "");
            zaz_mp_add_entry(c, ZAZ_MP_ENTRY_AUDIO, 0, zaz_mp_audio_name(MEDIA_AUDIO_MPEG));
        } else if (hasExtension(path, "pcm")) {
            c->container = MEDIA_CONTAINER_WAV;
            c->audio[0] = ZazMediaTrackEntry{MEDIA_AUDIO_PCM_WAV, 1};
            c->audioCount = 1;
            // The rate is in bits, so the byte positions, which divide it by 8, count 192,000
            // bytes for each second.
            c->bitRate = 192000 * 8;
            zaz_mp_add_entry(c, ZAZ_MP_ENTRY_AUDIO, 0, zaz_mp_audio_name(MEDIA_AUDIO_PCM_WAV));
        }
        // A duration of 0 stands for unknown: the position calls do not limit a position against
        // it.
        c->details.duration = 0;
        return &c->details;
    }
    // Tracks taken before the refused one are already in the tables and must not be played later.
    if (!takeStream(c, stream)) {
        clearTables(c);
        return nullptr;
    }
    if (c->details.streamCount == 0) {
        zaz_mp_error(__func__, "No Streams parsed\n");
        return nullptr;
    }
    return &c->details;
}

// --- the module thread ------------------------------------------------------------------------

void computeSeekFactor(ZAZ_MediaPlayerContext* c) {
    // The factor turns seconds into the unit handed to the engine's seek; 1000 makes them
    // milliseconds. It stays at 1000 for containers other than MPEG-1, and while no picture has
    // been decoded, since the decoder's frame rate is needed for the rest.
    c->seekFactor = 1000;
    if (c->container != MEDIA_CONTAINER_MPEG1 || c->videoDecoder == nullptr) return;
    VideoDecoder::Status status;
    if (c->videoDecoder->getStatus(&status) != 0 || status.picturesDecoded == 0) return;
    uint32_t rate = zaz_ConvertFrequency(status.source.frameRate);
    if (rate == 0) rate = c->frameRate;
    // With the probe's rate of 25,000 this gives 285 - 143.5 = 141.5, stored as 141; with 30,000
    // it gives 342 - 143.5 = 198.5, stored as 198. A result that is not above zero leaves the
    // factor at 1000.
    double factor = rate * 0.0114 - 143.5;
    if (factor > 0) c->seekFactor = static_cast<uint32_t>(factor);
}

void subtitlePosition(ZAZ_MediaPlayerContext* c) {
    if (c->framework == nullptr) return;
    // Worked out before the semaphore is taken, so the framework is held only for the call itself
    // and not while the decoders are asked.
    uint32_t position = zaz_mp_position(c);
    ZIDAD_SemaphoreWait(g_module.frameworkSemaphore);
    c->framework->setPosition(position);
    ZIDAD_SemaphoreSignal(g_module.frameworkSemaphore);
}

// A copy of what the caller registered, for handing to the subtitle framework. Taking the copy
// first means that the call-back semaphore is released again before the framework semaphore is
// taken.
struct Callbacks {
    ZAZ_MediaPlayerEventCallback events;
    ZAZ_MediaPlayerSubtitleCallback subtitles;
    void* caller;
};

Callbacks callbacksOf(ZAZ_MediaPlayerContext* c) {
    ZIDAD_SemaphoreWait(g_module.callbackSemaphore);
    Callbacks callbacks = {c->events, c->subtitles, c->caller};
    ZIDAD_SemaphoreSignal(g_module.callbackSemaphore);
    return callbacks;
}

// Turns queued messages into events and subtitle work. The engine's call-backs and the
// first-output hook only post, so the caller's code does not run on their threads. Messages are
// handled strictly one after another, so each sleep below also delays whatever is queued behind
// it.
void moduleThread(void*) {
    ZAZ_MediaPlayerContext* c = &g_module.context;
    for (;;) {
        ZIDAD_Message message;
        if (ZIDAD_MessageGet(c->queue, &message, -1) == 0) continue;
        unsigned type = static_cast<unsigned>(message.word[0]);
        if (type == ZAZ_MP_MSG_TERMINATE) return;
        // Without a registered call-back each message except the terminating one is dropped, the
        // restart and subtitle messages included. This is only a first test: raise reads the
        // pointer again under the semaphore, because a close may clear it in between.
        ZIDAD_SemaphoreWait(g_module.callbackSemaphore);
        bool haveCallback = c->events != nullptr;
        ZIDAD_SemaphoreSignal(g_module.callbackSemaphore);
        if (!haveCallback) continue;
        switch (type) {
        case ZAZ_MP_MSG_END: raise(c, ZAZ_MP_EVENT_END); break;
        case ZAZ_MP_MSG_FIRST_OUTPUT:
            // The seek factor is known before the start is announced: a caller that stops on the
            // announcement and describes the next file may clear the tables it is read from.
            computeSeekFactor(c);
            raise(c, ZAZ_MP_EVENT_STARTED);
            // Subtitles selected before the start were only named to the framework by
            // ZAZ_MediaPlayerSelectStream; they begin to run here, once something has been shown.
            if (c->framework != nullptr && c->subtitleSelected) {
                Callbacks callbacks = callbacksOf(c);
                ZIDAD_SemaphoreWait(g_module.frameworkSemaphore);
                c->framework->play(callbacks.events, callbacks.subtitles, callbacks.caller);
                c->subtitlesRunning = true;
                ZIDAD_SemaphoreSignal(g_module.frameworkSemaphore);
            }
            break;
        case ZAZ_MP_MSG_STOPPED:
            // A picture still frozen from the playback is released before the caller hears of the
            // stop. The settings are written back only when the freeze was really set.
            if (c->videoDecoder != nullptr) {
                VideoDecoder::Settings settings;
                c->videoDecoder->getSettings(&settings);
                if (settings.freeze) {
                    settings.freeze = false;
                    c->videoDecoder->setSettings(settings);
                }
            }
            raise(c, ZAZ_MP_EVENT_STOPPED);
            break;
        case ZAZ_MP_MSG_BEGINNING: raise(c, ZAZ_MP_EVENT_BEGINNING); break;
        // A failed start gives the caller two events, 100 ms apart: the failure, then the same
        // stop event that ends a normal playback.
        case ZAZ_MP_MSG_START_FAILED:
            raise(c, ZAZ_MP_EVENT_START_FAILED);
            ZIDAD_Sleep(100);
            raise(c, ZAZ_MP_EVENT_STOPPED);
            break;
        case ZAZ_MP_MSG_SUBTITLE_POSITION:
            // The position goes to the framework a second after the message, and is read after the
            // sleep, so it is the position at the time of the call and not at the time of posting.
            if (c->subtitleSeparate) {
                ZIDAD_Sleep(1000);
                subtitlePosition(c);
            }
            break;
        case ZAZ_MP_MSG_SUBTITLE_START:
            if (c->subtitleSeparate && c->framework != nullptr) {
                ZIDAD_Sleep(1000);
                Callbacks callbacks = callbacksOf(c);
                std::string name;
                {
                    // ZAZ_MediaPlayerSelectStream may write a new name from another thread.
                    // Copying it under the mutex also lets the mutex go before the framework is
                    // called.
                    std::lock_guard<std::mutex> hold(g_module.stateMutex);
                    name = c->subtitleName;
                }
                ZIDAD_SemaphoreWait(g_module.frameworkSemaphore);
                c->framework->selectStream(name.c_str(), ZAZ_MP_STREAM_EXTERNAL_SUBTITLE, c->subtitleNumber);
                c->framework->play(callbacks.events, callbacks.subtitles, callbacks.caller);
                c->subtitlesRunning = true;
                ZIDAD_SemaphoreSignal(g_module.frameworkSemaphore);
                ZIDAD_Sleep(1000);
                subtitlePosition(c);
            }
            break;
        case 7: raise(c, ZAZ_MP_EVENT_UNSUPPORTED_RESOLUTION); break;
        case 8: raise(c, ZAZ_MP_EVENT_UNSUPPORTED_FILE); break;
        case 9: raise(c, ZAZ_MP_EVENT_RESERVED_7); break;
        case 10: raise(c, ZAZ_MP_EVENT_RESERVED_8); break;
        case 11: raise(c, ZAZ_MP_EVENT_UNKNOWN_AUDIO_CODEC); break;
        case ZAZ_MP_MSG_RESTART: zaz_mp_net_restart(c); break;
        default: break;
        }
    }
}

// --- local playback ---------------------------------------------------------------------------

void endOfStream(void*, int) {
    // Data that ends before anything was shown is a failed start, which the start watch reports.
    ZAZ_MediaPlayerContext* c = &g_module.context;
    // Dropped here, the early end leaves the play event unset, so startWatchMain runs into its
    // time limit and either tries again or reports the failure.
    if (c->state == ZAZ_MP_STARTED && g_module.watching) return;
    zaz_mp_post(ZAZ_MP_MSG_END);
}
void beginningOfStream(void*, int) { zaz_mp_post(ZAZ_MP_MSG_BEGINNING); }
void playbackError(void*, int) {}

// PID channels of the playback engine, or of playpump 0 for a live stream.
PidChannel* openPidChannel(ZAZ_MediaPlayerContext* c, unsigned pid) {
    return c->fedByPlaypump ? c->playpump->openPidChannel(pid) : c->playback->openPidChannel(pid);
}

void closePidChannel(ZAZ_MediaPlayerContext* c, PidChannel* channel) {
    // A channel must go back to the side that opened it. The flag may therefore change only when
    // no channel is open, and failLocal resets it after closing them.
    if (c->fedByPlaypump) {
        c->playpump->closePidChannel(channel);
    } else {
        c->playback->closePidChannel(channel);
    }
}

// Holds the state mutex for the whole loop, because the timestamp readers on other threads test
// the video channel under it. Each pointer is cleared after its channel is closed, so a second
// call closes nothing twice.
void closePidChannels(ZAZ_MediaPlayerContext* c) {
    if (c->playback == nullptr) return;
    std::lock_guard<std::mutex> hold(g_module.stateMutex);
    if (c->videoPidChannel != nullptr) closePidChannel(c, c->videoPidChannel);
    c->videoPidChannel = nullptr;
    for (PidChannel*& channel : c->audioPidChannels) {
        if (channel != nullptr) closePidChannel(c, channel);
        channel = nullptr;
    }
}

// The context owns the file. The engine reads from it, so callers stop a running engine before
// they come here.
void closeFile(ZAZ_MediaPlayerContext* c) {
    delete c->file;
    c->file = nullptr;
}

// Tells whether the second audio decoder takes part, which needs one of these compressed codecs
// and a digital output setting of 1. Starting and stopping both ask with c->audioCodec, so that
// field must name the running sound: restartAudio stops the second decoder before changing it and
// starts it again afterwards.
bool spdifSecondary(unsigned chipCodec) {
    return (chipCodec == AUDIO_CODEC_AAC_ADTS || chipCodec == AUDIO_CODEC_AAC_PLUS_LOAS || chipCodec == AUDIO_CODEC_AAC_PLUS_ADTS ||
            chipCodec == AUDIO_CODEC_AC3 || chipCodec == AUDIO_CODEC_EAC3 || chipCodec == AUDIO_CODEC_DTS) &&
           zaz_AudioGetDigitalOut() == 1;
}

void startSecondary(ZAZ_MediaPlayerContext* c, const AudioDecoder::StartSettings& settings) {
    if (!spdifSecondary(c->audioCodec)) return;
    AudioDecoder* second = get_audio_decode_handle(1);
    if (second == nullptr) return;
    // A failure here is only logged, as the main decoder carries the sound without the second one.
    int rc = second->start(settings);
    if (rc != 0) zaz_mp_error(__func__, "Secondary NEXUS_AudioDecoder_Start failed, error code: %d\n", rc);
}

void stopSecondary(ZAZ_MediaPlayerContext* c) {
    if (!spdifSecondary(c->audioCodec)) return;
    AudioDecoder* second = get_audio_decode_handle(1);
    if (second == nullptr) return;
    second->flush();
    second->stop();
}

void stopDecoders(ZAZ_MediaPlayerContext* c) {
    if (c->videoDecoder != nullptr) c->videoDecoder->stop();
    if (c->audioDecoder != nullptr) {
        c->audioDecoder->flush();
        c->audioDecoder->stop();
    }
    stopSecondary(c);
}

// Fills the settings for the track in g_module.activeAudio, which callers must set first. False
// means that there is no sound to start: no track is active, its channel is not open, or the chip
// has no decoder for its codec.
bool audioStartSettings(ZAZ_MediaPlayerContext* c, AudioDecoder::StartSettings* settings) {
    unsigned active = g_module.activeAudio;
    if (active >= ZAZ_MP_MAX_TRACKS || c->audioPidChannels[active] == nullptr) return false;
    settings->pidChannel = c->audioPidChannels[active];
    settings->codec = zaz_mp_chip_audio_codec(c->audio[active].codec);
    settings->stcChannel = c->stcInUse ? c->stc : nullptr;
    return settings->codec != AUDIO_CODEC_NONE;
}


// Takes a playback apart from the consumers back to the source: decoders, then the channels that
// feed them, then the feed, then the file. The order matters, since each part is still used by the
// one before it. It also serves as the ordinary stop of the network half, through
// zaz_mp_stop_playback.
void failLocal(ZAZ_MediaPlayerContext* c) {
    stopDecoders(c);
    closePidChannels(c);
    if (c->fedByPlaypump) {
        c->playpump->stop();
    } else if (c->playback != nullptr) {
        c->playback->stop();
    }
    c->fedByPlaypump = false;
    closeFile(c);
    c->state = ZAZ_MP_STOPPED;
}

// Runs on its own thread for one start. It leaves quietly when media_play_started or a stop sets
// the event, or when the state is no longer the one of a start; otherwise the time limit has
// passed without output.
void startWatchMain(void*) {
    ZAZ_MediaPlayerContext* c = &g_module.context;
    if (g_module.playEvent.wait(g_module.startWatchMs) || c->state != ZAZ_MP_STARTED) return;
    if (c->container == MEDIA_CONTAINER_AVI) {
        ZIDAD_DebugPrintf("Start playback failed: try without index!\n");
        failLocal(c);
        // Clearing the flag does three things for the second try: the AVI file is opened without
        // its index, reverse speeds are refused from now on, and zaz_mp_start_playback makes no
        // new watch. The last is essential, because there it would wait for the old watch thread
        // to exit, which is this very thread.
        c->rewindAllowed = false;
        if (zaz_mp_start_playback(c, nullptr) && g_module.playEvent.wait(g_module.retryWatchMs)) return;
        ZIDAD_DebugPrintf("Playback start failed!!!\n");
        zaz_mp_post(ZAZ_MP_MSG_START_FAILED);
        return;
    }
    // Nothing came out in time: the start has failed. It is reported as such (event 12 then 1),
    // not as the end of a stream that never played.
    ZIDAD_DebugPrintf("media_started: no output, start failed\n");
    failLocal(c);
    zaz_mp_post(ZAZ_MP_MSG_START_FAILED);
}

}  // namespace

// Starts what the tables and the chosen indexes describe, for a local file, a network file or a
// live stream. It takes over networkFile: the checks before anything is opened delete it, and
// later it belongs to c->file. Returning true means only that the feed runs; the first output is
// reported through media_play_started.
bool zaz_mp_start_playback(ZAZ_MediaPlayerContext* c, PlaybackFile* networkFile, bool live) {
    bool network = networkFile != nullptr || live;
    // Cleared for a first attempt only. The second try made by the start watch keeps it, so that
    // endOfStream goes on ignoring an end that comes before any output.
    if (c->rewindAllowed) g_module.watching = false;
    unsigned vi = c->videoIndex, ai = c->audioIndex;
    // An index outside the table means that no such track is wanted, and a pid of 0 marks a row
    // that cannot be played. Either way the start goes on with the other kind alone.
    ZazMediaTrackEntry* video = vi < ZAZ_MP_MAX_TRACKS && vi < c->videoCount ? &c->video[vi] : nullptr;
    ZazMediaTrackEntry* audio = ai < ZAZ_MP_MAX_TRACKS && ai < c->audioCount ? &c->audio[ai] : nullptr;
    bool haveVideo = video != nullptr && video->pid != 0;
    bool haveAudio = audio != nullptr && audio->pid != 0;
    // A video codec the chip lacks refuses the whole start, while an unknown sound codec below
    // only drops the sound. With the pid set to 0, a later start from the same tables skips the
    // pictures and plays the sound, if there is any.
    if (haveVideo && zaz_mp_chip_video_codec(video->codec) == VIDEO_CODEC_NONE) {
        zaz_mp_error(__func__, "media_player: unknown video codec!\n");
        video->pid = 0;
        delete networkFile;
        return false;
    }
    if (haveAudio && zaz_mp_chip_audio_codec(audio->codec) == AUDIO_CODEC_NONE) {
        zaz_mp_error(__func__, "media_player: unknown audio codec!\n");
        haveAudio = false;
    }
    if (haveVideo && haveAudio && video->pid == audio->pid) {
        zaz_mp_error(__func__, "media_player: video pid == audio pid!\n");
        delete networkFile;
        return false;
    }
    if (c->container == MEDIA_CONTAINER_FLV) {
        zaz_mp_error(__func__, "media_player: unsupported container!\n");
        delete networkFile;
        return false;
    }
    if (!haveVideo && !haveAudio) {
        zaz_mp_error(__func__, "media_player: nothing to play!\n");
        delete networkFile;
        return false;
    }
    // Until the first output a speed of 0 makes zaz_mp_position answer with the stored pause
    // position and leave the decoders unread. media_play_started then sets it to 1000.
    c->speed = 0;
    {
        std::lock_guard<std::mutex> hold(g_module.stateMutex);
        // The next timestamps seen become the zero point of this start; old ones would shift each
        // position worked out from the decoders.
        c->haveFirstVideoPts = c->haveFirstAudioPts = false;
    }
    // MP4 and MKV are always opened with their index, and so are files without video. Any other
    // file with video gets it on the first attempt only: an AVI film has it while rewindAllowed is
    // true and is opened without it on the second try.
    bool withIndex = c->container == MEDIA_CONTAINER_MP4 || c->container == MEDIA_CONTAINER_MKV ||
                     (c->rewindAllowed && haveVideo) || !haveVideo;
    c->fedByPlaypump = live;
    if (live) {
        // Written into playpump 0 by the library as it arrives; the clock is set by the first
        // timestamp the decoders offer.
        Playpump::Settings pump;
        c->playpump->getSettings(&pump);
        pump.transportType = Playpump::TRANSPORT_TS;
        StcChannel::Settings stc;
        // The clock is put into PCR mode and then back into AUTO mode without a PCR channel, so
        // the second call is a real change even when the clock was in AUTO mode before. Only the
        // second result decides whether the start goes on.
        c->stc->getSettings(&stc);
        stc.mode = StcChannel::MODE_PCR;
        c->stc->setSettings(stc);
        stc.mode = StcChannel::MODE_AUTO;
        stc.pcrPidChannel = nullptr;
        if (c->playpump->setSettings(pump) != 0 || c->stc->setSettings(stc) != 0) {
            c->fedByPlaypump = false;
            return false;
        }
    }
    c->file = live ? nullptr : network ? networkFile : ContainerPlaybackFile::open(c->current, withIndex);
    if (c->file == nullptr && !live) {
        zaz_mp_error(__func__, "media_player: can't open file:%s\n", c->current);
        return false;
    }
    RecordingPlayback::Settings settings;
    RecordingPlayback::getDefaultSettings(&settings);
    settings.playpump = c->playpump;
    settings.stcChannel = c->stcInUse ? c->stc : nullptr;
    settings.stcTrick = c->stcInUse;
    // At either end the engine pauses and stays set up. The call-backs post the matching event,
    // and stopping is left to the caller.
    settings.endOfStreamAction = RecordingPlayback::ACTION_PAUSE;
    settings.beginningOfStreamAction = RecordingPlayback::ACTION_PAUSE;
    settings.endOfStream = ChipCallback{endOfStream, c, 0};
    settings.beginningOfStream = ChipCallback{beginningOfStream, c, 0};
    settings.error = ChipCallback{playbackError, c, 0};
    // A live stream does not pass through the playback engine, so its settings are left alone.
    // Closing the file is enough on failure, because no channel or decoder has been started yet.
    if (!live && c->playback->setSettings(settings) != 0) {
        closeFile(c);
        return false;
    }
    if (haveVideo) {
        c->videoPidChannel = openPidChannel(c, video->pid);
        if (c->videoPidChannel == nullptr) {
            zaz_mp_error(__func__, "media_player: NULL == handle->videoPidChannel\n");
            failLocal(c);
            return false;
        }
    }
    // Channels are opened for all sound tracks with a pid, not just for the chosen one, so that
    // restartAudio can change tracks without opening anything.
    for (unsigned i = 0; i < c->audioCount; ++i) {
        if (c->audio[i].pid == 0) continue;
        c->audioPidChannels[i] = openPidChannel(c, c->audio[i].pid);
        if (c->audioPidChannels[i] == nullptr) {
            zaz_mp_error(__func__, "media_player: NULL == handle->audioPidChannel\n");
            failLocal(c);
            g_module.activeAudio = ZAZ_MP_NO_INDEX;
            return false;
        }
    }
    // Must be set before audioStartSettings is called below, which picks its track from this
    // field.
    g_module.activeAudio = haveAudio ? ai : unsigned(ZAZ_MP_NO_INDEX);
    if (haveVideo) {
        VideoDecoder::StartSettings start;
        start.pidChannel = c->videoPidChannel;
        start.codec = zaz_mp_chip_video_codec(video->codec);
        start.stcChannel = c->stcInUse ? c->stc : nullptr;
        // The probe's frame rate, as the decoder numbers them (0: the decoder decides).
        start.frameRate = c->frameRate != 0 ? zaz_mp_frame_rate_number(c->frameRate) : 0;
        c->videoDecoder->flush();
        zaz_VideoSetSyncChannel();
        int rc = c->videoDecoder->start(start);
        if (rc != 0) {
            zaz_mp_error(__func__, "Unable to NEXUS_VideoDecoder_Start, err %d\n", rc);
            failLocal(c);
            return false;
        }
    }
    AudioDecoder::StartSettings audioStart;
    if (haveAudio && audioStartSettings(c, &audioStart)) {
        c->audioCodec = audioStart.codec;
        zaz_AudioOutputConnect(audioStart.codec, zaz_AudioGetDigitalOut());
        c->audioDecoder->flush();
        if (haveVideo) zaz_AudioSyncChannel();
        // Sound that does not start is logged and the start goes on, unlike a video decoder that
        // fails, which ends it.
        int rc = c->audioDecoder->start(audioStart);
        if (rc != 0) {
            zaz_mp_error(__func__, "Unable to NEXUS_AudioDecoder_Start, err %d\n", rc);
            c->audioDecoder->stop();
        }
        startSecondary(c, audioStart);
    }
    // Started before the feed starts: the decoders may show the first picture or sound (and tell
    // media_play_started, which takes only a started player) before the feed's start returns.
    g_module.playEvent.reset();
    if (network) {
        c->networkState = ZAZ_MP_NET_STARTED;
    } else {
        c->state = ZAZ_MP_STARTED;
    }
    int rc = live ? c->playpump->start() : c->playback->start(c->file);
    if (rc != 0 && network) {
        zaz_mp_error(__func__, "NEXUS Error (%d) at %d, Exiting...\n", rc, __LINE__);
        // Put back below the started state before the parts are stopped, so that a later
        // ZAZ_MediaPlayerStop does not take this for a running network stream.
        c->networkState = ZAZ_MP_NET_PREPARED;
        zaz_mp_stop_playback(c);
        return false;
    }
    if (rc != 0) {
        // The engine refused the file at once, so it is opened a second time without its index.
        // With rewindAllowed cleared, reverse speeds are refused and the start watch below is not
        // made for this attempt.
        zaz_mp_error(__func__, "Start playback failed: try without index!\n");
        c->rewindAllowed = false;
        c->playback->stop();
        closeFile(c);
        c->file = ContainerPlaybackFile::open(c->current, false);
        rc = c->file != nullptr ? c->playback->start(c->file) : -1;
    }
    if (rc != 0) {
        zaz_mp_error(__func__, "Unable to NEXUS_Playback_Start, err %d\n", rc);
        failLocal(c);
        return false;
    }
    if (network) return true;
    if (c->rewindAllowed) {
        // The watch of an earlier start is waited for and deleted before its handle is
        // overwritten. The wait cannot reach the watch's own second try, because that one runs
        // with rewindAllowed cleared.
        if (g_module.startWatch != nullptr) {
            ZIDAD_ThreadWaitForExit(g_module.startWatch);
            ZIDAD_ThreadDelete(g_module.startWatch);
        }
        g_module.watching = true;
        g_module.startWatch = ZIDAD_ThreadCreate(startWatchMain, nullptr, 512, 2, "media started task");
    }
    return true;
}

void zaz_mp_stop_playback(ZAZ_MediaPlayerContext* c) { failLocal(c); }

namespace {

// The decoder position of a PTS against the first one.
uint32_t decoderSeconds(uint64_t pts, uint64_t first, int speed, unsigned container) {
    // Ticks run at 45 kHz, and a timestamp before the first one counts as no time passed.
    uint64_t ticks = pts > first ? pts - first : 0;
    uint64_t d = ticks / 45000;
    // In reverse the ticks are multiplied by the whole part of the speed, except for PES and VOB:
    // at -4000, 90,000 ticks give 4 * 90,000 / 45,000 = 8 seconds.
    if (speed < 0 && container != MEDIA_CONTAINER_PES && container != MEDIA_CONTAINER_VOB) d = static_cast<uint64_t>(-speed / 1000) * ticks / 45000;
    // The last ninth of a second already counts as the next second. With 130,500 ticks d is 2, and
    // 90,000 + 40,000 is below 130,500, so the result is 3; with 130,000 ticks it stays 2.
    if (d * 45000 + 40000 < ticks) ++d;
    return static_cast<uint32_t>(d);
}

// The first timestamps of a start, taken at the first output, or at the first query after it for
// a decoder that had none yet (counted back from the engine's position then).
void takeFirstPts(ZAZ_MediaPlayerContext* c, bool atFirstOutput) {
    std::lock_guard<std::mutex> hold(g_module.stateMutex);
    // One millisecond is 45 ticks. If a query 2000 ms into the file is the first to find a
    // timestamp, say 380,000 at 90 kHz, it is halved to 190,000 and 90,000 is taken off, so the
    // start is placed at 100,000. A result below zero becomes 0.
    uint64_t back = atFirstOutput || c->playback == nullptr ? 0 : c->playback->status().positionMs * 45;
    VideoDecoder::Status v;
    if (!c->haveFirstVideoPts && c->videoPidChannel != nullptr && c->videoDecoder->getStatus(&v) == 0 && v.ptsValid) {
        c->firstVideoPts = v.pts / 2 > back ? v.pts / 2 - back : 0;
        c->haveFirstVideoPts = true;
    }
    AudioDecoder::Status a;
    if (!c->haveFirstAudioPts && c->audioDecoder->getStatus(&a) == 0 && a.ptsValid) {
        c->firstAudioPts = a.pts / 2 > back ? a.pts / 2 - back : 0;
        c->haveFirstAudioPts = true;
    }
}

// Gives a timestamp and its zero point from the same decoder, since the two decoders' values must
// not be mixed; video is preferred. takeFirstPts locks the state mutex itself and so has to run
// before the lock is taken here, as this mutex is not recursive.
bool decoderPts(ZAZ_MediaPlayerContext* c, uint64_t* pts, uint64_t* first) {
    takeFirstPts(c, false);
    std::lock_guard<std::mutex> hold(g_module.stateMutex);
    VideoDecoder::Status v;
    if (c->videoPidChannel != nullptr && c->videoDecoder->getStatus(&v) == 0 && v.ptsValid && c->haveFirstVideoPts) {
        *pts = v.pts / 2;  // 90 kHz to 45 kHz
        *first = c->firstVideoPts;
        return true;
    }
    AudioDecoder::Status a;
    if (c->audioDecoder->getStatus(&a) == 0 && a.ptsValid && c->haveFirstAudioPts) {
        *pts = a.pts / 2;
        *first = c->firstAudioPts;
        return true;
    }
    return false;
}

// The presented timestamp of the video decoder, else of the audio decoder, in seconds (0 when
// neither has one).
uint32_t decoderTimestampSeconds(ZAZ_MediaPlayerContext* c) {
    std::lock_guard<std::mutex> hold(g_module.stateMutex);
    VideoDecoder::Status v;
    if (c->videoPidChannel != nullptr && c->videoDecoder->getStatus(&v) == 0 && v.ptsValid) {
        // No first timestamp is taken off, so this is the stream's own time and not the time since
        // the start, which is what decoderSeconds gives.
        return static_cast<uint32_t>(v.pts / ChipClock::TICKS_PER_SECOND);
    }
    AudioDecoder::Status a;
    if (c->audioDecoder->getStatus(&a) == 0 && a.ptsValid) return static_cast<uint32_t>(a.pts / ChipClock::TICKS_PER_SECOND);
    return 0;
}

// Counts a start that has shown nothing yet as active. It looks at local playback only; network
// streams are judged by networkState.
bool active(const ZAZ_MediaPlayerContext* c) { return c->state == ZAZ_MP_PLAYING || c->state == ZAZ_MP_STARTED; }

// Changes the sound track while playing by stopping both decoders, starting them on a fresh clock
// and seeking back to where the stream was. Without a usable new track it returns false with the
// sound stopped and the pictures untouched.
bool restartAudio(ZAZ_MediaPlayerContext* c) {
    unsigned selected = c->audioIndex;
    if (selected == g_module.activeAudio) return true;
    // Has to be read first: the steps below invalidate the clock and stop the decoders this
    // position comes from. It is the target of the seek at the end.
    uint32_t position = zaz_mp_position(c);
    // The clock starts again from the timestamps of the restarted decoders.
    if (c->stcInUse && c->stc != nullptr) c->stc->invalidate();
    c->audioDecoder->flush();
    c->audioDecoder->stop();
    stopSecondary(c);
    // Set before audioStartSettings, which reads the track from here.
    g_module.activeAudio = selected;
    AudioDecoder::StartSettings start;
    if (selected >= ZAZ_MP_MAX_TRACKS || c->audioPidChannels[selected] == nullptr || !audioStartSettings(c, &start)) {
        zaz_mp_error(__func__, "media_player: NULL == handle->audioPidChannel\n");
        return false;
    }
    c->audioCodec = start.codec;
    if (c->videoDecoder != nullptr && c->videoPidChannel != nullptr) {
        VideoDecoder::Settings settings;
        c->videoDecoder->getSettings(&settings);
        // The last picture stays on the screen while the video decoder is stopped and started
        // again, until it has a new one to show.
        settings.channelChangeMode = VideoDecoder::CHANNEL_CHANGE_HOLD_UNTIL_FIRST_PICTURE;
        c->videoDecoder->setSettings(settings);
        c->videoDecoder->flush();
        c->videoDecoder->stop();
    }
    zaz_AudioOutputConnect(start.codec, zaz_AudioGetDigitalOut());
    int rc = c->audioDecoder->start(start);
    if (rc != 0) {
        zaz_mp_error(__func__, "Unable to NEXUS_AudioDecoder_Start, err %d\n", rc);
        zaz_mp_error(__func__, "The video PTS will always drive the STC.  Audio errors will be ignored.\n");
    }
    // Without sound the pictures alone set the clock; with it, whichever decoder comes first.
    if (c->stcInUse && c->stc != nullptr) {
        StcChannel::Settings stc;
        c->stc->getSettings(&stc);
        stc.behaviour = rc != 0 ? StcChannel::BEHAVIOUR_VIDEO_MASTER : StcChannel::BEHAVIOUR_FIRST_AVAILABLE;
        c->stc->setSettings(stc);
    }
    ZIDAD_Sleep(100);
    if (c->videoDecoder != nullptr && c->videoPidChannel != nullptr) {
        VideoDecoder::StartSettings video;
        video.pidChannel = c->videoPidChannel;
        // When no valid video track is selected, the codec of the first row is used for the
        // channel that is open.
        video.codec = zaz_mp_chip_video_codec(c->video[c->videoIndex < c->videoCount ? c->videoIndex : 0].codec);
        video.stcChannel = c->stcInUse ? c->stc : nullptr;
        video.frameRate = c->frameRate != 0 ? zaz_mp_frame_rate_number(c->frameRate) : 0;
        c->videoDecoder->start(video);
        c->videoDecoder->flush();
    }
    // Brings the stream back to the position read before the restart. The network half seeks under
    // the seek mutex as ZAZ_MediaPlayerSetPosition does; the engine takes the seconds multiplied
    // by the seek factor.
    if (c->networkState != ZAZ_MP_NET_LOCAL) {
        ZIDAD_MutexLock(g_module.seekMutex);
        zaz_mp_net_seek(c, position);
        ZIDAD_MutexUnlock(g_module.seekMutex);
    } else {
        c->playback->seek(static_cast<uint64_t>(position) * c->seekFactor);
    }
    startSecondary(c, start);
    return true;
}

}  // namespace

// --- shared helpers ---------------------------------------------------------------------------

ZazMediaPlayerModule& zaz_mp_module() { return g_module; }

void zaz_mp_error(const char* function, const char* format, ...) {
    // Longer messages are cut to this size. No line end is added, so the format must bring its
    // own.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    ZIDAD_DebugPrintf("ZAZ_MP ERROR: %s() %s", function, text);
}

void zaz_mp_raise(int event) { raise(&g_module.context, static_cast<ZAZ_MediaPlayerPlaybackEvent>(event)); }

void zaz_mp_post(unsigned message) {
    ZAZ_MediaPlayerContext* c = &g_module.context;
    // Before the first open there is no queue, and the message is dropped.
    if (c->queue == nullptr) return;
    ZIDAD_Message m = {{message, 0, 0}};
    ZIDAD_MessageSend(c->queue, &m, 0);
}

void zaz_mp_mute(bool mute) {
    g_module.context.muted = mute;
    zaz_audio_mute_decoder(mute);
}

bool zaz_mp_is_program_stream_name(const char* name) {
    return hasExtension(name, "dat") || hasExtension(name, "mpeg") || hasExtension(name, "mpg");
}

void zaz_mp_reset_params(ZAZ_MediaPlayerContext* c, bool forProbe) {
    c->userAgent[0] = c->extraHeaders[0] = c->protocolInfo[0] = '\0';
    // The kind of item the protocol information named goes with it: a stream described later is
    // probed again, not taken for an MP3 or LPCM item.
    c->mp3Item = c->lpcmItem = false;
    // Probing gets short values, with no buffer monitor and a time limit of 1, and leaves the user
    // agent empty. An open continues below with the values for playing.
    if (forProbe) {
        c->bufferMonitor = 0;
        c->buffering = 0;
        c->startPosition = 0;
        c->networkTimeout = 1;
        c->dlnaDurationSeconds = 0;
        return;
    }
    char customer[256] = "";
    char board[128] = "";
    Profile_GetCustomerName(customer);
    Profile_GetBoardName(board, sizeof board);
    // Fixed names stand in for whatever the profile leaves empty, so the user agent always has
    // both of its parts.
    if (customer[0] == '\0') copyText(customer, sizeof customer, "PRADIK");
    if (board[0] == '\0') copyText(board, sizeof board, "TV KT41");
    std::snprintf(c->userAgent, sizeof c->userAgent, "%s %s", customer, board);
    c->bufferMonitor = 1;
    c->buffering = 10;
    c->startPosition = 0;
    c->networkTimeout = 30;
}

void zaz_mp_add_entry(ZAZ_MediaPlayerContext* c, uint32_t kind, uint32_t index, const char* name) {
    ZAZ_MediaPlayerFileDetails& d = c->details;
    // The list stops growing at 255 entries, and further tracks are left out of it without a
    // message.
    if (d.streamCount == 255) return;
    // Each entry makes a new list one longer, copies the old rows and frees the old block, so a
    // pointer to the list does not outlive the next added entry. The plain byte copy requires that
    // the entry type stays free of members that own memory.
    ZAZ_MediaPlayerStreamEntry* grown = new ZAZ_MediaPlayerStreamEntry[d.streamCount + 1u];
    if (d.streamCount != 0) std::memcpy(grown, d.streams, sizeof(ZAZ_MediaPlayerStreamEntry) * d.streamCount);
    delete[] d.streams;
    d.streams = grown;
    ZAZ_MediaPlayerStreamEntry& e = d.streams[d.streamCount++];
    e.kind = kind;
    e.index = index;
    // A longer name (a subtitle track's title) is cut before the character the end would split.
    const char* text = name != nullptr ? name : "";
    const size_t length = std::min(std::strlen(text), sizeof e.name - 1);
    const unsigned kept = UTF8::whole_chars_length(text, unsigned(length));
    std::memcpy(e.name, text, kept);
    e.name[kept] = '\0';
}

const char* zaz_mp_audio_name(unsigned codec) {
    return codec < sizeof kAudioNames / sizeof kAudioNames[0] ? kAudioNames[codec] : "N/A";
}

// Three codecs can be decoded. Any other becomes VIDEO_CODEC_NONE, on which zaz_mp_start_playback
// refuses to start.
unsigned zaz_mp_chip_video_codec(unsigned codec) {
    switch (codec) {
    case MEDIA_VIDEO_MPEG1: return VIDEO_CODEC_MPEG1;
    case MEDIA_VIDEO_MPEG2: return VIDEO_CODEC_MPEG2;
    case MEDIA_VIDEO_H264: return VIDEO_CODEC_H264;
    default: return VIDEO_CODEC_NONE;
    }
}

// MPEG audio and MP3 share one decoder setting. A codec not listed becomes AUDIO_CODEC_NONE, and
// zaz_mp_start_playback then leaves the sound out.
unsigned zaz_mp_chip_audio_codec(unsigned codec) {
    switch (codec) {
    case MEDIA_AUDIO_MPEG:
    case MEDIA_AUDIO_MP3: return AUDIO_CODEC_MPEG;
    case MEDIA_AUDIO_AAC: return AUDIO_CODEC_AAC_ADTS;
    case MEDIA_AUDIO_AAC_LOAS: return AUDIO_CODEC_AAC_LOAS;
    case MEDIA_AUDIO_AAC_PLUS_LOAS: return AUDIO_CODEC_AAC_PLUS_LOAS;
    case MEDIA_AUDIO_AAC_PLUS_ADTS: return AUDIO_CODEC_AAC_PLUS_ADTS;
    case MEDIA_AUDIO_AC3: return AUDIO_CODEC_AC3;
    case MEDIA_AUDIO_AC3_PLUS: return AUDIO_CODEC_EAC3;
    case MEDIA_AUDIO_DTS: return AUDIO_CODEC_DTS;
    case MEDIA_AUDIO_DTS_HD: return AUDIO_CODEC_DTS_HD;
    default: return AUDIO_CODEC_NONE;
    }
}

unsigned zaz_mp_frame_rate_number(unsigned thousandths) {
    // The order is the decoder's own numbering, starting at 1, so rows must not be moved.
    static const unsigned kHundredths[] = {2397, 2400, 2500, 2997, 3000, 5000, 5994, 6000, 1499, 749};
    int rate = static_cast<int>(thousandths / 10);
    for (unsigned i = 0; i < 10; ++i) {
        // One hundredth either way is accepted. A rate of 23,976 becomes 2397 and gives number 1;
        // 24,000 becomes 2400, which is 3 away from the first row and gives 2; 29,970 becomes 2997
        // and gives 4. Apart from the two rates tested below, a rate without a match gives 0.
        int d = rate - static_cast<int>(kHundredths[i]);
        if (d >= -1 && d <= 1) return i + 1;
    }
    if (rate == 800) return 10;
    if (rate == 1200) return 2;
    return 0;
}

// Position in seconds, chosen between two sources: the place the container or the engine has
// reached (p) and the time the decoders have shown since the start (d). When nothing plays it is
// 0, and while paused it is the position noted at the pause.
uint32_t zaz_mp_position(ZAZ_MediaPlayerContext* c) {
    if (!active(c) && c->networkState != ZAZ_MP_NET_SHOWING) return 0;
    if (c->speed == 0) return c->pausedPosition;
    uint32_t p = 0;
    bool network = c->networkState != ZAZ_MP_NET_LOCAL;
    if (network) {
        zaz_mp_net_container_position(c, &p);
        if (c->live) return p;
    } else if (c->playback != nullptr) {
        p = static_cast<uint32_t>(c->playback->status().positionMs / 1000);
    }
    uint64_t pts = 0, first = 0;
    uint32_t d = decoderPts(c, &pts, &first) ? decoderSeconds(pts, first, c->speed, c->container) : 0;
    if (d == p) return d;
    // Just after a network seek the container already stands at the target, so p is taken whatever
    // the decoders still say.
    if (network && c->lastSeekTargetMs == static_cast<int64_t>(p) * 1000) return p;
    if (d == 0) return 0;
    // At trick speeds only p is used. At normal speed d wins as long as it fits the file: with p
    // 61 and d 60 the answer is 60 for a file of 3600 s, but 61 for one of 50 s, unless a DLNA
    // server's stream is playing, which keeps d.
    if (c->speed != 0 && c->speed != 1000) return p;
    if (d <= c->details.duration) return d;
    return c->dlnaPlayback ? d : p;
}

// --- decoders' hooks --------------------------------------------------------------------------

bool media_play_started() {
    ZAZ_MediaPlayerContext* c = &g_module.context;
    if (!g_module.created) return false;
    // Only the first output of a start gets past this point. The state changes below, so the call
    // of the other decoder returns here with nothing to do.
    if (c->state != ZAZ_MP_STARTED && c->networkState != ZAZ_MP_NET_STARTED) return false;
    // During a pending restart the stream goes back to playing without new first timestamps,
    // without unmuting and without a second start event.
    bool restart = c->restartPending;
    if (!restart) {
        takeFirstPts(c, true);
        // A stop on another thread closes the pid channels under the state mutex meanwhile.
        bool hasVideo;
        {
            std::lock_guard<std::mutex> hold(g_module.stateMutex);
            hasVideo = c->videoPidChannel != nullptr;
        }
        // The sound of a network film stays muted here; local files, live streams and streams
        // without video are unmuted at once.
        bool networkVideo = c->networkState != ZAZ_MP_NET_LOCAL && hasVideo && !c->live;
        if (!networkVideo) zaz_mp_mute(false);
    }
    // The speed and state are those of a playing stream before event 0 goes out.
    c->speed = 1000;
    if (c->networkState == ZAZ_MP_NET_STARTED) {
        c->networkState = ZAZ_MP_NET_SHOWING;
    } else {
        c->state = ZAZ_MP_PLAYING;
    }
    // Ends the wait of startWatchMain, which then leaves without touching the playback.
    g_module.playEvent.set();
    if (!restart) zaz_mp_post(ZAZ_MP_MSG_FIRST_OUTPUT);
    // The result tells the calling decoder hook whether subtitles accompany the film; their
    // position is sent by the module thread.
    if (c->framework != nullptr && c->subtitleSelected) {
        zaz_mp_post(ZAZ_MP_MSG_SUBTITLE_POSITION);
        return true;
    }
    return false;
}

void media_pts_error() {}

void zaz_media_player_set_framework_factory(ZAZ_MediaFrameworkFactory factory) { g_frameworkFactory = factory; }

// --- the interface ----------------------------------------------------------------------------

ZAZ_MediaPlayerHandle ZAZ_MediaPlayerOpen() {
    ZAZ_MediaPlayerContext* c = &g_module.context;
    zaz_StopAstm();
    // Made at the first open and kept: ZAZ_MediaPlayerClose destroys none of it, and later opens
    // only reset the session below.
    if (!g_module.created) {
        g_module.frameworkSemaphore = ZIDAD_SemaphoreCreate(1);
        g_module.networkSemaphore = ZIDAD_SemaphoreCreate(1);
        g_module.callbackSemaphore = ZIDAD_SemaphoreCreate(1);
        g_module.seekMutex = ZIDAD_MutexCreate();
        c->playpump = get_playpump_handle(0);
        c->playback = get_playback_handle();
        c->audioDecoder = get_audio_decode_handle(0);
        c->videoDecoder = get_video_decode_handle();
        // The queue has to exist before the thread, whose first act is to read from it.
        c->queue = ZIDAD_MessageQueueCreate(10);
        c->thread = ZIDAD_ThreadCreate(moduleThread, nullptr, 2048, 2, "file state monitor task");
        zaz_mp_net_first_open(c);
        c->framework = g_frameworkFactory != nullptr ? g_frameworkFactory() : nullptr;
        // A framework that cannot be prepared is deleted and left null. The rest of the player
        // tests for null, so only the external subtitles are missing.
        if (c->framework == nullptr || !c->framework->initialise()) {
            zaz_mp_error(__func__, "ZAZ_MediaPlayerOpen: failed\n");
            delete c->framework;
            c->framework = nullptr;
        }
        StcChannel::Settings stc;
        StcChannel::getDefaultSettings(2, &stc);
        stc.timebase = 1;
        stc.mode = StcChannel::MODE_AUTO;
        stc.transportType = StcChannel::TRANSPORT_TS;
        c->stc = ChipPlatform::instance().openStcChannel(2, stc);
        // When the chip gives no clock of its own, the player shares the one the rest of the
        // system uses.
        if (c->stc == nullptr) c->stc = zaz_StcGetChannel();
        // A copy of the opening settings, with which ZAZ_MediaPlayerSetSpeed restores the clock
        // when it returns to normal speed.
        g_module.initialStc = new StcChannel::Settings(stc);
        // Set last, because media_play_started ignores decoder output until the module is
        // complete.
        g_module.created = true;
    }
    // A session left set up by a description that was never played is closed.
    zaz_mp_net_wait_session_idle(c);
    c->speed = 1000;
    clearTables(c);
    c->state = ZAZ_MP_IDLE;
    c->networkState = ZAZ_MP_NET_LOCAL;
    c->error = 0;
    c->videoIndex = c->audioIndex = 0;
    c->current[0] = '\0';
    {
        std::lock_guard<std::mutex> hold(g_module.stateMutex);
        c->subtitleName[0] = '\0';
    }
    c->subtitleNumber = -1;
    c->subtitleSelected = c->subtitleSeparate = false;
    c->subtitlesRunning = false;
    c->pausedPosition = 0;
    c->reportedPosition = 0;
    c->seekFactor = 1000;
    c->timeSeek = c->byteSeek = false;
    c->protocolInfoKnown = c->dlnaPlayback = c->dlnaDecoderPosition = false;
    c->live = false;
    c->restartPending = false;
    // -1 stands for no seek; 0 would be taken for a seek to the beginning by zaz_mp_position.
    c->lastSeekTargetMs = -1;
    zaz_mp_reset_params(c, false);
    g_module.inProgress = 1;
    return c;
}

// Playback is stopped while the call-backs are still registered. The stop event is only queued,
// though, and the module thread drops it once the call-backs are cleared, so a caller who needs
// that event waits for it before closing.
void ZAZ_MediaPlayerClose(ZAZ_MediaPlayerHandle handle) {
    if (invalid(handle, __func__)) return;
    zaz_mp_net_stop_monitor(handle);
    if (active(handle) || handle->networkState > ZAZ_MP_NET_PREPARED) ZAZ_MediaPlayerStop(handle);
    ZIDAD_SemaphoreWait(g_module.callbackSemaphore);
    handle->events = nullptr;
    handle->subtitles = nullptr;
    handle->caller = nullptr;
    ZIDAD_SemaphoreSignal(g_module.callbackSemaphore);
    zaz_StartAstm();
    zaz_mp_mute(false);
    g_module.inProgress = 0;
}

bool ZAZ_SetMediaPlayerParam(ZAZ_MediaPlayerHandle handle, MediaPlayerParamType number, const void* value) {
    if (invalid(handle, __func__)) return false;
    const char* text = static_cast<const char*>(value);
    // The parameter's number decides how the value is read: as a pointer to a text, or as an
    // integer carried in the pointer itself, so a start position of 30 is passed as the pointer
    // value 30. A null text empties the field. An unknown number is logged and still answered with
    // true.
    intptr_t integer = reinterpret_cast<intptr_t>(value);
    switch (number) {
    case ZAZ_MP_PARAM_USER_AGENT: copyText(handle->userAgent, sizeof handle->userAgent, text); break;
    case ZAZ_MP_PARAM_EXTRA_HEADERS: copyText(handle->extraHeaders, sizeof handle->extraHeaders, text); break;
    case ZAZ_MP_PARAM_BUFFER_MONITOR: handle->bufferMonitor = integer != 0; break;
    case ZAZ_MP_PARAM_BUFFERING: handle->buffering = static_cast<int>(integer); break;
    case ZAZ_MP_PARAM_START_POSITION: handle->startPosition = static_cast<int>(integer); break;
    case ZAZ_MP_PARAM_NETWORK_TIMEOUT: handle->networkTimeout = static_cast<int>(integer); break;
    case ZAZ_MP_PARAM_DLNA_PROTOCOL: copyText(handle->protocolInfo, sizeof handle->protocolInfo, text); break;
    default: zaz_mp_error(__func__, "unknown ZAZ_MediaPlayerPlayParam %d\n", static_cast<int>(number)); break;
    }
    return true;
}

// Describes the file to be played next and returns the context's own record, valid until the next
// description or open. Any name that begins with "http" goes to the network half. For a local
// name, probe 0 only clears the tables and returns null.
ZAZ_MediaPlayerFileDetails* ZAZ_MediaPlayerGetFileDetails(ZAZ_MediaPlayerHandle handle, const char* name, void* data, int probe) {
    if (invalid(handle, __func__)) return nullptr;
    handle->error = 0;
    handle->dlnaPlayback = false;
    clearTables(handle);
    handle->data = data;
    if (name == nullptr || std::strlen(name) < 6) {
        zaz_mp_error(__func__, "RETURN NULL\n");
        return nullptr;
    }
    if (!zaz_mp_begins_with(name, "http")) {
        ZIDAD_DebugPrintf("NOT IP PLAYBACK\n");
        handle->networkState = ZAZ_MP_NET_LOCAL;
        return probe != 0 ? probeLocal(handle, name) : nullptr;
    }
    return zaz_mp_net_details(handle, name);
}

void ZAZ_MediaPlayerReleaseFileDetails(ZAZ_MediaPlayerHandle handle, ZAZ_MediaPlayerFileDetails* details) {
    if (invalid(handle, __func__) || details == nullptr) return;
    // Only the list is freed, as the record belongs to the context. The null pointer keeps
    // clearTables from freeing it twice, and the track tables stay, so the file can still be
    // played after its details are released.
    delete[] details->streams;
    details->streams = nullptr;
    details->streamCount = 0;
}

namespace {

// The subtitle lines stop: the framework stops showing them and none is selected.
void stopSubtitles(ZAZ_MediaPlayerContext* c) {
    if (c->framework != nullptr) {
        ZIDAD_SemaphoreWait(g_module.frameworkSemaphore);
        c->framework->stop();
        c->subtitlesRunning = false;
        ZIDAD_SemaphoreSignal(g_module.frameworkSemaphore);
    }
    c->subtitleNumber = -1;
    c->subtitleSelected = false;
}

}  // namespace

// Works in three steps: the name is resolved into c->current or the subtitle name, the index is
// stored for its kind, and what is already running is changed to match. The kind is kept even when
// the call is refused later, and raise hands it to the caller with each event.
bool ZAZ_MediaPlayerSelectStream(ZAZ_MediaPlayerHandle handle, const char* name, ZAZ_MediaPlayerStreamType kind, void* data, int index) {
    if (invalid(handle, __func__)) return false;
    ZAZ_MediaPlayerContext* c = handle;
    c->kind = kind;
    c->data = data;
    if (kind == ZAZ_MP_STREAM_EXTERNAL_SUBTITLE && index == -1 && (name == nullptr || std::strlen(name) < 6)) {
        // No subtitles, and no name with it (as the browser's player asks): they stop all the same.
        stopSubtitles(c);
        return true;
    }
    if (name == nullptr) {
        zaz_mp_error(__func__, "spec2name: File spec empty\n");
        return false;
    }
    if (std::strlen(name) < 6) {
        zaz_mp_error(__func__, "spec2name: Invalid File spec\n");
        return false;
    }
    bool network = zaz_mp_begins_with(name, "http");
    if (zaz_mp_begins_with(name, "usb://")) {
        const char* rest = name + 4;  // after "usb:", beginning "//"
        // The drives are tried in order, and the first that holds the file is taken. The file is
        // opened only to see that it is there, so the descriptor is closed again at once.
        for (int drive = ZAZ_GetFirstRemovableDriveNumber(); drive <= getMaxDeviceNumber(); ++drive) {
            if (drive > 255 || getUsbConnected(static_cast<uint8_t>(drive)) == 0) continue;
            const char* mount = getUsbMountPoint(static_cast<uint8_t>(drive));
            // A name is looked for on the drive only: ".." or a link that leads out of the
            // mount point is not found there.
            std::string relative = rest;
            while (!relative.empty() && relative[0] == '/') relative.erase(0, 1);
            // Opened beneath the mount point: a link swapped in meanwhile cannot lead out.
            int fd = zaz_fs_open_beneath(mount, relative.c_str(), O_RDONLY, 0);
            if (fd < 0) {
                ZIDAD_DebugPrintf("NOT found on this device\n");
                continue;
            }
            close(fd);
            char spec[ZAZ_MP_NAME_SIZE + 16];
            std::snprintf(spec, sizeof spec, "%d%s%s", drive, ",u:", rest);
            ZAZ_MediaPlayerGetFileDetails(c, spec, data, 1);
            char path[ZAZ_FS_PATH_SIZE];
            if (!localPath(spec, path, __func__)) return false;
            copyText(c->current, sizeof c->current, path);
            break;
        }
    } else if (kind == ZAZ_MP_STREAM_EXTERNAL_SUBTITLE) {
        char path[ZAZ_FS_PATH_SIZE];
        if (!localPath(name, path, __func__)) return false;
        std::lock_guard<std::mutex> hold(g_module.stateMutex);
        copyText(c->subtitleName, sizeof c->subtitleName, path);
    } else if (!network) {
        char path[ZAZ_FS_PATH_SIZE];
        if (!localPath(name, path, __func__)) return false;
        copyText(c->current, sizeof c->current, path);
    }
    switch (kind) {
    // A negative index is stored as ZAZ_MP_NO_INDEX, the mark for no track; the index is kept in a
    // single byte.
    case ZAZ_MP_STREAM_VIDEO: c->videoIndex = static_cast<uint8_t>(index < 0 ? ZAZ_MP_NO_INDEX : index); break;
    case ZAZ_MP_STREAM_AUDIO:
    case ZAZ_MP_STREAM_AUDIO_ALTERNATIVE: c->audioIndex = static_cast<uint8_t>(index < 0 ? ZAZ_MP_NO_INDEX : index); break;
    case ZAZ_MP_STREAM_UNSUPPORTED: zaz_mp_error(__func__, "Unsupported format\n"); return false;
    default: break;
    }
    if (kind == ZAZ_MP_STREAM_EXTERNAL_SUBTITLE) {
        if (index == -1) {
            stopSubtitles(c);
        } else {
            // A subtitle file and a film's own subtitle track (the film's name with the track's
            // number) alike: the framework reads and shows the lines on the film's clock.
            c->subtitleSeparate = true;
            c->subtitleNumber = index;
            // While something plays, or after an earlier selection, the module thread selects and
            // starts the lines. Before playback only the file is named to the framework here, and
            // the lines start with the first output.
            if (c->framework == nullptr || c->subtitleSelected || active(c) || c->networkState == ZAZ_MP_NET_SHOWING) {
                zaz_mp_post(ZAZ_MP_MSG_SUBTITLE_START);
            } else {
                ZIDAD_SemaphoreWait(g_module.frameworkSemaphore);
                c->framework->selectStream(c->subtitleName, ZAZ_MP_STREAM_EXTERNAL_SUBTITLE, index);
                ZIDAD_SemaphoreSignal(g_module.frameworkSemaphore);
            }
            // Set after the test above, which asks whether subtitles had been selected before this
            // call.
            c->subtitleSelected = true;
        }
    }
    if (std::strstr(c->current, ".m3u8") != nullptr) c->protocolInfoKnown = false;
    if (network) {
        zaz_mp_net_select(c, name, kind, index);
        // A new sound track of a network stream that plays restarts the sound as for a file.
        bool playing = c->networkState == ZAZ_MP_NET_STARTED || c->networkState == ZAZ_MP_NET_SHOWING;
        // A network stream restarts its sound as soon as it has been started, a local file only
        // once it is playing. Before that the new index is just remembered, and
        // zaz_mp_start_playback picks it up.
        if (playing && (kind == ZAZ_MP_STREAM_AUDIO || kind == ZAZ_MP_STREAM_AUDIO_ALTERNATIVE) && c->audioIndex != g_module.activeAudio) {
            return restartAudio(c);
        }
    } else if ((kind == ZAZ_MP_STREAM_AUDIO || kind == ZAZ_MP_STREAM_AUDIO_ALTERNATIVE) && c->audioIndex != g_module.activeAudio &&
               c->state == ZAZ_MP_PLAYING) {
        return restartAudio(c);
    }
    return true;
}

// Plays what ZAZ_MediaPlayerGetFileDetails described and ZAZ_MediaPlayerSelectStream named. True
// means that the start was accepted; whether anything comes out is told later by the events. The
// details call-back and the integer argument are not used.
bool ZAZ_MediaPlayerPlay(ZAZ_MediaPlayerHandle handle, ZAZ_MediaPlayerEventCallback events, ZAZ_MediaPlayerDetailsCallback,
                         ZAZ_MediaPlayerSubtitleCallback subtitles, int, void* caller) {
    if (invalid(handle, __func__)) return false;
    ZAZ_MediaPlayerContext* c = handle;
    c->bitRate = c->networkState == ZAZ_MP_NET_LOCAL ? c->bitRate : 0;
    if (c->protocolInfo[0] != '\0' && !zaz_mp_net_read_protocol_info(c)) return false;
    // Registered before the start, because the first output may arrive, and its event go out,
    // before the start returns.
    ZIDAD_SemaphoreWait(g_module.callbackSemaphore);
    c->events = events;
    c->caller = caller;
    c->subtitles = subtitles;
    ZIDAD_SemaphoreSignal(g_module.callbackSemaphore);
    if (c->networkState != ZAZ_MP_NET_LOCAL) return zaz_mp_net_play(c);
    if (std::strlen(c->current) < 6 || active(c)) {
        zaz_mp_error(__func__, "\n");
        return false;
    }
    // Set anew for each playback, as a second try without the index may have cleared it during the
    // last one.
    c->rewindAllowed = true;
    c->stcInUse = true;
    if (!zaz_mp_start_playback(c, nullptr)) {
        c->state = ZAZ_MP_STOPPED;
        return false;
    }
    if (c->startPosition != 0) {
        // Uses the plain factor of 1000, since the seek factor is worked out only at the first
        // output. If the seek fails, playback goes on from where it is.
        int rc = c->playback->seek(static_cast<uint64_t>(c->startPosition) * 1000);
        if (rc != 0) zaz_mp_error(__func__, "NEXUS Error (%d) at %d, Exiting...\n", rc, __LINE__);
    }
    return true;
}

bool ZAZ_MediaPlayerStop(ZAZ_MediaPlayerHandle handle) {
    if (invalid(handle, __func__)) return false;
    ZAZ_MediaPlayerContext* c = handle;
    bool expected = false;
    // Of two stops at the same time the second is refused and does not wait for the first.
    if (!g_module.stopping.compare_exchange_strong(expected, true)) {
        zaz_mp_error(__func__, "ZAZ_MediaPlayerStop(): Already doing stop\n");
        return false;
    }
    // Clears the flag on each way out of the function, so an early return cannot block later
    // stops.
    struct Done {
        ~Done() { g_module.stopping = false; }
    } done;
    if (c->networkState > ZAZ_MP_NET_PREPARED) {
        ZIDAD_SemaphoreWait(g_module.networkSemaphore);
        bool result = zaz_mp_net_stop(c);
        ZIDAD_SemaphoreSignal(g_module.networkSemaphore);
        c->audioIndex = 0;
        zaz_mp_post(ZAZ_MP_MSG_STOPPED);
        return result;
    }
    zaz_mp_net_wait_session_idle(c);
    if (!active(c)) {
        zaz_mp_error(__func__, "PLAYBACK ISN'T STARTED\n");
        return false;
    }
    // The state changes before the event is set, so the start watch leaves whether it is woken or
    // runs into its time limit. It is waited for before the decoders are touched, because it may
    // be taking the playback apart or starting it a second time.
    c->state = ZAZ_MP_STOPPED;
    g_module.playEvent.set();
    if (g_module.startWatch != nullptr) {
        ZIDAD_ThreadWaitForExit(g_module.startWatch);
        ZIDAD_ThreadDelete(g_module.startWatch);
        g_module.startWatch = nullptr;
    }
    stopDecoders(c);
    closePidChannels(c);
    c->playback->stop();
    closeFile(c);
    zaz_mp_post(ZAZ_MP_MSG_STOPPED);
    if (c->framework != nullptr) {
        ZIDAD_SemaphoreWait(g_module.frameworkSemaphore);
        c->framework->stop();
        ZIDAD_SemaphoreSignal(g_module.frameworkSemaphore);
    }
    c->subtitlesRunning = false;
    c->subtitleSelected = false;
    return true;
}

// Speeds are in thousandths: 1000 is normal, 0 pauses and negative values run backwards. The speed
// is stored only when the engine has accepted it, so a failed change leaves the old one in force.
bool ZAZ_MediaPlayerSetSpeed(ZAZ_MediaPlayerHandle handle, int speed) {
    if (invalid(handle, __func__)) return false;
    ZAZ_MediaPlayerContext* c = handle;
    if (c->networkState != ZAZ_MP_NET_LOCAL) {
        ZIDAD_MutexLock(g_module.seekMutex);
        bool result = zaz_mp_net_speed(c, speed);
        ZIDAD_MutexUnlock(g_module.seekMutex);
        return result;
    }
    ZIDAD_MutexLock(g_module.seekMutex);
    bool result = false;
    // Runs once; a break leads to the unlocking below, so no failure leaves the seek mutex held.
    do {
        if (speed != 1000 && c->subtitlesRunning) c->subtitlesRunning = false;
        if (!active(c)) {
            zaz_mp_error(__func__, "PLAYBACK NOT STARTED\n");
            break;
        }
        // Reverse needs the file's index, so it is refused after a start that had to do without
        // one.
        if (speed < -32000 || speed > 32000 || (speed < 0 && !c->rewindAllowed)) {
            zaz_mp_error(__func__, "PLAYBACK SPEED NOT ALOWED!\n");
            break;
        }
        if (speed == 0) {
            // Read while the stream still runs, because from then on zaz_mp_position only repeats
            // this value. A second pause keeps the first position.
            if (c->speed != 0) c->pausedPosition = zaz_mp_position(c);
            int rc = c->playback->pause();
            // If the engine cannot pause, stopping both decoders by a trick rate of 0 is accepted
            // in its place; the call fails only when that fails as well.
            if (rc != 0 && (c->videoDecoder->setTrickRate(0) != 0 || c->audioDecoder->setTrickRate(0) != 0)) {
                zaz_mp_error(__func__, "Failed NEXUS_Playback_Pause, error_code: %d!\n", rc);
                break;
            }
        } else if (speed == 1000) {
            if (c->stc != nullptr && g_module.initialStc != nullptr) c->stc->setSettings(*g_module.initialStc);
            c->videoDecoder->setTrickRate(1000);
            c->audioDecoder->setTrickRate(1000);
            int rc = c->playback->play();
            if (rc != 0) {
                zaz_mp_error(__func__, "Failed NEXUS_Playback_Play, error_code: %d!\n", rc);
                break;
            }
            zaz_mp_mute(false);
            if (c->framework != nullptr && c->subtitleSelected) c->subtitlesRunning = true;
            zaz_mp_post(ZAZ_MP_MSG_SUBTITLE_POSITION);
        } else {
            // The engine is brought out of the pause to normal speed first, and the trick rate is
            // set on a running stream.
            if (c->speed == 0) {
                c->videoDecoder->setTrickRate(1000);
                c->audioDecoder->setTrickRate(1000);
                c->playback->play();
            }
            // The engine gets whole multiples only: 2500 becomes 2000 and -1500 becomes -1000. A
            // speed of 4000 is sent as 16,000, while the stored speed and the one given to the
            // subtitles stay as asked.
            int rate = speed / 1000 * 1000;
            if (speed == 4000) rate = 16000;
            zaz_mp_mute(true);
            int rc = c->playback->setTrickRate(rate);
            if (rc != 0) {
                zaz_mp_error(__func__, "Failed NEXUS_Playback_TrickMode, error_code: %d!\n", rc);
                zaz_mp_mute(false);
                break;
            }
        }
        if (c->framework != nullptr) {
            ZIDAD_SemaphoreWait(g_module.frameworkSemaphore);
            c->framework->setSpeed(speed);
            ZIDAD_SemaphoreSignal(g_module.frameworkSemaphore);
        }
        c->speed = speed;
        result = true;
    } while (false);
    ZIDAD_MutexUnlock(g_module.seekMutex);
    return result;
}

int ZAZ_MediaPlayerGetSpeed(ZAZ_MediaPlayerHandle handle) {
    if (invalid(handle, __func__)) return 0;
    return handle->speed;
}

bool ZAZ_MediaPlayerSetPosition(ZAZ_MediaPlayerHandle handle, uint32_t seconds) {
    if (invalid(handle, __func__)) return false;
    ZAZ_MediaPlayerContext* c = handle;
    c->seekAtEnd = false;
    uint32_t duration = c->networkState != ZAZ_MP_NET_LOCAL ? zaz_mp_net_duration(c) : c->details.duration;
    // A target at or past the end is placed one second before it: 5000 in a file of 3600 s becomes
    // 3599. Live streams and files of unknown length are left as asked.
    if (duration != 0 && seconds >= duration && !c->live) seconds = duration - 1;
    if (c->networkState != ZAZ_MP_NET_LOCAL) {
        ZIDAD_MutexLock(g_module.seekMutex);
        bool result = zaz_mp_net_seek(c, seconds);
        ZIDAD_MutexUnlock(g_module.seekMutex);
        return result;
    }
    ZIDAD_MutexLock(g_module.seekMutex);
    bool result = false;
    do {
        if (!active(c) && c->startPosition == 0) {
            zaz_mp_error(__func__, "PLAYBACK ISN'T STARTED\n");
            break;
        }
        // Seeking in a local file needs a selected video track; with sound alone the call returns
        // false.
        if (c->videoIndex >= c->videoCount) break;
        int rc = c->playback->seek(static_cast<uint64_t>(seconds) * c->seekFactor);
        if (rc != 0) {
            zaz_mp_error(__func__, "nexus error : %d\n", rc);
            break;
        }
        // While paused the position calls answer with this field, so it has to follow the seek.
        if (c->speed == 0) c->pausedPosition = seconds;
        result = true;
    } while (false);
    ZIDAD_MutexUnlock(g_module.seekMutex);
    return result;
}

uint32_t ZAZ_MediaPlayerGetPosition(ZAZ_MediaPlayerHandle handle) {
    if (invalid(handle, __func__)) return 0;
    ZAZ_MediaPlayerContext* c = handle;
    // While the monitor runs, the last stored position is returned and the decoders are not asked.
    if (c->monitor != nullptr && !c->monitorPaused && !c->dlnaPlayback) return c->reportedPosition;
    uint32_t position = zaz_mp_position(c);
    // A DLNA server's stream whose position comes out 0 is placed by the decoders' timestamps
    // (video first, then audio); once they give one, they place it from then on.
    if (c->dlnaPlayback && (position == 0 || c->dlnaDecoderPosition)) {
        uint32_t decoders = decoderTimestampSeconds(c);
        if (decoders != 0) {
            c->dlnaDecoderPosition = true;
            position = decoders;
        }
    }
    uint32_t duration = c->networkState != ZAZ_MP_NET_LOCAL ? zaz_mp_net_duration(c) : c->details.duration;
    // A position past a known duration is reported as the duration: 103 in a file of 100 s gives
    // 100. DLNA and live streams, and files whose length is unknown, are reported as they come.
    if (position <= duration || c->dlnaPlayback || c->live || duration == 0) {
        c->reportedPosition = position;
    } else {
        c->reportedPosition = duration;
    }
    return c->reportedPosition;
}

bool ZAZ_MediaPlayerGetDuration(ZAZ_MediaPlayerHandle handle, uint32_t* seconds) {
    if (invalid(handle, __func__) || seconds == nullptr) return false;
    ZAZ_MediaPlayerContext* c = handle;
    int net = c->networkState;
    // A network stream answers from its prepared state on, before it plays, while a local file has
    // to be started. On refusal the caller's value is set to 0 and not left as it was.
    if (!active(c) && !(net >= ZAZ_MP_NET_PREPARED && net <= ZAZ_MP_NET_SHOWING)) {
        zaz_mp_error(__func__, "PLAYBACK NOT STARTED\n");
        *seconds = 0;
        return false;
    }
    *seconds = net != ZAZ_MP_NET_LOCAL ? zaz_mp_net_duration(c) : c->details.duration;
    return true;
}

uint32_t ZAZ_MediaPlayerGetTotalPlaybackTime(ZAZ_MediaPlayerHandle handle) {
    if (invalid(handle, __func__)) return 0;
    ZAZ_MediaPlayerContext* c = handle;
    if (active(c) || c->networkState == ZAZ_MP_NET_STARTED || c->networkState == ZAZ_MP_NET_SHOWING) return c->details.duration;
    zaz_mp_error(__func__, "PLAYBACK NOT STARTED\n");
    return 0;
}

bool ZAZ_MediaPlayerGetSizeBytes(ZAZ_MediaPlayerHandle handle, uint32_t size[2]) {
    if (invalid(handle, __func__) || size == nullptr) return false;
    ZAZ_MediaPlayerContext* c = handle;
    size[0] = 0;
    // A local file gives its size only after the first output, not while it is still starting. For
    // such a file the value is the estimate made by takeStream.
    bool readable = c->networkState != ZAZ_MP_NET_LOCAL ? zaz_mp_net_status_readable(c) : c->state == ZAZ_MP_PLAYING;
    size[1] = readable ? static_cast<uint32_t>(c->sizeBytes) : 0;
    return readable;
}

bool ZAZ_MediaPlayerGetPositionBytes(ZAZ_MediaPlayerHandle handle, uint32_t position[2]) {
    if (invalid(handle, __func__) || position == nullptr) return false;
    ZAZ_MediaPlayerContext* c = handle;
    position[0] = position[1] = 0;
    if (c->networkState != ZAZ_MP_NET_LOCAL) {
        uint64_t bytes = 0;
        zaz_mp_net_position_bytes(c, &bytes);
        position[1] = static_cast<uint32_t>(bytes);
        return true;
    }
    if (c->videoPidChannel != nullptr && c->playback != nullptr) {
        // An estimate from the bit rate and the whole seconds played: at 8,000,000 bit/s and
        // 12,500 ms it is 1,000,000 * 12 = 12,000,000. Without a video channel the audio decoder's
        // time since the start is used below.
        position[1] = static_cast<uint32_t>(c->bitRate / 8 * (c->playback->status().positionMs / 1000));
        return true;
    }
    AudioDecoder::Status a;
    if (c->audioDecoder != nullptr && c->audioDecoder->getStatus(&a) == 0 && a.ptsValid && c->haveFirstAudioPts) {
        position[1] = static_cast<uint32_t>(c->bitRate / 8 * decoderSeconds(a.pts / 2, c->firstAudioPts, c->speed, c->container));
        return true;
    }
    return false;
}

bool ZAZ_MediaPlayerSetPositionBytes(ZAZ_MediaPlayerHandle handle, uint32_t position) {
    if (invalid(handle, __func__)) return false;
    if (handle->bitRate == 0) return false;
    // The reverse of the estimate above: byte 12,000,000 at 8,000,000 bit/s is second 12. The
    // product is made in 64 bits because it passes 32 bits from 536,870,912 bytes on. The check
    // before it keeps the division from meeting a rate of 0.
    return ZAZ_MediaPlayerSetPosition(handle, static_cast<uint32_t>(static_cast<uint64_t>(position) * 8 / handle->bitRate));
}

int ZAZ_MediaPlayerSetTimeCorrection(ZAZ_MediaPlayerHandle handle, ZAZ_MediaPlayerStreamType kind, int ms) {
    if (invalid(handle, __func__)) return 0;
    if (kind == ZAZ_MP_STREAM_EXTERNAL_SUBTITLE && handle->framework != nullptr) {
        ZIDAD_SemaphoreWait(g_module.frameworkSemaphore);
        handle->framework->setTimeCorrection(ZAZ_MP_STREAM_EXTERNAL_SUBTITLE, ms);
        ZIDAD_SemaphoreSignal(g_module.frameworkSemaphore);
    }
    return 0;
}

int ZAZ_MediaPlayerCanPlayType(const char* mimeType) {
    static const char* const kTypes[] = {"audio/wav",     "audio/mpeg",      "audio/mp2",       "audio/mp3",
                                         "audio/mp4",     "audio/aac",       "audio/aacp",      "audio/mpeg4-generic",
                                         "audio/x-matroska", "video/mpeg",   "video/mp4",       "video/h264",
                                         "video/mpeg4",   "video/avi",       "video/msvideo",   "video/x-ms-asf",
                                         "application/x-mpegURL", "application/vnd.apple.mpegURL",
                                         "application/vnd.apple.mpegurl", "video/matroska"};
    if (mimeType == nullptr) return 0;
    // The match is exact and regards case, so a type followed by parameters, such as a codecs
    // list, is answered with 0.
    for (const char* type : kTypes) {
        if (std::strcmp(type, mimeType) == 0) return 1;
    }
    return 0;
}

uint32_t ZAZ_MediaPlayerGetError(ZAZ_MediaPlayerHandle handle) { return handle != nullptr ? handle->error.load() : 0; }

int ZAZ_MediaPlayerGetSeekMethods(ZAZ_MediaPlayerHandle handle, bool* timeSeek, bool* byteSeek) {
    if (invalid(handle, __func__)) return 0;
    if (timeSeek != nullptr) *timeSeek = handle->timeSeek;
    if (byteSeek != nullptr) *byteSeek = handle->byteSeek;
    return 1;
}

bool ZAZ_MediaPlayerGetBufferingStatus(ZAZ_MediaPlayerHandle handle, ZAZ_MediaPlayerBufferingStatus* status) {
    if (invalid(handle, __func__) || status == nullptr) return false;
    return zaz_mp_net_buffering(handle, status);
}

bool ZAZ_MediaPlayerIsBufferCacheEmpty(ZAZ_MediaPlayerHandle handle) {
    if (invalid(handle, __func__)) return false;
    // Reading the flag also clears it, so one emptying of the cache is reported to one call only.
    // The semaphore keeps the reading and the clearing together.
    ZIDAD_SemaphoreWait(g_module.networkSemaphore);
    bool empty = handle->bufferCacheEmpty;
    handle->bufferCacheEmpty = false;
    ZIDAD_SemaphoreSignal(g_module.networkSemaphore);
    return empty;
}

void ZAZ_MediaPlayerSetDLNATotalPlaybackTime(ZAZ_MediaPlayerHandle handle, uint32_t seconds) {
    if (invalid(handle, __func__)) return;
    handle->dlnaDurationSeconds = seconds;
}

int ZAZ_MediaPlayerSetScramblerKeySlot(void* keySlot) {
    // Kept in the module and not in the context, so the reset in ZAZ_MediaPlayerOpen does not
    // touch it.
    g_module.keySlot = keySlot;
    return 1;
}

// True from open to close, whether or not anything is playing at the moment.
int ZAZ_IsMediaPlaybackInProgress() { return g_module.inProgress; }
int ZAZ_MediaPlayerIsCodecDivx() { return 0; }
int ZAZ_MediaPlayerIsRewindSupported(ZAZ_MediaPlayerHandle) { return 0; }
// This call and those after it keep the interface complete: no data is taken in, so 0 is reported
// as written, attaching and detaching report success, and the remaining ones do nothing.
int ZAZ_MediaPlayerWriteData(ZAZ_MediaPlayerHandle, const uint8_t*, uint32_t) { return 0; }
int ZAZ_MediaPlayerAttachSource(ZAZ_MediaPlayerHandle) { return 1; }
int ZAZ_MediaPlayerDetachSource(ZAZ_MediaPlayerHandle) { return 1; }
void ZAZ_MediaPlayerRegisterNeedDataCb(ZAZ_MediaPlayerHandle, ZAZ_MediaPlayerNeedDataCallback, void*) {}
void ZAZ_MediaPlayerSetAvSync(ZAZ_MediaPlayerHandle, int) {}
void ZAZ_MediaPlayerDisableInteractiveOSDPlanes(ZAZ_MediaPlayerHandle) {}

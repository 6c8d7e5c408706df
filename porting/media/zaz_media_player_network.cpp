// The network half of the media player: streams named by a URL beginning "http" (HTTP, HTTPS,
// HLS playlists, DLNA items) are opened, described, played, paused, sought and stopped through
// the playback-IP library (platform/playbackip), which fetches the data for the playback engine.
#include "platform/chip/AudioDecoder.h"
#include "platform/chip/RecordingPlayback.h"
#include "platform/chip/VideoDecoder.h"
#include "platform/playbackip/PlaybackIp.h"
#include "porting/media/zaz_media_player_private.h"
#include "utilities/os/quolt_root.h"
#include "utilities/os/zidad_debug.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

enum { kMaxHostLength = 511 };

// The CA path as the caller gave it, guarded by g_caMutex because it can be set on one thread
// while another opens a stream. Empty stands for "not set".
std::string g_caFile;
std::mutex g_caMutex;

// Null until zaz_mp_net_first_open has created the library, so functions that can run before that
// test the pointer.
PlaybackIp* library() { return zaz_mp_module().ip; }

// The end of a network stream: one that ends more than 10 s before its duration at normal speed
// with video lost its connection and is restarted where it stopped.
void onLibraryEvent(void* context, int event) {
    // The monitor is paused at once, so it neither raises buffering events nor pauses the engine
    // while the end is dealt with.
    if (event != PlaybackIp::EVENT_END) return;
    ZAZ_MediaPlayerContext* c = static_cast<ZAZ_MediaPlayerContext*>(context);
    c->monitorPaused = true;
    // Before pictures show there is nothing to resume, so an end at this stage is final and skips
    // the semaphore.
    if (c->networkState != ZAZ_MP_NET_SHOWING) {
        zaz_mp_post(ZAZ_MP_MSG_END);
        return;
    }
    ZazMediaPlayerModule& m = zaz_mp_module();
    ZIDAD_SemaphoreWait(m.networkSemaphore);
    PlaybackIp::Status status;
    uint64_t position = library()->getStatus(&status) == 0 ? status.positionMs : 0;
    uint64_t duration = c->streamDurationMs;
    // A 3,600,000 ms stream that ends at 3,000,000 ms restarts at second 3000; one that ends at
    // 3,595,000 ms is within the 10 s margin and ends normally. An unreadable status counts as
    // position 0, so a stream longer than 10 s that meets the other conditions restarts from its
    // beginning.
    if (duration > position + 10000 && c->videoCount != 0 && c->speed == 1000 && !c->live) {
        zaz_mp_mute(true);
        zaz_mp_error(__func__, "INCORRECT EOS - RESTARTING STREAMING Duration:(%d), current:(%d)\n", static_cast<int>(duration),
                     static_cast<int>(position));
        c->restartPosition = static_cast<uint32_t>(position / 1000);
        c->restartPending = true;
        // The restart is posted, not run here: zaz_mp_net_restart takes the network semaphore held
        // at this point and closes the session whose call-back this is.
        zaz_mp_post(ZAZ_MP_MSG_RESTART);
    } else {
        zaz_mp_post(ZAZ_MP_MSG_END);
    }
    ZIDAD_SemaphoreSignal(m.networkSemaphore);
}

// The engine's end is handed to the library, whose end event leads to onLibraryEvent, where a real
// end is told from a lost connection.
void onEndOfStream(void*, int) {
    PlaybackIp* ip = library();
    if (ip != nullptr) ip->reportEnd();
}

void onBeginningOfStream(void* context, int) {
    ZAZ_MediaPlayerContext* c = static_cast<ZAZ_MediaPlayerContext*>(context);
    // Back at the start the stored position is stale and a pending restart would jump away from
    // it, so both are cleared under the semaphore that onLibraryEvent holds when it sets up a
    // restart.
    if (c->networkState == ZAZ_MP_NET_SHOWING) {
        ZazMediaPlayerModule& m = zaz_mp_module();
        ZIDAD_SemaphoreWait(m.networkSemaphore);
        c->reportedPosition = 0;
        c->restartPending = false;
        ZIDAD_SemaphoreSignal(m.networkSemaphore);
    }
    zaz_mp_post(ZAZ_MP_MSG_BEGINNING);
}

// Gives 0 both for a missing library and for a failed status call, so callers handle the two
// alike.
int libraryState() {
    PlaybackIp::Status status;
    return library() != nullptr && library()->getStatus(&status) == 0 ? status.state : 0;
}

void setError(ZAZ_MediaPlayerContext* c, uint32_t error) { c->error = error; }

// The buffer monitor thread (below): started with a network play of a stream with video.
void startMonitor(ZAZ_MediaPlayerContext* c);

}  // namespace

// Null or an empty path brings back the default file. The path is read when a secure session is
// opened, so a session already open keeps the file it was given.
void zaz_media_player_set_ca_file(const char* path) {
    std::lock_guard<std::mutex> hold(g_caMutex);
    g_caFile = path != nullptr ? path : "";
}

std::string zaz_media_player_ca_file() {
    std::lock_guard<std::mutex> hold(g_caMutex);
    return g_caFile.empty() ? quoltRootPath("/root/google.cert") : quoltRootPath(g_caFile.c_str());
}

// Splits an address into host, port, path and the secure flag. After false the output may be half
// filled, for example with the scheme's port but no host, so it must not be used.
bool zaz_mp_parse_url(const char* url, ZazUrl* out) {
    *out = ZazUrl();
    if (url == nullptr || std::strlen(url) > ZAZ_MP_NAME_SIZE) {
        ZIDAD_DebugPrintf("INVALID URL\n");
        return false;
    }
    std::string text = url;
    size_t after = text.find("://");
    if (after == std::string::npos) {
        ZIDAD_DebugPrintf("INVALID URL\n");
        return false;
    }
    std::string scheme = text.substr(0, after);
    // The scheme is compared as written, in lower case; 0 marks one that is not known and is
    // refused just below.
    unsigned defaultPort = scheme == "https" ? 443 : scheme == "http" ? 80 : scheme == "rtsp" ? 554 : 0;
    if (defaultPort == 0) {
        ZIDAD_DebugPrintf("INVALID URL\n");
        return false;
    }
    std::string rest = text.substr(after + 3);
    size_t slash = rest.find('/');
    std::string hostPart = rest.substr(0, slash);
    out->port = defaultPort;
    size_t colon = hostPart.find(':');
    // A port given in the address is used, playlists included; the scheme's port otherwise.
    if (colon != std::string::npos) {
        char* end = nullptr;
        unsigned long port = std::strtoul(hostPart.c_str() + colon + 1, &end, 10);
        // No digits, 0 and values above 65535 are refused, overflow included, since strtoul then
        // gives its largest value. Digits are read up to the first other character.
        if (end == hostPart.c_str() + colon + 1 || port == 0 || port > 65535) {
            ZIDAD_DebugPrintf("INVALID URL\n");
            return false;
        }
        out->port = static_cast<unsigned>(port);
    }
    out->host = colon != std::string::npos ? hostPart.substr(0, colon) : hostPart;
    if (out->host.empty() || out->host.size() > kMaxHostLength) {
        ZIDAD_DebugPrintf("INVALID URL\n");
        return false;
    }
    // The path: from the first "/" after the eighth character ("https://" is eight long).
    size_t pathStart = text.size() > 8 ? text.find('/', 8) : std::string::npos;
    out->path = pathStart == std::string::npos ? "/" : text.substr(pathStart);
    out->https = scheme == "https";
    return true;
}

namespace {

// Connects to c->current, so that name must be filled in first, and the library must be in its
// opened state with no session yet. Failures after the state check leave a reason in c->error.
bool sessionOpen(ZAZ_MediaPlayerContext* c) {
    PlaybackIp* ip = library();
    int state = libraryState();
    if (ip == nullptr || state != PlaybackIp::STATE_OPENED) {
        zaz_mp_error(__func__, "Wrong IP state |%d|, returning...\n", state);
        return false;
    }
    ZazUrl url;
    if (!zaz_mp_parse_url(c->current, &url)) {
        setError(c, ZAZ_MP_ERROR_CONNECTION);
        return false;
    }
    PlaybackIp::OpenSettings settings;
    settings.host = url.host;
    settings.port = url.port;
    settings.path = url.path;
    settings.https = url.https;
    if (url.https) {
        // The server is verified against the CA file, its certificate and its name; without a
        // readable CA file the secure session cannot be set up and is not opened.
        settings.caFile = zaz_media_player_ca_file();
        // Opened just to prove it can be read, so that a missing file fails here with its own
        // message and before any connection is made.
        FILE* ca = std::fopen(settings.caFile.c_str(), "r");
        if (ca == nullptr) {
            zaz_mp_error(__func__, "SSL Security initialization failed\n");
            setError(c, ZAZ_MP_ERROR_CONNECTION);
            return false;
        }
        std::fclose(ca);
    }
    settings.timeoutSeconds = c->networkTimeout > 0 ? static_cast<unsigned>(c->networkTimeout) : 30;
    // 6 MB (6 x 1024 x 1024).
    settings.bufferBytes = 6291456;
    settings.userAgent = c->userAgent;
    settings.extraHeaders = c->extraHeaders;
    settings.keySlot = zaz_mp_module().keySlot;
    settings.callback = onLibraryEvent;
    // The library hands this pointer back with its events, so the context must outlive the
    // session.
    settings.context = c;
    int status = 0;
    int rc = ip->sessionOpen(settings, &status);
    if (rc != PlaybackIp::RESULT_OK) {
        zaz_mp_error(__func__, "Session open call failed! rc:|%d|  HTTP Status:|%d|\n", rc, status);
        if (rc == PlaybackIp::RESULT_NOT_FOUND) {
            setError(c, ZAZ_MP_ERROR_NOT_AVAILABLE);
        } else if (rc == PlaybackIp::RESULT_NO_RESOURCES) {
            setError(c, ZAZ_MP_ERROR_RESOURCES);
        } else {
            setError(c, ZAZ_MP_ERROR_CONNECTION);
        }
        return false;
    }
    return true;
}

// Second step after sessionOpen: the library examines the stream and fills in info. On failure the
// session is closed here and c->error is set for the codes listed; other codes leave it as it was.
bool sessionSetup(ZAZ_MediaPlayerContext* c, PlaybackIp::StreamInfo* info) {
    PlaybackIp::SetupSettings settings = PlaybackIp::SetupSettings();
    const char* path = c->current;
    // Items known to be MP3 or LPCM, and addresses with ".dat" before the query or at the very
    // end, are set up without probing.
    settings.skipProbe = std::strstr(path, ".dat?") != nullptr || c->mp3Item || c->lpcmItem;
    const char* dot = std::strrchr(path, '.');
    if (dot != nullptr && std::strcmp(dot, ".dat") == 0) settings.skipProbe = true;
    if (c->mp3Item || c->lpcmItem) settings.pcmValue = 192000;
    if (c->lpcmItem) {
        settings.pcm = true;
        settings.bits = 16;
        // A 0 from the protocol text, such as "rate=" without digits, falls back to 48000 Hz, and
        // 0 channels to 2.
        settings.sampleRate = c->lpcmRate != 0 ? c->lpcmRate : 48000;
        settings.channels = c->lpcmChannels != 0 ? c->lpcmChannels : 2;
    }
    // Set for each new session; trick speeds and seeks are refused when it is false.
    c->serverAcceptsRanges = true;
    int rc = library()->sessionSetup(settings, info);
    if (rc != PlaybackIp::RESULT_OK) {
        zaz_mp_error(__func__, "Session Setup call failed! rc:|%d|\n", rc);
        if (rc == 2 || rc == 15) setError(c, ZAZ_MP_ERROR_CONTENT_INVALID);
        if (rc == 3) setError(c, ZAZ_MP_ERROR_RESOURCES);
        if (rc == 5) setError(c, ZAZ_MP_ERROR_CONNECTION);
        if (rc == 14) setError(c, ZAZ_MP_ERROR_FORMAT);
        library()->sessionClose();
        return false;
    }
    return true;
}

// The result of the last setup, shared by zaz_mp_net_details and zaz_mp_net_play: a stream that
// was described first is played from this copy without being set up again.
PlaybackIp::StreamInfo g_info;

// Copies the library's findings into the context and adds an entry to the stream list for each
// track. It does not empty that list, so a caller that wants a fresh one must clear it beforehand,
// as zaz_mp_net_play does.
void describe(ZAZ_MediaPlayerContext* c, const PlaybackIp::StreamInfo& info) {
    c->details.duration = static_cast<uint32_t>(info.durationMs / 1000);
    c->streamDurationMs = info.durationMs;
    c->streamMaxBitRate = info.maxBitRate;
    c->bitRate = info.maxBitRate;
    // An estimate from the highest bit rate: 8,000,000 bit/s over 100 s gives 100,000,000 bytes.
    c->sizeBytes = c->bitRate / 8 * c->details.duration;
    c->container = info.container;
    c->live = info.live;
    c->audioCount = 0;
    c->videoCount = 0;
    for (unsigned i = 0; i < info.audioCount && i < ZAZ_MP_MAX_TRACKS; ++i) {
        c->audio[c->audioCount] = ZazMediaTrackEntry{info.audioCodecs[i], info.audioPids[i]};
        zaz_mp_add_entry(c, ZAZ_MP_ENTRY_AUDIO, c->audioCount, zaz_mp_audio_name(info.audioCodecs[i]));
        ++c->audioCount;
    }
    // Video PID 0 means no video. The count then stays 0, which also rules out the buffer monitor
    // and the restart after a lost connection.
    if (info.videoPid != 0) {
        c->video[0] = ZazMediaTrackEntry{info.videoCodec, info.videoPid};
        c->videoCount = 1;
        c->frameRate = info.frameRate;
        c->width = info.width;
        c->height = info.height;
        zaz_mp_add_entry(c, ZAZ_MP_ENTRY_VIDEO, 0, "");
    }
}

}  // namespace

void zaz_mp_net_first_open(ZAZ_MediaPlayerContext*) {
    ZazMediaPlayerModule& m = zaz_mp_module();
    if (m.ip == nullptr) m.ip = new PlaybackIp();
}

ZAZ_MediaPlayerFileDetails* zaz_mp_net_details(ZAZ_MediaPlayerContext* c, const char* url) {
    // Written first because sessionOpen and sessionSetup take the address from here and not from
    // the argument.
    std::snprintf(c->current, sizeof c->current, "%s", url);
    c->https = zaz_mp_begins_with(url, "https");
    int state = libraryState();
    if (state <= 0) return nullptr;
    // A stream that is already running keeps its state, so asking for details does not set it back
    // to prepared.
    if (c->networkState != ZAZ_MP_NET_STARTED && c->networkState != ZAZ_MP_NET_SHOWING) c->networkState = ZAZ_MP_NET_PREPARED;
    // In a later state the session has been set up already, and the description in g_info is used
    // again without another connection.
    if (state == PlaybackIp::STATE_OPENED) {
        if (!sessionOpen(c) || !sessionSetup(c, &g_info)) {
            library()->sessionClose();
            return nullptr;
        }
    }
    if (!g_info.valid) {
        zaz_mp_error(__func__, "INVALID PSI DATA\n");
        setError(c, ZAZ_MP_ERROR_CONTENT_INVALID);
        return nullptr;
    }
    describe(c, g_info);
    // Lets zaz_mp_net_play keep the tracks chosen after this call; without it play goes back to
    // track 0.
    c->protocolInfoKnown = true;
    return &c->details;
}

// Prepares the address for play; the stream kind and index are not used here. For a playlist
// address the track choice is dropped, so play starts with the first video and audio track.
void zaz_mp_net_select(ZAZ_MediaPlayerContext* c, const char* url, ZAZ_MediaPlayerStreamType, int) {
    if (std::strstr(url, ".m3u8") != nullptr) c->protocolInfoKnown = false;
    // While a stream runs, c->current must go on naming it, because a restart reopens the stream
    // by that name.
    if (c->networkState != ZAZ_MP_NET_STARTED && c->networkState != ZAZ_MP_NET_SHOWING) {
        c->networkState = ZAZ_MP_NET_PREPARED;
        std::snprintf(c->current, sizeof c->current, "%s", url);
    }
    c->https = zaz_mp_begins_with(url, "https");
}

// Reads the seek methods and the audio format out of the DLNA protocol text. The flags are already
// set when an "http" name returns false because the library is not in its opened state.
bool zaz_mp_net_read_protocol_info(ZAZ_MediaPlayerContext* c) {
    std::string info = c->protocolInfo;
    c->timeSeek = c->byteSeek = false;
    size_t dlna = info.find("DLNA");
    if (dlna != std::string::npos) {
        size_t op = info.find(".ORG_OP=", dlna);
        // ".ORG_OP=" is eight characters long, so its two digits are at op + 8 and op + 9, and the
        // length test makes sure both exist. "DLNA.ORG_OP=01" gives no time seek but byte seek.
        if (op != std::string::npos && op + 10 <= info.size()) {
            c->timeSeek = info[op + 8] == '1';
            c->byteSeek = info[op + 9] == '1';
        } else if ((op = info.find("-OP", dlna)) != std::string::npos && op + 5 <= info.size()) {
            c->timeSeek = info[op + 3] == '1';
            c->byteSeek = info[op + 4] == '1';
        }
    }
    c->mp3Item = info.find("MP3") != std::string::npos;
    c->lpcmItem = !c->mp3Item && info.find("LPCM") != std::string::npos;
    if (c->lpcmItem) {
        // The widest sample named wins. L8 counts only where L16 is absent, and without any size
        // 16 bits are taken.
        c->lpcmBits = info.find("L32") != std::string::npos ? 32
                      : info.find("L24") != std::string::npos ? 24
                      : info.find("L8") != std::string::npos && info.find("L16") == std::string::npos ? 8 : 16;
        size_t rate = info.find("rate=");
        c->lpcmRate = rate != std::string::npos ? static_cast<unsigned>(std::strtoul(info.c_str() + rate + 5, nullptr, 10)) : 48000;
        size_t channels = info.find("channels=");
        size_t colon = channels != std::string::npos ? info.find(':', channels) : std::string::npos;
        // The channel count is read only when a ":" follows it, as in
        // "audio/L16;rate=44100;channels=2:DLNA.ORG_PN=LPCM", which gives 44100 Hz and 2 channels;
        // otherwise it is 1.
        c->lpcmChannels = colon != std::string::npos ? static_cast<unsigned>(std::strtoul(info.c_str() + channels + 9, nullptr, 10)) : 1;
    }
    if (!c->mp3Item && !c->lpcmItem) c->protocolInfoKnown = false;
    if (zaz_mp_begins_with(c->current, "http")) {
        if (libraryState() != PlaybackIp::STATE_OPENED) return false;
        c->networkState = ZAZ_MP_NET_PREPARED;
        c->https = zaz_mp_begins_with(c->current, "https");
    }
    return true;
}

// Runs under the network semaphore from start to end. Each failure leaves the one-pass loop with
// break, so that the signal at the bottom is reached; a return in between would block the next
// play or restart.
bool zaz_mp_net_play(ZAZ_MediaPlayerContext* c) {
    ZazMediaPlayerModule& m = zaz_mp_module();
    ZIDAD_SemaphoreWait(m.networkSemaphore);
    bool result = false;
    do {
        // An item with a protocol text opens and sets up its own session here; other streams rely
        // on the one made by zaz_mp_net_details.
        if (c->protocolInfo[0] != '\0') {
            if (!sessionOpen(c) || !sessionSetup(c, &g_info)) {
                library()->sessionClose();
                break;
            }
            c->dlnaPlayback = true;
            c->dlnaDecoderPosition = false;
        }
        if (libraryState() != PlaybackIp::STATE_SET_UP || !g_info.valid) break;
        // A copy, because the fallbacks below are meant for this play and must not alter the
        // shared description.
        PlaybackIp::StreamInfo info = g_info;
        // When neither stream was found but the name is that of a program stream, fixed ids and
        // MPEG-1 formats are assumed so that it can still be tried.
        if (info.videoPid == 0 && info.audioPid == 0 && zaz_mp_is_program_stream_name(c->current)) {
            info.videoPid = 224;
            info.videoCodec = MEDIA_VIDEO_MPEG1;
            info.audioPid = 192;
            info.audioCodec = MEDIA_AUDIO_MPEG;
            info.audioCount = 1;
            info.audioPids[0] = 192;
            info.audioCodecs[0] = MEDIA_AUDIO_MPEG;
            info.container = MEDIA_CONTAINER_MPEG1;
        }
        if (c->dlnaPlayback && info.durationMs == 0) info.durationMs = static_cast<uint64_t>(c->dlnaDurationSeconds) * 1000;
        uint8_t videoIndex = c->videoIndex, audioIndex = c->audioIndex;
        // The list may already be in the caller's hands. It is set aside, describe builds another
        // from empty, and that one is freed, so the caller's pointer stays valid.
        ZAZ_MediaPlayerStreamEntry* keep = c->details.streams;
        c->details.streams = nullptr;
        c->details.streamCount = 0;
        describe(c, info);
        delete[] c->details.streams;
        c->details.streams = keep;
        c->videoIndex = c->protocolInfoKnown ? videoIndex : 0;
        c->audioIndex = c->protocolInfoKnown ? audioIndex : 0;
        if (info.live) {
            // A live stream goes through playpump 0, written by the library as it arrives.
            c->rewindAllowed = false;
            c->stcInUse = true;
            c->lastSeekTargetMs = -1;
            // With the buffer monitor the sound of a stream with video waits for the monitor.
            if (c->bufferMonitor != 0) zaz_mp_mute(true);
            if (!zaz_mp_start_playback(c, nullptr, true)) {
                zaz_mp_net_stop(c);
                break;
            }
            int rc = library()->sessionStartLive(c->playpump, c->stc);
            if (rc != PlaybackIp::RESULT_OK) {
                zaz_mp_error(__func__, "Error (%d) at %d, Exiting...\n", rc, __LINE__);
                // zaz_mp_net_stop tears down only between prepared and showing, so the state is
                // put inside that range to have the started engine stopped and the session closed.
                c->networkState = ZAZ_MP_NET_PREPARED;
                zaz_mp_net_stop(c);
                break;
            }
            if (c->videoCount != 0) startMonitor(c);
            c->speed = 1000;
            result = true;
            break;
        }
        PlaybackFile* file = nullptr;
        int rc = library()->sessionStart(c->playback, &file);
        if (rc != PlaybackIp::RESULT_OK) {
            zaz_mp_error(__func__, "Error (%d) at %d, Exiting...\n", rc, __LINE__);
            setError(c, ZAZ_MP_ERROR_CONTENT_INVALID);
            // Playback has not been started yet, so closing the session and leaving the network
            // states is enough.
            library()->sessionClose();
            c->networkState = ZAZ_MP_NET_LOCAL;
            break;
        }
        c->rewindAllowed = true;
        c->stcInUse = true;
        c->lastSeekTargetMs = -1;
        c->seekedInMp4 = false;
        c->justSeeked = false;
        // Muted before the first output can unmute a stream without video.
        if (c->bufferMonitor != 0) zaz_mp_mute(true);
        if (!zaz_mp_start_playback(c, file)) {
            library()->sessionClose();
            c->networkState = ZAZ_MP_NET_LOCAL;
            break;
        }
        // The network engine's ends reach the library, which reports them as its event 8.
        RecordingPlayback::Settings settings;
        // Read, changed and written back after the start, so that only the two end call-backs are
        // replaced and the other settings made by zaz_mp_start_playback remain.
        c->playback->getSettings(&settings);
        settings.endOfStream = ChipCallback{onEndOfStream, c, 0};
        settings.beginningOfStream = ChipCallback{onBeginningOfStream, c, 0};
        c->playback->setSettings(settings);
        // Only -1, a library failure, gives up; a buffer that did not grow (1) still goes on to
        // play.
        if (c->startPosition != 0 && zaz_mp_net_precharge(c) == -1) {
            zaz_mp_net_stop(c);
            break;
        }
        if (c->videoCount != 0) startMonitor(c);
        c->speed = 1000;
        result = true;
    } while (false);
    ZIDAD_SemaphoreSignal(m.networkSemaphore);
    return result;
}

// Takes no semaphore itself: zaz_mp_net_play and zaz_mp_net_restart call it while holding the
// network semaphore.
bool zaz_mp_net_stop(ZAZ_MediaPlayerContext* c) {
    if (c->playback == nullptr) {
        zaz_mp_error(__func__, "Error: wrong context\n");
        return false;
    }
    // First of all, because the monitor thread uses the engine, the decoders and the session that
    // are taken down below.
    zaz_mp_net_stop_monitor(c);
    int state = c->networkState;
    if (state < ZAZ_MP_NET_PREPARED || state > ZAZ_MP_NET_SHOWING) return true;
    zaz_mp_stop_playback(c);
    library()->sessionStop();
    library()->sessionClose();
    c->networkState = ZAZ_MP_NET_LOCAL;
    c->dlnaPlayback = false;
    zaz_mp_mute(false);
    return true;
}

// Speed is in thousandths: 0 pauses, 1000 plays, anything else is a trick speed. The new value is
// stored only after the library accepted it.
bool zaz_mp_net_speed(ZAZ_MediaPlayerContext* c, int speed) {
    int rc;
    if (speed == 0) {
        zaz_mp_mute(true);
        // Marks the pause as the caller's own, so the monitor does not watch for low buffers
        // during it.
        c->bufferingPausedPlayback = false;
        c->pausedPosition = zaz_mp_position(c);
        c->monitorPaused = true;
        rc = library()->pause();
        if (rc != 0) {
            zaz_mp_error(__func__, "ERROR: Failed to pause Ip playback % d\n", rc);
            return false;
        }
    } else if (speed == 1000) {
        // Playing on during buffering tells the monitor to end the buffering at its next look,
        // whatever the level.
        if (c->bufferLow) c->timesUp = true;
        rc = library()->play();
        if (rc != 0) {
            zaz_mp_error(__func__, "ERROR: Failed to pause Ip playback\n");
            return false;
        }
        // Sound stays off for the first half second after play resumes, and the monitor starts
        // looking again only after that.
        ZIDAD_Sleep(500);
        zaz_mp_mute(false);
        c->monitorPaused = false;
    } else {
        if (!c->serverAcceptsRanges) {
            zaz_mp_error(__func__, "Range is not supported on the server\n");
            return false;
        }
        zaz_mp_mute(true);
        c->monitorPaused = true;
        // Trick speeds are cut to whole multiples of normal speed: 2500 runs as 2000, while
        // c->speed keeps 2500.
        rc = library()->trickMode(speed / 1000 * 1000);
        if (rc != 0) {
            zaz_mp_error(__func__, "Failed to set the trick play rate %d for client side trickmodes\n", speed);
            return false;
        }
    }
    c->speed = speed;
    if (c->subtitleSeparate) zaz_mp_post(ZAZ_MP_MSG_SUBTITLE_POSITION);
    return true;
}

// Seeks in ms and pauses the monitor meanwhile, so that it does not take the jump for a stall.
// zaz_mp_net_restart holds the seek mutex around this call.
bool zaz_mp_net_seek(ZAZ_MediaPlayerContext* c, uint32_t seconds) {
    if (!c->serverAcceptsRanges) {
        zaz_mp_error(__func__, "Range is not supported on the server\n");
        return false;
    }
    int64_t target = static_cast<int64_t>(seconds) * 1000;
    c->monitorPaused = true;
    if (library()->seek(static_cast<uint64_t>(target)) != 0) {
        zaz_mp_error(__func__, "ERROR: Failed to seek Ip playback\n");
        // Playback is resumed so that a failed seek does not leave the stream standing.
        library()->play();
        c->monitorPaused = false;
        return false;
    }
    if (c->container == MEDIA_CONTAINER_MP4 && target != 0) {
        // MP4 streams land on random-access points: a target short of the first one is moved by
        // the distance between them; a later target is kept (moving every seek to the first
        // point would lose the position asked for). The seek is made again to the result.
        int64_t distance = PlaybackIp::mp4RandomAccessPointDistance();
        // With a distance of 5000 ms, second 3 becomes 6000 - 5000 = 1000 ms; second 2 gives
        // -1000, which is raised to 1000 below; second 20 stays 20,000. A target past the end
        // becomes the duration.
        int64_t corrected = target < distance ? static_cast<int64_t>(seconds) * 2000 - distance : target;
        int64_t duration = static_cast<int64_t>(c->streamDurationMs);
        if (corrected > duration) corrected = std::min(duration, target);
        if (corrected < 0) corrected = 1000;
        PlaybackIp::Status status;
        bool playing = library()->getStatus(&status) == 0 && status.state >= PlaybackIp::STATE_PLAYING &&
                       status.state <= PlaybackIp::STATE_TRICK && !c->restartPending;
        // The second seek needs a session that is playing, paused or in trick mode within this
        // state range, and no restart under way.
        if (!playing || library()->seek(static_cast<uint64_t>(corrected)) != 0) {
            c->monitorPaused = false;
            return false;
        }
        c->seekedInMp4 = true;
    }
    // The position asked for is kept, not the corrected one.
    c->lastSeekTargetMs = target;
    if (c->speed == 0) c->pausedPosition = seconds;
    c->monitorPaused = false;
    // Tells the monitor to end a buffering phase that is under way.
    c->justSeeked = true;
    return true;
}

bool zaz_mp_net_container_position(ZAZ_MediaPlayerContext* c, uint32_t* seconds) {
    PlaybackIp::Status status;
    if (library() == nullptr || library()->getStatus(&status) != 0) return false;
    uint64_t ms = status.positionMs;
    uint32_t distance = PlaybackIp::mp4RandomAccessPointDistance();
    // After a seek in an MP4 stream, positions before the first random-access point are reported
    // as that point: 1000 ms with a distance of 5000 ms gives 5 s.
    if (c->seekedInMp4 && ms < distance) ms = distance;
    *seconds = static_cast<uint32_t>(ms / 1000);
    return true;
}

uint32_t zaz_mp_net_duration(ZAZ_MediaPlayerContext* c) { return static_cast<uint32_t>(c->streamDurationMs / 1000); }

bool zaz_mp_net_buffering(ZAZ_MediaPlayerContext* c, ZAZ_MediaPlayerBufferingStatus* out) {
    if (c->networkState < 2) {
        zaz_mp_error(__func__, "Streaming has not started yet!!!\n");
        return false;
    }
    PlaybackIp::Status status;
    if (library()->getStatus(&status) != 0) {
        zaz_mp_error(__func__, "B_PlaybackIp_GetStatus failed!!!\n");
        return false;
    }
    uint64_t p = ZAZ_MediaPlayerGetPosition(c);
    uint64_t d = zaz_mp_net_duration(c);
    uint64_t r = c->streamMaxBitRate;
    // Computed in 64 bits from the highest bit rate: 100 s at 8,000,000 bit/s gives 97,656 KB.
    out->totalKb = static_cast<uint32_t>(d * (r / 8) / 1024);
    out->playedKb = static_cast<uint32_t>(p * (r / 8) / 1024);
    out->position = static_cast<uint32_t>(p);
    // The position can pass the duration; without the test the unsigned difference would wrap to a
    // huge value.
    out->remaining = static_cast<uint32_t>(d > p ? d - p : 0);
    // Whether the stream reaches beyond a full buffer: at 40 s of 100 s with room for 30 s it does
    // (70 < 100), at 80 s it no longer does.
    out->moreThanBuffer = p + status.maxBufferedMs / 1000 < d;
    return true;
}

// An estimate on the same scale as the size in describe. An unreadable status yields 0 bytes and
// still true.
bool zaz_mp_net_position_bytes(ZAZ_MediaPlayerContext* c, uint64_t* bytes) {
    PlaybackIp::Status status;
    *bytes = 0;
    if (library() == nullptr || library()->getStatus(&status) != 0) return true;
    *bytes = c->streamMaxBitRate / 8 * (status.positionMs / 1000);
    return true;
}

bool zaz_mp_net_status_readable(ZAZ_MediaPlayerContext*) {
    PlaybackIp::Status status;
    return library() != nullptr && library()->getStatus(&status) == 0 && status.state >= PlaybackIp::STATE_SET_UP;
}

namespace {

// The decoders held (rate 0) while the network buffer fills, and let go again.
void setDecoderRate(ZAZ_MediaPlayerContext* c, int rate) {
    if (c->videoDecoder != nullptr && c->videoPidChannel != nullptr) c->videoDecoder->setTrickRate(rate);
    if (c->audioDecoder != nullptr) c->audioDecoder->setTrickRate(rate);
}

// Sleeps in short steps; false when the monitor is told to end meanwhile.
bool monitorSleep(ZAZ_MediaPlayerContext* c, uint32_t ms) {
    for (uint32_t slept = 0; slept < ms; slept += 50) {
        if (c->monitorEnd) return false;
        // The last step is shortened, so 120 ms is slept as 50, 50 and 20. The end flag is tested
        // before each step, which keeps the wait in zaz_mp_net_stop_monitor short.
        ZIDAD_Sleep(std::min<uint32_t>(50, ms - slept));
    }
    return !c->monitorEnd;
}

// How much is buffered ahead of what is shown (ms): for the containers held whole in memory the
// data beyond the play position, for a stream played while it downloads what has arrived beyond
// it; for the others 99,999 when the decoders moved on since the last look, 0 when they did not;
// -1 when the status cannot be read.
int64_t bufferLevel(ZAZ_MediaPlayerContext* c, const PlaybackIp::Status& status, uint64_t* lastPts, bool* haveLast) {
    if (c->playback == nullptr) return -1;
    if (c->container == MEDIA_CONTAINER_MP4 || c->container == MEDIA_CONTAINER_ASF) {
        RecordingPlayback::Status s = c->playback->status();
        // Compared before subtracting because both values may be unsigned; a last position behind
        // the play position counts as an empty buffer.
        return s.lastPositionMs > s.positionMs ? static_cast<int64_t>(s.lastPositionMs - s.positionMs) : 0;
    }
    if (library()->streaming()) return static_cast<int64_t>(status.bufferedMs);
    uint64_t pts = 0;
    VideoDecoder::Status v;
    AudioDecoder::Status a;
    if (c->videoPidChannel != nullptr && c->videoDecoder->getStatus(&v) == 0) {
        // A missing timestamp counts as 0, so a decoder that stays without one looks stalled from
        // the second look on.
        pts = v.ptsValid ? v.pts : 0;
    } else if (c->audioDecoder->getStatus(&a) == 0) {
        pts = a.ptsValid ? a.pts : 0;
    } else {
        return -1;
    }
    // The first look has nothing to compare with and counts as movement, so playback does not
    // begin with a false stall.
    bool changed = !*haveLast || pts != *lastPts;
    *lastPts = pts;
    *haveLast = true;
    return changed ? 99999 : 0;
}

// Body of the monitor thread. Each round publishes the position, measures the buffer, raises the
// buffering events, and mutes and pauses or resumes the engine. It ends when told to or when a
// status cannot be read; the thread itself is freed by zaz_mp_net_stop_monitor.
void monitorMain(void* context) {
    ZAZ_MediaPlayerContext* c = static_cast<ZAZ_MediaPlayerContext*>(context);
    int64_t buffering = c->buffering;
    // The time between looks grows with the buffering setting: 5 s gives 500 ms, 0 gives the
    // minimum of 100 ms, and 30 s is held to 1000 ms.
    uint32_t period = static_cast<uint32_t>(std::min<int64_t>(std::max<int64_t>(buffering * 100, 100), 1000));
    // With 5 s the mark is 500 ms. With 0 it is 0, and the engine is then not paused for a low
    // level.
    int64_t lowMark = buffering * 100;
    int64_t durationMs = static_cast<int64_t>(zaz_mp_net_duration(c)) * 1000;
    int64_t endMark = c->live || durationMs == 0 ? 0 : durationMs - 10;
    setDecoderRate(c, 1000);
    if (!monitorSleep(c, 2000)) return;
    uint64_t lastPts = 0;
    bool haveLast = false;
    unsigned lowPeriods = 0, unchangedPeriods = 0;
    // No level can be -2, so the first comparison in the stall check always starts afresh.
    int64_t watched = -2;
    while (!c->monitorEnd) {
        if (!c->seekAtEnd) {
            uint32_t p = zaz_mp_position(c);
            if (!c->live && static_cast<int64_t>(p) * 1000 > durationMs) p = 0;
            c->reportedPosition = p;
        }
        PlaybackIp::Status status;
        int rc = library()->getStatus(&status);
        if (rc != 0) {
            zaz_mp_error(__func__, "NEXUS Error (%d) at %d, returning...\n", rc, __LINE__);
            return;
        }
        int64_t position = static_cast<int64_t>(status.positionMs);
        // Sound goes off one period before the end: for 60,000 ms and a period of 500 ms that is
        // from 59,490 ms. From then on seekAtEnd freezes the reported position.
        if (endMark != 0 && period + position >= endMark) {
            zaz_mp_mute(true);
            c->seekAtEnd = true;
        }
        int64_t level = bufferLevel(c, status, &lastPts, &haveLast);
        // During a pause by the caller the level says nothing about the network, so no buffering
        // events are raised.
        if (c->speed != 0 || c->bufferingPausedPlayback) {
            int64_t ahead = position + static_cast<int64_t>(status.bufferedMs) + level;
            bool low = level < 300 && (ahead > 1000 || c->live);
            // Near the end a low buffer is natural: once position and buffered data reach to
            // within 2 s of the duration, no buffering is announced. Live streams have no such
            // end.
            if (low && !c->bufferLow && (ahead < durationMs - 2000 || c->live)) {
                c->bufferLow = true;
                c->justSeeked = false;  // only a seek made while buffering ends it
                lowPeriods = unchangedPeriods = 0;
                watched = -2;
                // A live stream keeps its decoders running, since its data goes on arriving at its
                // own pace.
                if (!c->live) setDecoderRate(c, 0);
                zaz_mp_raise(ZAZ_MP_EVENT_BUFFERING);
            } else if (c->bufferLow && (level > 8000 || c->justSeeked || c->timesUp)) {
                c->bufferLow = false;
                c->timesUp = false;
                c->justSeeked = false;
                lowPeriods = unchangedPeriods = 0;
                if (!c->live) setDecoderRate(c, 1000);
                zaz_mp_raise(ZAZ_MP_EVENT_BUFFERING_OVER);
            }
        }
        if (level == -1) return;
        if (level < lowMark) {
            zaz_mp_mute(true);
            if (c->state == ZAZ_MP_PLAYING) c->playback->pause();
        } else {
            if (c->state == ZAZ_MP_STARTED) c->playback->play();
            if (c->muted) zaz_mp_mute(false);
        }
        // Sleeps at least one period and then for as long as the monitor is paused; an end request
        // breaks through in both cases.
        do {
            if (!monitorSleep(c, period)) return;
        } while (c->monitorPaused);
        if (c->bufferLow && !c->live) {
            // A buffer that stays stalled ends the buffering after a while.
            if (++lowPeriods > 20) {
                if (level == watched) {
                    if (++unchangedPeriods > 50) c->timesUp = true;
                } else {
                    watched = level;
                    unchangedPeriods = 0;
                }
            }
        }
    }
}

void startMonitor(ZAZ_MediaPlayerContext* c) {
    // Ends an earlier monitor, so that no two run on one context. That call also leaves the end
    // flag set, which is why the flag is cleared before the new thread is created.
    zaz_mp_net_stop_monitor(c);
    if (c->bufferMonitor == 0) return;
    c->monitorEnd = false;
    c->monitorPaused = false;
    c->monitor = ZIDAD_ThreadCreate(monitorMain, c, 2048, 2, "buffer state monitor task");
}

}  // namespace

// Holds playback until the wanted seconds are buffered. Gives 0 when there is enough, when the
// level moved or when waiting was cut short by a closed server or a paused monitor, 1 when nothing
// moved, and -1 when the library fails.
int zaz_mp_net_precharge(ZAZ_MediaPlayerContext* c) {
    if (c->buffering == 0) {
        zaz_mp_error(__func__, "Precharge network buffer is disabled. Ignoring...\n");
        return 0;
    }
    uint64_t wanted = static_cast<uint64_t>(c->buffering) * 1000;
    ZIDAD_Sleep(100);
    PlaybackIp::Status status;
    int rc = library()->getStatus(&status);
    if (rc != 0) {
        zaz_mp_error(__func__, "NEXUS Error (%d) at %d, returning...\n", rc, __LINE__);
        return -1;
    }
    if (status.bufferedMs >= wanted) return 0;
    rc = library()->setPrecharge(true);
    if (rc != 0) {
        zaz_mp_error(__func__, "NEXUS Error (%d) at %d, returning...\n", rc, __LINE__);
        return -1;
    }
    uint64_t last = status.bufferedMs;
    unsigned unchanged = 0, readings = 0;
    bool changed = false, closed = false;
    for (;;) {
        ZIDAD_Sleep(100);
        rc = library()->getStatus(&status);
        if (rc != 0) {
            library()->setPrecharge(false);
            zaz_mp_error(__func__, "NEXUS Error (%d) at %d, returning...\n", rc, __LINE__);
            return -1;
        }
        if (status.bufferedMs != last) changed = true;
        unchanged = status.bufferedMs == last ? unchanged + 1 : 0;
        last = status.bufferedMs;
        closed = status.serverClosed;
        // Two limits keep this from waiting for good: 300 equal readings in a row (about 30 s) and
        // 600 readings in all (about a minute). A full buffer counts as done even if it holds less
        // than wanted.
        if (status.bufferedMs >= status.maxBufferedMs || status.bufferedMs >= wanted || closed || c->monitorPaused || c->monitorEnd ||
            unchanged >= 300 || ++readings >= 600) {
            break;
        }
    }
    // Precharging must be switched off on each way out after it was switched on, the failure
    // inside the loop included.
    library()->setPrecharge(false);
    if (closed || changed || c->monitorPaused) return 0;
    zaz_mp_error(__func__, "Buffering failed! No change in buffer size...\n");
    return 1;
}

// Waits for the thread to exit, so it must not be called from the monitor itself, which would wait
// for its own end. Without a running monitor it just resets the flags.
void zaz_mp_net_stop_monitor(ZAZ_MediaPlayerContext* c) {
    c->monitorEnd = true;
    c->monitorPaused = false;
    c->bufferLow = false;
    if (c->monitor != nullptr) {
        ZIDAD_ThreadWaitForExit(c->monitor);
        ZIDAD_ThreadDelete(c->monitor);
        c->monitor = nullptr;
    }
    // Cleared after the thread is gone, because the thread could otherwise set it again.
    c->seekAtEnd = false;
}

// Reopens a stream that broke off and seeks to where it stopped, on the message posted by
// onLibraryEvent. Whatever step fails, exactly one event follows: started on success, end
// otherwise.
void zaz_mp_net_restart(ZAZ_MediaPlayerContext* c) {
    bool restarted = false;
    do {
        if (c->videoDecoder == nullptr) {
            zaz_mp_error(__func__, "ERROR: No Video Decoder set!\n");
            break;
        }
        VideoDecoder::Settings settings;
        c->videoDecoder->getSettings(&settings);
        settings.channelChangeMode = VideoDecoder::CHANNEL_CHANGE_HOLD_UNTIL_FIRST_PICTURE;
        c->videoDecoder->setSettings(settings);
        zaz_mp_mute(true);
        uint32_t position = c->restartPosition;
        // A copy is needed because zaz_mp_net_details writes c->current from its argument, and
        // source and target must not overlap in snprintf.
        std::string url = c->current;
        ZazMediaPlayerModule& m = zaz_mp_module();
        ZIDAD_SemaphoreWait(m.networkSemaphore);
        zaz_mp_net_stop(c);
        // Released before play, which takes the same semaphore itself and would otherwise wait for
        // good.
        ZIDAD_SemaphoreSignal(m.networkSemaphore);
        if (zaz_mp_net_details(c, url.c_str()) == nullptr || !zaz_mp_net_play(c)) break;
        // The position is sought once pictures show again.
        for (int waited = 0; waited < 5000 && c->networkState != ZAZ_MP_NET_SHOWING; waited += 50) ZIDAD_Sleep(50);
        c->monitorPaused = true;
        ZIDAD_MutexLock(m.seekMutex);
        restarted = zaz_mp_net_seek(c, position);
        ZIDAD_MutexUnlock(m.seekMutex);
        c->monitorPaused = false;
    } while (false);
    c->restartPending = false;
    zaz_mp_mute(false);
    if (restarted) {
        zaz_mp_raise(ZAZ_MP_EVENT_STARTED);
    } else {
        zaz_mp_error(__func__, "CANNOT RESTART PLAYBACK - SENDING EOF\n");
        zaz_mp_raise(ZAZ_MP_EVENT_END);
    }
}

// Waits without a time limit until an opening or setup in progress has ended, looking every 500
// ms, and then closes a session that got beyond the opened state.
void zaz_mp_net_wait_session_idle(ZAZ_MediaPlayerContext*) {
    PlaybackIp* ip = library();
    if (ip == nullptr) return;
    for (int state = libraryState(); state == PlaybackIp::STATE_OPENING || state == PlaybackIp::STATE_SETTING_UP; state = libraryState()) {
        ZIDAD_Sleep(500);
    }
    if (libraryState() > PlaybackIp::STATE_OPENED) ip->sessionClose();
}

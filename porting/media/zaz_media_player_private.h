// The media player's context and the module-wide values its local and network halves share
// (zaz_media_player.cpp, zaz_media_player_network.cpp).
#ifndef PORTING_MEDIA_ZAZ_MEDIA_PLAYER_PRIVATE_H
#define PORTING_MEDIA_ZAZ_MEDIA_PLAYER_PRIVATE_H

#include "porting/media/zaz_media_framework.h"
#include "porting/media/zaz_media_player.h"
#include "platform/chip/KernelEvent.h"
#include "platform/chip/MediaProbe.h"
#include "platform/chip/RecordingPlayback.h"
#include "platform/chip/StcChannel.h"
#include "utilities/os/zidad_os.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

class AudioDecoder;
class ContainerPlaybackFile;
class PidChannel;
class PlaybackFile;
class PlaybackIp;
class Playpump;
class VideoDecoder;

enum { ZAZ_MP_MAX_TRACKS = 10, ZAZ_MP_NAME_SIZE = 2048, ZAZ_MP_NO_INDEX = 9 };

// Play states.
enum { ZAZ_MP_IDLE = 0, ZAZ_MP_PLAYING = 1, ZAZ_MP_STARTED = 2, ZAZ_MP_STOPPED = 3 };
// Network states.
enum { ZAZ_MP_NET_LOCAL = 0, ZAZ_MP_NET_PREPARED = 3, ZAZ_MP_NET_STARTED = 4, ZAZ_MP_NET_SHOWING = 5 };

// Messages of the "file state monitor task".
enum {
    ZAZ_MP_MSG_END = 0,
    ZAZ_MP_MSG_FIRST_OUTPUT = 1,
    ZAZ_MP_MSG_STOPPED = 2,
    ZAZ_MP_MSG_BEGINNING = 3,
    ZAZ_MP_MSG_START_FAILED = 4,
    ZAZ_MP_MSG_SUBTITLE_POSITION = 5,
    ZAZ_MP_MSG_SUBTITLE_START = 6,
    ZAZ_MP_MSG_TERMINATE = 12,
    ZAZ_MP_MSG_RESTART = 13
};

struct ZazMediaTrackEntry {
    unsigned codec;  // MediaVideoCodec or MediaAudioCodec
    unsigned pid;
};

struct ZAZ_MediaPlayerContext {
    std::atomic<uint32_t> error;
    std::atomic<int> kind;  // ZAZ_MediaPlayerStreamType
    uint8_t videoIndex;
    uint8_t audioIndex;
    ZIDAD_MessageQueue* queue;
    ZIDAD_Thread thread;

    ZAZ_MediaPlayerEventCallback events;
    ZAZ_MediaPlayerSubtitleCallback subtitles;
    void* caller;
    void* data;

    ZAZ_MediaPlayerFileDetails details;
    ZazMediaTrackEntry video[ZAZ_MP_MAX_TRACKS];
    ZazMediaTrackEntry audio[ZAZ_MP_MAX_TRACKS];
    uint8_t videoCount;
    uint8_t audioCount;
    // Read by the module thread when a start is announced, while the caller may already
    // describe the next file.
    std::atomic<unsigned> container;  // MediaContainer
    unsigned width;
    unsigned height;
    std::atomic<unsigned> frameRate;  // thousandths
    uint64_t bitRate;
    uint64_t sizeBytes;

    std::atomic<int> state;
    std::atomic<int> networkState;

    // Platform objects.
    Playpump* playpump;
    RecordingPlayback* playback;
    PlaybackFile* file;
    VideoDecoder* videoDecoder;
    AudioDecoder* audioDecoder;
    unsigned audioCodec;  // the chip codec running
    StcChannel* stc;
    PidChannel* videoPidChannel;
    PidChannel* audioPidChannels[ZAZ_MP_MAX_TRACKS];

    std::atomic<int> speed;
    std::atomic<uint32_t> pausedPosition;
    std::atomic<uint32_t> reportedPosition;
    std::atomic<uint32_t> seekFactor;
    uint64_t firstVideoPts;
    uint64_t firstAudioPts;
    bool haveFirstVideoPts;
    bool haveFirstAudioPts;
    bool rewindAllowed;
    bool stcInUse;

    char current[ZAZ_MP_NAME_SIZE + 1];
    char subtitleName[ZAZ_MP_NAME_SIZE + 1];  // under the module's stateMutex
    std::atomic<int> subtitleNumber;
    std::atomic<bool> subtitleSelected;
    std::atomic<bool> subtitleSeparate;
    std::atomic<bool> subtitlesRunning;
    AnyMediaFrameworkPlayer* framework;

    // Playback parameters.
    char userAgent[101];
    char extraHeaders[201];
    // Set by the caller's thread, read by the network monitor's.
    std::atomic<int> bufferMonitor;
    std::atomic<int> buffering;
    std::atomic<int> startPosition;
    std::atomic<int> networkTimeout;
    char protocolInfo[513];
    bool timeSeek;
    bool byteSeek;

    // Network half (zaz_media_player_network.cpp).
    bool https;
    bool protocolInfoKnown;
    bool dlnaPlayback;
    // A DLNA position query answered 0 and the decoders' timestamps gave one: from then on the
    // position is the decoders' timestamp (ZAZ_MediaPlayerGetPosition).
    bool dlnaDecoderPosition;
    uint32_t dlnaDurationSeconds;
    bool mp3Item;
    bool lpcmItem;
    unsigned lpcmBits;
    unsigned lpcmRate;
    unsigned lpcmChannels;
    bool serverAcceptsRanges;
    uint64_t streamDurationMs;
    uint64_t streamMaxBitRate;
    bool live;
    bool fedByPlaypump;  // a live stream: the PID channels are playpump 0's
    uint32_t restartPosition;
    std::atomic<bool> restartPending;
    std::atomic<int64_t> lastSeekTargetMs;  // set by a seek, read by the network monitor
    bool justSeeked;
    bool seekedInMp4;
    ZIDAD_Thread monitor;
    std::atomic<bool> monitorEnd;
    std::atomic<bool> monitorPaused;
    std::atomic<bool> bufferLow;
    std::atomic<bool> timesUp;
    std::atomic<bool> seekAtEnd;
    std::atomic<bool> bufferingPausedPlayback;
    std::atomic<bool> muted;
    bool bufferCacheEmpty;
};

// Module-wide values.
struct ZazMediaPlayerModule {
    ZAZ_MediaPlayerContext context;
    bool created = false;
    std::atomic<int> inProgress{0};
    std::atomic<unsigned> activeAudio{ZAZ_MP_NO_INDEX};
    std::atomic<bool> stopping{false};
    ZIDAD_Thread startWatch = nullptr;  // the callers' threads only
    std::atomic<bool> watching{false};  // a start watch runs for the current start
    KernelEvent playEvent;  // set at the first output of a start; the start watch takes it
    // How long a local start may show nothing before it has failed, and how long its retry
    // without the index (AVI) may. A test whose starts are not about the watch lengthens them: on
    // a loaded machine the first output of a start that works can take longer.
    std::atomic<int> startWatchMs{3000};
    std::atomic<int> retryWatchMs{2000};
    ZIDAD_Semaphore frameworkSemaphore = nullptr;
    ZIDAD_Semaphore networkSemaphore = nullptr;
    ZIDAD_Semaphore callbackSemaphore = nullptr;
    ZIDAD_Mutex seekMutex = nullptr;
    void* keySlot = nullptr;
    StcChannel::Settings* initialStc = nullptr;
    PlaybackIp* ip = nullptr;
    // Guards the first timestamps and the PID channels, which the decoders' call-back threads read.
    std::mutex stateMutex;
};

ZazMediaPlayerModule& zaz_mp_module();
void zaz_mp_error(const char* function, const char* format, ...);
void zaz_mp_post(unsigned message);
// Raises an event at once (under the call-back semaphore), from the buffer monitor and restarts.
void zaz_mp_raise(int event);
void zaz_mp_mute(bool mute);
uint32_t zaz_mp_position(ZAZ_MediaPlayerContext* c);
// The text begins with the prefix.
inline bool zaz_mp_begins_with(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }
// An MPEG-1 program stream named by its extension ("dat", "mpeg", "mpg", or ".dat?" ...).
bool zaz_mp_is_program_stream_name(const char* name);
void zaz_mp_reset_params(ZAZ_MediaPlayerContext* c, bool forProbe);
void zaz_mp_add_entry(ZAZ_MediaPlayerContext* c, uint32_t kind, uint32_t index, const char* name);
const char* zaz_mp_audio_name(unsigned codec);
unsigned zaz_mp_chip_video_codec(unsigned codec);
unsigned zaz_mp_chip_audio_codec(unsigned codec);
unsigned zaz_mp_frame_rate_number(unsigned thousandths);

// Opens the PID channels, starts the decoders and the playback engine: on the current local file
// (networkFile null), or on the file of a network session (taken over; network state 4 from the
// start of the engine); a live stream (live) is fed through playpump 0 instead of the engine.
bool zaz_mp_start_playback(ZAZ_MediaPlayerContext* c, PlaybackFile* networkFile, bool live = false);
// Stops the decoders and the engine, closes the PID channels and the file.
void zaz_mp_stop_playback(ZAZ_MediaPlayerContext* c);

// A stream address taken apart: "INVALID URL" (false) for a scheme other than http, https and
// rtsp, an address longer than 2048 characters or a host longer than 511.
struct ZazUrl {
    std::string host;
    unsigned port;
    std::string path;
    bool https;
};
bool zaz_mp_parse_url(const char* url, ZazUrl* out);

// The CA file HTTPS servers are verified against: "/root/google.cert" under the root folder
// unless set (zaz_media_player.h).
std::string zaz_media_player_ca_file();

// The network half.
void zaz_mp_net_first_open(ZAZ_MediaPlayerContext* c);
ZAZ_MediaPlayerFileDetails* zaz_mp_net_details(ZAZ_MediaPlayerContext* c, const char* url);
void zaz_mp_net_select(ZAZ_MediaPlayerContext* c, const char* url, ZAZ_MediaPlayerStreamType kind, int index);
bool zaz_mp_net_read_protocol_info(ZAZ_MediaPlayerContext* c);
bool zaz_mp_net_play(ZAZ_MediaPlayerContext* c);
bool zaz_mp_net_stop(ZAZ_MediaPlayerContext* c);
bool zaz_mp_net_speed(ZAZ_MediaPlayerContext* c, int speed);
bool zaz_mp_net_seek(ZAZ_MediaPlayerContext* c, uint32_t seconds);
bool zaz_mp_net_container_position(ZAZ_MediaPlayerContext* c, uint32_t* seconds);
uint32_t zaz_mp_net_duration(ZAZ_MediaPlayerContext* c);
bool zaz_mp_net_buffering(ZAZ_MediaPlayerContext* c, ZAZ_MediaPlayerBufferingStatus* status);
bool zaz_mp_net_position_bytes(ZAZ_MediaPlayerContext* c, uint64_t* bytes);
bool zaz_mp_net_status_readable(ZAZ_MediaPlayerContext* c);
void zaz_mp_net_stop_monitor(ZAZ_MediaPlayerContext* c);
void zaz_mp_net_restart(ZAZ_MediaPlayerContext* c);
// Fills the network buffer to parameter 3 seconds before play goes on: 0 done (or disabled), 1 no
// change in the buffer, -1 the library failed.
int zaz_mp_net_precharge(ZAZ_MediaPlayerContext* c);
void zaz_mp_net_wait_session_idle(ZAZ_MediaPlayerContext* c);

#endif

// The platform media player (ZAZ_MediaPlayer...): plays one media file or network stream at a
// time on the main video decoder, the main audio decoder and the audio outputs. Local files on
// removable drives are probed (container, streams, duration) and played through the chip's
// playback engine; names beginning "http" are HTTP, HTTPS, HLS or DLNA streams fetched by the
// playback-IP library (platform/playbackip). It pauses, runs trick speeds in thousandths of normal
// speed, seeks, switches the audio track, drives external subtitles through the media framework
// player (zaz_media_framework.h) and reports playback events through one call-back.
//
// Threads: callers use the player from their own threads; events run on the "file state monitor
// task"; the decoders' call-back threads report the first output (media_play_started); the start
// watch "media started task" and the network "buffer state monitor task" are threads of their own.
// Event call-backs run under the call-back semaphore: a call-back must not call
// ZAZ_MediaPlayerClose or ZAZ_MediaPlayerPlay (which take it), but may read positions.
#ifndef PORTING_MEDIA_ZAZ_MEDIA_PLAYER_H
#define PORTING_MEDIA_ZAZ_MEDIA_PLAYER_H

#include <cstdint>

struct ZAZ_MediaPlayerContext;
typedef ZAZ_MediaPlayerContext* ZAZ_MediaPlayerHandle;

enum ZAZ_MediaPlayerStreamType : int {
    ZAZ_MP_STREAM_VIDEO = 0,
    ZAZ_MP_STREAM_AUDIO = 1,
    ZAZ_MP_STREAM_AUDIO_ALTERNATIVE = 2,
    ZAZ_MP_STREAM_SUBTITLE = 3,
    ZAZ_MP_STREAM_EXTERNAL_SUBTITLE = 4,
    ZAZ_MP_STREAM_UNSUPPORTED = 5
};

enum ZAZ_MediaPlayerPlaybackEvent {
    ZAZ_MP_EVENT_STARTED = 0,
    ZAZ_MP_EVENT_STOPPED = 1,
    ZAZ_MP_EVENT_BEGINNING = 2,
    ZAZ_MP_EVENT_END = 3,
    ZAZ_MP_EVENT_UNKNOWN_AUDIO_CODEC = 4,
    ZAZ_MP_EVENT_UNSUPPORTED_RESOLUTION = 5,
    ZAZ_MP_EVENT_UNSUPPORTED_FILE = 6,
    ZAZ_MP_EVENT_RESERVED_7 = 7,
    ZAZ_MP_EVENT_RESERVED_8 = 8,
    ZAZ_MP_EVENT_BUFFERING = 9,
    ZAZ_MP_EVENT_BUFFERING_OVER = 10,
    ZAZ_MP_EVENT_START_FAILED = 12
};

enum MediaPlayerParamType {
    ZAZ_MP_PARAM_USER_AGENT = 0,       // text, up to 100 bytes
    ZAZ_MP_PARAM_EXTRA_HEADERS = 1,    // text, up to 200 bytes
    ZAZ_MP_PARAM_BUFFER_MONITOR = 2,   // flag
    ZAZ_MP_PARAM_BUFFERING = 3,        // seconds
    ZAZ_MP_PARAM_START_POSITION = 4,   // seconds
    ZAZ_MP_PARAM_NETWORK_TIMEOUT = 5,  // seconds
    ZAZ_MP_PARAM_DLNA_PROTOCOL = 6     // text, up to 512 bytes
};

// Stream kinds of the stream list.
enum { ZAZ_MP_ENTRY_VIDEO = 0, ZAZ_MP_ENTRY_AUDIO = 1, ZAZ_MP_ENTRY_AUDIO_AC3 = 2, ZAZ_MP_ENTRY_AUDIO_AC3_PLUS = 3, ZAZ_MP_ENTRY_SUBTITLE = 4, ZAZ_MP_ENTRY_OTHER = 6 };

// Error codes of ZAZ_MediaPlayerGetError.
enum {
    ZAZ_MP_ERROR_NONE = 0,
    ZAZ_MP_ERROR_FORMAT = 1,
    ZAZ_MP_ERROR_CONNECTION = 2,
    ZAZ_MP_ERROR_RESOURCES = 3,
    ZAZ_MP_ERROR_CONTENT_INVALID = 4,
    ZAZ_MP_ERROR_NOT_AVAILABLE = 5
};

struct ZAZ_MediaPlayerStreamEntry {
    uint32_t kind;
    uint32_t index;
    char name[32];
};

enum { ZAZ_MP_TEXT_FIELD_SIZE = 64 };

struct ZAZ_MediaPlayerFileDetails {
    uint32_t duration;  // seconds
    char title[ZAZ_MP_TEXT_FIELD_SIZE];
    char artist[ZAZ_MP_TEXT_FIELD_SIZE];
    char album[ZAZ_MP_TEXT_FIELD_SIZE];
    char genre[ZAZ_MP_TEXT_FIELD_SIZE];
    uint8_t textEncoding;
    ZAZ_MediaPlayerStreamEntry* streams;
    uint8_t streamCount;
};

struct ZAZ_MediaPlayerBufferingStatus {
    uint32_t totalKb;
    uint32_t playedKb;
    uint32_t position;   // seconds
    uint32_t remaining;  // seconds
    uint32_t moreThanBuffer;
};

typedef void (*ZAZ_MediaPlayerEventCallback)(ZAZ_MediaPlayerPlaybackEvent event, ZAZ_MediaPlayerStreamType kind, void* caller,
                                             void* callerAgain);
typedef void (*ZAZ_MediaPlayerDetailsCallback)(void* caller);
// A subtitle text to show (null to clear) with its display time in ms.
typedef void (*ZAZ_MediaPlayerSubtitleCallback)(const char* text, uint32_t durationMs, void* caller);
typedef void (*ZAZ_MediaPlayerNeedDataCallback)(void* caller);

ZAZ_MediaPlayerHandle ZAZ_MediaPlayerOpen();
void ZAZ_MediaPlayerClose(ZAZ_MediaPlayerHandle handle);
bool ZAZ_SetMediaPlayerParam(ZAZ_MediaPlayerHandle handle, MediaPlayerParamType number, const void* value);
ZAZ_MediaPlayerFileDetails* ZAZ_MediaPlayerGetFileDetails(ZAZ_MediaPlayerHandle handle, const char* name, void* data, int probe);
void ZAZ_MediaPlayerReleaseFileDetails(ZAZ_MediaPlayerHandle handle, ZAZ_MediaPlayerFileDetails* details);
bool ZAZ_MediaPlayerSelectStream(ZAZ_MediaPlayerHandle handle, const char* name, ZAZ_MediaPlayerStreamType kind, void* data,
                                 int index);
bool ZAZ_MediaPlayerPlay(ZAZ_MediaPlayerHandle handle, ZAZ_MediaPlayerEventCallback events, ZAZ_MediaPlayerDetailsCallback details,
                         ZAZ_MediaPlayerSubtitleCallback subtitles, int flag, void* caller);
bool ZAZ_MediaPlayerStop(ZAZ_MediaPlayerHandle handle);
bool ZAZ_MediaPlayerSetSpeed(ZAZ_MediaPlayerHandle handle, int speed);
int ZAZ_MediaPlayerGetSpeed(ZAZ_MediaPlayerHandle handle);
bool ZAZ_MediaPlayerSetPosition(ZAZ_MediaPlayerHandle handle, uint32_t seconds);
uint32_t ZAZ_MediaPlayerGetPosition(ZAZ_MediaPlayerHandle handle);
bool ZAZ_MediaPlayerGetDuration(ZAZ_MediaPlayerHandle handle, uint32_t* seconds);
uint32_t ZAZ_MediaPlayerGetTotalPlaybackTime(ZAZ_MediaPlayerHandle handle);
// Sizes as two 32-bit words: the high word (always 0), then the low word.
bool ZAZ_MediaPlayerGetSizeBytes(ZAZ_MediaPlayerHandle handle, uint32_t size[2]);
bool ZAZ_MediaPlayerGetPositionBytes(ZAZ_MediaPlayerHandle handle, uint32_t position[2]);
bool ZAZ_MediaPlayerSetPositionBytes(ZAZ_MediaPlayerHandle handle, uint32_t position);
int ZAZ_MediaPlayerSetTimeCorrection(ZAZ_MediaPlayerHandle handle, ZAZ_MediaPlayerStreamType kind, int ms);
int ZAZ_MediaPlayerCanPlayType(const char* mimeType);
uint32_t ZAZ_MediaPlayerGetError(ZAZ_MediaPlayerHandle handle);
int ZAZ_MediaPlayerGetSeekMethods(ZAZ_MediaPlayerHandle handle, bool* timeSeek, bool* byteSeek);
bool ZAZ_MediaPlayerGetBufferingStatus(ZAZ_MediaPlayerHandle handle, ZAZ_MediaPlayerBufferingStatus* status);
bool ZAZ_MediaPlayerIsBufferCacheEmpty(ZAZ_MediaPlayerHandle handle);
void ZAZ_MediaPlayerSetDLNATotalPlaybackTime(ZAZ_MediaPlayerHandle handle, uint32_t seconds);
int ZAZ_MediaPlayerSetScramblerKeySlot(void* keySlot);
int ZAZ_IsMediaPlaybackInProgress();
int ZAZ_MediaPlayerIsCodecDivx();

// The CA certificates HTTPS stream servers are verified against (certificate and host name), a
// box path under the root folder; "/root/google.cert" until set. A secure stream whose server
// fails the check, or without a readable CA file, is not opened (error 2).
void zaz_media_player_set_ca_file(const char* path);

// Without effect on this platform.
int ZAZ_MediaPlayerIsRewindSupported(ZAZ_MediaPlayerHandle handle);
int ZAZ_MediaPlayerWriteData(ZAZ_MediaPlayerHandle handle, const uint8_t* data, uint32_t length);
int ZAZ_MediaPlayerAttachSource(ZAZ_MediaPlayerHandle handle);
int ZAZ_MediaPlayerDetachSource(ZAZ_MediaPlayerHandle handle);
void ZAZ_MediaPlayerRegisterNeedDataCb(ZAZ_MediaPlayerHandle handle, ZAZ_MediaPlayerNeedDataCallback callback, void* caller);
void ZAZ_MediaPlayerSetAvSync(ZAZ_MediaPlayerHandle handle, int on);
void ZAZ_MediaPlayerDisableInteractiveOSDPlanes(ZAZ_MediaPlayerHandle handle);

#endif

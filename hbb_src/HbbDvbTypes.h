// The enumerations, records and call-back types that cross the HBB_DVB function set between the
// browser side (browser core, add-on hooks, browser objects, AIT hub) and the broadcast
// middleware's HbbTV adaptation layer. Plain types only: 32-bit fields, fixed-size texts, each
// text zero-terminated.
#ifndef HBB_SRC_HBBDVBTYPES_H
#define HBB_SRC_HBBDVBTYPES_H

#include "slx/dsmcc/DIRU_FilterDescription.h"

#include <cstdint>

typedef int32_t HBB_MediaPlayerStatus;
enum {
    HBB_MP_STOPPED = 0,
    HBB_MP_PLAYING = 1,
    HBB_MP_PAUSED = 2,
    HBB_MP_CONNECTING = 3,
    HBB_MP_BUFFERING = 4,
    HBB_MP_FINISHED = 5,
    HBB_MP_ERROR = 6
};
// The media player error when the player has none to give.
enum { HBB_MP_NO_ERROR_INFORMATION = 1000 };

typedef int32_t HBB_ComponentType;
enum { HBB_COMPONENT_VIDEO = 0, HBB_COMPONENT_AUDIO = 1, HBB_COMPONENT_SUBTITLE = 2, HBB_COMPONENT_CLEARED = 3 };

typedef int32_t HBB_DVB_ChannelChangeMethod;
enum {
    HBB_DVB_RESELECT_THROUGH_UI = 0,
    HBB_DVB_PREVIOUS_CHANNEL = 1,
    HBB_DVB_NEXT_CHANNEL = 2,
    HBB_DVB_CHANNEL_BY_ID = 3,
    HBB_DVB_RESELECT_DIRECTLY = 4
};

typedef int32_t HBB_DVB_ChannelChangeStatus;
enum {
    HBB_DVB_CHANNEL_CANNOT_TUNE = 1,
    HBB_DVB_CHANNEL_PARENTAL_LOCK = 3,
    HBB_DVB_CHANNEL_ENCRYPTED_NO_KEY = 4,
    HBB_DVB_CHANNEL_CHANGE_INTERRUPTED = 6,
    HBB_DVB_CHANNEL_RECORDING_IN_PROGRESS = 7,
    HBB_DVB_CHANNEL_RUNNING = 255,
    HBB_DVB_CHANNEL_CHANGE_BEGUN = 256
};

typedef int32_t HBB_DVB_TunerStatus;
enum {
    HBB_DVB_TUNE_STARTED = 0,
    HBB_DVB_LOCK_SUCCEEDED = 1,
    HBB_DVB_LOCK_FAILED = 2,
    HBB_DVB_LOCK_IN_PROGRESS = 3,
    HBB_DVB_LOCK_LOST = 4
};

typedef int32_t HBB_DVB_PvrStatus;
enum {
    HBB_DVB_PVR_NONE = 0,
    HBB_DVB_PVR_RECORDING = 4,
    HBB_DVB_PVR_RECORDING_FINISHED = 6,
    HBB_DVB_PVR_TIMESHIFT_REQUESTED = 10,
    HBB_DVB_PVR_TIMESHIFT_PLAYBACK = 11
};

typedef int32_t HBB_DVB_PlaybackPositionReference;
enum { HBB_DVB_POSITION_FROM_START = 0, HBB_DVB_POSITION_FROM_CURRENT = 1 };

// Kind argument of the component functions.
enum { HBB_DVB_KIND_MEDIA_PLAYER = 0, HBB_DVB_KIND_BROADCAST = 1 };

// A media player resource: valid while its id is the player's current id.
struct HBB_DVB_MPHandle {
    unsigned id = 0;
};

struct HBB_MediaFileDetails {
    int32_t durationMs;
    uint32_t numberOfStreams;
};

struct HBB_AVComponent {
    HBB_ComponentType type;
    int32_t index;
    int32_t active;
    int32_t pid;
    int32_t componentTag;
    int32_t audioAttributes;
    int32_t videoEncoding;  // 1 to 3, 0 unknown
    int32_t encrypted;
    int32_t aspectRatio;  // 1 4:3, 2 16:9, 0 unknown
    char language[4];
    int32_t audioDescription;
    uint8_t audioChannels;
    int32_t hearingImpaired;
};

enum { HBB_MAX_AV_COMPONENTS = 8 };

struct HBB_AVComponentList {
    HBB_AVComponent components[HBB_MAX_AV_COMPONENTS];
    int32_t count;
};

struct HBB_DVB_Channel {
    int32_t channelType;  // 0 service type 1, 1 service type 2, 2 any other
    char ccid[32];
    char second[32];
    int32_t originalNetworkId;
    int32_t transportStreamId;
    int32_t serviceId;
    char name[64];
};

struct HBB_DVB_Program {
    char name[16];
    char description[256];
    int32_t startTime;  // seconds since 1970-01-01 UTC
    int32_t duration;   // seconds
    int32_t channelId;
    int32_t programmeId;
    char channelIdText[10];
};

struct HBB_DVB_ParentalRating {
    char name[32];
    char schemeName[32];
    int32_t value;
    int32_t labels;
    char region[32];
};

struct HBB_DVB_ParentalRatingScheme {
    char name[32];
    int32_t numberOfRatings;
    HBB_DVB_ParentalRating threshold;
};

struct HBB_DisplayWindow {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

// The filter request of HBB_DVB_RequestFilter: the first eight fields of DIRU_FilterDescription
// (PID to user data) followed by its three call-backs.
struct HBB_DVB_FilterRequest {
    unsigned pid;
    int tableIdAny;
    unsigned tableId;
    int extensionAny;
    unsigned tableIdExtension;
    int versionAny;
    unsigned excludedVersion;
    void* userData;
    DIRU_RequestBufferCallback requestBuffer;
    DIRU_SectionReadyCallback sectionReady;
    DIRU_ReleaseBufferCallback releaseBuffer;
};

struct HBB_DVB_DsmccStreamEvent {
    unsigned eventId;
    const char* eventName;
};

class HBB_DVB_DsmccFileHandle;
class HBB_DVB_DsmccStreamHandle;
class HBB_DVB_DsmccStreamEventSubscription;

// Call-backs: the user data is always the last argument (but for the internet status and the
// DSM-CC ones, where it comes first) and is passed back unchanged.
typedef void (*HBB_MediaPlayerStatusCallback)(HBB_MediaPlayerStatus status, void* userData);
typedef void (*HBB_ChannelChangeCallback)(int channelId, int tunerIndex, HBB_DVB_ChannelChangeStatus status,
                                          void* userData);
typedef void (*HBB_TunerStatusCallback)(int tunerIndex, HBB_DVB_TunerStatus status, void* userData);
typedef void (*HBB_ProgrammeChangeCallback)(void* userData);
typedef void (*HBB_ParentalBlockCallback)(int blocked, void* userData);
typedef void (*HBB_RecordingEventCallback)(HBB_DVB_PvrStatus state, int error, const char* recordingId,
                                           void* userData);
typedef void (*HBB_PlaySpeedCallback)(int speed, void* userData);
typedef void (*HBB_PlayPositionCallback)(int positionMs, void* userData);
typedef void (*HBB_InternetStatusCallback)(void* userData, bool connected);
typedef void (*HBB_DsmccFileCallback)(void* userData, HBB_DVB_DsmccFileHandle* handle, const unsigned char* data,
                                      unsigned int length);
typedef void (*HBB_DsmccStreamCallback)(void* userData, HBB_DVB_DsmccStreamHandle* handle, bool success);
typedef void (*HBB_StreamEventCallback)(void* userData, const char* eventName, const unsigned char* data,
                                        unsigned int length);

#endif

// The DLNA kit of the PC: the receiver's player, controller and renderer on the home network,
// over GUPnP, GUPnP-AV and GSSDP. It is event driven and has no thread of its own: GUPnP runs on
// a GLib main context of the kit, whose descriptors and time-out the kit hands to its host as
// one-shot read, write and timer entries (the progress call-backs below); each entry that fires
// runs one check-and-dispatch of the context and asks again. Everything the kit reports thus
// reaches the host on the host's own event thread, with the host's progress lock held.
//
// The kit's operations come in two families: the player and controller ("dlnaDmp...", each takes
// the progress lock itself, so any thread may call them) and the renderer ("dlnaDmr...", which
// the host calls with the progress lock held). The kit calls the host's call-backs ("...Peer"),
// which the host defines under these fixed names.
#ifndef PLATFORM_DLNAKIT_DLNAKIT_H
#define PLATFORM_DLNAKIT_DLNAKIT_H

#include <cstdint>

// ---- Records shared with the host ----

struct dlna_timeval_ {
    int32_t seconds;
    int32_t microseconds;
};

// File status: mode word, size (high word, then low word) and two time stamps.
struct dlna_stat_ {
    uint32_t mode;
    uint32_t sizeHigh;
    uint32_t sizeLow;
    uint32_t modified;
    uint32_t created;
};

// An address: family (0 IPv4) and the IPv4 address in network order.
struct dlna_address_ {
    int32_t family;
    uint32_t address;
};

// A network interface reported by the host's interface manager.
struct dlna_interface_ {
    int32_t index;
    const char* name;
    const char* description;
    int32_t flags;  // bit 0 up, bit 1 running
    uint8_t mac[6];
};

// An address of an interface.
struct dlna_prefix_ {
    int32_t interfaceIndex;
    int32_t family;  // 0 IPv4
    uint32_t address;  // network order
    uint8_t prefixLength;
};

enum {
    DLNA_NETIF_INTERFACE_ADDED = 0,
    DLNA_NETIF_INTERFACE_REMOVED = 1,
    DLNA_NETIF_ADDRESS_ADDED = 2,
    DLNA_NETIF_ADDRESS_REMOVED = 3
};

// The player's creation record: the host's progress handle, its parameter block and a version (1).
struct dlnaDmpParams_ {
    void* progress;
    void* parameters;
    int32_t version;
};

// Device call-back events and device type codes.
enum {
    DLNA_DMP_DEVICES_AVAILABLE = 1,
    DLNA_DMP_DEVICE_GONE = 2,
    DLNA_DMP_DEVICE_BYEBYE = 3,
    DLNA_DEVICE_TYPE_OTHER = 1,
    DLNA_DEVICE_TYPE_MEDIA_SERVER = 2,
    DLNA_DEVICE_TYPE_MEDIA_SERVER_2 = 3,
    DLNA_DEVICE_TYPE_MEDIA_RENDERER = 4,
    DLNA_DEVICE_TYPE_PRINTER = 5
};

// A browse report: the objects of one batch (handles the receiver owns and closes), their count
// and the total of matches the server reported.
struct dlnaBrowseReport_ {
    int32_t count;
    int32_t total;
    void** objects;
};
enum { DLNA_BROWSE_RESULT = 1, DLNA_BROWSE_FAILED = 2 };

// A resource of an object; the texts belong to the object.
struct dlnaResource_ {
    const char* protocolInfo;
    const char* uri;
    const char* resolution;
    const char* duration;
    const char* size;
};

// A seek: mode 1 (time), then hours, minutes and seconds.
struct dlnaSeek_ {
    int32_t mode;
    int32_t reserved;
    int32_t hours;
    uint8_t minutes;
    uint8_t seconds;
    uint16_t reserved2;
};

// Play events of dlnaDmpPlayOpen's call-back: the open (100 done, 101 failed), the play (102,
// 103), the jump (108, 109); 125: the renderer is gone.
enum {
    DLNA_PLAY_OPENED = 100,
    DLNA_PLAY_OPEN_FAILED = 101,
    DLNA_PLAY_PLAYING = 102,
    DLNA_PLAY_PLAY_FAILED = 103,
    DLNA_PLAY_JUMPED = 108,
    DLNA_PLAY_JUMP_FAILED = 109,
    DLNA_PLAY_RENDERER_GONE = 125
};

typedef int (*dlnaDmpCallback_)(void* player, int event, void* userData, void* object);
typedef int (*dlnaPlayCallback_)(void* play, int event, void* context, void* data);
typedef int (*dlnaBrowseCallback_)(void* browsed, int event, void* userData, dlnaBrowseReport_* report);

// ---- Player and controller (each takes the progress lock itself) ----

void* dlnaDmpNew(const dlnaDmpParams_* params, const char* name);
int dlnaDmpOpen(void* player, dlnaDmpCallback_ callback, void* userData);
int dlnaDmpDeviceSearch(void* player);
int dlnaDmpDeviceCount(void* player);
int dlnaDmpDeviceList(void* player, void** handles, int first, int count);
int dlnaDmpDeviceType(void* handle);
int dlnaDmpObjectClose(void* handle);
int dlnaDmpClose(void* player);
int dlnaDmpDelete(void* player);
void* dlnaDmpPlayOpen(void* object, dlnaPlayCallback_ callback, void* context, void* renderer, int resourceIndex);
int dlnaDmpPlayJump(void* play, const dlnaSeek_* seek);
// Forgets a play handle: no further call-back reaches its context.
int dlnaDmpPlayClose(void* play);
const char* dlnaDmpObjectPropGet(void* handle, const char* name);
int dlnaDmpObjectPropResList(void* handle, dlnaResource_* records, int count, int first);
int dlnaDmpObjectTypeGet(void* handle, const char* className);
int dlnaDmpObjectTypeIsContainer(void* handle);
int dlnaDmpObjectPropResCount(void* handle, int* count);
int dlnaDmpObjectPropResResolution(void* handle, int index, const char** text);
int dlnaDmpObjectPropResURI(void* handle, int index, const char** text);
int dlnaDmpObjectPropResDuration(void* handle, int index, const char** text);
int dlnaDmpObjectBrowse(void* handle, dlnaBrowseCallback_ callback, void* userData, int start, int count,
                        const char* sort, const char* filter);

// ---- Renderer (called with the progress lock held) ----

void* dlnaDmrAlloc(void* progress, int reserved, int port, const char* directory, const char* descriptionFile);
int dlnaDmrStart(void* renderer);
int dlnaDmrStop(void* renderer);
int dlnaDmrFree(void* renderer);

// ---- XML helpers (over libxml2) ----

typedef struct sXML_Node_* sXML_Node;
// A parsed document, or null when the text is not well formed.
sXML_Node sXML_ParseStr(const char* text);
// The first element of that local name below the node (depth first), or null.
sXML_Node sXML_getFirstElementByTagName(sXML_Node node, const char* name);
// A list of every element of that local name below the node, in document order, or null.
sXML_Node sXML_getElementsByTagName(sXML_Node node, const char* name);
int sXML_NodeListLength(sXML_Node list);
sXML_Node sXML_NodeListItem(sXML_Node list, int index);
// The text of an element (null when it has none); valid while the document lives.
const char* sXML_NodeValue(sXML_Node element);
// Frees a list made by sXML_getElementsByTagName.
void sXML_NodeFree(sXML_Node list);
// Releases a document made by sXML_ParseStr.
void sXML_Unlock(sXML_Node document);

// ---- Call-backs the host defines ----

int dlnaProgressLockPeer(void* progress);
int dlnaProgressUnlockPeer(void* progress);
int dlnaEventManagerLockPeer(void* progress);
int dlnaEventManagerUnlockPeer(void* progress);
void* dlnaProgressEventAddPeer(void* progress, int (*callback)(void*), void* data);
void* dlnaProgressReadAddPeer(void* progress, int (*callback)(int, void*), void* data, int socket);
void* dlnaProgressWriteAddPeer(void* progress, int (*callback)(int, void*), void* data, int socket);
void* dlnaProgressTimerAddPeer(void* progress, int (*callback)(void*), void* data, dlna_timeval_* delay);
int dlnaProgressEntryCancelPeer(void* progress, void* entry);

int dlnaDebugPrintfPeer(const char* format, ...) __attribute__((format(printf, 1, 2)));
int dlnaSystemGetPropertyPeer(int property, char* buffer, int size);
char* dlnaDMRSinkProtocolInfoPeer(const char* directory);

int dlnaFileOpenPeer(const char* path, int flags);
int dlnaFileClosePeer(int handle);
int dlnaFileReadPeer(int handle, void* buffer, int length);
int dlnaFileSystemStatPeer(const char* path, dlna_stat_* status);

// Renderer player: the kit's player object, sessions (handles) and their commands. The player
// call-back is called as callback(event, userData, parameters) by the host.
typedef int (*dlnaPlayerCallback_)(int event, void* userData, void* parameters);
void* dlnaPlayerAllocPeer(void* progress, void* reserved, dlnaPlayerCallback_ callback, void* userData);
int dlnaPlayerFreePeer(void* player);
void* dlnaPlayerOpenPeer(void* player, const char* uri, const char* mimeType, const char* protocolInfo,
                         const char* title, int flags, int* outFlags);
int dlnaPlayerClosePeer(void* handle);
int dlnaPlayerPlayPeer(void* handle);
int dlnaPlayerPausePeer(void* handle);
int dlnaPlayerFastForwardPeer(void* handle, int speed);
int dlnaPlayerRewindPeer(void* handle, int speed);
int dlnaPlayerStopPeer(void* handle);
int dlnaPlayerSeekTimePeer(void* handle, int seconds);
int dlnaPlayerGetDurationPeer(void* handle, unsigned int* milliseconds);
int dlnaPlayerGetTimePosPeer(void* handle, unsigned int* milliseconds, void* reserved);

// Renderer volume: callback(volume, 0, userData) when the volume changed.
typedef int (*dlnaVolumeCallback_)(void* volume, int event, void* userData);
void* dlnaPlayerVolumeControlOpenPeer(void* progress, dlnaVolumeCallback_ callback, void* userData);
void dlnaPlayerVolumeControlClosePeer(void* volume);
int dlnaPlayerGetVolumePeer(void* volume, int channel);
int dlnaPlayerSetVolumePeer(void* volume, int channel, int value);
int dlnaPlayerGetMuteStatePeer(void* volume, int channel);
int dlnaPlayerSetMuteStatePeer(void* volume, int channel, int state);

// Network interfaces: callback(event, userData, record) with a dlna_interface_ or dlna_prefix_.
typedef int (*dlnaNetIfCallback_)(int event, void* userData, void* record);
void* dlnaNetIfAllocPeer(void* progress, dlnaNetIfCallback_ callback, void* userData);
int dlnaNetIfStartPeer(void* manager);
void dlnaNetIfStopPeer(void* manager);
void dlnaNetIfFreePeer(void* manager);

// An observer of the interface events the kit hears: who is "renderer" or "player", the event
// and its record, called as the kit's own call-back is (on the event manager's thread, the
// progress lock held). For tests that watch the kit in a real network; null stops it.
typedef void (*dlnaKitNetIfObserver_)(const char* who, int event, const void* record);
void dlnaKitObserveNetIf(dlnaKitNetIfObserver_ observer);

#endif

// The kit's call-backs of the renderer's player, its volume control and the network interfaces.
#include "dlna/AccessDlnaPlaybackPeer.h"
#include "dlna/AccessDlnaStack.h"
#include "dlna/AccessDlnaVolumePeer.h"
#include "dlna/AccessIpInterfaceManager.h"
#include "dlna/DlnaEventManager.h"
#include "dlna/DlnaPeers.h"

namespace {

// A handle points to a smart pointer, not to the session itself, so the session is reached in two
// steps. The cast is unchecked: every session behind a handle must be an AccessDlnaPlaybackPeer.
// Callers test the handle but not the result, so the smart pointer must not be empty.
AccessDlnaPlaybackPeer* sessionOf(void* handle) {
    IVRADlnaDmrSessionPtr* pointer = static_cast<IVRADlnaDmrSessionPtr*>(handle);
    return pointer != nullptr ? static_cast<AccessDlnaPlaybackPeer*>(pointer->get()) : nullptr;
}

// An accepted play, pause, stop or speed command answers -2, not 0. The seeks and getters do not
// go through here and answer 0.
int passed(bool ok) { return ok ? -2 : -1; }

// Each speed is a numerator and a denominator, in rising order: {-1, 2} is half speed backwards
// and {1, 1} is normal play. Neither 0 nor -1 is listed.
const int32_t kSpeeds[17][2] = {{-16, 1}, {-8, 1}, {-4, 1}, {-2, 1}, {-1, 2}, {-1, 4}, {-1, 8}, {-1, 16}, {1, 16},
                                {1, 8},   {1, 4},  {1, 2},  {1, 1},  {2, 1},  {4, 1},  {8, 1},  {16, 1}};

}  // namespace

void* dlnaPlayerAllocPeer(void* progress, void*, dlnaPlayerCallback_ callback, void* userData) {
    // The cast from void* is unchecked, so progress must have been passed as a DlnaEventManager
    // pointer. The new object belongs to the caller until dlnaPlayerFreePeer.
    return new AccessDlnaPlaybackManagerPeer(static_cast<DlnaEventManager*>(progress), callback, userData);
}

int dlnaPlayerFreePeer(void* player) {
    delete static_cast<AccessDlnaPlaybackManagerPeer*>(player);
    return 0;
}

void* dlnaPlayerOpenPeer(void* player, const char* uri, const char* mimeType, const char* protocolInfo, const char* title, int flags,
                         int* outFlags) {
    if (player == nullptr) return nullptr;
    return static_cast<AccessDlnaPlaybackManagerPeer*>(player)->openStream(uri, mimeType, protocolInfo, title, flags, outFlags);
}

int dlnaPlayerClosePeer(void* handle) {
    IVRADlnaDmrSessionPtr* pointer = static_cast<IVRADlnaDmrSessionPtr*>(handle);
    if (pointer == nullptr) return 0;
    // The session is told before the smart pointer is deleted, because it is reached through that
    // pointer and the handle is invalid afterwards.
    sessionOf(handle)->closedByAccess();
    delete pointer;
    return 0;
}

int dlnaPlayerPlayPeer(void* handle) { return handle != nullptr ? passed(sessionOf(handle)->setSpeed(1)) : -1; }
// Pausing is speed 0 and playing is speed 1, so both use the same session call as the fast speeds.
int dlnaPlayerPausePeer(void* handle) { return handle != nullptr ? passed(sessionOf(handle)->setSpeed(0)) : -1; }
int dlnaPlayerStopPeer(void* handle) { return handle != nullptr ? passed(sessionOf(handle)->stop()) : -1; }
int dlnaPlayerFastForwardPeer(void* handle, int speed) { return handle != nullptr ? passed(sessionOf(handle)->setSpeed(speed)) : -1; }
// The speed is given as a magnitude and negated here: 4 becomes -4.
int dlnaPlayerRewindPeer(void* handle, int speed) { return handle != nullptr ? passed(sessionOf(handle)->setSpeed(-speed)) : -1; }
int dlnaPlayerSlowForwardPeer(void*, int) { return -1; }
int dlnaPlayerFastRewindPeer(void*, int) { return -1; }
int dlnaPlayerSlowRewindPeer(void*, int) { return -1; }

int dlnaPlayerSeekTimePeer(void* handle, int seconds) {
    // The null test must stand first: the && stops there, so sessionOf's null result is never
    // used. The calls below rely on the same order.
    return handle != nullptr && sessionOf(handle)->seekByTime(seconds) ? 0 : -1;
}

int dlnaPlayerSeekBytesPeer(void* handle, uint64_t bytes) {
    return handle != nullptr && sessionOf(handle)->seekByBytes(bytes) ? 0 : -1;
}

int dlnaPlayerGetDurationPeer(void* handle, unsigned int* value) {
    return handle != nullptr && value != nullptr && sessionOf(handle)->getTimeSize(value) ? 0 : -1;
}

int dlnaPlayerGetTimePosPeer(void* handle, unsigned int* value, void*) {
    return handle != nullptr && value != nullptr && sessionOf(handle)->getTimePos(value) ? 0 : -1;
}

int dlnaPlayerGetCounterSizePeer(void* handle, zidad_uint64s* bytes) {
    return handle != nullptr && bytes != nullptr && sessionOf(handle)->getByteSize(bytes) ? 0 : -1;
}

int dlnaPlayerGetCounterPosPeer(void* handle, zidad_uint64s* bytes, void*) {
    return handle != nullptr && bytes != nullptr && sessionOf(handle)->getBytePos(bytes) ? 0 : -1;
}

int dlnaPlayerGetSeekCapabilityPeer(void* handle, int* bits) {
    return handle != nullptr && bits != nullptr && sessionOf(handle)->getSupportedSeekModes(bits) ? 0 : -1;
}

int dlnaPlayerGetAllowedPlaySpeedPeer(void*, int32_t* speeds, int capacity) {
    // A null array asks just for the count, so that the caller can make room and call again.
    if (speeds == nullptr) return 17;
    // Capacity counts speeds, not integers: 17 speeds fill 34 integers. A smaller array is refused
    // whole, not filled in part.
    if (capacity < 17) return -1;
    for (int i = 0; i < 17; ++i) {
        speeds[2 * i] = kSpeeds[i][0];
        speeds[2 * i + 1] = kSpeeds[i][1];
    }
    return 17;
}

int dlnaPlayerWritePeer(...) { return -1; }
int dlnaPlayerReadPeer(...) { return -1; }
int dlnaPlayerSetItemGroupPeer(...) { return -1; }
int dlnaPlayerGetItemGroupPeer(...) { return 0; }

void* dlnaPlayerVolumeControlOpenPeer(void* progress, dlnaVolumeCallback_ callback, void* userData) {
    return new AccessDlnaVolumePeer(static_cast<DlnaEventManager*>(progress), callback, userData);
}

void dlnaPlayerVolumeControlClosePeer(void* volume) {
    AccessDlnaVolumePeer* peer = static_cast<AccessDlnaVolumePeer*>(volume);
    // A null volume is accepted and ignored, as there would be nothing to call close() on.
    if (peer == nullptr) return;
    peer->close();
    delete peer;
}

int dlnaPlayerGetVolumePeer(void* volume, int) {
    int value = 0;
    // The level and the error share the return value, so a level of -1 could not be told from a
    // failure. The second argument is ignored here and in the three calls below.
    return volume != nullptr && static_cast<AccessDlnaVolumePeer*>(volume)->getVolume(&value) ? value : -1;
}

int dlnaPlayerSetVolumePeer(void* volume, int, int value) {
    return volume != nullptr && static_cast<AccessDlnaVolumePeer*>(volume)->setVolume(value) ? 0 : -1;
}

int dlnaPlayerGetMuteStatePeer(void* volume, int) {
    int state = 0;
    return volume != nullptr && static_cast<AccessDlnaVolumePeer*>(volume)->getMuteState(&state) ? state : -1;
}

int dlnaPlayerSetMuteStatePeer(void* volume, int, int state) {
    return volume != nullptr && static_cast<AccessDlnaVolumePeer*>(volume)->setMuteState(state) ? 0 : -1;
}

// The decibel calls answer -3, apart from the -1 that the plain volume calls use for failure.
int dlnaPlayerGetVolumeDBPeer(...) { return -3; }
int dlnaPlayerSetVolumeDBPeer(...) { return -3; }
int dlnaPlayerGetVolumeDBRangePeer(...) { return -3; }

int dlnaPlayerGetSupportedChannelsPeer(void*, int* count, int32_t* channels) {
    // Reports a single channel, number 0. Either output may be null, and the array needs room for
    // one entry.
    if (count != nullptr) *count = 1;
    if (channels != nullptr) channels[0] = 0;
    return 0;
}

void* dlnaNetIfAllocPeer(void* progress, dlnaNetIfCallback_ callback, void* userData) {
    DlnaEventManager* manager = static_cast<DlnaEventManager*>(progress);
    // Without a manager or its stack, the interface manager is still created, with a null settings
    // publisher.
    AccessDlnaStack* stack = manager != nullptr ? manager->getDlnaStack() : nullptr;
    AccessIpInterfaceManager* interfaces =
        new AccessIpInterfaceManager(manager, callback, userData, stack != nullptr ? &stack->getIPSettingsPublisher() : nullptr);
    // Only an initialised object is handed out, and the caller then owns it until
    // dlnaNetIfFreePeer. On failure it is deleted here and the caller gets null.
    if (interfaces->initialise()) return interfaces;
    delete interfaces;
    return nullptr;
}

int dlnaNetIfStartPeer(void* manager) {
    // The manager must be a non-null result of dlnaNetIfAllocPeer, whereas stopping and freeing
    // also accept null.
    static_cast<AccessIpInterfaceManager*>(manager)->start();
    return 0;
}

void dlnaNetIfStopPeer(void* manager) {
    if (manager != nullptr) static_cast<AccessIpInterfaceManager*>(manager)->stop();
}

// The cast is needed for the destructor to run, since deleting a void pointer is undefined.
void dlnaNetIfFreePeer(void* manager) { delete static_cast<AccessIpInterfaceManager*>(manager); }

int dlnaNetIfInterfaceStartPeer(...) { return 0; }
int dlnaNetIfInterfaceStopPeer(...) { return 0; }

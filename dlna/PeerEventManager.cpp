// The kit's progress call-backs: its handle is the event manager.
#include "dlna/DlnaEventManager.h"
#include "platform/dlnakit/dlnakit.h"

namespace {

DlnaEventManager* managerOf(void* progress) { return static_cast<DlnaEventManager*>(progress); }

}  // namespace

int dlnaProgressLockPeer(void* progress) {
    managerOf(progress)->progress_lock();
    return 1;
}

int dlnaProgressUnlockPeer(void* progress) {
    managerOf(progress)->progress_unlock();
    return 1;
}

int dlnaEventManagerLockPeer(void* progress) {
    managerOf(progress)->lock();
    return 1;
}

int dlnaEventManagerUnlockPeer(void* progress) {
    managerOf(progress)->unlock();
    return 1;
}

void* dlnaProgressEventAddPeer(void* progress, int (*callback)(void*), void* data) {
    return managerOf(progress)->addEventEvent(callback, data);
}

void* dlnaProgressReadAddPeer(void* progress, int (*callback)(int, void*), void* data, int socket) {
    return managerOf(progress)->addReadEvent(callback, data, socket);
}

void* dlnaProgressWriteAddPeer(void* progress, int (*callback)(int, void*), void* data, int socket) {
    return managerOf(progress)->addWriteEvent(callback, data, socket);
}

void* dlnaProgressTimerAddPeer(void* progress, int (*callback)(void*), void* data, dlna_timeval_* delay) {
    return managerOf(progress)->addTimerEvent(callback, data, delay);
}

int dlnaProgressEntryCancelPeer(void* progress, void* entry) {
    managerOf(progress)->cancelEvent(static_cast<DlnaEvent*>(entry));
    return 0;
}

// The kit's player and controller entry points over KitPlayer and the kit's handles.
#include "platform/dlnakit/KitPlayer.h"
#include "platform/dlnakit/dlnakit.h"

#include <atomic>
#include <cstdio>
#include <cstring>

using dlnakit::KitDevice;
using dlnakit::KitHandle;
using dlnakit::KitObject;
using dlnakit::KitPlayer;

namespace {

// The player (one per process) and its progress handle: the handles' own entry points lock with
// it.
void* s_progress = nullptr;
// Null until dlnaDmpNew succeeds and again after dlnaDmpDelete. Entry points that are given only a
// handle reach the player through it.
KitPlayer* s_player = nullptr;

// Holds the progress lock for one scope. The handle is copied at construction, so the one that was
// locked is the one unlocked even if s_progress changes meanwhile. Without a player it locks
// nothing.
class HandleLock {
public:
    HandleLock() : m_progress(s_progress) {
        if (m_progress != nullptr) dlnaProgressLockPeer(m_progress);
    }
    ~HandleLock() {
        if (m_progress != nullptr) dlnaProgressUnlockPeer(m_progress);
    }

private:
    void* m_progress;
};

KitHandle* handleOf(void* handle) { return static_cast<KitHandle*>(handle); }

// Checks the kind before the downcast, so null and device handles both come back as null and
// callers need a single test.
KitObject* objectOf(void* handle) {
    KitHandle* h = handleOf(handle);
    return h != nullptr && h->kind == KitHandle::Object ? static_cast<KitObject*>(h) : nullptr;
}

// Index -1 stands for the first resource. With two resources, -1 and 0 give the first, 1 the
// second and 2 null. The pointer leads into the object's own vector, so it lasts no longer than
// the object.
const dlnakit::KitResource* resourceAt(KitObject* object, int index) {
    if (object == nullptr || object->resources.empty()) return nullptr;
    if (index == -1) index = 0;
    if (index < 0 || static_cast<size_t>(index) >= object->resources.size()) return nullptr;
    return &object->resources[static_cast<size_t>(index)];
}

}  // namespace

// A second call returns null until the first player is deleted. The lock is held because
// KitLoop::acquire counts its users without one of its own; it gives null when a loop already runs
// on another progress handle.
void* dlnaDmpNew(const dlnaDmpParams_* params, const char* /*name*/) {
    if (params == nullptr || params->progress == nullptr || params->version != 1) return nullptr;
    if (s_player != nullptr) return nullptr;
    dlnaProgressLockPeer(params->progress);
    dlnakit::KitLoop* loop = dlnakit::KitLoop::acquire(params->progress);
    if (loop != nullptr) {
        s_progress = params->progress;
        s_player = new KitPlayer(loop, params->parameters);
    }
    dlnaProgressUnlockPeer(params->progress);
    return s_player;
}

int dlnaDmpOpen(void* player, dlnaDmpCallback_ callback, void* userData) {
    if (player == nullptr || callback == nullptr) return -1;
    KitPlayer* p = static_cast<KitPlayer*>(player);
    dlnaProgressLockPeer(p->loop().progress());
    int result = p->open(callback, userData);
    dlnaProgressUnlockPeer(p->loop().progress());
    return result;
}

int dlnaDmpDeviceSearch(void* player) { return player != nullptr ? static_cast<KitPlayer*>(player)->search() : -1; }

int dlnaDmpDeviceCount(void* player) { return player != nullptr ? static_cast<KitPlayer*>(player)->deviceCount() : -1; }

int dlnaDmpDeviceList(void* player, void** handles, int first, int count) {
    if (player == nullptr || handles == nullptr) return -1;
    return static_cast<KitPlayer*>(player)->deviceList(handles, first, count);
}

int dlnaDmpDeviceType(void* handle) {
    KitHandle* h = handleOf(handle);
    return h != nullptr && h->kind == KitHandle::Device ? static_cast<KitDevice*>(h)->type : -1;
}

// Gives back the host's share. A device carries one host share however often it was listed, so
// hostHolds makes a second close fail and keeps it from dropping the kit's share. For an object,
// each call drops one share.
int dlnaDmpObjectClose(void* handle) {
    KitHandle* h = handleOf(handle);
    if (h == nullptr) return -1;
    HandleLock lock;
    if (h->kind == KitHandle::Device) {
        KitDevice* device = static_cast<KitDevice*>(h);
        if (!device->hostHolds) return -1;
        device->hostHolds = false;
    }
    h->unref();
    return 0;
}

int dlnaDmpClose(void* player) {
    if (player == nullptr) return -1;
    KitPlayer* p = static_cast<KitPlayer*>(player);
    dlnaProgressLockPeer(p->loop().progress());
    // Closing happens inside enter() and leave(), so the host's entries are renewed afterwards.
    // The player object itself stays until dlnaDmpDelete.
    p->loop().enter();
    p->close();
    p->loop().leave();
    dlnaProgressUnlockPeer(p->loop().progress());
    return 0;
}

int dlnaDmpDelete(void* player) {
    if (player == nullptr) return -1;
    KitPlayer* p = static_cast<KitPlayer*>(player);
    // Read before the delete, because the player is gone when the lock is released and its loop
    // may be too.
    void* progress = p->loop().progress();
    dlnaProgressLockPeer(progress);
    delete p;
    if (s_player == p) {
        s_player = nullptr;
        s_progress = nullptr;
    }
    dlnaProgressUnlockPeer(progress);
    return 0;
}

// Any device handle is accepted as the renderer; one without an AVTransport service makes playOpen
// return null.
void* dlnaDmpPlayOpen(void* object, dlnaPlayCallback_ callback, void* context, void* renderer, int resourceIndex) {
    KitObject* o = objectOf(object);
    KitHandle* r = handleOf(renderer);
    if (o == nullptr || r == nullptr || r->kind != KitHandle::Device || callback == nullptr || s_player == nullptr) return nullptr;
    return s_player->playOpen(o, callback, context, static_cast<KitDevice*>(r), resourceIndex);
}

int dlnaDmpPlayJump(void* play, const dlnaSeek_* seek) {
    return play != nullptr && s_player != nullptr ? s_player->playJump(static_cast<dlnakit::KitPlay*>(play), seek) : -1;
}

int dlnaDmpPlayClose(void* play) {
    return play != nullptr && s_player != nullptr ? s_player->playClose(static_cast<dlnakit::KitPlay*>(play)) : -1;
}

// The text belongs to the handle and lasts only as long as the handle does, so a host that needs
// it longer must copy it.
const char* dlnaDmpObjectPropGet(void* handle, const char* name) {
    KitHandle* h = handleOf(handle);
    if (h == nullptr || name == nullptr) return nullptr;
    HandleLock lock;
    return h->property(name);
}

// Fills at most count records and returns how many were written. With three resources, first 1 and
// count 5 give 2; a first beyond the end gives 0. The strings in the records still belong to the
// object.
int dlnaDmpObjectPropResList(void* handle, dlnaResource_* records, int count, int first) {
    KitObject* o = objectOf(handle);
    if (o == nullptr || records == nullptr || count < 0 || first < 0) return -1;
    HandleLock lock;
    int n = 0;
    for (size_t i = static_cast<size_t>(first); i < o->resources.size() && n < count; ++i, ++n) {
        const dlnakit::KitResource& r = o->resources[i];
        records[n] = dlnaResource_{r.protocolInfo.c_str(), r.uri.c_str(), r.resolution.c_str(), r.duration.c_str(), r.size.c_str()};
    }
    return n;
}

int dlnaDmpObjectTypeGet(void* handle, const char* className) {
    KitObject* o = objectOf(handle);
    if (o == nullptr || className == nullptr) return 0;
    HandleLock lock;
    // Matches any part of the class, so "videoItem" is found in "object.item.videoItem.movie".
    return o->upnpClass.find(className) != std::string::npos ? 1 : 0;
}

int dlnaDmpObjectTypeIsContainer(void* handle) {
    KitObject* o = objectOf(handle);
    return o != nullptr && o->container ? 1 : 0;
}

int dlnaDmpObjectPropResCount(void* handle, int* count) {
    KitObject* o = objectOf(handle);
    if (o == nullptr || count == nullptr) return -1;
    HandleLock lock;
    *count = static_cast<int>(o->resources.size());
    return 0;
}

namespace {

// Shared by the entry points below, which differ only in the field they name. An empty field
// counts as absent: the result is -1 and *text is left as it was.
int resourceText(void* handle, int index, const char** text, std::string dlnakit::KitResource::*field) {
    if (text == nullptr) return -1;
    HandleLock lock;
    const dlnakit::KitResource* r = resourceAt(objectOf(handle), index);
    if (r == nullptr || (r->*field).empty()) return -1;
    *text = (r->*field).c_str();
    return 0;
}

}  // namespace

int dlnaDmpObjectPropResResolution(void* handle, int index, const char** text) {
    return resourceText(handle, index, text, &dlnakit::KitResource::resolution);
}

int dlnaDmpObjectPropResURI(void* handle, int index, const char** text) {
    return resourceText(handle, index, text, &dlnakit::KitResource::uri);
}

int dlnaDmpObjectPropResDuration(void* handle, int index, const char** text) {
    return resourceText(handle, index, text, &dlnakit::KitResource::duration);
}

// Accepts a device, whose root container is then listed, or a container object. A result of 0
// means only that the question was sent; the objects arrive later through the callback.
int dlnaDmpObjectBrowse(void* handle, dlnaBrowseCallback_ callback, void* userData, int start, int count, const char* sort,
                        const char* filter) {
    KitHandle* h = handleOf(handle);
    if (h == nullptr || callback == nullptr || start < 0 || count <= 0 || s_player == nullptr) return -1;
    return s_player->browse(h, callback, userData, start, count, sort, filter);
}

namespace {
// Atomic, so that the observer can be set or cleared while an event is being handed over on
// another thread.
std::atomic<dlnaKitNetIfObserver_> s_netIfObserver{nullptr};
}  // namespace

void dlnaKitObserveNetIf(dlnaKitNetIfObserver_ observer) { s_netIfObserver.store(observer); }

namespace dlnakit {

void observeNetIf(const char* who, int event, const void* record) {
    // Loaded once, so the pointer tested is the pointer called even if the observer changes in
    // between.
    dlnaKitNetIfObserver_ observer = s_netIfObserver.load();
    if (observer != nullptr) observer(who, event, record);
}

}  // namespace dlnakit

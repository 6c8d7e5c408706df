#include "porting/media/zaz_tpdata.h"

#include "platform/chip/Demux.h"
#include "platform/kernel/plat_refusal.h"
#include "utilities/os/zidad_os.h"

#include <cstring>
#include <mutex>
#include <vector>

namespace {

enum { NOTICE_DATA = 0, NOTICE_END = 2 };
const ZIDAD_TaskPriority kThreadPriority = 3;
const unsigned kThreadStack = 4096;
// How long a notice waits for room in a full queue before it is dropped; the data stays in the
// chip's buffer and goes out with the next notice.
const int kPostWaitMs = 1000;

struct Device;
struct Slot;

// One chip message, shared by the captures of its chain; notices go to its owner slot.
struct ChipMessage {
    SectionFilter* filter;
    Slot* owner;
};

struct Slot {
    unsigned number;
    ZIDAD_Semaphore lock;
    bool inUse;
    int pid;  // -1 when idle
    ZAZ_TPDataCallback callback;
    void* userData;
    ChipMessage* message;
    SectionFilter::StartSettings start;
    int form;
    PidChannel* pidChannel;
    ZAZ_DeviceSource source;
    Slot* previous;
    Slot* next;
    Device* device;
};

struct Device {
    unsigned index;
    ZAZ_DeviceSource source;
    ZIDAD_MessageQueue* queue;
    ZIDAD_Thread thread;
    Slot slots[ZAZ_TPDATA_SLOTS];
};

Device g_devices[ZAZ_TPDATA_DEVICES];
bool g_initialised = false;
// Guards the chains (links, owners), the sources of the devices and the capture record.
std::mutex g_mutex;
ZAZ_PidChannelRecord g_lastCapture = {nullptr, ZAZ_NO_PID};

Device* deviceOf(ZAZ_TPDataDeviceHandle handle) {
    for (Device& device : g_devices) {
        if (&device == handle) return &device;
    }
    return nullptr;
}

Slot* slotOf(ZAZ_TPDataHandle handle) {
    for (Device& device : g_devices) {
        for (Slot& slot : device.slots) {
            if (&slot == handle) return &slot;
        }
    }
    return nullptr;
}

void resetSlot(Slot* slot) {
    slot->inUse = false;
    slot->pid = -1;
    slot->callback = nullptr;
    slot->userData = nullptr;
    slot->message = nullptr;
    slot->pidChannel = nullptr;
    slot->form = 0;
}

// The chip's data-ready call-back (demux call-back thread): a notice for the message's owner.
void dataReady(void* context, int) {
    ChipMessage* message = static_cast<ChipMessage*>(context);
    Slot* owner;
    {
        std::lock_guard<std::mutex> hold(g_mutex);
        owner = message->owner;
    }
    if (owner == nullptr) return;
    ZIDAD_Message notice = {{NOTICE_DATA, reinterpret_cast<uintptr_t>(owner), 0}};
    ZIDAD_MessageSend(owner->device->queue, &notice, kPostWaitMs);
}

// The slots of a chain, from its head to its end.
std::vector<Slot*> chainOf(Slot* slot) {
    std::lock_guard<std::mutex> hold(g_mutex);
    Slot* head = slot;
    while (head->previous != nullptr) head = head->previous;
    std::vector<Slot*> chain;
    for (Slot* s = head; s != nullptr; s = s->next) chain.push_back(s);
    return chain;
}

void deliver(Slot* slot) {
    ZIDAD_SemaphoreWait(slot->lock);
    if (slot->inUse && slot->message != nullptr) {
        SectionFilter* filter = slot->message->filter;
        // Everything the chip holds goes out, a contiguous piece at a time.
        for (;;) {
            const void* data = nullptr;
            unsigned size = 0;
            if (filter->getBuffer(&data, &size) != SectionFilter::OK || size == 0) break;
            for (Slot* member : chainOf(slot)) {
                if (member != slot) ZIDAD_SemaphoreWait(member->lock);
                if (member->inUse && member->callback != nullptr) {
                    member->callback(member->userData, static_cast<const uint8_t*>(data), size, 0);
                }
                if (member != slot) ZIDAD_SemaphoreSignal(member->lock);
            }
            filter->readComplete(size);
        }
    }
    ZIDAD_SemaphoreSignal(slot->lock);
}

void dataReadyTask(void* argument) {
    Device* device = static_cast<Device*>(argument);
    for (;;) {
        ZIDAD_Message notice;
        if (!ZIDAD_MessageGet(device->queue, &notice, -1)) continue;
        if (notice.word[0] == NOTICE_END) return;
        if (notice.word[0] == NOTICE_DATA) deliver(reinterpret_cast<Slot*>(notice.word[1]));
    }
}

// Stops a capture; the slot's lock is held.
void stopLocked(Slot* slot) {
    {
        std::lock_guard<std::mutex> hold(g_mutex);
        g_lastCapture.channel = nullptr;
        g_lastCapture.pid = ZAZ_NO_PID;
    }
    Slot* remaining;
    bool hadSuccessor;
    ChipMessage* message = slot->message;
    {
        std::lock_guard<std::mutex> hold(g_mutex);
        remaining = slot->next != nullptr ? slot->next : slot->previous;
        hadSuccessor = slot->next != nullptr;
        if (message != nullptr) {
            // Others share the message: it stays, their notices go to one of them.
            if (remaining != nullptr && message->owner == slot) message->owner = remaining;
            if (remaining == nullptr) message->owner = nullptr;
        }
    }
    if (message != nullptr && remaining == nullptr) {
        Demux::instance().closeSectionFilter(message->filter);
        delete message;
        zaz_close_pid_channel(slot->source, slot->pidChannel);
    }
    {
        std::lock_guard<std::mutex> hold(g_mutex);
        resetSlot(slot);
    }
    if (!hadSuccessor) {
        ZIDAD_Message stale;
        while (ZIDAD_MessageGet(slot->device->queue, &stale, 0)) {
            if (stale.word[0] == NOTICE_END) {
                ZIDAD_MessageSend(slot->device->queue, &stale, 0);
                break;
            }
        }
    }
    std::lock_guard<std::mutex> hold(g_mutex);
    if (slot->previous != nullptr) slot->previous->next = slot->next;
    if (slot->next != nullptr) slot->next->previous = slot->previous;
    slot->previous = nullptr;
    slot->next = nullptr;
}

ZAZ_TPDataHandle startCapture(ZAZ_TPDataDeviceHandle handle, uint32_t pid, ZAZ_TPDataCallback callBack, void* userData, int form) {
    Device* device = deviceOf(handle);
    if (device == nullptr || !g_initialised) return nullptr;
    Slot* slot = nullptr;
    {
        std::lock_guard<std::mutex> hold(g_mutex);
        for (Slot& s : device->slots) {
            if (!s.inUse) {
                slot = &s;
                break;
            }
        }
    }
    if (slot == nullptr) return nullptr;
    ZIDAD_SemaphoreWait(slot->lock);
    {
        std::lock_guard<std::mutex> hold(g_mutex);
        resetSlot(slot);
        slot->previous = nullptr;
        slot->next = nullptr;
        slot->source = device->source;
        // A capture of the same PID and form shares that chain's message.
        for (Slot& other : device->slots) {
            if (&other == slot || !other.inUse || other.pid != static_cast<int>(pid) || other.form != form) continue;
            Slot* end = &other;
            while (end->next != nullptr) end = end->next;
            end->next = slot;
            slot->previous = end;
            slot->message = end->message;
            slot->pidChannel = end->pidChannel;
            slot->source = end->source;
            slot->start = end->start;
            slot->form = form;
            slot->pid = static_cast<int>(pid);
            slot->callback = callBack;
            slot->userData = userData;
            slot->inUse = true;
            break;
        }
    }
    if (slot->inUse) {
        ZIDAD_SemaphoreSignal(slot->lock);
        return slot;
    }
    PidChannel* channel = zaz_open_pid_channel(slot->source, pid);
    SectionFilter* filter = nullptr;
    ChipMessage* message = nullptr;
    if (channel != nullptr && !plat_call_refused("ZAZ_TPDataStart", static_cast<long>(pid))) {
        message = new ChipMessage{nullptr, slot};
        SectionFilter::OpenSettings open;
        SectionFilter::getDefaultOpenSettings(&open);
        open.bufferSize = ZAZ_TPDATA_BUFFER;
        open.largestContiguousSection = ZAZ_TPDATA_BUFFER;
        open.dataReady = SectionFilter::Callback{dataReady, message, 0};
        filter = Demux::instance().openSectionFilter(open);
    }
    if (filter != nullptr) {
        SectionFilter::StartSettings start;
        SectionFilter::getDefaultStartSettings(&start);
        start.pidChannel = channel;
        start.format = form;
        start.bufferSize = ZAZ_TPDATA_BUFFER;
        message->filter = filter;
        if (Demux::instance().startSectionFilter(filter, start) != Demux::OK) {
            Demux::instance().closeSectionFilter(filter);
            filter = nullptr;
        } else {
            slot->start = start;
        }
    }
    if (filter == nullptr) {
        // Without its chip message the capture would deliver nothing: none is made.
        delete message;
        zaz_close_pid_channel(slot->source, channel);
        ZIDAD_SemaphoreSignal(slot->lock);
        return nullptr;
    }
    std::lock_guard<std::mutex> hold(g_mutex);
    g_lastCapture.channel = channel;
    g_lastCapture.pid = static_cast<uint16_t>(pid);
    slot->message = message;
    slot->pidChannel = channel;
    slot->pid = static_cast<int>(pid);
    slot->form = form;
    slot->callback = callBack;
    slot->userData = userData;
    slot->inUse = true;
    ZIDAD_SemaphoreSignal(slot->lock);
    return slot;
}

}  // namespace

int ZAZ_TPDataInit() {
    if (g_initialised) return 1;
    for (unsigned i = 0; i < ZAZ_TPDATA_DEVICES; ++i) {
        Device& device = g_devices[i];
        device.index = i;
        device.source = 0;
        device.queue = ZIDAD_MessageQueueCreate(ZAZ_TPDATA_QUEUE);
        for (unsigned n = 0; n < ZAZ_TPDATA_SLOTS; ++n) {
            Slot& slot = device.slots[n];
            std::memset(&slot, 0, sizeof slot);
            slot.number = n;
            slot.lock = ZIDAD_SemaphoreCreate(1);
            slot.device = &device;
            resetSlot(&slot);
        }
        device.thread = ZIDAD_ThreadCreate(dataReadyTask, &device, kThreadStack, kThreadPriority, "TPData_DataReadyTask");
    }
    g_initialised = true;
    return 1;
}

ZAZ_TPDataDeviceHandle ZAZ_TPDataDeviceOpen(ZAZ_DeviceSource source) {
    Device* device = &g_devices[source == 1 ? 1 : 0];
    std::lock_guard<std::mutex> hold(g_mutex);
    device->source = source;
    return device;
}

ZAZ_TPDataHandle ZAZ_TPDataStart(ZAZ_TPDataDeviceHandle device, uint32_t pid, ZAZ_TPDataCallback callBack, void* userData, uint32_t) {
    return startCapture(device, pid, callBack, userData, SectionFilter::FORMAT_PES);
}

ZAZ_TPDataHandle ZAZ_TPDataStartCA(ZAZ_TPDataDeviceHandle device, uint32_t pid, ZAZ_TPDataCallback callBack, void* userData) {
    return startCapture(device, pid, callBack, userData, SectionFilter::FORMAT_PES_SAVE_ALL);
}

bool ZAZ_TPDataStop(ZAZ_TPDataHandle handle) {
    Slot* slot = slotOf(handle);
    if (slot == nullptr || !g_initialised) return false;
    ZIDAD_SemaphoreWait(slot->lock);
    if (slot->inUse) stopLocked(slot);
    ZIDAD_SemaphoreSignal(slot->lock);
    return true;
}

bool ZAZ_TPDataDeviceClose(ZAZ_TPDataDeviceHandle handle) {
    Device* device = deviceOf(handle);
    if (device == nullptr) return false;
    if (!g_initialised) return true;
    for (Slot& slot : device->slots) {
        if (slot.inUse) ZAZ_TPDataStop(&slot);
    }
    return true;
}

ZAZ_PidChannelRecord* ZAZ_TPData_GetPidChannel() { return &g_lastCapture; }

uint16_t zaz_tpdata_channel_index(uint16_t pid) {
    std::lock_guard<std::mutex> hold(g_mutex);
    if (g_lastCapture.channel == nullptr || g_lastCapture.pid != pid) return 0xFFFF;
    return static_cast<uint16_t>(g_lastCapture.channel->index());
}

void zaz_tpdata_reset_for_test() {
    if (!g_initialised) return;
    for (Device& device : g_devices) ZAZ_TPDataDeviceClose(&device);
}

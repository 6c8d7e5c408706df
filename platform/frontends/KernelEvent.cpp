#include "platform/frontends/KernelEvent.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>

struct KernelEventRecord {
    std::mutex mutex;  // guards set
    std::condition_variable changed;
    bool set = false;
};

int KernelEvent_Create(KernelEvent* event) {
    if (event == nullptr) return KERNEL_EVENT_FAILED;
    *event = new (std::nothrow) KernelEventRecord();
    return *event != nullptr ? KERNEL_EVENT_OK : KERNEL_EVENT_FAILED;
}

void KernelEvent_Destroy(KernelEvent event) { delete event; }

void KernelEvent_Set(KernelEvent event) {
    if (event == nullptr) return;
    std::lock_guard<std::mutex> lock(event->mutex);
    event->set = true;
    event->changed.notify_all();
}

void KernelEvent_Reset(KernelEvent event) {
    if (event == nullptr) return;
    std::lock_guard<std::mutex> lock(event->mutex);
    event->set = false;
}

int KernelEvent_Wait(KernelEvent event, int timeoutMs) {
    if (event == nullptr) return KERNEL_EVENT_FAILED;
    std::unique_lock<std::mutex> lock(event->mutex);
    if (timeoutMs < 0) {
        event->changed.wait(lock, [event] { return event->set; });
    } else if (!event->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [event] { return event->set; })) {
        return KERNEL_EVENT_TIMEOUT;
    }
    event->set = false;
    return KERNEL_EVENT_OK;
}

// Handle-based timers over the timer service, shared by the Solvane and quolt layers.
#include "utilities/TimerHandle.h"

#include "utilities/NeverFail.h"
#include "utilities/QuoltTimer.h"
#include "utilities/os/zidad_os.h"

#include <new>

namespace quolt {
namespace timer_layer {

// Creates and starts the service timer of a new handle in one step; false (nothing left behind)
// when it cannot. The service never gives id 0, which a handle uses for "no timer". A one-shot
// timer that fires before the id is stored here leaves the handle with an id that names no timer
// any more: its cancel then finds nothing to destroy, which is harmless.
bool arm(TimerHandleRecord* handle, int delayMs) {
    int mode = handle->periodic ? QUOLT_TIMER_PERIODIC : QUOLT_TIMER_ONE_SHOT;
    unsigned serviceId = 0;
    if (delayMs < 0 || !QuoltTimerCreateStarted(timeoutHandler, handle, &serviceId, mode, static_cast<unsigned>(delayMs))) return false;
    // A plain release store: the timer thread only ever writes 0 here, and whoever cancels the
    // handle had it from this thread.
    handle->serviceId.store(serviceId, std::memory_order_release);
    return true;
}

// Destroys the handle's service timer when it still has one. Waits, through the timer lock, for a
// call-back of that timer that is running at this moment. A fired one-shot handle is detached
// before its handler is called, so for it the wait is made explicitly: the owner may free the
// handler as soon as this returns.
void release(TimerHandleRecord* handle) {
    unsigned serviceId = handle->serviceId.exchange(0);
    if (serviceId != 0) {
        QuoltTimerDestroy(serviceId);
    } else {
        QuoltTimerWaitForCallBacks();
    }
}

// Runs on "Timers_task" when a handle's timer expires: a one-shot handle is detached first (the
// service frees its timer after this call), then the handler is told the caller's id. The handle
// is not touched after detaching, since its owner may free it from then on.
void timeoutHandler(void* p) {
    if (p == nullptr) return;
    TimerHandleRecord* handle = static_cast<TimerHandleRecord*>(p);
    AnyTimeoutHandler* handler = handle->handler;
    int id = handle->id;
    if (!handle->periodic) handle->serviceId = 0;
    if (handler != nullptr) handler->timeout(id);
}

void sleep(int ms) { ZIDAD_Sleep(ms > 0 ? static_cast<unsigned>(ms) : 0u); }

namespace {

// The memory of handles cancelled on this thread, kept for its next handles: an owner sets and
// cancels its timers on its own thread, so most sets reuse the memory of a cancel before them
// without going to the heap. The memory is what ::operator new gives, so a handle from here may
// also be freed with a plain delete.
class HandleMemory {
public:
    ~HandleMemory() {
        for (unsigned i = 0; i < m_count; ++i) ::operator delete(m_kept[i]);
    }

    void* take() { return m_count > 0 ? m_kept[--m_count] : neverFailAllocate(sizeof(TimerHandleRecord)); }

    void give(void* memory) {
        if (m_count < kKept) {
            m_kept[m_count++] = memory;
        } else {
            ::operator delete(memory);
        }
    }

private:
    enum { kKept = 8 };
    void* m_kept[kKept];
    unsigned m_count = 0;
};

thread_local HandleMemory t_handleMemory;

template <class Handle>
Handle* setTimerAs(AnyTimeoutHandler& handler, int delayMs, int id, bool periodic) {
    static_assert(sizeof(Handle) == sizeof(TimerHandleRecord), "a handle adds nothing to its record");
    Handle* handle = new (t_handleMemory.take()) Handle(id, &handler, periodic);
    if (!arm(handle, delayMs)) {
        handle->~Handle();
        t_handleMemory.give(handle);
        return nullptr;
    }
    return handle;
}

template <class Handle>
void cancelTimerAs(Handle* handle) {
    if (handle == nullptr) return;
    release(handle);
    handle->~Handle();
    t_handleMemory.give(handle);
}

}  // namespace
}  // namespace timer_layer

TimerHandle* setTimer(AnyTimeoutHandler& handler, int delayMs, int id, bool periodic) {
    return timer_layer::setTimerAs<TimerHandle>(handler, delayMs, id, periodic);
}

void cancelTimer(TimerHandle* handle) { timer_layer::cancelTimerAs(handle); }

void timeoutHandler(void* handle) { timer_layer::timeoutHandler(handle); }

void sleep(int ms) { timer_layer::sleep(ms); }

}  // namespace quolt

namespace Solvane {

TimerHandle* setTimer(AnyTimeoutHandler& handler, int delayMs, int id, bool periodic) {
    return quolt::timer_layer::setTimerAs<TimerHandle>(handler, delayMs, id, periodic);
}

void cancelTimer(TimerHandle* handle) { quolt::timer_layer::cancelTimerAs(handle); }

void timeoutHandler(void* handle) { quolt::timer_layer::timeoutHandler(handle); }

void sleep(int ms) { quolt::timer_layer::sleep(ms); }

}  // namespace Solvane

// CallbackThread: the thread on which the chip's front ends call their clients back ("frontend
// callbacks"), as the chip's driver does: a call-back is posted for a time, by an owner, and runs
// on this thread once its time has come, with no lock of the poster held. An owner may drop the
// call-backs it posted that have not run yet.
#ifndef PLATFORM_FRONTENDS_CALLBACKTHREAD_H
#define PLATFORM_FRONTENDS_CALLBACKTHREAD_H

#include "utilities/ZidadThread.h"
#include "utilities/ZidadThreadTarget.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

class CallbackThread : private ZidadThreadTarget {
public:
    using Clock = std::chrono::steady_clock;

    static CallbackThread& instance();

    // Runs call on the thread at due (at once when due has passed), after every call posted
    // before it for the same or an earlier time.
    void post(const void* owner, Clock::time_point due, std::function<void()> call);
    // Drops the calls of owner that have not started.
    void cancel(const void* owner);
    // Returns once no call is waiting whose time has come and none is running (tests).
    void settle();

private:
    struct Call {
        const void* owner;
        Clock::time_point due;
        uint64_t order;
        std::function<void()> call;
    };

    CallbackThread();
    void threadMain() override;

    ZidadThread m_thread;
    std::mutex m_mutex;  // guards every field below
    std::condition_variable m_wake;
    bool m_started;
    bool m_running;
    uint64_t m_order;
    std::vector<Call> m_calls;
};

#endif

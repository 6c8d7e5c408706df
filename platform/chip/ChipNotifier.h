// ChipNotifier: the thread on which the decoders' notifications reach their owners
// ("decoder callbacks"), in the order they were raised, never on the thread that delivers
// packets or refreshes the displays, as on a real chip.
#ifndef PLATFORM_CHIP_CHIPNOTIFIER_H
#define PLATFORM_CHIP_CHIPNOTIFIER_H

#include "utilities/ZidadThread.h"
#include "utilities/ZidadThreadTarget.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <pthread.h>

// A notification: function(context, param) on the notifier's thread.
struct ChipCallback {
    void (*function)(void* context, int param);
    void* context;
    int param;
};

class ChipNotifier : private ZidadThreadTarget {
public:
    static ChipNotifier& instance();

    // Queues the call; a callback without function is ignored.
    void post(const ChipCallback& callback);
    // Returns once every call posted before has run.
    void waitIdle();
    // Drops the queued calls of the context and waits for one of them that is running (unless
    // called from the notifier's own thread): once it returns, none of them runs.
    void cancel(void* context);

private:
    ChipNotifier();
    ~ChipNotifier() = delete;
    ChipNotifier(const ChipNotifier&) = delete;
    ChipNotifier& operator=(const ChipNotifier&) = delete;

    void threadMain() override;
    bool onOwnThread() const;

    std::mutex m_mutex;  // guards the fields below
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<ChipCallback> m_queue;
    bool m_running;          // a call is running
    void* m_runningContext;  // its context
    bool m_threadStarted;
    pthread_t m_threadId;
    ZidadThread m_thread;
};

#endif

// Records timer call-backs for the timer tests: which tag fired, when, and on which thread.
#ifndef TESTS_UTILITIES_TIMERTESTSUPPORT_H
#define TESTS_UTILITIES_TIMERTESTSUPPORT_H

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <pthread.h>
#include <string>
#include <vector>

// Collects call-backs from the timer thread under one mutex and lets a test thread wait on a
// condition variable until enough have arrived. Readers get copies, so they can walk through the
// firings while further ones are being added.
struct TimerFiring {
    int tag;
    std::chrono::steady_clock::time_point when;
    std::string thread;
};

class TimerRecorder {
public:
    void record(int tag) {
        char name[16] = {0};
        // Linux limits a thread name to 16 bytes with its terminator, so the buffer always
        // suffices.
        pthread_getname_np(pthread_self(), name, sizeof name);
        std::lock_guard<std::mutex> lock(m_mutex);
        // The time is taken under the lock, so the list order is also the order of the times.
        m_firings.push_back(TimerFiring{tag, std::chrono::steady_clock::now(), name});
        m_changed.notify_all();
    }

    // Waits until at least count firings were recorded; false when timeoutMs passed first.
    bool waitFor(size_t count, int timeoutMs = 60000) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                  [&] { return m_firings.size() >= count; });
    }

    std::vector<TimerFiring> firings() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_firings;
    }

    std::vector<int> tags() {
        std::vector<int> result;
        // Takes no lock of its own: firings() locks the same non-recursive mutex, and holding it
        // here would deadlock.
        for (const TimerFiring& f : firings()) result.push_back(f.tag);
        return result;
    }

    size_t count() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_firings.size();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<TimerFiring> m_firings;
};

inline long long msSince(std::chrono::steady_clock::time_point start,
                         std::chrono::steady_clock::time_point end) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(end - start).count();
}

#endif

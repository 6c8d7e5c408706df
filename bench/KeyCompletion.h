// KeyCompletion: the end of a key benchmark's path: counts each answered key and wakes the
// benchmark waiting for a count.
#ifndef BENCH_KEYCOMPLETION_H
#define BENCH_KEYCOMPLETION_H

#include <condition_variable>
#include <mutex>

class KeyCompletion {
public:
    void done() {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_count;
        m_changed.notify_one();
    }
    void waitFor(long count) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_count >= count; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    long m_count = 0;
};

#endif

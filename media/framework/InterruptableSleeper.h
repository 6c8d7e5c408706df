// A sleep that another thread can cancel or hold (pause) in steps of 500 ms; the deadline does not
// move while paused. A sleep of less than 500 ms is not interrupted. The flags stay as set until
// changed: a cancel or a pause that comes between two sleeps is not lost (arm() clears the cancel
// before a new wait).
#ifndef MEDIA_FRAMEWORK_INTERRUPTABLESLEEPER_H
#define MEDIA_FRAMEWORK_INTERRUPTABLESLEEPER_H

#include <atomic>
#include <cstdint>

namespace Media {

class InterruptableSleeper {
public:
    // False when cancelled.
    bool sleep(uint32_t ms);
    void arm() { m_cancelled = false; }
    bool isCancelled() const { return m_cancelled; }
    void pause(bool paused) { m_paused = paused; }
    void cancel() {
        m_paused = false;
        m_cancelled = true;
    }
    bool isPaused() const { return m_paused; }

private:
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_paused{false};
};

}  // namespace Media

#endif

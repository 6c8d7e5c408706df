// quolt::RelativeTime: a stopwatch on the monotonic millisecond clock. Readings use the
// wrap-around difference, so they stay right when the 32-bit clock wraps while timing.
#ifndef UTILITIES_RELATIVETIME_H
#define UTILITIES_RELATIVETIME_H

#include "utilities/os/zidad_os.h"

namespace quolt {

class RelativeTime {
public:
    // Starts timing now.
    RelativeTime();
    RelativeTime(const RelativeTime& other) : m_start(other.m_start) {}
    RelativeTime& operator=(const RelativeTime& other) {
        m_start = other.m_start;
        return *this;
    }

    // Starts timing again now.
    void RestartTiming();
    // Milliseconds since timing (re)started.
    unsigned TimeElapsed() const;

private:
    ZIDAD_Time_t m_start;
};

}  // namespace quolt

#endif

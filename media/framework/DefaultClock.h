// The free-running clock of the reference clock manager, on the system's millisecond clock.
#ifndef MEDIA_FRAMEWORK_DEFAULTCLOCK_H
#define MEDIA_FRAMEWORK_DEFAULTCLOCK_H

#include "media/framework/AnyClock.h"

namespace Media {

class DefaultClock : public AnyClock {
public:
    void start(uint32_t ms) override;
    // The clock then reads the raw monotonic time.
    void stop() override { m_origin = 0; }
    bool getTime(uint32_t& ms) override;

private:
    uint32_t m_origin = 0;
};

}  // namespace Media

#endif

// Clocks of the data-path framework: a clock a renderer may offer, and the reference clock that
// renderers present against (scaled for paused and trick speeds).
#ifndef MEDIA_FRAMEWORK_ANYCLOCK_H
#define MEDIA_FRAMEWORK_ANYCLOCK_H

#include <cstdint>

namespace Media {

class AnyClock {
public:
    virtual ~AnyClock() = default;
    // The clock reads ms from now on.
    virtual void start(uint32_t ms) = 0;
    virtual void stop() = 0;
    virtual bool getTime(uint32_t& ms) = 0;
};

class AnyReferenceClock {
public:
    virtual ~AnyReferenceClock() = default;
    // Signed wall-clock milliseconds until the reference clock reaches ms.
    virtual int32_t calculateDiff(uint32_t ms) = 0;
    virtual int getSpeed() = 0;
};

class AnyReferenceClockManager : public AnyReferenceClock {
public:
    virtual void setExternalClock(AnyClock* clock) = 0;
    virtual void setSpeed(int speed) = 0;
    virtual void start(uint32_t ms) = 0;
    virtual void stop() = 0;
    virtual uint32_t getReferenceTime() = 0;
};

}  // namespace Media

#endif

// The reference time of every data path of the engine: it follows a renderer's clock when one is
// offered, or its own default clock, and scales time for pause and trick speeds.
#ifndef MEDIA_FRAMEWORK_REFERENCECLOCKMANAGER_H
#define MEDIA_FRAMEWORK_REFERENCECLOCKMANAGER_H

#include "media/framework/AnyClock.h"
#include "media/framework/DefaultClock.h"
#include "utilities/ZidadMutex.h"

namespace Media {

class ReferenceClockManager : public AnyReferenceClockManager {
public:
    ReferenceClockManager() = default;
    bool initialise() { return m_lock.initialise(); }
    int32_t calculateDiff(uint32_t ms) override;
    int getSpeed() override;
    void setExternalClock(AnyClock* clock) override;
    void setSpeed(int speed) override;
    void start(uint32_t ms) override;
    void stop() override;
    uint32_t getReferenceTime() override;
    AnyClock* externalClock() {
        ZidadMutexLock hold(m_lock);
        return m_external;
    }

private:
    ReferenceClockManager(const ReferenceClockManager&) = delete;
    ReferenceClockManager& operator=(const ReferenceClockManager&) = delete;
    uint32_t referenceTimeUnlocked();
    void startUnlocked(uint32_t ms);
    void setCurrentClockUnlocked(AnyClock* clock, bool force);

    DefaultClock m_default;
    AnyClock* m_current = &m_default;
    AnyClock* m_external = nullptr;
    int m_speed = 1000;
    int m_factor = 1;
    uint32_t m_baseTime = 0;
    uint32_t m_pausedTime = 0;
    bool m_started = false;
    ZidadMutex m_lock;
};

}  // namespace Media

#endif

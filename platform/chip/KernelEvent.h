// KernelEvent: the event of the chip kit's kernel interface. set() wakes one waiter or, with
// none, stays set until a wait takes it; a wait that takes it clears it (automatic reset).
// Waits measure their time-out on the monotonic clock.
#ifndef PLATFORM_CHIP_KERNELEVENT_H
#define PLATFORM_CHIP_KERNELEVENT_H

#include "utilities/WakeSignal.h"

class KernelEvent {
public:
    KernelEvent() = default;

    void set() { m_signal.raise(); }
    void reset() { m_signal.wait(0); }
    // True when the event was taken within timeoutMs (a negative time-out waits without limit).
    bool wait(int timeoutMs) { return m_signal.wait(timeoutMs); }

private:
    KernelEvent(const KernelEvent&) = delete;
    KernelEvent& operator=(const KernelEvent&) = delete;

    WakeSignal m_signal;
};

#endif

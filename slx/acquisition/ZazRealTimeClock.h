// ZazRealTimeClock: the clock's adapter to the porting layer's real-time clock, serialising its
// reads and writes.
#ifndef SLX_ZAZREALTIMECLOCK_H
#define SLX_ZAZREALTIMECLOCK_H

#include "utilities/DateTime.h"
#include "utilities/ZidadMutex.h"

class ZazRealTimeClock {
public:
    bool initialise() { return m_mutex.initialise(); }
    DateTime readClock() const;
    void writeClock(DateTime time);

private:
    mutable ZidadMutex m_mutex;
};

#endif

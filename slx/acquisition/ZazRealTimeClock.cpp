/*
 * Reads and sets the porting layer's clock, holding one mutex per object across each whole call.
 */
#include "slx/acquisition/ZazRealTimeClock.h"

#include "porting/system/zaz_rtc.h"

DateTime ZazRealTimeClock::readClock() const {
    ZidadMutexLock lock(m_mutex);
    return DateTime(ZAZ_QueryRTC());
}

void ZazRealTimeClock::writeClock(DateTime time) {
    ZidadMutexLock lock(m_mutex);
    ZAZ_SetRTC(time.cTime32());
}

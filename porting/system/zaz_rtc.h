// The real-time clock of the system porting layer: the UTC time of day the middleware sets from
// broadcast time and reads back between broadcasts.
//
// ZAZ_SetRTC remembers the seconds given together with the monotonic millisecond time of the
// setting; ZAZ_QueryRTC adds the whole seconds elapsed since. On the box the operating system's
// clock is set too; on a PC only the platform's virtual time of day (platform/kernel/plat_clock.h)
// is, never the PC's own clock.
#ifndef PORTING_SYSTEM_ZAZ_RTC_H
#define PORTING_SYSTEM_ZAZ_RTC_H

#include <cstdint>

// Nothing to do on this platform.
void ZAZ_InitRTC(void);
// Sets the clock to utc, seconds since 1970-01-01 UTC.
void ZAZ_SetRTC(uint32_t utc);
// The seconds last set plus the whole seconds of monotonic time since (wrap-around difference);
// before the first setting, the whole seconds of the monotonic clock.
uint32_t ZAZ_QueryRTC(void);

#endif

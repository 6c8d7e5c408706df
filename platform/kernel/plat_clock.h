// The PC's stand-in for the kernel's time of day. On the box the porting layer sets the system
// clock from broadcast time; on a PC that clock belongs to the PC and must never be changed by
// the receiver, so the porting layer sets this virtual time of day instead.
//
// The virtual clock counts whole seconds since 1970-01-01 UTC. Until it is first set it reads the
// PC's own clock; once set it runs on from the value set with the PC's monotonic clock.
#ifndef PLATFORM_KERNEL_PLAT_CLOCK_H
#define PLATFORM_KERNEL_PLAT_CLOCK_H

#include <cstdint>

// Sets the virtual time of day to the given UTC seconds.
void plat_set_time_of_day(uint32_t utcSeconds);
// The virtual time of day in UTC seconds.
uint32_t plat_time_of_day();
// Whether the virtual clock has been set since start-up (or the last reset).
bool plat_time_of_day_was_set();
// Forgets the value set: the clock reads the PC's clock again (tests).
void plat_reset_time_of_day();

#endif

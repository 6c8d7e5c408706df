/*
 * Keeps the last set seconds and their monotonic millisecond mark paired under one mutex, so a
 * query cannot mix old with new; 5999 ms elapsed count as 5 seconds.
 */
#include "porting/system/zaz_rtc.h"

#include "platform/kernel/plat_clock.h"
#include "utilities/os/zidad_os.h"

#include <mutex>

namespace {

std::mutex s_mutex;
uint32_t s_setSeconds = 0;
ZIDAD_Time_t s_setAt = 0;

}  // namespace

void ZAZ_InitRTC(void) {}

void ZAZ_SetRTC(uint32_t utc) {
    std::lock_guard<std::mutex> lock(s_mutex);
    plat_set_time_of_day(utc);
    s_setSeconds = utc;
    s_setAt = ZIDAD_Time();
}

uint32_t ZAZ_QueryRTC(void) {
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_setSeconds + ZIDAD_TimeSubtract(ZIDAD_Time(), s_setAt) / 1000u;
}

// The arguments of the "rt_" queries that take any: "rt_gcsse <start> <seconds>" reads its start
// as a whole decimal number of seconds since 1970 (0 to 4294967295) and a duration of 0 or more.
// Kept apart from KalvixerInterface (and inline) so that the argument reading can be exercised
// without the set-top core behind the queries.
#ifndef DIAGNOSTICS_KALVIXERARGUMENTS_H
#define DIAGNOSTICS_KALVIXERARGUMENTS_H

#include "utilities/os/zidad_debug.h"

#include <cstdint>

// The window of "rt_gcsse"; false for anything outside the ranges above.
inline bool kalvixerScheduleWindow(const char* startText, int duration, uint32_t* start) {
    long long value = 0;
    if (duration < 0 || ZIDAD_DebugReadNumber(startText, 0, UINT32_MAX, &value) == 0) return false;
    *start = static_cast<uint32_t>(value);
    return true;
}

#endif

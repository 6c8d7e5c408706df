// The download windows of an announced update.
#ifndef IVRA_PUBLISHERS_VECTOROFIVRASOFTWAREUPDATESCHEDULE_H
#define IVRA_PUBLISHERS_VECTOROFIVRASOFTWAREUPDATESCHEDULE_H

#include "utilities/DateTime.h"

#include <cstdint>
#include <vector>

// One announced download window: start and end, whether it is the last and whether it repeats,
// and the period, duration and estimated cycle time, each with its unit (0 seconds, 1 minutes,
// 2 hours, 3 days).
struct IVRASoftwareUpdateSchedule {
    DateTime start;
    DateTime end;
    bool finalAvailability = false;
    bool periodic = false;
    uint32_t period = 0;
    uint32_t periodUnit = 0;
    uint32_t duration = 0;
    uint32_t durationUnit = 0;
    uint32_t cycleTime = 0;
    uint32_t cycleTimeUnit = 0;
};

class VectorOfIVRASoftwareUpdateSchedule : public std::vector<IVRASoftwareUpdateSchedule> {};

#endif

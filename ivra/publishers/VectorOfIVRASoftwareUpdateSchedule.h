// The times at which an announced update is on air (least form until the software update
// subsystem lands).
#ifndef IVRA_PUBLISHERS_VECTOROFIVRASOFTWAREUPDATESCHEDULE_H
#define IVRA_PUBLISHERS_VECTOROFIVRASOFTWAREUPDATESCHEDULE_H

#include <cstdint>
#include <vector>

struct IVRASoftwareUpdateSchedule {
    uint32_t start = 0;
    uint32_t end = 0;
};

class VectorOfIVRASoftwareUpdateSchedule : public std::vector<IVRASoftwareUpdateSchedule> {};

#endif

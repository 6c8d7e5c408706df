// The download windows of an announced update.
#ifndef IVRA_PUBLISHERS_VECTOROFIVRASOFTWAREUPDATESCHEDULE_H
#define IVRA_PUBLISHERS_VECTOROFIVRASOFTWAREUPDATESCHEDULE_H

#include "update/AnyUpdateMonitorSink.h"

#include <cstdint>
#include <vector>

// One announced download window, as the over-air update monitor reports it.
using IVRASoftwareUpdateSchedule = UpdateAnnouncementSchedule;

class VectorOfIVRASoftwareUpdateSchedule : public std::vector<IVRASoftwareUpdateSchedule> {};

#endif

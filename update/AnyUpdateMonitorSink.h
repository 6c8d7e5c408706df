// AnyUpdateMonitorSink: where the over-air update monitor's reports go (the control task's queue,
// as its messages 9 and 15), and the one setting of the receiver the monitor asks about. The
// monitor calls it with none of its own locks held; posting may wait while the queue is full.
#ifndef UPDATE_ANYUPDATEMONITORSINK_H
#define UPDATE_ANYUPDATEMONITORSINK_H

#include "slx/core/MultiLanguageString.h"
#include "slx/core/TransportStreamAddress.h"
#include "update/AnyWebUpdateMonitorSink.h"
#include "utilities/DateTime.h"

#include <cstdint>
#include <vector>

// The progress of an over-air search (message 9) has the fields of the internet one.
using UpdateFinderReport = WebUpdateFinderReport;

// One announced download window: start and end, whether it is the last one and whether it
// repeats, and the period, duration and estimated cycle time, each a value and its unit (0
// seconds, 1 minutes, 2 hours, 3 days).
struct UpdateAnnouncementSchedule {
    DateTime start;
    DateTime end;
    bool finalAvailability = false;
    bool periodic = false;
    unsigned period = 0;
    unsigned periodUnit = 0;
    unsigned duration = 0;
    unsigned durationUnit = 0;
    unsigned cycleTime = 0;
    unsigned cycleTimeUnit = 0;
};

// An update announced on the watched multiplex (message 15).
struct UpdateAnnouncement {
    // 1 an update announced in the broadcast.
    int updateType = 1;
    // OUI, three further identifiers, software version.
    uint32_t identifiers[5] = {};
    TransportStreamAddress channel;
    // 0, 1 automatic, 2 the user must agree.
    int permissionHint = 0;
    std::vector<MultiLanguageString> texts;
    std::vector<UpdateAnnouncementSchedule> schedules;
    std::vector<unsigned char> proprietaryData;
    unsigned updatePid = 0;
    unsigned updateProgramNumber = 0;
    bool userValueSet = false;
    unsigned userValue = 0;
};

class AnyUpdateMonitorSink {
public:
    virtual ~AnyUpdateMonitorSink() {}
    virtual void postFinderReport(UpdateFinderReport report) = 0;
    virtual void postAnnouncement(UpdateAnnouncement announcement) = 0;
    // Whether the receiver's terrestrial tuner is enabled (SSU linkage is followed only then).
    virtual bool terrestrialTunerEnabled() = 0;
};

#endif

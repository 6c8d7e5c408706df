// AnyBookingSystemDvr: the DVR's answers the booking data needs: a recording's information and
// the recording id of a unique recording name (0 for none), and the reverse.
#ifndef BOOKING_SYSTEM_ANYBOOKINGSYSTEMDVR_H
#define BOOKING_SYSTEM_ANYBOOKINGSYSTEMDVR_H

#include "dvr/DvrRecordingInfo.h"
#include "dvr/DvrRecordingStats.h"

class AnyBookingSystemDvr {
public:
    virtual ~AnyBookingSystemDvr() {}
    virtual bool recordingQuery(int recordingId, DvrRecordingInfo& info, DvrRecordingStats& stats) = 0;
    virtual int getRecordingIdForUniqueName(const char* uniqueName) = 0;
    // The unique name of a recording into a buffer of at least 83 bytes; false when unknown.
    virtual bool getUniqueNameForRecordingId(int, char*) { return false; }
};

#endif

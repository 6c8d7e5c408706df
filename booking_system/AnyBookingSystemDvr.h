// AnyBookingSystemDvr: the DVR's answers the booking data needs: a recording's information and
// the recording id of a unique recording name (0 for none).
#ifndef BOOKING_SYSTEM_ANYBOOKINGSYSTEMDVR_H
#define BOOKING_SYSTEM_ANYBOOKINGSYSTEMDVR_H

#include "dvr/DvrRecordingInfo.h"
#include "dvr/DvrRecordingStats.h"

class AnyBookingSystemDvr {
public:
    virtual ~AnyBookingSystemDvr() {}
    virtual bool recordingQuery(int recordingId, DvrRecordingInfo& info, DvrRecordingStats& stats) = 0;
    virtual int getRecordingIdForUniqueName(const char* uniqueName) = 0;
};

#endif

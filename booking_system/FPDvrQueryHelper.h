// FPDvrQueryHelper: the booking system's view of the recordings manager: unique names and ids
// of recordings and their information, each answered by the manager's operation of that name
// (the porting layer's record parameters it also fills are dropped).
#ifndef BOOKING_SYSTEM_FPDVRQUERYHELPER_H
#define BOOKING_SYSTEM_FPDVRQUERYHELPER_H

#include "booking_system/AnyBookingSystemDvr.h"

class DvrRecordingsManagerIF;

class FPDvrQueryHelper : public AnyBookingSystemDvr {
public:
    explicit FPDvrQueryHelper(DvrRecordingsManagerIF& manager) : m_manager(manager) {}
    bool getUniqueNameForRecordingId(int recordingId, char* name) override;
    int getRecordingIdForUniqueName(const char* uniqueName) override;
    bool recordingQuery(int recordingId, DvrRecordingInfo& info, DvrRecordingStats& stats) override;
    bool recordingQueryNext(int recordingId, int& nextId, DvrRecordingInfo& info, DvrRecordingStats& stats);

private:
    DvrRecordingsManagerIF& m_manager;
};

#endif

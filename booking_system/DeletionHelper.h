// DeletionHelper: the reminder and recording deletions one booking-system operation collects
// under its data mutex and hands to the UI application outside it.
#ifndef BOOKING_SYSTEM_DELETIONHELPER_H
#define BOOKING_SYSTEM_DELETIONHELPER_H

#include "utilities/UString.h"

#include <vector>

class AnyBookingSystemUIApp;

class DeletionParams {
public:
    DeletionParams(int reminderId, int recordingId, bool recording, const UString& uniqueRecordingName, bool carousel)
        : recording(recording), recordingId(recordingId), reminderId(reminderId), result(false), carousel(carousel),
          uniqueRecordingName(uniqueRecordingName) {}
    bool recording;
    int recordingId;
    int reminderId;
    bool result;
    // Nothing is deleted through the UI for a carousel request.
    bool carousel;
    UString uniqueRecordingName;
};

typedef std::vector<DeletionParams*> ArrayOfDeletionParamsPtr;

class DeletionHelper {
public:
    DeletionHelper() {}
    ~DeletionHelper();
    bool addDeletion(int reminderId, int recordingId, bool recording, const UString& uniqueRecordingName, bool carousel);
    int getNumberToDelete() const { return static_cast<int>(m_requests.size()); }
    DeletionParams* getDeletionParamsAtIndex(int index) const;
    // Every request in order through the UI application (direct: in this thread); true only when
    // every request was done (a carousel request never is).
    bool doDeletion(AnyBookingSystemUIApp* ui, bool direct);

private:
    DeletionHelper(const DeletionHelper&) = delete;
    DeletionHelper& operator=(const DeletionHelper&) = delete;
    ArrayOfDeletionParamsPtr m_requests;
};

#endif

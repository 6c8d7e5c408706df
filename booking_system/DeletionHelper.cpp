// Deletions carried out of the booking system's data mutex.
#include "booking_system/DeletionHelper.h"

#include "booking_system/AnyBookingSystemUIApp.h"

DeletionHelper::~DeletionHelper() {
    for (DeletionParams* p : m_requests) delete p;
}

// Only queues the request; nothing is deleted until doDeletion() runs.
bool DeletionHelper::addDeletion(int reminderId, int recordingId, bool recording, const UString& uniqueRecordingName, bool carousel) {
    m_requests.push_back(new DeletionParams(reminderId, recordingId, recording, uniqueRecordingName, carousel));
    return true;
}

// The helper still owns the returned object.
DeletionParams* DeletionHelper::getDeletionParamsAtIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(m_requests.size())) return nullptr;
    return m_requests[static_cast<size_t>(index)];
}

// Tries every request and stores each outcome in its result, so one failure does not stop the
// rest. Carousel requests and a null ui count as failures, and an empty list gives true. The
// requests stay queued, so a second call would repeat them.
bool DeletionHelper::doDeletion(AnyBookingSystemUIApp* ui, bool direct) {
    bool all = true;
    for (DeletionParams* p : m_requests) {
        if (p->carousel || ui == nullptr) {
            p->result = false;
        } else {
            p->result = direct ? ui->deleteRecording(p->reminderId, p->recordingId, p->recording)
                               : ui->postDeleteRecording(p->reminderId, p->recordingId, p->recording);
        }
        if (!p->result) all = false;
    }
    return all;
}

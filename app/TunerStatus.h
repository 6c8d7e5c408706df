// TunerStatus: what the tuner manager asked of one tuner (the invoked service and decoder set),
// what the middleware last reported for it (the notified ones) and its recording slots. A slot is
// free (kind -1), holds the review buffer recording (kind 0, reminder id -2) or a recording (kind
// 1); a used slot with recording id 0 is reserved: asked for, not yet reported running. The
// status only stores: it starts, sends and shows nothing.
//
// TunerManagementInfo: a tuner's navigation record together with its owned status.
//
// Used on the UI thread only; no lock.
#ifndef APP_TUNERSTATUS_H
#define APP_TUNERSTATUS_H

#include "app/servicelistviews/ServiceNavigationInfo.h"
#include "slx/core/DecoderSet.h"

#include <cstddef>
#include <vector>

class TunerStatus {
public:
    enum : int { SLOT_FREE = -1, SLOT_REVIEW_BUFFER = 0, SLOT_RECORDING = 1 };
    enum : int { REVIEW_BUFFER_REMINDER = -2, NO_REMINDER = -1 };

    explicit TunerStatus(int slots) : m_slotCount(slots > 0 ? slots : 0) {}
    virtual ~TunerStatus() = default;
    bool initialise(int);

    // Slot changes; each acts on the first matching slot, nothing when none matches.
    virtual void notifyTunerRecording(int recordingId, int reminderId);
    virtual void notifyTunerAwaitingRecord(int reminderId);
    virtual void notifyRecordingStopped(int recordingId);
    // A recording that runs on the tuner without having been asked for here (one started from the
    // console, or by the box's own recorder) takes the first free slot; false when none is free.
    // The service is the one it records (-1: none of the list), which need not be the one the
    // tuner was last asked to show.
    bool notifyUnaskedRecording(int recordingId, int reminderId, int service);
    void notifyTunerStoppingRecord(int recordingId);
    void notifyTunerTimeshiftRecording() {}
    void notifyReminderIdChanged(int) {}

    void notifyServiceSelectionInvoked(int service, DecoderSet set) {
        m_invokedService = service;
        m_invokedSet = set;
    }
    void notifyServiceDeselectionInvoked() { m_invokedService = -1; }
    void notifyDecoderChangeInvoked(DecoderSet set) { m_invokedSet = set; }
    void notifyServiceIndex(int service) { m_notifiedService = service; }
    void notifyDecoderSet(DecoderSet set) { m_notifiedSet = set; }
    int getInvokedServiceIndex() const { return m_invokedService; }
    int getNotifiedServiceIndex() const { return m_notifiedService; }
    DecoderSet getInvokedDecoderSet() const { return m_invokedSet; }
    DecoderSet getNotifiedDecoderSet() const { return m_notifiedSet; }
    // A service left the list: a notified service above it moves down, the service itself goes.
    void notifyServiceRemoved(int service);

    int slotCount() const { return m_slotCount; }
    // A started recording of kind 1 with this id; -1: any started one.
    bool isRecording(int recordingId) const;
    bool isRecordingReminder(int reminderId) const;
    bool isRecordingServiceIndex(int service) const;
    // A used slot, not yet started, for this reminder (-2: the review buffer).
    bool isAwaitingRecord(int reminderId) const;
    // A slot reserved for a timed or instant recording (a reminder id of 0 or more) that has not
    // started yet.
    bool isAwaitingRecord() const;
    bool isStoppingRecord(int recordingId) const;
    bool isTimeshiftRecording() const;
    int getTimeshiftRecordingId() const;
    int getTimeshiftReminderId() const;
    // -1: the first timed or instant recording (not the review buffer); 0 when none.
    int getRecordingId(int reminderId) const;
    // -1: the first started slot; -1 when none.
    int getReminderId(int recordingId) const;
    int getRecordingIdByIndex(int index) const;
    int getReminderIdByIndex(int index) const;
    bool canMakeRecording() const;

private:
    bool used(int slot) const { return m_kinds[static_cast<std::size_t>(slot)] != SLOT_FREE; }
    void freeSlot(int slot);

    int m_slotCount;
    std::vector<bool> m_stopping;
    std::vector<int> m_recordingIds;
    std::vector<int> m_reminderIds;
    std::vector<int> m_kinds;
    std::vector<int> m_services;
    int m_invokedService = -1;
    int m_notifiedService = -1;
    DecoderSet m_invokedSet = DECODER_SET_NONE;
    DecoderSet m_notifiedSet = DECODER_SET_NONE;
};

class TunerManagementInfo : public ServiceNavigationInfo {
public:
    TunerManagementInfo() = default;
    ~TunerManagementInfo() { delete m_status; }
    TunerManagementInfo(const TunerManagementInfo&) = delete;
    TunerManagementInfo& operator=(const TunerManagementInfo&) = delete;

    // Makes the status with its slots; false when it cannot be made.
    bool initialise(int slots);
    using ServiceNavigationInfo::initialise;
    TunerStatus* status() { return m_status; }
    const TunerStatus* status() const { return m_status; }

private:
    TunerStatus* m_status = nullptr;
};

#endif

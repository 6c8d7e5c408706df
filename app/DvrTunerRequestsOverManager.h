// DvrTunerRequestsOverManager: the DVR helper's requests of the recording build's tuner manager
// (AnyDvrTunerRequests over TunerManager): each request goes into the manager's queue, the DVR and
// reminder news reach the manager first. The application records the booked reminders itself, so
// the headless recording of them stands down (recordsReminders()).
#ifndef APP_DVRTUNERREQUESTSOVERMANAGER_H
#define APP_DVRTUNERREQUESTSOVERMANAGER_H

#include "app/AnyDvrTunerRequests.h"
#include "app/TunerManager.h"
#include "slx/guide/IVRAReminder.h"

class DvrTunerRequestsOverManager : public AnyDvrTunerRequests {
public:
    explicit DvrTunerRequestsOverManager(TunerManager& tuners) : m_tuners(tuners) {}
    bool requestServiceRecord(int serviceIndex, int reminderId, const IVRAReminder* reminder) override {
        return m_tuners.requestServiceRecord(serviceIndex, reminderId, reminder);
    }
    bool requestRecordStop(int recordingId, bool erase) override { return m_tuners.requestRecordStop(recordingId, erase); }
    bool requestPlaybackStart(int recordingId, int startPosition) override { return m_tuners.requestPlaybackStart(recordingId, startPosition); }
    bool requestPlaybackStop(CompletionAction action) override { return m_tuners.requestPlaybackStop(action); }
    bool requestPlaybackSpeedChange(int speed) override { return m_tuners.requestPlaybackSpeedChange(speed); }
    bool requestReviewBufferRecordStart() override { return m_tuners.requestReviewBufferRecordStart(); }
    bool requestReviewBufferPlaybackStart(int speed) override { return m_tuners.requestReviewBufferPlaybackStart(speed); }
    bool requestReviewBufferPlaybackStop(CompletionAction action, int serviceIndex) override {
        return m_tuners.requestReviewBufferPlaybackStop(action, serviceIndex);
    }
    void onDvrMessage(const UIDvrMessage& message) override { m_tuners.onDvrMessage(message); }
    // The reminder keeps its id when it changes.
    void onReminderChanged(const IVRAReminder& reminder) override { m_tuners.onReminderChanged(reminder.reminderId(), reminder); }
    bool isPlaybackOfRadio() const override { return m_tuners.isInPlaybackOnRadioService(); }
    // Whether this build's tuner manager records reminders.
    static constexpr bool recordsReminders() { return true; }

private:
    TunerManager& m_tuners;
};

#endif

// DvrTunerRequestsOverManager: the DVR helper's requests of the recording build's tuner manager
// (AnyDvrTunerRequests over TunerManager). The manager of this build carries out selections only:
// a recording, playback or review buffer request is refused, and the headless recording of booked
// reminders keeps recording them (recordsReminders() is false).
#ifndef APP_DVRTUNERREQUESTSOVERMANAGER_H
#define APP_DVRTUNERREQUESTSOVERMANAGER_H

#include "app/AnyDvrTunerRequests.h"

class TunerManager;

class DvrTunerRequestsOverManager : public AnyDvrTunerRequests {
public:
    explicit DvrTunerRequestsOverManager(TunerManager& tuners) : m_tuners(tuners) {}
    bool requestServiceRecord(int, int, const IVRAReminder*) override { return false; }
    bool requestRecordStop(int, bool) override { return false; }
    bool requestPlaybackStart(int, int) override { return false; }
    bool requestPlaybackStop(CompletionAction) override { return false; }
    bool requestPlaybackSpeedChange(int) override { return false; }
    bool requestReviewBufferRecordStart() override { return false; }
    bool requestReviewBufferPlaybackStart(int) override { return false; }
    bool requestReviewBufferPlaybackStop(CompletionAction, int) override { return false; }
    void onDvrMessage(const UIDvrMessage&) override {}
    void onReminderChanged(const IVRAReminder&) override {}
    bool isPlaybackOfRadio() const override { return false; }
    // Whether this build's tuner manager records reminders.
    static constexpr bool recordsReminders() { return false; }

private:
    TunerManager& m_tuners;
};

#endif

// IdleTunerManager: a tuner manager of a number of tuners (count) that selects nothing and records
// nothing but the one reminder the test names (recordingReminder).
#ifndef TESTS_SUPPORT_IDLETUNERMANAGER_H
#define TESTS_SUPPORT_IDLETUNERMANAGER_H

#include "app/servicelistviews/AnyTunerManager.h"

// Gives fixed answers to tuner queries, so code that needs a tuner manager can run without tuners.
// The setters and notifications drop their arguments, so no call changes what a later call
// returns. The only state is the two public fields, which a test writes directly;
// getNumberOfTuners and isReminderIdBeingRecorded read them afresh on each call, so a new value
// counts from the next call. No order of calls is needed.
class IdleTunerManager : public AnyTunerManager {
public:
    // Succeeds without reading its arguments, so count keeps the value the test gave it.
    bool initialise(int, int) override { return true; }
    int getNumberOfTuners() const override { return count; }
    AppTuner* getTuner() override { return nullptr; }
    // Null for every index, even one below count, so a caller has to check the result before using
    // it.
    ServiceNavigationInfo* serviceNavigator(int) override { return nullptr; }
    const ServiceNavigationInfo* serviceNavigator(int) const override { return nullptr; }
    int getLastAuthorisedUIServiceOnLastSelectedPrimaryVideoTuner() const override { return 0; }
    bool isServiceSelectedOnTuner(int) const override { return false; }
    int getPrimaryVideoTunerId() const override { return 0; }
    int getLastSelectedPrimaryVideoTunerId() const override { return 0; }
    // The value is dropped: after setSecondaryVideoTunerId(1) the getter still returns -1.
    void setSecondaryVideoTunerId(int) override {}
    int getSecondaryVideoTunerId() const override { return -1; }
    int getFirstUnusedTuner() const override { return -1; }
    int getTunerForMainDisplayNavigation() const override { return 0; }
    int getLastRequestedService(int) const override { return -1; }
    void setRequestedService(int, int) override {}
    void setPreviousService(int, int) override {}
    int getPreviousService(int) const override { return -1; }
    void notifyServiceIndex(int, int) override {}
    int getNotifiedServiceIndex(int) const override { return -1; }
    bool isServiceDeselected(int) const override { return false; }
    void notifyServiceRemoved(int) override {}
    bool decodingPrimaryVideo() const override { return false; }
    // Permission is granted but the select calls return false, so a caller passes this check and
    // meets the refusal at the request itself.
    bool isServiceSelectionAllowed(int) const override { return true; }
    bool isServiceAlreadyAuthorised(int) const override { return true; }
    bool isATunerFree() const override { return true; }
    bool isATunerRecording() const override { return false; }
    bool isATunerRecordingFromTimer() const override { return false; }
    bool isATunerAwaitingRecord() const override { return false; }
    bool isRecordingForTimeshift() const override { return false; }
    bool isRecordingIdForTimeshift(int) const override { return false; }
    bool isTunerRecording(int) const override { return false; }
    bool isTunerTimeshiftRecording(int) const override { return false; }
    bool isTunerAwaitingRecord(int) const override { return false; }
    // Writes tuner even though the answer is false, so the caller's variable never keeps an
    // earlier tuner number.
    bool isServiceBeingRecorded(int, int& tuner) const override {
        tuner = -1;
        return false;
    }
    // With recordingReminder at 7, id 7 gives true and id 8 false. The other recording queries
    // stay false whatever the field holds.
    bool isReminderIdBeingRecorded(int id) const override { return id == recordingReminder; }
    int getTunerFromRecordingId(int) const override { return -1; }
    bool isInPlayback() const override { return false; }
    bool isInTimeshiftedPlayback() const override { return false; }
    bool isPlaybackRequested() const override { return false; }
    bool isBusy() const override { return false; }
    bool selectServiceForDisplay(int, bool, bool, ServiceListView*, AuthorisationMethod*) override { return false; }
    bool selectServiceWithoutDisplay(int, ServiceListView*) override { return false; }
    // The completion action is neither kept nor run; the false result is all the caller gets.
    bool requestServiceDeselect(int, CompletionAction) override { return false; }
    bool requestServiceDeselect(bool) override { return false; }
    bool requestReviewBufferRecordStop(CompletionAction) override { return false; }
    void onServiceStatus(const UIServiceStatusMessage&) override {}
    void handleServiceChangedMessage(const UIServiceChangedMessage&) override {}
    bool isServiceIndexOnCurrentTransportStream(int, int) const override { return false; }
    int count = 1;
    // The default differs from the -1 used above for no tuner or service, so a query with id -1 is
    // not reported as recording.
    int recordingReminder = -2;
};

#endif

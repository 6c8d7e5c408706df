// TunerManager: the tuner manager of a receiver with recording. It shares the one or two tuners
// between the main picture, the second picture, recordings and the review buffer: for each tuner
// it keeps the navigation record with a TunerStatus (what was asked, what the middleware reports,
// the recording slots), chooses the tuner of each selection, and carries out every change of
// tuner use as a request in one queue. Only the head request is worked: working it asks the
// control API for one step and waits; each service status (or DVR message) works it again, which
// takes the next step, completes or aborts it; a request left without an answer for 15 s is
// aborted (a recording being retried: 7.5 s, then it is tried again).
//
// Two channel changes in quick succession leave one selection waiting: a new selection replaces
// the waiting one unless that one is being worked at the moment.
//
// Recordings: a recording request chooses its tuner, moves the main picture off it (two tuners
// showing one service) or asks the viewer before it takes the channel being watched, stops the
// review buffer when it must, tunes and starts the recording; the DVR message of its start fills
// in the tuner's slot. Playback and the review buffer: a playback start frees the main decoders
// first; the review buffer records the main picture's service (reminder -2) and its playback
// pauses, rewinds and winds forward through it; subtitles are held off while a playback is
// paused. The manager keeps the names of the programmes the review buffer holds.
//
// Built over the plain manager (its application tuner, list and preferences), the application's
// DVR services (AnyDvrTunerApp) and the control API's tuner, DVR, reminder and now/next calls
// (AnyTunerControl); the DVR helper is installed later (none: nothing is told, and a recording
// start no tuner asked for is left alone, the headless recorder's). The DVR helper hands every DVR
// message on to onDvrMessage.
//
// UI thread only; processingRequest guards against re-entry from a modal prompt's loop: an answer
// heard there updates state but neither works the queue again nor aborts the request being
// worked.
#ifndef APP_TUNERMANAGER_H
#define APP_TUNERMANAGER_H

#include "app/AnyDvrTunerApp.h"
#include "app/TunerStatus.h"
#include "app/servicelistviews/STBTunerManager.h"

#include "slx/guide/IVRAReminder.h"

#include <memory>
#include <vector>

class ServiceEvent;
class UIDvrMessage;

struct TunerRequestData {
    enum Type : int {
        SELECT_SERVICE = 0, DESELECT_SERVICE = 1, RECORD_SERVICE = 2, STOP_RECORD = 3, START_PLAYBACK = 4, STOP_PLAYBACK = 5,
        CHANGE_PLAYBACK_SPEED = 6, START_REVIEW_BUFFER_RECORD = 7, STOP_REVIEW_BUFFER_RECORD = 8, START_REVIEW_BUFFER_PLAYBACK = 9,
        STOP_REVIEW_BUFFER_PLAYBACK = 10, SWAP_PIP = 11
    };
    explicit TunerRequestData(Type t) : type(t) {}
    // A working copy (the wait prompt stays with the queued request).
    TunerRequestData(const TunerRequestData& other);
    Type type;
    int serviceIndex = -1;
    int tunerId = -1;
    DecoderSet decoderSet = DECODER_SET_NONE;
    int reminderId = -1;
    int recordingId = -1;
    int startPosition = -1;
    AuthorisationMethod* authorisationMethod = nullptr;
    int speed = 1000;
    CompletionAction completionAction = COMPLETION_NOTHING;
    bool noPasswordSkipping = false;
    bool eraseRecording = false;
    bool displayMoved = false;
    bool proceedConfirmed = false;
    bool retryMarked = false;
    // A selection whose service has been asked of the middleware.
    bool selectionAsked = false;
    std::unique_ptr<AnyTunerWaitPrompt> waitPrompt;

    // The kind's name ("Select Service", ...).
    static const char* typeName(int type);
};

class TunerManager : public STBTunerManager {
public:
    enum : unsigned { REQUEST_TIMEOUT_MS = 15000, RECORD_RETRY_TIMEOUT_MS = 7500 };
    // "You have a recording active. ..." (one tuner) and "You have two recordings active. ..."
    enum : int { TUNER_LOCKED_STRING = 29, TUNERS_LOCKED_STRING = 882, STOP_RECORD_FAILED_STRING = 387 };
    enum : int { UNABLE_TO_RECORD_STRING = 1020, SIGNAL_TOO_WEAK_STRING = 358, CHANNEL_BANNER_NAVIGATION = 0 };
    enum : int {
        ALREADY_RECORDED_STRING = 134, NOT_INSTALLED_STRING = 295, NOTHING_DETECTED_STRING = 788, AN_ERROR_STRING = 997,
        PLAYBACK_LIMIT_STRING = 54, SECONDS_START_STRING = 801, MINUTES_START_STRING = 446, RECORDING_ABOUT_TO_START_STRING = 1157,
        PROCEED_STRING = 1148, CANCEL_STRING = 264, CANNOT_RECORD_STRING = 1, NOT_ENOUGH_SPACE_STRING = 849
    };
    enum : int { PLAYLIST_KEY = 581, REQUEST_TIMER_ID = 1, PRETUNE_TIMER_ID = 3 };
    enum : unsigned { PRETUNE_PERIOD_MS = 60000, PRETUNE_AHEAD_SECS = 90 };
    // DVR statuses the manager acts on.
    enum : int {
        DVR_STARTED = 2, DVR_STOPPED = 3, DVR_NO_INTERFACE = 5, DVR_ALREADY = 6, DVR_NO_LOCK = 7, DVR_NO_SERVICE = 8, DVR_WEAK = 9,
        DVR_NOTHING = 10, DVR_ERROR = 11, DVR_TIMESLIP_FROZEN = 12, DVR_PLAYBACK_STARTED = 13, DVR_TIMESLIP_FOLLOWS = 14,
        DVR_PLAYBACK_STOPPED = 16, DVR_PLAYBACK_FAILED = 17, DVR_PLAYBACK_ERROR = 18, DVR_NOT_YET = 20
    };
    // A programme the review buffer holds.
    struct TimeshiftProgram {
        UString name;
        UString description;
        DateTime startTime;
        DateTime enteredTime;
        DateTime endTime;
    };

    TunerManager(AnyDvrTunerApp& app, DemoServiceList& list, AnyTunerViewPreferences& preferences, AnyServiceSelectionControl& selection,
                 AnyTunerControl& control, int numberOfTuners);
    ~TunerManager() override;

    void installHandlesToExternalObjects(AnyTunerManagerDvrHelper* helper) { m_dvrHelper = helper; }

    bool initialise(int currentService, int previousService) override;
    ServiceNavigationInfo* serviceNavigator(int tuner) override;
    const ServiceNavigationInfo* serviceNavigator(int tuner) const override;
    TunerStatus* tunerStatus(int tuner);
    const TunerStatus* tunerStatus(int tuner) const;
    int getMaxRecordingsPerTuner() const { return m_maxRecordingsPerTuner; }

    int getLastAuthorisedUIServiceOnLastSelectedPrimaryVideoTuner() const override;
    int getPrimaryVideoTunerId() const override { return m_primaryVideoTunerId; }
    int getLastSelectedPrimaryVideoTunerId() const override { return m_lastSelectedPrimaryVideoTunerId; }
    int getFirstUnusedTuner() const override;
    int getTunerForMainDisplayNavigation() const override { return m_tunerForMainDisplayNavigation; }
    void notifyServiceIndex(int tuner, int service) override;
    int getNotifiedServiceIndex(int tuner) const override;
    bool isServiceDeselected(int tuner) const override { return getNotifiedServiceIndex(tuner) == -1; }
    void notifyServiceRemoved(int service) override;
    bool decodingPrimaryVideo() const override;
    bool isServiceAlreadyAuthorised(int service) const override;
    // A tuner is free, the review buffer (which gives way) records, or the service is recorded.
    bool isServiceSelectionAllowed(int service) const override;

    bool isATunerFree() const override;
    bool isATunerRecording() const override;
    bool isATunerRecordingFromTimer() const override;
    bool isATunerAwaitingRecord() const override;
    bool isATunerAwaitingRecord(int reminderId) const;
    bool isRecordingForTimeshift() const override;
    bool isRecordingIdForTimeshift(int recordingId) const override;
    bool isTunerRecording(int tuner) const override;
    bool isTunerTimeshiftRecording(int tuner) const override;
    bool isTunerAwaitingRecord(int tuner) const override;
    bool isServiceBeingRecorded(int service, int& tuner) const override;
    bool isReminderIdBeingRecorded(int reminderId) const override;
    int getTunerFromRecordingId(int recordingId) const override;
    int getTunerFromReminderId(int reminderId) const;
    bool isRecordingIdBeingRecorded(int recordingId) const;
    // True while a stop of the recording is queued or under way (false once it stopped, and once
    // the recorder refused it).
    bool isRecordingStopPending(int recordingId) const;
    int getFirstRecordingTuner() const;
    int getFirstNonRecordingTuner() const;
    bool noMoreRecordings() const;
    bool canMakeRecording(int tuner) const;
    int getTimeshiftTunerId() const;
    bool isInPlayback() const override { return m_playbackRecordingId != 0; }
    bool isInTimeshiftedPlayback() const override { return m_playbackIsForTimeshift; }
    bool isPlaybackRequested() const override;
    bool isBusy() const override { return !m_requestQueue.empty(); }
    bool isAuthorisationOnMainDisplay() const { return m_authorisationOnMainDisplay; }

    bool selectServiceForDisplay(int viewIndex, bool mainDisplay, bool noPasswordSkipping, ServiceListView* view,
                                 AuthorisationMethod* method) override;
    bool selectServiceWithoutDisplay(int viewIndex, ServiceListView* view) override;
    bool requestServiceSelect(int serviceIndex, DecoderSet set, bool noPasswordSkipping, AuthorisationMethod* method);
    bool requestServiceDeselect(int tuner, CompletionAction action) override;
    bool requestServiceDeselect(bool primary) override;
    bool requestPIPSwap();
    // Recording requests: false only for a stop of a recording no tuner holds.
    bool requestServiceRecord(int serviceIndex, int reminderId, const IVRAReminder* reminder = nullptr);
    bool requestRecordStop(int recordingId, bool erase);
    // Playback and the review buffer (speeds in thousandths: 1000 play, 0 pause).
    bool requestPlaybackStart(int recordingId, int startPosition);
    bool requestPlaybackStop(CompletionAction action);
    bool requestPlaybackSpeedChange(int speed);
    bool requestReviewBufferRecordStart();
    bool requestReviewBufferRecordStop(CompletionAction action) override;
    bool requestReviewBufferPlaybackStart(int speed);
    bool requestReviewBufferPlaybackStop(CompletionAction action, int serviceIndex);
    // Every DVR message: the DVR helper passes each on before it handles it.
    void onDvrMessage(const UIDvrMessage& message);
    // A recording ended: its slot is freed, its finished reminder instance removed.
    void notifyRecordingStopped(int recordingId);
    // The minute's check: a tuner showing nothing tunes ahead of an event's recording due shortly.
    void onCheckPretuneNeededForRecording();
    // The now/next events of the review buffer's service changed.
    void onNowNextUpdate();
    bool isInPlaybackOnRadioService() const;
    bool isARecordingInItsLateGuardPeriod(int& recordingId) const;
    bool isInstanceOfRepeatReminderBeingRecorded(int reminderId, int& tuner) const;
    void onReminderChanged(int oldReminderId, const IVRAReminder& reminder);
    bool isPlaybackToBeProcessed() const { return m_playbackToBeProcessed; }
    int getPlaybackRecordingId() const { return m_playbackRecordingId; }
    // The programme at seconds back from live (or from where the review buffer stopped following).
    bool getTimeshiftName(int secondsBack, UString& name, UString& description) const;
    const std::vector<TimeshiftProgram>& timeshiftPrograms() const { return m_timeshiftPrograms; }
    // The failure text of a refused start, shown (a 3 s information prompt) outside standby, and for the
    // running instant recording also in standby.
    UString dvrRecordingFailureText(const IVRAReminder& reminder, int status) const;
    void reportDvrRecordingFailure(const IVRAReminder& reminder, int status) const;
    void onServiceStatus(const UIServiceStatusMessage& message) override;
    void handleServiceChangedMessage(const UIServiceChangedMessage& message) override;
    bool isServiceIndexOnCurrentTransportStream(int tuner, int service) const override;

    // The tuner for a selection on the decoder set (-1: none can take it).
    int chooseTunerForServiceSelect(int service, DecoderSet set) const;
    // The tuner for a recording of the service (-1: none can take it).
    int chooseTunerForServiceRecord(int service) const;
    bool isTransportStreamSelected(int serviceHandle) const;

    // The request timer expired.
    void onRequestTimeout();

    // The queue as kind names, head first (for traces and tests).
    int queuedRequests() const { return static_cast<int>(m_requestQueue.size()); }
    const TunerRequestData* headRequest() const { return m_requestQueue.empty() ? nullptr : m_requestQueue.front().get(); }

private:
    bool valid(int tuner) const { return tuner >= 0 && tuner < static_cast<int>(m_tunerInfo.size()); }
    TunerManagementInfo& info(int tuner) { return *m_tunerInfo[static_cast<size_t>(tuner)]; }
    const TunerManagementInfo& info(int tuner) const { return *m_tunerInfo[static_cast<size_t>(tuner)]; }
    bool inList(int service) const;
    int handleOf(int service) const;
    int otherTuner(int tuner) const { return tuner == 0 ? 1 : 0; }

    // A started recording the manager did not ask for takes a slot on the tuner it records from.
    void adoptUnaskedRecording(int recordingId, const IVRAReminder& event);
    void appendRequest(std::unique_ptr<TunerRequestData> request);
    void processRequestQueue();
    void processFirstItem();
    void completeCurrentRequest();
    void abortCurrentRequest();
    void onQueueEmpty();
    void processSelectService(const TunerRequestData& request);
    void processDeselectService(const TunerRequestData& request);
    void processSwapPIP(const TunerRequestData& request);
    void processRecordService(TunerRequestData& request);
    void processStopRecord(const TunerRequestData& request);
    void processStartPlayback(const TunerRequestData& request);
    void processStopPlayback(const TunerRequestData& request);
    void processChangePlaybackSpeed(const TunerRequestData& request);
    void processStartReviewBufferRecord(TunerRequestData& request);
    void processStopReviewBufferRecord(const TunerRequestData& request);
    void processStartReviewBufferPlayback(const TunerRequestData& request);
    void processStopReviewBufferPlayback(const TunerRequestData& request);
    void abortRecordRequest(const TunerRequestData& request);
    bool abortHeadOnAnswer();
    int startDvrRecording(const IVRAReminder& reminder, unsigned timeslipSizeSecs, bool timeshift, const TunerRequestData& request);
    bool reminderExists(int reminderId) const;
    bool belongsToInstantRecord(int reminderId) const;
    void recordingFailed(int reminderId);
    // The review buffer's recording id (0 when none runs).
    int timeshiftRecordingId() const;
    bool stopReviewBuffer();
    bool headIs(int type) const { return !m_requestQueue.empty() && m_requestQueue.front()->type == type; }
    void carryOutStop(CompletionAction action);
    void restoreSubtitles();
    bool awaitingServiceChange(int tuner) const;
    bool eventBasedReminderDueToFireShortly(const IVRAReminder& reminder, const DateTime& now) const;
    bool canPretune(const IVRAReminder& reminder) const;
    void addTimeshiftName(const ServiceEvent& event);
    void initialiseTimeshiftName();
    void clearTimeshiftName();

    void notifyServiceSelectionInvoked(int tuner, int service, DecoderSet set);
    void notifyDecoderChangeInvoked(int tuner, DecoderSet set);
    void recomputeVideoTuners();
    void updateServiceStatus(const UIServiceStatusMessage& message);
    void setTunerForMainDisplayNavigation(int tuner);
    bool awaitingDecoderChange(int tuner) const;
    bool allocateDecoders(int tuner, DecoderSet set, bool flag);
    bool releaseDecoders(int tuner, bool flag) { return allocateDecoders(tuner, DECODER_SET_NONE, flag); }
    bool activateService(int service, int tuner, DecoderSet set);

    AnyDvrTunerApp& m_app;
    AnyTunerControl& m_control;
    std::vector<std::unique_ptr<TunerManagementInfo>> m_tunerInfo;
    std::vector<std::unique_ptr<TunerRequestData>> m_requestQueue;
    AnyTunerManagerDvrHelper* m_dvrHelper = nullptr;
    int m_numberOfTuners;
    int m_maxRecordingsPerTuner;
    int m_primaryVideoTunerId = -1;
    int m_tunerForMainDisplayNavigation = 0;
    int m_lastSelectedPrimaryVideoTunerId = -1;
    int m_playbackRecordingId = 0;
    int m_timeshiftTunerId = -1;
    bool m_playbackIsForTimeshift = false;
    bool m_playbackToBeProcessed = false;
    bool m_subtitlesSuppressed = false;
    std::vector<TimeshiftProgram> m_timeshiftPrograms;
    DateTime m_timeslipReference;
    bool m_authorisationOnMainDisplay = false;
    bool m_processingRequest = false;
    bool m_recordRetryPending = false;
    bool m_awaitingPlayback = false;
    bool m_playbackStopping = false;
    bool m_timerRunning = false;
};

#endif

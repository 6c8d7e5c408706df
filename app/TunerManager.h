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
// Built over the plain manager (its application tuner, list and preferences), the application's
// DVR services (AnyDvrTunerApp) and the control API's tuner calls (AnyTunerControl); the DVR
// helper is installed later (none: nothing is told).
//
// UI thread only; processingRequest guards against re-entry from a modal prompt's loop.
#ifndef APP_TUNERMANAGER_H
#define APP_TUNERMANAGER_H

#include "app/AnyDvrTunerApp.h"
#include "app/TunerStatus.h"
#include "app/servicelistviews/STBTunerManager.h"

#include <memory>
#include <vector>

struct TunerRequestData {
    enum Type : int {
        SELECT_SERVICE = 0, DESELECT_SERVICE = 1, RECORD_SERVICE = 2, STOP_RECORD = 3, START_PLAYBACK = 4, STOP_PLAYBACK = 5,
        CHANGE_PLAYBACK_SPEED = 6, START_REVIEW_BUFFER_RECORD = 7, STOP_REVIEW_BUFFER_RECORD = 8, START_REVIEW_BUFFER_PLAYBACK = 9,
        STOP_REVIEW_BUFFER_PLAYBACK = 10, SWAP_PIP = 11
    };
    explicit TunerRequestData(Type t) : type(t) {}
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

    // The kind's name ("Select Service", ...).
    static const char* typeName(int type);
};

class TunerManager : public STBTunerManager {
public:
    enum : unsigned { REQUEST_TIMEOUT_MS = 15000, RECORD_RETRY_TIMEOUT_MS = 7500 };
    // "You have a recording active. ..." (one tuner) and "You have two recordings active. ..."
    enum : int { TUNER_LOCKED_STRING = 29, TUNERS_LOCKED_STRING = 882, STOP_RECORD_FAILED_STRING = 387 };
    enum : int { UNABLE_TO_RECORD_STRING = 1020, SIGNAL_TOO_WEAK_STRING = 358, CHANNEL_BANNER_NAVIGATION = 0 };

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
    // The review buffer recording is not built here yet: nothing to stop, the action follows.
    bool requestReviewBufferRecordStop(CompletionAction action) override;
    void onServiceStatus(const UIServiceStatusMessage& message) override;
    void handleServiceChangedMessage(const UIServiceChangedMessage& message) override;
    bool isServiceIndexOnCurrentTransportStream(int tuner, int service) const override;

    // The tuner for a selection on the decoder set (-1: none can take it).
    int chooseTunerForServiceSelect(int service, DecoderSet set) const;
    // The tuner for a recording of the service (-1: none can take it).
    int chooseTunerForServiceRecord(int service) const;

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

    void appendRequest(std::unique_ptr<TunerRequestData> request);
    void processRequestQueue();
    void processFirstItem();
    void completeCurrentRequest();
    void abortCurrentRequest();
    void onQueueEmpty();
    void processSelectService(const TunerRequestData& request);
    void processDeselectService(const TunerRequestData& request);
    void processSwapPIP(const TunerRequestData& request);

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
    bool m_playbackIsForTimeshift = false;
    bool m_playbackRunning = false;
    bool m_authorisationOnMainDisplay = false;
    bool m_processingRequest = false;
    bool m_recordRetryPending = false;
    bool m_awaitingPlayback = false;
    bool m_playbackStopping = false;
    bool m_timerRunning = false;
};

#endif

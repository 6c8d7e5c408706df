/*
 * Shares the tuners, decoder sets, recordings and playback among competing requests by working a
 * queue one head at a time. A request is worked in passes: its process method compares what was
 * invoked with what was notified, takes the next step and returns, leaving the head queued.
 * Service status and DVR messages update the per-tuner records and run the queue again, until a
 * pass finds the goal reached and completes the request. A refusal or a time-out aborts it, which
 * puts the records back before the next request starts.
 */
#include "app/TunerManager.h"

#include "app/servicelistviews/AnyServiceSelectionControl.h"
#include "app/servicelistviews/AnyTunerViewPreferences.h"
#include "app/servicelistviews/AppTuner.h"
#include "app/servicelistviews/DemoServiceList.h"
#include "slx/guide/ServiceEvent.h"
#include "ui_framework_src/UIDvrMessage.h"
#include "ui_framework_src/UIServiceChangedMessage.h"
#include "ui_framework_src/UIServiceStatusMessage.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>

namespace {

QuoltTracer s_tracer("app/tunermgr", false);

// onServiceStatus() handles statuses 1 to 5 as plain state changes; this one can also abort a
// recording request that waits on the same tuner.
const int STATUS_PRESENTATION_FAILED = 6;

// Half a channel of the lock's bandwidth code (1 6 MHz, 2 7 MHz, 3 8 MHz, 4 searched), in kHz.
int lockTolerance(int bandwidthCode) {
    // The result is used as a half-open band around the locked frequency: code 3 and a lock at
    // 506000 accept 502000 up to 509999. An unlisted code gives 0, and a band of no width matches
    // no service.
    switch (bandwidthCode) {
        case 1: return 3000;
        case 2: return 3500;
        case 3:
        case 4: return 4000;
        default: return 0;
    }
}

}  // namespace

// A field added to the request must be added here too, or the copy that processFirstItem() works
// on shows its default value. waitPrompt is not in the list, so whatever it holds stays with the
// queued original.
TunerRequestData::TunerRequestData(const TunerRequestData& other)
    : type(other.type),
      serviceIndex(other.serviceIndex),
      tunerId(other.tunerId),
      decoderSet(other.decoderSet),
      reminderId(other.reminderId),
      recordingId(other.recordingId),
      startPosition(other.startPosition),
      authorisationMethod(other.authorisationMethod),
      speed(other.speed),
      completionAction(other.completionAction),
      noPasswordSkipping(other.noPasswordSkipping),
      eraseRecording(other.eraseRecording),
      displayMoved(other.displayMoved),
      proceedConfirmed(other.proceedConfirmed),
      retryMarked(other.retryMarked),
      selectionAsked(other.selectionAsked) {}

// The names are indexed by the request type, so their order must follow the type constants, with
// SWAP_PIP last. A type outside that range gives an empty string instead of reading past the
// table.
const char* TunerRequestData::typeName(int type) {
    static const char* const names[] = {"Select Service", "Deselect Service", "Record Service", "Stop Record", "Start Playback", "Stop Playback",
                                        "Change Playback Speed", "Start Review Buffer Record", "Stop Review Buffer Record",
                                        "Start Review Buffer Playback", "Stop Review Buffer Playback", "Swap PIP"};
    return type >= 0 && type <= SWAP_PIP ? names[type] : "";
}

// Any tuner count other than 2 is taken as 1. Each tuner gets as many recording slots as there are
// tuners, so two tuners have two slots each. The slot count is initialised from m_numberOfTuners,
// which therefore has to be declared before it in the class.
TunerManager::TunerManager(AnyDvrTunerApp& app, DemoServiceList& list, AnyTunerViewPreferences& preferences, AnyServiceSelectionControl& selection,
                           AnyTunerControl& control, int numberOfTuners)
    : STBTunerManager(app, list, preferences, selection, numberOfTuners == 2 ? 2 : 1),
      m_app(app),
      m_control(control),
      m_numberOfTuners(numberOfTuners == 2 ? 2 : 1),
      m_maxRecordingsPerTuner(m_numberOfTuners) {}

// The request timer is cancelled first, so that it cannot fire for a queue that no longer exists.
// clearTimeshiftName() still calls the tuner control, so the control has to outlive this object.
TunerManager::~TunerManager() {
    if (m_timerRunning) m_app.cancelRequestTimer();
    m_requestQueue.clear();
    clearTimeshiftName();
}

// Rebuilds the per-tuner records from nothing, which makes pointers obtained earlier from
// serviceNavigator() or tunerStatus() stale. It returns false as soon as a record cannot set up
// its recording slots; the pre-tune timer has not been started then.
bool TunerManager::initialise(int currentService, int previousService) {
    STBTunerManager::initialise(currentService, previousService);
    m_tunerInfo.clear();
    for (int t = 0; t < m_numberOfTuners; ++t) {
        std::unique_ptr<TunerManagementInfo> made(new TunerManagementInfo);
        if (!made->initialise(m_maxRecordingsPerTuner)) return false;
        // Tuner 0 alone starts with the current service; the other begins with -1, no service, so
        // that the two do not both claim the main picture's service.
        made->initialise(t == 0 ? currentService : -1, previousService, t);
        m_tunerInfo.push_back(std::move(made));
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("%d tuners, %d recordings each\n", m_numberOfTuners, m_maxRecordingsPerTuner));
    // Starts the first period; onCheckPretuneNeededForRecording() starts the next one at the end
    // of its run.
    m_app.startPretuneTimer(PRETUNE_PERIOD_MS);
    return true;
}

// The tuner's record is itself the navigation information, so the pointer belongs to m_tunerInfo.
// Callers must expect null for an invalid tuner id, -1 included.
ServiceNavigationInfo* TunerManager::serviceNavigator(int tuner) { return valid(tuner) ? &info(tuner) : nullptr; }

const ServiceNavigationInfo* TunerManager::serviceNavigator(int tuner) const { return valid(tuner) ? &info(tuner) : nullptr; }

TunerStatus* TunerManager::tunerStatus(int tuner) { return valid(tuner) ? info(tuner).status() : nullptr; }

const TunerStatus* TunerManager::tunerStatus(int tuner) const { return valid(tuner) ? info(tuner).status() : nullptr; }

// Checks an index against the list as it is now. Without a service list no index is valid, which
// lets handleOf() and the stream comparisons be called with -1.
bool TunerManager::inList(int service) const { return service >= 0 && serviceList() != nullptr && service < serviceList()->size(); }

int TunerManager::handleOf(int service) const { return inList(service) ? serviceList()->handle(service) : -1; }

// Reads the tuner that last carried the main picture, so it still answers while playback or
// standby leaves no main picture. Without such a tuner it gives index 0 and not -1.
int TunerManager::getLastAuthorisedUIServiceOnLastSelectedPrimaryVideoTuner() const {
    const ServiceNavigationInfo* navigation = serviceNavigator(m_lastSelectedPrimaryVideoTunerId);
    return navigation != nullptr ? navigation->getLastAuthorisedUIService() : 0;
}

// Neither recording nor showing the main or second picture.
int TunerManager::getFirstUnusedTuner() const {
    for (int t = 0; t < static_cast<int>(m_tunerInfo.size()); ++t) {
        const TunerStatus& status = *info(t).status();
        // A tuner that waits for a recording to start counts as taken; otherwise a selection could
        // move it away between the request to the DVR and the DVR's answer.
        if (status.isRecording(-1) || status.isTimeshiftRecording() || status.isAwaitingRecord()) continue;
        if (status.getInvokedDecoderSet() != DECODER_SET_NONE) continue;
        return t;
    }
    return -1;
}

void TunerManager::notifyServiceIndex(int tuner, int service) {
    if (valid(tuner)) info(tuner).status()->notifyServiceIndex(service);
}

int TunerManager::getNotifiedServiceIndex(int tuner) const { return valid(tuner) ? info(tuner).status()->getNotifiedServiceIndex() : -1; }

// Both records of each tuner take the removal before the preferences are written, because the
// preferences are copied from the primary tuner's record. In the other order they would keep the
// indexes from before the removal.
void TunerManager::notifyServiceRemoved(int service) {
    if (service < 0) return;
    for (auto& tuner : m_tunerInfo) {
        tuner->notifyServiceRemoved(service);
        tuner->status()->notifyServiceRemoved(service);
    }
    const ServiceNavigationInfo* primary = serviceNavigator(m_primaryVideoTunerId);
    if (primary == nullptr || viewPreferences() == nullptr) return;
    viewPreferences()->setCurrentService(primary->getRequestedService());
    viewPreferences()->setPreviousService(primary->getPreviousService());
}

bool TunerManager::decodingPrimaryVideo() const { return m_primaryVideoTunerId != -1; }

// Without a main picture's tuner there is no record to judge by: not authorised (a PIN is asked
// again rather than a locked service shown on a guess).
bool TunerManager::isServiceAlreadyAuthorised(int service) const {
    const ServiceNavigationInfo* primary = serviceNavigator(m_primaryVideoTunerId);
    if (primary == nullptr) return false;
    // The last authorised service counts outright while the main picture has requested a different
    // one. Once it is the requested service itself, the answer depends on whether the event now
    // playing has been authorised.
    if (primary->getLastAuthorisedUIService() == service)
        return primary->getRequestedService() != service || primary->isEventPlayingAuthorised();
    const ServiceNavigationInfo* secondary = serviceNavigator(getSecondaryVideoTunerId());
    // The second picture's authorisation is accepted for the main one too, but the event check is
    // still made on the primary tuner's record.
    if (secondary != nullptr && secondary->getLastAuthorisedUIService() == service)
        return primary->getRequestedService() != service || primary->isEventPlayingAuthorised();
    return false;
}

// A review buffer recording does not forbid a selection, because processSelectService() can stop
// it. A service already being recorded is allowed since its tuner is on that service; the tuner
// number returned is not needed here.
bool TunerManager::isServiceSelectionAllowed(int service) const {
    int tuner = -1;
    return isATunerFree() || isRecordingForTimeshift() || isServiceBeingRecorded(service, tuner);
}

// Looks first for a tuner that can record and is neither recording nor about to. If both are busy,
// the answer is whether the last tuner can take a further recording, so true does not mean that a
// tuner is idle. Before initialise() has built the records it answers true.
bool TunerManager::isATunerFree() const {
    if (m_tunerInfo.empty()) return true;
    for (const auto& tuner : m_tunerInfo) {
        const TunerStatus& status = *tuner->status();
        if (status.canMakeRecording() && !status.isRecording(-1) && !status.isAwaitingRecord()) return true;
    }
    return m_tunerInfo.back()->status()->canMakeRecording();
}

// Asks about review buffer recordings as well; isATunerRecordingFromTimer() leaves that question
// out.
bool TunerManager::isATunerRecording() const {
    for (int t = 0; t < static_cast<int>(m_tunerInfo.size()); ++t) {
        if (isTunerRecording(t) || isTunerTimeshiftRecording(t)) return true;
    }
    return false;
}

bool TunerManager::isATunerRecordingFromTimer() const {
    for (int t = 0; t < static_cast<int>(m_tunerInfo.size()); ++t) {
        if (isTunerRecording(t)) return true;
    }
    return false;
}

bool TunerManager::isATunerAwaitingRecord() const {
    for (const auto& tuner : m_tunerInfo) {
        if (tuner->status()->isAwaitingRecord()) return true;
    }
    return false;
}

bool TunerManager::isATunerAwaitingRecord(int reminderId) const {
    for (const auto& tuner : m_tunerInfo) {
        if (tuner->status()->isAwaitingRecord(reminderId)) return true;
    }
    return false;
}

bool TunerManager::isRecordingForTimeshift() const {
    for (const auto& tuner : m_tunerInfo) {
        if (tuner->status()->isTimeshiftRecording()) return true;
    }
    return false;
}

// Stops at the first tuner with a review buffer and compares just that one, which relies on at
// most one review buffer running at a time.
bool TunerManager::isRecordingIdForTimeshift(int recordingId) const {
    for (const auto& tuner : m_tunerInfo) {
        if (tuner->status()->isTimeshiftRecording()) return tuner->status()->getTimeshiftRecordingId() == recordingId;
    }
    return false;
}

bool TunerManager::isTunerRecording(int tuner) const { return valid(tuner) && info(tuner).status()->isRecording(-1); }

bool TunerManager::isTunerTimeshiftRecording(int tuner) const { return valid(tuner) && info(tuner).status()->isTimeshiftRecording(); }

bool TunerManager::isTunerAwaitingRecord(int tuner) const { return valid(tuner) && info(tuner).status()->isAwaitingRecord(); }

// Writes the tuner argument on both outcomes: the first tuner that records the service, or -1.
bool TunerManager::isServiceBeingRecorded(int service, int& tuner) const {
    for (int t = 0; t < static_cast<int>(m_tunerInfo.size()); ++t) {
        if (info(t).status()->isRecordingServiceIndex(service)) {
            tuner = t;
            return true;
        }
    }
    tuner = -1;
    return false;
}

bool TunerManager::isReminderIdBeingRecorded(int reminderId) const {
    for (const auto& tuner : m_tunerInfo) {
        if (tuner->status()->isRecordingReminder(reminderId)) return true;
    }
    return false;
}

int TunerManager::getTunerFromRecordingId(int recordingId) const {
    // 0 is the id of no recording: timeshiftRecordingId() returns it when there is none, and a
    // slot whose start has not been reported yet has it too. Searching for it could match such a
    // slot.
    if (recordingId == 0) return -1;
    for (int t = 0; t < static_cast<int>(m_tunerInfo.size()); ++t) {
        const TunerStatus& status = *info(t).status();
        if (status.getTimeshiftRecordingId() == recordingId || status.isRecording(recordingId)) return t;
    }
    return -1;
}

// Finds the review buffer's tuner as well, through its special reminder id. onDvrMessage() depends
// on this to match a start message to the tuner that waits for it.
int TunerManager::getTunerFromReminderId(int reminderId) const {
    if (reminderId == -1) return -1;
    for (int t = 0; t < static_cast<int>(m_tunerInfo.size()); ++t) {
        const TunerStatus& status = *info(t).status();
        if (status.getTimeshiftReminderId() == reminderId || status.isRecordingReminder(reminderId)) return t;
    }
    return -1;
}

bool TunerManager::isRecordingIdBeingRecorded(int recordingId) const {
    for (const auto& tuner : m_tunerInfo) {
        if (tuner->status()->isRecording(recordingId)) return true;
    }
    return false;
}

// Covers both stages of a stop: the request still in the queue, and the stop already handed to the
// DVR but not yet confirmed. Looking at one of them would miss the other.
bool TunerManager::isRecordingStopPending(int recordingId) const {
    for (const auto& request : m_requestQueue) {
        if (request->type == TunerRequestData::STOP_RECORD && request->recordingId == recordingId) return true;
    }
    for (const auto& tuner : m_tunerInfo) {
        if (tuner->status()->isStoppingRecord(recordingId)) return true;
    }
    return false;
}

int TunerManager::getFirstRecordingTuner() const {
    for (int t = 0; t < static_cast<int>(m_tunerInfo.size()); ++t) {
        if (isTunerRecording(t)) return t;
    }
    return -1;
}

int TunerManager::getFirstNonRecordingTuner() const {
    for (int t = 0; t < static_cast<int>(m_tunerInfo.size()); ++t) {
        if (!isTunerRecording(t)) return t;
    }
    return -1;
}

bool TunerManager::canMakeRecording(int tuner) const { return valid(tuner) && info(tuner).status()->canMakeRecording(); }

// With two tuners, one that cannot take a recording is enough for true, and so are two that are
// both recording. False needs both able to record and at least one of them not recording.
bool TunerManager::noMoreRecordings() const {
    if (!canMakeRecording(0)) return true;
    if (m_numberOfTuners == 2) return !canMakeRecording(1) || (isTunerRecording(0) && isTunerRecording(1));
    return false;
}

int TunerManager::getTimeshiftTunerId() const { return m_timeshiftTunerId; }

// Looks at the queue alone. A start request stays there as head until playback is reported, so a
// start that the DVR is still working on counts too.
bool TunerManager::isPlaybackRequested() const {
    for (const auto& request : m_requestQueue) {
        if (request->type == TunerRequestData::START_PLAYBACK || request->type == TunerRequestData::START_REVIEW_BUFFER_PLAYBACK) return true;
    }
    return false;
}

// Decides whether the tuner can serve the service without being retuned. With a service notified
// on the tuner, the two channel numbers are compared; with none, the service's frequency is
// compared with the tuner's actual lock. Missing data of either kind gives false, which callers
// treat as a different stream.
bool TunerManager::isServiceIndexOnCurrentTransportStream(int tuner, int service) const {
    if (!valid(tuner)) return false;
    AnyTunerControl& control = m_control;
    int channel = 0;
    const int handle = handleOf(service);
    if (inList(service) && !control.queryServiceChannel(handle, channel)) return false;
    const int notified = info(tuner).status()->getNotifiedServiceIndex();
    if (notified == -1) {
        int locked = 0;
        int bandwidth = 0;
        if (!control.getTunerLock(tuner, locked, bandwidth) || locked == 0) return false;
        const int tolerance = lockTolerance(bandwidth);
        int frequency = 0;
        if (!control.queryServiceFrequency(handle, frequency)) return false;
        // The upper bound is excluded, so that neighbouring channels do not overlap: with 4000
        // either side, a lock at 506000 takes 502000 but leaves 510000 to the channel above.
        return frequency >= locked - tolerance && frequency < locked + tolerance;
    }
    if (!inList(notified) || !inList(service)) return false;
    int notifiedChannel = 0;
    return control.queryServiceChannel(handleOf(notified), notifiedChannel) && notifiedChannel == channel;
}

// Picks a tuner so that a selection does not pull a recording off its stream; -1 means that none
// can be used. With two tuners, if tuner 0 records another stream and tuner 1 is not recording,
// the result is 1. If both record other streams, it is -1.
int TunerManager::chooseTunerForServiceSelect(int service, DecoderSet set) const {
    const auto recording = [this](int t) { return info(t).status()->isRecording(-1); };
    if (m_numberOfTuners == 1) {
        if (recording(0)) return isServiceIndexOnCurrentTransportStream(0, service) ? 0 : -1;
        return 0;
    }
    if (recording(0)) {
        if (isServiceIndexOnCurrentTransportStream(0, service)) return 0;
        if (recording(1)) return isServiceIndexOnCurrentTransportStream(1, service) ? 1 : -1;
        return 1;
    }
    // Tuner 0 is not recording here. Preferring a tuner already on the stream keeps the other one
    // available, and tuner 1 may be chosen even while it records, because the service is on the
    // stream it already has.
    if (isServiceIndexOnCurrentTransportStream(0, service)) return 0;
    if (isServiceIndexOnCurrentTransportStream(1, service)) return 1;
    // The main picture may take tuner 0 over from whatever it shows. A second picture or a
    // selection without a picture must find a tuner that nobody uses, and may get -1.
    return set == DECODER_SET_MAIN ? 0 : getFirstUnusedTuner();
}

// Prefers a tuner already on the service's stream, and after that the one that does not carry the
// main picture, so that recording disturbs viewing as little as possible. Returns -1 when no tuner
// is free and no review buffer can give way, or when both tuners record other streams.
int TunerManager::chooseTunerForServiceRecord(int service) const {
    if (!isATunerFree() && !isRecordingForTimeshift()) return -1;
    const int p = m_primaryVideoTunerId;
    const auto fits = [this, service](int t) { return isServiceIndexOnCurrentTransportStream(t, service) && canMakeRecording(t); };
    // Nothing is shown here, so there is no picture to protect. If neither tuner fits, a tuner
    // that is not recording is taken, or the review buffer's tuner when that buffer is the sole
    // thing that can be given up.
    if (p == -1) {
        if (fits(0)) return 0;
        if (m_numberOfTuners == 2 && fits(1)) return 1;
        return isATunerFree() ? getFirstNonRecordingTuner() : getTimeshiftTunerId();
    }
    if (m_numberOfTuners == 1) return p;
    const int other = otherTuner(p);
    if (isServiceIndexOnCurrentTransportStream(p, service)) return p;
    if (isServiceIndexOnCurrentTransportStream(other, service)) return other;
    // The main picture's tuner comes after the other one: it is retuned for a recording when the
    // other is already recording.
    if (!isTunerRecording(other)) return other;
    if (!isTunerRecording(p)) return p;
    return -1;
}

// ---- bookkeeping -------------------------------------------------------------------------

void TunerManager::notifyServiceSelectionInvoked(int tuner, int service, DecoderSet set) {
    if (!valid(tuner)) return;
    info(tuner).status()->notifyServiceSelectionInvoked(service, set);
    // The primary and secondary tuner ids are derived from the invoked decoder sets, so a change
    // to an invoked set has to be followed by this call or the ids go stale.
    recomputeVideoTuners();
}

void TunerManager::notifyDecoderChangeInvoked(int tuner, DecoderSet set) {
    if (!valid(tuner)) return;
    info(tuner).status()->notifyDecoderChangeInvoked(set);
    recomputeVideoTuners();
}

// Works from what was asked, not from what was reported, so the ids change as soon as a step is
// issued. Should both tuners hold the main set for a moment, the higher numbered one wins.
void TunerManager::recomputeVideoTuners() {
    int primary = -1;
    int secondary = -1;
    for (int t = 0; t < static_cast<int>(m_tunerInfo.size()); ++t) {
        const DecoderSet set = info(t).status()->getInvokedDecoderSet();
        if (set == DECODER_SET_MAIN) primary = t;
        if (set == DECODER_SET_SECOND) secondary = t;
    }
    m_primaryVideoTunerId = primary;
    // Kept when no tuner has the main decoders, so that onQueueEmpty() and the navigation can find
    // the way back to the last main picture after playback.
    if (primary != -1) m_lastSelectedPrimaryVideoTunerId = primary;
    setSecondaryVideoTunerId(secondary);
}

// Copies a status report into the notified half of the tuner's state; the invoked half is left
// alone. The process methods wait for the two halves to agree, so this has to run before
// processRequestQueue().
void TunerManager::updateServiceStatus(const UIServiceStatusMessage& message) {
    const int tuner = message.tunerDeviceId();
    if (!valid(tuner)) return;
    TunerManagementInfo& record = info(tuner);
    const int service = serviceList() != nullptr ? serviceList()->findHandle(message.serviceHandle()) : -1;
    // A stop clears the service whatever the message's handle says. For other reports an unknown
    // handle leaves the last notified service in place, while the decoder set below is recorded
    // all the same.
    if (message.id() == UIServiceStatusMessage::SERVICE_STOPPED) {
        record.notifyServiceDeselected();
        record.status()->notifyServiceIndex(-1);
    } else if (service != -1) {
        record.notifyServiceSelected(service);
        record.status()->notifyServiceIndex(service);
    }
    record.status()->notifyDecoderSet(message.decoderSet());
    if (message.id() == UIServiceStatusMessage::SERVICE_STOPPED) return;
    // Event acquisition follows the main picture's tuner. The second picture's tuner is used for
    // it just when no main picture has been asked for.
    if (message.decoderSet() == DECODER_SET_MAIN) {
        if (viewPreferences() != nullptr) viewPreferences()->setCurrentService(service);
        if (selectionControl() != nullptr) selectionControl()->setTunerForEventAcquisition(tuner);
    } else if (message.decoderSet() == DECODER_SET_SECOND && m_primaryVideoTunerId == -1) {
        if (selectionControl() != nullptr) selectionControl()->setTunerForEventAcquisition(tuner);
    }
}

// Records a service change reported to the manager as if it had been invoked on the last main
// picture's tuner, so that the invoked state matches what that tuner is now on. A handle not in
// the list is ignored.
void TunerManager::handleServiceChangedMessage(const UIServiceChangedMessage& message) {
    const int service = serviceList() != nullptr ? serviceList()->findHandle(message.newServiceHandle()) : -1;
    if (service != -1) notifyServiceSelectionInvoked(m_lastSelectedPrimaryVideoTunerId, service, DECODER_SET_MAIN);
}

// Moves the viewer's position in the channel list to another tuner's record. Calls with -1, an
// invalid tuner or the present tuner change nothing.
void TunerManager::setTunerForMainDisplayNavigation(int tuner) {
    if (tuner == -1 || tuner == m_tunerForMainDisplayNavigation || !valid(tuner)) return;
    const int old = m_tunerForMainDisplayNavigation;
    if (valid(old)) {
        info(tuner).copyDetails(info(old));
        const int invoked = info(old).status()->getInvokedServiceIndex();
        // selectServiceForDisplay() writes the new choice into the old tuner's record before a
        // tuner is picked. If tuner 0 shows 5 and the viewer picks 9, tuner 1 gets the copy with
        // 9, and tuner 0 goes back to 5, the service it was really told to show.
        if (invoked != -1) info(old).setRequestedService(invoked);
    }
    m_tunerForMainDisplayNavigation = tuner;
}

// True while a decoder move has been asked for but not reported, on one tuner or, with -1, on any.
// Tuners whose service is changing as well are left out; awaitingServiceChange() covers those.
bool TunerManager::awaitingDecoderChange(int tuner) const {
    for (int t = 0; t < static_cast<int>(m_tunerInfo.size()); ++t) {
        if (tuner != -1 && t != tuner) continue;
        const TunerStatus& status = *info(t).status();
        if (status.getInvokedDecoderSet() != status.getNotifiedDecoderSet() &&
            status.getInvokedServiceIndex() == status.getNotifiedServiceIndex())
            return true;
    }
    return false;
}

bool TunerManager::allocateDecoders(int tuner, DecoderSet set, bool flag) {
    // The invoked state is changed after the control has accepted the move. Recording a refused
    // move would make awaitingDecoderChange() wait for a report that does not come.
    if (!m_control.changeVideoDecoder(tuner, set, flag)) return false;
    notifyDecoderChangeInvoked(tuner, set);
    return true;
}

// Tunes a service with the given decoder set. The control's current tuner and decoder are set
// first, because the selection call is given no decoder set of its own. The invoked state is
// recorded just when the selection was accepted, and the caller aborts its request on false.
bool TunerManager::activateService(int service, int tuner, DecoderSet set) {
    if (getTuner() == nullptr || tunerApp() == nullptr) return false;
    m_control.selectTuner(tuner);
    m_control.selectVideoDecoder(set);
    if (!getTuner()->selectPreAuthorisedService(tunerApp()->serviceStatusTarget(), info(tuner), service)) return false;
    notifyServiceSelectionInvoked(tuner, service, set);
    return true;
}

// ---- the request queue -----------------------------------------------------------------------

bool TunerManager::selectServiceForDisplay(int viewIndex, bool mainDisplay, bool noPasswordSkipping, ServiceListView* view,
                                           AuthorisationMethod* method) {
    // Turns a position in a view into an index of the service list, since the queue works with
    // list indexes. An empty service list counts as success with nothing to do; a position outside
    // the view is refused.
    if (serviceList() == nullptr || getTuner() == nullptr) return false;
    if (serviceList()->isEmpty()) return true;
    if (view == nullptr) view = getTuner()->getCurrentView();
    if (view == nullptr || viewIndex < 0 || viewIndex >= view->size()) return false;
    const int service = view->getUIServiceListIndex(viewIndex);
    if (service == -1) return false;
    // Updated before the request is worked, so that further channel steps start from the new
    // choice while the tuner is still moving. processSelectService() takes it back if no tuner can
    // be had or the viewer is refused.
    if (mainDisplay && valid(m_tunerForMainDisplayNavigation)) info(m_tunerForMainDisplayNavigation).notifyServiceSelected(service);
    return requestServiceSelect(service, mainDisplay ? DECODER_SET_MAIN : DECODER_SET_SECOND, noPasswordSkipping, method);
}

// Tunes a service in the background. Unlike selectServiceForDisplay() it leaves the navigation
// record alone, so the viewer's place in the channel list does not move.
bool TunerManager::selectServiceWithoutDisplay(int viewIndex, ServiceListView* view) {
    if (serviceList() == nullptr || getTuner() == nullptr) return false;
    if (serviceList()->isEmpty()) return true;
    if (view == nullptr) view = getTuner()->getCurrentView();
    const int service = view != nullptr && viewIndex >= 0 && viewIndex < view->size() ? view->getUIServiceListIndex(viewIndex) : -1;
    return requestServiceSelect(service, DECODER_SET_NONE, true, nullptr);
}

// A new selection takes the place of one still waiting, so quick channel changes do not pile up:
// with "select 5" and "stop recording" queued, "select 9" leaves "stop recording" and "select 9".
// The method pointer is kept in the request and used when it is worked, so what it points to must
// last that long.
bool TunerManager::requestServiceSelect(int serviceIndex, DecoderSet set, bool noPasswordSkipping, AuthorisationMethod* method) {
    std::unique_ptr<TunerRequestData> request(new TunerRequestData(TunerRequestData::SELECT_SERVICE));
    request->serviceIndex = serviceIndex;
    request->decoderSet = set;
    request->noPasswordSkipping = noPasswordSkipping;
    request->authorisationMethod = method;
    bool removedHead = false;
    for (size_t i = 0; i < m_requestQueue.size(); ++i) {
        if (m_requestQueue[i]->type != TunerRequestData::SELECT_SERVICE) continue;
        // The head is being worked further up the call stack, for instance inside a PIN prompt,
        // and that pass counts on it staying in the queue. The new selection is queued behind it.
        if (i == 0 && m_processingRequest) continue;
        trace_output(&s_tracer, 3, 1, 0, trace_string("select of %d replaced by %d\n", m_requestQueue[i]->serviceIndex, serviceIndex));
        removedHead = i == 0;
        m_requestQueue.erase(m_requestQueue.begin() + static_cast<std::ptrdiff_t>(i));
        break;
    }
    m_requestQueue.push_back(std::move(request));
    // Removing the head also removes what the running timer was waiting for. Working the queue now
    // cancels that timer and starts the next request, which would otherwise wait for an unrelated
    // message.
    if (m_requestQueue.size() == 1 || removedHead) {
        m_processingRequest = false;
        processRequestQueue();
    }
    return true;
}

// Works the request at once if it is alone, so its first steps may already be done when this
// returns. Otherwise it waits for its turn; the loop in processRequestQueue() reaches it when the
// requests before it have ended.
void TunerManager::appendRequest(std::unique_ptr<TunerRequestData> request) {
    m_requestQueue.push_back(std::move(request));
    if (m_requestQueue.size() == 1) processRequestQueue();
}

bool TunerManager::requestServiceDeselect(int tuner, CompletionAction action) {
    std::unique_ptr<TunerRequestData> request(new TunerRequestData(TunerRequestData::DESELECT_SERVICE));
    request->tunerId = tuner;
    request->completionAction = action;
    appendRequest(std::move(request));
    return true;
}

// The tuner is fixed when the request is made, not when it is worked, so a later change of the
// main picture does not redirect the deselection. False, with nothing queued, when that picture
// has no tuner.
bool TunerManager::requestServiceDeselect(bool primary) {
    const int tuner = primary ? m_primaryVideoTunerId : getSecondaryVideoTunerId();
    return tuner != -1 && requestServiceDeselect(tuner, COMPLETION_NOTHING);
}

bool TunerManager::requestPIPSwap() {
    if (!m_app.isPIPShowing() || m_primaryVideoTunerId == -1 || getSecondaryVideoTunerId() == -1) return false;
    std::unique_ptr<TunerRequestData> request(new TunerRequestData(TunerRequestData::SWAP_PIP));
    // The request keeps the tuner that is to become the main one. The secondary id itself changes
    // while the swap is under way, so it could not be read again in later passes.
    request->tunerId = getSecondaryVideoTunerId();
    appendRequest(std::move(request));
    return true;
}


// Works heads until one has to wait or the queue is empty. Each wait starts the timer afresh, so
// the time-out measures the time since the last pass and not the age of the request.
void TunerManager::processRequestQueue() {
    // A prompt opened by a pass runs its own message loop, which can bring status messages back
    // here. Working the head a second time inside its own pass would repeat its steps.
    if (m_processingRequest) return;
    if (m_timerRunning) {
        m_app.cancelRequestTimer();
        m_timerRunning = false;
    }
    while (!m_requestQueue.empty()) {
        m_processingRequest = true;
        processFirstItem();
        // Completing or aborting the head clears the flag and the loop goes on to the next one. A
        // flag still set means that the pass issued a step, or found one outstanding, and
        // returned.
        if (m_processingRequest) break;  // the head waits for an answer
    }
    // The flag marks a pass in progress, not a waiting head. Cleared here, it lets the next
    // message or time-out work the head again.
    m_processingRequest = false;
    if (m_requestQueue.empty()) {
        onQueueEmpty();
        return;
    }
    // A recording that the DVR was not yet ready for has its own time-out, after which it is tried
    // again instead of being aborted.
    const bool retry = m_requestQueue.front()->type == TunerRequestData::RECORD_SERVICE && m_recordRetryPending;
    m_app.startRequestTimer(retry ? RECORD_RETRY_TIMEOUT_MS : REQUEST_TIMEOUT_MS);
    m_timerRunning = true;
}

void TunerManager::processFirstItem() {
    TunerRequestData& head = *m_requestQueue.front();
    trace_output(&s_tracer, 3, 1, 0, trace_string("working \"%s\"\n", TunerRequestData::typeName(head.type)));
    // A recording and a review buffer start keep what they decided in the queued request; the
    // other kinds are worked on a copy.
    if (head.type == TunerRequestData::RECORD_SERVICE) return processRecordService(head);
    // These two requests are passed by reference to the queued object, so their methods have to
    // return straight after completing or aborting, which destroys it.
    if (head.type == TunerRequestData::START_REVIEW_BUFFER_RECORD) return processStartReviewBufferRecord(head);
    // Ending a request erases it from the queue, and a nested message loop may change the queue as
    // well. The copy keeps the data readable for the rest of the pass.
    const TunerRequestData request = head;
    switch (request.type) {
        case TunerRequestData::SELECT_SERVICE: processSelectService(request); break;
        case TunerRequestData::DESELECT_SERVICE: processDeselectService(request); break;
        case TunerRequestData::STOP_RECORD: processStopRecord(request); break;
        case TunerRequestData::START_PLAYBACK: processStartPlayback(request); break;
        case TunerRequestData::STOP_PLAYBACK: processStopPlayback(request); break;
        case TunerRequestData::CHANGE_PLAYBACK_SPEED: processChangePlaybackSpeed(request); break;
        case TunerRequestData::STOP_REVIEW_BUFFER_RECORD: processStopReviewBufferRecord(request); break;
        case TunerRequestData::START_REVIEW_BUFFER_PLAYBACK: processStartReviewBufferPlayback(request); break;
        case TunerRequestData::STOP_REVIEW_BUFFER_PLAYBACK: processStopReviewBufferPlayback(request); break;
        case TunerRequestData::SWAP_PIP: processSwapPIP(request); break;
        default: abortCurrentRequest(); break;
    }
}

// Removes the head and clears the flag, which tells processRequestQueue() to go on with the next
// request. It does not start that request itself.
void TunerManager::completeCurrentRequest() {
    if (!m_requestQueue.empty()) m_requestQueue.erase(m_requestQueue.begin());
    m_processingRequest = false;
}

// Undoes what the failed head left behind, by type, and then removes it. The request reference
// stays usable until completeCurrentRequest() at the end, so the clean-up has to come before that
// call.
void TunerManager::abortCurrentRequest() {
    if (m_requestQueue.empty()) return;
    const TunerRequestData& request = *m_requestQueue.front();
    trace_output(&s_tracer, 2, 1, 0, trace_string("\"%s\" aborted\n", TunerRequestData::typeName(request.type)));
    switch (request.type) {
        case TunerRequestData::RECORD_SERVICE:
            abortRecordRequest(request);
            break;
        case TunerRequestData::SELECT_SERVICE:
            for (auto& tuner : m_tunerInfo) {
                TunerStatus& status = *tuner->status();
                // The requested service returns to the one the tuner was last told to show, so
                // that the channel list does not stay on a service that was not reached.
                if (inList(status.getInvokedServiceIndex())) tuner->setRequestedService(status.getInvokedServiceIndex());
                // With a poor signal, decoders that were asked for may not be reported. Setting
                // the invoked set back to none makes the two halves agree again, so that
                // awaitingDecoderChange() does not hold up the requests behind this one.
                if (m_app.signalStrenghIsPoor() && status.getInvokedDecoderSet() == request.decoderSet &&
                    status.getNotifiedDecoderSet() == DECODER_SET_NONE)
                    status.notifyDecoderChangeInvoked(DECODER_SET_NONE);
            }
            // The loop changes the tuner status directly, past notifyDecoderChangeInvoked() of
            // this class, so the tuner ids must be derived again before the navigation tuner is
            // set from them.
            recomputeVideoTuners();
            setTunerForMainDisplayNavigation(m_lastSelectedPrimaryVideoTunerId);
            break;
        case TunerRequestData::STOP_RECORD:
            m_app.showTunerPrompt(STOP_RECORD_FAILED_STRING, AnyDvrTunerApp::PROMPT_INFORMATION, 8);
            break;
        case TunerRequestData::START_REVIEW_BUFFER_RECORD:
            recordingFailed(TunerStatus::REVIEW_BUFFER_REMINDER);
            break;
        default:
            break;
    }
    // Cleared for every kind of request: a flag left set would make a later playback request wait
    // for an answer to a step that has been given up.
    m_awaitingPlayback = false;
    m_playbackStopping = false;
    m_app.watchingLightsOff();
    completeCurrentRequest();
}

// Requests leave the control pointing at whichever tuner and decoder they used last. It is pointed
// back at the main picture before the DVR helper hears that the manager is idle, as the helper may
// queue work of its own.
void TunerManager::onQueueEmpty() {
    if (m_lastSelectedPrimaryVideoTunerId != -1) {
        m_control.selectVideoDecoder(DECODER_SET_MAIN);
        m_control.selectTuner(m_lastSelectedPrimaryVideoTunerId);
    }
    if (m_dvrHelper != nullptr) m_dvrHelper->onTunerManagerIdle();
}

void TunerManager::onRequestTimeout() {
    m_timerRunning = false;
    if (m_requestQueue.empty()) return;
    TunerRequestData& head = *m_requestQueue.front();
    const bool record = head.type == TunerRequestData::RECORD_SERVICE;
    // A recording that times out is marked so that abortRecordRequest() gives it to the helper for
    // another try instead of deleting its booking. An instant recording's booking is deleted even
    // so.
    if (record) head.retryMarked = true;
    // A pending retry is the one case in which a time-out does not abort the head: the queue is
    // worked again, and the DVR is asked a second time.
    if (!(record && m_recordRetryPending)) {
        // Set during the abort so that messages arriving through a prompt do not start another
        // pass on the head being removed. completeCurrentRequest() clears it again.
        m_processingRequest = true;
        abortCurrentRequest();
    }
    // A retried start works with the retry still pending, so that a second refusal clears it
    // (and the next wait is the full one) instead of setting it again.
    processRequestQueue();
    m_recordRetryPending = false;
}

// Brings a service to a decoder set over several passes: stop a played recording, pick a tuner,
// authorise, stop a review buffer in the way, free the main decoders on the other tuner, then tune
// or just move decoders. Each step that needs an answer returns with the request still queued, and
// the next status or DVR message starts from the top with the new state.
void TunerManager::processSelectService(const TunerRequestData& request) {
    const int service = request.serviceIndex;
    const DecoderSet set = request.decoderSet;
    // A recording being played stops before the main picture shows a service.
    if (m_control.hasDvr() && isInPlayback() && !m_playbackIsForTimeshift && set == DECODER_SET_MAIN) {
        // The stop is asked for once; later passes just wait. The DVR's report of the stop clears
        // m_playbackStopping and works the queue again.
        if (!m_playbackStopping) {
            if (!m_control.stopPlayback()) {
                abortCurrentRequest();
                return;
            }
            m_playbackStopping = true;
        }
        return;
    }
    const int tuner = chooseTunerForServiceSelect(service, set);
    if (!valid(tuner)) {
        // The prompt names the tuners held: two recordings with two tuners, one with one.
        m_app.showTunerPrompt(m_numberOfTuners == 2 ? TUNERS_LOCKED_STRING : TUNER_LOCKED_STRING, AnyDvrTunerApp::PROMPT_OK, 0);
        if (set == DECODER_SET_MAIN && valid(m_tunerForMainDisplayNavigation)) {
            ServiceNavigationInfo& navigation = info(m_tunerForMainDisplayNavigation);
            // Takes back the step that selectServiceForDisplay() made in advance, so that the
            // navigation and the front panel show the earlier service again.
            navigation.notifyServiceSelected(navigation.getPreviousService());
            m_app.showServiceOnFrontPanel(navigation.getRequestedService());
        }
        abortCurrentRequest();
        return;
    }
    // Has to come before authorisation, which works on this tuner's record: the viewer's new
    // choice is copied there from the previous navigation tuner.
    if (set == DECODER_SET_MAIN) setTunerForMainDisplayNavigation(tuner);
    m_app.adviseTunersLockedOnServiceSelection();
    m_authorisationOnMainDisplay = set == DECODER_SET_MAIN;
    // Skipping is allowed just around the authorisation call and switched off straight after it,
    // so that the permission does not carry over to a later request.
    m_app.setPasswordSkippingAllowed(!request.noPasswordSkipping);
    ServiceListView* all = getTuner()->getAllServicesView();
    const int position = all != nullptr ? all->getViewIndex(service) : -1;
    const int authorisation = getTuner()->preAuthoriseServiceInView(info(tuner), position, all, request.authorisationMethod);
    m_app.setPasswordSkippingAllowed(false);
    // The viewer was refused. The requested service goes back to the last authorised one, and the
    // request is completed, not aborted, because nothing had been asked of the tuner for it.
    if (authorisation == AppTuner::REFUSED) {
        if (set == DECODER_SET_MAIN) {
            if (valid(m_lastSelectedPrimaryVideoTunerId)) {
                setTunerForMainDisplayNavigation(m_lastSelectedPrimaryVideoTunerId);
                ServiceNavigationInfo& navigation = info(m_lastSelectedPrimaryVideoTunerId);
                navigation.setRequestedService(navigation.getLastAuthorisedUIService());
            }
        } else if (valid(getSecondaryVideoTunerId())) {
            ServiceNavigationInfo& navigation = info(getSecondaryVideoTunerId());
            navigation.setRequestedService(navigation.getLastAuthorisedUIService());
        }
        completeCurrentRequest();
        return;
    }
    if (authorisation != AppTuner::AUTHORISED && authorisation != AppTuner::NO_AUTHORISATION_NEEDED) {
        completeCurrentRequest();
        return;
    }
    // The main picture leaves a review buffer recording another service: it stops first.
    if (m_control.hasDvr() && set == DECODER_SET_MAIN) {
        int holder = -1;
        // A review buffer on the chosen tuner may stay if it already records the wanted service.
        // One on the other tuner has to stop in any case, since the main picture is leaving it.
        if (isTunerTimeshiftRecording(tuner) && getNotifiedServiceIndex(tuner) != service) holder = tuner;
        else if (m_numberOfTuners == 2 && isTunerTimeshiftRecording(otherTuner(tuner))) holder = otherTuner(tuner);
        if (holder != -1) {
            const int recording = info(holder).status()->getTimeshiftRecordingId();
            if (!m_control.stopRecording(recording)) return abortCurrentRequest();
            // The names belong to the buffer being stopped. The pass ends here, and DVR_STOPPED
            // brings the request back to go on with tuning.
            clearTimeshiftName();
            info(holder).status()->notifyTunerStoppingRecord(recording);
            return;
        }
    }
    const TunerStatus& status = *info(tuner).status();
    // All four values have to match. The invoked ones alone would end the request before the
    // picture is there, and the notified ones alone could be left from before a change still under
    // way.
    if (status.getNotifiedServiceIndex() == service && status.getNotifiedDecoderSet() == set && status.getInvokedServiceIndex() == service &&
        status.getInvokedDecoderSet() == set) {
        completeCurrentRequest();
        return;
    }
    // Once this request has asked for its service, a report of another service on these
    // decoders means another selection (the console's, say) has overtaken it: it ends rather
    // than take the picture back.
    if (request.selectionAsked && status.getInvokedServiceIndex() == service && status.getInvokedDecoderSet() == set &&
        status.getNotifiedServiceIndex() != -1 && status.getNotifiedServiceIndex() != service && status.getNotifiedDecoderSet() == set) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("select of %d overtaken by %d\n", service, status.getNotifiedServiceIndex()));
        // Takes the overtaking service into both records, so that the invoked and notified states
        // agree and no later request waits for the service that was given up.
        info(tuner).status()->notifyServiceSelectionInvoked(status.getNotifiedServiceIndex(), set);
        info(tuner).notifyServiceSelected(status.getNotifiedServiceIndex());
        completeCurrentRequest();
        return;
    }
    // One decoder move at a time: a step issued while another is unreported would be based on a
    // state that is about to change.
    if (awaitingDecoderChange(-1)) return;
    if (m_numberOfTuners == 2 && set == DECODER_SET_MAIN) {
        const int other = otherTuner(tuner);
        // The main decoders must leave the other tuner before this one can have them. The request
        // goes on when their release has been reported.
        if (info(other).status()->getNotifiedDecoderSet() == DECODER_SET_MAIN) {
            if (!releaseDecoders(other, true)) abortCurrentRequest();
            return;
        }
    }
    // If the tuner is already on the service, for example after a pre-tune without a picture, just
    // the decoders are moved and the tuner keeps its lock.
    const bool activate = !(status.getNotifiedServiceIndex() == service && status.getInvokedServiceIndex() == service);
    const bool moved = activate ? activateService(service, tuner, set) : allocateDecoders(tuner, set, true);
    if (!moved) {
        abortCurrentRequest();
        return;
    }
    // The head is still this selection unless a nested loop (a PIN entry) changed the queue.
    if (activate && !m_requestQueue.empty() && m_requestQueue.front()->type == TunerRequestData::SELECT_SERVICE &&
        m_requestQueue.front()->serviceIndex == service)
        m_requestQueue.front()->selectionAsked = true;
}

// Runs in passes: release the decoders, deselect the service once no decoders are reported, and
// carry out the completion action when the tuner reports no service. A tuner without a service
// goes straight to the last step.
void TunerManager::processDeselectService(const TunerRequestData& request) {
    const int tuner = request.tunerId;
    if (!valid(tuner)) {
        abortCurrentRequest();
        return;
    }
    if (!info(tuner).isServiceSelected()) {
        // A deselection ends in standby or the portal; the drive's format follows other stops.
        if (request.completionAction != COMPLETION_FORMAT_DRIVE) carryOut(request.completionAction);
        completeCurrentRequest();
        return;
    }
    // Waits for this tuner alone; a decoder move on the other one does not affect the deselection.
    if (awaitingDecoderChange(tuner)) return;
    if (info(tuner).status()->getNotifiedDecoderSet() == DECODER_SET_NONE) {
        if (!m_control.selectTuner(tuner) || !m_control.deselectService()) {
            abortCurrentRequest();
            return;
        }
        info(tuner).status()->notifyServiceDeselectionInvoked();
        return;
    }
    if (!releaseDecoders(tuner, true)) abortCurrentRequest();
}

// Exchanges the two pictures in steps, because a decoder set has to be free before the other tuner
// gets it. With tuner 1 requested: release tuner 1's second set, move tuner 0 from main to second,
// give tuner 1 the main set, and end when both reports agree. Which step comes next is read from
// the notified sets, so no progress is stored.
void TunerManager::processSwapPIP(const TunerRequestData& request) {
    const int t = request.tunerId;
    if (!valid(t) || m_numberOfTuners != 2) {
        abortCurrentRequest();
        return;
    }
    const int o = otherTuner(t);
    const TunerStatus& ts = *info(t).status();
    const TunerStatus& os = *info(o).status();
    if (ts.getInvokedDecoderSet() == DECODER_SET_MAIN && ts.getNotifiedDecoderSet() == DECODER_SET_MAIN &&
        os.getInvokedDecoderSet() == DECODER_SET_SECOND && os.getNotifiedDecoderSet() == DECODER_SET_SECOND) {
        if (tunerApp() != nullptr) tunerApp()->pushFrontNavigation(CHANNEL_BANNER_NAVIGATION);
        completeCurrentRequest();
        return;
    }
    // The tuner that gives up the main picture may still feed the review buffer. That recording
    // stops first, and the swap goes on after DVR_STOPPED.
    if (os.isTimeshiftRecording()) {
        if (!m_control.stopRecording(os.getTimeshiftRecordingId())) abortCurrentRequest();
        return;
    }
    if (awaitingDecoderChange(-1)) return;
    bool done = true;
    if (ts.getNotifiedDecoderSet() == DECODER_SET_SECOND) {
        done = releaseDecoders(t, true);
    } else if (os.getNotifiedDecoderSet() == DECODER_SET_MAIN) {
        done = allocateDecoders(o, DECODER_SET_SECOND, true);
        if (done) m_app.updatePIP();
    } else {
        done = allocateDecoders(t, DECODER_SET_MAIN, true);
        if (done) {
            // Copied before the exchange, since the first copyDetails() overwrites it.
            // m_tunerForMainDisplayNavigation is set directly because its setter would copy the
            // details one way and not exchange them.
            const ServiceNavigationInfo saved = info(t);
            m_tunerForMainDisplayNavigation = t;
            info(t).copyDetails(info(o));
            info(o).copyDetails(saved);
        }
    }
    if (!done) abortCurrentRequest();
}

// Records the report first and then works the queue, so that the waiting head sees the new state.
// A failed presentation on the tuner of a waiting recording also ends that recording request.
void TunerManager::onServiceStatus(const UIServiceStatusMessage& message) {
    const int status = message.id();
    if (status >= 1 && status <= 5) {
        updateServiceStatus(message);
        processRequestQueue();
        return;
    }
    if (status != STATUS_PRESENTATION_FAILED) return;
    updateServiceStatus(message);
    if (!m_requestQueue.empty()) {
        TunerRequestData& head = *m_requestQueue.front();
        if (head.type == TunerRequestData::RECORD_SERVICE && head.tunerId == message.tunerDeviceId()) {
            // Nobody may be watching a timed recording start, so it is marked for another try; for
            // an instant recording the viewer is told at once. If the reminder is gone, the
            // request is aborted without either.
            if (m_dvrHelper != nullptr && m_dvrHelper->reminderExists(head.reminderId)) {
                if (m_dvrHelper->reminderBelongsToInstantRecord(head.reminderId)) {
                    m_app.showJoinedTunerPrompt(UNABLE_TO_RECORD_STRING, SIGNAL_TOO_WEAK_STRING, AnyDvrTunerApp::PROMPT_INFORMATION, 0);
                } else {
                    head.retryMarked = true;
                }
            }
            // A successful abort has already worked the queue, so a second run is not needed.
            if (abortHeadOnAnswer()) return;
        }
    }
    processRequestQueue();
}

// A failure heard while the head waits aborts it and works the queue. Heard from inside the
// head's own pass (a modal prompt's loop there), the head is left to that pass or to its time-out:
// aborting it then would delete the request the pass is still working on.
bool TunerManager::abortHeadOnAnswer() {
    if (m_processingRequest) return false;
    // While this is set, processRequestQueue() calls from the abort's own prompts return at once.
    // Completing the request clears it, so the call below does run.
    m_processingRequest = true;
    abortCurrentRequest();
    processRequestQueue();
    return true;
}

// ---- recording requests and DVR messages ----------------------------------------------------

bool TunerManager::reminderExists(int reminderId) const {
    IVRAReminder reminder;
    return m_control.hasReminderManager() && m_control.getReminder(reminderId, reminder);
}

bool TunerManager::belongsToInstantRecord(int reminderId) const {
    return m_dvrHelper != nullptr && m_dvrHelper->reminderBelongsToInstantRecord(reminderId);
}

void TunerManager::recordingFailed(int reminderId) {
    if (m_dvrHelper != nullptr) m_dvrHelper->notifyRecordingFailed(reminderId);
}

// Gives 0 when no review buffer records. m_timeshiftTunerId is set when the DVR reports the start,
// so a buffer still being started gives 0 too.
int TunerManager::timeshiftRecordingId() const {
    const TunerStatus* status = tunerStatus(m_timeshiftTunerId);
    return status != nullptr && status->isTimeshiftRecording() ? status->getTimeshiftRecordingId() : 0;
}

// Stops the running review buffer recording; false when the DVR refuses.
bool TunerManager::stopReviewBuffer() {
    const int recording = timeshiftRecordingId();
    if (!m_control.stopRecording(recording)) return false;
    clearTimeshiftName();
    // Marks the stop as asked for, which isStoppingRecord() then reports, so that later passes
    // wait for the DVR and do not ask again.
    if (TunerStatus* status = tunerStatus(m_timeshiftTunerId)) status->notifyTunerStoppingRecord(recording);
    return true;
}

// Queues a recording with no tuner chosen; processRecordService() chooses it when the request is
// worked, since the tuners may be in other use by then. Without a DVR it returns true and queues
// nothing.
bool TunerManager::requestServiceRecord(int serviceIndex, int reminderId, const IVRAReminder*) {
    if (!m_control.hasDvr()) return true;
    std::unique_ptr<TunerRequestData> request(new TunerRequestData(TunerRequestData::RECORD_SERVICE));
    request->serviceIndex = serviceIndex;
    request->reminderId = reminderId;
    appendRequest(std::move(request));
    return true;
}

// Refuses ids that no tuner holds. The erase wish travels with the request, because the recording
// can be erased just after it has stopped, which is a later pass.
bool TunerManager::requestRecordStop(int recordingId, bool erase) {
    const int tuner = getTunerFromRecordingId(recordingId);
    if (tuner == -1) return false;
    std::unique_ptr<TunerRequestData> request(new TunerRequestData(TunerRequestData::STOP_RECORD));
    request->tunerId = tuner;
    request->recordingId = recordingId;
    request->eraseRecording = erase;
    appendRequest(std::move(request));
    return true;
}

int TunerManager::startDvrRecording(const IVRAReminder& reminder, unsigned timeslipSizeSecs, bool timeshift, const TunerRequestData& request) {
    if (!m_control.hasDvr()) return DVR_NO_INTERFACE;
    // A timer set by time alone has no programme name: the recording is named after its service,
    // so that the library, the banner and the archive have a name to show.
    if (!timeshift && reminder.m_eventName.isEmpty() && serviceList() != nullptr) {
        const int service = serviceList()->findHandle(reminder.serviceHandle());
        if (service >= 0) {
            // The name goes into a copy, so the booking itself keeps its empty name.
            IVRAReminder named(reminder);
            named.m_eventName = serviceList()->name(service);
            return m_control.startRecording(named, timeslipSizeSecs, request.tunerId, timeshift);
        }
    }
    return m_control.startRecording(reminder, timeslipSizeSecs, request.tunerId, timeshift);
}

// Builds a text of the form: unable to record, the programme name in quotes, a colon and the
// reason. The quoted part is left out when the reminder has no name, and a status not listed gets
// the general error text.
UString TunerManager::dvrRecordingFailureText(const IVRAReminder& reminder, int status) const {
    int reason = AN_ERROR_STRING;
    switch (status) {
        case DVR_ALREADY: reason = ALREADY_RECORDED_STRING; break;
        case DVR_NO_LOCK:
        case DVR_WEAK: reason = SIGNAL_TOO_WEAK_STRING; break;
        case DVR_NO_SERVICE: reason = NOT_INSTALLED_STRING; break;
        case DVR_NOTHING: reason = NOTHING_DETECTED_STRING; break;
        default: break;
    }
    UString text = m_app.tunerString(UNABLE_TO_RECORD_STRING);
    if (!reminder.m_eventName.isEmpty()) {
        text.append(" \"");
        text.append(reminder.m_eventName);
        text.append("\"");
    }
    text.append(": ");
    text.append(m_app.tunerString(reason));
    return text;
}

void TunerManager::reportDvrRecordingFailure(const IVRAReminder& reminder, int status) const {
    trace_output(&s_tracer, 2, 1, 0, trace_string("recording of reminder %d refused with %d\n", reminder.m_reminderId, status));
    // A timed recording's failure is shown too (it would otherwise go unnoticed), though not to a
    // box in standby.
    if (!belongsToInstantRecord(reminder.m_reminderId) && m_app.isInStandby()) return;
    m_app.showTunerText(dvrRecordingFailureText(reminder, status), AnyDvrTunerApp::PROMPT_INFORMATION, 0);
}

// Decides what becomes of the booking. It is deleted for an instant recording or when no retry was
// marked; a marked timed one goes to the helper to be tried again. If the reminder no longer
// exists, just the tuner's slot and the retry flag are cleared.
void TunerManager::abortRecordRequest(const TunerRequestData& request) {
    IVRAReminder reminder;
    if (m_control.hasReminderManager() && m_control.getReminder(request.reminderId, reminder)) {
        recordingFailed(request.reminderId);
        if (!request.retryMarked || belongsToInstantRecord(request.reminderId)) {
            m_control.deleteBookingByReminderId(request.reminderId);
        } else if (m_dvrHelper != nullptr) {
            m_dvrHelper->retryRecording(reminder);
        }
    }
    // Id 0 stands for the slot of a recording whose start has not been reported, so the tuner
    // stops counting as awaiting one.
    if (TunerStatus* status = tunerStatus(request.tunerId)) status->notifyRecordingStopped(0);
    m_recordRetryPending = false;
}

// Works a recording until the DVR reports it running: choose the tuner, free it, tune the service,
// make space, start, wait. Choices are written into the queued request so that later passes keep
// them. The reminder is read again in each pass, because it may be deleted while the request
// waits.
void TunerManager::processRecordService(TunerRequestData& request) {
    IVRAReminder reminder;
    const bool exists = m_control.hasReminderManager() && m_control.getReminder(request.reminderId, reminder);
    if (awaitingDecoderChange(-1)) {
        if (!exists) abortCurrentRequest();
        return;
    }
    // No tuner has been chosen yet. Once it has, this block is skipped, so the choice and the
    // questions in it are not repeated.
    if (!valid(request.tunerId)) {
        if (!exists) return abortCurrentRequest();
        if (isInTimeshiftedPlayback() && isRecordingForTimeshift()) {
            // Starting would cut the review buffer being played: ask first.
            int length = 0;
            int type = 0;
            int position = 0;
            int n = 0;
            // What is left of the buffer after the playing position: a length of 600 and a
            // position of 510 leave 90, shown in seconds, while 150 left is shown as 150 / 60 = 2
            // minutes. If the figures cannot be had, or nothing is left, 1 is shown.
            if (m_control.queryRecording(timeshiftRecordingId(), length, type) && m_control.queryPlaybackPosition(position)) n = length - position;
            if (n <= 0) n = 1;
            UString text = m_app.tunerString(PLAYBACK_LIMIT_STRING);
            text.append(UString::fromInt(n < 120 ? n : n / 60));
            text.append(m_app.tunerString(n < 120 ? SECONDS_START_STRING : MINUTES_START_STRING));
            if (m_app.askTunerQuestion(text, 0, 30, 0, 0) == AnyDvrTunerApp::ANSWER_SECOND) return abortCurrentRequest();
            const TunerStatus* status = tunerStatus(m_timeshiftTunerId);
            // The stop may have been asked for already, in an earlier pass or while the question
            // was open; then there is nothing to do but wait.
            if (status == nullptr || !status->isStoppingRecord(timeshiftRecordingId())) {
                if (!stopReviewBuffer()) {
                    request.retryMarked = true;
                    return abortCurrentRequest();
                }
            }
            // No tuner is stored yet, so when the buffer has stopped the choice is made afresh,
            // with its tuner available.
            return;
        }
        if (!isATunerFree() && !isRecordingForTimeshift()) {
            // With no tuner to be had, the helper keeps the reminder for a late start. The request
            // is completed, not aborted, as an abort would delete the booking.
            if (m_dvrHelper != nullptr) m_dvrHelper->queueReminderForLateStart(reminder);
            return completeCurrentRequest();
        }
        const int tuner = chooseTunerForServiceRecord(request.serviceIndex);
        if (!valid(tuner)) return abortCurrentRequest();
        request.tunerId = tuner;
        if (m_numberOfTuners == 2 && tuner == m_primaryVideoTunerId &&
            info(0).status()->getNotifiedServiceIndex() == info(1).status()->getNotifiedServiceIndex()) {
            // Both tuners show the service: the main picture moves to the other one first.
            request.decoderSet = DECODER_SET_NONE;
            // Remembered because the move takes two passes: the release here, and the allocation
            // to the other tuner in the block that tests this flag.
            request.displayMoved = true;
            if (!releaseDecoders(tuner, true)) abortCurrentRequest();
            return;
        }
        // A tuner that shows the main picture keeps showing while it records; otherwise the
        // recording runs without a picture.
        request.decoderSet = info(tuner).status()->getNotifiedDecoderSet() == DECODER_SET_MAIN ? DECODER_SET_MAIN : DECODER_SET_NONE;
    }
    const int tuner = request.tunerId;
    TunerStatus& status = *info(tuner).status();
    // Running: the DVR message of the start has filled in the slot's recording id.
    if (status.getNotifiedServiceIndex() == request.serviceIndex && status.isRecordingReminder(request.reminderId) &&
        status.getRecordingId(request.reminderId) != 0 && !status.isTimeshiftRecording()) {
        // This recording took the last place, so the lists are set up again and told that no tuner
        // is free.
        if (!isATunerFree() && !isRecordingForTimeshift()) {
            getTuner()->initialiseViews();
            getTuner()->setTunersFree(false);
            m_app.notifyTunersLocked();
        }
        // The reminder was deleted while the start was under way, so the recording is stopped
        // again. The stop is queued behind this request and is worked as soon as this one has been
        // completed.
        if (!exists) {
            const int recording = status.getRecordingId(request.reminderId);
            if (recording != 0) requestRecordStop(recording, false);
        }
        return completeCurrentRequest();
    }
    // If the start has already been asked for, the request waits even without its reminder, so
    // that the branch above can stop the recording once its id is known.
    if (!exists && !status.isAwaitingRecord()) return abortCurrentRequest();
    if (request.displayMoved) {
        const int other = otherTuner(tuner);
        if (!allocateDecoders(other, DECODER_SET_MAIN, true)) return abortCurrentRequest();
        setTunerForMainDisplayNavigation(other);
        request.displayMoved = false;
        return;
    }
    m_control.selectVideoDecoder(DECODER_SET_MAIN);
    // Asks just when the recording would change the picture the viewer is watching. The answer is
    // kept in the request, since later passes come through here again.
    if (m_app.isVideoShowing() && !request.proceedConfirmed && !m_app.isInStandby() && request.decoderSet == DECODER_SET_MAIN &&
        status.getInvokedServiceIndex() != request.serviceIndex) {
        const int answer = m_app.askTunerQuestion(m_app.tunerString(RECORDING_ABOUT_TO_START_STRING), 420, 20, PROCEED_STRING, CANCEL_STRING);
        if (answer == AnyDvrTunerApp::ANSWER_SECOND) return abortCurrentRequest();
        request.proceedConfirmed = true;
    }
    if (m_control.hasDvr() && isRecordingForTimeshift()) {
        // The review buffer gives way; a stop already asked is waited for, not asked again.
        const TunerStatus* holder = tunerStatus(m_timeshiftTunerId);
        // The review buffer has to be gone before the DVR is asked for this recording; DVR_STOPPED
        // starts the next pass.
        if (holder != nullptr && holder->isStoppingRecord(timeshiftRecordingId())) return;
        if (!stopReviewBuffer()) abortCurrentRequest();
        return;
    }
    if (status.getNotifiedServiceIndex() == request.serviceIndex && !awaitingServiceChange(tuner)) {
        if (status.getInvokedDecoderSet() != request.decoderSet) {
            // The decoders are about to show a service that was tuned without a picture, so the
            // viewer has to be authorised for it. If not, the recording goes ahead with no
            // picture.
            if (status.getNotifiedDecoderSet() == DECODER_SET_NONE && request.decoderSet != DECODER_SET_NONE) {
                ServiceListView* all = getTuner()->getAllServicesView();
                const int position = all != nullptr ? all->getViewIndex(request.serviceIndex) : -1;
                const int authorisation = getTuner()->preAuthoriseServiceInView(info(tuner), position, all, nullptr);
                if (authorisation != AppTuner::AUTHORISED && authorisation != AppTuner::NO_AUTHORISATION_NEEDED)
                    request.decoderSet = DECODER_SET_NONE;
            }
            // Tested again because a failed authorisation has just changed the wanted set, which
            // may now equal the invoked one.
            if (status.getInvokedDecoderSet() != request.decoderSet) {
                if (!allocateDecoders(tuner, request.decoderSet, true)) abortCurrentRequest();
                return;
            }
        }
        // The start has been asked for and the DVR has not answered. Asking again would start it
        // twice.
        if (status.isAwaitingRecord(request.reminderId)) return;
        if (m_dvrHelper != nullptr && !m_dvrHelper->makeSpaceForRecording(reminder)) {
            UString text = m_app.tunerString(CANNOT_RECORD_STRING);
            text.append(reminder.m_eventName);
            text.append(m_app.tunerString(NOT_ENOUGH_SPACE_STRING));
            m_app.showTunerText(text, AnyDvrTunerApp::PROMPT_INFORMATION, 8);
            recordingFailed(request.reminderId);
            // Lack of space will not pass by itself, so this instance of the reminder is removed;
            // the list is saved if anything was removed.
            if (m_dvrHelper->removeReminderInstance(request.reminderId)) m_control.saveReminders();
            return abortCurrentRequest();
        }
        const int result = startDvrRecording(reminder, 0, false, request);
        switch (result) {
            case DVR_STARTED:
                // Accepted, not yet running: the slot waits under the reminder id until
                // onDvrMessage() fills in the recording id.
                status.notifyTunerAwaitingRecord(request.reminderId);
                return;
            case DVR_NOT_YET:
                if (belongsToInstantRecord(request.reminderId)) {
                    // The first refusal sets the flag and gets the retry time-out; a refusal of
                    // that retry clears it, and the next time-out then aborts the request.
                    m_recordRetryPending = !m_recordRetryPending;
                    return;
                }
                m_recordRetryPending = false;
                reportDvrRecordingFailure(reminder, result);
                return abortCurrentRequest();
            case DVR_NO_LOCK:
            case DVR_WEAK:
            case DVR_NOTHING:
            case DVR_ERROR:
                // Refusals that may pass: the booking is kept and the recording tried again.
                m_recordRetryPending = false;
                reportDvrRecordingFailure(reminder, result);
                recordingFailed(request.reminderId);
                // The mark has to be set before the abort, which reads it to choose between a
                // retry and deleting the booking.
                request.retryMarked = true;
                return abortCurrentRequest();
            default:
                m_recordRetryPending = false;
                reportDvrRecordingFailure(reminder, result);
                // This refusal sets no retry mark, so unless an earlier pass or a time-out marked
                // the request, the abort deletes the booking.
                return abortCurrentRequest();
        }
    }
    // The service is not on the tuner yet.
    DecoderSet set = request.decoderSet;
    if (m_app.isInStandby()) {
        // Nothing may appear on screen in standby, so the service is tuned without decoders. A
        // main picture that is not authorised is treated the same way just below.
        set = DECODER_SET_NONE;
    } else if (set == DECODER_SET_MAIN) {
        ServiceListView* view = getTuner()->getCurrentView();
        const int position = view != nullptr ? view->getViewIndex(request.serviceIndex) : -1;
        const int authorisation = getTuner()->preAuthoriseServiceInView(info(tuner), position, view, nullptr);
        if (authorisation != AppTuner::AUTHORISED && authorisation != AppTuner::NO_AUTHORISATION_NEEDED) set = DECODER_SET_NONE;
    }
    // Stored because later passes compare the tuner's invoked set with it; the old value would
    // make them move the decoders again.
    request.decoderSet = set;
    if (!activateService(request.serviceIndex, tuner, set)) {
        request.retryMarked = true;
        return abortCurrentRequest();
    }
    m_app.showServiceOnFrontPanel(request.serviceIndex);
}

void TunerManager::processStopRecord(const TunerRequestData& request) {
    TunerStatus* status = tunerStatus(request.tunerId);
    // Also the last pass of a normal stop: DVR_STOPPED has cleared the slot, so the tuner no
    // longer records the id. The erasure waits until here, when the recording has ended.
    if (status == nullptr || !status->isRecording(request.recordingId)) {
        if (request.eraseRecording) m_control.eraseRecording(request.recordingId);
        if (getTuner() != nullptr) getTuner()->setTunersFree(true);
        return completeCurrentRequest();
    }
    if (status->isStoppingRecord(request.recordingId)) return;
    if (!m_control.stopRecording(request.recordingId)) return abortCurrentRequest();
    if (m_app.isInStandby() && !m_app.isLowPowerAvailable()) m_control.stopHDD();
    status->notifyTunerStoppingRecord(request.recordingId);
}

// Called on the DVR's report of a stop. An id that no tuner holds is ignored, so a repeated report
// does no more.
void TunerManager::notifyRecordingStopped(int recordingId) {
    const int tuner = getTunerFromRecordingId(recordingId);
    if (tuner == -1) return;
    TunerStatus& status = *info(tuner).status();
    int reminderId = TunerStatus::REVIEW_BUFFER_REMINDER;
    if (status.isTimeshiftRecording() && status.getTimeshiftRecordingId() == recordingId) {
        m_timeshiftTunerId = -1;
    } else {
        // Read before notifyRecordingStopped() below, which gives up the slot that links the
        // recording to its reminder.
        reminderId = status.getReminderId(recordingId);
    }
    if (m_dvrHelper != nullptr && m_dvrHelper->removeReminderInstance(reminderId)) m_control.saveReminders();
    status.notifyRecordingStopped(recordingId);
}

// Turns the DVR's reports into state changes and runs the queue, so that waiting requests see the
// result. The message's reminder id links a start to the tuner that asked for it; from then on the
// recording id is used.
void TunerManager::onDvrMessage(const UIDvrMessage& message) {
    const int status = message.status();
    const int reminderId = message.event().m_reminderId;
    trace_output(&s_tracer, 3, 1, 0, trace_string("DVR status %d, recording %d, reminder %d\n", status, message.recordingId(), reminderId));
    const bool headRecordsThis = headIs(TunerRequestData::RECORD_SERVICE) && m_requestQueue.front()->recordingId == message.recordingId();
    switch (status) {
        case DVR_STARTED: {
            const int tuner = getTunerFromReminderId(reminderId);
            if (reminderId != -1 && tuner != -1) {
                info(tuner).status()->notifyTunerRecording(message.recordingId(), reminderId);
                if (reminderId == TunerStatus::REVIEW_BUFFER_REMINDER) {
                    // Set before the names are initialised, since initialiseTimeshiftName() looks
                    // up the service through this tuner and does nothing while it is -1.
                    m_timeshiftTunerId = tuner;
                    initialiseTimeshiftName();
                }
                processRequestQueue();
            } else if (m_dvrHelper != nullptr && (reminderId == TunerStatus::REVIEW_BUFFER_REMINDER || reminderExists(reminderId)) &&
                       m_control.stopRecording(message.recordingId())) {
                // A booked reminder's (or a review buffer's) start that no tuner holds is stopped
                // at once; its stop frees nothing here.
            } else {
                // Without the DVR helper the box's headless recorder records the reminders, and a
                // recording of no booked reminder is the console's: neither is the manager's to
                // stop, but its tuner records (as does one whose stop was refused), which the
                // manager must know before it moves that tuner or opens what a recording forbids.
                adoptUnaskedRecording(message.recordingId(), message.event());
                processRequestQueue();
            }
            return;
        }
        case DVR_STOPPED:
            notifyRecordingStopped(message.recordingId());
            processRequestQueue();
            return;
        case DVR_ALREADY:
        case DVR_NO_SERVICE:
            reportDvrRecordingFailure(message.event(), status);
            // An abort of the head has already told the helper through abortRecordRequest(), so it
            // is told here just when no abort took place.
            if (!headRecordsThis || !abortHeadOnAnswer()) recordingFailed(reminderId);
            return;
        case DVR_NO_LOCK:
        case DVR_WEAK:
        case DVR_NOTHING:
        case DVR_ERROR:
            // Refusals that may pass (11, an error, among them): the recording is tried again.
            reportDvrRecordingFailure(message.event(), status);
            if (headRecordsThis) {
                // Marked for a retry, the abort tells the helper and hands the reminder back (once;
                // unmarked it would delete the booking being retried).
                m_requestQueue.front()->retryMarked = true;
                abortHeadOnAnswer();
            } else {
                recordingFailed(reminderId);
                if (m_dvrHelper != nullptr) m_dvrHelper->retryRecording(message.event());
            }
            return;
        case DVR_TIMESLIP_FROZEN:
            if (message.timeslipRequestedSizeSecs() != 0) {
                m_control.cancelNowNextUpdateFilter();
                // Fixes the moment that getTimeshiftName() counts back from. With the buffer
                // frozen, counting from the moving clock would drift away from the picture. The
                // filter is cancelled so that no further programmes are entered meanwhile.
                m_timeslipReference = m_control.now();
            }
            return;
        case DVR_PLAYBACK_STARTED:
            m_playbackRecordingId = message.recordingId();
            m_awaitingPlayback = false;
            m_app.watchingLightsOff();
            processRequestQueue();
            return;
        case DVR_TIMESLIP_FOLLOWS:
            // The buffer moves again after a freeze. The name list is built anew, which also
            // clears the reference, so the clock counts once more.
            if (message.timeslipRequestedSizeSecs() != 0 && m_timeslipReference.cTime32() != 0) initialiseTimeshiftName();
            return;
        case DVR_PLAYBACK_STOPPED:
            // All playback state is cleared before the queue runs, because waiting stop, select
            // and start requests test these values in their next pass.
            m_playbackRecordingId = 0;
            m_playbackStopping = false;
            m_playbackIsForTimeshift = false;
            processRequestQueue();
            return;
        case DVR_PLAYBACK_FAILED:
        case DVR_PLAYBACK_ERROR:
            if (headIs(TunerRequestData::START_PLAYBACK) && m_requestQueue.front()->recordingId == message.recordingId()) abortHeadOnAnswer();
            return;
        default:
            return;
    }
}

// The slot counts the service the recording's event names: a console recording need not be of
// the service its tuner shows.
void TunerManager::adoptUnaskedRecording(int recordingId, const IVRAReminder& event) {
    // A start already entered in a slot is not entered again, so that one recording does not take
    // up two slots.
    if (isRecordingIdBeingRecorded(recordingId)) return;
    const int tuner = m_control.recordingTuner(recordingId);
    const int service = serviceList() != nullptr ? serviceList()->findHandle(event.serviceHandle()) : -1;
    if (!valid(tuner) || !info(tuner).status()->notifyUnaskedRecording(recordingId, event.m_reminderId, service)) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("recording %d runs on no tuner known here (tuner %d)\n", recordingId, tuner));
        return;
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("recording %d, not asked for, records on tuner %d\n", recordingId, tuner));
}

// True while a tuner, or with -1 any tuner, has been told to show one service and still reports
// another. A tuner told to deselect counts until its stop is reported.
bool TunerManager::awaitingServiceChange(int tuner) const {
    for (int t = 0; t < static_cast<int>(m_tunerInfo.size()); ++t) {
        if (tuner != -1 && t != tuner) continue;
        const TunerStatus& status = *info(t).status();
        if (status.getInvokedServiceIndex() != status.getNotifiedServiceIndex()) return true;
    }
    return false;
}

// Compares channels, not services, since a different service on the same channel needs no
// retuning. Tuners that have not reported a service are passed over.
bool TunerManager::isTransportStreamSelected(int serviceHandle) const {
    int channel = 0;
    if (!m_control.queryServiceChannel(serviceHandle, channel)) return false;
    for (int t = 0; t < static_cast<int>(m_tunerInfo.size()); ++t) {
        const int notified = info(t).status()->getNotifiedServiceIndex();
        int other = 0;
        if (inList(notified) && m_control.queryServiceChannel(handleOf(notified), other) && other == channel) return true;
    }
    return false;
}

// An event-based reminder (it follows a broadcast event) that starts within the next 90 s.
bool TunerManager::eventBasedReminderDueToFireShortly(const IVRAReminder& reminder, const DateTime& now) const {
    if (reminder.m_eventId == 0 || reminder.m_ignoreEventTracking) return false;
    const unsigned start = reminder.startTime().cTime32();
    // The first test also protects the unsigned subtraction, which would wrap to a huge value for
    // a start in the past. With now at 1000, a start at 1089 qualifies; 1000 and 1090 do not.
    return start > now.cTime32() && start - now.cTime32() < PRETUNE_AHEAD_SECS;
}

// Pre-tuning is pointless if a tuner is already on the stream, and it needs one that neither
// records nor drives a picture.
bool TunerManager::canPretune(const IVRAReminder& reminder) const {
    if (isTransportStreamSelected(reminder.serviceHandle())) return false;
    for (int t = 0; t < static_cast<int>(m_tunerInfo.size()); ++t) {
        if (!isTunerRecording(t) && info(t).status()->getNotifiedDecoderSet() == DECODER_SET_NONE) return true;
    }
    return false;
}

void TunerManager::onCheckPretuneNeededForRecording() {
    if (m_control.hasReminderManager() && !m_app.isScanningServices() && serviceList() != nullptr) {
        const DateTime now = m_control.now();
        const int total = m_control.reminderCount();
        for (int i = 0; i < total; ++i) {
            IVRAReminder reminder;
            if (!m_control.getReminderByIndex(i, reminder)) continue;
            if (!eventBasedReminderDueToFireShortly(reminder, now) || !canPretune(reminder)) continue;
            const int service = serviceList()->findHandle(reminder.serviceHandle());
            if (service == -1) continue;
            trace_output(&s_tracer, 3, 1, 0, trace_string("pre-tuning to %d for reminder %d\n", service, reminder.m_reminderId));
            // Queued as a selection without decoders, so the picture does not change. Once the
            // tuner reports the service, canPretune() is false for this reminder and the next
            // period does not ask again.
            requestServiceSelect(service, DECODER_SET_NONE, true, nullptr);
            // One reminder per period: a second selection would replace the first in the queue if
            // that one were still waiting.
            break;
        }
    }
    // Started again on every run, also during a scan or without reminders; without this the checks
    // would end.
    m_app.startPretuneTimer(PRETUNE_PERIOD_MS);
}

bool TunerManager::isInPlaybackOnRadioService() const {
    if (!isInPlayback() || !m_control.hasDvr()) return false;
    int length = 0;
    int type = 0;
    return m_control.queryRecording(m_playbackRecordingId, length, type) && type == 2;
}

// Looks through the recording slots of each recording tuner, passing over empty ones (-1) and the
// review buffer, which has no booking. The recording id is written just when one is found.
bool TunerManager::isARecordingInItsLateGuardPeriod(int& recordingId) const {
    if (m_dvrHelper == nullptr) return false;
    for (int t = 0; t < static_cast<int>(m_tunerInfo.size()); ++t) {
        if (!isTunerRecording(t)) continue;
        const TunerStatus& status = *info(t).status();
        for (int slot = 0; slot < m_maxRecordingsPerTuner; ++slot) {
            const int reminder = status.getReminderIdByIndex(slot);
            if (reminder == -1 || reminder == TunerStatus::REVIEW_BUFFER_REMINDER) continue;
            if (m_dvrHelper->reminderInLateGuardPeriod(reminder)) {
                recordingId = status.getRecordingIdByIndex(slot);
                return true;
            }
        }
    }
    return false;
}

// Treats a series and its instances as one. If instance 57 belongs to series 40, a question about
// 57 first looks for 40 and then for any instance whose booking value is 40, so a recording of its
// sibling 58 is found as well. A reminder that neither repeats nor is an instance gives false, and
// tuner is left as it was.
bool TunerManager::isInstanceOfRepeatReminderBeingRecorded(int reminderId, int& tuner) const {
    IVRAReminder reminder;
    if (!m_control.hasReminderManager() || !m_control.getReminder(reminderId, reminder)) return false;
    const bool repeats = reminder.m_repeatFrequency != IVRAReminder::ONCE;
    const bool instance = (reminder.m_bookingFlags & 0x30u) != 0;
    if (!repeats && !instance) return false;
    // An instance names its series in its booking value.
    const int sought = repeats ? reminder.m_reminderId : reminder.m_bookingValue;
    if (isReminderIdBeingRecorded(sought)) {
        tuner = getTunerFromReminderId(sought);
        return true;
    }
    const int total = m_control.reminderCount();
    for (int i = 0; i < total; ++i) {
        IVRAReminder other;
        if (!m_control.getReminderByIndex(i, other)) continue;
        if ((other.m_bookingFlags & 0x30u) == 0 || other.m_bookingValue != sought) continue;
        if (isReminderIdBeingRecorded(other.m_reminderId)) {
            tuner = getTunerFromReminderId(other.m_reminderId);
            return true;
        }
    }
    return false;
}

void TunerManager::onReminderChanged(int oldReminderId, const IVRAReminder& reminder) {
    const int tuner = getTunerFromReminderId(oldReminderId);
    if (tuner != -1 && reminder.m_reminderId != oldReminderId) info(tuner).status()->notifyReminderIdChanged(reminder.m_reminderId);
}

// ---- playback and the review buffer ---------------------------------------------------------

bool TunerManager::requestPlaybackStart(int recordingId, int startPosition) {
    // Set when the request is made, ahead of any request still in front of it in the queue, and
    // again when it is worked; processStopPlayback() clears it.
    m_playbackToBeProcessed = true;
    std::unique_ptr<TunerRequestData> request(new TunerRequestData(TunerRequestData::START_PLAYBACK));
    request->recordingId = recordingId;
    request->startPosition = startPosition;
    appendRequest(std::move(request));
    return true;
}

bool TunerManager::requestPlaybackStop(CompletionAction action) {
    std::unique_ptr<TunerRequestData> request(new TunerRequestData(TunerRequestData::STOP_PLAYBACK));
    request->completionAction = action;
    appendRequest(std::move(request));
    return true;
}

bool TunerManager::requestPlaybackSpeedChange(int speed) {
    std::unique_ptr<TunerRequestData> request(new TunerRequestData(TunerRequestData::CHANGE_PLAYBACK_SPEED));
    request->speed = speed;
    appendRequest(std::move(request));
    return true;
}

bool TunerManager::requestReviewBufferRecordStart() {
    appendRequest(std::unique_ptr<TunerRequestData>(new TunerRequestData(TunerRequestData::START_REVIEW_BUFFER_RECORD)));
    return true;
}

bool TunerManager::requestReviewBufferRecordStop(CompletionAction action) {
    std::unique_ptr<TunerRequestData> request(new TunerRequestData(TunerRequestData::STOP_REVIEW_BUFFER_RECORD));
    request->completionAction = action;
    appendRequest(std::move(request));
    return true;
}

bool TunerManager::requestReviewBufferPlaybackStart(int speed) {
    std::unique_ptr<TunerRequestData> request(new TunerRequestData(TunerRequestData::START_REVIEW_BUFFER_PLAYBACK));
    // Tuner and recording are taken from the review buffer as it is now. The start of playback
    // later uses this recording id, not whichever buffer runs by then.
    request->tunerId = m_timeshiftTunerId;
    request->recordingId = timeshiftRecordingId();
    request->speed = speed;
    request->waitPrompt = m_app.showWaitPrompt();
    appendRequest(std::move(request));
    return true;
}

bool TunerManager::requestReviewBufferPlaybackStop(CompletionAction action, int serviceIndex) {
    std::unique_ptr<TunerRequestData> request(new TunerRequestData(TunerRequestData::STOP_REVIEW_BUFFER_PLAYBACK));
    // If the review buffer has already gone, the last main picture's tuner is used to bring the
    // live picture back.
    request->tunerId = m_timeshiftTunerId != -1 ? m_timeshiftTunerId : m_lastSelectedPrimaryVideoTunerId;
    request->completionAction = action;
    request->serviceIndex = serviceIndex;
    appendRequest(std::move(request));
    return true;
}

// Turns subtitles on again just if a pause in this class turned them off, so a viewer who had them
// off does not get them.
void TunerManager::restoreSubtitles() {
    if (!m_subtitlesSuppressed) return;
    m_app.setSubtitlesOn(true);
    m_subtitlesSuppressed = false;
}

// Frees the main decoders on all tuners, one pass at a time, before asking the DVR to play. The
// request stays queued until DVR_PLAYBACK_STARTED has set the recording id, and the next pass
// completes it. If another recording is being played the request is aborted, so callers have to
// stop that one first.
void TunerManager::processStartPlayback(const TunerRequestData& request) {
    m_playbackToBeProcessed = true;
    if (isInPlayback()) {
        if (m_playbackRecordingId == request.recordingId) return completeCurrentRequest();
        return abortCurrentRequest();
    }
    if (awaitingDecoderChange(-1)) return;
    for (int t = 0; t < static_cast<int>(m_tunerInfo.size()); ++t) {
        const TunerStatus& status = *info(t).status();
        // A service selected around this manager (the test console's "SERVICE" goes to the
        // control task itself) holds the main decoders as well, and the module cannot have them
        // until it lets them go: its selection is taken as the one invoked, so that its release
        // is asked for and waited for as a selection of the manager's own would be.
        if (status.getNotifiedDecoderSet() == DECODER_SET_MAIN && status.getNotifiedServiceIndex() != -1 &&
            (status.getInvokedDecoderSet() != DECODER_SET_MAIN || status.getInvokedServiceIndex() != status.getNotifiedServiceIndex())) {
            trace_output(&s_tracer, 3, 1, 0, trace_string("tuner %d shows service %d, not selected here: its decoders are released\n", t,
                                                          status.getNotifiedServiceIndex()));
            notifyServiceSelectionInvoked(t, status.getNotifiedServiceIndex(), DECODER_SET_MAIN);
        }
        if (status.getInvokedDecoderSet() == DECODER_SET_MAIN && status.getInvokedServiceIndex() != -1) {
            if (!releaseDecoders(t, true)) abortCurrentRequest();
            // Waits for the release to be reported. The next pass runs the loop again and finds
            // the tuner without the main set, or goes on with the other tuner.
            return;
        }
    }
    // The start has been asked for; without this test each status message in the meantime would
    // ask for it again.
    if (m_awaitingPlayback) return;
    if (!m_control.startPlayback(request.recordingId, 1000, request.startPosition)) {
        abortCurrentRequest();
        // Pushed after the abort so that the viewer gets back to the list of recordings when
        // playback cannot start.
        if (tunerApp() != nullptr) tunerApp()->pushFrontKeyPress(PLAYLIST_KEY);
        return;
    }
    m_awaitingPlayback = true;
    m_app.watchingLightOn();
}

// Asks for the stop in one pass and completes in a later one, when playback is reported as ended.
// If nothing is playing it completes at once, and standby is the one action carried out.
void TunerManager::processStopPlayback(const TunerRequestData& request) {
    m_playbackToBeProcessed = false;
    if (!isInPlayback()) {
        if (request.completionAction == COMPLETION_STANDBY) carryOut(COMPLETION_STANDBY);
        return completeCurrentRequest();
    }
    if (m_playbackStopping) return;
    if (!m_control.stopPlayback()) return abortCurrentRequest();
    m_playbackStopping = true;
    restoreSubtitles();
}

void TunerManager::processChangePlaybackSpeed(const TunerRequestData& request) {
    if (!m_control.hasDvr() || !m_control.setPlaybackSpeed(request.speed)) return abortCurrentRequest();
    if (request.speed == 0) {
        // Speed 0 is a pause: the subtitles are hidden and the fact is remembered for
        // restoreSubtitles(). If they were already off, nothing is remembered. Any other speed
        // brings them back.
        if (m_app.areSubtitlesOn()) {
            m_app.setSubtitlesOn(false);
            m_subtitlesSuppressed = true;
        }
    } else {
        restoreSubtitles();
    }
    completeCurrentRequest();
}

// Starts the review buffer on the tuner that shows the main picture. The conditions are tested in
// the first pass alone, while no tuner is stored; later passes bring the service and the main
// decoders to that tuner and then start the recording.
void TunerManager::processStartReviewBufferRecord(TunerRequestData& request) {
    if (!valid(request.tunerId)) {
        const int primary = m_primaryVideoTunerId;
        // valid(primary) comes before the uses of info(primary) and has to stay there, as the id
        // is -1 without a main picture. With two tuners both must be able to record.
        const bool allowed = !m_app.isInStandby() && !isInPlayback() && isATunerFree() && !isRecordingForTimeshift() && valid(primary) &&
                             info(primary).status()->getInvokedServiceIndex() != -1 &&
                             (m_numberOfTuners != 2 || canMakeRecording(otherTuner(primary))) && canMakeRecording(primary);
        if (!allowed) return abortCurrentRequest();
        request.tunerId = primary;
        request.serviceIndex = info(primary).status()->getNotifiedServiceIndex();
    }
    const int tuner = request.tunerId;
    TunerStatus& status = *info(tuner).status();
    // The DVR has reported the start, so this pass ends the request.
    if (status.isTimeshiftRecording()) return completeCurrentRequest();
    if (status.isAwaitingRecord()) return;
    if (status.isAwaitingRecord(TunerStatus::REVIEW_BUFFER_REMINDER)) return abortCurrentRequest();
    if (status.getNotifiedServiceIndex() != request.serviceIndex) {
        if (!activateService(request.serviceIndex, tuner, status.getNotifiedDecoderSet())) abortCurrentRequest();
        return;
    }
    if (awaitingDecoderChange(-1)) return;
    if (m_numberOfTuners == 2 && m_primaryVideoTunerId == otherTuner(tuner)) {
        // The main picture has moved to the other tuner since the request began. It is released
        // there first; then no tuner has it, and the next step gives it to the buffer's tuner.
        if (!releaseDecoders(m_primaryVideoTunerId, false)) abortCurrentRequest();
        return;
    }
    if (m_primaryVideoTunerId == -1) {
        if (!allocateDecoders(tuner, DECODER_SET_MAIN, true)) abortCurrentRequest();
        return;
    }
    const int minutes = m_app.reviewBufferMinutes();
    const int handle = handleOf(request.serviceIndex);
    IVRAReminder reminder;
    if (m_dvrHelper == nullptr || !m_dvrHelper->setupPeriodReminder(reminder, handle, minutes)) {
        const DateTime now = m_control.now();
        // Used when the helper cannot prepare a reminder: a single recording from now for the
        // buffer's length, so 30 minutes end 1800 s from now.
        reminder = IVRAReminder(handle, now, DateTime(now.cTime32() + static_cast<unsigned>(minutes) * 60u), IVRAReminder::ONCE,
                                IVRAReminder::STYLE_EXACT, Guidance());
    }
    // The special id marks the recording as the review buffer. onDvrMessage() recognises the start
    // by it, so it must be set before the recording is started.
    reminder.m_reminderId = TunerStatus::REVIEW_BUFFER_REMINDER;
    if (startDvrRecording(reminder, static_cast<unsigned>(minutes) * 60u, true, request) != DVR_STARTED) return abortCurrentRequest();
    status.notifyTunerAwaitingRecord(TunerStatus::REVIEW_BUFFER_REMINDER);
}

void TunerManager::carryOutStop(CompletionAction action) { carryOut(action); }

void TunerManager::processStopReviewBufferRecord(const TunerRequestData& request) {
    clearTimeshiftName();
    // Reached at once if nothing was running, or in the pass after DVR_STOPPED. The completion
    // action is held back until then, so that it does not run while the buffer is still recording.
    if (!isRecordingForTimeshift()) {
        carryOutStop(request.completionAction);
        return completeCurrentRequest();
    }
    const TunerStatus* status = tunerStatus(m_timeshiftTunerId);
    const int recording = timeshiftRecordingId();
    if (status != nullptr && status->isStoppingRecord(recording)) return;
    if (!m_control.stopRecording(recording)) return abortCurrentRequest();
    if (TunerStatus* stopping = tunerStatus(m_timeshiftTunerId)) stopping->notifyTunerStoppingRecord(recording);
}

// Changes from the live picture to the buffer: release the main decoders, start playback, and
// complete when the DVR reports this recording as playing. It needs a running review buffer and is
// aborted without one.
void TunerManager::processStartReviewBufferPlayback(const TunerRequestData& request) {
    if (!isRecordingForTimeshift()) return abortCurrentRequest();
    if (isInPlayback() && m_playbackRecordingId == timeshiftRecordingId()) {
        // Set once playback runs. processSelectService() reads it, so that a selection does not
        // stop this playback the way it stops that of an ordinary recording.
        m_playbackIsForTimeshift = true;
        return completeCurrentRequest();
    }
    if (awaitingDecoderChange(-1)) return;
    if (m_primaryVideoTunerId != -1) {
        if (!releaseDecoders(m_primaryVideoTunerId, false)) abortCurrentRequest();
        return;
    }
    if (isInPlayback() || m_awaitingPlayback) return;
    if (!m_control.startPlayback(request.recordingId, request.speed, -1)) return abortCurrentRequest();
    m_awaitingPlayback = true;
    // The buffer temporarily takes the place of the last played recording;
    // processStopReviewBufferPlayback() restores that one.
    if (m_dvrHelper != nullptr) m_dvrHelper->setLastPlaybackId(request.recordingId, true);
}

// Stops the playback first and then returns to live viewing. With no service named, the tuner gets
// its main decoders back; with a service named, that one is selected after this request has ended.
void TunerManager::processStopReviewBufferPlayback(const TunerRequestData& request) {
    if (isInPlayback()) {
        if (m_playbackStopping) return;
        if (!m_control.stopPlayback()) return abortCurrentRequest();
        m_playbackStopping = true;
        return;
    }
    if (awaitingDecoderChange(-1)) return;
    const TunerStatus* status = tunerStatus(request.tunerId);
    // The tuner has no decoders while the buffer plays. The pass after their allocation is
    // reported finds a set there and goes on to complete the request.
    if (status != nullptr && status->getNotifiedDecoderSet() == DECODER_SET_NONE && request.serviceIndex == -1) {
        if (!allocateDecoders(request.tunerId, DECODER_SET_MAIN, false)) abortCurrentRequest();
        return;
    }
    if (m_dvrHelper != nullptr) m_dvrHelper->restoreLastPlaybackId();
    const CompletionAction action = request.completionAction;
    const int service = request.serviceIndex;
    // Completed before the follow-up action: selectServiceForDisplay() queues a new request, which
    // can be worked at once if this one is no longer at the head.
    completeCurrentRequest();
    if (action == COMPLETION_STANDBY) {
        carryOut(COMPLETION_STANDBY);
    } else if (service != -1 && getTuner() != nullptr) {
        ServiceListView* all = getTuner()->getAllServicesView();
        if (all != nullptr) selectServiceForDisplay(all->getViewIndex(service), true, false, all, nullptr);
    }
}

// ---- the review buffer's programme names ----------------------------------------------------

void TunerManager::clearTimeshiftName() {
    m_timeshiftPrograms.clear();
    m_control.cancelNowNextUpdateFilter();
    // Time 0 means that the buffer is not frozen, and getTimeshiftName() then counts from the
    // current time.
    m_timeslipReference = DateTime();
}

// Starts the name list for the tuner's service. The present programme is entered straight away,
// since the filter set afterwards is there for later updates, and the buffer's first minutes would
// otherwise have no name.
void TunerManager::initialiseTimeshiftName() {
    clearTimeshiftName();
    if (m_timeshiftTunerId == -1) return;
    const int handle = handleOf(getLastRequestedService(m_timeshiftTunerId));
    ServiceEvent present;
    if (m_control.queryPresentEvent(handle, present) && present.valid()) addTimeshiftName(present);
    m_control.setNowNextUpdateFilter(handle);
}

void TunerManager::onNowNextUpdate() {
    if (m_timeshiftTunerId == -1) return;
    ServiceEvent present;
    if (!m_control.queryPresentEvent(handleOf(getLastRequestedService(m_timeshiftTunerId)), present) || !present.valid()) return;
    if (!m_timeshiftPrograms.empty()) {
        const TimeshiftProgram& newest = m_timeshiftPrograms.back();
        // Updates repeat for a programme already entered. Name and start time are both compared,
        // so two showings of the same title one after the other get an entry each.
        if (newest.name == present.name() && newest.startTime.cTime32() == present.startTime().cTime32()) return;
    }
    addTimeshiftName(present);
}

// Adds a programme to the end of the list, closes the one before it at the current time and drops
// entries too old to be reached. Events without a start or an end time are not entered.
void TunerManager::addTimeshiftName(const ServiceEvent& event) {
    if (!event.valid() || event.startTime().cTime32() == 0 || event.endTime().cTime32() == 0) return;
    const DateTime now = m_control.now();
    if (!m_timeshiftPrograms.empty() && m_timeshiftPrograms.back().endTime.cTime32() != now.cTime32())
        m_timeshiftPrograms.back().endTime = now;
    // The current time becomes the entry's start within the buffer, as the programme may have
    // begun before the recording did. Its scheduled end is kept until the next programme replaces
    // it with the real one.
    m_timeshiftPrograms.push_back({event.name(), event.description(), event.startTime(), now, event.endTime()});
    // Twice the buffer's length in seconds: 30 minutes keep 3600 s. Entries that ended at or
    // before now minus this are removed.
    const unsigned keep = static_cast<unsigned>(m_app.reviewBufferMinutes()) * 120u;
    // Held at 0 when the clock is smaller than the span, because the unsigned difference would
    // wrap and remove every entry.
    const unsigned limit = now.cTime32() > keep ? now.cTime32() - keep : 0;
    m_timeshiftPrograms.erase(std::remove_if(m_timeshiftPrograms.begin(), m_timeshiftPrograms.end(),
                                             [limit](const TimeshiftProgram& p) { return p.endTime.cTime32() <= limit; }),
                              m_timeshiftPrograms.end());
}

// Finds the programme recorded a given number of seconds before the reference, which is the frozen
// moment or else the present. On false the two texts are left unchanged.
bool TunerManager::getTimeshiftName(int secondsBack, UString& name, UString& description) const {
    const DateTime reference = m_timeslipReference.cTime32() != 0 ? m_timeslipReference : m_control.now();
    // Signed 64-bit arithmetic, so that going back further than the clock's value gives a negative
    // time that matches nothing, where unsigned values would wrap.
    const long long at = static_cast<long long>(reference.cTime32()) - secondsBack;
    for (const TimeshiftProgram& program : m_timeshiftPrograms) {
        // The end is excluded, so a moment on the border belongs to the later programme: with
        // entries 1000 to 1600 and 1600 to 2200, a reference of 1700 and 100 seconds back give
        // 1600, the second one.
        if (static_cast<long long>(program.enteredTime.cTime32()) <= at && static_cast<long long>(program.endTime.cTime32()) > at) {
            name = program.name;
            description = program.description;
            return true;
        }
    }
    return false;
}

#include "app/TunerManager.h"

#include "app/servicelistviews/AnyServiceSelectionControl.h"
#include "app/servicelistviews/AnyTunerViewPreferences.h"
#include "app/servicelistviews/AppTuner.h"
#include "app/servicelistviews/DemoServiceList.h"
#include "ui_framework_src/UIServiceChangedMessage.h"
#include "ui_framework_src/UIServiceStatusMessage.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>

namespace {

QuoltTracer s_tracer("app/tunermgr", false);

const int STATUS_PRESENTATION_FAILED = 6;

// Half a channel of the lock's bandwidth code (1 6 MHz, 2 7 MHz, 3 8 MHz, 4 searched), in kHz.
int lockTolerance(int bandwidthCode) {
    switch (bandwidthCode) {
        case 1: return 3000;
        case 2: return 3500;
        case 3:
        case 4: return 4000;
        default: return 0;
    }
}

}  // namespace

const char* TunerRequestData::typeName(int type) {
    static const char* const names[] = {"Select Service", "Deselect Service", "Record Service", "Stop Record", "Start Playback", "Stop Playback",
                                        "Change Playback Speed", "Start Review Buffer Record", "Stop Review Buffer Record",
                                        "Start Review Buffer Playback", "Stop Review Buffer Playback", "Swap PIP"};
    return type >= 0 && type <= SWAP_PIP ? names[type] : "";
}

TunerManager::TunerManager(AnyDvrTunerApp& app, DemoServiceList& list, AnyTunerViewPreferences& preferences, AnyServiceSelectionControl& selection,
                           AnyTunerControl& control, int numberOfTuners)
    : STBTunerManager(app, list, preferences, selection, numberOfTuners == 2 ? 2 : 1),
      m_app(app),
      m_control(control),
      m_numberOfTuners(numberOfTuners == 2 ? 2 : 1),
      m_maxRecordingsPerTuner(m_numberOfTuners) {}

TunerManager::~TunerManager() {
    if (m_timerRunning) m_app.cancelRequestTimer();
    m_requestQueue.clear();
}

bool TunerManager::initialise(int currentService, int previousService) {
    STBTunerManager::initialise(currentService, previousService);
    m_tunerInfo.clear();
    for (int t = 0; t < m_numberOfTuners; ++t) {
        std::unique_ptr<TunerManagementInfo> made(new TunerManagementInfo);
        if (!made->initialise(m_maxRecordingsPerTuner)) return false;
        made->initialise(t == 0 ? currentService : -1, previousService, t);
        m_tunerInfo.push_back(std::move(made));
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("%d tuners, %d recordings each\n", m_numberOfTuners, m_maxRecordingsPerTuner));
    return true;
}

ServiceNavigationInfo* TunerManager::serviceNavigator(int tuner) { return valid(tuner) ? &info(tuner) : nullptr; }

const ServiceNavigationInfo* TunerManager::serviceNavigator(int tuner) const { return valid(tuner) ? &info(tuner) : nullptr; }

TunerStatus* TunerManager::tunerStatus(int tuner) { return valid(tuner) ? info(tuner).status() : nullptr; }

const TunerStatus* TunerManager::tunerStatus(int tuner) const { return valid(tuner) ? info(tuner).status() : nullptr; }

bool TunerManager::inList(int service) const { return service >= 0 && serviceList() != nullptr && service < serviceList()->size(); }

int TunerManager::handleOf(int service) const { return inList(service) ? serviceList()->handle(service) : -1; }

int TunerManager::getLastAuthorisedUIServiceOnLastSelectedPrimaryVideoTuner() const {
    const ServiceNavigationInfo* navigation = serviceNavigator(m_lastSelectedPrimaryVideoTunerId);
    return navigation != nullptr ? navigation->getLastAuthorisedUIService() : 0;
}

// Neither recording nor showing the main or second picture.
int TunerManager::getFirstUnusedTuner() const {
    for (int t = 0; t < static_cast<int>(m_tunerInfo.size()); ++t) {
        const TunerStatus& status = *info(t).status();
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
    if (primary->getLastAuthorisedUIService() == service)
        return primary->getRequestedService() != service || primary->isEventPlayingAuthorised();
    const ServiceNavigationInfo* secondary = serviceNavigator(getSecondaryVideoTunerId());
    if (secondary != nullptr && secondary->getLastAuthorisedUIService() == service)
        return primary->getRequestedService() != service || primary->isEventPlayingAuthorised();
    return false;
}

bool TunerManager::isATunerFree() const {
    if (m_tunerInfo.empty()) return true;
    for (const auto& tuner : m_tunerInfo) {
        const TunerStatus& status = *tuner->status();
        if (status.canMakeRecording() && !status.isRecording(-1) && !status.isAwaitingRecord()) return true;
    }
    return m_tunerInfo.back()->status()->canMakeRecording();
}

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

bool TunerManager::isRecordingIdForTimeshift(int recordingId) const {
    for (const auto& tuner : m_tunerInfo) {
        if (tuner->status()->isTimeshiftRecording()) return tuner->status()->getTimeshiftRecordingId() == recordingId;
    }
    return false;
}

bool TunerManager::isTunerRecording(int tuner) const { return valid(tuner) && info(tuner).status()->isRecording(-1); }

bool TunerManager::isTunerTimeshiftRecording(int tuner) const { return valid(tuner) && info(tuner).status()->isTimeshiftRecording(); }

bool TunerManager::isTunerAwaitingRecord(int tuner) const { return valid(tuner) && info(tuner).status()->isAwaitingRecord(); }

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
    if (recordingId == 0) return -1;
    for (int t = 0; t < static_cast<int>(m_tunerInfo.size()); ++t) {
        const TunerStatus& status = *info(t).status();
        if (status.getTimeshiftRecordingId() == recordingId || status.isRecording(recordingId)) return t;
    }
    return -1;
}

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

bool TunerManager::noMoreRecordings() const {
    if (!canMakeRecording(0)) return true;
    if (m_numberOfTuners == 2) return !canMakeRecording(1) || (isTunerRecording(0) && isTunerRecording(1));
    return false;
}

int TunerManager::getTimeshiftTunerId() const {
    for (int t = 0; t < static_cast<int>(m_tunerInfo.size()); ++t) {
        if (info(t).status()->getTimeshiftReminderId() == TunerStatus::REVIEW_BUFFER_REMINDER) return t;
    }
    return -1;
}

bool TunerManager::isPlaybackRequested() const {
    for (const auto& request : m_requestQueue) {
        if (request->type == TunerRequestData::START_PLAYBACK || request->type == TunerRequestData::START_REVIEW_BUFFER_PLAYBACK) return true;
    }
    return false;
}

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
        return frequency >= locked - tolerance && frequency < locked + tolerance;
    }
    if (!inList(notified) || !inList(service)) return false;
    int notifiedChannel = 0;
    return control.queryServiceChannel(handleOf(notified), notifiedChannel) && notifiedChannel == channel;
}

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
    if (isServiceIndexOnCurrentTransportStream(0, service)) return 0;
    if (isServiceIndexOnCurrentTransportStream(1, service)) return 1;
    return set == DECODER_SET_MAIN ? 0 : getFirstUnusedTuner();
}

int TunerManager::chooseTunerForServiceRecord(int service) const {
    if (!isATunerFree() && !isRecordingForTimeshift()) return -1;
    const int p = m_primaryVideoTunerId;
    const auto fits = [this, service](int t) { return isServiceIndexOnCurrentTransportStream(t, service) && canMakeRecording(t); };
    if (p == -1) {
        if (fits(0)) return 0;
        if (m_numberOfTuners == 2 && fits(1)) return 1;
        return isATunerFree() ? getFirstNonRecordingTuner() : getTimeshiftTunerId();
    }
    if (m_numberOfTuners == 1) return p;
    const int other = otherTuner(p);
    if (isServiceIndexOnCurrentTransportStream(p, service)) return p;
    if (isServiceIndexOnCurrentTransportStream(other, service)) return other;
    if (!isTunerRecording(other)) return other;
    if (!isTunerRecording(p)) return p;
    return -1;
}

// ---- bookkeeping -------------------------------------------------------------------------

void TunerManager::notifyServiceSelectionInvoked(int tuner, int service, DecoderSet set) {
    if (!valid(tuner)) return;
    info(tuner).status()->notifyServiceSelectionInvoked(service, set);
    recomputeVideoTuners();
}

void TunerManager::notifyDecoderChangeInvoked(int tuner, DecoderSet set) {
    if (!valid(tuner)) return;
    info(tuner).status()->notifyDecoderChangeInvoked(set);
    recomputeVideoTuners();
}

void TunerManager::recomputeVideoTuners() {
    int primary = -1;
    int secondary = -1;
    for (int t = 0; t < static_cast<int>(m_tunerInfo.size()); ++t) {
        const DecoderSet set = info(t).status()->getInvokedDecoderSet();
        if (set == DECODER_SET_MAIN) primary = t;
        if (set == DECODER_SET_SECOND) secondary = t;
    }
    m_primaryVideoTunerId = primary;
    if (primary != -1) m_lastSelectedPrimaryVideoTunerId = primary;
    setSecondaryVideoTunerId(secondary);
}

void TunerManager::updateServiceStatus(const UIServiceStatusMessage& message) {
    const int tuner = message.tunerDeviceId();
    if (!valid(tuner)) return;
    TunerManagementInfo& record = info(tuner);
    const int service = serviceList() != nullptr ? serviceList()->findHandle(message.serviceHandle()) : -1;
    if (message.id() == UIServiceStatusMessage::SERVICE_STOPPED) {
        record.notifyServiceDeselected();
        record.status()->notifyServiceIndex(-1);
    } else if (service != -1) {
        record.notifyServiceSelected(service);
        record.status()->notifyServiceIndex(service);
    }
    record.status()->notifyDecoderSet(message.decoderSet());
    if (message.id() == UIServiceStatusMessage::SERVICE_STOPPED) return;
    if (message.decoderSet() == DECODER_SET_MAIN) {
        if (viewPreferences() != nullptr) viewPreferences()->setCurrentService(service);
        if (selectionControl() != nullptr) selectionControl()->setTunerForEventAcquisition(tuner);
    } else if (message.decoderSet() == DECODER_SET_SECOND && m_primaryVideoTunerId == -1) {
        if (selectionControl() != nullptr) selectionControl()->setTunerForEventAcquisition(tuner);
    }
}

void TunerManager::handleServiceChangedMessage(const UIServiceChangedMessage& message) {
    const int service = serviceList() != nullptr ? serviceList()->findHandle(message.newServiceHandle()) : -1;
    if (service != -1) notifyServiceSelectionInvoked(m_lastSelectedPrimaryVideoTunerId, service, DECODER_SET_MAIN);
}

void TunerManager::setTunerForMainDisplayNavigation(int tuner) {
    if (tuner == -1 || tuner == m_tunerForMainDisplayNavigation || !valid(tuner)) return;
    const int old = m_tunerForMainDisplayNavigation;
    if (valid(old)) {
        info(tuner).copyDetails(info(old));
        const int invoked = info(old).status()->getInvokedServiceIndex();
        if (invoked != -1) info(old).setRequestedService(invoked);
    }
    m_tunerForMainDisplayNavigation = tuner;
}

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
    if (!m_control.changeVideoDecoder(tuner, set, flag)) return false;
    notifyDecoderChangeInvoked(tuner, set);
    return true;
}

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
    if (serviceList() == nullptr || getTuner() == nullptr) return false;
    if (serviceList()->isEmpty()) return true;
    if (view == nullptr) view = getTuner()->getCurrentView();
    if (view == nullptr || viewIndex < 0 || viewIndex >= view->size()) return false;
    const int service = view->getUIServiceListIndex(viewIndex);
    if (service == -1) return false;
    if (mainDisplay && valid(m_tunerForMainDisplayNavigation)) info(m_tunerForMainDisplayNavigation).notifyServiceSelected(service);
    return requestServiceSelect(service, mainDisplay ? DECODER_SET_MAIN : DECODER_SET_SECOND, noPasswordSkipping, method);
}

bool TunerManager::selectServiceWithoutDisplay(int viewIndex, ServiceListView* view) {
    if (serviceList() == nullptr || getTuner() == nullptr) return false;
    if (serviceList()->isEmpty()) return true;
    if (view == nullptr) view = getTuner()->getCurrentView();
    const int service = view != nullptr && viewIndex >= 0 && viewIndex < view->size() ? view->getUIServiceListIndex(viewIndex) : -1;
    return requestServiceSelect(service, DECODER_SET_NONE, true, nullptr);
}

bool TunerManager::requestServiceSelect(int serviceIndex, DecoderSet set, bool noPasswordSkipping, AuthorisationMethod* method) {
    std::unique_ptr<TunerRequestData> request(new TunerRequestData(TunerRequestData::SELECT_SERVICE));
    request->serviceIndex = serviceIndex;
    request->decoderSet = set;
    request->noPasswordSkipping = noPasswordSkipping;
    request->authorisationMethod = method;
    bool removedHead = false;
    for (size_t i = 0; i < m_requestQueue.size(); ++i) {
        if (m_requestQueue[i]->type != TunerRequestData::SELECT_SERVICE) continue;
        if (i == 0 && m_processingRequest) continue;
        trace_output(&s_tracer, 3, 1, 0, trace_string("select of %d replaced by %d\n", m_requestQueue[i]->serviceIndex, serviceIndex));
        removedHead = i == 0;
        m_requestQueue.erase(m_requestQueue.begin() + static_cast<std::ptrdiff_t>(i));
        break;
    }
    m_requestQueue.push_back(std::move(request));
    if (m_requestQueue.size() == 1 || removedHead) {
        m_processingRequest = false;
        processRequestQueue();
    }
    return true;
}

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

bool TunerManager::requestServiceDeselect(bool primary) {
    const int tuner = primary ? m_primaryVideoTunerId : getSecondaryVideoTunerId();
    return tuner != -1 && requestServiceDeselect(tuner, COMPLETION_NOTHING);
}

bool TunerManager::requestPIPSwap() {
    if (!m_app.isPIPShowing() || m_primaryVideoTunerId == -1 || getSecondaryVideoTunerId() == -1) return false;
    std::unique_ptr<TunerRequestData> request(new TunerRequestData(TunerRequestData::SWAP_PIP));
    request->tunerId = getSecondaryVideoTunerId();
    appendRequest(std::move(request));
    return true;
}

bool TunerManager::requestReviewBufferRecordStop(CompletionAction action) {
    carryOut(action);
    return true;
}

void TunerManager::processRequestQueue() {
    if (m_processingRequest) return;
    if (m_timerRunning) {
        m_app.cancelRequestTimer();
        m_timerRunning = false;
    }
    while (!m_requestQueue.empty()) {
        m_processingRequest = true;
        processFirstItem();
        if (m_processingRequest) break;  // the head waits for an answer
    }
    m_processingRequest = false;
    if (m_requestQueue.empty()) {
        onQueueEmpty();
        return;
    }
    const bool retry = m_requestQueue.front()->type == TunerRequestData::RECORD_SERVICE && m_recordRetryPending;
    m_app.startRequestTimer(retry ? RECORD_RETRY_TIMEOUT_MS : REQUEST_TIMEOUT_MS);
    m_timerRunning = true;
}

void TunerManager::processFirstItem() {
    const TunerRequestData request = *m_requestQueue.front();
    trace_output(&s_tracer, 3, 1, 0, trace_string("working \"%s\"\n", TunerRequestData::typeName(request.type)));
    switch (request.type) {
        case TunerRequestData::SELECT_SERVICE: processSelectService(request); break;
        case TunerRequestData::DESELECT_SERVICE: processDeselectService(request); break;
        case TunerRequestData::SWAP_PIP: processSwapPIP(request); break;
        default:
            // Recording, playback and review buffer requests are not made in this build.
            abortCurrentRequest();
            break;
    }
}

void TunerManager::completeCurrentRequest() {
    if (!m_requestQueue.empty()) m_requestQueue.erase(m_requestQueue.begin());
    m_processingRequest = false;
}

void TunerManager::abortCurrentRequest() {
    if (m_requestQueue.empty()) return;
    const TunerRequestData& request = *m_requestQueue.front();
    trace_output(&s_tracer, 2, 1, 0, trace_string("\"%s\" aborted\n", TunerRequestData::typeName(request.type)));
    switch (request.type) {
        case TunerRequestData::SELECT_SERVICE:
            for (auto& tuner : m_tunerInfo) {
                TunerStatus& status = *tuner->status();
                if (inList(status.getInvokedServiceIndex())) tuner->setRequestedService(status.getInvokedServiceIndex());
                if (m_app.signalStrenghIsPoor() && status.getInvokedDecoderSet() == request.decoderSet &&
                    status.getNotifiedDecoderSet() == DECODER_SET_NONE)
                    status.notifyDecoderChangeInvoked(DECODER_SET_NONE);
            }
            recomputeVideoTuners();
            setTunerForMainDisplayNavigation(m_lastSelectedPrimaryVideoTunerId);
            break;
        case TunerRequestData::STOP_RECORD:
            m_app.showTunerPrompt(STOP_RECORD_FAILED_STRING, AnyDvrTunerApp::PROMPT_INFORMATION, 8);
            break;
        case TunerRequestData::START_REVIEW_BUFFER_RECORD:
            if (m_dvrHelper != nullptr) m_dvrHelper->notifyRecordingFailed(TunerStatus::REVIEW_BUFFER_REMINDER);
            break;
        default:
            break;
    }
    m_awaitingPlayback = false;
    m_playbackStopping = false;
    m_app.watchingLightsOff();
    completeCurrentRequest();
}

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
    if (record) head.retryMarked = true;
    if (!(record && m_recordRetryPending)) {
        m_processingRequest = true;
        abortCurrentRequest();
    }
    m_recordRetryPending = false;
    processRequestQueue();
}

void TunerManager::processSelectService(const TunerRequestData& request) {
    const int service = request.serviceIndex;
    const DecoderSet set = request.decoderSet;
    // A recording being played stops before the main picture shows a service.
    if (m_control.hasDvr() && m_playbackRunning && !m_playbackIsForTimeshift && set == DECODER_SET_MAIN) {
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
            navigation.notifyServiceSelected(navigation.getPreviousService());
            m_app.showServiceOnFrontPanel(navigation.getRequestedService());
        }
        abortCurrentRequest();
        return;
    }
    if (set == DECODER_SET_MAIN) setTunerForMainDisplayNavigation(tuner);
    m_app.adviseTunersLockedOnServiceSelection();
    m_authorisationOnMainDisplay = set == DECODER_SET_MAIN;
    m_app.setPasswordSkippingAllowed(!request.noPasswordSkipping);
    ServiceListView* all = getTuner()->getAllServicesView();
    const int position = all != nullptr ? all->getViewIndex(service) : -1;
    const int authorisation = getTuner()->preAuthoriseServiceInView(info(tuner), position, all, request.authorisationMethod);
    m_app.setPasswordSkippingAllowed(false);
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
    const TunerStatus& status = *info(tuner).status();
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
        info(tuner).status()->notifyServiceSelectionInvoked(status.getNotifiedServiceIndex(), set);
        info(tuner).notifyServiceSelected(status.getNotifiedServiceIndex());
        completeCurrentRequest();
        return;
    }
    if (awaitingDecoderChange(-1)) return;
    if (m_numberOfTuners == 2 && set == DECODER_SET_MAIN) {
        const int other = otherTuner(tuner);
        if (info(other).status()->getNotifiedDecoderSet() == DECODER_SET_MAIN) {
            if (!releaseDecoders(other, true)) abortCurrentRequest();
            return;
        }
    }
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

void TunerManager::processDeselectService(const TunerRequestData& request) {
    const int tuner = request.tunerId;
    if (!valid(tuner)) {
        abortCurrentRequest();
        return;
    }
    if (!info(tuner).isServiceSelected()) {
        carryOut(request.completionAction);
        completeCurrentRequest();
        return;
    }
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
            const ServiceNavigationInfo saved = info(t);
            m_tunerForMainDisplayNavigation = t;
            info(t).copyDetails(info(o));
            info(o).copyDetails(saved);
        }
    }
    if (!done) abortCurrentRequest();
}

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
            if (m_dvrHelper != nullptr && m_dvrHelper->reminderExists(head.reminderId)) {
                if (m_dvrHelper->reminderBelongsToInstantRecord(head.reminderId)) {
                    m_app.showJoinedTunerPrompt(UNABLE_TO_RECORD_STRING, SIGNAL_TOO_WEAK_STRING, AnyDvrTunerApp::PROMPT_INFORMATION, 0);
                } else {
                    head.retryMarked = true;
                }
            }
            m_processingRequest = true;
            abortCurrentRequest();
        }
    }
    processRequestQueue();
}

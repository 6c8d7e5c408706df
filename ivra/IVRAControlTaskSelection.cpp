// The control task's side of service selection: the operations that choose, prepare, re-route and
// drop the service of a tuner, the decoder sets, and the handlers of the selection messages and
// of the supervisors' status reports on the task thread.
#include "ivra/IVRAControlTask.h"

#include "ivra/AbsentVideoClient.h"
#include "ivra/AnyEITCacheController.h"
#include "ivra/AnyWebBrowserListener.h"
#include "ivra/StartupLog.h"
#include "ivra/WebBrowserResult.h"
#include "slx/acquisition/AnyTuner.h"
#include "slx/servicelist/AnySetTop.h"
#include "slx/acquisition/PMTHub.h"
#include "slx/acquisition/SDTHub.h"
#include "slx/av/SubtitleClient.h"
#include "slx/av/SubtitleIF.h"
#include "slx/acquisition/AnyServiceNetworkTypeListener.h"
#include "slx/guide/EITHub.h"
#include "slx/guide/IVRAReminderManager.h"
#include "slx/selection/ActivateServiceMessage.h"
#include "slx/selection/AnyNetworkHelper.h"
#include "slx/selection/DeselectServiceMessage.h"
#include "slx/selection/MhegHostCalls.h"
#include "profile/ProfileAccessors.h"
#include "slx/selection/PrepareServiceMessage.h"
#include "slx/selection/PrimerSupervisor.h"
#include "slx/selection/ServiceDeselectionParameters.h"
#include "slx/selection/ServicePreparer.h"
#include "slx/selection/ServiceSelection.h"
#include "slx/selection/ServiceSelectionParameters.h"
#include "slx/selection/ServiceStatusMessage.h"
#include "slx/selection/ServiceStatusPublication.h"
#include "slx/selection/ServiceSupervisor.h"
#include "slx/selection/VODServiceManager.h"
#include "slx/servicelist/ServiceList.h"
#include "utilities/NeverFail.h"
#include "utilities/QuoltTracer.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

const char kModule[] = "slx/ivracontroltask";
// Verbose (4): what the task does with each selection request and status report of a tuner.
QuoltTracer s_selectionTracer("slx/ivraselection", false);
// Writes a line of the selection trace, formatted only when the trace is on.
void traceSelection(const char* format, ...) __attribute__((format(printf, 1, 2)));
void traceSelection(const char* format, ...) {
    if (s_selectionTracer.level() < 4) return;
    char line[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    trace_output(&s_selectionTracer, 4, 1, 0, trace_string("%s", line));
}
// Enough for every report of a selection's start; older ones go first.
constexpr size_t kMaxReportsBehindRequests = 32;

// The tuner that presented on decoder set 0 when last looked for; the primary tuner while none
// does.
std::atomic<int> s_primaryTuner(0);

// VOD trick play: API speeds in thousandths of normal speed, by the VOD manager's mode number.
const int kTrickSpeeds[] = {8000, 4000, 2000, 1000, -2000, -4000, -8000, 0};
const int kNormalSpeed = 1000;

// The supervisors report the delivery system of their service to this when the root names no
// listener.
class IgnoredNetworkType : public AnyServiceNetworkTypeListener {
public:
    bool setNetworkType(NetworkType) override { return true; }
};

IgnoredNetworkType& ignoredNetworkType() {
    static IgnoredNetworkType listener;
    return listener;
}

}  // namespace

// ---- Start-up and take-down ----

// The VOD service manager and the selection with one supervisor per tuner, when the root has a
// service list, the SDT hub and each tuner with its PMT hub; without them the selection is named
// absent and the task runs without it.
bool IVRAControlTask::initialiseSelection() {
    ServiceList* list = m_setTop.serviceList();
    SDTHub* sdtHub = m_setTop.sdtHub();
    bool complete = list != nullptr && sdtHub != nullptr;
    for (unsigned i = 0; complete && i < m_numberOfTuners; ++i) {
        complete = m_setTop.tuner(i) != nullptr && m_setTop.pmtHub(i) != nullptr;
    }
    if (!complete) {
        StartupLog::absent(kModule, "VODServiceManager, ServiceSelection and ServiceSupervisor",
                           "service lists, SI acquisition and tuner control");
        if (Profile_GetNumberOfPrimers() > 0) {
            StartupLog::absent(kModule, "PrimerSupervisor", "service lists, SI acquisition and tuner control");
        }
        return true;
    }
    m_vod.reset(new (quolt::neverFail) VODServiceManager(*list, nullptr));
    if (!m_vod->initialise()) return false;

    AnySolvaneClient* video = m_collaborators.videoClient;
    if (video == nullptr) {
        m_absentVideo.reset(new (quolt::neverFail) AbsentVideoClient);
        video = m_absentVideo.get();
    }
    m_selection.reset(new (quolt::neverFail) ServiceSelection(m_setTop, *list, m_lnbInformation));
    AnyServiceSupervisor** supervisors = new (quolt::neverFail) AnyServiceSupervisor*[m_numberOfTuners];
    EITHub* eitHub = m_setTop.eitHub();
    for (unsigned i = 0; i < m_numberOfTuners; ++i) {
        AnyRCTHub* rct = i < 2 ? m_collaborators.rctHubs[i] : nullptr;
        ServiceSupervisor* supervisor = new (quolt::neverFail)
            ServiceSupervisor(*list, static_cast<ZAZ_DeviceSource>(i), *m_setTop.tuner(i), *video, m_mheg, *m_setTop.pmtHub(i), eitHub,
                              *sdtHub, rct, *m_selection, &m_setTop);
        supervisor->setMHEGAvailabilityObserver(this);
        supervisor->setSubtitleInterface(m_setTop.subtitle(DECODER_SET_MAIN));
        supervisor->setSubtitleClient(m_setTop.subtitleClient());
        supervisors[i] = supervisor;
        m_supervisors.push_back(supervisor);
    }
    AnyServiceNetworkTypeListener& networkType =
        m_collaborators.networkTypeListener != nullptr ? *m_collaborators.networkTypeListener : ignoredNetworkType();
    if (!m_selection->initialise(*this, *this, networkType, m_numberOfTuners, supervisors)) return false;
    return initialisePrimerSupervisors(*list, *video);
}

// One primer supervisor per tuner when the profile configures primers; one that does not start
// fails the task's start-up.
bool IVRAControlTask::initialisePrimerSupervisors(const ServiceList& list, AnySolvaneClient& video) {
    if (Profile_GetNumberOfPrimers() <= 0) return true;
    for (unsigned i = 0; i < m_numberOfTuners; ++i) {
        m_primerSupervisors.emplace_back(new (quolt::neverFail) PrimerSupervisor(list, static_cast<ZAZ_DeviceSource>(i), *m_setTop.tuner(i),
                                                                                 *m_setTop.pmtHub(i), video));
        if (!m_primerSupervisors.back()->initialise()) return false;
    }
    return true;
}

// After the task thread has ended: the preparers (each waits for its commands), then the
// supervisors (each ends its thread), then the VOD manager.
void IVRAControlTask::destroySelection() {
    m_preparers.clear();
    m_primerSupervisors.clear();
    if (m_selection != nullptr) {
        AnyServiceNetworkTypeListener& networkType =
            m_collaborators.networkTypeListener != nullptr ? *m_collaborators.networkTypeListener : ignoredNetworkType();
        m_selection->destroy(*this, *this, networkType);
        m_selection.reset();
    }
    m_supervisors.clear();
    m_vod.reset();
    m_absentVideo.reset();
}

// ---- Selecting ----

bool IVRAControlTask::selectService(const ServiceSelectionParameters& parameters, bool force, int tuner, DecoderSet decoderSet) {
    if (!inRange(tuner)) return false;
    int handle = parameters.serviceHandle();
    if (decoderSet == DECODER_SET_MAIN) setPrimaryService(tuner, handle);
    ServiceList* list = m_setTop.serviceList();
    if (list == nullptr || !list->serviceExists(handle)) return false;
    if (m_vod != nullptr && m_vod->isServiceSelected()) deselectVODService();
    if (IVRAReminderManager* reminders = m_reminderManagerObject.load()) reminders->resetBlankDataCounter();
    // The interruptible recordings join with recording management.
    deallocateDecodersFromSource(static_cast<ZAZ_DeviceSource>(tuner));
    if (!allocateDecodersToSource(decoderSet, static_cast<ZAZ_DeviceSource>(tuner))) return false;
    return selectServiceInternal(parameters, force, tuner, decoderSet);
}

bool IVRAControlTask::selectService(const ServiceSelectionParameters& parameters, bool force) {
    return selectService(parameters, force, m_selectedTuner.load(), m_selectedVideoDecoderSet.load());
}

bool IVRAControlTask::selectService(int serviceHandle, bool force) {
    return selectService(ServiceSelectionParameters(serviceHandle, nullptr), force);
}

// The request is counted before it is posted, so that the task thread acts only on the newest.
// A request the full queue refuses is not counted: a count left behind would make the task drop
// every later request and status report of the tuner; the request is answered false.
bool IVRAControlTask::selectServiceInternal(const ServiceSelectionParameters& parameters, bool force, int tuner, DecoderSet decoderSet) {
    if (!inRange(tuner)) return false;
    TaskLock lock(*this);
    ++m_tunerEntries[tuner].pendingRequests;
    ActivateServiceMessage* message = new (quolt::neverFail) ActivateServiceMessage(parameters, force, tuner, decoderSet);
    if (postMessage(message)) return true;
    delete message;
    --m_tunerEntries[tuner].pendingRequests;
    return false;
}

AudioIF* IVRAControlTask::audioFor(DecoderSet decoderSet) const {
    return decoderSet == DECODER_SET_MAIN ? m_collaborators.audio : nullptr;
}

SystemTimeClockIF* IVRAControlTask::clockFor(DecoderSet decoderSet) const {
    return decoderSet == DECODER_SET_NONE ? nullptr : m_setTop.stc(decoderSet);
}

void IVRAControlTask::handleActivateServiceMessageLocked(AnyMessage& message) {
    const ActivateServiceMessage& request = static_cast<const ActivateServiceMessage&>(message);
    int tuner = request.tuner();
    if (!inRange(tuner)) return;
    TunerServiceEntry& entry = m_tunerEntries[tuner];
    if (--entry.pendingRequests > 0) {
        traceSelection("tuner %d: request for %d dropped, %d newer\n", tuner, request.selectionParameters().serviceHandle(),
                       entry.pendingRequests);
        return;
    }
    std::vector<ServiceStatusMessage> reportsBehind;
    reportsBehind.swap(m_reportsBehindRequests[static_cast<unsigned>(tuner)]);
    if (m_selection == nullptr) {
        StartupLog::absent(kModule, "ServiceSelection", "service lists, SI acquisition and tuner control");
        return;
    }
    const ServiceSelectionParameters& parameters = request.selectionParameters();
    int handle = parameters.serviceHandle();
    DecoderSet decoderSet = request.decoderSet();
    AudioIF* audio = audioFor(decoderSet);
    SystemTimeClockIF* clock = clockFor(decoderSet);
    if (!request.forceActivation() && entry.selectionState == TunerServiceEntry::ACTIVE && entry.requestedServiceHandle == handle) {
        traceSelection("tuner %d: %d already selected, status %d, %u reports behind\n", tuner, handle, entry.lastStatus,
                       unsigned(reportsBehind.size()));
        // The selection goes on: the reports that came while this request waited are its own
        // (its first picture may have come meanwhile), not a replaced selection's.
        for (const ServiceStatusMessage& report : reportsBehind) {
            if (report.serviceHandle() == handle) applyServiceStatusLocked(report);
        }
        if (!m_selection->postponeServiceSelection(static_cast<unsigned>(tuner), handle, audio, clock, decoderSet) &&
            decoderSet == DECODER_SET_MAIN) {
            DIRU_ApplicationRestart();
        }
        return;
    }
    if (!parameters.caDirected()) {
        entry.requestedServiceHandle = handle;
        entry.lastStatus = 0;
        entry.actualServiceHandle = -1;
        entry.mhegAvailabilityPublished = false;
        if (parameters.mhegParameters().tuneNonDestructively == 0) entry.mhegAvailabilityReported = false;
    }
    if ((tuner == 0 && isRangeSearchRunningLocked()) || isSoftwareScanRunningLocked(tuner)) {
        traceSelection("tuner %d: %d refused, a search holds the tuner\n", tuner, handle);
        entry.lastStatus = IVRA_SERVICE_PREPARATION_FAILED;
        m_serviceStatusPublisher.serviceStatus(handle, -1, tuner, DECODER_SET_NONE, IVRA_SERVICE_FAILED);
        return;
    }
    stopTunerIdleProcessingLocked(tuner);
    if (parameters.directAddress()) {
        if (!parameters.suppress()) m_vod->selectService(m_supervisors[static_cast<unsigned>(tuner)], parameters, audio, clock, decoderSet);
    } else {
        m_selection->activate(static_cast<unsigned>(tuner), parameters, audio, clock, decoderSet);
    }
    entry.selectionState = TunerServiceEntry::ACTIVE;
    entry.decoderSet = decoderSet;
    traceSelection("tuner %d: %d activated%s\n", tuner, handle, request.forceActivation() ? " (forced)" : "");
}

// ---- Status reports ----

void IVRAControlTask::update(Status status, int serviceHandle, int actualServiceHandle, int tunerId, DecoderSet decoderSet,
                             const ArrayOfServiceComponent&, AnyOpaqueDeletableData*) {
    postReport(new (quolt::neverFail) ServiceStatusMessage(serviceHandle, actualServiceHandle, tunerId, decoderSet, status));
}

void IVRAControlTask::serviceInfoUpdate(int source, DecoderSet decoderSet, unsigned videoPid, unsigned videoStreamType, unsigned pcrPid,
                                        const MultiLanguageComponent& audio, const MultiLanguageComponent& subtitles,
                                        const MultiLanguageComponent& teletext) {
    m_serviceInfoUpdatePublisher.serviceInfoUpdate(source, decoderSet, videoPid, videoStreamType, pcrPid, audio, subtitles, teletext);
}

void IVRAControlTask::handleServiceStatusMessageLocked(AnyMessage& message) {
    const ServiceStatusMessage& report = static_cast<const ServiceStatusMessage&>(message);
    int tuner = report.tunerDeviceId();
    if (!inRange(tuner)) return;
    TunerServiceEntry& entry = m_tunerEntries[tuner];
    // A newer request of the tuner is on its way: the report waits for it (see m_reportsBehindRequests).
    if (entry.pendingRequests > 0) {
        std::vector<ServiceStatusMessage>& behind = m_reportsBehindRequests[static_cast<unsigned>(tuner)];
        if (behind.size() >= kMaxReportsBehindRequests) behind.erase(behind.begin());
        behind.push_back(report);
        traceSelection("tuner %d: status %d of %d waits, %d newer\n", tuner, int(report.status()), report.serviceHandle(),
                       entry.pendingRequests);
        return;
    }
    applyServiceStatusLocked(report);
}

void IVRAControlTask::applyServiceStatusLocked(const ServiceStatusMessage& report) {
    int tuner = report.tunerDeviceId();
    TunerServiceEntry& entry = m_tunerEntries[tuner];
    int handle = report.serviceHandle();
    Status status = report.status();
    traceSelection("tuner %d: status %d of %d\n", tuner, int(status), handle);
    int previous = entry.lastStatus;
    entry.lastStatus = status;
    ServiceStatusPublication::Context context = {false, false, handle == entry.requestedServiceHandle, false};
    switch (status) {
        case SELECTION_STARTED:
            entry.lastStatus = 0;
            break;
        case RUNNING:
            context.quietTune = m_selection != nullptr && m_selection->isQuietTune(static_cast<unsigned>(tuner));
            entry.actualServiceHandle = handle;
            if (m_collaborators.eitCacheController != nullptr) m_collaborators.eitCacheController->serviceChanged(handle);
            break;
        case DESELECTED:
            if (context.ownServiceHandle && entry.selectionState == TunerServiceEntry::DESELECTION_REQUESTED) {
                entry.selectionState = TunerServiceEntry::NONE;
                entry.requestedServiceHandle = -1;
            }
            break;
        case CANNOT_DESCRAMBLE:
            context.canDecryptActual = m_selection != nullptr && m_selection->canDecryptActual(static_cast<unsigned>(tuner));
            break;
        case TUNER_NOT_LOCKED:
        case NOTHING_PLAYABLE:
        case SERVICE_UNKNOWN:
            deallocateDecodersFromSourceLocked(static_cast<ZAZ_DeviceSource>(m_selectedTuner.load()));
            if (status == SERVICE_UNKNOWN && entry.actualServiceHandle == -1) {
                entry.selectionState = TunerServiceEntry::NONE;
                entry.requestedServiceHandle = -1;
            }
            break;
        case PMT_MISSING:
            break;
        case COMPONENTS_CHANGED:
        case CONTENT_PROTECTION_LEVEL_KNOWN:
        case RELATED_CONTENT_AVAILABLE:
        case SERVICE_NAMES_UPDATED:
        case CI_PLUS_PROTECTION_UPDATED:
            entry.lastStatus = previous;
            break;
        default:
            // 0, 2 and anything above 14: no status of its own.
            entry.lastStatus = 0;
            break;
    }
    ServiceStatusPublication publication = ServiceStatusPublication::of(status, context);
    if (publication.video == ServiceStatusPublication::VIDEO_SHOW) showVideoLocked();
    if (publication.video == ServiceStatusPublication::VIDEO_HIDE) hideVideoLocked();
    if (publication.publish) {
        m_serviceStatusPublisher.serviceStatus(handle, report.actualServiceHandle(), tuner, report.decoderSet(), publication.status);
    }
    publishMhegAvailabilityIfDueLocked(tuner, handle);
}

// An availability reported while the selection was not yet established is published once its
// first status has arrived.
void IVRAControlTask::publishMhegAvailabilityIfDueLocked(int tuner, int serviceHandle) {
    TunerServiceEntry& entry = m_tunerEntries[tuner];
    if (!entry.mhegAvailabilityReported || entry.mhegAvailabilityPublished || entry.pendingRequests != 0 || entry.lastStatus == 0) return;
    m_mhegAvailabilityPublisher.mhegAvailability(serviceHandle, tuner, entry.decoderSet, entry.mhegAvailable);
    entry.mhegAvailabilityPublished = true;
}

IVRAServiceStatus IVRAControlTask::queryServiceStatus() const {
    TaskLock lock(*this);
    int tuner = m_selectedTuner.load();
    if (!inRange(tuner)) return IVRA_SERVICE_PREPARING;
    switch (m_tunerEntries[tuner].lastStatus) {
        case RUNNING:
            return IVRA_SERVICE_STARTED;
        case PMT_MISSING:
            return IVRA_SERVICE_PMT_TIMEOUT;
        case DESELECTED:
            return IVRA_SERVICE_STOPPED;
        case CANNOT_DESCRAMBLE: {
            AnyServiceSupervisor* supervisor = getServiceSupervisor(static_cast<unsigned>(tuner));
            if (supervisor == nullptr) return IVRA_SERVICE_PREPARING;
            return supervisor->canDecryptActual() ? IVRA_SERVICE_SCRAMBLED_DESCRAMBLING : IVRA_SERVICE_SCRAMBLED_CANNOT_DESCRAMBLE;
        }
        case TUNER_NOT_LOCKED:
        case NOTHING_PLAYABLE:
        case SERVICE_UNKNOWN:
            return IVRA_SERVICE_FAILED;
        default:
            return IVRA_SERVICE_PREPARING;
    }
}

int IVRAControlTask::queryCurrentServiceHandle() const {
    TaskLock lock(*this);
    int tuner = m_selectedTuner.load();
    return inRange(tuner) ? m_tunerEntries[tuner].requestedServiceHandle : -1;
}

int IVRAControlTask::getCurrentService() const {
    int tuner;
    {
        TaskLock lock(*this);
        tuner = getPrimaryTunerLocked();
    }
    if (!inRange(tuner) || static_cast<unsigned>(tuner) >= m_supervisors.size()) return 0;
    return m_supervisors[static_cast<unsigned>(tuner)]->getCurrentService();
}

// ---- Preparing ----

bool IVRAControlTask::serviceAddress(int serviceHandle, TransportStreamAddress& address) const {
    ServiceList* list = m_setTop.serviceList();
    return list != nullptr && list->lookup(serviceHandle, address) && address.isValid();
}

bool IVRAControlTask::prepareService(int serviceHandle, int tuner) {
    if (!inRange(tuner)) return false;
    ServiceList* list = m_setTop.serviceList();
    if (list == nullptr || !list->serviceExists(serviceHandle)) return false;
    {
        TaskLock lock(*this);
        const TunerServiceEntry& entry = m_tunerEntries[tuner];
        if (entry.selectionState == TunerServiceEntry::ACTIVE) {
            TransportStreamAddress wanted, active;
            bool sameMultiplex =
                serviceAddress(serviceHandle, wanted) && serviceAddress(entry.requestedServiceHandle, active) && wanted == active;
            // A tuner presenting its service is not moved to another multiplex; recordings that
            // may be interrupted join with recording management.
            if (!sameMultiplex && entry.decoderSet != DECODER_SET_NONE) return false;
        }
    }
    PrepareServiceMessage* message = new (quolt::neverFail) PrepareServiceMessage(serviceHandle, tuner);
    if (postMessage(message)) return true;
    delete message;
    return false;
}

bool IVRAControlTask::prepareService(int serviceHandle) { return prepareService(serviceHandle, m_selectedTuner.load()); }

void IVRAControlTask::handlePrepareServiceMessageLocked(AnyMessage& message) {
    const PrepareServiceMessage& request = static_cast<const PrepareServiceMessage&>(message);
    int tuner = request.tuner();
    int handle = request.serviceHandle();
    if (!inRange(tuner)) return;
    TunerServiceEntry& entry = m_tunerEntries[tuner];
    auto publish = [&](IVRAServiceStatus status) { m_serviceStatusPublisher.serviceStatus(handle, -1, tuner, DECODER_SET_NONE, status); };
    unsigned index = static_cast<unsigned>(tuner);
    ServicePreparer* preparer = index < m_preparers.size() ? m_preparers[index].get() : nullptr;
    if (entry.selectionState == TunerServiceEntry::ACTIVE && entry.requestedServiceHandle == handle) {
        publish(IVRA_SERVICE_PREPARED);
    } else if (isRangeSearchRunningLocked() || isSoftwareScanRunningLocked(tuner)) {
        publish(IVRA_SERVICE_PREPARATION_FAILED);
    } else if (entry.selectionState == TunerServiceEntry::ACTIVE || m_tunerReserved[tuner] != 0) {
        TransportStreamAddress current, wanted;
        AnyTuner* t = m_setTop.tuner(static_cast<unsigned>(tuner));
        if (t != nullptr) t->currentTransportStreamAddress(current);
        if (current.isValid() && serviceAddress(handle, wanted) && current == wanted) {
            m_tunerReserved[tuner] = 1;
            if (preparer != nullptr && preparer->prepareService(handle, false)) publish(IVRA_SERVICE_PREPARING);
        } else {
            publish(IVRA_SERVICE_PREPARATION_FAILED);
        }
    } else {
        stopTunerIdleProcessingLocked(tuner);
        m_tunerReserved[tuner] = 1;
        if (preparer != nullptr && preparer->prepareService(handle, true)) publish(IVRA_SERVICE_PREPARING);
    }
}

// ---- Deselecting ----

bool IVRAControlTask::deselectService(const ServiceDeselectionParameters& parameters, int tuner) {
    if (!inRange(tuner)) return false;
    // A tuner that records is not deselected; recordings join with recording management.
    setPrimaryService(tuner, 0);
    DeselectServiceMessage* message = new (quolt::neverFail) DeselectServiceMessage(parameters, tuner);
    deallocateDecodersFromSource(static_cast<ZAZ_DeviceSource>(tuner));
    if (postMessage(message)) return true;
    delete message;
    return false;
}

bool IVRAControlTask::deselectService(const ServiceDeselectionParameters& parameters) {
    return deselectService(parameters, m_selectedTuner.load());
}

bool IVRAControlTask::deselectVODService() {
    return deselectService(ServiceDeselectionParameters(nullptr, true, true, false), m_selectedTuner.load());
}

void IVRAControlTask::handleDeselectServiceMessageLocked(AnyMessage& message) {
    const DeselectServiceMessage& request = static_cast<const DeselectServiceMessage&>(message);
    deselectServiceSynchronouslyLocked(request.tuner(), request.deselectionParameters());
}

void IVRAControlTask::deselectServiceSynchronouslyLocked(int tuner, const ServiceDeselectionParameters& parameters) {
    if (!inRange(tuner)) return;
    if (!parameters.directAddress()) {
        if (m_selection != nullptr) m_selection->deactivate(static_cast<unsigned>(tuner), parameters);
    } else if (!parameters.leaveRunning()) {
        if (m_vod != nullptr) m_vod->deselectService(parameters);
    }
    TunerServiceEntry& entry = m_tunerEntries[tuner];
    if (entry.selectionState == TunerServiceEntry::ACTIVE) entry.selectionState = TunerServiceEntry::DESELECTION_REQUESTED;
}

// ---- Decoder sets ----

bool IVRAControlTask::allocateDecodersToSource(DecoderSet decoderSet, ZAZ_DeviceSource source) {
    TaskLock lock(*this);
    return allocateDecodersToSourceLocked(decoderSet, source);
}

bool IVRAControlTask::allocateDecodersToSourceLocked(DecoderSet decoderSet, ZAZ_DeviceSource source) {
    if (decoderSet == DECODER_SET_NONE) return true;
    if (decoderSet != DECODER_SET_MAIN && decoderSet != DECODER_SET_SECOND) return false;
    if (m_decoderSetFree[decoderSet]) {
        m_decoderSetFree[decoderSet] = false;
        m_decoderSetOwner[decoderSet] = source;
        return true;
    }
    return m_decoderSetOwner[decoderSet] == source;
}

void IVRAControlTask::deallocateDecodersFromSource(ZAZ_DeviceSource source) {
    TaskLock lock(*this);
    deallocateDecodersFromSourceLocked(source);
}

// At most one set per call: set 0 when the source holds it, else set 1.
void IVRAControlTask::deallocateDecodersFromSourceLocked(ZAZ_DeviceSource source) {
    for (int set = DECODER_SET_MAIN; set <= DECODER_SET_SECOND; ++set) {
        if (!m_decoderSetFree[set] && m_decoderSetOwner[set] == source) {
            m_decoderSetFree[set] = true;
            m_decoderSetOwner[set] = static_cast<ZAZ_DeviceSource>(NO_SOURCE);
            return;
        }
    }
}

bool IVRAControlTask::videoDecoderIsValid(DecoderSet decoderSet) const {
    if (m_collaborators.hasSecondDecoderSet || decoderSet == DECODER_SET_MAIN) return true;
    return decoderSet == DECODER_SET_NONE;
}

bool IVRAControlTask::selectVideoDecoder(DecoderSet decoderSet) {
    if (!videoDecoderIsValid(decoderSet)) return false;
    m_selectedVideoDecoderSet.store(decoderSet);
    return true;
}

DecoderSet IVRAControlTask::getSelectedVideoDecoder() const { return m_selectedVideoDecoderSet.load(); }

bool IVRAControlTask::changeVideoDecoder(int tuner, DecoderSet decoderSet, bool disableOutput) {
    TaskLock lock(*this);
    if (!inRange(tuner) || m_selection == nullptr) return false;
    TunerServiceEntry& entry = m_tunerEntries[tuner];
    if (entry.selectionState != TunerServiceEntry::ACTIVE) return false;
    if (entry.decoderSet == decoderSet && decoderSet != DECODER_SET_NONE) return false;
    if (decoderSet != DECODER_SET_NONE) {
        for (unsigned i = 0; i < m_numberOfTuners && i < 2; ++i) {
            if (m_tunerEntries[i].decoderSet == decoderSet) return false;
        }
    }
    if (!videoDecoderIsValid(decoderSet)) return false;
    deallocateDecodersFromSourceLocked(static_cast<ZAZ_DeviceSource>(tuner));
    if (decoderSet != DECODER_SET_NONE && !m_decoderSetFree[decoderSet]) deallocateDecodersFromSourceLocked(m_decoderSetOwner[decoderSet]);
    if (!allocateDecodersToSourceLocked(decoderSet, static_cast<ZAZ_DeviceSource>(tuner))) return false;
    m_selection->changeDecoders(static_cast<unsigned>(tuner), audioFor(decoderSet), clockFor(decoderSet), decoderSet, disableOutput);
    entry.decoderSet = decoderSet;
    return true;
}

bool IVRAControlTask::selectTuner(int tuner) {
    if (!inRange(tuner)) return false;
    m_selectedTuner.store(tuner);
    return true;
}

int IVRAControlTask::getSelectedTuner() const { return m_selectedTuner.load(); }

int IVRAControlTask::getPrimaryTunerLocked() const {
    for (unsigned i = 0; i < m_numberOfTuners; ++i) {
        if (m_tunerEntries[i].decoderSet == DECODER_SET_MAIN) {
            s_primaryTuner.store(static_cast<int>(i));
            return static_cast<int>(i);
        }
    }
    return s_primaryTuner.load();
}

// ---- Video ----

AnySolvaneClient* IVRAControlTask::videoClient() const {
    if (m_collaborators.videoClient != nullptr) return m_collaborators.videoClient;
    return m_absentVideo.get();
}

bool IVRAControlTask::showVideo() { return showVideoLocked(); }

bool IVRAControlTask::hideVideo() { return hideVideoLocked(); }

// The video client holds its own lock; these touch no task state, so they serve the handlers on
// the task thread and the API callers alike.
bool IVRAControlTask::showVideoLocked() {
    AnySolvaneClient* client = videoClient();
    return client != nullptr && client->showVideo(m_selectedVideoDecoderSet.load());
}

bool IVRAControlTask::hideVideoLocked() {
    AnySolvaneClient* client = videoClient();
    return client != nullptr && client->hideVideo(m_selectedVideoDecoderSet.load());
}

bool IVRAControlTask::isVideoShowing() const {
    AnySolvaneClient* client = videoClient();
    return client != nullptr && client->isVideoShown(m_selectedVideoDecoderSet.load());
}

// The order of the video and graphics planes belongs to the video path, which is not built.
bool IVRAControlTask::videoToBack() { return false; }

bool IVRAControlTask::videoToFront() { return false; }

// ---- Tuners ----

bool IVRAControlTask::suspendTuner(int tuner) {
    AnyTuner* t = inRange(tuner) ? m_setTop.tuner(static_cast<unsigned>(tuner)) : nullptr;
    if (t == nullptr) return false;
    bool result = t->suspendTuner();
    setTunerIdleProcessingEnabled(false);
    return result;
}

bool IVRAControlTask::resumeTuner(int tuner) {
    AnyTuner* t = inRange(tuner) ? m_setTop.tuner(static_cast<unsigned>(tuner)) : nullptr;
    return t != nullptr && t->resumeTuner();
}

bool IVRAControlTask::suspendTunerMonitor(int tuner) {
    AnyTuner* t = inRange(tuner) ? m_setTop.tuner(static_cast<unsigned>(tuner)) : nullptr;
    return t != nullptr && t->suspendMonitor();
}

bool IVRAControlTask::resumeTunerMonitor(int tuner) {
    AnyTuner* t = inRange(tuner) ? m_setTop.tuner(static_cast<unsigned>(tuner)) : nullptr;
    if (t == nullptr) return false;
    t->resumeMonitor();
    return true;
}

// The related content client follows the primary service; it joins with related content.
// The related content client follows the primary service: to the hub of its tuner, away from
// every other (from all of them when there is none).
void IVRAControlTask::setPrimaryService(int tuner, int serviceHandle) { moveRelatedContentClient(serviceHandle != 0 ? tuner : -1); }

// Without configured primers there is no supervisor and nothing is primed.
void IVRAControlTask::setPrimerServices(const ArrayOfInt& services, int tuner) {
    if (tuner < 0 || static_cast<unsigned>(tuner) >= m_primerSupervisors.size()) return;
    PrimerSupervisor::clearPendingInstanceCount();
    VectorOfint handles;
    for (unsigned i = 0; i < services.size(); ++i) handles.push_back(services[i]);
    m_primerSupervisors[tuner]->setServices(handles, tuner == m_selectedTuner.load());
}

PrimerSupervisor* IVRAControlTask::getPrimerSupervisor(unsigned tuner) const {
    return tuner < m_primerSupervisors.size() ? m_primerSupervisors[tuner].get() : nullptr;
}

// ---- Streams named by URL ----

unsigned short IVRAControlTask::streamPort(const char* url) {
    if (url == nullptr) return 0;
    unsigned short fallback;
    if (std::strncmp(url, "rtsp://", 7) == 0) {
        fallback = 554;
    } else if (std::strncmp(url, "rtp://", 6) == 0 || std::strncmp(url, "udp://", 6) == 0) {
        fallback = 1234;
    } else {
        return 0;
    }
    const char* host = std::strstr(url, "://") + 3;
    const char* end = std::strchr(host, '/');
    const char* colon = std::strchr(host, ':');
    if (colon == nullptr || (end != nullptr && colon > end)) return fallback;
    unsigned long port = 0;
    const char* digit = colon + 1;
    for (; *digit >= '0' && *digit <= '9'; ++digit) {
        port = port * 10 + static_cast<unsigned long>(*digit - '0');
        if (port > 65535) return fallback;
    }
    if (digit == colon + 1) return fallback;
    return static_cast<unsigned short>(port);
}

bool IVRAControlTask::selectVODService(const char* url) {
    if (url == nullptr) return false;
    int tuner = m_selectedTuner.load();
    DecoderSet decoderSet = m_selectedVideoDecoderSet.load();
    deallocateDecodersFromSource(static_cast<ZAZ_DeviceSource>(tuner));
    if (!allocateDecodersToSource(decoderSet, static_cast<ZAZ_DeviceSource>(tuner))) return false;
    RFChannelDetails details;
    details.setNetworkType(NETWORK_IP);
    details.setIpAddress(quolt::String(url));
    details.setIpPort(streamPort(url));
    TransportStreamAddress address;
    AnyNetworkHelper* helper = m_collaborators.networkHelper;
    if (helper == nullptr || !helper->constructAddress(details, address)) return false;
    ServiceSelectionParameters parameters(-1, address, UString("internet_channel"), 0, 0, 0, 0, false, nullptr);
    return selectServiceInternal(parameters, false, tuner, decoderSet);
}

bool IVRAControlTask::setVODTrickMode(int speed) {
    for (unsigned mode = 0; mode < sizeof kTrickSpeeds / sizeof kTrickSpeeds[0]; ++mode) {
        if (kTrickSpeeds[mode] == speed) return m_vod != nullptr && m_vod->setSpeed(static_cast<TrickMode>(mode));
    }
    return false;
}

bool IVRAControlTask::getVODTrickMode(int& speed) {
    TrickMode mode;
    if (m_vod == nullptr || !m_vod->getSpeed(mode)) return false;
    unsigned index = static_cast<unsigned>(mode);
    speed = index < sizeof kTrickSpeeds / sizeof kTrickSpeeds[0] ? kTrickSpeeds[index] : kNormalSpeed;
    return true;
}

bool IVRAControlTask::setVODPosition(int position) { return m_vod != nullptr && m_vod->setPosition(position); }

bool IVRAControlTask::getVODPosition(int& position) { return m_vod != nullptr && m_vod->getPosition(position); }

bool IVRAControlTask::getVODDuration(int& duration) { return m_vod != nullptr && m_vod->getDuration(duration); }

// ---- Web browser requests ----

int IVRAControlTask::webBrowserRequest(const char* data, bool launch) {
    AnyWebBrowserListener* listener;
    {
        TaskLock lock(*this);
        listener = m_webBrowserListener;
    }
    if (listener == nullptr) return 0;
    WebBrowserResult result;
    if (!result.initialise()) return 0;
    if (launch) {
        listener->webBrowserLaunch(data, result);
    } else {
        listener->webBrowserSupport(data, result);
    }
    return result.isOkay() ? 1 : 0;
}

int IVRAControlTask::webBrowserLaunch(const char* data) { return webBrowserRequest(data, true); }

int IVRAControlTask::webBrowserSupport(const char* data) { return webBrowserRequest(data, false); }

// ---- Supervisors ----

AnyServiceSupervisor* IVRAControlTask::getServiceSupervisor(unsigned tuner) const {
    return m_selection != nullptr ? m_selection->getServiceSupervisor(tuner) : nullptr;
}

AnyServiceSupervisor* IVRAControlTask::selectedServiceSupervisor() const {
    return getServiceSupervisor(static_cast<unsigned>(m_selectedTuner.load()));
}

AnyServiceSupervisor* IVRAControlTask::mainServiceSupervisor() const {
    int tuner;
    {
        TaskLock lock(*this);
        tuner = getPrimaryTunerLocked();
    }
    return getServiceSupervisor(static_cast<unsigned>(tuner));
}

AnyMediaPidRemapper* IVRAControlTask::pidRemapper() const { return m_selection.get(); }

#include "ivra/IVRAControlTask.h"

#include "ivra/AnyEITCacheController.h"
#include "ivra/AnyReminderPoll.h"
#include "slx/servicelist/AnySetTop.h"
#include "ivra/ReleaseTunerMessage.h"
#include "ivra/StartupLog.h"
#include "ivra/TimerServices.h"
#include "porting/system/zaz_fs_backup.h"
#include "profile/ProfileAccessors.h"
#include "slx/acquisition/AnyTimeKeeper.h"
#include "slx/acquisition/AnyTuner.h"
#include "slx/acquisition/EventUpdateMessage.h"
#include "slx/acquisition/TransportStreamMessage.h"
#include "utilities/AppNotify.h"
#include "utilities/NeverFail.h"
#include "utilities/QuoltTracer.h"
#include "utilities/TerminateMessage.h"
#include "utilities/TimeoutWithHandlerMessage.h"

#include <cstring>

namespace {

const char kModule[] = "slx/ivracontroltask";
QuoltTracer s_tracer(kModule, false);

}  // namespace

// The message table. Rows without a member are handled by families of control operations that
// join the task with their subsystems; until then such a message is named absent and deleted.
const IVRAControlTask::MessageRoute* IVRAControlTask::messageRoutes(unsigned& count) {
    static const MessageRoute routes[] = {
        {2, "ServiceListMessage", "handleServiceListMessageLocked", nullptr, "scan control"},
        {3, "DoRangeSearchMessage", "handleDoRangeSearchMessageLocked", nullptr, "scan control"},
        {4, "ActivateServiceMessage", "handleActivateServiceMessageLocked", nullptr, "service selection control"},
        {5, "PrepareServiceMessage", "handlePrepareServiceMessageLocked", nullptr, "service selection control"},
        {7, "EventUpdateMessage", "handleEventUpdateMessageLocked", &IVRAControlTask::handleEventUpdateMessageLocked, nullptr},
        {8, "DoUpdateFinderMessage", "handleDoUpdateFinderMessageLocked", nullptr, "software update control"},
        {9, "UpdateFinderMessage", "handleUpdateFinderMessageLocked", nullptr, "software update control"},
        {10, "ServiceStatusMessage", "handleServiceStatusMessageLocked", nullptr, "service selection control"},
        {14, "DeselectServiceMessage", "handleDeselectServiceMessageLocked", nullptr, "service selection control"},
        {15, "UpdateMonitorMessage", "handleUpdateMonitorMessageLocked", nullptr, "software update control"},
        {17, "TransportStreamMessage", "handleTransportStreamMessageLocked", &IVRAControlTask::handleTransportStreamMessageLocked,
         nullptr},
        {23, "ServiceListFileMessage", "handleServiceListFileMessageLocked", nullptr, "service list control"},
        {24, "DvrMessage", "handleDvrMessageLocked", &IVRAControlTask::handleDvrMessageLocked, nullptr},
        {27, "TimeoutWithHandlerMessage", "handleTimeoutWithHandlerMessageLocked",
         &IVRAControlTask::handleTimeoutWithHandlerMessageLocked, nullptr},
        {30, "MhegApplicationIsInterruptibleAfterServiceChangeMessage", "handleMhegApplicationIsInterruptibleMessageLocked",
         nullptr, "service selection messages"},
        {31, "MhegApplicationLaunchedMessage", "handleMhegApplicationLaunchedMessageLocked",
         &IVRAControlTask::handleMhegApplicationLaunchedMessageLocked, nullptr},
        {32, "MhegInterruptionStatusMessage", "handleMhegInterruptionStatusMessageLocked", nullptr, "MHEG control"},
        {33, "RelatedContentMessage", "handleRelatedContentMessageLocked", nullptr, "related content trailer booking"},
        {34, "NoRelatedContentMessage", "handleNoRelatedContentMessageLocked", nullptr, "related content trailer booking"},
        {36, "VideoIFScalingMessage", "handleVideoIfScalingMessageLocked", nullptr, "video and output control"},
        {39, "DoWebUpdateFinderMessage", "handleDoWebUpdateFinderMessageLocked", nullptr, "software update control"},
        {40, "WebUpdateFinderMessage", "handleWebUpdateFinderMessageLocked", nullptr, "software update control"},
        {41, "WebUpdateMonitorMessage", "handleWebUpdateMonitorMessageLocked", nullptr, "software update control"},
        {ReleaseTunerMessage::TYPE, "ReleaseTunerMessage", "handleReleaseTunerMessageLocked",
         &IVRAControlTask::handleReleaseTunerMessageLocked, nullptr},
    };
    count = sizeof routes / sizeof routes[0];
    return routes;
}

IVRAControlTask::TaskLock::TaskLock(const IVRAControlTask& task) : m_task(task) {
    m_task.m_mutex.lock();
    m_task.m_mutexOwner.store(std::this_thread::get_id());
}

IVRAControlTask::TaskLock::~TaskLock() {
    m_task.m_mutexOwner.store(std::thread::id());
    m_task.m_mutex.unlock();
}

IVRAControlTask::IVRAControlTask(AnySetTop& setTop, const ControlTaskCollaborators& collaborators)
    : m_setTop(setTop),
      m_collaborators(collaborators),
      m_numberOfTuners(setTop.numberOfTuners()),
      m_externalVideoStatusChangedPublisher(nullptr),
      m_commandPublisher(nullptr),
      m_rctSectionPublisher(nullptr),
      m_networkChangePublisher(collaborators.networkChangePublisher),
      m_externalAVSourceStatePublisher(nullptr),
      m_cecMessagePublisher(nullptr),
      m_teletextNotificationPublisher(nullptr),
      m_teletextSubtitleNotificationPublisher(nullptr),
      m_webBrowserListener(nullptr),
      m_reminderManager(nullptr),
      m_reminderPolled(false),
      m_lastReminderPoll(0),
      m_tunerEntries(m_numberOfTuners),
      m_tunerReserved(m_numberOfTuners, 0),
      m_tunerIdleProcessingEnabled(true),
      m_selectedTuner(0),
      m_selectedVideoDecoderSet(static_cast<DecoderSet>(0)),
      m_mhegApplicationInterruptible(true),
      m_nowNextFilterSet(false),
      m_nowNextFilterService(-1),
      m_threadStarted(false) {
    // Made at once, so that operations called before initialise find their lock.
    m_mutex.initialise();
}

IVRAControlTask::~IVRAControlTask() {
    if (m_threadStarted) {
        // A thread that has ended already (on an earlier terminate message) takes nothing more.
        TerminateMessage* terminate = new (quolt::neverFail) TerminateMessage;
        bool posted = false;
        while (!posted && !m_thread.hasFinished()) {
            posted = m_queue.send(terminate, false);
            if (!posted) ZIDAD_Sleep(10);
        }
        if (!posted) delete terminate;
        m_thread.waitForExit();
    }
    if (m_mutex.isInitialised()) {
        TaskLock lock(*this);
        stopTunerIdleProcessingLocked(0);
    }
    // The tuners outlive the task during termination: they must not call it any more.
    for (unsigned i = 0; i < m_numberOfTuners; ++i) {
        if (AnyTuner* tuner = m_setTop.tuner(i)) tuner->detach(*this);
    }
    std::lock_guard<std::mutex> guard(m_reportsLock);
    for (AnyMessage* report : m_keptReports) delete report;
    m_keptReports.clear();
}

bool IVRAControlTask::initialise() {
    if (!m_mutex.initialise() || !m_queue.initialise(QUEUE_LENGTH)) return false;
    StartupLog::absent(kModule, "service list and channel list observer stores", "service lists");
    StartupLog::absent(kModule, "UI application client video observer", "UI application client");
    StartupLog::absent(kModule, "audio output control client", "audio, video and subtitles");
    StartupLog::absent(kModule, "service-changed publisher registration", "MHEG host");
    StartupLog::absent(kModule, "VODServiceManager", "service selection");
    if (m_numberOfTuners > 1 && m_setTop.pmtHub(1) == nullptr) return false;
    StartupLog::absent(kModule, "LNBInfoRequestHandler", "channel scanning");
    StartupLog::absent(kModule, "ServiceSelection and ServiceSupervisor", "service selection");
    if (Profile_GetNumberOfPrimers() > 0) StartupLog::absent(kModule, "PrimerSupervisor", "service selection");
    StartupLog::absent(kModule, "MultiRangeSearchNITProcessor", "channel scanning");
    StartupLog::absent(kModule, "SDTVersionKeeper and NITVersionKeeper", "channel scanning");
    StartupLog::absent(kModule, "ServiceFinderProxy and ServiceFinder", "channel scanning");
    char customer[256] = "";
    Profile_GetCustomerName(customer);
    if (Profile_IsSdnsSupportEnabled() != 0 || std::strcmp(customer, "PULMO") == 0) {
        StartupLog::absent(kModule, "ServiceListFileManager", "service lists");
    }
    StartupLog::absent(kModule, "NITServiceListUpdater", "channel scanning");
    StartupLog::absent(kModule, "MediaFileReader", "media files and players");

    m_threadStarted = m_thread.initialise(this, THREAD_STACK, THREAD_PRIORITY, "IVRAControlTask");
    if (!m_threadStarted) return false;
    if (!m_preparerThread.initialise("ServicePreparer", PREPARER_PRIORITY, PREPARER_STACK, PREPARER_QUEUE_LENGTH)) return false;

    {
        TaskLock lock(*this);
        for (unsigned i = 0; i < m_numberOfTuners; ++i) {
            m_tunerReserved[i] = 0;
            m_tunerEntries[i] = TunerServiceEntry();
        }
    }
    for (unsigned i = 0; i < m_numberOfTuners; ++i) {
        if (AnyTuner* tuner = m_setTop.tuner(i)) tuner->attach(*this);
    }
    StartupLog::absent(kModule, "ServicePreparer", "service selection");
    StartupLog::absent(kModule, "ContentProtectorAACS", "audio, video and subtitles");
    if (m_collaborators.timeKeeper == nullptr) StartupLog::absent(kModule, "time change observer", "SI acquisition");
    StartupLog::absent(kModule, "now/next cache updates", "programme guide data");
    StartupLog::absent(kModule, "WebUpdateMonitor and UpdateMonitor", "software update");
    StartupLog::absent(kModule, "MultiNetworkHelper", "channel scanning");
    if (Profile_IsPVRFeaturesEnabled() == 1) StartupLog::absent(kModule, "DVR factory", "recording management");
    StartupLog::absent(kModule, "ZAZ_VBICopyProtectionOpen", "media porting layer");
    StartupLog::absent(kModule, "RCTClient", "SI acquisition");
    StartupLog::absent(kModule, "IVRAPairingProtocolInterface", "test and diagnostics");
    StartupLog::absent(kModule, "IVRAMouseInterface", "input devices");
    StartupLog::absent(kModule, "internet monitor events", "networking and DLNA glue");
    return true;
}

void IVRAControlTask::threadMain() {
    for (;;) {
        moveKeptReportsIntoQueue();
        AnyMessage* message = m_queue.receive(RECEIVE_WAIT_MS);
        pollRemindersIfDue();
        if (message == nullptr) continue;
        if (message->type() == TerminateMessage::MessageType) {
            delete message;
            return;
        }
        TaskLock lock(*this);
        dispatchLocked(*message);
        delete message;
        startTunerIdleProcessingLocked(-1);
    }
}

void IVRAControlTask::dispatchLocked(AnyMessage& message) {
    unsigned count = 0;
    const MessageRoute* routes = messageRoutes(count);
    int type = message.type();
    for (unsigned i = 0; i < count; ++i) {
        if (routes[i].type != type) continue;
        if (routes[i].handle != nullptr) {
            (this->*routes[i].handle)(message);
        } else {
            StartupLog::absent(kModule, routes[i].handler, routes[i].absentSubsystem);
        }
        return;
    }
}

// Runs after every wake-up of the task thread, outside the task mutex: at most about once a
// second, and only once a reminder manager is set and the broadcast time is known. The poll time
// is recorded only after a poll, so the check repeats at every wake-up until one happens.
void IVRAControlTask::pollRemindersIfDue() {
    if (m_reminderPolled && ZIDAD_TimeSubtract(ZIDAD_Time(), m_lastReminderPoll) <= REMINDER_POLL_INTERVAL_MS) return;
    AnyReminderPoll* manager = m_reminderManager.load();
    AnyTimeKeeper* timeKeeper = m_collaborators.timeKeeper;
    if (manager == nullptr || timeKeeper == nullptr || !timeKeeper->isBroadcastTimeKnown()) return;
    // The current service's transport stream comes with service selection; none is known yet.
    manager->poll(timeKeeper->getUTC(false), 0);
    m_reminderPolled = true;
    m_lastReminderPoll = ZIDAD_Time();
}

bool IVRAControlTask::postMessage(AnyMessage* message) { return m_queue.send(message, false); }

void IVRAControlTask::postReport(AnyMessage* message) {
    if (message == nullptr) return;
    std::lock_guard<std::mutex> guard(m_reportsLock);
    if (m_keptReports.empty() && m_queue.send(message, false)) return;
    m_keptReports.push_back(message);
}

unsigned IVRAControlTask::pendingReports() const {
    std::lock_guard<std::mutex> guard(m_reportsLock);
    return static_cast<unsigned>(m_keptReports.size());
}

// The task thread, before each wait: kept reports enter the queue, oldest first, as far as there
// is room; the rest wait for the next turn.
void IVRAControlTask::moveKeptReportsIntoQueue() {
    std::lock_guard<std::mutex> guard(m_reportsLock);
    while (!m_keptReports.empty() && m_queue.send(m_keptReports.front(), false)) m_keptReports.pop_front();
}

TimerServicesHandle* IVRAControlTask::startTimer(AnyTimeoutHandler& handler, int id, int delayMs) {
    TimerServices* timer = new (quolt::neverFail) TimerServices(m_queue, handler);
    if (!timer->start(id, delayMs)) {
        delete timer;
        return nullptr;
    }
    return timer;
}

unsigned IVRAControlTask::getTunerIndex(AnyTuner& tuner) const {
    for (unsigned i = 0; i < m_numberOfTuners; ++i) {
        if (m_setTop.tuner(i) == &tuner) return i;
    }
    return 0;
}

void IVRAControlTask::setTunerIdleProcessingEnabled(bool enabled) {
    TaskLock lock(*this);
    m_tunerIdleProcessingEnabled = enabled;
    if (enabled) {
        startTunerIdleProcessingLocked(-1);
    } else {
        stopTunerIdleProcessingLocked(-1);
    }
}

// A tuner is in use while a preparation or manual tuning holds it, or a service is selected on
// it. Range searches, over-air software scans and recordings join the test with their
// subsystems.
bool IVRAControlTask::isTunerInUseLocked(int tuner) const {
    if (tuner < 0 || static_cast<unsigned>(tuner) >= m_numberOfTuners) return false;
    return m_tunerReserved[tuner] != 0 || m_tunerEntries[tuner].selectionState != TunerServiceEntry::NONE;
}

void IVRAControlTask::startTunerIdleProcessingLocked(int tuner) {
    AnyEITCacheController* controller = m_collaborators.eitCacheController;
    if (!m_tunerIdleProcessingEnabled || controller == nullptr) return;
    for (unsigned i = 0; i < m_numberOfTuners; ++i) {
        if ((tuner == -1 || tuner == static_cast<int>(i)) && !isTunerInUseLocked(static_cast<int>(i))) {
            controller->setTuningAllowed(true, static_cast<int>(i));
        }
    }
}

void IVRAControlTask::stopTunerIdleProcessingLocked(int tuner) {
    AnyEITCacheController* controller = m_collaborators.eitCacheController;
    for (unsigned i = 0; i < m_numberOfTuners; ++i) {
        if (tuner != -1 && tuner != static_cast<int>(i)) continue;
        m_tunerReserved[i] = 0;
        if (controller != nullptr) controller->setTuningAllowed(false, static_cast<int>(i));
    }
}

bool IVRAControlTask::releaseTuner(int tuner) {
    ReleaseTunerMessage* message = new (quolt::neverFail) ReleaseTunerMessage(tuner);
    if (postMessage(message)) return true;
    delete message;
    return false;
}

bool IVRAControlTask::isTunerReservedLocked(int tuner) const {
    return tuner >= 0 && static_cast<unsigned>(tuner) < m_numberOfTuners && m_tunerReserved[tuner] != 0;
}

bool IVRAControlTask::isTunerReserved(int tuner) const {
    TaskLock lock(*this);
    return isTunerReservedLocked(tuner);
}

TunerServiceEntry IVRAControlTask::tunerServiceEntry(int tuner) const {
    TaskLock lock(*this);
    if (tuner < 0 || static_cast<unsigned>(tuner) >= m_numberOfTuners) return TunerServiceEntry();
    return m_tunerEntries[tuner];
}

void IVRAControlTask::setNowNextUpdateFilter(int serviceHandle) {
    TaskLock lock(*this);
    m_nowNextFilterSet = true;
    m_nowNextFilterService = serviceHandle;
}

void IVRAControlTask::cancelNowNextUpdateFilter() {
    TaskLock lock(*this);
    m_nowNextFilterSet = false;
}

void IVRAControlTask::handleEventUpdateMessageLocked(AnyMessage& message) {
    const EventUpdateMessage& update = static_cast<const EventUpdateMessage&>(message);
    int service = update.serviceHandle();
    IVRAEventType type = static_cast<IVRAEventType>(update.eventType());
    switch (update.eventType()) {
    case EventUpdateMessage::NOW:
    case EventUpdateMessage::NEXT:
        if (m_nowNextFilterSet && (m_nowNextFilterService == -1 || m_nowNextFilterService == service)) {
            m_nowNextUpdatePublisher.nowNextUpdated(service, type);
        }
        break;
    case EventUpdateMessage::SCHEDULE:
        m_scheduleUpdatePublisher.scheduleUpdated(service, type);
        break;
    default:
        break;
    }
}

void IVRAControlTask::handleTransportStreamMessageLocked(AnyMessage& message) {
    const TransportStreamMessage& report = static_cast<const TransportStreamMessage&>(message);
    switch (report.status()) {
    case TransportStreamMessage::LOCK_SUCCEEDED:
        m_transportStreamMessagePublisher.transportStreamLocked(report.address());
        break;
    case TransportStreamMessage::LOCK_FAILED:
        m_transportStreamMessagePublisher.transportStreamLockFailed(report.address());
        break;
    case TransportStreamMessage::LOCK_LOST:
        m_transportStreamMessagePublisher.transportStreamLostLock(report.address());
        break;
    }
}

// DVR status goes to the DVR publisher only with recording features and a recording back end;
// this build has no recording back end, so the message is only deleted.
void IVRAControlTask::handleDvrMessageLocked(AnyMessage&) {
    if (Profile_IsPVRFeaturesEnabled() != 1 || !isDvrEnabled()) return;
}

void IVRAControlTask::handleTimeoutWithHandlerMessageLocked(AnyMessage& message) {
    static_cast<TimeoutWithHandlerMessage&>(message).handle();
}

void IVRAControlTask::handleMhegApplicationLaunchedMessageLocked(AnyMessage&) { m_mhegApplicationInterruptible = true; }

void IVRAControlTask::handleReleaseTunerMessageLocked(AnyMessage& message) {
    int tuner = static_cast<const ReleaseTunerMessage&>(message).tuner();
    if (tuner >= 0 && static_cast<unsigned>(tuner) < m_numberOfTuners) m_tunerReserved[tuner] = 0;
}

AnyWebBrowserListener* IVRAControlTask::attach(AnyWebBrowserListener* listener) {
    TaskLock lock(*this);
    AnyWebBrowserListener* before = m_webBrowserListener;
    if (before == nullptr) m_webBrowserListener = listener;
    return before;
}

AnyWebBrowserListener* IVRAControlTask::detach(AnyWebBrowserListener* listener) {
    TaskLock lock(*this);
    AnyWebBrowserListener* before = m_webBrowserListener;
    if (before == listener) m_webBrowserListener = nullptr;
    return before;
}

void IVRAControlTask::setNotifyFunction(void (*function)(const char*)) { quolt::app_notify.setNotifyFunction(function); }

void IVRAControlTask::callNotifyFunction(const char* text) const { quolt::app_notify.callNotifyFunction(text); }

bool IVRAControlTask::upgradeSoftware(unsigned*) { return false; }

bool IVRAControlTask::getAlternativesForFrequency(ArrayOfInt&, int&) { return false; }

bool IVRAControlTask::backUpFileExists() { return ZAZ_FsBackUpFileExists() == 1; }

bool IVRAControlTask::getRadioFrequencyPlans(int& firstVhf, int& lastVhf, int& vhfCount, int& firstUhf, int& lastUhf, int& uhfCount,
                                             int& firstFullBand, int& lastFullBand, int& fullBandCount) {
    firstVhf = lastVhf = vhfCount = 0;
    firstUhf = lastUhf = uhfCount = 0;
    firstFullBand = lastFullBand = fullBandCount = 0;
    return false;
}

bool IVRAControlTask::getRFChannelDetails(int, RFChannelDetails&) { return false; }

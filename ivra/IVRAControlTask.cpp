#include "ivra/IVRAControlTask.h"

#include "dvr/DvrMessage.h"
#include "ivra/AnyEITCacheController.h"
#include "ivra/AnyMediaDataSink.h"
#include "ivra/AnyMediaDataSource.h"
#include "ivra/AnyMediaFileReader.h"
#include "ivra/AnyMediaObjectFactory.h"
#include "ivra/AnyMediaPlayerInterface.h"
#include "ivra/Startup.h"
#include "ivra/AnyUIAppClient.h"
#include "network/InternetMonitor.h"
#include "slx/guide/AnyReminderPoll.h"
#include "slx/guide/IVRAReminderManager.h"
#include "ivra/ControlTaskReportPoster.h"
#include "slx/scan/MultiRangeSearchNITProcessor.h"
#include "slx/scan/NITServiceListUpdater.h"
#include "slx/scan/RangeSearchJob.h"
#include "slx/selection/AnyRangeSearchIterator.h"
#include "slx/selection/TerrestrialRangeSearchNITProcessor.h"
#include "ivra/IVRAMouseInterface.h"
#include "ivra/diru/DiruServiceInformation.h"
#include "slx/servicelist/AnySetTop.h"
#include "ivra/RCTSectionRelay.h"
#include "ivra/MediaPlayerEndOfStreamMessage.h"
#include "ivra/MediaPlayerStopPoster.h"
#include "ivra/ReleaseTunerMessage.h"
#include "ivra/StartupLog.h"
#include "ivra/TimerServices.h"
#include "porting/media/zaz_vbi.h"
#include "porting/system/zaz_fs_backup.h"
#include "profile/ProfileAccessors.h"
#include "slx/acquisition/AnyTimeKeeper.h"
#include "slx/acquisition/AnyTuner.h"
#include "slx/acquisition/AnyRCTHub.h"
#include "slx/acquisition/EventUpdateMessage.h"
#include "slx/acquisition/RelatedContentMessage.h"
#include "slx/acquisition/TransportStreamMessage.h"
#include "ivra/AbsentVideoClient.h"
#include "ivra/IVRAPairingProtocolInterface.h"
#include "ivra/UpdateMonitorLink.h"
#include "ivra/WebUpdateMonitorLink.h"
#include "slx/acquisition/PMTHub.h"
#include "slx/av/AnyAudioOutputControl.h"
#include "slx/av/AnyMp2AudioPlayer.h"
#include "slx/av/AudioIF.h"
#include "slx/scan/ServiceFinderProxy.h"
#include "slx/selection/ServiceDeselectionParameters.h"
#include "slx/selection/PrimerSupervisor.h"
#include "slx/selection/ServicePreparer.h"
#include "slx/selection/ServiceSelection.h"
#include "slx/selection/VODServiceManager.h"
#include "slx/servicelist/ServiceList.h"
#include "update/SoftwareUpgrader.h"
#include "utilities/AppNotify.h"
#include "utilities/NeverFail.h"
#include "utilities/QuoltTracer.h"
#include "utilities/TerminateMessage.h"
#include "utilities/TimeoutWithHandlerMessage.h"

#include <cstring>

namespace {

const char kModule[] = "slx/ivracontroltask";
QuoltTracer s_tracer(kModule, false);
const unsigned short VERBOSE = 4;

}  // namespace

// The message table. Rows without a member are handled by families of control operations that
// join the task with their subsystems; until then such a message is named absent and deleted.
const IVRAControlTask::MessageRoute* IVRAControlTask::messageRoutes(unsigned& count) {
    static const MessageRoute routes[] = {
        {2, "ServiceListMessage", "handleServiceListMessageLocked", &IVRAControlTask::handleServiceListMessageLocked, nullptr},
        {3, "DoRangeSearchMessage", "handleDoRangeSearchMessageLocked", &IVRAControlTask::handleDoRangeSearchMessageLocked, nullptr},
        {4, "ActivateServiceMessage", "handleActivateServiceMessageLocked", &IVRAControlTask::handleActivateServiceMessageLocked,
         nullptr},
        {5, "PrepareServiceMessage", "handlePrepareServiceMessageLocked", &IVRAControlTask::handlePrepareServiceMessageLocked,
         nullptr},
        {7, "EventUpdateMessage", "handleEventUpdateMessageLocked", &IVRAControlTask::handleEventUpdateMessageLocked, nullptr},
        {8, "DoUpdateFinderMessage", "handleDoUpdateFinderMessageLocked", &IVRAControlTask::handleDoUpdateFinderMessageLocked, nullptr},
        {9, "UpdateFinderMessage", "handleUpdateFinderMessageLocked", &IVRAControlTask::handleUpdateFinderMessageLocked, nullptr},
        {10, "ServiceStatusMessage", "handleServiceStatusMessageLocked", &IVRAControlTask::handleServiceStatusMessageLocked,
         nullptr},
        {14, "DeselectServiceMessage", "handleDeselectServiceMessageLocked", &IVRAControlTask::handleDeselectServiceMessageLocked,
         nullptr},
        {15, "UpdateMonitorMessage", "handleUpdateMonitorMessageLocked", &IVRAControlTask::handleUpdateMonitorMessageLocked, nullptr},
        {17, "TransportStreamMessage", "handleTransportStreamMessageLocked", &IVRAControlTask::handleTransportStreamMessageLocked,
         nullptr},
        {23, "ServiceListFileMessage", "handleServiceListFileMessageLocked", &IVRAControlTask::handleServiceListFileMessageLocked,
         nullptr},
        {24, "DvrMessage", "handleDvrMessageLocked", &IVRAControlTask::handleDvrMessageLocked, nullptr},
        {27, "TimeoutWithHandlerMessage", "handleTimeoutWithHandlerMessageLocked",
         &IVRAControlTask::handleTimeoutWithHandlerMessageLocked, nullptr},
        {30, "MhegApplicationIsInterruptibleAfterServiceChangeMessage", "handleMhegApplicationIsInterruptibleMessageLocked",
         &IVRAControlTask::handleMhegApplicationIsInterruptibleMessageLocked, nullptr},
        {31, "MhegApplicationLaunchedMessage", "handleMhegApplicationLaunchedMessageLocked",
         &IVRAControlTask::handleMhegApplicationLaunchedMessageLocked, nullptr},
        {32, "MhegInterruptionStatusMessage", "handleMhegInterruptionStatusMessageLocked",
         &IVRAControlTask::handleMhegInterruptionStatusMessageLocked, nullptr},
        {33, "RelatedContentMessage", "handleRelatedContentMessageLocked", &IVRAControlTask::handleRelatedContentMessageLocked,
         nullptr},
        {34, "NoRelatedContentMessage", "handleNoRelatedContentMessageLocked", &IVRAControlTask::handleNoRelatedContentMessageLocked,
         nullptr},
        {36, "VideoIFScalingMessage", "handleVideoIfScalingMessageLocked", &IVRAControlTask::handleVideoIfScalingMessageLocked,
         nullptr},
        {39, "DoWebUpdateFinderMessage", "handleDoWebUpdateFinderMessageLocked", &IVRAControlTask::handleDoWebUpdateFinderMessageLocked, nullptr},
        {40, "WebUpdateFinderMessage", "handleWebUpdateFinderMessageLocked", &IVRAControlTask::handleWebUpdateFinderMessageLocked, nullptr},
        {41, "WebUpdateMonitorMessage", "handleWebUpdateMonitorMessageLocked", &IVRAControlTask::handleWebUpdateMonitorMessageLocked, nullptr},
        {ReleaseTunerMessage::TYPE, "ReleaseTunerMessage", "handleReleaseTunerMessageLocked",
         &IVRAControlTask::handleReleaseTunerMessageLocked, nullptr},
        {MediaPlayerEndOfStreamMessage::TYPE, "MediaPlayerEndOfStreamMessage", "handleMediaPlayerEndOfStreamMessageLocked",
         &IVRAControlTask::handleMediaPlayerEndOfStreamMessageLocked, nullptr},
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
      m_reminderManagerObject(nullptr),
      m_reminderPolled(false),
      m_lastReminderPoll(0),
      m_tunerEntries(m_numberOfTuners),
      m_reportsBehindRequests(m_numberOfTuners),
      m_tunerReserved(m_numberOfTuners, 0),
      m_tunerIdleProcessingEnabled(true),
      m_selectedVideoDecoderSet(DECODER_SET_MAIN),
      m_mhegApplicationInterruptible(true),
      m_nowNextFilterSet(false),
      m_nowNextFilterService(-1),
      m_threadStarted(false),
      m_mheg(setTop.mhegClient()),
      m_decoderSetFree{true, true},
      m_decoderSetOwner{static_cast<ZAZ_DeviceSource>(NO_SOURCE), static_cast<ZAZ_DeviceSource>(NO_SOURCE)},
      m_selectedTuner(0),
      m_mhegSubtitleMode(static_cast<SolvaneMhegSubtitleMode>(1)),
      m_uiServiceList(nullptr),
      m_country(0xFFFF),
      m_rangeSearchRunning(false),
      m_planOption1(true),
      m_planOption2(false),
      m_fullBandInUse(false),
      m_fullBandSearchRequested(false),
      m_fastScanMode(false),
      m_networkScanOfLastReport(false),
      m_transportStreamsInNIT(0),
      m_transportStreamsInNITRead(false),
      m_currentNetwork(NETWORK_NONE),
      m_audioOutputClient(-1),
      m_muted(false),
      m_subtitlePreferenceApplied(false),
      m_teletextGroup(0),
      m_subtitleLanguage("und"),
      m_subtitleContent(SUBTITLING_CONTENT_NORMAL),
      m_videoFrozen(false),
      m_modulatorChannel(0),
      m_hdcp(nullptr),
      m_aacs{nullptr, nullptr},
      m_mediaPlayer(nullptr),
      m_eventCacheEnabled(false) {
    // Made at once, so that operations called before initialise find their locks.
    m_mutex.initialise();
    m_serviceListObservers.initialise();
    m_channelListObservers.initialise();
}

IVRAControlTask::~IVRAControlTask() {
    deregisterServiceChangedMessagePublisher(&m_serviceChangedMessagePublisher);
    // The media file reader's thread ends before the publisher it reports to; a media player
    // interface still handed out goes before the source and sink it meets its data through.
    delete m_mediaFileReader;
    m_mediaFileReader = nullptr;
    delete m_mediaPlayer.exchange(nullptr);
    delete m_mediaPlayerPoster;
    m_mediaPlayerPoster = nullptr;
    delete m_mediaDataSink;
    m_mediaDataSink = nullptr;
    delete m_mediaDataSource;
    m_mediaDataSource = nullptr;
    for (uint32_t*& buffer : m_imageBuffers) {
        delete[] buffer;
        buffer = nullptr;
    }
    // The hubs and the time keeper outlive the task: they must not call it any more.
    moveRelatedContentClient(-1);
    if (m_collaborators.timeKeeper != nullptr) {
        m_collaborators.timeKeeper->detach(static_cast<AnyTimeObserver&>(m_timeChangePublisher));
        m_collaborators.timeKeeper->detach(static_cast<AnyTimeOffsetObserver&>(m_timeChangePublisher));
    }
    if (m_mouseInterface != nullptr) m_mouseInterface->detach(*this);
    if (m_collaborators.internetMonitor != nullptr) m_collaborators.internetMonitor->detach(*this);
    // The selected tuner's service is stopped on the task thread before the thread ends.
    if (m_threadStarted && m_selection != nullptr) deselectService(ServiceDeselectionParameters(nullptr, true, false, false));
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
    // The over-air update monitor posts to this task and the task thread drives it: it goes once
    // the thread has ended, before the tuners and the queue.
    m_updateLink.reset();
    destroyScan();
    removeGuide();
    destroySelection();
    if (m_mutex.isInitialised()) {
        TaskLock lock(*this);
        stopTunerIdleProcessingLocked(0);
    }
    // The tuners outlive the task during termination: they must not call it any more.
    for (unsigned i = 0; i < m_numberOfTuners; ++i) {
        if (AnyTuner* tuner = m_setTop.tuner(i)) tuner->detach(*this);
    }
    if (m_collaborators.audio != nullptr) m_collaborators.audio->getMp2AudioPlayer().detach(*this);
    if (AnyUIAppClient* ui = m_collaborators.uiAppClient) {
        ui->dettachVideoObserver(DECODER_SET_MAIN, *this);
        if (m_collaborators.hasSecondDecoderSet) ui->dettachVideoObserver(DECODER_SET_SECOND, *this);
    }
    std::lock_guard<std::mutex> guard(m_reportsLock);
    for (AnyMessage* report : m_keptReports) delete report;
    m_keptReports.clear();
}

bool IVRAControlTask::initialise() {
    if (!m_mutex.initialise() || !m_queue.initialise(QUEUE_LENGTH)) return false;
    if (m_collaborators.webUpdateMonitor == nullptr) {
        m_webUpdateLink.reset(new (quolt::neverFail) WebUpdateMonitorLink(*this));
        if (!m_webUpdateLink->initialise()) m_webUpdateLink.reset();
    }
    if (!m_serviceListObservers.initialise() || !m_channelListObservers.initialise()) return false;
    // The decoder events of the UI client's video interfaces reach the video event publisher.
    if (AnyUIAppClient* ui = m_collaborators.uiAppClient) {
        ui->attachVideoObserver(DECODER_SET_MAIN, *this);
        if (m_collaborators.hasSecondDecoderSet) ui->attachVideoObserver(DECODER_SET_SECOND, *this);
    }
    if (m_collaborators.audio != nullptr) {
        m_audioOutputClient = m_collaborators.audio->getAudioOutputControl().registerClient();
        // The end of an audio clip reaches the audio file playback publisher.
        m_collaborators.audio->getMp2AudioPlayer().attach(*this);
    }
    // The MHEG host's accepted tunes are published through this task's publisher.
    registerServiceChangedMessagePublisher(&m_serviceChangedMessagePublisher);
    if (m_numberOfTuners > 1 && m_setTop.pmtHub(1) == nullptr) return false;
    if (!m_lnbInformation.initialise(*this)) return false;
    if (!initialiseSelection()) return false;
    if (!initialiseScan()) return false;
    // The service finder, its proxy and the finder's SDT and NIT version keepers and alternative
    // frequency store are made by the root object over tuner 0's hubs.
    char customer[256] = "";
    Profile_GetCustomerName(customer);
    if (Profile_IsSdnsSupportEnabled() != 0 || std::strcmp(customer, "PULMO") == 0) {
        StartupLog::absent(kModule, "ServiceListFileManager", "service lists");
    }
    if (m_nitUpdater == nullptr) StartupLog::absent(kModule, "NITServiceListUpdater (no service finder)", "channel scanning");
    // The media file reader: its query calls are forwarded, its events published.
    if (AnyMediaObjectFactory* media = solvaneMediaObjectFactory()) {
        m_mediaFileReader = media->createMediaFileReader();
        if (m_mediaFileReader == nullptr || !m_mediaFileReader->initialise()) return false;
        m_mediaFileReader->attach(*this);
        // The media data source and sink, through which data meets the media player interface.
        m_mediaDataSource = media->createMediaDataSource();
        m_mediaDataSink = media->createMediaDataSink();
        if (m_mediaDataSource == nullptr || m_mediaDataSink == nullptr) return false;
    } else {
        StartupLog::absent(kModule, "MediaFileReader", "media files and players");
    }

    m_threadStarted = m_thread.initialise(this, THREAD_STACK, THREAD_PRIORITY, "IVRAControlTask");
    if (!m_threadStarted) return false;
    if (!m_preparerThread.initialise("ServicePreparer", PREPARER_PRIORITY, PREPARER_STACK, PREPARER_QUEUE_LENGTH)) return false;

    {
        TaskLock lock(*this);
        for (unsigned i = 0; i < m_numberOfTuners; ++i) {
            m_tunerReserved[i] = 0;
            m_tunerEntries[i] = TunerServiceEntry();
            m_reportsBehindRequests[i].clear();
        }
    }
    for (unsigned i = 0; i < m_numberOfTuners; ++i) {
        if (AnyTuner* tuner = m_setTop.tuner(i)) tuner->attach(*this);
    }
    if (m_selection != nullptr) {
        for (unsigned i = 0; i < m_numberOfTuners; ++i) {
            m_preparers.emplace_back(new (quolt::neverFail) ServicePreparer(static_cast<int>(i), m_preparerThread, *m_setTop.serviceList(),
                                                                           m_setTop.pmtHub(i), m_setTop.tuner(i), m_serviceStatusPublisher));
        }
    } else {
        StartupLog::absent(kModule, "ServicePreparer", "service lists and SI acquisition");
    }
    // The change publishers hear the stores, and the time change publisher the time keeper.
    m_channelListObservers.attach(m_channelListChangePublisher);
    m_serviceListObservers.attach(m_serviceListChangePublisher);
    if (m_collaborators.timeKeeper != nullptr) {
        m_collaborators.timeKeeper->attach(static_cast<AnyTimeObserver&>(m_timeChangePublisher));
        m_collaborators.timeKeeper->attach(static_cast<AnyTimeOffsetObserver&>(m_timeChangePublisher));
    }
    installGuide();
    // The over-air update monitor over the receiver's service list, posting to this task.
    if (m_collaborators.updateMonitor == nullptr && m_setTop.serviceList() != nullptr) {
        m_updateLink.reset(new (quolt::neverFail) UpdateMonitorLink(*m_setTop.serviceList(), [this](AnyMessage* message) { return postMessage(message); }));
        if (!m_updateLink->initialise()) m_updateLink.reset();
    }
    if (updateMonitor() == nullptr) StartupLog::absent(kModule, "UpdateMonitor", "software update");
    {
        TaskLock lock(*this);
        startUpdateMonitoringLocked();
    }
    if (m_collaborators.networkHelper == nullptr) StartupLog::absent(kModule, "MultiNetworkHelper", "channel scanning");
    m_vbi = ZAZ_VBICopyProtectionOpen();
    if (m_vbi == nullptr) return false;
    if (!m_rctClient.Initialise(*this)) return false;
    {
        std::lock_guard<std::mutex> guard(m_rctLock);
        for (unsigned i = 0; i < m_numberOfTuners; ++i) {
            m_rctSectionRelays.emplace_back(new (quolt::neverFail) RCTSectionRelay(static_cast<int>(i)));
            m_rctSectionRelays.back()->setPublisher(m_rctSectionPublisher);
        }
        m_rctReady = true;
    }
    m_pairingProtocol.reset(new (quolt::neverFail) IVRAPairingProtocolInterface(m_setTop));
    if (m_collaborators.mouseController != nullptr) {
        m_mouseInterface.reset(new (quolt::neverFail) IVRAMouseInterface(*m_collaborators.mouseController));
        if (!m_mouseInterface->attach(*this)) return false;
    }
    // The internet monitor's reports reach the UI through the task's publisher; a monitor that
    // refuses the task fails the start.
    if (m_collaborators.internetMonitor != nullptr && !m_collaborators.internetMonitor->attach(*this)) return false;
    return true;
}

void IVRAControlTask::threadMain() {
    for (;;) {
        moveKeptReportsIntoQueue();
        AnyMessage* message = m_queue.receive(RECEIVE_WAIT_MS);
        flushEventNotices();
        pollRemindersIfDue();
        if (message == nullptr) continue;
        if (s_tracer.level() >= VERBOSE) traceDeepestQueue();
        if (message->type() == TerminateMessage::MessageType) {
            delete message;
            return;
        }
        {
            TaskLock lock(*this);
            dispatchLocked(*message);
            // The idle tuners go back to the EIT cache before the message is deleted, so that
            // whoever waits for a message's end (a counted message's deletion) sees all it caused.
            startTunerIdleProcessingLocked(-1);
            delete message;
        }
        // Outside the task mutex: stopping the player gives back its resources, whose arbitration
        // takes the mutex.
        stopPendingMediaPlayer();
    }
}

// With the tracer at the verbose level: a line each time the task wakes to a queue deeper than
// ever before (the message taken counted in), with the reports kept back for want of room.
void IVRAControlTask::traceDeepestQueue() {
    unsigned depth = queueDepth() + 1;
    if (depth <= m_deepestQueue) return;
    m_deepestQueue = depth;
    trace_output(&s_tracer, VERBOSE, 1, 0,
                 trace_string("queue depth %u of %u, the deepest yet; %u reports kept back\n", depth, QUEUE_LENGTH, pendingReports()));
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
    int transportStreamId = 0;
    Service current;
    ServiceList* list = m_setTop.serviceList();
    if (list != nullptr && list->lookupService(getCurrentService(), current)) transportStreamId = current.tsid();
    manager->poll(timeKeeper->getUTC(false), transportStreamId);
    m_reminderPolled = true;
    m_lastReminderPoll = ZIDAD_Time();
}

void IVRAControlTask::setReminderManager(IVRAReminderManager& manager) {
    m_reminderManagerObject.store(&manager);
    m_reminderManager.store(&manager);
}

bool IVRAControlTask::reminderManager(IVRAReminderManager*& manager) const {
    IVRAReminderManager* set = m_reminderManagerObject.load();
    if (set == nullptr) return false;
    manager = set;
    return true;
}

bool IVRAControlTask::postMessage(AnyMessage* message) { return m_queue.send(message, false); }

bool IVRAControlTask::attach(AnyServiceListObserver& observer) {
    m_serviceListObservers.attach(observer);
    return true;
}

bool IVRAControlTask::detach(AnyServiceListObserver& observer) {
    m_serviceListObservers.detach(observer);
    return true;
}

bool IVRAControlTask::attach(AnyChannelListObserver& observer) {
    m_channelListObservers.attach(observer);
    return true;
}

bool IVRAControlTask::detach(AnyChannelListObserver& observer) {
    m_channelListObservers.detach(observer);
    return true;
}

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

// A tuner is in use while a preparation or manual tuning holds it, a service is selected on it,
// an over-air software search runs on it, or (tuner 0) a range search runs. Without the range
// search the EIT cache was offered the search's tuner after every message the search posted, and
// its tuning moved the tuner off the channel being searched. Recordings join the test with their
// subsystem.
bool IVRAControlTask::isTunerInUseLocked(int tuner) const {
    if (tuner < 0 || static_cast<unsigned>(tuner) >= m_numberOfTuners) return false;
    return m_tunerReserved[tuner] != 0 || m_tunerEntries[tuner].selectionState != TunerServiceEntry::NONE ||
           isSoftwareScanRunningLocked(tuner) || (tuner == 0 && isRangeSearchRunningLocked());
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

// DVR status goes to the DVR publisher only with recording features and a recording back end.
void IVRAControlTask::handleDvrMessageLocked(AnyMessage& message) {
    if (Profile_IsPVRFeaturesEnabled() != 1 || !isDvrEnabled()) return;
    DvrMessage& dvr = static_cast<DvrMessage&>(message);
    m_dvrPublisher.dvrStatus(dvr.event(), dvr.recordingId(), dvr.timeslipRequestedSizeSecs(), dvr.recordingsMode(), dvr.reason());
}

void IVRAControlTask::handleTimeoutWithHandlerMessageLocked(AnyMessage& message) {
    static_cast<TimeoutWithHandlerMessage&>(message).handle();
}

void IVRAControlTask::handleMhegApplicationLaunchedMessageLocked(AnyMessage&) { m_mhegApplicationInterruptible = true; }

// Related content reaches the trailer booking listeners only while the MHEG application allows
// an interruption.
void IVRAControlTask::handleRelatedContentMessageLocked(AnyMessage& message) {
    if (!m_mhegApplicationInterruptible) return;
    m_trailerBookingPublisher.trailerBooking(static_cast<const RelatedContentMessage&>(message).relatedContent());
}

void IVRAControlTask::handleNoRelatedContentMessageLocked(AnyMessage&) { m_trailerBookingPublisher.trailerBookingFinished(); }

// The hubs take the clients under their own lock; the task's lock here only keeps two moves from
// interleaving.
void IVRAControlTask::moveRelatedContentClient(int tuner) {
    std::lock_guard<std::mutex> guard(m_rctLock);
    for (unsigned i = 0; i < m_numberOfTuners && i < 2; ++i) {
        AnyRCTHub* hub = m_collaborators.rctHubs[i];
        if (hub == nullptr || static_cast<int>(i) == tuner) continue;
        if (m_rctTuner == static_cast<int>(i)) {
            hub->deregisterFromUpdates(m_rctClient);
            if (i < m_rctSectionRelays.size()) hub->deregisterFromUpdates(*m_rctSectionRelays[i]);
        }
    }
    // Before initialise the client has no lock and the relays do not exist: no hub takes them.
    if (!m_rctReady) tuner = -1;
    if (tuner >= 0 && tuner < 2 && static_cast<unsigned>(tuner) < m_numberOfTuners && m_rctTuner != tuner) {
        if (AnyRCTHub* hub = m_collaborators.rctHubs[tuner]) {
            hub->registerForUpdates(m_rctClient);
            if (static_cast<unsigned>(tuner) < m_rctSectionRelays.size()) hub->registerForUpdates(*m_rctSectionRelays[tuner]);
        }
    }
    m_rctTuner = tuner;
}

void IVRAControlTask::registerRCTSectionPublisher(RCTSectionPublisher* publisher) {
    std::lock_guard<std::mutex> guard(m_rctLock);
    m_rctSectionPublisher = publisher;
    for (const std::unique_ptr<RCTSectionRelay>& relay : m_rctSectionRelays) relay->setPublisher(publisher);
}

MediaFileDetails IVRAControlTask::getLastMediaFileDetails() const { return m_mediaPlayerPublisher.lastMediaFileDetails(); }

// ---- Collaborators of subsystems not built ----

IVRAPairingProtocolInterface* IVRAControlTask::pairingProtocolInterface() { return m_pairingProtocol.get(); }


IVRAInternetMonitorInterface* IVRAControlTask::getInternetMonitorInterface() {
    if (m_collaborators.internetMonitorInterface == nullptr) StartupLog::absent(kModule, "IVRAInternetMonitorInterface", "networking and DLNA glue");
    return m_collaborators.internetMonitorInterface;
}

IVRAIPSettingsChangerInterface* IVRAControlTask::getIPSettingsChanger() {
    if (m_collaborators.ipSettingsChanger == nullptr) StartupLog::absent(kModule, "IVRAIPSettingsChangerInterface", "networking and DLNA glue");
    return m_collaborators.ipSettingsChanger;
}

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

bool IVRAControlTask::getAlternativesForFrequency(ArrayOfInt& frequencies, int& count) {
    ServiceFinderProxy* finder = m_collaborators.serviceFinderProxy;
    return finder != nullptr && finder->getAlternativesForFrequency(frequencies, count);
}

bool IVRAControlTask::backUpFileExists() { return ZAZ_FsBackUpFileExists() == 1; }


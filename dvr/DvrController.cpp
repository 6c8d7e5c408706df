/*
 * Runs the DVR for the receiver: brings the drives up, starts and stops recordings and playback,
 * and tells observers and the UI application what happened. Slow or deferred work goes through a
 * message queue to the controller's own thread, while most public calls run on the caller's thread
 * and go to the recordings manager. An atomic availability flag, set once the drives are ready,
 * gates most of these calls. Recordings are also tracked by the monitor, which holds their type
 * and stop timer. Playback state is kept in atomics so that stopPlayback can undo what
 * startPlayback set up.
 */
#include "dvr/DvrController.h"

#include "dvr/DvrControllerMessage.h"
#include "dvr/DvrMessage.h"
#include "dvr/DvrStopTimerMessage.h"
#include "dvr/DvrStreamTypes.h"
#include "profile/ProfileAccessors.h"
#include "slx/av/AnySolvaneClient.h"
#include "slx/av/AudioIF.h"
#include "slx/av/SystemTimeClockIF.h"
#include "slx/servicelist/AnyServiceList.h"
#include "slx/servicelist/Service.h"
#include "slx/servicelist/ServiceList.h"
#include "utilities/TerminateMessage.h"

#include <cstring>

// Static, hence shared by all controller objects; 0 means that no playback is current.
std::atomic<int> DvrController::s_currentPlaybackId{0};

namespace {

// Starts one recording through the recordings manager with the values it was built with.
class DvrControllerRecordingStarter : public AnyDvrRecordingStarter {
public:
    DvrControllerRecordingStarter(DvrRecordingsManager& manager, ZAZ_DeviceSource source, DvrRecordingInfo* info, DvrEventCallback callback,
                                  void* userData, unsigned timeslipSizeSecs, bool flag)
        : m_manager(manager), m_source(source), m_info(info), m_callback(callback), m_userData(userData), m_timeslip(timeslipSizeSecs),
          m_flag(flag) {}
    // Deferring the start to this object lets the monitor be given the recording's start as a
    // single call without knowing its arguments.
    int start() override { return m_manager.recordStart(m_source, m_info, m_callback, m_userData, m_timeslip, m_flag); }

private:
    DvrRecordingsManager& m_manager;
    ZAZ_DeviceSource m_source;
    // Not owned: the info must outlive the call to start().
    DvrRecordingInfo* m_info;
    DvrEventCallback m_callback;
    void* m_userData;
    unsigned m_timeslip;
    bool m_flag;
};

}  // namespace

DvrController::DvrController(AudioIF& mainAudio, SystemTimeClockIF& mainClock, SystemTimeClockIF* secondClock, const ServiceList& serviceList,
                             MessageQueue& controlTaskQueue, AnySolvaneClient& videoClient, DvrRecordingsManager& recordingsManager)
    : m_manager(recordingsManager), m_controlTaskQueue(controlTaskQueue), m_available(false), m_secondValidationDone(false),
      m_playbackAudio(nullptr), m_serviceList(serviceList), m_mainAudio(mainAudio), m_mainClock(mainClock), m_secondClock(secondClock),
      m_videoClient(videoClient), m_playbackDecoder(DECODER_SET_NONE), m_monitor(controlTaskQueue), m_ivraServiceList(nullptr),
      m_playbackSpeed(1000) {}

DvrController::~DvrController() {
    // The monitor is cut off from the queue first, so that it no longer uses it as its deferred
    // queue during shutdown. The thread is then told to end and waited for, because it uses
    // members that are about to be destroyed.
    m_monitor.setDeferredQueue(nullptr);
    if (isRunning()) {
        m_queue.blockingSend(new TerminateMessage());
        waitForThreadExit();
    }
}

bool DvrController::initialise() {
    // A queue left over from an earlier, failed attempt is kept, so the call can be repeated. The
    // queue must exist before the monitor is given its address.
    if (!m_queue.isInitialised() && !m_queue.initialise(QUEUE_SIZE)) return false;
    m_monitor.setDeferredQueue(&m_queue);
    if (!m_monitor.initialise() || !m_manager.initialise()) return false;
    if (!run("DvrController", 2, STACK_SIZE)) return false;
    // An external drive comes up when it is connected (updateDvrSubSystem).
    if (Profile_IsExternalHarddiskEnabled() == 1) return true;
    // The drives are brought up on the controller thread; true here means that the request was
    // queued, not that the DVR is available.
    return post(new DvrControllerMessage(START_UP_MESSAGE));
}

// Takes ownership of the message in either case: the queue has it after a successful send,
// otherwise it is deleted here. Callers must not touch it afterwards.
bool DvrController::post(AnyMessage* message) {
    if (m_queue.send(message, false)) return true;
    delete message;
    return false;
}

void DvrController::threadMain() {
    for (;;) {
        AnyMessage* message = m_queue.receive(RECEIVE_MS);
        // Nothing arrived within the waiting time; just wait again.
        if (message == nullptr) continue;
        bool goOn = processMessage(*message);
        // Deleted after processing, the terminate message included, so a handler must not keep a
        // pointer to it.
        delete message;
        if (!goOn) return;
    }
}

// Returns false only for the terminate message, which ends the thread loop. The message type
// decides the casts below, so a type number must belong to exactly one message class.
bool DvrController::processMessage(AnyMessage& message) {
    switch (message.type()) {
    case TerminateMessage::MessageType: return false;
    case START_UP_MESSAGE: startUpDvrSubSystem(); break;
    case VALIDATE_DISKS_MESSAGE: {
        // Each message does one validation step, and an unfinished validation posts the next one.
        // Between two steps the thread can serve other messages, such as a recording stop, instead
        // of being blocked until all disks are done.
        int status = m_manager.validateDisks(false);
        if (status == DvrRecordingsManager::STATUS_VALIDATING) {
            post(new DvrControllerMessage(VALIDATE_DISKS_MESSAGE));
        } else if (status == DvrRecordingsManager::STATUS_READY) {
            m_secondValidationDone.store(true);
            becomeAvailable();
        }
        break;
    }
    case RECORD_STOP_MESSAGE: stopRecording(static_cast<DvrControllerMessage&>(message).recordingId()); break;
    case DvrStopTimerMessage::TYPE: m_monitor.stopTimerExpired(static_cast<DvrStopTimerMessage&>(message).recordingId()); break;
    default: break;
    }
    return true;
}

void DvrController::startUpDvrSubSystem() {
    // A repeated start-up request does nothing once the DVR is available. That is why both update
    // calls clear the flag before they lead here.
    if (m_available.load()) return;
    int status = m_manager.initialiseDiskDrives();
    switch (status) {
    case DvrRecordingsManager::STATUS_READY: becomeAvailable(); break;
    case DvrRecordingsManager::STATUS_INITIALISING:
    // In these two states the flag stays false and nothing is retried from here; a later update
    // request has to start again.
    case DvrRecordingsManager::STATUS_NOT_AVAILABLE: break;
    case DvrRecordingsManager::STATUS_VALIDATING: post(new DvrControllerMessage(VALIDATE_DISKS_MESSAGE)); break;
    default: m_available.store(true); break;
    }
}

void DvrController::becomeAvailable() {
    // The flag is set before the observers are told, so an observer that calls back at once
    // already finds the DVR available.
    m_available.store(true);
    notifyDvrAvailable(true);
}

// Does the work on the calling thread and may notify observers from it; requestUpdateDvrSubSystem
// leaves the same work to the controller thread.
void DvrController::updateDvrSubSystem() {
    m_available.store(false);
    startUpDvrSubSystem();
}

bool DvrController::requestUpdateDvrSubSystem() {
    m_available.store(false);
    return post(new DvrControllerMessage(START_UP_MESSAGE));
}

void DvrController::resetDvrAvailableStatusForSecondValidation() {
    m_secondValidationDone.store(false);
    m_manager.resetMainINFFileCreationCompleted();
}

// The first list registered stays. Null means that this call's list was accepted; otherwise the
// list already in place is returned and the new one is ignored. The atomic exchange settles two
// simultaneous registrations.
AnyServiceList* DvrController::registerIVRAServiceList(AnyServiceList* list) {
    AnyServiceList* expected = nullptr;
    if (m_ivraServiceList.compare_exchange_strong(expected, list)) return nullptr;
    return expected;
}

DvrStatus DvrController::startRecording(const VectorOfDvrStream& streams, const IVRAReminder& event, DateTime localNow, DateTime utcNow,
                                        unsigned timeslipSizeSecs, unsigned tuner, DvrRecordingType type, bool flag) {
    if (!m_available.load()) return DVR_NOT_STARTED;
    // The receiver has two tuners: any other number is refused rather than taken as tuner 0.
    if (tuner >= 2) return DVR_REFUSED;
    Service service;
    if (!m_serviceList.lookupService(event.serviceHandle(), service)) return DVR_NO_SERVICE;
    int t = static_cast<int>(tuner);
    // A tuner is full when it has both a review and an ordinary recording; one of the two alone
    // does not block a start here.
    if (m_monitor.recordingTypeInProgress(t, DVR_RECORDING_REVIEW) && m_monitor.recordingTypeInProgress(t, DVR_RECORDING_ORDINARY)) {
        return DVR_TUNER_FULL;
    }
    DvrRecordingInfo info(localNow.cTime32());
    UString serviceName = service.longName();
    AnyServiceList* list = m_ivraServiceList.load();
    if (list != nullptr) {
        int position = list->findHandle(event.serviceHandle());
        // The registered list's name takes precedence over the service's long name, which remains
        // for a service the list does not hold.
        if (position >= 0) serviceName = list->name(position);
    }
    info.setServiceName(serviceName.charArray());
    info.setEventName(event.m_eventName.charArray());
    info.setDescription(event.m_eventDescription.charArray());
    info.setProviderName(service.provider().charArray());
    info.serviceHandle = event.serviceHandle();
    info.startMjd = event.startTime().modifiedJulianDate();
    info.startSeconds = static_cast<int>(event.startTime().secondsSinceMidnight());
    // An end at or before the start gives duration 0 instead of a negative value: 1000 to 4600
    // gives 3600, 4600 to 1000 gives 0.
    info.durationSeconds = event.endTime().cTime32() > event.startTime().cTime32()
                               ? static_cast<int>(event.endTime().cTime32() - event.startTime().cTime32())
                               : 0;
    info.guidance = event.m_guidance;
    bool video = false;
    bool audio = false;
    for (const DvrStream& s : streams) {
        // Streams beyond the capacity are dropped and do not count for the video and audio check
        // below either.
        if (info.streamCount >= static_cast<int>(DvrRecordingInfo::MAX_STREAMS)) break;
        info.streams[info.streamCount++] = s;
        video = video || DvrStreamTypes::isVideo(s.type);
        audio = audio || DvrStreamTypes::isAudio(s.type);
    }
    // Subtitles or other data alone do not make a recording.
    if (!video && !audio) return DVR_NOTHING_TO_RECORD;
    info.contentKind = video ? DvrRecordingInfo::CONTENT_VIDEO : DvrRecordingInfo::CONTENT_AUDIO_ONLY;
    // The starter points to the local info, so it has to be run before this method returns. The
    // monitor is passed as user data for its own callback.
    DvrControllerRecordingStarter starter(m_manager, static_cast<ZAZ_DeviceSource>(tuner), &info, DvrRecordingMonitor::recordingMonitorRecordCallback,
                                          &m_monitor, timeslipSizeSecs, flag);
    int delay = 0;
    // The stop delay is the time left, not the event's whole duration: an end at 5000 seen at 4400
    // gives 600. Time-slip recordings, and events already over, get 0.
    if (timeslipSizeSecs == 0 && event.endTime().cTime32() > utcNow.cTime32()) {
        delay = static_cast<int>(event.endTime().cTime32() - utcNow.cTime32());
    }
    int id = m_monitor.startMonitoredRecording(starter, t, type, event, delay);
    if (id == 0) return DVR_REFUSED;
    // The timeshift mark is read from info after the start call, which was given that same object.
    // A refusal by an observer changes the reported status only; the recording goes on.
    return notifyRecordingStart(streams, event, tuner, id, info.isTimeshift) ? DVR_RECORDING_STARTED : DVR_REFUSED;
}

bool DvrController::stopRecording(int recordingId) {
    DvrRecordingMonitor::MonitoredRecording r;
    if (!m_monitor.getMonitoredRecording(recordingId, r) || !r.started) return false;
    // A stop the module refuses is reported as a failure: the recording still runs.
    if (!m_manager.recordStop(recordingId)) return false;
    // Cancelled only after the module accepted the stop, so a refused stop leaves the timer in
    // place to end the recording later.
    m_monitor.cancelStopTimer(recordingId);
    return notifyRecordingStop(recordingId);
}

// Queues the stop so that it runs on the controller thread; true says that the message was
// accepted, not that the recording has stopped.
bool DvrController::notifyRecordIsStopped(int recordingId) { return post(new DvrControllerMessage(RECORD_STOP_MESSAGE, recordingId)); }

bool DvrController::retrospectiveRecording(int recordingId, const IVRAReminder& event, DateTime now) {
    DvrRecordingMonitor::MonitoredRecording r;
    if (!m_monitor.getMonitoredRecording(recordingId, r)) return false;
    // Keeping a review turns it into an ordinary recording and a booked review into a booked one.
    // Other types give -1 and are refused.
    DvrRecordingType type = r.type == DVR_RECORDING_REVIEW ? DVR_RECORDING_ORDINARY : r.type == DVR_RECORDING_BOOKED_REVIEW ? DVR_RECORDING_BOOKED : -1;
    if (type < 0) return false;
    // The manager goes first: if it refuses, the monitor keeps the old type and end time and the
    // two stay in step.
    if (!m_manager.retrospectiveRecording(recordingId, now, event.startTime(), event.endTime(), event.m_eventName.charArray(),
                                          event.m_eventDescription.charArray())) {
        return false;
    }
    return m_monitor.changeRecordingDetails(recordingId, type, now, event.endTime(), event);
}

bool DvrController::changeRecordingEndTime(int recordingId, DateTime newEnd, DateTime now) {
    return m_available.load() && m_monitor.changeRecordingEndTime(recordingId, now, newEnd);
}

int DvrController::statusOfPlaybackEvent(int event) {
    static const int table[] = {DVR_PLAYBACK_STARTED, DVR_PLAYBACK_STOPPED, DVR_PLAYBACK_BEGINNING, DVR_PLAYBACK_END, DVR_PLAYBACK_EVENT_4, DVR_PLAYBACK_ERROR};
    // Events 0 to 5 index the table. Anything else gives -1, which the playback callback takes as
    // a sign to send nothing.
    return event >= 0 && event < 6 ? table[event] : -1;
}

void DvrController::playCallback_wrap(int recordingId, int event, void* userData, unsigned timeslipSizeSecs, DOREVO_RecordingsMode mode) {
    if (userData == nullptr) return;
    int status = statusOfPlaybackEvent(event);
    if (status < 0) return;
    // The user data is the controller that startPlayback passed in, so it must still exist while
    // playback can call back. Playback has no reminder event, hence the null.
    static_cast<DvrController*>(userData)->informUIapp(nullptr, recordingId, static_cast<DvrStatus>(status), static_cast<int>(timeslipSizeSecs), mode);
}

bool DvrController::informUIapp(const IVRAReminder* event, int recordingId, DvrStatus reason, int timeslipSizeSecs, DOREVO_RecordingsMode mode) {
    DvrMessage* message = new DvrMessage(event, recordingId, static_cast<unsigned>(timeslipSizeSecs), mode, reason);
    // After a successful send the queue owns the message; only a failed one is deleted here.
    if (m_controlTaskQueue.blockingSend(message)) return true;
    delete message;
    return false;
}

bool DvrController::startPlayback(int recordingId, bool mainDecoders, int speed, int startPosition, LanguageCode, bool flag) {
    if (!m_available.load()) return false;
    m_playbackSpeed.store(speed);
    s_currentPlaybackId.store(recordingId);
    DvrRecordingInfo info;
    DOREVO_RecordParams params;
    DvrRecordingStats stats;
    // Besides checking that the recording can be found, this fills the stream list that sets up
    // the decoders below.
    if (!recordingQuery(recordingId, info, params, stats)) return false;
    DecoderSet decoders = mainDecoders ? DECODER_SET_MAIN : DECODER_SET_SECOND;
    SystemTimeClockIF* clock = mainDecoders ? &m_mainClock : m_secondClock;
    // Only the main decoder set has an audio interface here; playback on the second set leaves
    // audio null, and every audio step below is skipped.
    AudioIF* audio = mainDecoders ? &m_mainAudio : nullptr;
    // Remembered for stopPlayback, which is not told which decoders were used.
    m_playbackDecoder.store(decoders);
    m_playbackAudio.store(audio);
    if (audio != nullptr) audio->setTransportStreamSource(PLAYBACK_SOURCE);
    if (!m_videoClient.setTransportStreamSource(decoders, PLAYBACK_SOURCE)) return false;
    m_manager.setRecordingInfo(&info);
    if (!notifyPlaybackStart(recordingId, info.isTimeshift)) return false;
    if (!m_manager.playbackStart(recordingId, &params, &DvrController::playCallback_wrap, this, speed, startPosition, flag)) {
        // The observers have already been told of a start, so a failed start is followed by a stop
        // notice to balance it.
        notifyPlaybackStop(recordingId);
        return false;
    }
    // Streams of the previous source go before those of the recording are added in the loop.
    if (audio != nullptr) audio->removeStreams();
    // Bounded by the fixed maximum too, so a larger stored count cannot run past the entries.
    for (uint32_t i = 0; i < params.count && i < DOREVO_MAX_STREAMS; ++i) {
        DOREVO_StreamType type = params.entries[i].streamType;
        unsigned pid = params.entries[i].pid;
        if (DvrStreamTypes::isVideo(type)) {
            m_videoClient.startDVBVideo(decoders, pid, mapDvrVideoStreamTypeToISOStreamType(type));
            m_videoClient.resetAFD(decoders);
            m_videoClient.showVideo(decoders);
        } else if (DvrStreamTypes::isAudio(type)) {
            if (audio != nullptr) audio->startDVBAudio(pid, static_cast<AudioStreamType>(DvrStreamTypes::audioStreamTypeOf(type)), nullptr);
        } else if (DvrStreamTypes::isAudioDescription(type)) {
            if (audio != nullptr) audio->startDVBAudioDescriptionPid(pid, static_cast<AudioStreamType>(DvrStreamTypes::audioStreamTypeOf(type)));
        } else if (type == DvrStreamTypes::PCR && clock != nullptr) {
            // The clock is switched to the playback source before it gets the PID, since that PID
            // belongs to the recording's stream.
            clock->setTransportStreamSource(PLAYBACK_SOURCE);
            clock->setPcrPid(pid);
        }
    }
    return true;
}

bool DvrController::stopPlayback() {
    if (!m_available.load()) return false;
    int id = s_currentPlaybackId.load();
    // The order matters: observers are asked first, and a refusal by one leaves the module
    // playing. The decoders are released only after the module has stopped, and the current id is
    // cleared last.
    if (id == 0 || !notifyPlaybackStop(id) || !m_manager.playbackStop(id)) return false;
    DecoderSet decoders = static_cast<DecoderSet>(m_playbackDecoder.load());
    m_videoClient.stopVideo(decoders);
    m_videoClient.hideVideo(decoders);
    AudioIF* audio = m_playbackAudio.load();
    if (audio != nullptr) audio->stopAudio(true);
    m_mainClock.clearPcrPid();
    s_currentPlaybackId.store(0);
    return true;
}

bool DvrController::setSpeed(int speed) {
    if (!m_available.load()) return false;
    m_playbackSpeed.store(speed);
    // The speed is remembered even without a current playback, though the call then returns false.
    int id = s_currentPlaybackId.load();
    return id != 0 && m_manager.playbackSetSpeed(id, speed);
}

bool DvrController::getSpeed(int recordingId, int& speed) {
    // Requires some playback to be current, but asks about the recording the caller names, which
    // is not compared with it.
    if (!m_available.load() || s_currentPlaybackId.load() == 0) return false;
    return m_manager.playbackGetSpeed(recordingId, speed);
}

bool DvrController::getPlaybackTime(int& playbackTime, int& position) {
    int id = s_currentPlaybackId.load();
    if (!m_available.load() || id == 0) return false;
    return m_manager.playbackGetTime(id, playbackTime, position);
}

bool DvrController::setPlaybackTime(int seconds) {
    int id = s_currentPlaybackId.load();
    if (!m_available.load() || id == 0) return false;
    return m_manager.playbackSetTime(id, seconds);
}

bool DvrController::recordingQuery(int id, DvrRecordingInfo& info, DOREVO_RecordParams& params, DvrRecordingStats& stats) {
    return m_available.load() && m_manager.recordingQuery(id, info, params, stats);
}

bool DvrController::recordingQueryNext(int afterId, int& id, DvrRecordingInfo& info, DOREVO_RecordParams& params, DvrRecordingStats& stats) {
    if (!m_available.load()) {
        // The id is cleared so that a caller looping over recordings does not go on with an old
        // one.
        id = 0;
        return false;
    }
    return m_manager.recordingQueryNext(afterId, id, info, params, stats);
}

int DvrController::recordingQueryTotal(int* ordinaryCount, int* timeshiftCount) {
    if (!m_available.load()) {
        // Either count may be null when the caller does not want it; those given are set to 0
        // while the DVR is unavailable.
        if (ordinaryCount != nullptr) *ordinaryCount = 0;
        if (timeshiftCount != nullptr) *timeshiftCount = 0;
        return 0;
    }
    return m_manager.recordingQueryTotal(ordinaryCount, timeshiftCount);
}

bool DvrController::recordingErase(int id) { return m_available.load() && m_manager.recordingErase(id); }

unsigned DvrController::getAssociatedData(int id, unsigned char* buffer, unsigned length) {
    return m_available.load() ? m_manager.getAssociatedData(id, buffer, length) : 0;
}

bool DvrController::setAssociatedData(int id, const unsigned char* data, unsigned length) {
    return m_available.load() && m_manager.setAssociatedData(id, data, length);
}

bool DvrController::isFormatted(int drive) { return m_available.load() && m_manager.isFormatted(drive); }

bool DvrController::mapDvrStreamToServiceComponent(const DvrStream& stream, int serviceHandle, ServiceComponent& component) const {
    Service service;
    if (!m_serviceList.lookupService(serviceHandle, service)) return false;
    static const int types[20] = {0, 2, 1, 4, 3, 0, 1, 1, 0, 1, 1, 5, 5, 5, 5, 5, 2, 1, 5, 1};
    // Types above 19 are treated as 0, which keeps the table index in range.
    DOREVO_StreamType t = stream.type <= 19 ? stream.type : 0;
    component = ServiceComponent(service.id(), static_cast<ServiceComponent::Type>(types[t]), ServiceComponent::UNTAGGED,
                                 static_cast<unsigned>(stream.pid), 0, LanguageCode());
    // Several stream types share one component type, and the coding and flags tell them apart: 1
    // and 16 both map to 2 but get MPEG and H.264, and 6 and 7 both map to 1 but set ac3 and eac3.
    component.coding = t == 1 ? ServiceComponent::CODING_MPEG : t == 16 ? ServiceComponent::CODING_H264 : ServiceComponent::CODING_NONE;
    component.ac3 = t == 6;
    component.eac3 = t == 7;
    component.aac = t == 9 || t == 19;
    component.heAac = t == 10 || t == 17;
    return true;
}

bool DvrController::registerDvrStatusObserver(AnyDvrStatusObserver* observer) {
    if (observer == nullptr) return false;
    // Only the pointer is stored, so the observer must outlive its use here. Registering the same
    // one twice gets it called twice.
    std::lock_guard<std::mutex> lock(m_observersMutex);
    m_observers.push_back(observer);
    return true;
}

// Returns a copy, so the callbacks run without the mutex held and an observer may register another
// from within one. The newcomer is first called at the next notification.
std::vector<AnyDvrStatusObserver*> DvrController::observers() const {
    std::lock_guard<std::mutex> lock(m_observersMutex);
    return m_observers;
}

bool DvrController::notifyRecordingStart(const VectorOfDvrStream& streams, const IVRAReminder& event, unsigned tuner, int recordingId,
                                         bool timeshift) {
    ArrayOfServiceComponent components;
    for (const DvrStream& s : streams) {
        ServiceComponent component;
        if (mapDvrStreamToServiceComponent(s, event.serviceHandle(), component)) components.push_back(component);
    }
    // With no stream mapped there is nothing to report: the observers are not called and the start
    // counts as agreed.
    if (components.empty()) return true;
    for (AnyDvrStatusObserver* o : observers()) {
        // The first refusal ends the round; observers registered later do not hear of this start.
        // The stop and playback notices work the same way.
        if (!o->recordingStarted(tuner, event.serviceHandle(), components, recordingId, timeshift)) return false;
    }
    return true;
}

bool DvrController::notifyRecordingStop(int recordingId) {
    for (AnyDvrStatusObserver* o : observers()) {
        if (!o->recordingStopped(recordingId)) return false;
    }
    return true;
}

bool DvrController::notifyPlaybackStart(int recordingId, bool timeshift) {
    for (AnyDvrStatusObserver* o : observers()) {
        if (!o->playbackStarted(recordingId, timeshift)) return false;
    }
    return true;
}

bool DvrController::notifyPlaybackStop(int recordingId) {
    for (AnyDvrStatusObserver* o : observers()) {
        if (!o->playbackStopped(recordingId)) return false;
    }
    return true;
}

bool DvrController::notifyDvrAvailable(bool available) {
    bool all = true;
    // The call stands left of &&, so each observer is told even after one has refused; the result
    // is true only if all agreed.
    for (AnyDvrStatusObserver* o : observers()) all = o->dvrAvailable(available) && all;
    return all;
}

#include "ivra/diru/TSPlayerController.h"

#include "ivra/diru/AnyMediaComponentPlayer.h"
#include "ivra/diru/AnyZazTSPlayerIF.h"
#include "porting/tuners/zaz_tuner.h"
#include "slx/acquisition/PMTHub.h"
#include "slx/av/AudioComponentSelector.h"
#include "slx/av/AudioIF.h"
#include "slx/av/StreamTypeDeterminer.h"
#include "slx/av/SubtitleIF.h"
#include "slx/av/SubtitleStreamPmtParser.h"
#include "slx/av/VideoComponentSelector.h"
#include "slx/av/VideoStreamPmtParser.h"
#include "slx/core/MPEG.h"
#include "slx/tables/ServiceComponentPmtMatcher.h"
#include "utilities/AnyCallbackMonitor.h"
#include "utilities/QuoltTracer.h"

#include <new>

namespace {

QuoltTracer s_tracer("ivra/diru/tsplayercontroller", false);

// The stream types settle as on a service of type 0x16 (an MHEG application's stream); audio type 0
// for video, 1 for audio.
const ServiceType kStreamServiceType = 0x16;
// The player's own stream, as the file player's PMT hub is told of it.
const TransportStreamAddress kPlayerStream = TransportStreamAddress(0, ZAZ_NETWORK_TERRESTRIAL);

unsigned videoCoding(unsigned streamType) {
    if (streamType == 2) return ServiceComponent::CODING_MPEG;
    if (streamType == 27) return ServiceComponent::CODING_H264;
    return ServiceComponent::CODING_NONE;
}

// A stream chosen rather than asked for: the PMT's programme, its type, PID and language,
// untagged, the record then completed from the PMT (the stream's own tag among it) as the live
// services do; the choice flag stays.
void adoptChosen(const PMT& pmt, ServiceComponent::Type type, unsigned pid, const LanguageCode& language, ServiceComponent& result) {
    result.programNumber = pmt.programNo();
    result.type = type;
    result.autoSelected = true;
    result.componentTag = ServiceComponent::UNTAGGED;
    result.pid = pid;
    result.language = language;
    ServiceComponent matched;
    if (!ServiceComponentPmtMatcher().matchComponent(pmt, result, matched)) return;
    result = matched;
    result.autoSelected = true;
}

ZIDAD_Message message(TSPlayerController& target, unsigned code, uintptr_t payload) {
    ZIDAD_Message m = {{code, reinterpret_cast<uintptr_t>(static_cast<AnyCallbackHandler*>(&target)), payload}};
    return m;
}

}  // namespace

TSPlayerController::TSPlayerController(AnyZazTSPlayerIF& player, PMTHub& pmtHub, AudioIF& audio, SubtitleIF& subtitles)
    : m_player(player),
      m_audio(audio),
      m_subtitles(subtitles),
      m_pmtHub(pmtHub),
      m_acquiring(false),
      m_videoTag(NO_TAG),
      m_audioTag(NO_TAG),
      m_playing(false),
      m_stopping(false),
      m_componentPlayer(nullptr),
      m_monitor(nullptr),
      m_requestCallback(nullptr),
      m_statusCallback(nullptr),
      m_userData(nullptr) {}

// A stream still playing is stopped first: the player's thread and the PMT hub must not call a
// controller that is gone.
TSPlayerController::~TSPlayerController() {
    if (m_playing && m_mutex.isInitialised() && m_stateMutex.isInitialised()) {
        ZidadMutexLock lock(m_mutex);
        m_stopping = true;
        reset();
        m_player.stop();
    }
    m_player.close();
    m_pmt = CountedPointerOfPMT();
}

bool TSPlayerController::initialise(AnyCallbackMonitor& monitor) {
    bool opened = m_player.open();
    m_monitor = &monitor;
    bool mutexes = m_mutex.initialise() && m_stateMutex.initialise();
    return opened && mutexes;
}

void TSPlayerController::setComponentPlayer(AnyMediaComponentPlayer* player) {
    ZidadMutexLock lock(m_mutex);
    ZidadMutexLock state(m_stateMutex);
    m_componentPlayer = player;
}

// ---- the engine side ----

unsigned TSPlayerController::tagOf(int tag) { return tag < 0 ? static_cast<unsigned>(NO_TAG) : static_cast<unsigned>(tag); }

CountedPointerOfPMT TSPlayerController::heldPmt() {
    ZidadMutexLock state(m_stateMutex);
    return m_pmt;
}

bool TSPlayerController::selectVideoStream(int tag) {
    ZidadMutexLock lock(m_mutex);
    m_videoTag = tagOf(tag);
    CountedPointerOfPMT pmt = heldPmt();
    return !pmt.isNull() && runVideo(*pmt);
}

bool TSPlayerController::selectAudioStream(int tag) {
    ZidadMutexLock lock(m_mutex);
    m_audioTag = tagOf(tag);
    CountedPointerOfPMT pmt = heldPmt();
    return !pmt.isNull() && runAudio(*pmt);
}

bool TSPlayerController::selectSubtitleStream() {
    ZidadMutexLock lock(m_mutex);
    CountedPointerOfPMT pmt = heldPmt();
    return !pmt.isNull() && runSubtitles(*pmt);
}

void TSPlayerController::reselectStreams() {
    ZidadMutexLock lock(m_mutex);
    CountedPointerOfPMT pmt = heldPmt();
    if (!m_playing || pmt.isNull()) return;
    runVideo(*pmt);
    runAudio(*pmt);
    runSubtitles(*pmt);
}

bool TSPlayerController::playStream(DIRU_NonBufferedMediaPlayerRequestCallback requestCallback,
                                    DIRU_NonBufferedMediaPlayerStatusCallback statusCallback, void* userData) {
    ZidadMutexLock lock(m_mutex);
    if (m_playing) return true;
    {
        ZidadMutexLock state(m_stateMutex);
        m_requestCallback = requestCallback;
        m_statusCallback = statusCallback;
        m_userData = userData;
    }
    m_stopping = false;
    // The map is looked for before the first bytes go in: a stream that carries its PAT and PMT
    // only at its start (a short one) would otherwise have them pass before the hub listens, and
    // play only once replayed. The player's start event asks again, which changes nothing then.
    requestPMT();
    m_playing = m_player.start(*this);
    if (!m_playing) reset();
    trace_output(&s_tracer, 4, 1, 0, trace_string("play: %s\n", m_playing ? "started" : "the player did not start"));
    return m_playing;
}

bool TSPlayerController::requestComplete(void* request, unsigned size, bool endOfData) {
    ZidadMutexLock lock(m_mutex);
    return m_player.requestComplete(request, size, endOfData);
}

void TSPlayerController::flush() {
    ZidadMutexLock lock(m_mutex);
    m_player.flush();
}

// The player's thread may be waiting for room on the monitor to post an event: the stop flag ends
// that wait, since the player's stop waits for its thread. The stopped status is reported once the
// operation mutex is free again, so that the monitor's thread, which may want it, can go on.
bool TSPlayerController::stopStream() {
    bool stopped;
    {
        ZidadMutexLock lock(m_mutex);
        if (!m_playing) return true;
        m_stopping = true;
        reset();
        stopped = m_player.stop();
        m_stopping = false;
        if (stopped) {
            stopComponents();
            m_playing = false;
        }
    }
    trace_output(&s_tracer, 4, 1, 0, trace_string("stop: %s\n", stopped ? "stopped" : "the player did not stop"));
    if (stopped) reportStatus(DIRU_NBMP_STATUS_STOPPED);
    return stopped;
}

bool TSPlayerController::pauseStream(bool pause) {
    ZidadMutexLock lock(m_mutex);
    return m_playing && m_player.pause(pause);
}

bool TSPlayerController::getPosition(uint64_t& position) {
    ZidadMutexLock lock(m_mutex);
    return m_playing && m_player.getPosition(position);
}

bool TSPlayerController::isPlaying() { return m_playing; }

// ---- the player's thread ----

bool TSPlayerController::tsPlayerRequest(void* request, unsigned char* buffer, unsigned size) {
    if (m_monitor == nullptr) return false;
    TSPlayerRequest* record = new (std::nothrow) TSPlayerRequest{request, buffer, size};
    if (record == nullptr) return false;
    ZIDAD_Message m = message(*this, MESSAGE_REQUEST, reinterpret_cast<uintptr_t>(record));
    if (m_monitor->signalCallback(m) || m_monitor->signalCallbackWithin(m, REQUEST_ROOM_MS)) return true;
    delete record;
    return false;
}

void TSPlayerController::tsPlayerStatus(int event) {
    if (m_monitor == nullptr) return;
    ZIDAD_Message m = message(*this, MESSAGE_EVENT, static_cast<uintptr_t>(event));
    if (m_monitor->signalCallback(m)) return;
    // Waits for room while the monitor's thread runs and no stop waits for this thread.
    while (!m_stopping && m_monitor->isRunning()) {
        if (m_monitor->signalCallbackWithin(m, STATUS_ROOM_SLICE_MS)) return;
    }
    trace_output(&s_tracer, 4, 1, 0, trace_string("event %d dropped: the monitor's queue is full\n", event));
}

// ---- the monitor's thread ----

void TSPlayerController::handleCallback(const ZIDAD_Message& m) {
    m_monitorThread = std::this_thread::get_id();
    switch (m.word[0]) {
        case MESSAGE_REQUEST:
            handleRequestCallback(reinterpret_cast<TSPlayerRequest*>(m.word[2]));
            break;
        case MESSAGE_EVENT:
            handleStatusCallback(static_cast<int>(m.word[2]));
            break;
        case MESSAGE_STATUS:
            callStatus(static_cast<DIRU_NonBufferedMediaPlayerStatus_t>(m.word[2]));
            break;
        default:
            break;
    }
}

void TSPlayerController::handleRequestCallback(TSPlayerRequest* request) {
    if (request == nullptr) return;
    DIRU_NonBufferedMediaPlayerRequestCallback callback;
    void* userData;
    {
        ZidadMutexLock state(m_stateMutex);
        callback = m_requestCallback;
        userData = m_userData;
    }
    if (callback != nullptr) callback(request->request, request->buffer, request->size, userData);
    delete request;
}

void TSPlayerController::handleStatusCallback(int event) {
    {
        ZidadMutexLock lock(m_mutex);
        if (!m_playing) return;
        if (event == 0) {
            requestPMT();
            return;
        }
    }
    switch (event) {
        case 1:
            callStatus(DIRU_NBMP_STATUS_END_OF_DATA);
            break;
        case 2:
            callStatus(DIRU_NBMP_STATUS_UNDERFLOW);
            break;
        case 3:
            callStatus(DIRU_NBMP_STATUS_RESUMED);
            break;
        case EVENT_FAILED:
            callStatus(DIRU_NBMP_STATUS_ERROR);
            stopStream();
            break;
        default:
            stopStream();
            break;
    }
}

bool TSPlayerController::onMonitorThread() const { return m_monitorThread.load() == std::this_thread::get_id(); }

void TSPlayerController::reportStatus(DIRU_NonBufferedMediaPlayerStatus_t status) {
    if (onMonitorThread()) {
        callStatus(status);
        return;
    }
    if (m_monitor == nullptr) return;
    ZIDAD_Message m = message(*this, MESSAGE_STATUS, static_cast<uintptr_t>(status));
    if (m_monitor->signalCallback(m)) return;
    while (m_monitor->isRunning()) {
        if (m_monitor->signalCallbackWithin(m, STATUS_ROOM_SLICE_MS)) return;
    }
}

void TSPlayerController::callStatus(DIRU_NonBufferedMediaPlayerStatus_t status) {
    DIRU_NonBufferedMediaPlayerStatusCallback callback;
    void* userData;
    {
        ZidadMutexLock state(m_stateMutex);
        callback = m_statusCallback;
        userData = m_userData;
    }
    if (callback != nullptr) callback(status, userData);
}

// ---- the PMT hub's thread ----

// Only the first PMT after each reset counts; the PCR is set while the PMT's mutex is held, the
// ready status follows once it is released.
void TSPlayerController::update(const TransportStreamAddress&, const CountedPointerOfPMT& pmt, int) {
    DIRU_NonBufferedMediaPlayerStatusCallback callback;
    void* userData;
    {
        ZidadMutexLock state(m_stateMutex);
        if (!m_acquiring || !m_pmt.isNull() || pmt.isNull()) return;
        m_pmt = pmt;
        if (m_componentPlayer != nullptr) m_componentPlayer->setPcr(DEVICE_SOURCE, pmt->pcrPid());
        callback = m_statusCallback;
        userData = m_userData;
    }
    trace_output(&s_tracer, 4, 1, 0, trace_string("PMT of programme %u, PCR PID 0x%x\n", pmt->programNo(), pmt->pcrPid()));
    if (callback != nullptr) callback(DIRU_NBMP_STATUS_READY, userData);
}

// ---- under the operation mutex ----
// The component player changes only under both mutexes, so it is read here without the state
// mutex, and the component player is never called with it held but for the PCR.

void TSPlayerController::requestPMT() {
    {
        ZidadMutexLock state(m_stateMutex);
        if (m_acquiring) return;
        m_acquiring = true;
    }
    m_pmtHub.activate(kPlayerStream);
    m_pmtHub.registerForPMTUpdates(*this, 0, true);
}

void TSPlayerController::reset() {
    m_videoTag = NO_TAG;
    m_audioTag = NO_TAG;
    bool acquiring;
    {
        ZidadMutexLock state(m_stateMutex);
        acquiring = m_acquiring;
        m_acquiring = false;
        m_pmt = CountedPointerOfPMT();
    }
    if (!acquiring) return;
    m_pmtHub.deactivate();
    m_pmtHub.deregisterFromPMTUpdates(*this);
}

bool TSPlayerController::runVideo(const PMT& pmt) {
    ServiceComponent requested(pmt.programNo(), ServiceComponent::VIDEO, m_videoTag, ServiceComponent::NO_PID, 0, LanguageCode(""));
    ServiceComponent result;
    if (!ServiceComponentPmtMatcher().matchComponent(pmt, requested, result)) {
        VideoStreamStore store;
        VideoStreamPmtParser(store).parse(pmt);
        VideoStreamStore::const_iterator chosen = VideoComponentSelector::select(store);
        if (chosen != store.end()) {
            result.coding = videoCoding(chosen->streamType());
            adoptChosen(pmt, ServiceComponent::VIDEO, chosen->pid(), result.language, result);
        }
    }
    if (MPEG::isValidPid(result.pid)) StreamTypeDeterminer(kStreamServiceType, 0).updateServiceComponent(result);
    trace_output(&s_tracer, 4, 1, 0, trace_string("video: PID 0x%x, stream type %u, coding %u\n", result.pid, result.streamType, result.coding));
    return m_componentPlayer != nullptr && m_componentPlayer->playVideoComponent(DEVICE_SOURCE, result);
}

bool TSPlayerController::runAudio(const PMT& pmt) {
    ServiceComponent requested(pmt.programNo(), ServiceComponent::AUDIO, m_audioTag, ServiceComponent::NO_PID, 0, LanguageCode(""));
    ServiceComponent result;
    AudioComponentSelector::chooseFromPmt(m_audio, pmt, requested, result);
    StreamTypeDeterminer(kStreamServiceType, 1).updateServiceComponent(result);
    trace_output(&s_tracer, 4, 1, 0, trace_string("audio: PID 0x%x, stream type %u\n", result.pid, result.streamType));
    return m_componentPlayer != nullptr && m_componentPlayer->playAudioComponent(DEVICE_SOURCE, result);
}

bool TSPlayerController::runSubtitles(const PMT& pmt) {
    SubtitleSelector selectorCopy;
    m_subtitles.getSubtitleSelectorCopy(selectorCopy);
    ServiceComponent requested(pmt.programNo(), ServiceComponent::SUBTITLE, NO_TAG, ServiceComponent::NO_PID, 0, LanguageCode(""));
    ServiceComponent result;
    {
        ZidadMutexLock streams(m_subtitles.getSubtitleStreamsMutex());
        SubtitleStreamStore& announced = m_subtitles.getSubtitleStreams();
        announced.removeStreams();
        SubtitleStreamStore store;
        SubtitleStreamPmtParser(store).parse(pmt);
        for (const SubtitleStreamRecord& r : store) {
            if (r.kind != SubtitleStreamRecord::DVB) continue;
            announced.updateAvailableDVBLanguages(r.pid, r.language, r.compositionPageId, r.ancillaryPageId, r.content,
                                                  r.displayRatio);
        }
        bool matched = ServiceComponentPmtMatcher().matchComponent(pmt, requested, result);
        unsigned pid = result.pid;
        LanguageCode language = result.language;
        bool chosen = SubtitleComponentSelector(selectorCopy).select(pid, language, store) != store.end();
        if (!matched && chosen) adoptChosen(pmt, ServiceComponent::SUBTITLE, pid, language, result);
    }
    trace_output(&s_tracer, 4, 1, 0, trace_string("subtitles: PID 0x%x\n", result.pid));
    return m_componentPlayer != nullptr && m_componentPlayer->playSubtitleComponent(DEVICE_SOURCE, result);
}

void TSPlayerController::stopComponents() {
    if (m_componentPlayer == nullptr) return;
    m_componentPlayer->stopVideoComponent();
    m_componentPlayer->stopAudioComponent();
    m_componentPlayer->stopSubtitleComponent();
}

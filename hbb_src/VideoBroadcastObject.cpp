// See VideoBroadcastObject.h.
#include "hbb_src/VideoBroadcastObject.h"

#include "hbb_src/HbbDvb.h"
#include "utilities/AnyCommand.h"
#include "utilities/AnyCommandThread.h"
#include "utilities/QuoltTracer.h"

#include <cstdio>

namespace {

QuoltTracer s_tracer("hbb_src/VideoBroadcastObject", false);

// One piece of work for an object, run on the command thread only while the object exists (the
// checker is asked there; the objects are deleted on that thread too) and only for the object it
// was queued for, not for a later one at the same address.
class VbObjectCommand : public AnyCommand {
public:
    typedef void (*Work)(VideoBroadcastObject&, int, int, const std::string&);
    VbObjectCommand(VideoBroadcastObject& object, AnyVideoBroadcastObjectInstanceChecker& checker, Work work, int a, int b,
                    const std::string& text)
        : m_object(object), m_sequence(object.sequence()), m_checker(checker), m_work(work), m_a(a), m_b(b), m_text(text) {}
    void execute() override {
        if (m_checker.isInstanceValid(&m_object) && m_object.sequence() == m_sequence) m_work(m_object, m_a, m_b, m_text);
    }

private:
    VideoBroadcastObject& m_object;
    const uint64_t m_sequence;
    AnyVideoBroadcastObjectInstanceChecker& m_checker;
    Work m_work;
    int m_a;
    int m_b;
    std::string m_text;
};

bool isChangeError(int status) {
    return (status >= 0 && status <= 5) || (status >= 7 && status <= 12) || status == 100;
}

void playStateWork(VideoBroadcastObject& o, int state, int, const std::string&) {
    if (o.getEventGenerator()) o.getEventGenerator()->generatePlayStateChanged(state);
}
void serviceChangeWork(VideoBroadcastObject& o, int channelId, int statusAndQuiet, const std::string&) {
    o.serviceChanged(channelId, statusAndQuiet >> 1, (statusAndQuiet & 1) != 0);
}
void nowNextWork(VideoBroadcastObject& o, int, int, const std::string&) { o.programmesChanged(); }
void fullScreenWork(VideoBroadcastObject& o, int, int, const std::string&) {
    if (o.getEventGenerator()) o.getEventGenerator()->generateFullScreenChanged();
}
void recordingWork(VideoBroadcastObject& o, int state, int error, const std::string& id) {
    if (o.getEventGenerator()) o.getEventGenerator()->generateRecordingEvent(state, error, id);
}
void speedWork(VideoBroadcastObject& o, int speed, int, const std::string&) {
    if (o.getEventGenerator()) o.getEventGenerator()->generatePlaySpeedChangedEvent(speed);
}
void positionWork(VideoBroadcastObject& o, int position, int, const std::string&) {
    if (o.getEventGenerator()) o.getEventGenerator()->generatePlayPositionChangedEvent(position);
}

int serviceChangeArgument(int status, bool quiet) { return (status << 1) | (quiet ? 1 : 0); }

std::atomic<uint64_t> s_nextSequence{1};

}  // namespace

VideoBroadcastObject::VideoBroadcastObject(AnyCommandThread& commandThread, AnyVideoBroadcastObjectInstanceChecker& checker)
    : VideoControlObject(HBB_DVB_KIND_BROADCAST),
      m_commandThread(commandThread),
      m_sequence(s_nextSequence.fetch_add(1)),
      m_streamEvents(commandThread),
      m_checker(checker) {}

VideoBroadcastObject::~VideoBroadcastObject() {
    if (m_registered) {
        HBB_DVB_DeregisterFromChannelChangeStatus(channelChangeAdapter, this);
        HBB_DVB_DeregisterFromTunerStatus(tunerStatusAdapter, this);
        HBB_DVB_DeregisterFromProgramChangeEvent(programmeChangeAdapter, this);
        HBB_DVB_DeregisterFromRecordingEvent(recordingAdapter, this);
        HBB_DVB_DeregisterFromPlaySpeedChangedEvent(playSpeedAdapter, this);
        HBB_DVB_DeregisterFromPlayPositionChangedEvent(playPositionAdapter, this);
    }
    if (m_avResources) HBB_DVB_ReleaseAvResources();
}

void VideoBroadcastObject::post(void (*work)(VideoBroadcastObject&, int, int, const std::string&), int a, int b,
                                const std::string& text) {
    if (!m_commandThread.enqueueCommand(new VbObjectCommand(*this, m_checker, work, a, b, text)))
        trace_output(&s_tracer, 2, 1, 0, trace_string("a report for the page was dropped: the command thread refused it\n"));
}

bool VideoBroadcastObject::initialise(AnyVbObjectEventGenerator* generator) {
    if (m_registered) return true;
    if (!generator) return false;
    m_generator = generator;
    m_stoppedReport.store(false);
    setState(UNREALIZED);
    if (!HBB_DVB_RegisterToChannelChangeStatus(channelChangeAdapter, this)) return false;
    if (!HBB_DVB_RegisterToTunerStatus(tunerStatusAdapter, this)) return false;
    if (!HBB_DVB_RegisterToProgramChangeEvent(programmeChangeAdapter, this)) return false;
    if (!HBB_DVB_RegisterToRecordingEvent(recordingAdapter, this)) return false;
    if (!HBB_DVB_RegisterToPlaySpeedChangedEvent(playSpeedAdapter, this)) return false;
    if (!HBB_DVB_RegisterToPlayPositionChangedEvent(playPositionAdapter, this)) return false;
    if (!m_streamEvents.initialise(generator)) return false;
    m_registered = true;
    return true;
}

VideoBroadcastObject::State VideoBroadcastObject::playState() {
    const State state = State(m_state.load());
    if (state == UNREALIZED && m_stoppedReport.exchange(false)) return STOPPED;
    return state;
}

void VideoBroadcastObject::setState(State state) {
    if (m_state.exchange(state) != state) post(playStateWork, state);
}

bool VideoBroadcastObject::selectChannel(HBB_DVB_ChannelChangeMethod method, const std::string& ccid) {
    int channelId = -1;
    if (method == HBB_DVB_CHANNEL_BY_ID && !extractChannelIdFromCcid(ccid, channelId)) return false;
    if (HBB_DVB_SelectChannel(method, method == HBB_DVB_CHANNEL_BY_ID ? channelId : -1) != 1) {
        release();
        return false;
    }
    if (!m_avResources) {
        HBB_DVB_AllocateAvResources();
        m_avResources = true;
    }
    const State before = State(m_state.load());
    setState(CONNECTING);
    if (method == HBB_DVB_RESELECT_THROUGH_UI && before == UNREALIZED) {
        const int current = HBB_DVB_GetCurrentChannel();
        if (current != -1) post(serviceChangeWork, current, serviceChangeArgument(HBB_DVB_CHANNEL_RUNNING, true));
    }
    return true;
}

bool VideoBroadcastObject::selectIPChannel(HBB_DVB_ChannelChangeMethod method, int id) {
    if (method != HBB_DVB_CHANNEL_BY_ID || HBB_DVB_SelectIPChannel(method, id) != 1) {
        release();
        return false;
    }
    if (!m_avResources) {
        HBB_DVB_AllocateAvResources();
        m_avResources = true;
    }
    setState(CONNECTING);
    return true;
}

bool VideoBroadcastObject::stop() {
    if (m_state.load() == STOPPED) return true;
    if (HBB_DVB_StopCurrentChannel() != 1) return false;
    m_stoppedReport.store(true);
    setState(STOPPED);
    setState(UNREALIZED);
    return true;
}

bool VideoBroadcastObject::release() {
    HBB_DVB_StopCurrentChannel();
    releaseResources();
    return true;
}

void VideoBroadcastObject::releaseResources() {
    if (m_avResources) {
        HBB_DVB_ReleaseAvResources();
        m_avResources = false;
    }
    m_stoppedReport.store(false);
    setState(UNREALIZED);
}

bool VideoBroadcastObject::setFullScreen(bool on) {
    if (on) {
        const HBB_DisplayWindow full = fullScreenWindow();
        if (!setVideoOutputWindow(&full)) return true;
    } else if (!isFullScreen()) {
        return true;
    }
    post(fullScreenWork);
    return true;
}

// Channels.

void VideoBroadcastObject::generateCcidFromChannelId(std::string& ccid, int channelId) {
    ccid = "ccid:" + std::to_string(channelId);
}

bool VideoBroadcastObject::extractChannelIdFromCcid(const std::string& ccid, int& channelId) {
    int id = -1;
    char tail = 0;
    if (std::sscanf(ccid.c_str(), "ccid:%d%c", &id, &tail) != 1 || id == -1) return false;
    channelId = id;
    return true;
}

int VideoBroadcastObject::getChannelListSize() { return HBB_DVB_GetChannelListSize(); }

bool VideoBroadcastObject::getChannelIDByIndex(int index, std::string& ccid) {
    const int id = HBB_DVB_GetChannelIDByIndex(index);
    if (id == -1) return false;
    generateCcidFromChannelId(ccid, id);
    return true;
}

bool VideoBroadcastObject::getCurrentChannel(std::string& ccid) {
    const int id = HBB_DVB_GetCurrentChannel();
    if (id == -1) return false;
    generateCcidFromChannelId(ccid, id);
    return true;
}

bool VideoBroadcastObject::getChannelIDByTriplet(int onid, int tsid, int sid, std::string& ccid) {
    const int id = HBB_DVB_GetChannelIDByTriplet(onid, tsid, sid);
    if (id == -1) return false;
    generateCcidFromChannelId(ccid, id);
    return true;
}

bool VideoBroadcastObject::createChannel(int, int onid, int tsid, int sid, std::string& ccid) {
    return getChannelIDByTriplet(onid, tsid, sid, ccid);
}

bool VideoBroadcastObject::createChannelByDescriptor(const unsigned char* descriptor, int serviceId, std::string& ccid) {
    const int id = HBB_DVB_CreateChannelByDescriptor(descriptor, serviceId);
    if (id == -1) return false;
    generateCcidFromChannelId(ccid, id);
    return true;
}

bool VideoBroadcastObject::getChannelInfoByID(const std::string& ccid, HBB_DVB_Channel& info) {
    int id = -1;
    return extractChannelIdFromCcid(ccid, id) && HBB_DVB_GetChannelInfoByID(id, &info);
}

bool VideoBroadcastObject::isValidChannel(const std::string& ccid) {
    int id = -1;
    return extractChannelIdFromCcid(ccid, id) && HBB_DVB_IsValidChannel(id);
}

bool VideoBroadcastObject::createIPChannel(const char* line, int& id) { return HBB_DVB_CreateIPChannel(line, &id) == 1; }

// Programmes.

int VideoBroadcastObject::numPrograms() { return HBB_DVB_GetNumProgrammes(-1, 1, 0, 0); }

bool VideoBroadcastObject::getProgramIDByIndex(int index, std::string& id) {
    const int programme = HBB_DVB_GetProgramIDByIndex(index);
    if (programme == -1) return false;
    id = "program:" + std::to_string(programme);
    return true;
}

bool VideoBroadcastObject::getProgramInfoByID(const std::string& id, HBB_DVB_Program& info) {
    int programme = -1;
    char tail = 0;
    if (std::sscanf(id.c_str(), "program:%d%c", &programme, &tail) != 1) return false;
    return HBB_DVB_GetProgramInfo(programme, &info);
}

// Recording and time-shift.

bool VideoBroadcastObject::recordNow(int durationSeconds, char* recordingId) { return HBB_DVB_RecordNow(durationSeconds, recordingId); }
bool VideoBroadcastObject::stopRecording() { return HBB_DVB_StopRecording(); }
bool VideoBroadcastObject::pause() { return HBB_DVB_Pause() == 1; }
bool VideoBroadcastObject::resume() { return HBB_DVB_Resume(); }
bool VideoBroadcastObject::setSpeed(int speed) { return HBB_DVB_SetSpeed(speed); }
bool VideoBroadcastObject::seek(int position, HBB_DVB_PlaybackPositionReference reference) {
    return HBB_DVB_Seek(position, reference);
}
bool VideoBroadcastObject::stopTimeshift() { return HBB_DVB_StopTimeshift(); }
int VideoBroadcastObject::getPlaybackOffset() { return HBB_DVB_GetPlaybackOffset(); }
int VideoBroadcastObject::getMaxOffset() { return HBB_DVB_GetMaxOffset(); }
int VideoBroadcastObject::getRecordingState() { return HBB_DVB_GetRecordingState(); }
int VideoBroadcastObject::getPlayPosition() { return HBB_DVB_GetPlayPosition(); }
int VideoBroadcastObject::getPlaySpeed() { return HBB_DVB_GetPlaySpeed(); }
bool VideoBroadcastObject::setVideoVisible(bool on) { return HBB_DVB_SetVideoVisible(on ? 1 : 0) == 1; }

bool VideoBroadcastObject::addStreamEventListener(const std::string& url, const std::string& eventName, void* listener) {
    return m_generator && m_streamEvents.add(url, eventName, listener) != nullptr;
}

bool VideoBroadcastObject::hasStreamEventListener(const std::string& url, const std::string& eventName, void* listener) const {
    return m_streamEvents.find(url, eventName, listener) != nullptr;
}

bool VideoBroadcastObject::removeStreamEventListener(const std::string& url, const std::string& eventName, void* listener) {
    return m_generator && m_streamEvents.remove(url, eventName, listener, false);
}

// Reports.

void VideoBroadcastObject::serviceChangedCallback(int channelId, HBB_DVB_ChannelChangeStatus status) {
    // A change under way (the viewer's or the page's): the tuner losing its lock on the old
    // service meanwhile is part of it, not a failure of the service presented.
    m_changing.store(status == HBB_DVB_CHANNEL_CHANGE_BEGUN);
    if (status == HBB_DVB_CHANNEL_CHANGE_BEGUN) return;
    post(serviceChangeWork, channelId, serviceChangeArgument(status, false));
}

void VideoBroadcastObject::tunerStatusCallback(int, HBB_DVB_TunerStatus status) {
    if (status == HBB_DVB_LOCK_LOST && m_state.load() == PRESENTING && !m_changing.load())
        post(serviceChangeWork, -1, serviceChangeArgument(HBB_DVB_CHANNEL_CANNOT_TUNE, true));
}

void VideoBroadcastObject::serviceChanged(int channelId, HBB_DVB_ChannelChangeStatus status, bool quiet) {
    std::string ccid;
    generateCcidFromChannelId(ccid, channelId);
    const int state = m_state.load();
    if (state != CONNECTING && state != PRESENTING) return;
    if (isChangeError(status)) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("channel change to %d failed: status %d\n", channelId, int(status)));
        if (m_generator) m_generator->generateChannelChangeError(ccid, status);
        // The broadcast failed by itself: the object lets it go, but does not stop the service the
        // receiver presents now (it may be the viewer's next one).
        releaseResources();
    } else if (status == HBB_DVB_CHANNEL_RUNNING) {
        if ((state == PRESENTING || !quiet) && m_generator) m_generator->generateChannelChangeSucceeded(ccid);
        setState(PRESENTING);
    }
}

void VideoBroadcastObject::programmesChanged() {
    if (m_state.load() == PRESENTING && m_generator) m_generator->generateProgrammesChanged();
}

void VideoBroadcastObject::channelChangeAdapter(int channelId, int, HBB_DVB_ChannelChangeStatus status, void* object) {
    if (object) static_cast<VideoBroadcastObject*>(object)->serviceChangedCallback(channelId, status);
}

void VideoBroadcastObject::tunerStatusAdapter(int tunerIndex, HBB_DVB_TunerStatus status, void* object) {
    if (object) static_cast<VideoBroadcastObject*>(object)->tunerStatusCallback(tunerIndex, status);
}

void VideoBroadcastObject::programmeChangeAdapter(void* object) {
    if (object) static_cast<VideoBroadcastObject*>(object)->post(nowNextWork);
}

void VideoBroadcastObject::recordingAdapter(HBB_DVB_PvrStatus state, int error, const char* recordingId, void* object) {
    if (object) static_cast<VideoBroadcastObject*>(object)->post(recordingWork, state, error, recordingId ? recordingId : "");
}

void VideoBroadcastObject::playSpeedAdapter(int speed, void* object) {
    if (object) static_cast<VideoBroadcastObject*>(object)->post(speedWork, speed);
}

void VideoBroadcastObject::playPositionAdapter(int positionMs, void* object) {
    if (object) static_cast<VideoBroadcastObject*>(object)->post(positionWork, positionMs);
}

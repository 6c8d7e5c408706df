// The receiver's side of a page's video/broadcast object: binds to and changes channels through
// the HBB_DVB functions (so through the receiver's own channel-change rules), lists channels and
// programmes, sets the broadcast video window, hands recording and time-shift to the PVR family
// and keeps the stream event subscriptions of its listeners. The broadcast client's reports
// (channel changes, tuner, programmes, recording, speed, position) become events raised through
// the object's AnyVbObjectEventGenerator from commands on its command thread; each command first
// asks the instance checker whether the object still exists and then whether it is still the
// object it was made for (its sequence number: a new object may take a dropped one's address).
//
// States: 0 unrealized, 1 connecting, 2 presenting, 3 stopped. Every change raises a play-state
// event in order. Channels are named "ccid:<channel id>", programmes "program:<id>".
#ifndef HBB_SRC_VIDEOBROADCASTOBJECT_H
#define HBB_SRC_VIDEOBROADCASTOBJECT_H

#include "hbb_src/StreamEventRegistry.h"
#include "hbb_src/VideoControlObject.h"

#include <atomic>
#include <cstdint>
#include <string>

class AnyCommandThread;
class VideoBroadcastObject;

class AnyVbObjectEventGenerator {
public:
    enum StreamEventStatus { STREAM_EVENT_ERROR = 0, STREAM_EVENT_EVENT = 1 };
    virtual ~AnyVbObjectEventGenerator() {}
    virtual bool generateChannelChangeError(const std::string& ccid, HBB_DVB_ChannelChangeStatus status) = 0;
    virtual bool generateChannelChangeSucceeded(const std::string& ccid) = 0;
    virtual bool generatePlayStateChanged(int state) = 0;
    virtual bool generateProgrammesChanged() = 0;
    virtual bool generateStreamEvent(void* listener, const std::string& url, const std::string& name,
                                     const std::string& data, const std::string& text, StreamEventStatus status) = 0;
    virtual bool generateFullScreenChanged() = 0;
    virtual bool generateRecordingEvent(int state, int error, const std::string& id) = 0;
    virtual bool generatePlaySpeedChangedEvent(int speed) = 0;
    virtual bool generatePlayPositionChangedEvent(int position) = 0;
};

class AnyVideoBroadcastObjectInstanceChecker {
public:
    virtual ~AnyVideoBroadcastObjectInstanceChecker() {}
    virtual bool isInstanceValid(const VideoBroadcastObject* object) = 0;
};

class VideoBroadcastObject : public VideoControlObject {
public:
    enum State { UNREALIZED = 0, CONNECTING = 1, PRESENTING = 2, STOPPED = 3 };

    VideoBroadcastObject(AnyCommandThread& commandThread, AnyVideoBroadcastObjectInstanceChecker& checker);
    ~VideoBroadcastObject() override;

    // Registers the broadcast client's six reports and the stream event registry; false for a
    // null generator or the first refusal. True at once when already registered.
    bool initialise(AnyVbObjectEventGenerator* generator);

    // The state; after stop() 3 once, then 0 (this object's own report, not another's).
    State playState();
    bool selectChannel(HBB_DVB_ChannelChangeMethod method, const std::string& ccid);
    bool selectIPChannel(HBB_DVB_ChannelChangeMethod method, int id);
    bool stop();
    bool release();
    bool setFullScreen(bool on) override;

    // Channels.
    int getChannelListSize();
    bool getChannelIDByIndex(int index, std::string& ccid);
    bool getCurrentChannel(std::string& ccid);
    bool getChannelIDByTriplet(int onid, int tsid, int sid, std::string& ccid);
    bool createChannel(int idType, int onid, int tsid, int sid, std::string& ccid);
    bool createChannelByDescriptor(const unsigned char* descriptor, int serviceId, std::string& ccid);
    bool getChannelInfoByID(const std::string& ccid, HBB_DVB_Channel& info);
    bool isValidChannel(const std::string& ccid);
    bool createIPChannel(const char* line, int& id);
    static void generateCcidFromChannelId(std::string& ccid, int channelId);
    // False for a text not of the form "ccid:<n>" and for channel id -1.
    static bool extractChannelIdFromCcid(const std::string& ccid, int& channelId);

    // Programmes (now and next of the current channel).
    int numPrograms();
    bool getProgramIDByIndex(int index, std::string& id);
    bool getProgramInfoByID(const std::string& id, HBB_DVB_Program& info);

    // Recording and time-shift.
    bool recordNow(int durationSeconds, char* recordingId);
    bool stopRecording();
    bool pause();
    bool resume();
    bool setSpeed(int speed);
    bool seek(int position, HBB_DVB_PlaybackPositionReference reference);
    bool stopTimeshift();
    int getPlaybackOffset();
    int getMaxOffset();
    int getRecordingState();
    int getPlayPosition();
    int getPlaySpeed();
    bool setVideoVisible(bool on);

    bool addStreamEventListener(const std::string& url, const std::string& eventName, void* listener);
    bool removeStreamEventListener(const std::string& url, const std::string& eventName, void* listener);
    // Whether the subscription is still listed (the registry ends one by itself when its stream
    // event object is not available).
    bool hasStreamEventListener(const std::string& url, const std::string& eventName, void* listener) const;

    AnyVbObjectEventGenerator* getEventGenerator() const { return m_generator; }

    // Command thread (the commands' work).
    void serviceChanged(int channelId, HBB_DVB_ChannelChangeStatus status, bool quiet);
    void programmesChanged();
    bool instanceValid() { return m_checker.isInstanceValid(this); }
    // The object's number, one of its own for the program's life (never that of another object).
    uint64_t sequence() const { return m_sequence; }

    // The broadcast client's reports (its threads): they only queue commands, never waiting for
    // room (the client calls them under its lock, which the command thread may wait for): a report
    // the full queue refuses is dropped and traced.
    void serviceChangedCallback(int channelId, HBB_DVB_ChannelChangeStatus status);
    void tunerStatusCallback(int tunerIndex, HBB_DVB_TunerStatus status);

    // The plain functions registered with the HBB_DVB functions (a null object is ignored).
    static void channelChangeAdapter(int channelId, int tunerIndex, HBB_DVB_ChannelChangeStatus status, void* object);
    static void tunerStatusAdapter(int tunerIndex, HBB_DVB_TunerStatus status, void* object);
    static void programmeChangeAdapter(void* object);
    static void recordingAdapter(HBB_DVB_PvrStatus state, int error, const char* recordingId, void* object);
    static void playSpeedAdapter(int speed, void* object);
    static void playPositionAdapter(int positionMs, void* object);

private:
    // Queues work for this object on the command thread, run only while the object exists.
    void post(void (*work)(VideoBroadcastObject&, int, int, const std::string&), int a = 0, int b = 0,
              const std::string& text = std::string());
    void setState(State state);
    // The A/V resources given back and state 0, the broadcast left as it is.
    void releaseResources();

    AnyCommandThread& m_commandThread;
    const uint64_t m_sequence;
    AnyVbObjectEventGenerator* m_generator = nullptr;
    std::atomic<int> m_state{UNREALIZED};
    bool m_registered = false;
    bool m_avResources = false;
    hbb::StreamEventRegistry m_streamEvents;
    AnyVideoBroadcastObjectInstanceChecker& m_checker;
    // Set by stop(): the next playState() in state 0 answers 3 once. Each object its own.
    std::atomic<bool> m_stoppedReport{false};
    // A channel change has begun (status 256) and not ended yet.
    std::atomic<bool> m_changing{false};
};

#endif

// Stream (class code 21): a piece of linear media and the owner of its components, the Audio and
// Video objects of its multiplex. Content hook 10 is a broadcast service ("rec://svc/def",
// "dvb://...") or a DSM-CC stream object, whose stream events the links subscribe to through the
// stream's dispatcher; hook 11 an audio clip held in memory; hook 15 a stream fetched over the
// interaction channel, driven through a stream player:
//
//   state 0 idle -> start (buffering) 1 -> content available 2 -> prepareToPlay (starting) 3
//   -> started: play (playing) 4 -> stop (stopping) 5 -> stopped 0
//
// The stream raises StreamPlaying and StreamStopped (collected and raised after each present,
// hide and player status), StreamEvent and CounterTrigger. Traces "mheg_stream".
// Engine thread only (the player's reports come through MediaPlayerCallback).
#ifndef MHEG_ENGINE_STREAM_H
#define MHEG_ENGINE_STREAM_H

#include "mheg/engine/MhegEngineServices.h"
#include "mheg/engine/MhegStreamCounterTriggers.h"
#include "mheg/engine/MhegStreamQueue.h"
#include "mheg/engine/Visible.h"
#include "slx/core/DIRU_DVBService.h"
#include "slx/dsmcc/AnyStreamInterface.h"
#include "slx/dsmcc/FileReference.h"
#include "slx/dsmcc/StreamEventDispatcher.h"

class AnyMhegStreamPlayer;
class MediaPlayerCallback;

class Stream : public Presentable, public dsmcc::AnyStreamClient, public AnyMhegCounterTriggerMonitor, public AnyMhegBufferedStream,
               public AnyMhegStreamPlayerUser {
public:
    enum StreamPlayerState { Idle = 0, Buffering = 1, ContentAvailable = 2, Starting = 3, Playing = 4, Stopping = 5 };
    enum ContentPriority { Primary = 0, Secondary = 1 };
    enum ServiceMode { NotAService = 0, ParticularService = 1, CurrentService = 2, Refused = 3 };

    // None for an unsupported hook, a storage the hook does not take, an empty multiplex or a
    // profile without the feature.
    static Stream* create(int typeCode, StreamClass* definition, Group* group);
    // The stream an engine reference names; null once it has gone or when it names no stream.
    static Stream* retrieve(unsigned engineRef);
    ~Stream() override;

    // ---- lifecycle ----
    bool prepare(PrepareReason reason) override;
    bool activate(bool flag) override;
    bool deactivate() override;
    bool destroy() override;
    void present(bool again) override;
    void hide(bool ended) override;
    void doUnload() override;
    bool retrieveContentData() override;
    void ProcessDataUpdate(PrepareReason reason, bool present) override;
    void processDataServiceUpdate() override;
    bool Storage() const override { return m_storage == 1; }
    bool IsEventValid(EventType_Root event) const override;

    // ---- actions ----
    bool SetCounterEndPosition(GenericInteger position) override;
    bool SetCounterPosition(GenericInteger position) override;
    bool SetCounterTrigg(SetCounterTrigger* action) override;
    bool SetData(NewContent* content) override;
    bool SetSpeed(Rational speed) override;
    bool Stop() override;
    bool getCounterMaxPosition(ObjectReference result) override;
    bool getCounterPosition(ObjectReference result) override;

    // ---- the DSM-CC stream object and its events ----
    void streamRequestCompleted(const dsmcc::AnyStreamRequest& request) override;
    void DsmccStreamObjectAvailable(const dsmcc::AnyStreamRequest* request);
    void DsmccStreamObjectUnavailable(const dsmcc::AnyStreamRequest* request);
    dsmcc::AnyStreamEventSubscription* subscribe(dsmcc::AnyStreamEventSubscriber& link, const char* name);
    void unsubscribe(dsmcc::AnyStreamEventSubscription* subscription);

    // ---- counter triggers, carried to the player while it plays ----
    bool setTrigger(int32_t id, int32_t position) override;
    bool clearTrigger(int32_t id) override;
    bool clearAllTriggers() override;

    // ---- the interaction-channel player ----
    void handleStreamStatusCallback(MediaPlayerCallback* callback, int status);
    void stopStream();
    int bufferStatus() const override;
    // The provider of the stream's player goes (a profile change): the player is reset at once
    // and forgotten; a stream that played raises StreamStopped.
    void streamPlayerProviderGone() override;
    bool selectAudioStream(int tag);
    bool selectVideoStream(int tag);

    // ---- queries ----
    bool isPlaying() const { return m_playing; }
    bool isIcStream() const { return contentHook() == 15; }
    bool isMemoryStream() const { return m_storage == 0; }
    int loopCount() const;
    bool usingCurrentService() const { return m_serviceMode == CurrentService; }
    const DIRU_DVBService& currentDvbService() const { return m_service; }
    int serviceMode() const { return m_serviceMode; }
    int playerState() const { return m_playerState; }
    int speed() const { return m_speed; }
    int counterPosition() const { return m_counterPosition; }
    int counterEndPosition() const { return m_counterEndPosition; }
    int componentCount() const { return int(m_components.size()); }
    Presentable* component(int index) const { return m_components[size_t(index)]; }
    void skipHide() { m_skipHide = true; }
    // Raises the pending StreamPlaying, then StreamStopped, and clears them.
    void updateEvents();

    // ---- engine-wide ----
    static void resetCurrentService();
    // The service's default video and audio again, unless they are what the host was last told
    // to present (nothing was presented or hidden since).
    static void restoreDefault();
    // A component presented or hid something through the host.
    static void presentationChanged() { s_presentationChanged = true; }

private:
    Stream(Group* group) : Presentable(kStream, group) {}
    bool initialise(const StreamClass& definition, int hook);
    void CreateComponents(const StreamClass_multiplex& multiplex);
    void resetAttributes();
    void processUpdate(PrepareReason reason, bool present, bool dataService);
    // The content resolved, then mapped through the hybrid file system to the first target of
    // the wanted source ("http"/"https" or "DSM").
    FileReference resolveContent(bool wantIc) const;
    void closeRequest();
    void activateStreamEvent(bool on);
    void startStreamPlayer(ContentPriority priority);
    static void startNextStream();
    static void startStreamBufferingNext();
    void startStreamBuffering(bool play);
    void startStreamPlaying();
    void takePlayer(AnyMhegStreamPlayer* player, int handle);
    void dropPlayer();
    void streamError();
    void presentComponents(bool again);

    std::vector<Presentable*> m_components;
    int m_storage = 1;
    int m_looping = 1;
    int m_speed = 1;
    int m_counterPosition = 0, m_counterEndPosition = -1, m_counterMaxPosition = -1;
    MhegStreamCounterTriggers m_triggers;
    unsigned m_eventTag = 0;
    bool m_skipHide = false, m_pendingPlaying = false, m_pendingStopped = false;
    int m_serviceMode = NotAService;
    FileReference m_icReference;
    bool m_contentAvailableSignalled = false;
    bool m_playing = false;
    int m_loopsRemaining = 0;
    AnyMhegStreamPlayer* m_player = nullptr;
    int m_handle = 0;
    int m_playerState = Idle;
    dsmcc::AnyStreamRequest* m_request = nullptr;
    dsmcc::AnyStreamInterface* m_requestInterface = nullptr;
    dsmcc::AnyStreamEventPublisher* m_publisher = nullptr;
    dsmcc::StreamEventDispatcher m_dispatcher;
    bool m_dataServiceUpdate = false;
    DIRU_DVBService m_service{-1, -1, -1, -1};

    static bool s_presentationChanged;
};

#endif

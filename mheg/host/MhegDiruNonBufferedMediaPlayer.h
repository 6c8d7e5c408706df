// MhegDiruNonBufferedMediaPlayer: the engine's side of the host's transport-stream player for
// interaction-channel streams (the DIRU_NonBufferedMediaPlayer functions, the TS player
// controller behind them). It starts, pauses, positions and stops the host's player, answers the
// host's data requests with whole 188-byte packets from its data source (the buffered stream
// player), counts the position in packets from the bytes the host has played (polled 500 ms
// after a resume, then every 250 ms), fires counter triggers as the position passes them, hands
// the stream's keys to the host and reports the host's events to its client.
//
// Client statuses: 0 ready, 1 end of data, 2 stopped (the player forgets its client), 3 data
// starved, 4 data flowing again, 5 and 6 host events passed on (host statuses 4 and 5), 7 error.
//
// Threads: the host's call-backs and the timers only post to the player's thread
// "MhegDiruMediaPlayer", where requests are served and statuses handled. Reports to the client
// (statuses and fired triggers) are made after the player's lock is released, so the client may
// take its own lock there while it calls this player's operations under that lock elsewhere.
#ifndef MHEG_HOST_MHEGDIRUNONBUFFEREDMEDIAPLAYER_H
#define MHEG_HOST_MHEGDIRUNONBUFFEREDMEDIAPLAYER_H

#include "mheg/host/MhegIcsXKeys.h"
#include "slx/core/DIRU_IcsDecryptionData.h"
#include "slx/core/DIRU_NonBufferedMediaPlayerTypes.h"
#include "utilities/AnyTimeoutHandler.h"
#include "utilities/TimerHandle.h"
#include "utilities/ZidadMessageQueue.h"
#include "utilities/ZidadMutex.h"
#include "utilities/ZidadThread.h"

#include <cstdint>
#include <vector>

class AnyMhegCounterTriggerMonitor {
public:
    virtual bool setTrigger(int triggerId, int position) = 0;
    virtual void clearTrigger(int triggerId) = 0;
    virtual void clearAllTriggers() = 0;
    virtual ~AnyMhegCounterTriggerMonitor() {}
};

class AnyMhegMediaPlayerClient {
public:
    enum Status { Ready = 0, EndOfData = 1, Stopped = 2, DataStarved = 3, DataFlowing = 4, HostEvent4 = 5, HostEvent5 = 6, Error = 7 };
    virtual void playerStatus(Status status) = 0;
    virtual void counterTrigger(int triggerId) = 0;
    virtual ~AnyMhegMediaPlayerClient() {}
};

class AnyMhegMediaPlayerDataSource {
public:
    // Exactly length bytes, or at the end of a complete stream what is left (count may be 0);
    // false while not enough data is there yet.
    virtual bool read(void* buffer, unsigned length, unsigned& count) = 0;
    virtual ~AnyMhegMediaPlayerDataSource() {}
};

class AnyMhegMediaPlayer : public AnyMhegCounterTriggerMonitor {
public:
    virtual bool start(int endPosition, AnyMhegMediaPlayerClient& client) = 0;
    virtual bool decryptionKeys(const AnyMhegIcsXKeyData* keys) = 0;
    virtual bool selectVideoStream(int index) = 0;
    virtual bool selectAudioStream(int index) = 0;
    virtual void stop() = 0;
    virtual void reset() = 0;
    virtual bool pause(bool pause) = 0;
    virtual void setPosition(int position) = 0;
    virtual bool getPosition(int& position) = 0;
    virtual void setEndPosition(int position) = 0;
};

class AnyMhegCounterTriggerClient {
public:
    virtual void counterTrigger(int triggerId) = 0;
    virtual ~AnyMhegCounterTriggerClient() {}
};

// Counter triggers in the order they were set; a position update fires each trigger whose
// position lies in (last, new].
class MhegCounterTriggers {
public:
    struct Trigger {
        int id;
        int position;
    };
    bool setTrigger(int triggerId, int position);
    void clearTrigger(int triggerId);
    void clearAllTriggers() { m_triggers.clear(); }
    void setPosition(int position) { m_last = position; }
    // The ids that fire, in order.
    std::vector<int> updatePosition(int position);

private:
    std::vector<Trigger> m_triggers;
    int m_last = 0;
};

// The host functions the player calls; the DIRU_NonBufferedMediaPlayer functions unless a test
// gives others.
struct MhegNonBufferedHost {
    int (*play)(DIRU_NonBufferedMediaPlayerRequestCallback, DIRU_NonBufferedMediaPlayerStatusCallback, void*);
    int (*requestComplete)(void* request, unsigned bytes, int endOfData);
    int (*flush)();
    int (*stop)();
    int (*pause)(int pause);
    int (*getPosition)(uint64_t* position);
    int (*selectVideoStream)(int componentTag);
    int (*selectAudioStream)(int componentTag);
    int (*decryptionKeys)(const DIRU_IcsDecryptionData* keys);

    static const MhegNonBufferedHost& diru();
};

class MhegDiruNonBufferedMediaPlayer : public AnyMhegMediaPlayer, public AnyTimeoutHandler, public ZidadThreadTarget {
public:
    enum { kStackSize = 0x10000, kPriority = 3, kQueueLength = 16, kPeriodMs = 250, kResumeDelayMs = 500, kRetryMs = 100,
           kRequestWaitMs = 1000 };
    enum State { Idle = 0, Playing = 1, Paused = 2, Stopping = 3 };
    enum Message { Terminate = 0, DataRequest = 1, HostStatus = 2, TimerFired = 3 };

    explicit MhegDiruNonBufferedMediaPlayer(unsigned packetSize, const MhegNonBufferedHost& host = MhegNonBufferedHost::diru());
    ~MhegDiruNonBufferedMediaPlayer() override { destroy(); }

    bool initialise(AnyMhegMediaPlayerDataSource& source);
    void destroy();

    bool start(int endPosition, AnyMhegMediaPlayerClient& client) override;
    bool decryptionKeys(const AnyMhegIcsXKeyData* keys) override;
    bool selectVideoStream(int index) override;
    bool selectAudioStream(int index) override;
    void stop() override;
    void reset() override;
    bool pause(bool pause) override;
    void setPosition(int position) override;
    bool getPosition(int& position) override;
    void setEndPosition(int position) override;
    bool setTrigger(int triggerId, int position) override;
    void clearTrigger(int triggerId) override;
    void clearAllTriggers() override;

    void timeout(int timerId) override;
    void threadMain() override;

    State state() const;

    // Given to the host.
    static zidad_bool requestCallback(void* request, unsigned char* buffer, unsigned size, void* userData);
    static void statusCallback(DIRU_NonBufferedMediaPlayerStatus_t status, void* userData);

private:
    struct Request {
        void* handle = nullptr;
        unsigned char* buffer = nullptr;
        unsigned size = 0;
        unsigned generation = 0;  // the flushes before the host made it
        bool isValid() const { return buffer != nullptr; }
        void invalidate() { buffer = nullptr; }
    };
    // What the thread tells the client once the lock is released.
    struct Reports {
        AnyMhegMediaPlayerClient* client = nullptr;
        std::vector<AnyMhegMediaPlayerClient::Status> statuses;
        std::vector<int> triggers;
    };

    bool postRequest(const Request& request, bool fromHost);
    void serve(const Request& request);
    void handleHostStatus(int status);
    void handleTimer(int timerId);
    void updatePositionLocked(Reports& reports);
    void moveToLocked(int position);
    void startTimerLocked(bool oneShot);
    void cancelTimersLocked();
    static void deliver(const Reports& reports);

    const MhegNonBufferedHost& m_host;
    AnyMhegMediaPlayerDataSource* m_source = nullptr;
    unsigned m_packetSize;
    ZidadThread m_thread;
    ZidadMessageQueue m_queue;
    quolt::TimerHandle* m_periodic = nullptr;
    quolt::TimerHandle* m_oneShot = nullptr;
    bool m_timerUser = false;
    mutable ZidadMutex m_lock;
    AnyMhegMediaPlayerClient* m_client = nullptr;
    State m_state = Idle;
    bool m_starved = false;
    int m_basePosition = 0;
    int m_packetsPlayed = 0;
    int m_position = 0;
    int m_endPosition = -1;
    Request m_pending;
    MhegCounterTriggers m_triggers;
    // Taken before the lock: a flush and the serving of a request (its read and its delivery)
    // never overlap; a request the host made before a flush is answered with nothing.
    ZidadMutex m_deliveryLock;
    unsigned m_generation = 0;
    // Whether the host was given the end of the data since the last flush: an end of data it
    // reports without one is of bytes the flush dropped.
    bool m_endGiven = false;
};

#endif

// PMTHub: acquires, for one section filter bank, the PAT of the multiplex being received and the
// PMT of every programme in it, caches the PMTs and hands them to its clients (PMTClient).
// There is one hub per tuner, attached to its tuner as an observer, and one for the
// transport-stream file player, driven by activate and deactivate.
//
// The hub is an active object: tuner events, timer expiries, sections and client requests become
// messages to its thread "PMTHub<n>", which updates the cache and calls the clients. After a lock
// it reads the PAT, filters first the PMT of the programme a client registered with (the
// priority programme) and keeps it filtered, and walks all other programmes of the PAT one at a
// time (the cycle), moving on when a programme's PMT arrives or its 2 s timer expires. So at most
// one PAT filter and two PMT filters are set at once.
//
// Client call-backs run on the hub's thread with the hub's lock held.
#ifndef SLX_PMTHUB_H
#define SLX_PMTHUB_H

#include "slx/acquisition/AnyDigitalTunerObserver.h"
#include "slx/acquisition/AnyPMTCache.h"
#include "slx/tables/PAT.h"
#include "slx/tables/PMT.h"
#include "slx/acquisition/PMTEntry.h"
#include "slx/acquisition/SectionFilterPool.h"
#include "slx/core/TransportStreamAddress.h"
#include "utilities/Active.h"
#include "utilities/AnyTimeoutHandler.h"
#include "utilities/MessageQueue.h"
#include "utilities/TimerHandle.h"
#include "utilities/ZidadMutex.h"

#include <atomic>
#include <vector>

class AnyFilterBank;
class PMTClient;
class RawSection;

class PMTHub : public AnyDigitalTunerObserver, public AnyTimeoutHandler, public Active, public AnyPMTCache {
public:
    enum PMTState { PMT_CURRENT = 0, PMT_MISSING = 1, PMT_UNKNOWN = 2 };
    enum : unsigned {
        CLIENT_SLOTS = 8,
        MAP_ENTRIES = 200,
        SECTION_BUFFERS = 8,
        SECTION_BUFFER_SIZE = 1024,
        QUEUE_SIZE = 16,
        RECEIVE_WAIT_MS = 2000,
        SILENCE_MS = 20000,
        PMT_TIMEOUT_MS = 2000,
        POST_RETRY_MS = 25,
        TERMINATE_RETRY_MS = 100,
        THREAD_STACK = 0x2000,
        NO_PID = 8192,
        NO_VERSION = 0xFFFF,
        NO_TRANSPORT_STREAM_ID = 0x1FFFF
    };
    static const ZIDAD_TaskPriority THREAD_PRIORITY = 2;

    class PatProcessor;

    explicit PMTHub(AnyFilterBank& bank);
    ~PMTHub() override;

    // Takes the hub number, makes the lock, the queue and the section pool and starts the thread
    // "PMTHub<n>"; false when any step fails.
    bool initialise();

    // Tuner observer (the tuner's thread).
    void tuneStarted(const TransportStreamAddress& address, AnyTuner& tuner) override;
    void lockSucceeded(const TransportStreamAddress& address, const VectorRazidud_uint8& plpIds, AnyTuner& tuner) override;
    void lockFailed(const TransportStreamAddress& address, AnyTuner& tuner) override;
    void lockInProgress(const TransportStreamAddress& address, AnyTuner& tuner) override {}
    void lostLock(const TransportStreamAddress& address, AnyTuner& tuner) override;

    // Clients (any thread).
    void registerForPMTUpdates(PMTClient& client, unsigned programme, bool refresh) override;
    void deregisterFromPMTUpdates(PMTClient& client) override;
    unsigned getTransportStreamId() const override;
    // Asks for the cached PMTs of every programme (updateClient) or of one (updatePMTforService)
    // on the hub's thread; false when the queue refuses the request.
    bool updateClient(PMTClient& client);
    bool updatePMTforService(PMTClient& client, unsigned programme) override;
    // The current PAT's transport_stream_id, read without the lock.
    unsigned getTSID() const;
    unsigned getTunerId() const { return m_hubNumber; }

    // Look-ups (any thread, under the lock).
    CountedPointerOfPMT getPMT(unsigned programme) const override;
    void getPMT(const TransportStreamAddress& address, unsigned programme, PMTEntry& entry) const override;
    void getPMTs(const TransportStreamAddress& address, ArrayOfPMTEntry& entries) const override;
    unsigned getVersion(unsigned programme) const;
    unsigned getPcrPid(unsigned programme) const;
    unsigned getPidWithStreamType(unsigned programme, unsigned streamType) const;
    unsigned getPidWithComponentTag(unsigned programme, unsigned tag) const;
    unsigned getPriorityPmtPid() const;

    // Questions every cached PMT: clients get valid for each one that arrives unchanged.
    void forceCacheValidation();
    // The file player's hub: starts on the address as on a lock, and stops.
    void activate(const TransportStreamAddress& address);
    void deactivate();
    bool setInstallationType(int) { return true; }
    void insertPMT(const unsigned char*) {}

    // The timer layer (timer thread): a PMT timer expired.
    void timeout(int id) override;

    // Diagnostics for tests: the hub's section pool.
    const SectionFilterPool& sectionPool() const { return m_pool; }

    // Diagnostics for tests: the PMT timers, in order (the last 256). A record is made when the
    // hub arms a programme's timer (with its delay) and when it handles the timer's expiry.
    struct TimerRecord {
        enum Event { ARMED, EXPIRED };
        Event event;
        unsigned programme;
        int delayMs;  // of the timer armed; 0 for an expiry
        bool priority;  // the priority programme's timer, not the cycle's
    };
    std::vector<TimerRecord> timerRecords() const;
    // Test hook: the delay of the PMT timers armed from now on (PMT_TIMEOUT_MS unless set), so
    // that a test can tell a step driven by an arriving PMT from one driven by its timer.
    void setPmtTimeoutForTest(int ms) { m_pmtTimeoutMs = ms; }

protected:
    void threadMain() override;

private:
    PMTHub(const PMTHub&) = delete;
    PMTHub& operator=(const PMTHub&) = delete;

    struct ClientSlot {
        bool inUse;
        PMTClient* client;
        unsigned programme;  // 0: every programme
    };

    struct MapEntry {
        bool inUse;
        bool stale;
        bool awaiting;
        // A stale PMT still handed to a refresh: the tuner reported the lock again without leaving
        // the multiplex, so the PMT read before stays the best there is until it is read again.
        bool kept;
        PMTState state;
        TransportStreamAddress address;
        unsigned programme;
        CountedPointerOfPMT pmt;
    };

    // Map (under the lock).
    MapEntry* findEntry(unsigned programme);
    const MapEntry* findEntry(unsigned programme) const;
    MapEntry* findEntry(const TransportStreamAddress& address, unsigned programme);
    // The entry of (address, programme), made in the first free slot when there is none; null
    // when all are in use.
    MapEntry* insertEntry(const TransportStreamAddress& address, unsigned programme);
    void removeEntry(const TransportStreamAddress& address, unsigned programme);
    void freeAllEntries();
    static bool isCurrent(const MapEntry* entry);

    // Calls to the clients whose programme filter is 0 or the programme (under the lock).
    void callUpdate(unsigned programme, const CountedPointerOfPMT& pmt);
    void callRemove(unsigned programme);
    void callMissing(unsigned programme);
    void callValid(unsigned programme);

    // Handling on the hub thread.
    void handleSection(unsigned pid, const unsigned char* data);
    void patCallback(const RawSection& section);
    void pmtCallback(const RawSection& section);
    // stayed: the tuner reported the lock again without a tune, a lost lock or a failed lock since
    // the hub's last lock, so the PMTs read on the multiplex are kept for refreshes.
    void transportStreamLocked(const TransportStreamAddress& address, bool stayed = false);
    void refreshClient(PMTClient& client, unsigned programme);
    void handleTimeout(int id);

    // Posts a tuner event, retrying every 25 ms until the queue takes it.
    // stayed: for a lock that succeeded, whether the tuner stayed on the multiplex since the last.
    void postTunerEvent(int status, const TransportStreamAddress& address, bool stayed = false);
    // Ends the thread's loop; false when the queue refuses.
    bool terminateThread();
    // Timer expiries the full queue refused, handled by the thread at its next turn.
    void takeParkedTimeouts(std::vector<int>& ids);

    unsigned m_hubNumber;
    char m_name[24];
    ClientSlot m_clients[CLIENT_SLOTS];
    PMTClient* m_priorityClient;
    MapEntry* m_map;
    PatProcessor* m_patProcessor;
    SectionFilterPool m_pool;
    TransportStreamAddress m_currentAddress;
    mutable ZidadMutex m_mutex;  // guards the clients, the priority client, the map, the PAT processor and the address
    MessageQueue m_queue;
    std::atomic<unsigned> m_tsid;  // what getTSID reads without the lock

    ZidadMutex m_parkedMutex;  // guards m_parkedTimeouts
    std::vector<int> m_parkedTimeouts;


    bool m_threadStarted;

    // Whether something left the multiplex since the last lock report (tuner thread); each lock
    // report's message carries whether nothing did.
    void noteLeftMultiplex();
    std::atomic<bool> m_leftMultiplex;

    void noteTimer(TimerRecord::Event event, unsigned programme, int delayMs, bool priority);
    mutable ZidadMutex m_recordMutex;  // guards m_timerRecords
    std::vector<TimerRecord> m_timerRecords;
    std::atomic<int> m_pmtTimeoutMs;
};

#endif

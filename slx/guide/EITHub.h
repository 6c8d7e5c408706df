// EITHub: acquires the EIT sections of the tuned multiplexes and distributes them. Its thread
// "EITHub" takes the sections of PID 0x12 that the filters of its pools deliver (one pool on the
// filter bank of tuner 0, and with two tuners one on tuner 1's), hands every valid one whose
// kind a client wants to the EIT cache, and, when the cache stored something, passes the section
// and the time span of the stored events to each client whose mask covers the section's table.
//
// Masks: 1 present/following actual (0x4E), 2 p/f other (0x4F), 4 schedule actual (0x50-0x5F),
// 8 schedule other (0x60-0x6F). The primary pool (tuner 0's, or tuner 1's when chosen) filters
// 0x4E alone for the combined mask 1, 0x4F alone for 2, nothing for 0, and every table of the PID
// otherwise; the secondary pool always filters every table.
//
// It watches tuner 0: a lock resumes acquisition, a lost lock (or a tune to an analogue
// multiplex) suspends it. Suspended by the UI, it stays so through locks and resumeActivity
// until resumeActivityByUI. The cache's update and every client's update run on the hub thread
// with the hub mutex held: a client must not register or deregister from inside its update.
// Lock order: hub mutex, then the cache's, then a client's own.
#ifndef SLX_EITHUB_H
#define SLX_EITHUB_H

#include "slx/acquisition/AnyDigitalTunerObserver.h"
#include "slx/acquisition/AnyPidLocatorClient.h"
#include "slx/acquisition/SectionFilterPool.h"
#include "slx/guide/EITEventTimeRange.h"
#include "slx/selection/AnyEITActivity.h"
#include "utilities/Active.h"
#include "utilities/MessageQueue.h"
#include "utilities/ZidadMutex.h"

#include <atomic>
#include <memory>

class AnyEITCache;
class AnyEITUsageRules;
class AnyFilterBank;
class RawEITSection;

class EITHub : public AnyDigitalTunerObserver, public Active, public AnyPidLocatorClient, public AnyEITActivity {
public:
    typedef unsigned EventMask;
    enum : EventMask { PF_ACTUAL = 1, PF_OTHER = 2, SCHEDULE_ACTUAL = 4, SCHEDULE_OTHER = 8 };
    enum : unsigned {
        CLIENT_SLOTS = 4,
        SECTION_BUFFER_SIZE = 4096,
        SECTION_BUFFERS = 256,
        QUEUE_SIZE = 256,
        WAIT_MS = 200,
        IDLE_TURNS = 150,
        CLEAR_RETRY_MS = 50,
        TERMINATE_RETRY_MS = 100,
        THREAD_STACK = 8192,
        EIT_PID = 0x12,
        NO_PID = 8192
    };
    static const ZIDAD_TaskPriority THREAD_PRIORITY = 1;
    static const ZIDAD_TaskPriority DELAYED_THREAD_PRIORITY = 0;

    class Client {
    public:
        // The section (valid while the call lasts) and the time span of the events the cache stored.
        virtual void update(const RawEITSection& section, const EITEventTimeRange& changed) = 0;
        virtual ~Client() {}
    };

    EITHub(AnyFilterBank& tuner0Bank, AnyFilterBank* tuner1Bank, AnyEITCache& cache, AnyEITUsageRules* usageRules);
    ~EITHub() override;

    // Fails at once with usage rules. Makes the mutex, queue and pools, suspends the pools and
    // starts the thread.
    bool initialise();

    // A client already registered keeps its first mask; a fifth client is not registered.
    void registerForEventUpdates(Client& client, EventMask mask);
    void deregisterFromEventUpdates(Client& client);

    void suspendActivity();
    bool suspendActivityByUI();
    void resumeActivity() override;
    void resumeActivityByUI();
    // Clears the cache on the hub thread; retries every 50 ms while the queue is full.
    void clearCache();
    // 0: tuner 0's pool is the primary one; any other value tuner 1's.
    void setFilterBankToUseForSectionAcquisition(int bank);
    // Sleeps the thread that long after every turn (and lowers its priority) while non-zero.
    void setEITThreadDelay(int ms);
    AnyEITCache& cache() { return m_cache; }

    // Tuner 0.
    void tuneStarted(const TransportStreamAddress& address, AnyTuner& tuner) override;
    void lockSucceeded(const TransportStreamAddress& address, const VectorRazidud_uint8& plpIds, AnyTuner& tuner) override;
    void lockFailed(const TransportStreamAddress&, AnyTuner&) override {}
    void lockInProgress(const TransportStreamAddress&, AnyTuner&) override {}
    void lostLock(const TransportStreamAddress& address, AnyTuner& tuner) override;

    // PID locator (only effective in free-satellite mode, which nothing in this system enables).
    bool hasLinkageType(freesat::LinkageType type) const override;
    void pidUpdated(unsigned pid, freesat::LinkageType type) override;
    void setFreeSatelliteModeEnabled(bool enabled) override;

    // The dispatch of one received section, as the hub thread runs it: a valid section whose CRC
    // holds and whose kind a client wants goes to the cache, then to the clients. Tests and
    // fuzzing call it directly; true when the cache stored something.
    bool deliver(const RawEITSection& section, bool secondPool);

    // Diagnostics for tests.
    const SectionFilterPool& pool(unsigned tuner) const { return tuner == 0 || m_pool1 == nullptr ? m_pool0 : *m_pool1; }
    bool hasSecondPool() const { return m_pool1 != nullptr; }
    EventMask combinedMask() const;
    bool isSuspendedByUI() const { return m_suspendedByUI.load(); }
    static int threadDelay();

protected:
    void threadMain() override;

private:
    EITHub(const EITHub&) = delete;
    EITHub& operator=(const EITHub&) = delete;

    struct Slot {
        bool inUse;
        Client* client;
        EventMask mask;
    };

    EventMask combinedMaskLocked() const;
    bool checkAndUpdateEITFilters();
    bool updateEITFilters(EventMask mask, unsigned pid);
    void cancelEITFilters();
    void cancelEITTunneledFilter(unsigned pid);
    void suspendPools();
    bool EITCallback(const RawEITSection& section, bool secondPool);
    void handleSection(AnyMessage* message);
    void handlePidUpdate(unsigned pid, unsigned linkageType);
    void postPidUpdate(unsigned pid, unsigned linkageType);

    std::atomic<unsigned> m_satellitePid1;
    std::atomic<unsigned> m_satellitePid2;
    AnyEITCache& m_cache;
    Slot m_slots[CLIENT_SLOTS];
    std::atomic<EventMask> m_combinedMask;  // the OR of the slots' masks, kept with them
    MessageQueue m_queue;
    SectionFilterPool m_pool0;
    std::unique_ptr<SectionFilterPool> m_pool1;
    std::atomic<int> m_bankSelection;
    std::atomic<bool> m_freeSatelliteMode;
    std::atomic<bool> m_suspendedByUI;
    mutable ZidadMutex m_mutex;  // guards the slots, and the cache and client calls of the thread
    AnyEITUsageRules* m_usageRules;
    bool m_threadStarted;
};

#endif

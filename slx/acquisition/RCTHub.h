// RCTHub: one tuner's related content hub. Its thread "RCTHub<tuner>" filters the related
// content tables on the PID that the current programme's PMT names (the service supervisor hands
// it over), assembles them per service id, keeps the newest complete table of each service and
// hands new ones to its clients. It also tells its clients the service whose table is wanted and
// the original network id of the multiplex (from the service list's channels).
//
// Tables are emptied on every new multiplex and every new PID; before any PID is known no filter
// is set. Client call-backs run on the hub's thread, or on the tuner's and the supervisor's
// threads for the id reports, with the hub's lock held.
#ifndef SLX_RCTHUB_H
#define SLX_RCTHUB_H

#include "slx/acquisition/AnyRCTHub.h"
#include "slx/acquisition/HubClientSlots.h"
#include "slx/acquisition/SectionFilterPool.h"
#include "slx/acquisition/TableCache.h"
#include "slx/core/Timestamp.h"
#include "utilities/Active.h"
#include "utilities/MessageQueue.h"
#include "utilities/ZidadMutex.h"

#include <atomic>

class AnyFilterBank;
class RawSection;

class RCTHub : public AnyRCTHub, public Active {
public:
    enum : unsigned {
        CLIENT_SLOTS = 12,
        SECTION_BUFFERS = 8,
        SECTION_BUFFER_SIZE = 4096,
        QUEUE_SIZE = 256,
        RECEIVE_WAIT_MS = 4000,
        SILENCE_MS = 20000,
        UPDATE_MS = 4000,
        STAMP_CLEAR_MS = 41400000,
        POST_RETRY_MS = 50,
        TERMINATE_RETRY_MS = 100,
        THREAD_STACK = 0x800,
        NO_PID = 0x2000
    };
    static const ZIDAD_TaskPriority THREAD_PRIORITY = 2;

    RCTHub(int tunerIndex, AnyFilterBank& bank);
    ~RCTHub() override;

    bool initialise(const AnyChannelLookup& serviceList) override;

    void registerForUpdates(AnyRCTClient& client) override;
    void deregisterFromUpdates(AnyRCTClient& client) override;
    void serviceIdUpdated(unsigned serviceId) override;
    bool getRCTs(unsigned serviceId, ArrayOfRCTEntry& entries) const override;
    // Whether 4 s have passed since the tables were last emptied (true before).
    bool isRCTCacheUpdateComplete(unsigned now);
    // Asks for the next confirmation of the service's complete tables (0: of every table).
    void forceRCTCacheValidation(unsigned serviceId);
    bool terminateThread();

    bool hasLinkageType(freesat::LinkageType) const override { return false; }
    void pidUpdated(unsigned pid, freesat::LinkageType type) override;
    void setFreeSatelliteModeEnabled(bool) override {}

    void tuneStarted(const TransportStreamAddress& address, AnyTuner& tuner) override;
    void lockSucceeded(const TransportStreamAddress& address, const VectorRazidud_uint8& plpIds, AnyTuner& tuner) override;
    void lockFailed(const TransportStreamAddress&, AnyTuner&) override {}
    void lockInProgress(const TransportStreamAddress&, AnyTuner&) override {}
    void lostLock(const TransportStreamAddress& address, AnyTuner& tuner) override;

    unsigned currentPid() const { return m_pid.load(); }
    const SectionFilterPool& sectionPool() const { return m_pool; }

protected:
    void threadMain() override;

private:
    RCTHub(const RCTHub&) = delete;
    RCTHub& operator=(const RCTHub&) = delete;

    struct RCTPolicy;
    typedef TableCache<RCTEntry, RCTPolicy> RCTables;

    // Cancels the filters and, with a PID known, asks for one on it.
    void updateRCTFilters();
    void rctCallback(const RawSection& section);
    void offerRCTs(AnyRCTClient* client);
    void maintainTimestamps();

    int m_tunerIndex;
    char m_name[24];
    HubClientSlots<AnyRCTClient, CLIENT_SLOTS> m_clients;
    std::atomic<unsigned> m_pid;
    MessageQueue m_queue;
    SectionFilterPool m_pool;
    RCTables* m_tables;
    TransportStreamAddress m_currentAddress;
    Timestamp m_timestamp;
    const AnyChannelLookup* m_serviceList;
    mutable ZidadMutex m_mutex;
    bool m_threadStarted;
};

#endif

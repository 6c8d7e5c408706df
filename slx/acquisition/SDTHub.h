// SDTHub: acquires the service description tables (actual 0x42, other 0x46) and the bouquet
// association tables (0x4A) of the multiplex the first tuner receives, keeps the newest complete
// SDT of every transport stream (by transport stream id and original network id) and BAT of
// every bouquet, and calls its clients when a new one is complete. It also answers the control
// task's questions about a service (names in the user's language order, default authority,
// target regions, relocation) and a bouquet's name.
//
// An active object: sections, PID moves, client offers and refreshes are messages to its thread
// "SDTHub", which filters the whole SDT/BAT PID (0x11, or the one a satellite platform announces
// under linkage type 3) and does every insertion and client call-back with the hub's lock held.
// Each restart (a lock on another multiplex, a new PID, a refresh) expires the SDT cache - the
// SDTs stay published, no longer fresh, until a newer complete one replaces them, and each is
// announced again when complete - and empties the BAT cache.
//
// Services are named by their DVB identifiers (DIRU_DVBService, as the service list gives them
// by handle).
#ifndef SLX_SDTHUB_H
#define SLX_SDTHUB_H

#include "slx/acquisition/AnyBATHubAccessor.h"
#include "slx/acquisition/AnyDigitalTunerObserver.h"
#include "slx/acquisition/AnyPidLocatorClient.h"
#include "slx/acquisition/AnySDTCache.h"
#include "slx/acquisition/ArrayOfLanguageCode.h"
#include "slx/acquisition/BATEntry.h"
#include "slx/acquisition/SDTEntry.h"
#include "slx/acquisition/PidAnnouncements.h"
#include "slx/acquisition/SectionFilterPool.h"
#include "slx/acquisition/TableCache.h"
#include "slx/core/DIRU_DVBService.h"
#include "slx/core/Timestamp.h"
#include "slx/descriptors/TargetRegion.h"
#include "utilities/Active.h"
#include "utilities/MessageQueue.h"
#include "utilities/QuoltString.h"
#include "utilities/UString.h"
#include "utilities/ZidadMutex.h"

#include <atomic>

class AnyFilterBank;
class AnySDTUsageRules;
class RawSection;

class SDTHub : public AnySDTCache, public AnyDigitalTunerObserver, public AnyPidLocatorClient, public AnyBATHubAccessor, public Active {
public:
    enum : unsigned {
        CLIENT_SLOTS = 12,
        SECTION_BUFFERS = 8,
        SECTION_BUFFER_SIZE = 1024,
        QUEUE_SIZE = 256,
        RECEIVE_WAIT_MS = 4000,
        SILENCE_MS = 20000,
        ACTUAL_UPDATE_MS = 4000,
        OTHER_UPDATE_MS = 20000,
        STAMP_CLEAR_MS = 41400000,
        POST_RETRY_MS = 50,
        TERMINATE_RETRY_MS = 100,
        THREAD_STACK = 0x800,
        STANDARD_PID = 0x11,
        NO_PID = 8192,
        ANY_ID = 0x1FFFF,
        PID_LINKAGE_TYPE = 3
    };
    static const ZIDAD_TaskPriority THREAD_PRIORITY = 2;

    SDTHub(AnyFilterBank& bank, const AnySDTUsageRules* usageRules);
    ~SDTHub() override;

    // Makes the lock, the queue and the section pool and starts the thread; false at the first
    // step that fails.
    bool initialise();

    // Clients (any thread).
    void registerForUpdates(SDTClient& client) override;
    void deregisterFromUpdates(SDTClient& client) override;
    void registerForUpdates(BATClient& client) override;
    void deregisterFromUpdates(BATClient& client) override;

    // The published SDTs (any thread, under the lock).
    CountedPointerOfSDT getSDT(unsigned transportStreamId, unsigned originalNetworkId) const override;
    bool getSDT(unsigned transportStreamId, unsigned originalNetworkId, SDTEntry& entry) const;
    // Clears the array and appends every published entry of the original network (ANY_ID: all).
    void getSDTs(unsigned originalNetworkId, ArrayOfSDTEntry& entries) const;
    bool getBAT(unsigned bouquetId, BATEntry& entry) const override;
    void getBATs(ArrayOfBATEntry& entries) const override;

    // Asks for the next confirmation of the matching published tables (ANY_ID matches any id):
    // clients get valid() when the next section of an unchanged table arrives.
    void forceSDTCacheValidation(unsigned originalNetworkId, unsigned transportStreamId);
    void forceBATCacheValidation(unsigned bouquetId);
    // Whether 4 s (actual) or 20 s have passed since the caches last restarted (true before).
    bool isSDTCacheUpdateComplete(bool actual, unsigned now);
    bool isBATCacheUpdateComplete(unsigned now);
    // Restarts the caches on the hub's thread, unless a background service list update runs.
    void sdtRefresh();
    void setBackgroundServiceListUpdateInProgress(bool inProgress) { m_backgroundUpdate = inProgress; }

    // Service queries (the control task's thread).
    void setServiceNameLanguages(const ArrayOfLanguageCode& languages);
    bool queryMultilingualServiceName(const DIRU_DVBService& service, UString& name) const;
    bool queryMultilingualShortServiceName(const DIRU_DVBService& service, UString& name) const;
    bool queryMultilingualServiceProvider(const DIRU_DVBService& service, UString& provider) const;
    bool findMultilingualServiceName(const DIRU_DVBService& service, const LanguageCode& language, quolt::String& provider,
                                     quolt::String& name) const;
    bool queryDefaultAuthority(const DIRU_DVBService& service, UString& authority) const;
    bool queryTargetRegions(const DIRU_DVBService& service, ArrayOfTargetRegion& regions) const;
    bool queryServiceRelocated(const DIRU_DVBService& service, unsigned& originalNetworkId, unsigned& transportStreamId,
                               unsigned& serviceId) const;
    bool queryBouquetName(unsigned bouquetId, UString& name) const;
    // The descriptor loop of the service's entry in the published SDT and its length; null when
    // the SDT or the service is not cached. The pointer points into that SDT, which a later
    // publication may release: holder receives a reference that keeps it alive, and the pointer
    // is good for as long as the caller keeps holder.
    const unsigned char* findSDTDescriptors(unsigned serviceId, unsigned transportStreamId, unsigned originalNetworkId,
                                            unsigned& length, CountedPointerOfSDT& holder) const;

    // PID locator.
    bool hasLinkageType(freesat::LinkageType type) const override;
    void pidUpdated(unsigned pid, freesat::LinkageType type) override;
    void setFreeSatelliteModeEnabled(bool enabled) override;

    // Tuner observer (the tuner's thread).
    void tuneStarted(const TransportStreamAddress& address, AnyTuner& tuner) override;
    void lockSucceeded(const TransportStreamAddress& address, const VectorRazidud_uint8& plpIds, AnyTuner& tuner) override;
    void lockFailed(const TransportStreamAddress&, AnyTuner&) override {}
    void lockInProgress(const TransportStreamAddress&, AnyTuner&) override {}
    void lostLock(const TransportStreamAddress& address, AnyTuner& tuner) override;

    // Diagnostics for tests.
    unsigned currentPid() const { return m_pid.load(); }
    const SectionFilterPool& sectionPool() const { return m_pool; }

protected:
    void threadMain() override;

private:
    SDTHub(const SDTHub&) = delete;
    SDTHub& operator=(const SDTHub&) = delete;

    enum ClientKind { FREE = 0, SDT_CLIENT = 1, BAT_CLIENT = 2 };
    struct ClientSlot {
        ClientKind kind;
        void* client;
    };
    struct SDTPolicy;
    struct BATPolicy;
    typedef TableCache<SDTEntry, SDTPolicy> SDTables;
    typedef TableCache<BATEntry, BATPolicy> BATables;

    // Registration of either kind: true when the client holds a slot of the kind.
    bool addClient(ClientKind kind, void* client);
    void removeClient(ClientKind kind, void* client);
    bool holdsSlot(ClientKind kind, const void* client) const;

    // On the hub's thread.
    void handleSection(unsigned pid, const unsigned char* data);
    void sdtCallback(const RawSection& section);
    void batCallback(const RawSection& section);
    void offerSDTs(SDTClient* client);
    void offerBATs(BATClient* client);
    void maintainTimestamps();
    // Cancels the pool's filters and asks for one on the current PID (every section on it).
    void restartFilter();
    // Expires the SDT cache, empties the BAT cache and sets the cache timestamp (lock held).
    void restartCaches();
    // The published SDT entry of the ids (lock held).
    const SDTEntry* findSDT(unsigned transportStreamId, unsigned originalNetworkId) const;

    std::atomic<unsigned> m_pid;
    ClientSlot m_clients[CLIENT_SLOTS];
    SDTables* m_sdts;
    BATables* m_bats;
    MessageQueue m_queue;
    SectionFilterPool m_pool;
    TransportStreamAddress m_currentAddress;
    Timestamp m_cacheTimestamp;
    mutable ZidadMutex m_languageMutex;  // guards m_languages
    ArrayOfLanguageCode m_languages;
    PidAnnouncements m_announcements;
    std::atomic<bool> m_backgroundUpdate;
    const AnySDTUsageRules* m_usageRules;
    mutable ZidadMutex m_mutex;  // guards the clients, the caches, the address and the cache timestamp
    bool m_threadStarted;
};

#endif

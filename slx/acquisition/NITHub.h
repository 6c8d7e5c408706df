// NITHub: acquires the network information tables on the multiplex the first tuner receives,
// keeps the newest complete NIT of every network (actual and other alike, by network id) and
// calls its clients when a new one is complete. It answers the control task's questions about
// network names (plain or in the user's language order), a service's default authority and
// target regions, and the names of a target region. NIT sections may also be given from outside
// (custom NIT), in place of the broadcast ones until revertToBroadcastNITables.
//
// An active object: sections, PID moves, client offers and custom NITs are messages to its
// thread "NITHub", which filters the whole NIT PID (0x10, or the one a satellite platform
// announces under linkage type 7) and does every insertion and client call-back with the state
// lock held. Each restart (a lock on another multiplex, a new PID) expires the cache: the NITs
// stay published, no longer fresh, until a newer complete one replaces them.
#ifndef SLX_NITHUB_H
#define SLX_NITHUB_H

#include "slx/acquisition/AnyDigitalTunerObserver.h"
#include "slx/acquisition/AnyNITHub.h"
#include "slx/acquisition/AnyNITHubAccessor.h"
#include "slx/acquisition/AnyPidLocatorClient.h"
#include "slx/acquisition/ArrayOfLanguageCode.h"
#include "slx/acquisition/ArrayOfRegionName.h"
#include "slx/acquisition/NITEntry.h"
#include "slx/acquisition/HubClientSlots.h"
#include "slx/acquisition/PidAnnouncements.h"
#include "slx/acquisition/SectionFilterPool.h"
#include "slx/acquisition/TableCache.h"
#include "slx/core/DIRU_DVBService.h"
#include "slx/core/Timestamp.h"
#include "slx/descriptors/TargetRegion.h"
#include "utilities/Active.h"
#include "utilities/MessageQueue.h"
#include "utilities/UString.h"
#include "utilities/ZidadMutex.h"

#include <atomic>

class AnyFilterBank;
class CustomNITContainer;
class RawSection;

class NITHub : public AnyNITHub, public AnyNITHubAccessor, public AnyDigitalTunerObserver, public AnyPidLocatorClient, public Active {
public:
    enum : unsigned {
        CLIENT_SLOTS = 8,
        SECTION_BUFFERS = 8,
        SECTION_BUFFER_SIZE = 1024,
        QUEUE_SIZE = 256,
        RECEIVE_WAIT_MS = 6000,
        SILENCE_MS = 30000,
        UPDATE_MS = 20000,
        STAMP_CLEAR_MS = 41400000,
        POST_RETRY_MS = 50,
        TERMINATE_RETRY_MS = 100,
        THREAD_STACK = 0x2000,
        STANDARD_PID = 0x10,
        NO_PID = 8192,
        PID_LINKAGE_TYPE = 7
    };
    static const ZIDAD_TaskPriority THREAD_PRIORITY = 2;

    // Called on the hub's thread with the NITs published from a custom container.
    typedef void (*CustomNITCompletion)(ArrayOfNITEntry& entries, void* userData);

    explicit NITHub(AnyFilterBank& bank);
    ~NITHub() override;

    bool initialise();

    void registerForUpdates(NITClient& client) override;
    void deregisterFromUpdates(NITClient& client) override;

    bool getNIT(unsigned networkId, NITEntry& entry) const;
    void getNITs(ArrayOfNITEntry& entries) const override;

    // Queries (the control task's thread).
    bool networkName(UString& name, unsigned networkId) const;
    bool multilingualNetworkName(UString& name, unsigned networkId) const;
    bool findMultilingualNetworkName(unsigned networkId, const LanguageCode& language, UString& name) const;
    bool queryDefaultAuthority(const DIRU_DVBService& service, UString& authority) const;
    bool queryTargetRegions(const DIRU_DVBService& service, ArrayOfTargetRegion& regions) const;
    void queryRegionNames(const TargetRegion& region, ArrayOfRegionName& names) const;
    void setNetworkNameLanguages(const ArrayOfLanguageCode& languages);

    // Whether 20 s have passed since acquisition last restarted (true before the first lock).
    bool isCacheUpdateComplete(unsigned now);
    void clearCache();
    bool activeNITfilter() const { return m_filterActive.load(); }
    // Asks for the next confirmation of the network's published NITs: clients get valid() when
    // the next section of an unchanged NIT arrives.
    void forceCacheValidation(unsigned networkId);

    // Custom NITs: the container (kept alive by the caller until completion has been called)
    // goes to the hub's thread, which publishes its NITs in place of the broadcast ones.
    void receiveNITSections(CustomNITContainer& container, CustomNITCompletion completion, void* userData);
    // Empties the cache and takes the broadcast NITs again.
    void revertToBroadcastNITables();

    bool hasLinkageType(freesat::LinkageType type) const override;
    void pidUpdated(unsigned pid, freesat::LinkageType type) override;
    void setFreeSatelliteModeEnabled(bool enabled) override;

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
    NITHub(const NITHub&) = delete;
    NITHub& operator=(const NITHub&) = delete;

    struct NITPolicy;
    typedef TableCache<NITEntry, NITPolicy> NITables;

    void handleSection(unsigned pid, const unsigned char* data);
    void nitCallback(const RawSection& section);
    void offerNITs(NITClient* client);
    void handleCustomNIT(CustomNITContainer& container, CustomNITCompletion completion, void* userData);
    void maintainTimestamps();
    void restartFilter();
    void cancelFilter();
    const NITEntry* findNIT(unsigned networkId) const;

    std::atomic<unsigned> m_pid;
    HubClientSlots<NITClient, CLIENT_SLOTS> m_clients;
    NITables* m_nits;
    MessageQueue m_queue;
    SectionFilterPool m_pool;
    std::atomic<bool> m_filterActive;
    std::atomic<bool> m_customNIT;
    TransportStreamAddress m_currentAddress;
    Timestamp m_cacheTimestamp;
    mutable ZidadMutex m_languageMutex;  // guards m_languages
    ArrayOfLanguageCode m_languages;
    PidAnnouncements m_announcements;
    mutable ZidadMutex m_mutex;  // the state lock: clients, cache, address, cache timestamp
    bool m_threadStarted;
};

#endif

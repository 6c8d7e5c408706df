// EITCache: the receiver's store of programme guide events. For every service of the complete
// service window it keeps the present/following events (now/next bank) and the schedule events
// (schedule bank), within a memory limit, and answers queries by service and time. It is a
// composition of exchangeable parts made by a factory: section handler, two banks, the parse,
// replacement and trim strategies, the window keeper and the tune strategy.
//
// Threads: the EIT hub's thread calls update and clear; clients call the queries and the
// controller operations; the cache's own thread "EITCache" runs the parts' timers. Every one of
// them holds the one cache mutex for the whole operation, so the parts are only ever touched by
// one thread at a time. The timer service's thread only posts a message to the cache's queue.
#ifndef SLX_EITCACHE_H
#define SLX_EITCACHE_H

#include "slx/acquisition/ArrayOfLanguageCode.h"
#include "slx/guide/AnyEITCache.h"
#include "slx/guide/AnyEITCacheController.h"
#include "slx/guide/AnyEITTimerManager.h"
#include "utilities/Active.h"
#include "utilities/AnyTimeoutHandler.h"
#include "utilities/MessageQueue.h"
#include "utilities/TimerHandle.h"
#include "utilities/ZidadMutex.h"
#include "utilities/os/zidad_os.h"

#include <atomic>

class AnyChannelAccessFilter;
class AnyEITEventParseStrategy;
class AnyEITEventReplacementStrategy;
class AnyEITEventTrimStrategy;
class AnyEITEventWindowKeeper;
class AnyEITEventWindowServer;
class AnyEITNowNextEventBank;
class AnyEITScheduleEventBank;
class AnyEITTuneStrategy;
class AnyEITUsageRules;
class AnyEPGServiceProvider;
class AnyHomeMultiplexSeeker;
class AnyTimeKeeper;
class EITSectionHandler;
class AnyNITHubAccessor;
class ServiceList;
class TunerCollection;

class EITCache : public Active, public AnyEITCache, public AnyEITCacheController, public AnyEITTimerManager, public AnyTimeoutHandler {
public:
    enum : unsigned { QUEUE_SIZE = 256, THREAD_STACK = 4096, TERMINATE_RETRY_MS = 100, DEFAULT_DAY_LIMIT = 8, MAX_EVENT_LANGUAGES = 8 };
    static const ZIDAD_TaskPriority THREAD_PRIORITY = 3;

    // Keeps 90 % of memoryLimit; the number of tuners is not used.
    EITCache(TunerCollection& tuners, const AnyChannelAccessFilter& filter, const ServiceList& serviceList, const AnyTimeKeeper& timeKeeper,
             const AnyNITHubAccessor& nitHub, unsigned memoryLimit, int numberOfTuners, AnyHomeMultiplexSeeker& seeker);
    ~EITCache() override;

    // Fails when usage rules or a provider are given, or any part cannot be made or initialised.
    bool initialise(AnyEITUsageRules* usageRules, AnyEPGServiceProvider* provider);
    bool isInitialised() const { return m_initialised; }

    // AnyEITCache.
    bool update(const RawEITSection& section, EITEventTimeRange& changed, int tuner) override;
    void clear() override;
    bool queryPresentFollowingForId(unsigned onid, unsigned tsid, unsigned sid, unsigned eventId, EITEventRecord& out) override;
    bool queryPresentFollowing(unsigned onid, unsigned tsid, unsigned sid, EITEventRecord& out, unsigned which) override;
    bool queryScheduleForId(unsigned onid, unsigned tsid, unsigned sid, unsigned eventId, EITEventRecord& out) override;
    bool queryScheduleForGenre(unsigned onid, unsigned tsid, unsigned sid, const DateTime& start, unsigned seconds, EventRecords& out,
                               GenreCode genre, unsigned eitType) override;
    bool queryNowNextFromSchedule(unsigned onid, unsigned tsid, unsigned sid, const DateTime& start, unsigned seconds,
                                  EventRecords& out) override;
    bool querySchedule(unsigned onid, unsigned tsid, unsigned sid, const DateTime& start, unsigned seconds, EventRecords& out) override;
    // The event record forms; the present/following one also tells the window keeper.
    using AnyEITCache::queryNowNextFromSchedule;
    using AnyEITCache::queryPresentFollowingForId;
    using AnyEITCache::querySchedule;
    using AnyEITCache::queryScheduleForGenre;
    using AnyEITCache::queryScheduleForId;
    bool queryPresentFollowing(unsigned onid, unsigned tsid, unsigned sid, ServiceEvent& out, const SDT* sdt, unsigned which) override;
    CountryCode eventCountry() override;
    AnyEITCacheController& cacheController() override { return *this; }
    void* legacyInterface() override { return nullptr; }
    unsigned size() override;

    // AnyEITCacheController.
    bool applySettings(const EventCacheSettings& settings) override;
    void setCacheMemoryLimit(unsigned bytes) override;
    void setCacheDayLimit(unsigned days) override;
    void setTuningAllowed(bool allowed, int tuner) override;
    void setTunerToUse(int tuner) override;
    void serviceListChanged() override;
    void setUserServices(const ArrayOfInt& serviceHandles) override;
    void setUserPrioritisedWindow(const EventWindow& window) override;
    void clearUserPrioritisedWindow() override;
    void serviceChanged(int serviceHandle) override;
    void setCountry(CountryCode country) override;
    void setEventLanguages(const ArrayOfLanguageCode& languages) override;
    void setFreeSatelliteModeEnabled(bool enabled) override;

    // AnyEITTimerManager.
    bool setTimer(AnyEITTimeoutHandler* handler, int id, int delayMs) override;
    void cancelTimer(int id) override;
    // The timer service's call-back: posts the expiry to the cache thread.
    void timeout(int id) override;

    // Diagnostics.
    unsigned memoryLimit() const { return m_memoryLimit; }
    ArrayOfLanguageCode eventLanguages() override;
    bool tuningAllowed(int tuner) const { return tuner == 0 || tuner == 1 ? m_tuningAllowed[tuner].load() : false; }
    int tunerToUse() const { return m_tunerToUse; }
    // The cache's size for callers that must not wait for the cache mutex: the last size a
    // change under the mutex left (0 when there is no initialised cache).
    static int currentSize();

protected:
    void threadMain() override;
    // Ends the cache's thread once it has handled what is queued before the end (nothing when it
    // is not running). The destructor calls it; a class deriving from the cache calls it first in
    // its own destructor, so that the thread calls none of its overrides while they are destroyed.
    void stopThread();

private:
    EITCache(const EITCache&) = delete;
    EITCache& operator=(const EITCache&) = delete;

    struct TimerRecord {
        Solvane::TimerHandle* handle;
        AnyEITTimeoutHandler* handler;
    };

    void handleTimeout(int id);
    void deleteParts();
    void clearLocked();
    void resizeBanks();
    void refreshSize();
    bool countIntakeLocked(bool stored, unsigned& offered, unsigned& kept);
    // The service's index in the complete window; -1 outside it.
    int indexOf(unsigned onid, unsigned tsid, unsigned sid) const;
    // The event of the id in the now/next or the schedule bank (state 0 counts as absent).
    bool queryForId(bool nowNext, unsigned onid, unsigned tsid, unsigned sid, unsigned eventId, EITEventRecord& out);
    // The events intersecting the range (state 0 left out), in time order; whether any.
    bool findSchedule(int index, const EITEventTimeRange& range, EventRecords& out);

    TimerRecord m_timers[TIMERS];
    AnyEITEventParseStrategy* m_parse;
    AnyEITEventReplacementStrategy* m_replacement;
    AnyEITEventTrimStrategy* m_trim;
    AnyEITEventWindowKeeper* m_windowKeeper;
    AnyEITEventWindowServer* m_windows;
    AnyEITNowNextEventBank* m_nowNext;
    AnyEITScheduleEventBank* m_schedule;
    AnyEITTuneStrategy* m_tune;
    EITSectionHandler* m_handler;
    TunerCollection& m_tuners;
    const AnyChannelAccessFilter& m_filter;
    const ServiceList& m_serviceList;
    const AnyTimeKeeper& m_timeKeeper;
    const AnyNITHubAccessor& m_nitHub;
    unsigned m_memoryLimit;
    unsigned m_dayLimit;
    std::atomic<bool> m_initialised;
    MessageQueue m_queue;
    ZidadMutex m_mutex;  // guards everything below and every part
    CountryCode m_country;
    ArrayOfLanguageCode m_languages;
    int m_tunerToUse;
    std::atomic<bool> m_tuningAllowed[2];  // written under the mutex, read by diagnostics without it
    AnyHomeMultiplexSeeker& m_seeker;
    std::atomic<unsigned> m_sizeSnapshot;
    bool m_threadStarted;
    // The intake's counts for the verbose trace line (under the cache mutex).
    unsigned m_sectionsOffered = 0;
    unsigned m_sectionsStored = 0;
    ZIDAD_Time_t m_lastIntakeTrace = 0;
    bool m_intakeTraced = false;
};

// The live cache's size without waiting for its mutex; 0 without an initialised cache.
extern "C" int currentEITCacheSize();

#endif

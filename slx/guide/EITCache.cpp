/*
 * Stores guide events by passing each section to a handler that works on two event banks, and
 * answers queries by turning a service's ids into an index and looking that up in a bank. Results
 * are copied out, so callers hold no pointers into the banks. initialise makes and connects the
 * parts and starts the thread last. Timer expiries travel as messages through the queue to
 * threadMain, which calls the timer's handler under the mutex. After changes the total size is
 * published in an atomic, which currentSize reads without that mutex.
 */
#include "slx/guide/EITCache.h"

#include "slx/guide/ServiceEvent.h"

#include "slx/guide/AnyEITEventParseStrategy.h"
#include "slx/guide/AnyEITEventReplacementStrategy.h"
#include "slx/guide/AnyEITEventTrimStrategy.h"
#include "slx/guide/AnyEITEventWindowKeeper.h"
#include "slx/guide/AnyEITEventWindowServer.h"
#include "slx/guide/AnyEITNowNextEventBank.h"
#include "slx/guide/AnyEITScheduleEventBank.h"
#include "slx/guide/AnyEITTuneStrategy.h"
#include "slx/guide/EITSectionHandler.h"
#include "slx/guide/RawEITSection.h"
#include "slx/guide/StandardEITCacheFactory.h"
#include "slx/servicelist/ServiceList.h"
#include "utilities/NeverFail.h"
#include "utilities/QuoltTracer.h"
#include "utilities/TerminateMessage.h"
#include "utilities/TimeoutMessage.h"
#include "utilities/os/zidad_os.h"

#include <memory>
#include <new>

namespace {

QuoltTracer s_tracer("slx/eitcache", false);
const unsigned short VERBOSE = 4;
const unsigned INTAKE_TRACE_INTERVAL_MS = 1000;

std::atomic<EITCache*> s_liveCache{nullptr};

const unsigned NOW_NEXT_SLOTS = 2;

// The limit less 10 %, in unsigned 32-bit arithmetic.
unsigned ninetyPercent(unsigned limit) { return limit - (limit * 10u) / 100u; }

}  // namespace

// The parts stay null until initialise makes them, so operations that can be called earlier test
// for null first.
EITCache::EITCache(TunerCollection& tuners, const AnyChannelAccessFilter& filter, const ServiceList& serviceList,
                   const AnyTimeKeeper& timeKeeper, const AnyNITHubAccessor& nitHub, unsigned memoryLimit, int, AnyHomeMultiplexSeeker& seeker)
    : m_parse(nullptr),
      m_replacement(nullptr),
      m_trim(nullptr),
      m_windowKeeper(nullptr),
      m_windows(nullptr),
      m_nowNext(nullptr),
      m_schedule(nullptr),
      m_tune(nullptr),
      m_handler(nullptr),
      m_tuners(tuners),
      m_filter(filter),
      m_serviceList(serviceList),
      m_timeKeeper(timeKeeper),
      m_nitHub(nitHub),
      m_memoryLimit(ninetyPercent(memoryLimit)),
      m_dayLimit(DEFAULT_DAY_LIMIT),
      m_initialised(false),
      m_country(CountryIF::OTHER),
      m_tunerToUse(0),
      m_tuningAllowed{false, false},
      m_seeker(seeker),
      m_sizeSnapshot(0),
      m_threadStarted(false) {
    for (TimerRecord& t : m_timers) t = TimerRecord{nullptr, nullptr};
    m_mutex.initialise();
    // From here on currentSize finds this object, but it reports 0 until m_initialised is set.
    s_liveCache = this;
}

// The thread ends first because timer handlers run on it and use the parts. The timers are
// cancelled next, before the parts they would call are deleted. The flush at the end drops
// messages that came in after the thread had gone.
EITCache::~EITCache() {
    stopThread();
    for (int id = 0; id < TIMERS; ++id) cancelTimer(id);
    deleteParts();
    EITCache* self = this;
    // Clears the pointer only if it still names this object, so a cache constructed later stays
    // registered. A failed exchange overwrites self, which is why it is a local copy.
    s_liveCache.compare_exchange_strong(self, nullptr);
    m_queue.flush();
}

// A refused message is deleted and a new one tried after 100 ms, until the thread has been told to
// end. The caller must not hold the cache mutex: the thread takes it for each message, so waiting
// for its exit would never finish.
void EITCache::stopThread() {
    if (!m_threadStarted) return;
    for (;;) {
        TerminateMessage* message = new (quolt::neverFail) TerminateMessage();
        if (m_queue.send(message, false)) break;
        delete message;
        ZIDAD_Sleep(TERMINATE_RETRY_MS);
    }
    waitForThreadExit();
    m_threadStarted = false;
}

// m_windows is only set to null, because the window keeper hands it out and the cache does not own
// it. With all pointers null a second call does nothing, as when the destructor runs after
// initialise has already cleaned up.
void EITCache::deleteParts() {
    delete m_parse;
    delete m_replacement;
    delete m_trim;
    delete m_windowKeeper;
    delete m_nowNext;
    delete m_schedule;
    delete m_handler;
    delete m_tune;
    m_parse = nullptr;
    m_replacement = nullptr;
    m_trim = nullptr;
    m_windowKeeper = nullptr;
    m_windows = nullptr;
    m_nowNext = nullptr;
    m_schedule = nullptr;
    m_handler = nullptr;
    m_tune = nullptr;
}

// A failure after all parts have been made leaves them in place, and the destructor deletes them.
bool EITCache::initialise(AnyEITUsageRules* usageRules, AnyEPGServiceProvider* provider) {
    if (usageRules != nullptr || provider != nullptr) return false;
    m_initialised = false;
    // Fills the last place of the language list, which setCountry overwrites with the country's
    // main language.
    m_languages.push_back(LanguageCode("und"));
    if (!m_mutex.initialise() || !m_queue.initialise(QUEUE_SIZE)) return false;
    std::unique_ptr<AnyEITCacheFactory> factory(StandardEITCacheFactory::createEITCacheFactory(*this, m_filter, m_nitHub, m_serviceList, m_tuners));
    if (factory == nullptr) return false;
    m_parse = factory->createEventParseStrategy();
    m_replacement = factory->createEventReplacementStrategy();
    m_trim = factory->createEventTrimStrategy();
    m_windowKeeper = factory->createEventWindowKeeper();
    m_nowNext = factory->createNowNextEventBank();
    m_schedule = factory->createScheduleEventBank();
    m_tune = factory->createTunerController(m_seeker, nullptr);
    m_handler = new (std::nothrow) EITSectionHandler();
    factory.reset();
    // Creation is all or nothing: one missing part removes the others. clear relies on this when
    // it tests m_nowNext alone.
    if (m_parse == nullptr || m_replacement == nullptr || m_trim == nullptr || m_windowKeeper == nullptr || m_nowNext == nullptr ||
        m_schedule == nullptr || m_tune == nullptr || m_handler == nullptr) {
        deleteParts();
        return false;
    }
    m_windows = &m_windowKeeper->server();
    if (!m_parse->initialise() || !m_replacement->initialise() || !m_windowKeeper->initialise(m_serviceList, m_timeKeeper, m_dayLimit)) {
        return false;
    }
    // The window can be asked for its size only once the keeper is initialised. Both banks are
    // then sized to it, because they are addressed by the index of a service in that window.
    unsigned services = m_windows->completeServiceWindow().size();
    if (!m_nowNext->initialise(services, NOW_NEXT_SLOTS) || !m_schedule->initialise(services)) return false;
    {
        ZidadMutexLock lock(m_mutex);
        if (!m_trim->initialise(*m_nowNext, *m_schedule, *m_parse, *m_windows, m_memoryLimit)) return false;
        if (!m_tune->initialise(*m_windows, *m_nowNext, *m_schedule)) return false;
        if (!m_handler->initialise(*m_parse, *m_replacement, *m_trim, m_tune, *m_windows, *m_nowNext, *m_schedule)) return false;
        refreshSize();
    }
    // Started last, so that the thread does not meet a part still being initialised. If it cannot
    // start, the cache counts as not initialised.
    m_threadStarted = run("EITCache", THREAD_PRIORITY, THREAD_STACK);
    m_initialised = m_threadStarted;
    return m_initialised;
}

// The mutex is taken only after receive has returned, so waiting for a message blocks no query.
// The thread owns what it receives and deletes it, whatever its type, after the mutex is released.
void EITCache::threadMain() {
    for (;;) {
        AnyMessage* message = m_queue.receive(-1);
        if (message == nullptr) continue;
        bool terminate = false;
        {
            ZidadMutexLock lock(m_mutex);
            if (message->type() == TerminateMessage::MessageType) {
                terminate = true;
            } else if (message->type() == TimeoutMessage::MessageType) {
                handleTimeout(static_cast<TimeoutMessage*>(message)->id());
                // A handler may have changed the banks, so the published size is renewed.
                refreshSize();
            }
        }
        delete message;
        if (terminate) break;
    }
}

// The handler is read before cancelTimer wipes the record and called after it, so it can set the
// same id again from within its own call.
void EITCache::handleTimeout(int id) {
    if (id < 0 || id >= TIMERS) return;
    AnyEITTimeoutHandler* handler = m_timers[id].handler;
    cancelTimer(id);
    if (handler != nullptr) handler->timeout(id);
}

// ---- timers ----

bool EITCache::setTimer(AnyEITTimeoutHandler* handler, int id, int delayMs) {
    if (id < 0 || id >= TIMERS) return false;
    // An id has one timer at a time, so setting it again replaces the earlier one. The handler is
    // taken back if the start fails, so no record keeps a handler without a timer.
    cancelTimer(id);
    m_timers[id].handler = handler;
    m_timers[id].handle = Solvane::setTimer(*this, delayMs, id, false);
    if (m_timers[id].handle == nullptr) {
        m_timers[id].handler = nullptr;
        return false;
    }
    return true;
}

// An id that is not set may be cancelled too. Clearing the handler also silences an expiry already
// waiting in the queue, since handleTimeout then finds null.
void EITCache::cancelTimer(int id) {
    if (id < 0 || id >= TIMERS) return;
    if (m_timers[id].handle != nullptr) Solvane::cancelTimer(m_timers[id].handle);
    m_timers[id] = TimerRecord{nullptr, nullptr};
}

// Takes no cache mutex, so a long cache operation does not hold up the timer service's thread. The
// queue takes over the message when send succeeds; a refused one is deleted here.
void EITCache::timeout(int id) {
    TimeoutMessage* message = new (std::nothrow) TimeoutMessage(id);
    if (message != nullptr && !m_queue.send(message, false)) delete message;
}

// ---- sections and size ----

void EITCache::refreshSize() {
    // The sum is stored in one step, so a reader without the mutex does not see one bank's share
    // alone.
    m_sizeSnapshot = m_nowNext != nullptr && m_schedule != nullptr ? m_nowNext->size() + m_schedule->size() : 0u;
}

bool EITCache::update(const RawEITSection& section, EITEventTimeRange& changed, int) {
    bool stored = false;
    bool traced = false;
    unsigned offered = 0, kept = 0, held = 0, limit = 0;
    {
        ZidadMutexLock lock(m_mutex);
        // Empty sections, and those arriving before the handler exists, are turned away before
        // they are counted.
        if (m_handler == nullptr || section.isEmpty()) return false;
        stored = m_handler->handle(section, changed);
        refreshSize();
        if (s_tracer.level() >= VERBOSE) traced = countIntakeLocked(stored, offered, kept);
        // Copied under the mutex, so that the figures in the trace line belong together.
        held = m_sizeSnapshot.load();
        limit = m_memoryLimit;
    }
    // Written outside the cache mutex: the debug output takes its own lock.
    if (traced) {
        trace_output(&s_tracer, VERBOSE, 1, 0,
                     trace_string("intake: %u sections, %u stored, %u bytes held of %u\n", offered, kept, held, limit));
    }
    return stored;
}

// With the tracer at the verbose level: counts the sections the hub hands over and those that
// changed the cache; true (with the counts) at most once a second, when a line is due.
bool EITCache::countIntakeLocked(bool stored, unsigned& offered, unsigned& kept) {
    ++m_sectionsOffered;
    if (stored) ++m_sectionsStored;
    ZIDAD_Time_t now = ZIDAD_Time();
    // The first call passes because m_lastIntakeTrace holds no real time yet. After a line, a call
    // 999 ms later returns false and leaves offered and kept untouched; one at 1000 ms returns
    // true.
    if (m_intakeTraced && ZIDAD_TimeSubtract(now, m_lastIntakeTrace) < INTAKE_TRACE_INTERVAL_MS) return false;
    m_intakeTraced = true;
    m_lastIntakeTrace = now;
    offered = m_sectionsOffered;
    kept = m_sectionsStored;
    return true;
}

// The caller holds the mutex and has made sure that the parts exist.
void EITCache::clearLocked() {
    m_nowNext->clear();
    m_schedule->clear();
    m_trim->notifyCacheCleared();
    refreshSize();
}

void EITCache::clear() {
    ZidadMutexLock lock(m_mutex);
    if (m_nowNext != nullptr) clearLocked();
}

unsigned EITCache::size() {
    ZidadMutexLock lock(m_mutex);
    return m_nowNext != nullptr ? m_nowNext->size() + m_schedule->size() : 0u;
}

int EITCache::currentSize() {
    EITCache* cache = s_liveCache.load();
    return cache != nullptr && cache->m_initialised ? static_cast<int>(cache->m_sizeSnapshot.load()) : 0;
}

int currentEITCacheSize() { return EITCache::currentSize(); }

// ---- queries ----

int EITCache::indexOf(unsigned onid, unsigned tsid, unsigned sid) const {
    // Without a window the answer is -1, which makes the queries return before they touch a null
    // bank.
    if (m_windows == nullptr) return -1;
    return m_windows->completeServiceWindow().serviceIndex(ServiceIdentifier(onid, tsid, sid, 0));
}

bool EITCache::queryPresentFollowing(unsigned onid, unsigned tsid, unsigned sid, EITEventRecord& out, unsigned which) {
    ZidadMutexLock lock(m_mutex);
    int index = indexOf(onid, tsid, sid);
    if (index < 0) return false;
    const EITEventRecord* record = m_nowNext->getEvent(static_cast<unsigned>(index), which);
    // An event in this state may be in the bank but is reported as absent.
    if (record == nullptr || record->state() == EVENT_NOT_WANTED) return false;
    out = *record;
    return true;
}

// Record, country and languages are copied under the mutex and the ServiceEvent is built after its
// release, so the conversion holds up no other thread. The window keeper is told only when an
// event was found.
bool EITCache::queryPresentFollowing(unsigned onid, unsigned tsid, unsigned sid, ServiceEvent& out, const SDT* sdt, unsigned which) {
    EITEventRecord record;
    CountryCode country;
    ArrayOfLanguageCode languages;
    {
        ZidadMutexLock lock(m_mutex);
        int index = indexOf(onid, tsid, sid);
        if (index < 0) return false;
        const EITEventRecord* found = m_nowNext->getEvent(static_cast<unsigned>(index), which);
        if (found == nullptr || found->state() == EVENT_NOT_WANTED) return false;
        record = *found;
        country = m_country;
        languages = m_languages;
        m_windowKeeper->notifyNowNextEventsQueried(ServiceIdentifier(onid, tsid, sid, 0));
    }
    out = ServiceEvent(ServiceIdentifier(onid, tsid, sid, 0), record, country, sdt, languages);
    return true;
}

CountryCode EITCache::eventCountry() {
    ZidadMutexLock lock(m_mutex);
    return m_country;
}

bool EITCache::queryForId(bool nowNext, unsigned onid, unsigned tsid, unsigned sid, unsigned eventId, EITEventRecord& out) {
    ZidadMutexLock lock(m_mutex);
    int index = indexOf(onid, tsid, sid);
    if (index < 0) return false;
    // Only the event id counts in this comparison, so the range and the other fields are left
    // empty or zero. The cast keeps the low 16 bits: 0x12345 looks up 0x2345.
    EITEventKey key(static_cast<unsigned short>(eventId), EITEventTimeRange(), 0, false);
    unsigned i = static_cast<unsigned>(index);
    const EITEventRecord* record = nowNext ? m_nowNext->findEvent(i, key, EITEventKey::SAME_EVENT_ID)
                                           : m_schedule->findEvent(i, key, EITEventKey::SAME_EVENT_ID, false);
    if (record == nullptr || record->state() == EVENT_NOT_WANTED) return false;
    out = *record;
    return true;
}

bool EITCache::queryPresentFollowingForId(unsigned onid, unsigned tsid, unsigned sid, unsigned eventId, EITEventRecord& out) {
    return queryForId(true, onid, tsid, sid, eventId, out);
}

bool EITCache::queryScheduleForId(unsigned onid, unsigned tsid, unsigned sid, unsigned eventId, EITEventRecord& out) {
    return queryForId(false, onid, tsid, sid, eventId, out);
}

// The caller holds the mutex, since the run walks records inside the bank. out is cleared first,
// so a failed look-up leaves it empty, and a range with nothing but unwanted events counts as not
// found.
bool EITCache::findSchedule(int index, const EITEventTimeRange& range, EventRecords& out) {
    out.clear();
    EITEventRecordListConstIterator run;
    if (!m_schedule->findEvents(static_cast<unsigned>(index), range, run)) return false;
    while (const EITEventRecord* record = run.next()) {
        if (record->state() != EVENT_NOT_WANTED) out.push_back(*record);
    }
    return !out.empty();
}

bool EITCache::querySchedule(unsigned onid, unsigned tsid, unsigned sid, const DateTime& start, unsigned seconds, EventRecords& out) {
    ZidadMutexLock lock(m_mutex);
    int index = indexOf(onid, tsid, sid);
    if (index < 0) return false;
    bool found = findSchedule(index, EITEventTimeRange(start, seconds), out);
    // Told even when nothing was found, so the keeper learns which ranges clients ask for.
    m_windowKeeper->notifyScheduleEventsQueried(ServiceIdentifier(onid, tsid, sid, 0), start, seconds);
    return found;
}

bool EITCache::queryScheduleForGenre(unsigned onid, unsigned tsid, unsigned sid, const DateTime& start, unsigned seconds, EventRecords& out,
                                     GenreCode genre, unsigned eitType) {
    ZidadMutexLock lock(m_mutex);
    int index = indexOf(onid, tsid, sid);
    if (index < 0) return false;
    EventRecords all;
    bool found = findSchedule(index, EITEventTimeRange(start, seconds), all);
    out.clear();
    for (const EITEventRecord& record : all) {
        if (record.descriptors().genre(onid, m_country, eitType) == genre) out.push_back(record);
    }
    m_windowKeeper->notifyScheduleEventsQueried(ServiceIdentifier(onid, tsid, sid, 0), start, seconds);
    // Tells whether the range held events of whatever genre, so it can be true while out is empty.
    return found;
}

bool EITCache::queryNowNextFromSchedule(unsigned onid, unsigned tsid, unsigned sid, const DateTime& start, unsigned seconds,
                                        EventRecords& out) {
    ZidadMutexLock lock(m_mutex);
    int index = indexOf(onid, tsid, sid);
    if (index < 0) return false;
    // Adding the first event's duration makes the range reach past that event's end, which brings
    // in the one after it. Asked for 60 seconds from 20:00 with an event from 20:00 to 20:30, the
    // second look-up covers 60 + 1800 = 1860 seconds and finds the event starting at 20:30.
    if (findSchedule(index, EITEventTimeRange(start, seconds), out)) seconds += out.front().timeRange().duration();
    bool found = findSchedule(index, EITEventTimeRange(start, seconds), out);
    m_windowKeeper->notifyScheduleEventsQueried(ServiceIdentifier(onid, tsid, sid, 0), start, seconds);
    return found;
}

// ---- controller ----

bool EITCache::applySettings(const EventCacheSettings& settings) {
    ZidadMutexLock lock(m_mutex);
    // The basic fields must be a subset of the full ones: full 0x7 with basic 0x3 passes, while
    // basic 0x8 leaves 0x8 and is refused before anything is changed.
    if (!m_initialised || (settings.basicEventFields & ~settings.fullEventFields) != 0) return false;
    m_parse->setFieldsToKeep(settings.fullEventFields, settings.basicEventFields);
    m_windowKeeper->setDayLimit(settings.dayLimit);
    // Worked out in 64 bits, so the product does not overflow before the check: 24 hours give
    // 86400, a negative number gives 0.
    long long range = static_cast<long long>(settings.prioritisedHours) * 3600;
    m_windowKeeper->setPrioritisedInitialRange(range < 0 ? 0u : static_cast<unsigned>(range));
    return true;
}

// The limit is taken in full here, without the 10 % the constructor deducts. The size is renewed
// because a new limit may make the trim strategy drop events.
void EITCache::setCacheMemoryLimit(unsigned bytes) {
    ZidadMutexLock lock(m_mutex);
    m_memoryLimit = bytes;
    if (m_trim != nullptr) m_trim->changeMemoryLimit(bytes);
    refreshSize();
}

void EITCache::setCacheDayLimit(unsigned days) {
    ZidadMutexLock lock(m_mutex);
    if (m_windowKeeper != nullptr) m_windowKeeper->setDayLimit(days);
}

// The tune strategy is told only when the flag changes for the tuner in use. Otherwise the flag is
// just kept, and setTunerToUse reads it when it switches to that tuner.
void EITCache::setTuningAllowed(bool allowed, int tuner) {
    ZidadMutexLock lock(m_mutex);
    if (tuner != 0 && tuner != 1) return;
    if (m_tuningAllowed[tuner] != allowed && tuner == m_tunerToUse && m_tune != nullptr) {
        if (allowed) {
            m_tune->startTuning(tuner);
        } else {
            m_tune->stopTuning();
        }
    }
    m_tuningAllowed[tuner] = allowed;
}

// Going from tuner 0 to tuner 1 stops tuning in every case and starts it again only if tuner 1 is
// allowed.
void EITCache::setTunerToUse(int tuner) {
    ZidadMutexLock lock(m_mutex);
    if ((tuner != 0 && tuner != 1) || tuner == m_tunerToUse) return;
    if (m_tune != nullptr) {
        m_tune->stopTuning();
        if (m_tuningAllowed[tuner]) m_tune->startTuning(tuner);
    }
    m_tunerToUse = tuner;
}

// The caller holds the mutex and has checked that the parts exist.
void EITCache::resizeBanks() {
    unsigned services = m_windows->completeServiceWindow().size();
    m_nowNext->changeNumberOfServices(services);
    m_schedule->changeNumberOfServices(services);
    refreshSize();
}

void EITCache::serviceListChanged() {
    ZidadMutexLock lock(m_mutex);
    if (m_windowKeeper != nullptr && m_windowKeeper->notifyServiceListChanged()) resizeBanks();
}

void EITCache::setUserServices(const ArrayOfInt& handles) {
    ZidadMutexLock lock(m_mutex);
    if (m_windowKeeper == nullptr) return;
    // Cleared before the window changes because events are filed by service index, and in the new
    // window the same index can mean another service.
    clearLocked();
    m_windowKeeper->setUserServices(handles);
    resizeBanks();
}

void EITCache::setUserPrioritisedWindow(const EventWindow& window) {
    ZidadMutexLock lock(m_mutex);
    if (m_windowKeeper != nullptr) m_windowKeeper->setUserPrioritisedWindow(window);
}

void EITCache::clearUserPrioritisedWindow() {
    ZidadMutexLock lock(m_mutex);
    if (m_windowKeeper != nullptr) m_windowKeeper->clearUserPrioritisedWindow();
}

void EITCache::serviceChanged(int serviceHandle) {
    ZidadMutexLock lock(m_mutex);
    DIRU_DVBService dvb;
    // A handle the service list does not know is ignored, so dvb is used only after a successful
    // look-up.
    if (m_windowKeeper == nullptr || !m_serviceList.lookupServiceInformation(serviceHandle, dvb)) return;
    m_windowKeeper->notifyServiceChanged(ServiceIdentifier(dvb));
}

void EITCache::setCountry(CountryCode country) {
    ZidadMutexLock lock(m_mutex);
    m_country = country;
    if (m_windowKeeper != nullptr) m_windowKeeper->setCountry(country);
    // The last place in the list belongs to the country's main language. If the list is a, b, X
    // and the new country's language is Y, it becomes a, b, Y, and the chosen languages stay.
    LanguageCode main = CountryIF::getMainLanguage(country);
    if (m_languages.size() > 0) {
        m_languages[m_languages.size() - 1] = main;
    } else {
        m_languages.push_back(main);
    }
    if (m_handler != nullptr) m_handler->setCountry(country);
    if (m_tune != nullptr) m_tune->setCountry(country);
}

void EITCache::setEventLanguages(const ArrayOfLanguageCode& languages) {
    ZidadMutexLock lock(m_mutex);
    m_languages.clear();
    // Chosen languages beyond the eighth are ignored. The main language follows them, so the list
    // has one to nine entries and index 0 exists even for empty input.
    for (unsigned i = 0; i < languages.size() && i < MAX_EVENT_LANGUAGES; ++i) m_languages.push_back(languages[i]);
    m_languages.push_back(CountryIF::getMainLanguage(m_country));
    if (m_handler != nullptr) m_handler->setLanguage(m_languages[0]);
}

ArrayOfLanguageCode EITCache::eventLanguages() {
    ZidadMutexLock lock(m_mutex);
    return m_languages;
}

// Both parts change within one hold of the mutex, so no section is handled with only one of them
// switched.
void EITCache::setFreeSatelliteModeEnabled(bool enabled) {
    ZidadMutexLock lock(m_mutex);
    if (m_tune != nullptr) m_tune->setFreeSatelliteModeEnabled(enabled);
    if (m_parse != nullptr) m_parse->setFreeSatelliteModeEnabled(enabled);
}

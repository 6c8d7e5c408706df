/*
 * Keeps the PMTs of the current multiplex in a fixed map and tells registered clients when one is
 * new, confirmed, missing or removed. Tuner events, sections, timer expiries and refresh requests
 * are queued to threadMain; PAT sections go to the PAT processor, which runs the cycle of PMT
 * filters and timers, and PMT sections go to pmtCallback, which updates the map. One state lock
 * covers map, client slots and PAT processor, and the client call-backs run inside it. The parked
 * expiries and the timer records have small locks of their own. Posting that may wait is done
 * without the state lock, as the hub's thread needs it to empty the queue.
 */
#include "slx/acquisition/PMTHub.h"

#include "slx/acquisition/AnyFilterBank.h"
#include "slx/acquisition/PMTClient.h"
#include "slx/acquisition/PMTHubPatProcessor.h"
#include "slx/tables/RawSection.h"
#include "slx/acquisition/SectionMessage.h"
#include "slx/acquisition/TransportStreamMessage.h"
#include "slx/acquisition/UpdatePMTHubClientMessage.h"
#include "utilities/NeverFail.h"
#include "utilities/QuoltTracer.h"
#include "utilities/TerminateMessage.h"
#include "utilities/TimeoutMessage.h"

#include <cstdio>

namespace {

QuoltTracer s_tracer("slx/pmthub", false);

// The process-wide count of hubs initialised; each takes the next number.
std::atomic<unsigned> s_hubCounter(0);

// A tuner event on the hub's own queue, with whether the tuner stayed on the multiplex since the
// hub's last lock (for a lock that succeeded).
class HubTunerMessage : public TransportStreamMessage {
public:
    HubTunerMessage(Status status, const TransportStreamAddress& address, bool stayed)
        : TransportStreamMessage(status, address), m_stayed(stayed) {}
    bool stayed() const { return m_stayed; }

private:
    bool m_stayed;
};

}  // namespace

// The hub starts as having left its multiplex, so the first lock never counts as a stay and no
// cached PMT is taken for one read on it.
PMTHub::PMTHub(AnyFilterBank& bank)
    : m_hubNumber(0),
      m_priorityClient(nullptr),
      m_map(new (quolt::neverFail) MapEntry[MAP_ENTRIES]),
      m_patProcessor(nullptr),
      m_pool(bank, m_queue, "PMTHub", SECTION_BUFFER_SIZE, SECTION_BUFFERS),
      m_tsid(NO_TRANSPORT_STREAM_ID),
      m_threadStarted(false),
      m_leftMultiplex(true),
      m_pmtTimeoutMs(PMT_TIMEOUT_MS) {
    m_name[0] = '\0';
    for (ClientSlot& slot : m_clients) slot = ClientSlot{false, nullptr, 0};
    // Gives every entry of the new map defined values before anything can search it.
    freeAllEntries();
    m_patProcessor = new (quolt::neverFail) PatProcessor(*this);
}

// Ends the thread (asking again every 100 ms while the queue is full), then frees what the hub
// holds; the cached PMTs live on while clients hold them.
PMTHub::~PMTHub() {
    if (m_threadStarted) {
        while (!terminateThread()) ZIDAD_Sleep(TERMINATE_RETRY_MS);
        waitForThreadExit();
    }
    // The lock is usable only if initialise got that far; a hub that was never initialised skips
    // this step. stop is called under the state lock here as everywhere else.
    if (m_mutex.isInitialised()) {
        ZidadMutexLock lock(m_mutex);
        m_patProcessor->stop();
    }
    m_queue.flush();
    delete m_patProcessor;
    delete[] m_map;
}

// The thread starts last because it uses the locks, the queue and the pool at once. The hub number
// is taken first and is not given back on failure, so a hub that fails leaves a gap in the
// numbering; the first one is named PMTHub0.
bool PMTHub::initialise() {
    m_hubNumber = s_hubCounter++;
    std::snprintf(m_name, sizeof m_name, "PMTHub%u", m_hubNumber);
    if (!m_mutex.initialise() || !m_parkedMutex.initialise() || !m_recordMutex.initialise()) return false;
    if (!m_queue.initialise(QUEUE_SIZE)) return false;
    if (!m_pool.initialise(m_name)) return false;
    m_patProcessor->setHubNumber(m_hubNumber);
    m_threadStarted = run(m_name, THREAD_PRIORITY, THREAD_STACK);
    return m_threadStarted;
}

// --- the map ---------------------------------------------------------------------------------

bool PMTHub::isCurrent(const MapEntry* entry) {
    // All the conditions are needed: a PMT can be present and yet stale after a re-lock, or be
    // under question with its state unknown. A null entry counts as not current, so a look-up
    // result can be passed in directly.
    return entry != nullptr && entry->inUse && !entry->stale && !entry->pmt.isNull() && entry->state == PMT_CURRENT;
}

// Searches by programme number alone. That is enough because the map is emptied when the hub moves
// to another multiplex, so its entries belong to one address. The state lock must be held for the
// call and for as long as the pointer is used.
PMTHub::MapEntry* PMTHub::findEntry(unsigned programme) {
    for (unsigned i = 0; i < MAP_ENTRIES; ++i) {
        if (m_map[i].inUse && m_map[i].programme == programme) return &m_map[i];
    }
    return nullptr;
}

// The cast only shares the search with the overload above, which changes nothing.
const PMTHub::MapEntry* PMTHub::findEntry(unsigned programme) const { return const_cast<PMTHub*>(this)->findEntry(programme); }

PMTHub::MapEntry* PMTHub::findEntry(const TransportStreamAddress& address, unsigned programme) {
    for (unsigned i = 0; i < MAP_ENTRIES; ++i) {
        if (m_map[i].inUse && m_map[i].programme == programme && m_map[i].address == address) return &m_map[i];
    }
    return nullptr;
}

// Returns the existing entry unchanged if there is one, so a programme never takes two places for
// one address. Otherwise the first free place is used, and null means that the map is full.
PMTHub::MapEntry* PMTHub::insertEntry(const TransportStreamAddress& address, unsigned programme) {
    MapEntry* existing = findEntry(address, programme);
    if (existing != nullptr) return existing;
    for (unsigned i = 0; i < MAP_ENTRIES; ++i) {
        MapEntry& e = m_map[i];
        if (e.inUse) continue;
        e.inUse = true;
        // A new entry is stale and without a PMT until the caller has stored one, so it cannot
        // pass for a current entry in between.
        e.stale = true;
        e.awaiting = false;
        e.kept = false;
        e.state = PMT_UNKNOWN;
        e.address = address;
        e.programme = programme;
        e.pmt.reset();
        return &e;
    }
    return nullptr;
}

// Only the map's reference is dropped; a client that still holds the PMT keeps it alive. A
// programme without an entry is ignored.
void PMTHub::removeEntry(const TransportStreamAddress& address, unsigned programme) {
    MapEntry* e = findEntry(address, programme);
    if (e == nullptr) return;
    e->inUse = false;
    e->pmt.reset();
}

// No client is told. The places can be reused at once, and tables that clients hold are not
// affected.
void PMTHub::freeAllEntries() {
    for (unsigned i = 0; i < MAP_ENTRIES; ++i) {
        MapEntry& e = m_map[i];
        e.inUse = false;
        e.stale = false;
        e.awaiting = false;
        e.kept = false;
        e.state = PMT_UNKNOWN;
        e.programme = 0;
        e.pmt.reset();
    }
}

// --- client call-backs -------------------------------------------------------------------------

void PMTHub::callUpdate(unsigned programme, const CountedPointerOfPMT& pmt) {
    int count = static_cast<int>(m_patProcessor->programmeCount());
    for (ClientSlot& slot : m_clients) {
        if (slot.inUse && (slot.programme == 0 || slot.programme == programme)) slot.client->update(m_currentAddress, pmt, count);
    }
}

void PMTHub::callRemove(unsigned programme) {
    for (ClientSlot& slot : m_clients) {
        if (slot.inUse && (slot.programme == 0 || slot.programme == programme)) slot.client->remove(m_currentAddress, programme);
    }
}

void PMTHub::callMissing(unsigned programme) {
    for (ClientSlot& slot : m_clients) {
        if (slot.inUse && (slot.programme == 0 || slot.programme == programme)) slot.client->missing(m_currentAddress, programme);
    }
}

void PMTHub::callValid(unsigned programme) {
    for (ClientSlot& slot : m_clients) {
        if (slot.inUse && (slot.programme == 0 || slot.programme == programme)) slot.client->valid(m_currentAddress, programme);
    }
}

// --- tuner observer -------------------------------------------------------------------------

// A tune to an analogue multiplex empties the cache and stops all filtering; digital tunes wait
// for their lock.
void PMTHub::tuneStarted(const TransportStreamAddress& address, AnyTuner&) {
    // Noted for digital tunes as well, and before the lock is taken. If the tuner locks on A,
    // starts a tune and locks on A again, the second lock does not count as a stay.
    noteLeftMultiplex();
    if (address.getNetworkType() != NETWORK_ANALOGUE) return;
    ZidadMutexLock lock(m_mutex);
    freeAllEntries();
    m_patProcessor->stop();
    m_patProcessor->setActive(false);
    m_pool.cancelFilter(-1, -1, -1);
    m_pool.suspend();
}

void PMTHub::lockSucceeded(const TransportStreamAddress& address, const VectorRazidud_uint8&, AnyTuner&) {
    // Done here and not in the hub's thread, so that the pool already accepts filters when the
    // queued event is handled.
    m_pool.resume();
    // exchange reads and clears the mark in one step, so a departure noted by another thread at
    // that moment is either seen now or left for the next lock. Two locks with no tune, failure,
    // loss or deactivation between them give stayed as true.
    postTunerEvent(TransportStreamMessage::LOCK_SUCCEEDED, address, !m_leftMultiplex.exchange(false));
}

void PMTHub::lockFailed(const TransportStreamAddress& address, AnyTuner&) {
    noteLeftMultiplex();
    postTunerEvent(TransportStreamMessage::LOCK_FAILED, address);
}

void PMTHub::noteLeftMultiplex() { m_leftMultiplex.store(true); }

void PMTHub::lostLock(const TransportStreamAddress& address, AnyTuner&) {
    noteLeftMultiplex();
    {
        // Filtering stops at once, without waiting for the queue. The scope then releases the lock
        // before the event is posted, because the posting may wait for the hub's thread, which
        // needs this lock.
        ZidadMutexLock lock(m_mutex);
        m_patProcessor->stop();
        m_patProcessor->setActive(false);
        m_pool.suspend();
    }
    postTunerEvent(TransportStreamMessage::LOCK_LOST, address);
}

// Tuner events are never dropped: a full queue is tried again after a pause. A refused message
// still belongs to the sender, so it is deleted and made anew. Call this neither with the state
// lock held nor on the hub's own thread, which would then wait for itself.
void PMTHub::postTunerEvent(int status, const TransportStreamAddress& address, bool stayed) {
    for (;;) {
        TransportStreamMessage* message =
            new (quolt::neverFail) HubTunerMessage(static_cast<TransportStreamMessage::Status>(status), address, stayed);
        if (m_queue.send(message, false)) return;
        delete message;
        ZIDAD_Sleep(POST_RETRY_MS);
    }
}

// A PMT timer expired (timer thread). The timer thread must never wait on the hub, whose thread
// may be cancelling a timer at this moment: when the queue is full the expiry is parked, and the
// hub's thread takes it at its next turn.
void PMTHub::timeout(int id) {
    TimeoutMessage* message = new (quolt::neverFail) TimeoutMessage(id);
    if (m_queue.send(message, false)) return;
    delete message;
    // This lock is separate from the state lock, and the hub's thread holds it only for a swap, so
    // the timer thread is not kept waiting by client call-backs or filter changes.
    ZidadMutexLock lock(m_parkedMutex);
    m_parkedTimeouts.push_back(id);
}

// Keeps the latest 256 timer events; the oldest is dropped before the next one is added. The
// records have their own lock, so they can be read without the state lock.
void PMTHub::noteTimer(TimerRecord::Event event, unsigned programme, int delayMs, bool priority) {
    ZidadMutexLock lock(m_recordMutex);
    if (m_timerRecords.size() >= 256) m_timerRecords.erase(m_timerRecords.begin());
    m_timerRecords.push_back(TimerRecord{event, programme, delayMs, priority});
}

std::vector<PMTHub::TimerRecord> PMTHub::timerRecords() const {
    ZidadMutexLock lock(m_recordMutex);
    return m_timerRecords;
}

// The swap empties the shared list in one short step and the expiries are handled afterwards
// without this lock. Whatever the caller's vector held on entry is discarded, so it must have been
// worked off before.
void PMTHub::takeParkedTimeouts(std::vector<int>& ids) {
    ZidadMutexLock lock(m_parkedMutex);
    ids.swap(m_parkedTimeouts);
    m_parkedTimeouts.clear();
}

// Tries once without waiting and returns false when the queue is full; the destructor does the
// repeating.
bool PMTHub::terminateThread() {
    TerminateMessage* message = new (quolt::neverFail) TerminateMessage();
    if (m_queue.send(message, false)) return true;
    delete message;
    return false;
}

// --- clients ----------------------------------------------------------------------------------

void PMTHub::registerForPMTUpdates(PMTClient& client, unsigned programme, bool refresh) {
    {
        ZidadMutexLock lock(m_mutex);
        ClientSlot* slot = nullptr;
        // A client that registers again keeps its slot, so it is not called twice for one event.
        for (ClientSlot& s : m_clients) {
            if (s.inUse && s.client == &client) {
                slot = &s;
                break;
            }
        }
        if (slot == nullptr) {
            for (ClientSlot& s : m_clients) {
                if (!s.inUse) {
                    s = ClientSlot{true, &client, 0};
                    slot = &s;
                    break;
                }
            }
        }
        // With no slot free the registration has no effect: the priority stays as it was and no
        // refresh is asked for.
        if (slot == nullptr) return;
        // The programme moves only the priority; the slot itself is made with programme 0 and
        // hears of every programme. The latest registration that names a programme holds the
        // priority, and its client is remembered so that only that client's departure gives it up.
        if (programme != 0) {
            m_patProcessor->prioritiseProgram(programme);
            m_priorityClient = &client;
        }
    }
    if (refresh) updateClient(client);
}

// Waiting for the state lock means waiting for a call-back in progress, so after the return the
// client is not called again. A refresh request of this client that is still queued does no harm,
// since refreshClient goes by the slots.
void PMTHub::deregisterFromPMTUpdates(PMTClient& client) {
    ZidadMutexLock lock(m_mutex);
    for (ClientSlot& s : m_clients) {
        if (s.inUse && s.client == &client) {
            s = ClientSlot{false, nullptr, 0};
            break;
        }
    }
    // Priority is withdrawn only if this client was the last to claim it; a claim made later by
    // another client stays in force.
    if (m_priorityClient == &client) {
        m_patProcessor->prioritiseProgram(0);
        m_priorityClient = nullptr;
    }
}

bool PMTHub::updateClient(PMTClient& client) { return updatePMTforService(client, 0); }

// Programme 0 asks for every cached PMT. The answer comes later, through update on the hub's
// thread; false means that the queue was full and nothing will come.
bool PMTHub::updatePMTforService(PMTClient& client, unsigned programme) {
    UpdatePMTHubClientMessage* message = new (quolt::neverFail) UpdatePMTHubClientMessage(client, programme);
    if (m_queue.send(message, false)) return true;
    delete message;
    return false;
}

// Taken from the PAT held at this moment, so it gives the "no id" value until a PAT has arrived on
// the multiplex.
unsigned PMTHub::getTransportStreamId() const {
    ZidadMutexLock lock(m_mutex);
    const CountedPointerOfPAT& pat = m_patProcessor->currentPat();
    return pat.isNull() ? static_cast<unsigned>(NO_TRANSPORT_STREAM_ID) : pat->transportStreamId();
}

// An atomic read without the state lock, so it never waits for the hub's thread.
unsigned PMTHub::getTSID() const { return m_tsid.load(); }

// --- look-ups ---------------------------------------------------------------------------------

CountedPointerOfPMT PMTHub::getPMT(unsigned programme) const {
    // The state is not checked: after a re-lock this may return a PMT that has not been confirmed
    // yet. The result is null when the programme has no entry or its entry has no PMT.
    ZidadMutexLock lock(m_mutex);
    const MapEntry* e = findEntry(programme);
    return e != nullptr ? e->pmt : CountedPointerOfPMT();
}

void PMTHub::getPMT(const TransportStreamAddress& address, unsigned programme, PMTEntry& entry) const {
    entry = PMTEntry();
    ZidadMutexLock lock(m_mutex);
    // An answer is given only for the multiplex the hub is on. For any other address the entry
    // stays as constructed: no PMT, state unknown.
    if (!address.isValid() || address != m_currentAddress) return;
    const MapEntry* e = findEntry(programme);
    if (e != nullptr) {
        entry.pmt = e->pmt;
        entry.programme = e->programme;
        entry.state = static_cast<PMTEntry::State>(e->state);
    } else if (m_patProcessor->programmeCount() >= 1) {
        entry.state = PMTEntry::MISSING;
    }
}

// The list is emptied even when the address does not match. It includes entries that are stale or
// under question, each with its state, so the caller must look at the state before relying on a
// PMT.
void PMTHub::getPMTs(const TransportStreamAddress& address, ArrayOfPMTEntry& entries) const {
    entries.clear();
    ZidadMutexLock lock(m_mutex);
    if (!address.isValid() || address != m_currentAddress) return;
    for (unsigned i = 0; i < MAP_ENTRIES; ++i) {
        const MapEntry& e = m_map[i];
        if (!e.inUse) continue;
        PMTEntry entry;
        entry.pmt = e.pmt;
        entry.programme = e.programme;
        entry.state = static_cast<PMTEntry::State>(e.state);
        entries.push_back(entry);
    }
}

unsigned PMTHub::getVersion(unsigned programme) const {
    ZidadMutexLock lock(m_mutex);
    const MapEntry* e = findEntry(programme);
    return e != nullptr && !e->pmt.isNull() ? e->pmt->version() : static_cast<unsigned>(NO_VERSION);
}

unsigned PMTHub::getPcrPid(unsigned programme) const {
    ZidadMutexLock lock(m_mutex);
    const MapEntry* e = findEntry(programme);
    return e != nullptr && !e->pmt.isNull() ? e->pmt->pcrPid() : static_cast<unsigned>(NO_PID);
}

// Returns the first stream of that type in the order of the PMT; with two audio streams of one
// type the second is never found this way. A programme without a PMT and a type that does not
// occur give the same answer.
unsigned PMTHub::getPidWithStreamType(unsigned programme, unsigned streamType) const {
    ZidadMutexLock lock(m_mutex);
    const MapEntry* e = findEntry(programme);
    if (e == nullptr || e->pmt.isNull()) return NO_PID;
    for (PMTSubtableConstIterator it = e->pmt->begin(); it != e->pmt->end(); ++it) {
        if (it.streamType() == streamType) return it.pid();
    }
    return NO_PID;
}

unsigned PMTHub::getPidWithComponentTag(unsigned programme, unsigned tag) const {
    ZidadMutexLock lock(m_mutex);
    const MapEntry* e = findEntry(programme);
    if (e == nullptr || e->pmt.isNull()) return NO_PID;
    for (PMTSubtableConstIterator it = e->pmt->begin(); it != e->pmt->end(); ++it) {
        if (it.componentTag(0) == tag) return it.pid();
    }
    return NO_PID;
}

unsigned PMTHub::getPriorityPmtPid() const {
    ZidadMutexLock lock(m_mutex);
    return m_patProcessor->priorityPid();
}

// The PMTs stay in place and are not made stale; only their state is questioned. With version 4
// cached, a section of version 4 then leads to valid and one of version 5 to update.
void PMTHub::forceCacheValidation() {
    ZidadMutexLock lock(m_mutex);
    for (unsigned i = 0; i < MAP_ENTRIES; ++i) {
        if (!m_map[i].inUse) continue;
        m_map[i].awaiting = false;
        m_map[i].state = PMT_UNKNOWN;
    }
    m_patProcessor->startSearchForPMTs();
}

// Does the work of a successful lock directly on the caller's thread, without going through the
// queue. The pool is resumed first, since the restart of the PAT processor needs its filters.
void PMTHub::activate(const TransportStreamAddress& address) {
    ZidadMutexLock lock(m_mutex);
    m_pool.resume();
    transportStreamLocked(address);
}

// Map and address are left as they are, so activating the same address again finds the old entries
// and treats them as stale until they are confirmed.
void PMTHub::deactivate() {
    noteLeftMultiplex();
    ZidadMutexLock lock(m_mutex);
    m_pool.suspend();
    m_patProcessor->setActive(false);
    m_pool.cancelFilter(-1, -1, -1);
}

// --- the hub thread ----------------------------------------------------------------------------

// Lock handling (under the lock): a re-lock on the same multiplex keeps the cached PMTs, stale
// until confirmed; another multiplex empties the cache. Either way the PAT is read afresh. When
// the tuner never left the multiplex the PMTs read on it are kept for refreshes meanwhile, so that
// a re-select on the multiplex starts at once from them instead of waiting for their next
// repetition; the PMT read again reaches the clients as before.
void PMTHub::transportStreamLocked(const TransportStreamAddress& address, bool stayed) {
    m_patProcessor->setActive(true);
    if (address == m_currentAddress) {
        for (unsigned i = 0; i < MAP_ENTRIES; ++i) {
            MapEntry& e = m_map[i];
            if (!e.inUse) continue;
            // Worked out before the next lines overwrite what it depends on. A current PMT becomes
            // kept at the first re-lock with stayed true; at a second one it is already stale, but
            // the earlier kept carries over. A re-lock with stayed false always ends it.
            e.kept = stayed && !e.pmt.isNull() && (e.kept || (!e.stale && e.state == PMT_CURRENT));
            e.stale = true;
            e.awaiting = false;
            e.state = PMT_UNKNOWN;
        }
    } else {
        // The entries must go before the new address takes effect, because look-ups by programme
        // alone would otherwise hand out PMTs of the old multiplex under the new address.
        freeAllEntries();
        m_currentAddress = address;
        m_patProcessor->forgetPats();
    }
    m_patProcessor->restart();
}

// The PAT processor returns the programmes that are no longer listed. Each entry is removed before
// its clients are called, so the map no longer holds what they are told has gone.
void PMTHub::patCallback(const RawSection& section) {
    std::vector<unsigned> removed = m_patProcessor->patSection(section);
    for (unsigned programme : removed) {
        removeEntry(m_currentAddress, programme);
        callRemove(programme);
    }
}

// A PMT section of programme P on PID X: an unchanged PMT confirms the cached one (valid); any
// other is stored and reported (update). The filter of a programme other than the priority one
// is cancelled; the cycle moves on in newPmt.
void PMTHub::pmtCallback(const RawSection& section) {
    unsigned programme = PMT::programNo(section);
    unsigned pid = section.pid();
    MapEntry* e = findEntry(programme);
    // A stale entry fails this test even at the same version, so the first PMT read after a
    // re-lock is stored and reported as an update, not merely confirmed. Programme numbers repeat
    // across multiplexes and versions alone would prove nothing.
    if (e != nullptr && !e->stale && !e->pmt.isNull() && e->pmt->version() == section.version()) {
        e->awaiting = false;
        e->state = PMT_CURRENT;
        callValid(programme);
    } else {
        PMT* pmt = new (quolt::neverFail) PMT(pid, programme);
        if (pmt->insert(section)) {
            // From here the counted pointer owns the table. If the map turns out to be full, no
            // entry takes a reference, the table is released at the end of the block and no client
            // is called.
            CountedPointerOfPMT shared(pmt);
            MapEntry* stored = insertEntry(m_currentAddress, programme);
            if (stored != nullptr) {
                stored->pmt = shared;
                stored->stale = false;
                stored->kept = false;
                stored->awaiting = false;
                stored->state = PMT_CURRENT;
                callUpdate(programme, shared);
            }
        } else {
            delete pmt;
        }
    }
    // The priority programme keeps its filter, so later versions of its PMT go on arriving while
    // the cycle works through the others.
    if (pid < NO_PID && pid != m_patProcessor->priorityPid()) {
        m_pool.cancelFilter(static_cast<int>(pid), PMT::TABLE_ID, static_cast<int>(programme));
    }
}

void PMTHub::handleSection(unsigned pid, const unsigned char* data) {
    RawSection section(pid, data);
    if (section.tid() == PAT::TABLE_ID && PAT::validPATSection(section)) {
        ZidadMutexLock lock(m_mutex);
        patCallback(section);
    } else if (section.tid() == PMT::TABLE_ID && PMT::validPMTSection(section) &&
               m_pool.filterExist(static_cast<int>(pid), PMT::TABLE_ID, static_cast<int>(PMT::programNo(section)))) {
        ZidadMutexLock lock(m_mutex);
        pmtCallback(section);
        // Comes after pmtCallback, so the PMT is already in the map when the processor moves on to
        // the next programme.
        m_patProcessor->newPmt(PMT::programNo(section));
    }
}

// Client refresh (under the lock): every cached PMT that is not stale or is kept (or the first of
// the programme) to each of the client's slots whose programme filter lets it through.
void PMTHub::refreshClient(PMTClient& client, unsigned programme) {
    int count = static_cast<int>(m_patProcessor->programmeCount());
    for (unsigned i = 0; i < MAP_ENTRIES; ++i) {
        MapEntry& e = m_map[i];
        // A stale PMT is passed on only while it is kept, that is, while the tuner has stayed on
        // the multiplex since it was read.
        if (!e.inUse || e.pmt.isNull() || (e.stale && !e.kept)) continue;
        if (programme != 0 && e.programme != programme) continue;
        for (ClientSlot& slot : m_clients) {
            // The client is found through its slot and never called through the reference alone,
            // so a request left over from a client that has deregistered reaches nobody.
            if (slot.inUse && slot.client == &client && (slot.programme == 0 || slot.programme == e.programme)) {
                slot.client->update(e.address, e.pmt, count);
            }
        }
        if (programme != 0) break;
    }
}

void PMTHub::handleTimeout(int id) {
    ZidadMutexLock lock(m_mutex);
    // The timer's id is the programme number. The record is written before pmtTimeout runs, so it
    // shows whether the programme had priority when the timer expired.
    noteTimer(TimerRecord::EXPIRED, static_cast<unsigned>(id), 0, m_patProcessor->isPriority(static_cast<unsigned>(id)));
    unsigned programme = m_patProcessor->pmtTimeout(static_cast<unsigned>(id));
    const MapEntry* e = findEntry(programme);
    // The PMT may have arrived while the expiry waited in the queue. The programme is then current
    // and must not be reported missing.
    if (e == nullptr || e->pmt.isNull() || e->state != PMT_CURRENT) callMissing(programme);
}

void PMTHub::threadMain() {
    ZIDAD_Time_t lastSection = ZIDAD_Time();
    std::vector<int> parked;
    for (;;) {
        AnyMessage* message = m_queue.receive(RECEIVE_WAIT_MS);
        // Taken on every turn, with or without a message, so an expiry parked because of a full
        // queue is handled as soon as the thread moves on.
        takeParkedTimeouts(parked);
        for (int id : parked) handleTimeout(id);
        parked.clear();
        // The silence check is skipped when a section has just come, since that ends the silence.
        // Other messages do not count as reception, so a steady flow of them cannot hide that the
        // sections have stopped.
        if (message == nullptr || message->type() != SectionMessage::MessageType) {
            ZIDAD_Time_t now = ZIDAD_Time();
            if (ZIDAD_TimeSubtract(now, lastSection) > SILENCE_MS) {
                m_pool.restartFilters();
                // Counts as a fresh start, so the filters get another full period to deliver
                // before they are restarted again.
                lastSection = now;
            }
            if (message == nullptr) continue;
        }
        bool terminate = false;
        switch (message->type()) {
            case TerminateMessage::MessageType:
                terminate = true;
                break;
            case SectionMessage::MessageType: {
                SectionMessage* section = static_cast<SectionMessage*>(message);
                handleSection(section->pid(), section->data());
                // The buffer belongs to the pool and goes back whether or not the section was
                // used; otherwise the fixed set of buffers would run out and reception would stop.
                section->filterPool()->releaseBuffer(section->data());
                lastSection = ZIDAD_Time();
                break;
            }
            case TransportStreamMessage::MessageType: {
                // Only the hub posts tuner events on its queue.
                HubTunerMessage* event = static_cast<HubTunerMessage*>(message);
                ZidadMutexLock lock(m_mutex);
                if (event->status() == TransportStreamMessage::LOCK_SUCCEEDED) {
                    transportStreamLocked(event->address(), event->stayed());
                } else if (event->status() == TransportStreamMessage::LOCK_FAILED) {
                    // After a failed lock the cache is emptied, whereas a lost lock keeps it: if
                    // the same multiplex comes back, the old PMTs are still there to be compared.
                    freeAllEntries();
                } else {
                    m_patProcessor->setActive(false);
                    m_pool.cancelFilter(-1, -1, -1);
                }
                break;
            }
            case TimeoutMessage::MessageType:
                handleTimeout(static_cast<TimeoutMessage*>(message)->id());
                break;
            case UpdatePMTHubClientMessage::MessageType: {
                UpdatePMTHubClientMessage* request = static_cast<UpdatePMTHubClientMessage*>(message);
                ZidadMutexLock lock(m_mutex);
                m_patProcessor->setRequestedProgramme(request->program());
                m_patProcessor->next();
                // The cached PMT answers the client at once, while the cycle set going just before
                // fetches the requested programme anew.
                refreshClient(request->client(), request->program());
                break;
            }
            default:
                break;
        }
        delete message;
        if (terminate) break;
    }
    {
        // Timers and filters are stopped before the queue is emptied, so that they do not fill it
        // again behind the loop below.
        ZidadMutexLock lock(m_mutex);
        m_patProcessor->stop();
        m_pool.cancelFilter(-1, -1, -1);
    }
    // Messages left in the queue are discarded unhandled, but section buffers must still go back
    // to their pool, which deleting the message alone does not do.
    while (AnyMessage* left = m_queue.receive(0)) {
        if (left->type() == SectionMessage::MessageType) {
            SectionMessage* section = static_cast<SectionMessage*>(left);
            section->filterPool()->releaseBuffer(section->data());
        }
        delete left;
    }
}

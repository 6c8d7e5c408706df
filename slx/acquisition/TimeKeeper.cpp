/*
 * Sets the receiver's clock and its offset from UTC from the TDT and TOT sections of one PID. A
 * thread of its own runs a small state machine: it requests the filter, waits for a usable TOT,
 * pauses and begins again, and requests anew when no TOT comes in time. Sections, timer expiries,
 * PID changes and regained locks reach it as messages in m_queue. The control methods run on their
 * callers' threads and share the clock and the cached TOT with it under m_mutex; where the
 * observer mutex is needed as well, it is taken second.
 */
#include "slx/acquisition/TimeKeeper.h"

#include "slx/acquisition/AnyTimeObserver.h"
#include "slx/acquisition/AnyTimeOffsetObserver.h"
#include "slx/acquisition/HubMessaging.h"
#include "slx/acquisition/PidUpdateMessage.h"
#include "slx/acquisition/SectionMessage.h"
#include "slx/descriptors/LocalTimeOffsetDescriptor.h"
#include "slx/tables/RawSection.h"
#include "slx/tables/TDT.h"
#include "utilities/NeverFail.h"
#include "utilities/QuoltTracer.h"
#include "utilities/TerminateMessage.h"
#include "utilities/TimeoutMessage.h"

namespace {

QuoltTracer s_tracer("slx/timekeeper", false);

// The last offset seen in a TOT entry for the receiver's country when that country is one that
// keeps it (one value for the whole program).
std::atomic<int32_t> previous_local_timeoffset(0);

const CountryCode s_keepOffsetCountries[] = {6, 22, 7, 9, 27, 15, 32, 37, 19, 30, 5};

// Ends a pause early, so that a new TOT is fetched after the country, timezone or offset was set;
// in the other states it has no effect.
class ReacquireTimeMessage : public AnyMessage {
public:
    static constexpr int MessageType = 0x800;
    int type() const override { return MessageType; }
};

// A lock regained: a lost lock cancelled the filter while acquiring, which must be set again.
class LockRegainedMessage : public AnyMessage {
public:
    static constexpr int MessageType = 0x801;
    int type() const override { return MessageType; }
};

bool keepsOffset(CountryCode country) {
    for (CountryCode c : s_keepOffsetCountries) {
        if (c == country) return true;
    }
    return false;
}

// Both digits must be decimal and their value within the limit: with a highest of 23, 0x23 passes,
// 0x24 is too large and 0x1A has no decimal low digit.
bool bcdDigits(unsigned byte, unsigned highest) {
    unsigned high = byte >> 4, low = byte & 0xF;
    return high <= 9 && low <= 9 && high * 10 + low <= highest;
}

// Bytes 5-7 of a TDT or TOT: a time of day in BCD, hours 0-23, minutes and seconds 0-59.
bool validBcdTimeOfDay(const RawSection& section) {
    // The length is checked first because bytes 5 to 7 are read next.
    if (!section.isWhole() || section.length() < 8) return false;
    return bcdDigits(section[5], 23) && bcdDigits(section[6], 59) && bcdDigits(section[7], 59);
}

// An offset entry of a TOT, as the clock takes it.
struct OffsetEntry {
    int32_t offset;
    int32_t next;
    unsigned short date;
    unsigned time;
};

// The descriptor gives an offset as four BCD digits, hours and minutes; multiplying by 256 appends
// two zero digits for the seconds. An offset of 0x0130 with polarity -1 becomes -0x013000. One
// polarity serves both the present and the next offset.
OffsetEntry entryOf(const LocalTimeOffsetDescriptor& d, unsigned i) {
    int polarity = d.localTimeOffsetPolarity(i);
    OffsetEntry e;
    e.offset = polarity * static_cast<int32_t>(d.localTimeOffset(i) * 256);
    e.next = polarity * static_cast<int32_t>(d.nextTimeOffset(i) * 256);
    e.date = static_cast<unsigned short>(d.dateOfChange(i));
    e.time = d.timeOfChange(i);
    return e;
}

}  // namespace

TimeKeeper::TimeKeeper(AnyFilterBank& bank, AnyPersistentStorage& storage)
    : m_timer(nullptr),
      m_pool(bank, m_queue, "TimeKeeper", SECTION_BUFFER_SIZE, SECTION_BUFFERS),
      m_timeObserver(nullptr),
      m_offsetObserver(nullptr),
      m_offsetNotified(false),
      m_nextChangePending(false),
      m_holdOff(0),
      m_clock(storage),
      m_pid(STANDARD_PID),
      m_announcements(m_queue, STANDARD_PID, PID_LINKAGE_TYPE),
      m_analogue(false),
      m_locked(false),
      m_firstWrite(true),
      m_satellite(false),
      m_autoUpdate(true),
      m_state(UNLOCKED),
      m_sectionsHandled(0),
      m_jumpPending(false),
      m_jumpAt(0),
      m_threadStarted(false) {}

TimeKeeper::~TimeKeeper() {
    // A full queue refuses the message, so it is offered again until the thread has made room. The
    // thread must have ended before the members it uses are destroyed.
    if (m_threadStarted) {
        while (!terminateThread()) ZIDAD_Sleep(TERMINATE_RETRY_MS);
        waitForThreadExit();
    }
    cancelTimer();
    m_queue.flush();
}

bool TimeKeeper::initialise() {
    if (!m_clock.initialise() || !m_observerMutex.initialise() || !m_mutex.initialise() || !m_parkedMutex.initialise()) return false;
    if (!m_queue.initialise(QUEUE_SIZE)) return false;
    if (!m_pool.initialise("TimeKeeper")) return false;
    // The thread starts last, as it uses the mutexes, the queue and the pool at once. When an
    // earlier step fails, m_threadStarted stays false and the destructor waits for no thread.
    m_threadStarted = run("TimeKeeper", THREAD_PRIORITY, THREAD_STACK);
    return m_threadStarted;
}

// --- AnyTimeKeeper ----------------------------------------------------------------------------

void TimeKeeper::setCountry(CountryCode country) {
    ZidadMutexLock lock(m_mutex);
    if (m_clock.setCountry(country, m_offsetObserver, &m_offsetNotified)) reprocessTOT();
}

void TimeKeeper::setTimezone(Timezone timezone) {
    ZidadMutexLock lock(m_mutex);
    if (m_clock.setTimezone(timezone, m_offsetObserver, &m_offsetNotified)) reprocessTOT();
}

void TimeKeeper::overrideOffsetFromUTC(bool on) {
    ZidadMutexLock lock(m_mutex);
    if (!m_clock.overrideOffsetFromUTC(on, m_offsetObserver, &m_offsetNotified)) reprocessTOT();
}

void TimeKeeper::setOffsetFromUTC(int offset) {
    ZidadMutexLock lock(m_mutex);
    m_clock.setOffsetFromUTC(offset, m_offsetObserver, &m_offsetNotified);
    reprocessTOT();
}

DateTime TimeKeeper::getLocal(bool useStored) const {
    ZidadMutexLock lock(m_mutex);
    return m_clock.getLocal(useStored);
}

void TimeKeeper::convertUTCToLocal(DateTime& time, TimeConversionAmbiguity& ambiguity) const {
    ZidadMutexLock lock(m_mutex);
    m_clock.convertUTCToLocal(time, ambiguity);
}

void TimeKeeper::convertLocalToUTC(DateTime& time, TimeConversionStatus& status, const TimeConversionAmbiguity& ambiguity) const {
    ZidadMutexLock lock(m_mutex);
    m_clock.convertLocalToUTC(time, status, ambiguity);
}

void TimeKeeper::setCurrentDateTime(const DateTime& time) {
    ZidadMutexLock lock(m_mutex);
    if (!m_satellite || m_clock.getOverrideOffset()) m_clock.verifyNextChange(time);
    // A time set by hand counts as not broadcast: it is written even with automatic update off,
    // and the next TDT is then accepted however far away it lies.
    setTime(time, false);
}

void TimeKeeper::attach(AnyTimeObserver& observer) {
    ZidadMutexLock lock(m_observerMutex);
    // There is room for one observer; a second is ignored until the first has been detached.
    if (m_timeObserver == nullptr) m_timeObserver = &observer;
}

void TimeKeeper::detach(AnyTimeObserver& observer) {
    ZidadMutexLock lock(m_observerMutex);
    if (m_timeObserver == &observer) m_timeObserver = nullptr;
}

// The offset observer is read under the keeper lock by the offset setters: both locks are taken.
void TimeKeeper::attach(AnyTimeOffsetObserver& observer) {
    ZidadMutexLock keeper(m_mutex);
    ZidadMutexLock lock(m_observerMutex);
    if (m_offsetObserver != nullptr) return;
    m_offsetObserver = &observer;
    m_offsetNotified = false;
}

void TimeKeeper::detach(AnyTimeOffsetObserver& observer) {
    ZidadMutexLock keeper(m_mutex);
    ZidadMutexLock lock(m_observerMutex);
    if (m_offsetObserver == &observer) m_offsetObserver = nullptr;
}

// Gives the descriptor's own values, with the offsets unsigned and the sign apart in polarity. The
// outputs are left untouched when the result is false.
bool TimeKeeper::getCachedLocalTimeOffsetDetails(unsigned short& dateOfChange, unsigned int& timeOfChange, unsigned short& nextTimeOffset,
                                                 unsigned short& localTimeOffset, int& polarity) {
    ZidadMutexLock lock(m_mutex);
    if (m_cachedTOT.isNull()) return false;
    const CountryCode country = m_clock.getCountryCode();
    const unsigned region = m_clock.getCountryRegionId();
    bool found = false, fallback = false;
    for (unsigned n = 0; !found; ++n) {
        Descriptor d = m_cachedTOT->localTimeOffsetDescriptor(n);
        if (d.isNull()) break;
        LocalTimeOffsetDescriptor offsets(d);
        for (unsigned i = 0; i < offsets.numberOfOffsets(); ++i) {
            if (!CountryIF::countryCodeMatch(offsets.countryCode(i).charArray(), country)) continue;
            bool regionMatches = offsets.countryRegionId(i) == region || region == 0;
            // The first entry of region 0 is written to the outputs as a fallback, and a later
            // exact match overwrites it. For region 2 and entries of regions 0, 1 and 2, the first
            // is taken, the second skipped, and the third replaces the first and ends the search.
            if (!regionMatches && (fallback || offsets.countryRegionId(i) != 0)) continue;
            dateOfChange = static_cast<unsigned short>(offsets.dateOfChange(i));
            timeOfChange = offsets.timeOfChange(i);
            nextTimeOffset = static_cast<unsigned short>(offsets.nextTimeOffset(i));
            localTimeOffset = static_cast<unsigned short>(offsets.localTimeOffset(i));
            polarity = offsets.localTimeOffsetPolarity(i);
            if (regionMatches) {
                found = true;
                break;
            }
            fallback = true;
        }
    }
    return found || fallback;
}

void TimeKeeper::getNextChange(int& nextOffset, unsigned short& date, unsigned& time) const {
    // One lock covers all three reads, so the values belong to the same announced change.
    ZidadMutexLock lock(m_mutex);
    nextOffset = m_clock.getNextLocalOffsetInBcdTime();
    date = m_clock.getDateOfNextChange();
    time = m_clock.getTimeOfNextChange();
}

// --- PID locator, network type, tuner ---------------------------------------------------------

bool TimeKeeper::hasLinkageType(freesat::LinkageType type) const { return m_announcements.hasLinkageType(type); }

void TimeKeeper::pidUpdated(unsigned pid, freesat::LinkageType type) { m_announcements.pidUpdated(pid, type); }

void TimeKeeper::setFreeSatelliteModeEnabled(bool enabled) { m_announcements.setModeEnabled(enabled); }

bool TimeKeeper::setNetworkType(NetworkType type) {
    // Types with bit 0x02 or 0x20 count as satellite. For these verifyNextChange is skipped unless
    // the offset is overridden.
    m_satellite = (static_cast<unsigned>(type) & 0x22u) != 0;
    return true;
}

void TimeKeeper::tuneStarted(const TransportStreamAddress& address, AnyTuner&) {
    // Only a tune to an analogue channel is handled here; for digital ones lostLock and
    // lockSucceeded do the work.
    if (address.getNetworkType() != NETWORK_ANALOGUE) return;
    // The filter is forgotten, not merely suspended, so a later resume brings none back and the
    // thread requests a new one itself.
    cancelSections();
    m_pool.suspend();
    m_analogue = true;
}

void TimeKeeper::lockSucceeded(const TransportStreamAddress&, const VectorRazidud_uint8&, AnyTuner&) {
    m_analogue = false;
    m_locked = true;
    // The flags are set and the pool resumed before the message goes out: its handler tests
    // m_locked, and a filter cannot be set up while the pool is suspended.
    m_pool.resume();
    // Without this the keeper would wait for its acquisition timer (32 s) before filtering again:
    // a search that locks one multiplex after another would pass them all without a time.
    sendMessage(new (quolt::neverFail) LockRegainedMessage());
}

void TimeKeeper::lostLock(const TransportStreamAddress&, AnyTuner&) {
    // The state is not touched here. The thread finds out at its next timer expiry, or through the
    // message sent when the lock comes back.
    cancelSections();
    m_pool.suspend();
    m_locked = false;
}

// The timer thread never waits on the keeper: an expiry the full queue refuses is parked (its
// message deleted), and the keeper's thread takes it at its next wake-up (at most 500 ms later).
void TimeKeeper::timeout(int id) {
    if (hubmessaging::postOrDrop(m_queue, new (quolt::neverFail) TimeoutMessage(id))) return;
    ZidadMutexLock lock(m_parkedMutex);
    m_parkedTimeouts.push_back(id);
}

// --- helpers ----------------------------------------------------------------------------------

bool TimeKeeper::requestSections() { return m_pool.setupFilter(static_cast<int>(m_pid.load()), -1, -1, -1); }

void TimeKeeper::cancelSections() { m_pool.cancelFilter(-1, -1, -1); }

void TimeKeeper::setTimer(unsigned seconds, int id) {
    // There is one timer for both purposes, so starting the pause timer also stops the acquisition
    // timer.
    cancelTimer();
    m_timer = Solvane::setTimer(*this, static_cast<int>(seconds * 1000), id, false);
}

void TimeKeeper::cancelTimer() {
    if (m_timer == nullptr) return;
    Solvane::cancelTimer(m_timer);
    m_timer = nullptr;
}

bool TimeKeeper::sendMessage(AnyMessage* message) { return hubmessaging::postOrDrop(m_queue, message); }

bool TimeKeeper::terminateThread() { return sendMessage(new (quolt::neverFail) TerminateMessage()); }

// --- sections ---------------------------------------------------------------------------------

bool TimeKeeper::processSection(const RawSection& section) {
    // A TDT has no CRC, so its time is guarded by the BCD check and the jump test instead. It
    // returns false to keep the acquisition going, since only a TOT brings the offset.
    if (section.tid() == TDT::TABLE_ID) {
        processTDT(section);
        return false;
    }
    if (section.tid() == TOT::TABLE_ID && section.crcCheckPasses()) return processTOT(section);
    return false;
}

// Holds back a single TDT that would move a known clock by more than TDT_JUMP_SECONDS until a
// second one agrees with it. A TOT, a small difference, a clock without broadcast time or
// automatic update switched off pass at once and drop a jump that was waiting.
bool TimeKeeper::acceptBroadcastTime(const DateTime& utc, bool fromTOT) {
    ZIDAD_Time_t now = ZIDAD_Time();
    if (fromTOT || !m_clock.isBroadcastTimeKnown() || !m_autoUpdate || utc.difference(m_clock.getUTC(false)) <= TDT_JUMP_SECONDS) {
        m_jumpPending = false;
        return true;
    }
    if (m_jumpPending) {
        // The earlier time is moved on by the whole seconds passed since: if a TDT said 15:00:00
        // and 30,500 ms have gone by, the next should say about 15:00:30.
        DateTime expected = m_jumpTime;
        expected.increment(ZIDAD_TimeSubtract(now, m_jumpAt) / 1000);
        if (utc.difference(expected) <= TDT_JUMP_SECONDS) {
            m_jumpPending = false;
            return true;
        }
    }
    trace_output(&s_tracer, 2, 1, 0, trace_string("a TDT moves the clock by %u s: waiting for the next time to agree\n",
                                                  utc.difference(m_clock.getUTC(false))));
    // A time that agrees with neither the clock nor the waiting jump becomes the new candidate, so
    // two TDTs in a row have to agree with each other.
    m_jumpPending = true;
    m_jumpTime = utc;
    m_jumpAt = now;
    return false;
}

void TimeKeeper::processTDT(const RawSection& section) {
    if (!validBcdTimeOfDay(section)) return;
    TDT tdt(section);
    if (tdt.length() == 0) return;
    DateTime utc = tdt.utcTime();
    // A TDT held back changes nothing, neither the clock nor the stored time.
    if (!acceptBroadcastTime(utc, false)) return;
    if (!m_satellite || m_clock.getOverrideOffset()) m_clock.verifyNextChange(utc);
    setTime(utc, true);
    checkForPeriodicFlashUpdate(utc);
}

bool TimeKeeper::processTOT(const RawSection& section) {
    if (!validBcdTimeOfDay(section)) return false;
    TOT* tot = new (quolt::neverFail) TOT(section);
    if (tot->length() == 0) {
        delete tot;
        return false;
    }
    // The result needs no test, as a TOT is accepted in any case; the call is made to drop a
    // waiting TDT jump.
    acceptBroadcastTime(tot->utcTime(), true);
    processTOT(*tot);
    // From here the counted pointer owns the table, kept so that a later change of country or
    // timezone can be worked out without waiting for a new TOT.
    m_cachedTOT = CountedPointerOfTOT(tot);
    return true;
}

// The entry of the receiver's country whose region is the receiver's (any, for region 0), else
// the country's first entry of region 0, else the last offset a keeping country saw, else
// unknown.
void TimeKeeper::processTOT(const TOT& tot) {
    // The values from before are kept to find out at the end whether something worth storing has
    // changed.
    const int32_t oldOffset = m_clock.getLocalOffsetInBcdTime();
    const int32_t oldNext = m_clock.getNextLocalOffsetInBcdTime();
    const unsigned short oldDate = m_clock.getDateOfNextChange();
    const unsigned oldTime = m_clock.getTimeOfNextChange();
    const DateTime utc = tot.utcTime();

    // With an overridden offset the entries of the table are ignored and only its time is used.
    if (!m_clock.getOverrideOffset()) {
        const CountryCode country = m_clock.getCountryCode();
        const unsigned region = m_clock.getCountryRegionId();
        bool applied = false, haveFallback = false;
        OffsetEntry fallback = {0, 0, 0, 0};
        // Sets the present offset together with the next one and its date and time, so that values
        // of two entries do not mix.
        auto apply = [&](const OffsetEntry& e) {
            m_clock.internalSetOffset(e.offset, m_offsetObserver, &m_offsetNotified);
            m_clock.setNextLocalOffsetInBcdTime(e.next);
            m_clock.setDateOfNextChange(e.date);
            m_clock.setTimeOfNextChange(e.time);
        };
        for (unsigned n = 0; !applied; ++n) {
            Descriptor d = tot.localTimeOffsetDescriptor(n);
            if (d.isNull()) break;
            LocalTimeOffsetDescriptor offsets(d);
            for (unsigned i = 0; i < offsets.numberOfOffsets(); ++i) {
                if (!CountryIF::countryCodeMatch(offsets.countryCode(i).charArray(), country)) continue;
                OffsetEntry e = entryOf(offsets, i);
                // Noted before the region is compared, so an entry of another region counts too
                // and the last one looked at stays. A country outside the list resets the value to
                // 0.
                previous_local_timeoffset = keepsOffset(country) ? e.offset : 0;
                if (offsets.countryRegionId(i) == region || region == 0) {
                    apply(e);
                    applied = true;
                    break;
                }
                if (offsets.countryRegionId(i) == 0 && !haveFallback) {
                    fallback = e;
                    haveFallback = true;
                }
            }
        }
        // A remembered offset of 0 stands for nothing remembered and leads to the unknown offset.
        // When the remembered offset is used, the next change is left as it was.
        if (!applied) {
            if (haveFallback) {
                apply(fallback);
            } else if (previous_local_timeoffset != 0) {
                m_clock.internalSetOffset(previous_local_timeoffset, m_offsetObserver, &m_offsetNotified);
            } else {
                m_clock.setUnknownOffsetFromUTC(m_offsetObserver, &m_offsetNotified);
            }
        }
    }
    if (!m_satellite || m_clock.getOverrideOffset()) m_clock.verifyNextChange(utc);
    setTime(utc, true);
    if (m_clock.getNextLocalOffsetInBcdTime() != oldNext || m_clock.getDateOfNextChange() != oldDate ||
        m_clock.getTimeOfNextChange() != oldTime) {
        // The flag outlives this call, so a change seen during the hold-off is written by a later
        // TOT once the counter has reached 0.
        m_nextChangePending = true;
    }
    // A new present offset is stored at once, but a new next change only when no hold-off runs.
    // Otherwise two multiplexes announcing different changes in turn would cause a write with each
    // TOT.
    if (m_clock.getLocalOffsetInBcdTime() != oldOffset || (m_nextChangePending && m_holdOff == 0)) {
        // The stored time is set before the write so that it goes out with the offsets; the
        // periodic check then measures from it.
        m_clock.setStoredUTCTime(utc);
        m_clock.writeDataToNvram();
        m_holdOff = HOLD_OFF_EXPIRIES;
        m_nextChangePending = false;
    } else {
        checkForPeriodicFlashUpdate(utc);
    }
}

void TimeKeeper::setTime(const DateTime& time, bool known) {
    m_clock.setIsBroadcastTimeKnown(known);
    // With automatic update off a broadcast time is noted as known, but neither written to the
    // clock nor passed on to the observer.
    bool set = m_autoUpdate || !known;
    if (set) m_clock.writeClock(time);
    // The observer is called under its mutex, so once detach has returned it is not called any
    // more.
    ZidadMutexLock lock(m_observerMutex);
    if (set && m_timeObserver != nullptr) m_timeObserver->setTime(time);
}

void TimeKeeper::checkForPeriodicFlashUpdate(const DateTime& now) {
    // Measures how far the time stored last lies from now. The first write made here after a start
    // may come at the distance FIRST_WRITE_SECONDS; after it only PERIODIC_WRITE_SECONDS counts.
    unsigned d = m_clock.getStoredUTCTime().difference(now);
    if (d >= PERIODIC_WRITE_SECONDS || (m_firstWrite && d >= FIRST_WRITE_SECONDS)) {
        m_clock.setStoredUTCTime(now);
        m_clock.writeDataToNvram();
        m_firstWrite = false;
    }
}

// Keeper lock held by the caller.
void TimeKeeper::reprocessTOT() {
    // The cached table gives the new country or region its offset right away, and the message then
    // has the thread fetch a fresh one instead of waiting out its pause. Without a cached table
    // only the message is sent.
    if (!m_cachedTOT.isNull()) processTOT(*m_cachedTOT);
    sendMessage(new (quolt::neverFail) ReacquireTimeMessage());
}

// --- the thread -------------------------------------------------------------------------------

// The hold-off counter is also read and set by processTOT, which a control API call runs on its
// own thread (reprocessTOT): it is counted down under the keeper lock.
void TimeKeeper::handleTimeout(int id) {
    {
        ZidadMutexLock lock(m_mutex);
        if (m_holdOff > 0) --m_holdOff;
    }
    State state = m_state.load();
    if (state == TERMINATING) return;
    // This is where a lost lock takes the thread back to UNLOCKED, whichever timer has run out.
    if (!m_locked) {
        m_state = UNLOCKED;
    } else if ((state == ACQUIRING && id == ACQUISITION_TIMER) || (state == PAUSED && id == PAUSE_TIMER)) {
        m_state = m_analogue ? ANALOGUE : REQUEST;
    }
}

// Runs the action of each state until one stays put.
void TimeKeeper::runStates() {
    // After a lock one call runs from UNLOCKED through REQUEST and START_ACQUISITION to ACQUIRING.
    // ACQUIRING and PAUSED stay put until a message or an expiry moves them.
    for (;;) {
        State state = m_state.load();
        State next = state;
        switch (state) {
            case UNLOCKED:
                if (m_locked) next = REQUEST;
                break;
            case REQUEST:
                if (m_analogue) {
                    next = ANALOGUE;
                } else {
                    // The old filter goes first, as it may be for another PID and a second entry
                    // would otherwise be added beside it. When the request fails the state stays
                    // REQUEST, and the thread tries again at its next wake-up.
                    cancelSections();
                    if (requestSections()) next = START_ACQUISITION;
                }
                break;
            case START_ACQUISITION:
                setTimer(ACQUISITION_SECONDS, ACQUISITION_TIMER);
                next = ACQUIRING;
                break;
            case START_PAUSE:
                // No sections are wanted during the pause, so the filter is given up and requested
                // again afterwards.
                cancelSections();
                setTimer(PAUSE_SECONDS, PAUSE_TIMER);
                next = PAUSED;
                break;
            case ANALOGUE:
                if (!m_analogue) next = REQUEST;
                break;
            case TERMINATING:
                cancelSections();
                cancelTimer();
                return;
            case ACQUIRING:
            case PAUSED:
                break;
        }
        if (next == state) return;
        m_state = next;
    }
}

void TimeKeeper::threadMain() {
    std::vector<int> parked;
    for (;;) {
        AnyMessage* message = m_queue.receive(RECEIVE_WAIT_MS);
        {
            // The swap keeps the lock short: the expiries are handled after it is released, so the
            // timer thread is not held up while handleTimeout waits for m_mutex.
            ZidadMutexLock lock(m_parkedMutex);
            parked.swap(m_parkedTimeouts);
        }
        for (int id : parked) handleTimeout(id);
        parked.clear();
        // The thread ends only when a receive brings nothing, so messages queued behind the
        // terminating one are still taken and their buffers released.
        if (message == nullptr && m_state.load() == TERMINATING) break;
        if (message != nullptr) {
            switch (message->type()) {
                case SectionMessage::MessageType: {
                    SectionMessage* section = static_cast<SectionMessage*>(message);
                    {
                        ZidadMutexLock lock(m_mutex);
                        RawSection raw(section->pid(), section->data());
                        // A section that arrives in another state, such as one queued before the
                        // pause began, is not evaluated but is still released below.
                        if (m_state.load() == ACQUIRING && processSection(raw)) m_state = START_PAUSE;
                    }
                    // The buffer goes back only now because the raw section reads from it, and
                    // before the message that points to it is deleted.
                    hubmessaging::release(*section);
                    ++m_sectionsHandled;
                    break;
                }
                case TimeoutMessage::MessageType:
                    handleTimeout(static_cast<TimeoutMessage*>(message)->id());
                    break;
                case PidUpdateMessage::MessageType: {
                    unsigned pid = static_cast<PidUpdateMessage*>(message)->pid();
                    // The PID in use already is ignored, so a repeated announcement does not
                    // interrupt an acquisition.
                    if (m_state.load() != TERMINATING && pid != m_pid.load()) {
                        // The PID is stored before the state changes, since requestSections reads
                        // it when REQUEST runs.
                        m_pid = pid;
                        cancelTimer();
                        m_state = REQUEST;
                    }
                    break;
                }
                case ReacquireTimeMessage::MessageType:
                    if (m_state.load() == START_PAUSE || m_state.load() == PAUSED) {
                        cancelTimer();
                        m_state = REQUEST;
                    }
                    break;
                case LockRegainedMessage::MessageType:
                    // A missing filter shows that the lock was lost meanwhile; if it is still
                    // there, the acquisition goes on undisturbed. In UNLOCKED nothing is needed,
                    // as runStates looks at m_locked itself.
                    if (m_state.load() == ACQUIRING && m_locked && !m_pool.filterExist(static_cast<int>(m_pid.load()), -1, -1)) {
                        cancelTimer();
                        m_state = REQUEST;
                    }
                    break;
                case TerminateMessage::MessageType:
                    m_state = TERMINATING;
                    break;
                default:
                    break;
            }
            delete message;
        }
        // Runs also when no message came, which is how UNLOCKED, ANALOGUE and a failed REQUEST
        // notice a change.
        runStates();
    }
    // The filters are cancelled before the queue is drained, so that the bank posts no further
    // section behind the drain.
    cancelSections();
    cancelTimer();
    hubmessaging::drain(m_queue);
}

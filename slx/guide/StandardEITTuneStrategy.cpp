/*
 * Steers a tuner through a state machine whose states are also its timer ids: timeout dispatches
 * on the expired id, and the step it runs picks a multiplex, tunes to it and arms the next timer.
 * A search copies the prioritised services into m_toVisit and moves those of one multiplex at a
 * time into m_targets; eventReceived cuts the stay short once these are complete. A search with
 * nowhere left to tune hands over to the next phase, the last being the dwell cycle. A non-null
 * m_tuner marks the strategy as running, and initialise must come before startTuning.
 */
#include "slx/guide/StandardEITTuneStrategy.h"

#include "slx/acquisition/AnyTuner.h"
#include "slx/guide/AnyEITEventWindowServer.h"
#include "slx/guide/AnyEITNowNextEventBank.h"
#include "slx/guide/AnyEITScheduleEventBank.h"
#include "slx/guide/AnyEITTimerManager.h"
#include "slx/guide/AnyNordigBarkerChannelFinder.h"
#include "slx/servicelist/AnyChannelAccessFilter.h"
#include "slx/servicelist/ServiceList.h"

#include <vector>

namespace {

// The countries whose networks carry their schedules on a barker multiplex.
bool barkerCountry(CountryCode country) {
    switch (country) {
        case 2:   // Denmark
        case 3:   // Finland
        case 7:   // the Netherlands
        case 8:   // Norway
        case 9:   // Poland
        case 12:  // Sweden
        case 15:  // Austria
        case 22:  // Hungary
        case 27:  // Romania
        case 32:  // Switzerland
        case 37:  // Ireland
            return true;
        default:
            return false;
    }
}

}  // namespace

// The tuner collection is copied, while the filter, the service list and the timers are held by
// reference and must outlive the strategy. The event window server and the banks stay null until
// initialise.
StandardEITTuneStrategy::StandardEITTuneStrategy(AnyEITTimerManager& timers, const AnyChannelAccessFilter& filter,
                                                 AnyNordigBarkerChannelFinder* finder, AnyEPGServiceProvider* provider,
                                                 const ServiceList& serviceList, const TunerCollection& tuners)
    : m_tuners(tuners),
      m_filter(filter),
      m_finder(finder),
      m_provider(provider),
      m_serviceList(serviceList),
      m_windows(nullptr),
      m_nowNext(nullptr),
      m_schedule(nullptr),
      m_timers(timers),
      m_state(IDLE),
      m_dwellPosition(-1),
      m_lockWaits(0),
      m_initialised(false),
      m_tuner(nullptr),
      m_assignedTuner(-1),
      m_country(CountryIF::OTHER),
      m_fullBand(false) {}

StandardEITTuneStrategy::~StandardEITTuneStrategy() { delete m_finder; }

bool StandardEITTuneStrategy::initialise(AnyEITEventWindowServer& windows, const AnyEITNowNextEventBank& nowNext,
                                         AnyEITScheduleEventBank& schedule) {
    m_windows = &windows;
    m_nowNext = &nowNext;
    m_schedule = &schedule;
    // Attached after the three pointers are set, so a window change reported from here on finds
    // them in place. Until startTuning has succeeded such a report does nothing, because restart
    // returns early without a tuner.
    windows.attach(*this);
    m_initialised = true;
    return true;
}

bool StandardEITTuneStrategy::startTuning(int tunerIndex) {
    AnyTuner* tuner = m_tuners.tuner(tunerIndex);
    if (isTuning() || tuner == nullptr || !m_initialised) return false;
    // The timer is requested before any member changes, so a refusal leaves the strategy idle and
    // startTuning can be called again. As restart also passes through here, several window changes
    // less than 3 s apart lead to one search, 3 s after the last of them.
    if (!m_timers.setTimer(this, STARTING, START_DELAY_MS)) return false;
    m_state = STARTING;
    m_tuner = tuner;
    m_assignedTuner = tunerIndex;
    return true;
}

// Every timer of the strategy is cancelled, the lock test's too: one left running would fire
// into the restarted strategy, find its state changed and leave it idle for good.
bool StandardEITTuneStrategy::stopTuning() {
    if (!isTuning()) return true;
    m_tuner = nullptr;
    m_assignedTuner = -1;
    for (int id = STARTING; id <= WAITING_FOR_LOCK; ++id) m_timers.cancelTimer(id);
    m_dwellPosition = 0;
    m_lockWaits = 0;
    m_state = IDLE;
    m_toVisit.clear();
    m_targets.clear();
    m_dwellList.clear();
    return true;
}

void StandardEITTuneStrategy::restart() {
    if (!isTuning()) return;
    // Saved first because stopTuning resets m_assignedTuner to -1. The assigned index is used, not
    // the tuner in use, which may be one borrowed by tune.
    int tuner = m_assignedTuner;
    stopTuning();
    startTuning(tuner);
}

void StandardEITTuneStrategy::setCountry(CountryCode country) {
    // Setting the same country again must not throw away a search or dwell cycle in progress.
    if (country == m_country) return;
    m_country = country;
    restart();
}

void StandardEITTuneStrategy::prioritisedWindowChanged() { restart(); }

void StandardEITTuneStrategy::arm(int id, int delayMs) {
    if (m_timers.setTimer(this, id, delayMs)) m_state = id;
}

void StandardEITTuneStrategy::timeout(int id) {
    // A timer counts only while the state still equals its id, so a path that leaves a state
    // before its timer has expired has to cancel that timer first, as eventReceived and stopTuning
    // do.
    if (!isTuning() || id != m_state) {
        m_state = IDLE;
        return;
    }
    switch (id) {
        case STARTING:
            startSearch(true);
            break;
        case PRESENT_FOLLOWING_SEARCH:
            continueSearch(true);
            break;
        case SCHEDULE_SEARCH:
            continueSearch(false);
            break;
        case DWELLING:
            continueDwelling();
            break;
        case WAITING_FOR_LOCK:
            waitForLock();
            break;
        default:
            break;
    }
}

// ---- missing events ----

bool StandardEITTuneStrategy::hasMissingEvents(bool presentFollowing, int index) {
    unsigned i = static_cast<unsigned>(index);
    // Entries 0 and 1 must both be cached; a service with only one of them still counts as
    // missing.
    if (presentFollowing) return m_nowNext->getEvent(i, 0) == nullptr || m_nowNext->getEvent(i, 1) == nullptr;
    EITEventRecordListConstIterator run;
    if (!m_schedule->findEvents(i, m_prioritisedRange, run)) return true;
    // Full records are merged into one range that must cover the whole prioritised window. With a
    // window from 18:00 to 22:00 and full records for 18:00 to 20:00 and 20:00 to 21:00, the
    // merged range ends at 21:00 and the service still counts as missing.
    EITEventTimeRange merged;
    while (const EITEventRecord* record = run.next()) {
        if (record->state() != EVENT_FULL) return true;
        merged.mergeWith(record->timeRange());
    }
    return !merged.includes(m_prioritisedRange);
}

bool StandardEITTuneStrategy::anyTargetMissing(bool presentFollowing) {
    ServiceWindowConstIterator it = m_targets.iterator();
    while (const ServiceWindow::HashItem* item = it.next()) {
        if (hasMissingEvents(presentFollowing, item->index)) return true;
    }
    return false;
}

// ---- searches ----

bool StandardEITTuneStrategy::findService(const ServiceIdentifier& id, Service& service, int& handle) const {
    DIRU_DVBService query{-1, static_cast<int>(id.onid()), static_cast<int>(id.tsid()), static_cast<int>(id.sid())};
    ArrayOfInt handles;
    if (!m_serviceList.lookup(query, handles, false) || handles.empty()) return false;
    handle = handles[0];
    return m_serviceList.lookupService(handle, service);
}

TransportStreamAddress StandardEITTuneStrategy::currentAddress() const {
    TransportStreamAddress address;
    if (m_tuner != nullptr) m_tuner->currentTransportStreamAddress(address);
    return address;
}

void StandardEITTuneStrategy::startSearch(bool presentFollowing) {
    // Refilled for both kinds of search: the present/following search has emptied its copy
    // multiplex by multiplex, and the schedule search needs the services again.
    m_toVisit = m_windows->prioritisedServiceWindow();
    TransportStreamAddress current = currentAddress();
    // Collected first and removed after the loop, so that m_toVisit does not change under its own
    // iterator. A service that cannot be found or has no address stays in;
    // tuneToNextTSWithMissingEvents passes over those it cannot find.
    std::vector<ServiceIdentifier> unreachable;
    ServiceWindowConstIterator it = m_toVisit.iterator();
    while (const ServiceWindow::HashItem* item = it.next()) {
        Service service;
        int handle = -1;
        TransportStreamAddress address;
        if (findService(item->service, service, handle) && m_serviceList.lookup(handle, address) &&
            !m_filter.isChannelAccessible(current, address)) {
            unreachable.push_back(item->service);
        }
    }
    for (const ServiceIdentifier& service : unreachable) m_toVisit.removeService(service);
    m_prioritisedRange = m_windows->prioritisedTimeWindow();
    m_targets.clear();
    continueSearch(presentFollowing);
}

void StandardEITTuneStrategy::continueSearch(bool presentFollowing) {
    if (tuneToNextTSWithMissingEvents(presentFollowing)) {
        if (presentFollowing) {
            arm(PRESENT_FOLLOWING_SEARCH, PRESENT_FOLLOWING_MS);
        } else {
            arm(SCHEDULE_SEARCH, SCHEDULE_MS);
        }
    } else if (presentFollowing) {
        // The calls nest at most through the remaining phases: present/following search, schedule
        // search, dwelling. If the cache already holds everything, one STARTING expiry runs
        // straight through to the first dwell.
        startSearch(false);
    } else {
        startDwelling();
    }
}

// The first service with missing events decides the multiplex; others with missing events on the
// same channel handle join it as targets. If services A and C share a channel and B has another,
// the first call takes A and C, the next one B. False, also when the tuning itself fails, makes
// continueSearch go on to the next phase.
bool StandardEITTuneStrategy::tuneToNextTSWithMissingEvents(bool presentFollowing) {
    m_targets.clear();
    bool chosen = false;
    int channel = -1;
    int chosenHandle = -1;
    unsigned networkId = 0;
    ServiceWindowConstIterator it = m_toVisit.iterator();
    while (const ServiceWindow::HashItem* item = it.next()) {
        if (!hasMissingEvents(presentFollowing, item->index)) continue;
        Service service;
        int handle = -1;
        if (!findService(item->service, service, handle)) continue;
        if (!chosen) {
            chosen = true;
            channel = service.channelHandle();
            chosenHandle = handle;
            // The network id of the window's identifier takes precedence; 0 there means the stored
            // service's own id is used for the barker lookup.
            networkId = item->service.nid() != 0 ? item->service.nid() : static_cast<unsigned>(service.nid());
        }
        if (service.channelHandle() == channel) m_targets.addService(item->service, item->index);
    }
    // Targets leave m_toVisit before the tuning is tried, so a phase visits them at most once,
    // even if their events never arrive. Without this the same multiplex would be chosen again at
    // the next expiry.
    ServiceWindowConstIterator targets = m_targets.iterator();
    while (const ServiceWindow::HashItem* item = targets.next()) m_toVisit.removeService(item->service);

    TransportStreamAddress address;
    if (!isTuning() || !chosen || !m_serviceList.lookup(chosenHandle, address)) return false;
    // Only schedules are fetched from a barker multiplex. The targets remain the original
    // services, since eventReceived matches by service identifier and not by the multiplex the
    // events came from. Without a barker the service's own address stands.
    if (!presentFollowing && barkerCountry(m_country) && m_finder != nullptr) {
        TransportStreamAddress barker;
        if (m_finder->barkerChannelForONID(networkId, m_country, address, barker, m_fullBand)) address = barker;
    }
    if (!address.isValid()) return false;
    return tune(address);
}

void StandardEITTuneStrategy::eventReceived(const ServiceIdentifier& service, const EITEventTimeRange& range, bool presentFollowing) {
    bool counts = false;
    if (m_state == PRESENT_FOLLOWING_SEARCH) {
        counts = presentFollowing && m_targets.includes(service);
    } else if (m_state == SCHEDULE_SEARCH) {
        // Schedule events outside the prioritised window cannot complete a target, so they do not
        // trigger the costlier check of all targets.
        counts = !presentFollowing && m_targets.includes(service) && range.intersectsWith(m_prioritisedRange);
    }
    if (!counts) return;
    bool searchIsPresentFollowing = m_state == PRESENT_FOLLOWING_SEARCH;
    if (anyTargetMissing(searchIsPresentFollowing)) return;
    // Cancelled while m_state still names the running timer. Left alive, it could expire after the
    // move to the next phase, where timeout would find a different state and go idle.
    m_timers.cancelTimer(m_state);
    continueSearch(searchIsPresentFollowing);
}

// ---- tuning ----

// A multiplex another tuner already shows is taken from that tuner, which keeps it; otherwise
// the assigned tuner goes there.
bool StandardEITTuneStrategy::tune(const TransportStreamAddress& address) {
    if (currentAddress() == address) return true;
    // Works with tuner ids 0 and 1, each the other's partner. m_tuner is dereferenced here, so
    // callers check isTuning first.
    AnyTuner* other = m_tuners.tuner(1 - static_cast<int>(m_tuner->tunerId()));
    TransportStreamAddress otherAddress;
    if (other != nullptr) other->currentTransportStreamAddress(otherAddress);
    if (other != nullptr && otherAddress == address) {
        // From here on m_tuner is the borrowed tuner. The next call for a multiplex that neither
        // tuner shows switches back to the assigned one below, so the borrowed tuner is not sent
        // elsewhere.
        m_tuner = other;
    } else if (m_tuner != m_tuners.tuner(m_assignedTuner)) {
        m_tuner = m_tuners.tuner(m_assignedTuner);
        if (m_tuner == nullptr) return false;
    }
    return m_tuner->setCurrentTunerChannel(address, false);
}

bool StandardEITTuneStrategy::tunerLocked() const {
    ZAZ_SignalParams signal{};
    ZAZ_TuneToParams tuning{};
    return m_tuner != nullptr && !m_dwellList.empty() && m_tuner->getSignalInfo(signal, tuning) && m_tuner->isLocked();
}

// ---- dwelling ----

void StandardEITTuneStrategy::startDwelling() {
    m_targets.clear();
    // continueDwelling increments before use, so -1 makes the cycle begin at entry 0.
    m_dwellPosition = -1;
    m_dwellList.clear();
    for (ServiceListConstIterator it = m_serviceList.begin(); it != m_serviceList.end(); ++it) {
        if (it.uiDeleted()) continue;
        TransportStreamAddress address;
        if (!m_serviceList.lookup(it->handle(), address)) continue;
        bool known = false;
        // Many services share a multiplex; comparing addresses gives it one entry, and so one stay
        // per cycle.
        for (const TransportStreamAddress& a : m_dwellList) known = known || a == address;
        if (!known) m_dwellList.push_back(address);
    }
    TransportStreamAddress current = currentAddress();
    // Runs from the end so that erasing an entry does not shift those still to be tested.
    for (unsigned i = m_dwellList.size(); i-- > 0;) {
        if (!m_filter.isChannelAccessible(current, m_dwellList[i])) m_dwellList.erase(m_dwellList.begin() + i);
    }
    continueDwelling();
}

void StandardEITTuneStrategy::continueDwelling() {
    if (!m_dwellList.empty()) {
        ++m_dwellPosition;
        if (m_dwellPosition < 0 || static_cast<unsigned>(m_dwellPosition) >= m_dwellList.size()) m_dwellPosition = 0;
    }
    // The order of the tests matters: tune needs a tuner, and the index needs a list that is not
    // empty. Giving up clears m_tuner, so later country or window changes no longer restart
    // anything.
    if (!isTuning() || m_dwellList.empty() || !tune(m_dwellList[static_cast<unsigned>(m_dwellPosition)])) {
        // Silent until the next start.
        m_tuner = nullptr;
        m_assignedTuner = -1;
        m_state = IDLE;
        return;
    }
    if (m_lockWaits != 0 && tunerLocked()) {
        arm(DWELLING, DWELL_MS);
        m_lockWaits = 0;
    } else {
        arm(WAITING_FOR_LOCK, LOCK_TEST_MS);
        ++m_lockWaits;
    }
}

void StandardEITTuneStrategy::waitForLock() {
    if (tunerLocked()) {
        // The time already spent on lock tests is deducted. A lock seen at the third test leaves
        // 310000 - 3 * 3000 = 301000 ms.
        arm(DWELLING, DWELL_MS - LOCK_TEST_MS * m_lockWaits);
        m_lockWaits = 0;
    } else if (m_lockWaits > LAST_LOCK_TEST) {
        m_lockWaits = 0;
        continueDwelling();
    } else {
        arm(WAITING_FOR_LOCK, LOCK_TEST_MS);
        ++m_lockWaits;
    }
}

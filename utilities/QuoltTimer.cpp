// The timer service: a slot table of timers, the armed timers ordered by expiry in a balanced tree
// (a multimap whose nodes stay with their records, so arming and disarming allocate nothing after
// a timer's first start; a freed record and its node are kept for the next timer created, so that
// a create, start and destroy allocate nothing once the service runs), and "Timers_task", which sleeps until the earliest timer expires, fires
// every expired timer and re-arms the periodic ones.
#include "utilities/QuoltTimer.h"

#include <atomic>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <new>

namespace {

struct QuoltTimerRecord;

// The armed timers by expiry, on the service's extended clock (milliseconds that do not wrap).
// Timers due at the same moment keep the order they were armed in: an insert goes behind every
// timer of equal expiry.
typedef std::multimap<int64_t, QuoltTimerRecord*> ActiveTimers;

struct QuoltTimerRecord {
    QuoltTimerRecord(QuoltTimerCallback c, void* u, int m) : callback(c), userData(u), id(0), duration(0), mode(m), armed(false) {}

    QuoltTimerCallback callback;
    void* userData;
    unsigned id;
    unsigned duration;  // the last non-zero duration the timer was started with
    int mode;
    bool armed;  // in the active timers, at position
    ActiveTimers::iterator position;
    ActiveTimers::node_type node;  // the tree node kept while unarmed, for the next start
};

enum { kWakeUp = 1, kStop = 2, kQueueLength = 20, kStackSize = 0x8000, kPriority = 3, kSpareRecords = 32 };

// The service. The timer lock guards the slot table, the creation counter, the active list and
// every record; the lifecycle mutex serialises initialisation and termination, and the user count.
struct TimerService {
    QuoltTimerRecord* slots[QUOLT_TIMER_SLOTS];
    uint32_t creationCounter;
    ActiveTimers active;
    // The extended clock: clockRaw is the latest ZIDAD_Time() seen, clockMs the same moment in
    // milliseconds that never wrap. The timer thread reads the time at least every three hours,
    // well within the 24 days a signed 32-bit distance covers.
    ZIDAD_Time_t clockRaw;
    int64_t clockMs;
    ZIDAD_Mutex lock;
    ZIDAD_MessageQueue* queue;
    ZIDAD_Thread thread;
    int users;
    bool wakeUpPending;  // a wake-up is queued that the timer thread has not yet acted on
    // When the timer thread wakes by itself next, on the extended clock: a timer armed to expire
    // no earlier is found by that pass, so arming it need not wake the thread.
    int64_t plannedWake;
    // The clock is held (QuoltTimerHoldClock): it moves only with QuoltTimerAdvance. Kept while
    // the service stops and starts again.
    bool held;
    // Freed records kept for reuse, each with its tree node once it has been armed.
    QuoltTimerRecord* spare[kSpareRecords];
    unsigned spareCount;
};

// Never destroyed, as passDone() below: a process that ends without stopping the service (a
// start-up that stops returns from main) leaves "Timers_task" running through the active timers
// while the static objects are destroyed.
TimerService& g_service = *new TimerService();
// Set on "Timers_task" only, so that a call-back asking to wait for call-backs does not wait for
// itself.
thread_local bool t_onTimerThread = false;
std::mutex g_lifecycle;
std::atomic<bool> g_running{false};
// The expiry passes the timer thread has finished, counted under the timer lock; an advance waits
// on passDone() (with g_passLock) for the first pass after it.
std::atomic<uint64_t> g_passes{0};
std::mutex g_passLock;
// Never destroyed: a process that ends without stopping the service leaves "Timers_task" running,
// and it may still announce a pass while the process's static objects are being destroyed.
std::condition_variable& passDone() {
    static std::condition_variable* const passDone = new std::condition_variable;
    return *passDone;
}

// The record an id names: its slot is 100 or less, the slot holds a record and the record carries
// exactly this id. Null otherwise. Timer lock held.
QuoltTimerRecord* findTimer(unsigned id) {
    unsigned slot = id >> 24;
    if (slot >= QUOLT_TIMER_SLOTS) return nullptr;
    QuoltTimerRecord* record = g_service.slots[slot];
    return (record != nullptr && record->id == id) ? record : nullptr;
}

// A time read with ZIDAD_Time() on the extended clock, which it brings forward. A caller reads the
// time before it takes the timer lock, so a time a little before the latest one seen is a late
// read and lies that much earlier; one more than kLatestRead before it means the millisecond clock
// was set back (tests shift it), which is taken as no time passed. Timer lock held.
enum { kLatestRead = 10000 };

int64_t extendedTime(ZIDAD_Time_t now) {
    int32_t passed = static_cast<int32_t>(ZIDAD_TimeSubtract(now, g_service.clockRaw));
    // A held clock lets no time pass but what an advance adds.
    if (passed < 0 && passed >= -kLatestRead) return g_service.held ? g_service.clockMs : g_service.clockMs + passed;
    if (passed > 0 && !g_service.held) g_service.clockMs += passed;
    g_service.clockRaw = now;
    return g_service.clockMs;
}

// Takes the record out of the active timers, keeping its node; true when it was there (armed).
// Timer lock held.
bool unlinkTimer(QuoltTimerRecord* record) {
    if (!record->armed) return false;
    record->armed = false;
    record->node = g_service.active.extract(record->position);
    return true;
}

// Keeps a record that no slot holds for the next create, or deletes it when enough are kept.
// Timer lock held.
void spareTimer(QuoltTimerRecord* record) {
    if (g_service.spareCount < kSpareRecords) {
        g_service.spare[g_service.spareCount++] = record;
    } else {
        delete record;
    }
}

// Frees a record and its slot. Timer lock held; the record is not among the active timers.
void freeTimer(QuoltTimerRecord* record) {
    g_service.slots[record->id >> 24] = nullptr;
    spareTimer(record);
}

// A record for a new timer: a kept one when there is one (its tree node stays with it), else a
// new one. Timer lock held on entry and return; released around an allocation.
QuoltTimerRecord* takeRecord(QuoltTimerCallback callback, void* userData, int mode) {
    if (g_service.spareCount == 0) {
        ZIDAD_MutexUnlock(g_service.lock);
        QuoltTimerRecord* record = new (std::nothrow) QuoltTimerRecord(callback, userData, mode);
        ZIDAD_MutexLock(g_service.lock);
        return record;
    }
    QuoltTimerRecord* record = g_service.spare[--g_service.spareCount];
    record->callback = callback;
    record->userData = userData;
    record->id = 0;
    record->duration = 0;
    record->mode = mode;
    record->armed = false;
    return record;
}

// Arms the record to expire duration ms after now, behind every timer due no later, so timers due
// at the same moment fire in the order they were armed. A duration of 0 expires at once and keeps
// the stored duration. Timer lock held; the record is not armed.
void armTimer(QuoltTimerRecord* record, ZIDAD_Time_t now, unsigned duration) {
    if (duration > 0) record->duration = duration;
    int64_t expiry = extendedTime(now) + duration;
    if (record->node.empty()) {
        record->position = g_service.active.emplace(expiry, record);
    } else {
        record->node.key() = expiry;
        record->position = g_service.active.insert(std::move(record->node));
    }
    record->armed = true;
}

// The expiry pass: fires every timer whose time has come, head first, and returns the
// milliseconds until the next one is due (three hours when nothing is armed or the clock is held:
// then only an advance, which wakes the thread, brings a timer's time). Timer lock held.
unsigned updateQuoltTimers() {
    for (;;) {
        ZIDAD_Time_t now = ZIDAD_Time();
        int64_t at = extendedTime(now);
        if (g_service.active.empty()) return QUOLT_TIMER_IDLE_WAIT_MS;
        ActiveTimers::iterator first = g_service.active.begin();
        QuoltTimerRecord* head = first->second;
        if (at < first->first) return g_service.held ? unsigned(QUOLT_TIMER_IDLE_WAIT_MS) : static_cast<unsigned>(first->first - at);
        if (head->callback != nullptr) head->callback(head->userData);
        // A call-back may not call the timer functions, so head is still the earliest timer.
        unlinkTimer(head);
        if (head->mode == QUOLT_TIMER_ONE_SHOT) {
            freeTimer(head);
        } else if (head->mode == QUOLT_TIMER_PERIODIC && head->duration > 0) {
            // The next expiry counts from this pass, not from the previous expiry.
            armTimer(head, now, head->duration);
        }
        // A periodic timer without a period is refused by QuoltTimerStart; if one got here it
        // stays unarmed rather than firing for ever.
    }
}

// Tells the advances waiting for a pass that one has finished (counted in g_passes).
void announcePass() {
    { std::lock_guard<std::mutex> hold(g_passLock); }
    passDone().notify_all();
}

// Body of "Timers_task": sleeps on the timer queue until the head of the active list is due or a
// start changes the head, then runs the expiry pass; the stop message ends it after a last pass.
void checkTimersTask(void*) {
    t_onTimerThread = true;
    int wait = QUOLT_TIMER_IDLE_WAIT_MS;
    for (;;) {
        ZIDAD_Message message = {{0, 0, 0}};
        if (ZIDAD_MessageGet(g_service.queue, &message, wait) == 1 && message.word[0] == kStop) break;
        ZIDAD_MutexLock(g_service.lock);
        g_service.wakeUpPending = false;
        unsigned next = updateQuoltTimers();
        wait = next > static_cast<unsigned>(INT_MAX) ? INT_MAX : static_cast<int>(next);
        // A held clock reaches no expiry by itself: a start need not wake the thread.
        g_service.plannedWake = g_service.held ? INT64_MAX : g_service.clockMs + wait;
        ++g_passes;
        ZIDAD_MutexUnlock(g_service.lock);
        announcePass();
    }
    ZIDAD_MutexLock(g_service.lock);
    updateQuoltTimers();
    ++g_passes;
    ZIDAD_MutexUnlock(g_service.lock);
    announcePass();
}

}  // namespace

zidad_bool QuoltTimerInitialise(void) {
    std::lock_guard<std::mutex> guard(g_lifecycle);
    if (g_service.thread == nullptr) {
        g_service.lock = ZIDAD_MutexCreate();
        if (g_service.lock == nullptr) return 0;
        g_service.queue = ZIDAD_MessageQueueCreate(kQueueLength);
        if (g_service.queue == nullptr) {
            ZIDAD_MutexDestroy(g_service.lock);
            g_service.lock = nullptr;
            return 0;
        }
        g_service.active.clear();
        g_service.spareCount = 0;
        g_service.clockRaw = ZIDAD_Time();
        g_service.clockMs = 0;
        g_service.wakeUpPending = false;
        g_service.plannedWake = INT64_MAX;  // the thread starts asleep with nothing armed
        g_service.thread = ZIDAD_ThreadCreate(checkTimersTask, nullptr, kStackSize, kPriority, "Timers_task");
        if (g_service.thread == nullptr) {
            ZIDAD_MessageQueueDestroy(g_service.queue);
            g_service.queue = nullptr;
            ZIDAD_MutexDestroy(g_service.lock);
            g_service.lock = nullptr;
            return 0;
        }
        g_running = true;
    }
    g_service.users++;
    return 1;
}

void QuoltTimerTerminate(void) {
    std::lock_guard<std::mutex> guard(g_lifecycle);
    if (g_service.users > 1) {
        g_service.users--;
        return;
    }
    if (g_service.users == 0) return;
    g_service.users = 0;
    g_running = false;
    // An advance waiting for a pass waits no longer.
    announcePass();

    ZIDAD_Message stop = {{kStop, 0, 0}};
    ZIDAD_MessageSend(g_service.queue, &stop, -1);
    ZIDAD_ThreadDelete(g_service.thread);
    g_service.thread = nullptr;

    ZIDAD_MutexLock(g_service.lock);
    g_service.active.clear();
    for (QuoltTimerRecord*& slot : g_service.slots) {
        delete slot;
        slot = nullptr;
    }
    for (unsigned i = 0; i < g_service.spareCount; ++i) delete g_service.spare[i];
    g_service.spareCount = 0;
    ZIDAD_MessageQueueDestroy(g_service.queue);
    g_service.queue = nullptr;
    ZIDAD_MutexUnlock(g_service.lock);
    ZIDAD_MutexDestroy(g_service.lock);
    g_service.lock = nullptr;
}

namespace {

// Gives record a free slot and its id, from the slot the creation counter names on; zeroFree
// also passes over id 0. False when no slot is free. Timer lock held.
bool placeTimer(QuoltTimerRecord* record, bool zeroFree) {
    uint32_t sequence = ++g_service.creationCounter;
    // Looks at 100 of the 101 slots: from sequence mod 101 upwards, stopping before the slot
    // just below it.
    unsigned first = sequence % QUOLT_TIMER_SLOTS;
    unsigned stop = first == 0 ? QUOLT_TIMER_SLOTS - 1 : first - 1;
    for (unsigned slot = first; slot != stop; slot = slot + 1 == QUOLT_TIMER_SLOTS ? 0 : slot + 1) {
        unsigned id = (slot << 24) | (sequence & 0xFFFFFFu);
        if (g_service.slots[slot] == nullptr && !(zeroFree && id == 0)) {
            record->id = id;
            g_service.slots[slot] = record;
            return true;
        }
    }
    return false;
}

// Whether a start of record for durationMs is allowed: a periodic timer that has never had a
// period would fire again and again within one pass, holding the timer lock for ever.
bool startAllowed(const QuoltTimerRecord* record, unsigned durationMs) {
    return !(record->mode == QUOLT_TIMER_PERIODIC && durationMs == 0 && record->duration == 0);
}

// Queues a wake-up for the timer thread unless one is queued already (one is enough: the thread
// looks at the whole list when it acts on it); false when none could be queued. Timer lock held.
bool wakeTimerThread() {
    if (!g_service.wakeUpPending) {
        ZIDAD_Message wakeUp = {{kWakeUp, 0, 0}};
        g_service.wakeUpPending = ZIDAD_MessageSend(g_service.queue, &wakeUp, 0) == 1;
    }
    return g_service.wakeUpPending;
}

// (Re)arms record for durationMs from now and wakes the timer thread when it sleeps beyond the
// new expiry; false when that wake-up could not be queued. Timer lock held.
bool startTimer(QuoltTimerRecord* record, ZIDAD_Time_t now, unsigned durationMs) {
    unlinkTimer(record);
    armTimer(record, now, durationMs);
    // The thread sleeps beyond this timer's expiry; wake it for it. A timer due no earlier than
    // the thread's own wake-up is fired by that pass (a cancelled head only makes the thread wake
    // early and sleep again), so most starts wake nobody.
    if (record->position->first < g_service.plannedWake) return wakeTimerThread();
    return true;
}

bool durationAccepted(unsigned durationMs) { return static_cast<int>(durationMs) >= 0 && durationMs <= QUOLT_TIMER_MAX_DURATION_MS; }

}  // namespace

zidad_bool QuoltTimerAdvance(unsigned ms) {
    if (!g_running) return 0;
    ZIDAD_Time_t now = ZIDAD_Time();
    ZIDAD_MutexLock(g_service.lock);
    extendedTime(now);
    g_service.clockMs += ms;
    // The passes counted so far ran before this advance; the next one runs after it. The thread's
    // own wake-up was planned on the clock as it was: wake it to look at the list.
    uint64_t passesBefore = g_passes.load();
    bool woken = wakeTimerThread();
    ZIDAD_MutexUnlock(g_service.lock);
    if (!woken) return 0;
    if (!t_onTimerThread) {
        std::unique_lock<std::mutex> hold(g_passLock);
        passDone().wait(hold, [passesBefore] { return g_passes.load() != passesBefore || !g_running; });
    }
    return 1;
}

zidad_bool QuoltTimerReadClock(long long* msOut) {
    if (msOut == nullptr || !g_running) return 0;
    ZIDAD_Time_t now = ZIDAD_Time();
    ZIDAD_MutexLock(g_service.lock);
    *msOut = static_cast<long long>(extendedTime(now));
    ZIDAD_MutexUnlock(g_service.lock);
    return 1;
}

void QuoltTimerHoldClock(zidad_bool held) {
    std::lock_guard<std::mutex> guard(g_lifecycle);
    if (!g_running) {
        g_service.held = held != 0;
        return;
    }
    ZIDAD_Time_t now = ZIDAD_Time();
    ZIDAD_MutexLock(g_service.lock);
    // The time up to here counts as it was (passed, or held).
    extendedTime(now);
    g_service.held = held != 0;
    // Released, the thread must plan its wake-up on the running clock again.
    if (!g_service.held) wakeTimerThread();
    ZIDAD_MutexUnlock(g_service.lock);
}

zidad_bool QuoltTimerCreate(QuoltTimerCallback callback, void* userData, unsigned* idOut, int mode) {
    if (idOut == nullptr) return 0;
    *idOut = 0;
    if (!g_running) return 0;
    ZIDAD_MutexLock(g_service.lock);
    QuoltTimerRecord* record = takeRecord(callback, userData, mode);
    bool found = record != nullptr && placeTimer(record, false);
    if (found) {
        *idOut = record->id;
    } else if (record != nullptr) {
        spareTimer(record);
    }
    ZIDAD_MutexUnlock(g_service.lock);
    return found ? 1 : 0;
}

zidad_bool QuoltTimerCreateStarted(QuoltTimerCallback callback, void* userData, unsigned* idOut, int mode, unsigned durationMs) {
    if (idOut == nullptr) return 0;
    *idOut = 0;
    if (!g_running || !durationAccepted(durationMs) || (mode == QUOLT_TIMER_PERIODIC && durationMs == 0)) return 0;
    ZIDAD_Time_t now = ZIDAD_Time();
    ZIDAD_MutexLock(g_service.lock);
    QuoltTimerRecord* record = takeRecord(callback, userData, mode);
    bool found = record != nullptr && placeTimer(record, true);
    if (found) {
        *idOut = record->id;
        // A wake-up that could not be queued is no failure here: a full queue wakes the thread.
        startTimer(record, now, durationMs);
    } else if (record != nullptr) {
        spareTimer(record);
    }
    ZIDAD_MutexUnlock(g_service.lock);
    return found ? 1 : 0;
}

zidad_bool QuoltTimerStart(unsigned id, unsigned durationMs) {
    if (!durationAccepted(durationMs)) return 0;
    if (!g_running) return 0;
    ZIDAD_Time_t now = ZIDAD_Time();
    ZIDAD_MutexLock(g_service.lock);
    QuoltTimerRecord* record = findTimer(id);
    zidad_bool result = 0;
    if (record != nullptr && startAllowed(record, durationMs)) result = startTimer(record, now, durationMs) ? 1 : 0;
    ZIDAD_MutexUnlock(g_service.lock);
    return result;
}

zidad_bool QuoltTimerStop(unsigned id) {
    if (!g_running) return 0;
    ZIDAD_MutexLock(g_service.lock);
    QuoltTimerRecord* record = findTimer(id);
    bool wasArmed = record != nullptr && unlinkTimer(record);
    ZIDAD_MutexUnlock(g_service.lock);
    return wasArmed ? 1 : 0;
}

zidad_bool QuoltTimerDestroy(unsigned id) {
    if (!g_running) return 0;
    ZIDAD_MutexLock(g_service.lock);
    QuoltTimerRecord* record = findTimer(id);
    bool wasArmed = false;
    if (record != nullptr) {
        wasArmed = unlinkTimer(record);
        freeTimer(record);
    }
    ZIDAD_MutexUnlock(g_service.lock);
    return wasArmed ? 1 : 0;
}

zidad_bool QuoltTimerRunning(unsigned id) {
    if (!g_running) return 0;
    ZIDAD_MutexLock(g_service.lock);
    QuoltTimerRecord* record = findTimer(id);
    bool armed = record != nullptr && record->armed;
    ZIDAD_MutexUnlock(g_service.lock);
    return armed ? 1 : 0;
}

void QuoltTimerWaitForCallBacks(void) {
    if (!g_running || t_onTimerThread) return;
    ZIDAD_MutexLock(g_service.lock);
    ZIDAD_MutexUnlock(g_service.lock);
}

zidad_bool QuoltTimerExists(unsigned id) {
    if (!g_running) return 0;
    ZIDAD_MutexLock(g_service.lock);
    bool exists = findTimer(id) != nullptr;
    ZIDAD_MutexUnlock(g_service.lock);
    return exists ? 1 : 0;
}

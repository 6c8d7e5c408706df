// The timer service: a slot table of timers, the active list of armed timers ordered by remaining
// time, and "Timers_task", which sleeps until the head of the active list expires, fires every
// expired timer and re-arms the periodic ones.
#include "utilities/QuoltTimer.h"

#include <atomic>
#include <climits>
#include <cstdint>
#include <mutex>
#include <new>

namespace {

struct QuoltTimerRecord {
    QuoltTimerCallback callback;
    void* userData;
    unsigned id;
    ZIDAD_Time_t start;
    ZIDAD_Time_t expiry;
    unsigned duration;  // the last non-zero duration the timer was started with
    QuoltTimerRecord* next;  // in the active list
    int mode;
    bool armed;  // in the active list
};

enum { kWakeUp = 1, kStop = 2, kQueueLength = 20, kStackSize = 0x8000, kPriority = 3 };

// The service. The timer lock guards the slot table, the creation counter, the active list and
// every record; the lifecycle mutex serialises initialisation and termination, and the user count.
struct TimerService {
    QuoltTimerRecord* slots[QUOLT_TIMER_SLOTS];
    uint32_t creationCounter;
    QuoltTimerRecord* active;
    ZIDAD_Mutex lock;
    ZIDAD_MessageQueue* queue;
    ZIDAD_Thread thread;
    int users;
    bool wakeUpPending;  // a wake-up is queued that the timer thread has not yet acted on
};

TimerService g_service;
// Set on "Timers_task" only, so that a call-back asking to wait for call-backs does not wait for
// itself.
thread_local bool t_onTimerThread = false;
std::mutex g_lifecycle;
std::atomic<bool> g_running{false};

// The record an id names: its slot is 100 or less, the slot holds a record and the record carries
// exactly this id. Null otherwise. Timer lock held.
QuoltTimerRecord* findTimer(unsigned id) {
    unsigned slot = id >> 24;
    if (slot >= QUOLT_TIMER_SLOTS) return nullptr;
    QuoltTimerRecord* record = g_service.slots[slot];
    return (record != nullptr && record->id == id) ? record : nullptr;
}

// Takes the record out of the active list; true when it was there (armed). Timer lock held.
bool unlinkTimer(QuoltTimerRecord* record) {
    if (!record->armed) return false;
    record->armed = false;
    for (QuoltTimerRecord** link = &g_service.active; *link != nullptr; link = &(*link)->next) {
        if (*link == record) {
            *link = record->next;
            record->next = nullptr;
            return true;
        }
    }
    return false;
}

// Frees a record and its slot. Timer lock held; the record is not in the active list.
void freeTimer(QuoltTimerRecord* record) {
    g_service.slots[record->id >> 24] = nullptr;
    delete record;
}

// Arms the record to expire duration ms after now and puts it into the active list behind every
// timer whose remaining time is not longer, so timers due at the same moment fire in the order
// they were armed. A duration of 0 expires at once and keeps the stored duration. Timer lock held.
void armTimer(QuoltTimerRecord* record, ZIDAD_Time_t now, unsigned duration) {
    record->start = now;
    if (duration > 0) {
        record->expiry = ZIDAD_TimeAdd(now, duration);
        record->duration = duration;
    } else {
        record->expiry = now;
    }
    // Remaining time of q is the time it was armed for less what has passed since. now may lie a
    // little before q's start (now is read before the lock is taken), so the elapsed time is
    // signed; and the time q was armed for is its expiry less its start, which differs from its
    // stored duration when it was started with 0.
    QuoltTimerRecord** link = &g_service.active;
    while (*link != nullptr) {
        const QuoltTimerRecord* q = *link;
        int64_t armedFor = ZIDAD_TimeSubtract(q->expiry, q->start);
        int64_t elapsed = static_cast<int32_t>(ZIDAD_TimeSubtract(now, q->start));
        if (static_cast<int64_t>(duration) < armedFor - elapsed) break;
        link = &(*link)->next;
    }
    record->next = *link;
    *link = record;
    record->armed = true;
}

// The expiry pass: fires every timer whose time has come, head first, and returns the
// milliseconds until the next one is due (three hours when nothing is armed). Timer lock held.
unsigned updateQuoltTimers() {
    for (;;) {
        ZIDAD_Time_t now = ZIDAD_Time();
        QuoltTimerRecord* head = g_service.active;
        if (head == nullptr) return QUOLT_TIMER_IDLE_WAIT_MS;
        // Compared as distances from the start, so the test stays right across the clock's wrap.
        if (ZIDAD_TimeSubtract(now, head->start) < ZIDAD_TimeSubtract(head->expiry, head->start)) {
            return ZIDAD_TimeSubtract(head->expiry, now);
        }
        if (head->callback != nullptr) head->callback(head->userData);
        // A call-back may not call the timer functions, so head is still the head.
        g_service.active = head->next;
        head->next = nullptr;
        head->armed = false;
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
        ZIDAD_MutexUnlock(g_service.lock);
        wait = next > static_cast<unsigned>(INT_MAX) ? INT_MAX : static_cast<int>(next);
    }
    ZIDAD_MutexLock(g_service.lock);
    updateQuoltTimers();
    ZIDAD_MutexUnlock(g_service.lock);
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
        g_service.active = nullptr;
        g_service.wakeUpPending = false;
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

    ZIDAD_Message stop = {{kStop, 0, 0}};
    ZIDAD_MessageSend(g_service.queue, &stop, -1);
    ZIDAD_ThreadDelete(g_service.thread);
    g_service.thread = nullptr;

    ZIDAD_MutexLock(g_service.lock);
    for (QuoltTimerRecord*& slot : g_service.slots) {
        delete slot;
        slot = nullptr;
    }
    g_service.active = nullptr;
    ZIDAD_MessageQueueDestroy(g_service.queue);
    g_service.queue = nullptr;
    ZIDAD_MutexUnlock(g_service.lock);
    ZIDAD_MutexDestroy(g_service.lock);
    g_service.lock = nullptr;
}

zidad_bool QuoltTimerCreate(QuoltTimerCallback callback, void* userData, unsigned* idOut, int mode) {
    if (idOut == nullptr) return 0;
    *idOut = 0;
    if (!g_running) return 0;
    QuoltTimerRecord* record = new (std::nothrow) QuoltTimerRecord{callback, userData, 0, 0, 0, 0, nullptr, mode, false};
    if (record == nullptr) return 0;

    ZIDAD_MutexLock(g_service.lock);
    uint32_t sequence = ++g_service.creationCounter;
    // Looks at 100 of the 101 slots: from sequence mod 101 upwards, stopping before the slot
    // just below it.
    unsigned first = sequence % QUOLT_TIMER_SLOTS;
    unsigned stop = (first + QUOLT_TIMER_SLOTS - 1) % QUOLT_TIMER_SLOTS;
    bool found = false;
    for (unsigned slot = first; slot != stop; slot = (slot + 1) % QUOLT_TIMER_SLOTS) {
        if (g_service.slots[slot] == nullptr) {
            record->id = (slot << 24) | (sequence & 0xFFFFFFu);
            g_service.slots[slot] = record;
            *idOut = record->id;
            found = true;
            break;
        }
    }
    ZIDAD_MutexUnlock(g_service.lock);
    if (!found) delete record;
    return found ? 1 : 0;
}

zidad_bool QuoltTimerStart(unsigned id, unsigned durationMs) {
    if (static_cast<int>(durationMs) < 0 || durationMs > QUOLT_TIMER_MAX_DURATION_MS) return 0;
    if (!g_running) return 0;
    ZIDAD_Time_t now = ZIDAD_Time();
    ZIDAD_MutexLock(g_service.lock);
    QuoltTimerRecord* record = findTimer(id);
    zidad_bool result = 0;
    // A periodic timer that has never had a period would fire again and again within one pass,
    // holding the timer lock for ever.
    if (record != nullptr &&
        !(record->mode == QUOLT_TIMER_PERIODIC && durationMs == 0 && record->duration == 0)) {
        unlinkTimer(record);
        const QuoltTimerRecord* head = g_service.active;
        armTimer(record, now, durationMs);
        result = 1;
        if (g_service.active != head && !g_service.wakeUpPending) {
            // The thread sleeps for the old head; wake it for the new one. One queued wake-up is
            // enough: the thread looks at the whole list when it acts on it, so a start made
            // while one is pending need not queue another.
            ZIDAD_Message wakeUp = {{kWakeUp, 0, 0}};
            result = ZIDAD_MessageSend(g_service.queue, &wakeUp, 0) == 1 ? 1 : 0;
            g_service.wakeUpPending = result != 0;
        }
    }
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

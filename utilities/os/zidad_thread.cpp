// Threads, mutexes, semaphores, the monotonic clock and sleep over POSIX threads.
#include "utilities/os/zidad_os.h"
#include "utilities/os/zidad_clock.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

// Wraps pthread objects in heap-allocated records that a create call returns and the matching
// delete or destroy call frees. A thread's record is filled before the thread starts, reaches
// threadStart as its argument, and then carries the thread's id and end back to callers through
// two atomics. Threads run detached, so waiting for one polls its finished flag instead of
// joining. Timed semaphore waits use an absolute deadline on the same monotonic clock as their
// condition variable, so wall-clock changes do not move them.
struct ZIDAD_ThreadRecord {
    void (*entry)(void*);
    void* arg;
    pthread_t thread;
    int nice;
    // Kernel thread id, stored by the new thread itself; 0 until then.
    std::atomic<int> taskId;
    char name[ZIDAD_THREAD_NAME_MAX + 1];
    // Set by the thread as its last access to the record, so the record may be freed once this
    // reads true.
    std::atomic<bool> finished;
    pthread_mutex_t guard;  // serialises callers waiting for this thread's end
};

struct ZIDAD_MutexRecord {
    pthread_mutex_t mutex;
};

// count holds the units free to take and changes only under mutex; condition is signalled once for
// each unit added.
struct ZIDAD_SemaphoreRecord {
    pthread_mutex_t mutex;
    pthread_cond_t condition;
    unsigned count;
};

namespace {

// Every thread's stack (its request, at least ZIDAD_MIN_STACK_SIZE) is this many times as large
// under AddressSanitizer and ThreadSanitizer: under the first each frame carries guard zones and
// the reports unwind the stack; under the second every lock taken runs the deadlock detector on
// the taker's stack (the UI thread overflowed its 256 KiB while the media player probed a film on
// it). The stacks the box's threads are sized for would overflow.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
const size_t kStackScale = 4;
#else
const size_t kStackScale = 1;
#endif

}  // namespace

namespace zidad {

// Turns a relative time into the absolute time that pthread_cond_timedwait expects. The result
// fits only condition variables set up by initMonotonicCondition, as both must use one clock.
bool monotonicDeadline(unsigned ms, timespec& deadline) {
    if (clock_gettime(CLOCK_MONOTONIC, &deadline) != 0) return false;
    deadline.tv_sec += ms / 1000;
    deadline.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
    // Both parts are below one second, so a single carry is enough: 2500 ms from 10.7 s gives 12 s
    // and 1,200,000,000 ns, which becomes 13 s and 200,000,000 ns.
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_nsec -= 1000000000L;
        deadline.tv_sec += 1;
    }
    return true;
}

// Returns 0 or the pthread error code. The attribute object is needed only during the init call,
// so it is destroyed on both outcomes.
int initMonotonicCondition(pthread_cond_t* condition) {
    pthread_condattr_t attr;
    int rc = pthread_condattr_init(&attr);
    if (rc != 0) return rc;
    rc = pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
    if (rc == 0) rc = pthread_cond_init(condition, &attr);
    pthread_condattr_destroy(&attr);
    return rc;
}

}  // namespace zidad

namespace {

const int kNiceTable[6] = {19, 17, 15, 13, 11, 9};

// Milliseconds added to what ZIDAD_Time and ZIDAD_TimeRecent return. Deadlines and sleeps read the
// clock without it.
std::atomic<uint32_t> g_timeTestOffset{0};

void* threadStart(void* p) {
    ZIDAD_ThreadRecord* record = static_cast<ZIDAD_ThreadRecord*>(p);
    int tid = static_cast<int>(syscall(SYS_gettid));
    record->taskId = tid;
    // Linux allows 15 characters and a terminator for a thread name and rejects longer ones, so
    // the name is cut here; the record keeps the longer form.
    char osName[16];
    strncpy(osName, record->name, sizeof osName - 1);
    osName[sizeof osName - 1] = '\0';
    pthread_setname_np(pthread_self(), osName);
    // On Linux the nice value belongs to each thread, so passing the thread id changes this thread
    // alone.
    setpriority(PRIO_PROCESS, static_cast<id_t>(tid), record->nice);
    // A stack of its own for the crash handler: a thread that overran its stack still leaves a
    // backtrace instead of dying silently on the handler's first frame.
    // (A sanitizer may have given the thread one already: that one stays.)
    const size_t altSize = 64 * 1024;
    stack_t current = {};
    // MAP_FAILED doubles as the mark for "no stack of ours", whether one was already installed or
    // the mapping failed. The thread runs on either way.
    void* alt = sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0
                    ? mmap(nullptr, altSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                    : MAP_FAILED;
    if (alt != MAP_FAILED) {
        stack_t stack = {};
        stack.ss_sp = alt;
        stack.ss_size = altSize;
        if (sigaltstack(&stack, nullptr) != 0) {
            munmap(alt, altSize);
            alt = MAP_FAILED;
        }
    }
    // entry has to return normally: ending the thread inside it would skip the steps below, and
    // waiters would never see finished set.
    record->entry(record->arg);
    if (alt != MAP_FAILED) {
        // The kernel must stop using the alternate stack before its memory is unmapped, or a later
        // signal could run on an unmapped page.
        stack_t off = {};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
        munmap(alt, altSize);
    }
    record->finished = true;
    return nullptr;
}

}  // namespace

// A higher priority gives a lower nice value: 0 maps to 19 and 5 to 9. Anything outside 0 to 5
// gets nice 0, which ranks above the whole table.
int ZIDAD_PriorityToNice(ZIDAD_TaskPriority priority) {
    return (priority >= 0 && priority <= 5) ? kNiceTable[priority] : 0;
}

// Returns null on failure, with everything allocated here released. On success the caller owns the
// record and frees it with ZIDAD_ThreadDelete. The name is copied, but arg is handed on as is and
// must stay valid for as long as entry uses it.
ZIDAD_Thread ZIDAD_ThreadCreate(void (*entry)(void*), void* arg, unsigned stackSize,
                                ZIDAD_TaskPriority priority, const char* name) {
    if (entry == nullptr) return nullptr;
    ZIDAD_ThreadRecord* record = new (std::nothrow) ZIDAD_ThreadRecord;
    if (record == nullptr) return nullptr;
    record->entry = entry;
    record->arg = arg;
    record->finished = false;
    record->taskId = 0;
    const char* source = name != nullptr ? name : "unnamed";
    strncpy(record->name, source, ZIDAD_THREAD_NAME_MAX);
    record->name[ZIDAD_THREAD_NAME_MAX] = '\0';
    record->nice = ZIDAD_PriorityToNice(priority);
    if (pthread_mutex_init(&record->guard, nullptr) != 0) {
        delete record;
        return nullptr;
    }

    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    // The minimum is applied before the scale, so a 256 KiB request above the minimum becomes 1
    // MiB in a sanitizer build.
    size_t size = (stackSize < unsigned(ZIDAD_MIN_STACK_SIZE) ? unsigned(ZIDAD_MIN_STACK_SIZE) : stackSize) * kStackScale;
    // A refused size is only reported; the thread is then created with the attribute's default
    // stack size.
    if (pthread_attr_setstacksize(&attr, size) != 0) {
        printf("ERROR : pthread_attr_setstacksize\n");
    }
    // The new thread may run before this call returns, so every field threadStart reads is already
    // set.
    int rc = pthread_create(&record->thread, &attr, threadStart, record);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        pthread_mutex_destroy(&record->guard);
        delete record;
        return nullptr;
    }
    return record;
}

// Checks the flag every 10 ms, so the return can lag the thread's end by about that long. A thread
// must not wait for itself, as its flag is set only after entry returns.
void ZIDAD_ThreadWaitForExit(ZIDAD_Thread thread) {
    if (thread == nullptr) return;
    pthread_mutex_lock(&thread->guard);
    while (!thread->finished) ZIDAD_Sleep(10);
    pthread_mutex_unlock(&thread->guard);
}

// Blocks until the thread has ended, since threadStart uses the record up to that point. The
// handle is invalid afterwards.
void ZIDAD_ThreadDelete(ZIDAD_Thread thread) {
    if (thread == nullptr) return;
    ZIDAD_ThreadWaitForExit(thread);
    pthread_mutex_destroy(&thread->guard);
    delete thread;
}

// A null thread means the calling one. Returns -1 also when the kernel refuses, as it may when an
// unprivileged caller asks for a lower nice value.
int ZIDAD_ThreadSetPriority(ZIDAD_Thread thread, ZIDAD_TaskPriority priority) {
    id_t who;
    if (thread == nullptr) {
        who = static_cast<id_t>(syscall(SYS_gettid));
    } else {
        // An id of 0 must not reach setpriority, which would take it to mean the caller.
        who = static_cast<id_t>(thread->taskId.load());
        if (who == 0) return -1;  // the thread has not started yet
    }
    return setpriority(PRIO_PROCESS, who, ZIDAD_PriorityToNice(priority)) == 0 ? 0 : -1;
}

pthread_t ZIDAD_ThreadGetId(void) { return pthread_self(); }

const char* ZIDAD_ThreadGetName(ZIDAD_Thread thread) { return thread != nullptr ? thread->name : ""; }

zidad_bool ZIDAD_ThreadHasFinished(ZIDAD_Thread thread) {
    return thread != nullptr && thread->finished ? 1 : 0;
}

static ZIDAD_Mutex createMutex(int kind) {
    ZIDAD_MutexRecord* record = new (std::nothrow) ZIDAD_MutexRecord;
    if (record == nullptr) return nullptr;
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, kind);
    int rc = pthread_mutex_init(&record->mutex, &attr);
    pthread_mutexattr_destroy(&attr);
    if (rc != 0) {
        delete record;
        return nullptr;
    }
    return record;
}

ZIDAD_Mutex ZIDAD_MutexCreate(void) { return createMutex(PTHREAD_MUTEX_DEFAULT); }

ZIDAD_Mutex ZIDAD_MutexCreateRecursive(void) { return createMutex(PTHREAD_MUTEX_RECURSIVE); }

void ZIDAD_MutexLock(ZIDAD_Mutex mutex) { pthread_mutex_lock(&mutex->mutex); }

int ZIDAD_MutexUnlock(ZIDAD_Mutex mutex) { return pthread_mutex_unlock(&mutex->mutex); }

// The caller must not hold the mutex, and no thread may try to lock it from here on, because the
// record is freed.
void ZIDAD_MutexDestroy(ZIDAD_Mutex mutex) {
    if (mutex == nullptr) return;
    // Wait until the current holder, if any, has released it.
    pthread_mutex_lock(&mutex->mutex);
    pthread_mutex_unlock(&mutex->mutex);
    pthread_mutex_destroy(&mutex->mutex);
    delete mutex;
}

ZIDAD_Semaphore ZIDAD_SemaphoreCreate(unsigned initialCount) {
    ZIDAD_SemaphoreRecord* record = new (std::nothrow) ZIDAD_SemaphoreRecord;
    if (record == nullptr) return nullptr;
    if (pthread_mutex_init(&record->mutex, nullptr) != 0) {
        delete record;
        return nullptr;
    }
    if (zidad::initMonotonicCondition(&record->condition) != 0) {
        pthread_mutex_destroy(&record->mutex);
        delete record;
        return nullptr;
    }
    record->count = initialCount;
    return record;
}

int ZIDAD_SemaphoreWait(ZIDAD_Semaphore semaphore) {
    int rc = pthread_mutex_lock(&semaphore->mutex);
    if (rc != 0) return rc;
    while (semaphore->count == 0) pthread_cond_wait(&semaphore->condition, &semaphore->mutex);
    semaphore->count--;
    pthread_mutex_unlock(&semaphore->mutex);
    return 0;
}

// Returns 1 with a unit taken, 0 on time-out or error. A free unit is taken without waiting, even
// with a time-out of 0.
zidad_bool ZIDAD_SemaphoreWaitTimeout(ZIDAD_Semaphore semaphore, unsigned timeoutMs) {
    timespec deadline;
    if (!zidad::monotonicDeadline(timeoutMs, deadline)) return 0;
    if (pthread_mutex_lock(&semaphore->mutex) != 0) return 0;
    while (semaphore->count == 0) {
        int rc = pthread_cond_timedwait(&semaphore->condition, &semaphore->mutex, &deadline);
        // The count decides, not the return code: a unit that arrives just as the wait times out
        // is still taken. Spurious wake-ups loop back to the same absolute deadline, so they do
        // not lengthen the wait.
        if (rc != 0 && semaphore->count == 0) {
            pthread_mutex_unlock(&semaphore->mutex);
            return 0;
        }
    }
    semaphore->count--;
    pthread_mutex_unlock(&semaphore->mutex);
    return 1;
}

// With nobody waiting, the unit stays in count and the next wait takes it at once.
int ZIDAD_SemaphoreSignal(ZIDAD_Semaphore semaphore) {
    int rc = pthread_mutex_lock(&semaphore->mutex);
    if (rc != 0) return rc;
    semaphore->count++;
    // Wake the waiter while the mutex is held: a waiter that then destroys the semaphore cannot
    // do so while this call still touches it.
    rc = pthread_cond_signal(&semaphore->condition);
    pthread_mutex_unlock(&semaphore->mutex);
    return rc;
}

// No thread may still be waiting on the semaphore or about to use it.
void ZIDAD_SemaphoreDestroy(ZIDAD_Semaphore semaphore) {
    if (semaphore == nullptr) return;
    pthread_cond_destroy(&semaphore->condition);
    pthread_mutex_destroy(&semaphore->mutex);
    delete semaphore;
}

ZIDAD_Time_t ZIDAD_Time(void) {
    timespec now;
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) {
        perror("clock_gettime");
        abort();
    }
    // Computed in 64 bits and rounded down: 5 s and 250,999,999 ns give 5250 ms.
    uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<ZIDAD_Time_t>(ms) + g_timeTestOffset.load(std::memory_order_relaxed);
}

// Reads the coarse form of the same clock, which is cheaper but advances only with the kernel
// tick, so a value can lie slightly behind one from ZIDAD_Time.
ZIDAD_Time_t ZIDAD_TimeRecent(void) {
    timespec now;
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &now) != 0) return ZIDAD_Time();
    uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<ZIDAD_Time_t>(ms) + g_timeTestOffset.load(std::memory_order_relaxed);
}

ZIDAD_Time_t ZIDAD_TimeAdd(ZIDAD_Time_t time, uint32_t ms) { return time + ms; }

ZIDAD_Time_t ZIDAD_TimeSubtract(ZIDAD_Time_t a, ZIDAD_Time_t b) { return a - b; }

void ZIDAD_TimeSetTestOffset(uint32_t offsetMs) { g_timeTestOffset = offsetMs; }

int ZIDAD_Sleep(unsigned ms) {
    timespec request;
    request.tv_sec = ms / 1000;
    request.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
    timespec remaining;
    // A signal handler can cut the sleep short; the loop then sleeps only for the time left, so
    // 1500 ms interrupted after 600 ms goes on for about 900 ms.
    while (nanosleep(&request, &remaining) != 0) {
        if (errno != EINTR) return errno;
        request = remaining;
    }
    return 0;
}

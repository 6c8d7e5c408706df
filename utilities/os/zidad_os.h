// The operating-system abstraction: threads, locks, counting semaphores, the monotonic
// millisecond clock, sleep and bounded message queues. Everything above this layer reaches
// POSIX threads and the scheduler only through these functions. Objects are opaque handles;
// a null handle means failure.
#ifndef UTILITIES_OS_ZIDAD_OS_H
#define UTILITIES_OS_ZIDAD_OS_H

#include <cstdint>
#include <pthread.h>

typedef int zidad_bool;

// Thread priority index, 0 the lowest, 5 the highest. Mapped to nice 19, 17, 15, 13, 11, 9;
// any other value to nice 0.
typedef int ZIDAD_TaskPriority;

struct ZIDAD_ThreadRecord;
struct ZIDAD_MutexRecord;
struct ZIDAD_SemaphoreRecord;
struct ZIDAD_MessageQueue;

typedef ZIDAD_ThreadRecord* ZIDAD_Thread;
typedef ZIDAD_MutexRecord* ZIDAD_Mutex;
typedef ZIDAD_SemaphoreRecord* ZIDAD_Semaphore;

// Milliseconds of the monotonic clock; wraps after 2^32 ms. Compare only with ZIDAD_TimeSubtract.
typedef uint32_t ZIDAD_Time_t;

// The three-word record every queue carries: word[0] a type or code, word[1] and word[2]
// payload; when an object travels, its pointer is in word[1]. Words are pointer-sized so a
// pointer fits in any of them.
struct ZIDAD_Message {
    uintptr_t word[3];
};

// Longest thread name kept (the operating system itself keeps the first 15 characters). The
// least stack a thread gets: the box's threads ask for a few kilobytes, but here they call into
// the PC's own libraries (GLib, GUPnP, libcurl, FFmpeg), whose calls take more (a GUPnP browser
// made on the network monitor's thread compiled a regular expression 24 KB deep). Only the pages
// a thread touches are ever used.
enum { ZIDAD_THREAD_NAME_MAX = 39, ZIDAD_MIN_STACK_SIZE = 0x40000 };

int ZIDAD_PriorityToNice(ZIDAD_TaskPriority priority);

ZIDAD_Thread ZIDAD_ThreadCreate(void (*entry)(void*), void* arg, unsigned stackSize,
                                ZIDAD_TaskPriority priority, const char* name);
void ZIDAD_ThreadWaitForExit(ZIDAD_Thread thread);
void ZIDAD_ThreadDelete(ZIDAD_Thread thread);
int ZIDAD_ThreadSetPriority(ZIDAD_Thread thread, ZIDAD_TaskPriority priority);
pthread_t ZIDAD_ThreadGetId(void);
// The name stored for the thread (at most 39 characters); empty for a null handle.
const char* ZIDAD_ThreadGetName(ZIDAD_Thread thread);
// True once the thread's entry function has returned.
zidad_bool ZIDAD_ThreadHasFinished(ZIDAD_Thread thread);

ZIDAD_Mutex ZIDAD_MutexCreate(void);
ZIDAD_Mutex ZIDAD_MutexCreateRecursive(void);
void ZIDAD_MutexLock(ZIDAD_Mutex mutex);
int ZIDAD_MutexUnlock(ZIDAD_Mutex mutex);
void ZIDAD_MutexDestroy(ZIDAD_Mutex mutex);

ZIDAD_Semaphore ZIDAD_SemaphoreCreate(unsigned initialCount);
int ZIDAD_SemaphoreWait(ZIDAD_Semaphore semaphore);
zidad_bool ZIDAD_SemaphoreWaitTimeout(ZIDAD_Semaphore semaphore, unsigned timeoutMs);
int ZIDAD_SemaphoreSignal(ZIDAD_Semaphore semaphore);
void ZIDAD_SemaphoreDestroy(ZIDAD_Semaphore semaphore);

ZIDAD_Time_t ZIDAD_Time(void);
// The same clock as of the system's last tick: never ahead of ZIDAD_Time and at most one tick
// (a few milliseconds) behind it, and several times cheaper to read. For stamps that are
// compared with ages of seconds, taken often (every section that arrives).
ZIDAD_Time_t ZIDAD_TimeRecent(void);
ZIDAD_Time_t ZIDAD_TimeAdd(ZIDAD_Time_t time, uint32_t ms);
ZIDAD_Time_t ZIDAD_TimeSubtract(ZIDAD_Time_t a, ZIDAD_Time_t b);
int ZIDAD_Sleep(unsigned ms);
// Shifts what ZIDAD_Time reports by a fixed amount, so that a test can run code across the wrap
// of the millisecond clock. 0 in normal operation.
void ZIDAD_TimeSetTestOffset(uint32_t offsetMs);

// Bounded first-in-first-out queues of ZIDAD_Message records. Time-outs: -1 waits without limit,
// 0 does not wait, a positive value waits at most that many milliseconds (on the monotonic
// clock, so a step of the wall clock never shortens or lengthens a wait).
ZIDAD_MessageQueue* ZIDAD_MessageQueueCreate(unsigned capacity);
int ZIDAD_MessageSend(ZIDAD_MessageQueue* queue, const ZIDAD_Message* message, int timeoutMs);
int ZIDAD_MessageGet(ZIDAD_MessageQueue* queue, ZIDAD_Message* message, int timeoutMs);
unsigned ZIDAD_MessageGetLast(ZIDAD_MessageQueue* queue, ZIDAD_Message* message);
// Peeks at the newest message (the last one sent and not yet taken): the number queued; when not
// 0, *message is a copy of it.
unsigned ZIDAD_MessagePeekNewest(ZIDAD_MessageQueue* queue, ZIDAD_Message* message);
void ZIDAD_MessageQueueDestroy(ZIDAD_MessageQueue* queue);
// Holds back, on the calling thread, the wake-ups its sends owe to receivers waiting for a message,
// until the matching ZIDAD_MessageWakeupsRelease (holds nest; the outermost release wakes them): a
// thread that posts a batch of messages wakes each receiver once for the whole batch, not once
// per message. The messages are queued at once and in order; only the waking waits. A send that
// finds its queue full wakes the held receivers first. The caller keeps every queue it sent to
// alive until the release, and waits for none of those receivers meanwhile.
void ZIDAD_MessageWakeupsHold(void);
void ZIDAD_MessageWakeupsRelease(void);

#endif

// DlnaEventManager: the one thread of the DLNA kit, "dlnaEventManager". It waits on every socket
// and timer the kit registered (one-shot entries), runs the due call-backs with the progress
// lock held, and is woken from other threads through a loopback datagram socket. It also holds
// the two locks the kit uses: the plain event-manager lock and the recursive progress lock.
#ifndef DLNA_DLNAEVENTMANAGER_H
#define DLNA_DLNAEVENTMANAGER_H

#include "dlna/DlnaEvent.h"
#include "platform/dlnakit/dlnakit.h"
#include "utilities/ZidadThread.h"
#include "utilities/ZidadThreadTarget.h"

#include <pthread.h>

#include <atomic>

class AccessDlnaStack;

class DlnaEventManager : public ZidadThreadTarget {
public:
    explicit DlnaEventManager(AccessDlnaStack* stack);
    virtual ~DlnaEventManager();

    // The locks and the wake sockets (loopback, first free port of 30000-30999); false when
    // any is missing.
    bool initialise();
    bool start();
    void stop();
    void wakeMainLoop();
    AccessDlnaStack* getDlnaStack() const { return m_stack; }
    // The port of the wake socket (0 before initialise).
    int wakePort() const { return m_wakePort; }

    void lock();
    void unlock();
    void progress_lock();
    void progress_unlock();

    DlnaEvent* createNewEvent(DlnaEventType type);
    void freeEvent(DlnaEvent* entry);
    void addEventToReadyList(DlnaEvent* entry);
    // Milliseconds until the earliest timer (0 when due or when entries are ready); -1 for none.
    int calculateTimeout();

    DlnaEvent* addEventEvent(int (*callback)(void*), void* data);
    DlnaEvent* addReadEvent(int (*callback)(int, void*), void* data, int socket);
    DlnaEvent* addWriteEvent(int (*callback)(int, void*), void* data, int socket);
    DlnaEvent* addTimerEvent(int (*callback)(void*), void* data, const dlna_timeval_* delay);
    void cancelEvent(DlnaEvent* entry);

    // One pass of the loop without waiting (for tests of the entry handling): runs the ready
    // entries and moves posted and due entries to the ready list.
    void runReadyEntries();
    // Moves posted entries and due timers to the ready list (progress lock held).
    void collectDue();

    void threadMain() override;

private:
    DlnaEventManager(const DlnaEventManager&) = delete;
    DlnaEventManager& operator=(const DlnaEventManager&) = delete;

    void retire(DlnaEvent* entry);
    bool onEventThread() const;
    void freeList(DlnaEventList& list);

    AccessDlnaStack* m_stack;
    std::atomic<bool> m_running;
    DlnaEventList m_posted;
    DlnaEventList m_reads;
    DlnaEventList m_writes;
    DlnaEventList m_ready;
    DlnaEventList m_free;
    DlnaEventList m_timers;
    int m_wakeReceive;
    int m_wakeSend;
    int m_wakePort;
    ZidadThread m_thread;
    std::atomic<bool> m_threadKnown;
    pthread_t m_threadId;
    ZIDAD_Mutex m_mutex;
    ZIDAD_Mutex m_progressMutex;
};

#endif

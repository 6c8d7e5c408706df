#include "dlna/DlnaEventManager.h"

#include "porting/system/zaz_socket.h"
#include "utilities/QuoltTracer.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <vector>

namespace {

QuoltTracer s_tracer("dlna", 1, false);

const int kFirstWakePort = 30000;
const int kLastWakePort = 30999;
const uint32_t kLoopback = 0x7F000001;
// The kit of the PC runs GLib, GUPnP, libsoup and libxml2 on this thread: far more stack than
// the 4 KiB a kit of its own would need.
const int kStackSize = 512 * 1024;

ZAZ_SocketAddress loopbackAddress(int port) {
    ZAZ_SocketAddress address{};
    address.family = 2;
    address.port = static_cast<uint16_t>(((port & 0xFF) << 8) | ((port >> 8) & 0xFF));
    address.address = ZAZ_SocketHtonl(kLoopback);
    return address;
}

}  // namespace

DlnaEventManager::DlnaEventManager(AccessDlnaStack* stack)
    : m_stack(stack), m_running(false), m_wakeReceive(-1), m_wakeSend(-1), m_wakePort(0), m_threadKnown(false), m_threadId(),
      m_mutex(nullptr), m_progressMutex(nullptr) {}

DlnaEventManager::~DlnaEventManager() {
    stop();
    m_thread.terminate();
    if (m_wakeReceive >= 0) ZAZ_SocketCloseSocket(m_wakeReceive);
    if (m_wakeSend >= 0) ZAZ_SocketCloseSocket(m_wakeSend);
    freeList(m_posted);
    freeList(m_reads);
    freeList(m_writes);
    freeList(m_ready);
    freeList(m_free);
    freeList(m_timers);
    if (m_mutex != nullptr) ZIDAD_MutexDestroy(m_mutex);
    if (m_progressMutex != nullptr) ZIDAD_MutexDestroy(m_progressMutex);
}

void DlnaEventManager::freeList(DlnaEventList& list) {
    while (DlnaEvent* entry = list.popFront()) delete entry;
}

bool DlnaEventManager::initialise() {
    m_mutex = ZIDAD_MutexCreate();
    if (m_mutex == nullptr) return false;
    m_progressMutex = ZIDAD_MutexCreateRecursive();
    if (m_progressMutex == nullptr) return false;
    m_wakeReceive = ZAZ_SocketSocket(2, ZAZ_SOCKET_DGRAM, 17);
    m_wakeSend = ZAZ_SocketSocket(2, ZAZ_SOCKET_DGRAM, 17);
    if (m_wakeReceive < 0 || m_wakeSend < 0) return false;
    for (int port = kFirstWakePort; port <= kLastWakePort; ++port) {
        ZAZ_SocketAddress address = loopbackAddress(port);
        if (ZAZ_SocketBind(m_wakeReceive, &address, sizeof address) == 0) {
            m_wakePort = port;
            break;
        }
    }
    if (m_wakePort == 0) return false;
    ZAZ_SocketAddress address = loopbackAddress(m_wakePort);
    return ZAZ_SocketConnect(m_wakeSend, &address, sizeof address) == 0;
}

bool DlnaEventManager::start() {
    if (m_running) return true;
    if (!m_thread.initialise(this, kStackSize, 2, "dlnaEventManager")) return false;
    m_running = true;
    wakeMainLoop();
    return true;
}

bool DlnaEventManager::onEventThread() const { return m_threadKnown && pthread_equal(m_threadId, pthread_self()) != 0; }

void DlnaEventManager::wakeMainLoop() {
    if (onEventThread() || !m_running || m_wakeSend < 0) return;
    ZAZ_SocketSend(m_wakeSend, "wake", 4, 0);
}

void DlnaEventManager::stop() {
    if (!m_running) return;
    progress_lock();
    if (m_running) {
        ZAZ_SocketSend(m_wakeSend, "stop", 4, 0);
        m_running = false;
    }
    progress_unlock();
    m_thread.waitForExit();
}

void DlnaEventManager::lock() { ZIDAD_MutexLock(m_mutex); }
void DlnaEventManager::unlock() { ZIDAD_MutexUnlock(m_mutex); }
void DlnaEventManager::progress_lock() { ZIDAD_MutexLock(m_progressMutex); }
void DlnaEventManager::progress_unlock() { ZIDAD_MutexUnlock(m_progressMutex); }

DlnaEvent* DlnaEventManager::createNewEvent(DlnaEventType type) {
    DlnaEvent* entry = m_free.popFront();
    if (entry == nullptr) entry = new (std::nothrow) DlnaEvent;
    if (entry == nullptr) return nullptr;
    entry->type = type;
    entry->state = type;
    entry->callback = nullptr;
    entry->userData = nullptr;
    entry->socket = -1;
    entry->pollIndex = -1;
    return entry;
}

void DlnaEventManager::retire(DlnaEvent* entry) {
    entry->type = DLNA_EVENT_FREE;
    entry->state = DLNA_EVENT_FREE;
    m_free.addToEnd(entry);
}

void DlnaEventManager::freeEvent(DlnaEvent* entry) {
    if (entry != nullptr) retire(entry);
}

void DlnaEventManager::addEventToReadyList(DlnaEvent* entry) {
    entry->state = DLNA_EVENT_READY;
    m_ready.addToEnd(entry);
}

DlnaEvent* DlnaEventManager::addEventEvent(int (*callback)(void*), void* data) {
    DlnaEvent* entry = createNewEvent(DLNA_EVENT_POSTED);
    if (entry == nullptr) return nullptr;
    entry->callback = reinterpret_cast<void*>(callback);
    entry->userData = data;
    m_posted.addToEnd(entry);
    wakeMainLoop();
    return entry;
}

DlnaEvent* DlnaEventManager::addReadEvent(int (*callback)(int, void*), void* data, int socket) {
    if (socket < 0) return nullptr;
    DlnaEvent* entry = createNewEvent(DLNA_EVENT_READ);
    if (entry == nullptr) return nullptr;
    entry->callback = reinterpret_cast<void*>(callback);
    entry->userData = data;
    entry->socket = socket;
    m_reads.addToEnd(entry);
    wakeMainLoop();
    return entry;
}

DlnaEvent* DlnaEventManager::addWriteEvent(int (*callback)(int, void*), void* data, int socket) {
    if (socket < 0) return nullptr;
    DlnaEvent* entry = createNewEvent(DLNA_EVENT_WRITE);
    if (entry == nullptr) return nullptr;
    entry->callback = reinterpret_cast<void*>(callback);
    entry->userData = data;
    entry->socket = socket;
    m_writes.addToEnd(entry);
    wakeMainLoop();
    return entry;
}

DlnaEvent* DlnaEventManager::addTimerEvent(int (*callback)(void*), void* data, const dlna_timeval_* delay) {
    DlnaEvent* entry = createNewEvent(DLNA_EVENT_TIMER);
    if (entry == nullptr) return nullptr;
    entry->callback = reinterpret_cast<void*>(callback);
    entry->userData = data;
    uint32_t ms = delay != nullptr ? static_cast<uint32_t>(delay->microseconds / 1000 + delay->seconds * 1000) : 0;
    entry->due = ZIDAD_TimeAdd(ZIDAD_Time(), ms);
    DlnaEvent* after = m_timers.tail();
    while (after != nullptr && after->due > entry->due) after = after->previous;
    m_timers.addAfter(after, entry);
    wakeMainLoop();
    return entry;
}

void DlnaEventManager::cancelEvent(DlnaEvent* entry) {
    if (entry == nullptr) return;
    switch (entry->state) {
    case DLNA_EVENT_READ:
        m_reads.remove(entry);
        break;
    case DLNA_EVENT_WRITE:
        m_writes.remove(entry);
        break;
    case DLNA_EVENT_TIMER:
        m_timers.remove(entry);
        break;
    case DLNA_EVENT_POSTED:
        m_posted.remove(entry);
        break;
    case DLNA_EVENT_READY:
        m_ready.remove(entry);
        break;
    case DLNA_EVENT_FREE:
    default:
        return;
    }
    retire(entry);
}

int DlnaEventManager::calculateTimeout() {
    if (!m_ready.isEmpty()) return 0;
    DlnaEvent* first = m_timers.head();
    if (first == nullptr) return -1;
    ZIDAD_Time_t now = ZIDAD_Time();
    return first->due <= now ? 0 : static_cast<int>(first->due - now);
}

void DlnaEventManager::runReadyEntries() {
    while (DlnaEvent* entry = m_ready.popFront()) {
        // Marked as running: a cancel from inside its own call-back finds it in no list.
        entry->state = DLNA_EVENT_FREE;
        if (entry->type == DLNA_EVENT_READ || entry->type == DLNA_EVENT_WRITE)
            reinterpret_cast<int (*)(int, void*)>(entry->callback)(entry->socket, entry->userData);
        else
            reinterpret_cast<int (*)(void*)>(entry->callback)(entry->userData);
        retire(entry);
    }
}

void DlnaEventManager::collectDue() {
    while (DlnaEvent* entry = m_posted.popFront()) addEventToReadyList(entry);
    ZIDAD_Time_t now = ZIDAD_Time();
    for (DlnaEvent* entry = m_timers.head(); entry != nullptr;) {
        DlnaEvent* next = entry->next;
        if (entry->due <= now) {
            m_timers.remove(entry);
            addEventToReadyList(entry);
        }
        entry = next;
    }
}

void DlnaEventManager::threadMain() {
    m_threadId = pthread_self();
    m_threadKnown = true;
    std::vector<ZAZ_PollEntry> set;
    for (;;) {
        progress_lock();
        runReadyEntries();
        collectDue();
        set.clear();
        set.push_back(ZAZ_PollEntry{m_wakeReceive, ZAZ_POLL_READ, 0});
        for (DlnaEvent* e = m_reads.head(); e != nullptr; e = e->next) {
            e->pollIndex = static_cast<int>(set.size());
            set.push_back(ZAZ_PollEntry{e->socket, ZAZ_POLL_READ, 0});
        }
        for (DlnaEvent* e = m_writes.head(); e != nullptr; e = e->next) {
            e->pollIndex = static_cast<int>(set.size());
            set.push_back(ZAZ_PollEntry{e->socket, ZAZ_POLL_WRITE, 0});
        }
        int timeout = calculateTimeout();
        progress_unlock();

        int count = ZAZ_SocketPoll(set.data(), static_cast<int>(set.size()), timeout);
        if (count < 0) {
            // An interrupted wait is simply repeated; any other failure is traced, and watches
            // on descriptors that are no longer open are handed to their call-backs (whose own
            // reads then fail), so the loop goes on instead of ending the kit for good.
            int error = ZAZ_SocketGetLastError();
            if (error == EINTR) continue;
            trace_output(&s_tracer, 1, 1, 0, trace_string("dlnaEventManager: poll failed (%s)\n", std::strerror(error)));
            progress_lock();
            DlnaEventList* lists[] = {&m_reads, &m_writes};
            for (DlnaEventList* list : lists) {
                for (DlnaEvent* e = list->head(); e != nullptr;) {
                    DlnaEvent* next = e->next;
                    if (fcntl(e->socket, F_GETFD) < 0) {
                        list->remove(e);
                        addEventToReadyList(e);
                    }
                    e = next;
                }
            }
            progress_unlock();
            if (fcntl(m_wakeReceive, F_GETFD) < 0) return;
            continue;
        }
        if (count > 0 && (set[0].revents & ZAZ_POLL_READ) != 0) {
            char buffer[512];
            int got = ZAZ_SocketRecv(m_wakeReceive, buffer, sizeof buffer, 0);
            --count;
            if (got >= 4 && std::memcmp(buffer, "stop", 4) == 0) return;
        }
        progress_lock();
        if (count > 0) {
            DlnaEventList* lists[] = {&m_reads, &m_writes};
            for (DlnaEventList* list : lists) {
                int wanted = list == &m_reads ? ZAZ_POLL_READ : ZAZ_POLL_WRITE;
                for (DlnaEvent* e = list->head(); e != nullptr;) {
                    DlnaEvent* next = e->next;
                    if (e->pollIndex >= 0 && static_cast<size_t>(e->pollIndex) < set.size() &&
                        (set[static_cast<size_t>(e->pollIndex)].revents & (wanted | ZAZ_POLL_EXCEPTION)) != 0) {
                        list->remove(e);
                        e->pollIndex = -1;
                        addEventToReadyList(e);
                    }
                    e = next;
                }
            }
        }
        for (DlnaEvent* e = m_reads.head(); e != nullptr; e = e->next) e->pollIndex = -1;
        for (DlnaEvent* e = m_writes.head(); e != nullptr; e = e->next) e->pollIndex = -1;
        progress_unlock();
    }
}

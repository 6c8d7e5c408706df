/*
 * Turns calls from other threads into queued messages and handles them one at a time on the hub's
 * own thread. A service change leads to PMT registration, a PMT gives the AIT PID and opens a
 * filter, and the filter's sections build the sub-table that clients are told about. The PID,
 * service id and sub-table are changed on the hub's thread, under m_stateMutex, so that thread
 * reads them without the lock while others go through the locked getters. The client list has its
 * own mutex, and a further one is held while clients are being called. initialise must succeed
 * before the messages are worked on.
 */
#include "ait_hub/AitHub.h"

#include "ait_hub/AitPsi.h"
#include "utilities/QuoltTimer.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>
#include <new>

namespace {
QuoltTracer s_tracer("ait_hub/aithub", false);

// The initialised hub, for the console.
std::mutex g_runningLock;
// Guarded by g_runningLock. It is set as the last step of initialise and cleared as the first step
// of the destructor.
AitHub* g_running = nullptr;
}  // namespace

// The lock is held while body runs, so a destructor on another thread waits at its first step. The
// mutex is not recursive: body must neither call this again nor destroy the hub. It must also cope
// with a null hub.
void AitHub::withRunningHub(void (*body)(AitHub* hub, void* datum), void* datum) {
    std::lock_guard<std::mutex> hold(g_runningLock);
    body(g_running, datum);
}

namespace ait {

enum {
    kSectionReady = 0,
    kPmtUpdate = 1,
    kUpdateClient = 2,
    kServiceChange = 3,
    kExitThread = 4,
    kSectionTimeout = 5,
    kResultTimeout = 6,
    kTunerStatus = 7
};

// One struct serves all message types; the fields a type does not use keep their defaults.
struct Message {
    explicit Message(int t) : type(t) {}
    int type;
    // Given by post under the queue mutex; take compares it to merge the two queues into one
    // order.
    uint64_t sequence = 0;
    unsigned int pid = kNoPid;
    // Deleting the message does not give this back: that is done by AitHub::release, so a taken
    // message must end there.
    unsigned char* buffer = nullptr;  // a section manager's buffer (type 0)
    std::vector<unsigned char> pmt;   // type 1
    int serviceId = -1;
    AnyAitClient* client = nullptr;   // type 2
    int channelId = -1;
    int tunerIndex = -1;
    int status = 0;
};

}  // namespace ait

using ait::Message;

// Starts nothing. The flags set false here record which steps of initialise were done, so that the
// destructor undoes just those.
AitHub::AitHub(AnyAitBroadcast& broadcast)
    : m_broadcast(broadcast),
      m_threadId(),
      m_threadStarted(false),
      m_sequence(0),
      m_dropped(0),
      m_filter(nullptr),
      m_serviceId(-1),
      m_tunerIndex(-1),
      m_channelId(-1),
      m_lastStatus(100),
      m_filterActive(false),
      m_aitPid(ait::kNoPid),
      m_clientsUpdated(false),
      m_pmtRegistered(false),
      m_resultTimer(0),
      m_sectionTimer(0),
      m_sectionTimerRunning(false),
      m_timersStarted(false),
      m_listenersRegistered(false) {}

AitHub::~AitHub() {
    {
        // Comes first so that withRunningHub cannot hand out a hub whose parts are already being
        // taken down.
        std::lock_guard<std::mutex> hold(g_runningLock);
        if (g_running == this) g_running = nullptr;
    }
    if (m_listenersRegistered) m_broadcast.deregisterStatusListeners(this);
    if (m_timersStarted) {
        QuoltTimerDestroy(m_resultTimer);
        QuoltTimerDestroy(m_sectionTimer);
    }
    if (m_threadStarted) {
        // The exit goes through the queue that never drops, so it always arrives.
        post(new Message(ait::kExitThread));
        // Messages posted before the exit have lower sequence numbers, so they are still handled
        // before the thread ends.
        m_thread.waitForExit();
        m_thread.terminate();
    }
    // The registration flag and its tuner belong to the hub's thread, so they are read here after
    // that thread has ended.
    if (m_pmtRegistered) m_broadcast.deregisterForAllPmts(m_pmtTuner);
    // The timer service is left before the queues are emptied: its call-backs post under its lock.
    if (m_timersStarted) QuoltTimerTerminate();
    std::lock_guard<std::mutex> lock(m_queueMutex);
    // release hands section buffers back to m_sections, which still exists because members are
    // destroyed after this body.
    for (std::deque<Message*>* queue : {&m_sectionQueue, &m_controlQueue})
        for (Message* message : *queue) release(message);
    m_sectionQueue.clear();
    m_controlQueue.clear();
}

AitHub* createAitHubInstance(AnyAitBroadcast& broadcast) { return new (std::nothrow) AitHub(broadcast); }

// A failed step returns at once and leaves the earlier ones in place for the destructor to undo. A
// call after the thread has started returns false and changes nothing.
bool AitHub::initialise() {
    if (m_threadStarted) return false;
    if (!QuoltTimerInitialise()) return false;
    // Set before the timers are created, so that the destructor leaves the timer service even when
    // a creation fails.
    m_timersStarted = true;
    if (!QuoltTimerCreate(ResultTimeoutCallback, this, &m_resultTimer, QUOLT_TIMER_KEPT) ||
        !QuoltTimerCreate(AitSectionTimeoutCallback, this, &m_sectionTimer, QUOLT_TIMER_KEPT))
        return false;
    if (!m_sections.initialise(this)) return false;
    if (!m_thread.initialise(this, 0x4000, 2, "AitHub Thread")) return false;
    m_threadStarted = true;
    // Registered after the thread is started, so that reports from the broadcast find a thread
    // that empties the queues.
    if (!m_broadcast.registerStatusListeners(this)) return false;
    m_listenersRegistered = true;
    // The hub is published once all steps have succeeded, so the console does not meet a
    // half-initialised one.
    std::lock_guard<std::mutex> hold(g_runningLock);
    g_running = this;
    return true;
}

// Returns false for a client already listed. A new one is told the present state through a
// message, so the call comes on the hub's thread and not inside this method. If that message
// cannot be allocated the client stays listed and hears at the next tellAllClients.
bool AitHub::registerForUpdates(AnyAitClient& client) {
    {
        std::lock_guard<std::mutex> lock(m_hubMutex);
        if (std::find(m_clients.begin(), m_clients.end(), &client) != m_clients.end()) return false;
        m_clients.push_back(&client);
    }
    Message* message = new (std::nothrow) Message(ait::kUpdateClient);
    if (message) {
        message->client = &client;
        post(message);
    }
    return true;
}

// The client is erased first, so a walk that has not reached it skips it, and then the walk mutex
// is taken once to wait for a call already under way. On the hub's thread, as when a client leaves
// from inside aitUpdated, that mutex may already be held and taking it would deadlock. A caller on
// another thread must not hold a lock that aitUpdated needs.
bool AitHub::deregisterFromUpdates(AnyAitClient& client) {
    bool listed = false;
    {
        std::lock_guard<std::mutex> lock(m_hubMutex);
        VectorOfAitClientPtr::iterator it = std::find(m_clients.begin(), m_clients.end(), &client);
        if (it != m_clients.end()) {
            m_clients.erase(it);
            listed = true;
        }
    }
    // A walk in progress may still be telling this client: wait for its end (the hub's own thread
    // is the walk, or no walk runs).
    if (listed && !onHubThread()) std::lock_guard<std::mutex> walk(m_walkMutex);
    return listed;
}

// True means the request is queued; the answer comes later through aitUpdated, unless the client
// has left by then.
bool AitHub::requestAitUpdate(AnyAitClient& client) {
    if (!isListed(client)) return false;
    Message* message = new (std::nothrow) Message(ait::kUpdateClient);
    if (!message) return false;
    message->client = &client;
    return post(message);
}

void AitHub::sectionReady(unsigned int pid, unsigned char* section) {
    Message* message = new (std::nothrow) Message(ait::kSectionReady);
    if (!message) {
        // Without a message nothing would carry the buffer to release, so it is given back here.
        m_sections.releaseBuffer(section);
        return;
    }
    message->pid = pid;
    message->buffer = section;
    post(message);
}

void AitHub::pmtUpdated(int serviceId, const unsigned char* pmt, unsigned int length) {
    Message* message = new (std::nothrow) Message(ait::kPmtUpdate);
    if (!message) return;
    message->serviceId = serviceId;
    // Null or zero-length input leaves the vector empty, and onPmt ignores an empty PMT.
    if (pmt && length) message->pmt.assign(pmt, pmt + length);
    post(message);
}

void AitHub::serviceChanged(int channelId, int tunerIndex, int status) {
    Message* message = new (std::nothrow) Message(ait::kServiceChange);
    if (!message) return;
    // Looked up now, on the caller's thread, so the message carries the service the channel had
    // when the change was reported.
    message->serviceId = m_broadcast.serviceIdOf(channelId);
    message->channelId = channelId;
    message->tunerIndex = tunerIndex;
    message->status = status;
    post(message);
}

void AitHub::resultTimerFired() {
    Message* message = new (std::nothrow) Message(ait::kResultTimeout);
    if (message) post(message);
}

void AitHub::sectionTimerFired() {
    Message* message = new (std::nothrow) Message(ait::kSectionTimeout);
    if (message) post(message);
}

void AitHub::tunerStatusChanged(int tunerIndex, int status) {
    Message* message = new (std::nothrow) Message(ait::kTunerStatus);
    if (!message) return;
    message->tunerIndex = tunerIndex;
    message->status = status;
    post(message);
}

// The message belongs to the queue from here on: the hub's thread may have handled and deleted it
// before this returns, so callers must not touch it afterwards.
bool AitHub::post(Message* message) {
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        // Numbered under the same lock as the push, so numbers rise from front to back in each
        // queue, as take relies on.
        message->sequence = ++m_sequence;
        if (message->type != ait::kSectionReady) {
            m_controlQueue.push_back(message);
        } else if (m_sectionQueue.size() < ait::kSectionQueueCapacity) {
            m_sectionQueue.push_back(message);
        } else {
            ++m_dropped;
            message = nullptr;
        }
    }
    if (!message) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("section queue full: a section is dropped\n"));
        return false;
    }
    m_queueReady.notify_one();
    return true;
}

void AitHub::release(Message* message) {
    if (message->buffer) m_sections.releaseBuffer(message->buffer);
    delete message;
}

// The older head of the two queues.
Message* AitHub::take() {
    std::unique_lock<std::mutex> lock(m_queueMutex);
    m_queueReady.wait(lock, [this] { return !m_sectionQueue.empty() || !m_controlQueue.empty(); });
    // The control queue is chosen unless the section queue has the lower number. With a control
    // message 5 and a section 7 at the fronts, 5 goes first; with a section 3 it would be the
    // section. A section posted before a service change is thus handled before it.
    std::deque<Message*>* queue = &m_controlQueue;
    if (m_controlQueue.empty() ||
        (!m_sectionQueue.empty() && m_sectionQueue.front()->sequence < m_controlQueue.front()->sequence))
        queue = &m_sectionQueue;
    Message* message = queue->front();
    queue->pop_front();
    return message;
}

void AitHub::threadMain() {
    // Stored before any message is handled, so onHubThread is right by the time a client can be
    // called.
    m_threadId = pthread_self();
    for (;;) {
        Message* message = take();
        if (message->type == ait::kExitThread) {
            release(message);
            break;
        }
        handle(*message);
        // Released after handling, because onSection reads the section straight from the message's
        // buffer.
        release(message);
    }
    // The filter belongs to this thread, so it is cancelled here before the destructor goes on.
    closeFilter();
    // What is still queued is released by the destructor.
}

bool AitHub::onHubThread() const { return m_threadStarted && pthread_equal(m_threadId.load(), pthread_self()); }

void AitHub::handle(Message& message) {
    switch (message.type) {
        case ait::kSectionReady:
            onSection(message.pid, message.buffer);
            break;
        case ait::kPmtUpdate:
            onPmt(message.serviceId, message.pmt);
            break;
        case ait::kUpdateClient:
            if (message.client && isListed(*message.client)) {
                std::lock_guard<std::mutex> walk(m_walkMutex);
                // Checked again under the walk mutex: a client that left before this is skipped,
                // and one that leaves after it waits in deregisterFromUpdates until the call is
                // over.
                if (isListed(*message.client)) tellClient(*message.client);
            }
            break;
        case ait::kServiceChange:
            onServiceChange(message);
            break;
        case ait::kSectionTimeout:
            onSectionTimeout();
            break;
        case ait::kResultTimeout:
            // The timer may have fired and queued this message just before tellAllClients stopped
            // it; the flag makes such a late timeout harmless.
            if (m_clientsUpdated) break;
            trace_output(&s_tracer, 3, 1, 0,
                         trace_string("service %d: no result %u ms after the change began: clients told what there is\n",
                                      m_serviceId, unsigned(ait::kResultTimeoutMs)));
            tellAllClients();
            break;
        case ait::kTunerStatus:
            // A lock can come before the service is reported running. Registering now lets
            // registerForPmts find the work done later.
            if (message.status == ait::kLockSucceeded && !m_pmtRegistered && message.tunerIndex != -1) {
                if (m_broadcast.registerForAllPmts(message.tunerIndex, this)) {
                    m_pmtRegistered = true;
                    m_pmtTuner = message.tunerIndex;
                }
            } else if (message.status == ait::kLockLost) {
                reset();
            }
            break;
        default:
            break;
    }
}

void AitHub::onSection(unsigned int pid, unsigned char* buffer) {
    AitSection section(pid, buffer, SectionManager::kBufferSize);
    // Sections may still be queued from a filter since cancelled. They stop here because no filter
    // is active or because their PID is no longer the current one.
    if (!m_filterActive || !section.body() || !AitSubtable::isValidSection(section) || pid != m_aitPid ||
        section.tid() != ait::kAitTableId || section.applicationType() != ait::kHbbTvApplicationType)
        return;
    // The first accepted section ends the wait that openFilter began; the timer is not started
    // again for later ones.
    if (m_sectionTimerRunning) {
        QuoltTimerStop(m_sectionTimer);
        m_sectionTimerRunning = false;
    }
    // A sub-table once published is never changed (clients and the console read it on their own
    // threads): a section goes into a copy, which replaces it when the section was stored.
    ait::SubtableAddress address(m_aitPid, ait::kAitTableId, unsigned(m_channelId));
    AitSubtable* next = nullptr;
    if (m_subtable.isNull()) {
        next = new (std::nothrow) AitSubtable(address);
    } else if (m_subtable->isComplete() && m_subtable->subtableLevelVersioning()) {
        // The carousel repeats its sections. With version 3 complete, another section of version 3
        // ends here, while one of version 4 starts an empty sub-table.
        if (section.version() == m_subtable->version()) return;
        trace_output(&s_tracer, 3, 1, 0,
                     trace_string("AIT version %u replaces %u\n", section.version(), m_subtable->version()));
        next = new (std::nothrow) AitSubtable(address);
    } else {
        next = new (std::nothrow) AitSubtable(*m_subtable);
    }
    if (!next) return;
    // A refused section costs just the copy; the published sub-table stays as it was.
    if (!next->insert(section)) {
        delete next;
        return;
    }
    // This also publishes incomplete sub-tables, so while a new version is being gathered a client
    // that asks is told it is not complete. next stays valid below because m_subtable now holds it
    // and no other thread replaces it.
    setSubtable(CountedPointerOfAitSubtable(next));
    if (next->isComplete()) tellAllClients();
}

void AitHub::onPmt(int serviceId, const std::vector<unsigned char>& bytes) {
    trace_output(&s_tracer, 4, 1, 0, trace_string("PMT of service %d (current %d, %u bytes)\n", serviceId, m_serviceId,
                                                  unsigned(bytes.size())));
    // The registration covers all PMTs of the tuner, so those of other services are passed over,
    // as are PMTs still queued after a reset withdrew it.
    if (serviceId != m_serviceId || !m_pmtRegistered || bytes.empty()) return;
    ait::PMT pmt(bytes.data(), unsigned(bytes.size()));
    unsigned int pid = ait::kNoPid;
    for (ait::StreamIterator it = pmt.beginElementaryStreams(), end = pmt.endElementaryStreams(); it < end; ++it) {
        if ((*it).streamType() == ait::kAitStreamType) {
            pid = (*it).pid();
            break;
        }
    }
    if (pid == ait::kNoPid) {
        {
            std::lock_guard<std::mutex> lock(m_stateMutex);
            m_aitPid = ait::kNoPid;
        }
        // Having no AIT is a result too: telling the clients also stops the result timer.
        tellAllClients();
        return;
    }
    // A repeated PMT with the same PID must not disturb the open filter or the sections gathered
    // so far.
    if (pid == m_aitPid) return;
    trace_output(&s_tracer, 3, 1, 0, trace_string("service %d: AIT on PID 0x%X\n", serviceId, pid));
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        m_aitPid = pid;
    }
    // Starts from an empty sub-table so that sections from the new PID are not mixed with those of
    // the old one.
    setSubtable(CountedPointerOfAitSubtable(
        new (std::nothrow) AitSubtable(ait::SubtableAddress(pid, ait::kAitTableId, unsigned(m_channelId)))));
    closeFilter();
    openFilter();
}

void AitHub::onServiceChange(const Message& message) {
    trace_output(&s_tracer, 4, 1, 0, trace_string("channel %d (service %d) on tuner %d: status %d\n", message.channelId,
                                                  message.serviceId, message.tunerIndex, message.status));
    int previous = m_serviceId;
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        m_serviceId = message.serviceId;
    }
    // Several statuses may arrive for one service; the AIT and the filter are kept unless the
    // service id differs. reset withdraws the PMT registration from m_pmtTuner, so it does not
    // depend on the tuner stored below.
    if (message.serviceId != previous) reset();
    m_tunerIndex = message.tunerIndex;
    m_channelId = message.channelId;
    m_lastStatus = message.status;
    switch (message.status) {
        case ait::kChangeBegun:
            QuoltTimerStart(m_resultTimer, ait::kResultTimeoutMs);
            // Lets the result timeout act again for this change, until tellAllClients sets it.
            m_clientsUpdated = false;
            break;
        case ait::kChangeInterrupted:
            QuoltTimerStop(m_resultTimer);
            break;
        case ait::kServiceRunning:
            QuoltTimerStop(m_resultTimer);
            registerForPmts();
            break;
        default:
            break;
    }
}

// Does nothing when a tuner lock has already registered. After a refusal the flag stays false, so
// a later lock or running status tries again.
void AitHub::registerForPmts() {
    if (m_pmtRegistered) return;
    m_pmtRegistered = m_broadcast.registerForAllPmts(m_tunerIndex, this);
    if (m_pmtRegistered) m_pmtTuner = m_tunerIndex;
    trace_output(&s_tracer, 4, 1, 0, trace_string("PMTs of tuner %d for service %d: %s\n", m_tunerIndex, m_serviceId,
                                                  m_pmtRegistered ? "registered" : "refused"));
}

void AitHub::onSectionTimeout() {
    closeFilter();
    // The service has lost its AIT PID since the filter was opened, so there is nothing to ask for
    // again.
    if (m_aitPid == ait::kNoPid) return;
    trace_output(&s_tracer, 3, 1, 0, trace_string("no AIT section for 2 s: filter requested again\n"));
    openFilter();
}

void AitHub::openFilter() {
    m_filter = m_broadcast.requestFilter(m_tunerIndex, m_aitPid, ait::kAitTableId, -1, m_sections);
    if (!m_filter) return;
    m_filterActive = true;
    QuoltTimerStart(m_sectionTimer, ait::kSectionTimeoutMs);
    m_sectionTimerRunning = true;
}

// May be called with no filter open. Clearing the flag also makes onSection ignore sections of
// this filter that are still queued.
void AitHub::closeFilter() {
    if (!m_filterActive) return;
    m_broadcast.cancelFilter(m_filter);
    m_filter = nullptr;
    m_filterActive = false;
}

// Forgets what was learnt from the PMT but keeps service, tuner and channel. Clients are not told
// here. The PID and the sub-table are cleared under separate locks, so another thread may briefly
// see no PID beside the old sub-table.
void AitHub::reset() {
    closeFilter();
    if (m_pmtRegistered) {
        m_broadcast.deregisterForAllPmts(m_pmtTuner);
        m_pmtRegistered = false;
    }
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        m_aitPid = ait::kNoPid;
    }
    setSubtable(CountedPointerOfAitSubtable());
}

void AitHub::setSubtable(const CountedPointerOfAitSubtable& subtable) {
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_subtable = subtable;
}

// The caller holds m_walkMutex but not m_hubMutex, so the client may register, deregister or
// request an update from inside aitUpdated. The sub-table passed may be null when complete is
// false.
void AitHub::tellClient(AnyAitClient& client) {
    CountedPointerOfAitSubtable subtable = m_subtable;
    const bool complete = m_aitPid != ait::kNoPid && !subtable.isNull() && subtable->isComplete();
    client.aitUpdated(subtable, complete);
    if (complete)
        trace_output(&s_tracer, 3, 1, 0,
                     trace_string("a client was told service %d's AIT version %u\n", m_serviceId, subtable->version()));
    else
        trace_output(&s_tracer, 4, 1, 0, trace_string("a client was told service %d has no complete AIT\n", m_serviceId));
}

// Compares addresses. The lock is gone on return, so the answer holds through a call to the client
// just when m_walkMutex is held as well.
bool AitHub::isListed(AnyAitClient& client) {
    std::lock_guard<std::mutex> lock(m_hubMutex);
    return std::find(m_clients.begin(), m_clients.end(), &client) != m_clients.end();
}

void AitHub::tellAllClients() {
    VectorOfAitClientPtr clients;
    {
        std::lock_guard<std::mutex> lock(m_hubMutex);
        // Walking a copy lets clients change the list during their calls. One that registers
        // meanwhile is not in the copy but has its own message queued.
        clients = m_clients;
    }
    {
        std::lock_guard<std::mutex> walk(m_walkMutex);
        for (AnyAitClient* client : clients)
            if (isListed(*client)) tellClient(*client);
    }
    if (!m_clientsUpdated) {
        m_clientsUpdated = true;
        QuoltTimerStop(m_resultTimer);
    }
}

// The counted pointer is copied under the lock, so the caller's sub-table outlives a replacement
// by the hub.
CountedPointerOfAitSubtable AitHub::currentSubtable() const {
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_subtable;
}

unsigned int AitHub::aitPid() const {
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_aitPid;
}

int AitHub::currentServiceId() const {
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_serviceId;
}

unsigned int AitHub::droppedSections() const {
    // post changes the counter under this mutex; the cast is needed because the method is const
    // and the mutex is not mutable.
    std::lock_guard<std::mutex> lock(const_cast<std::mutex&>(m_queueMutex));
    return m_dropped;
}

void AitChannelChangeCallback(int channelId, int tunerIndex, int status, void* hub) {
    // The void pointer must have been made from an AitHub*. The hub has several bases, and a
    // pointer to one of them may have another address, which this cast would not correct.
    if (hub) static_cast<AitHub*>(hub)->serviceChanged(channelId, tunerIndex, status);
}

void TunerStatusCallback(int tunerIndex, int status, void* hub) {
    if (hub) static_cast<AitHub*>(hub)->tunerStatusChanged(tunerIndex, status);
}

void PMTChangedCallback(int serviceId, const unsigned char* pmt, unsigned int length, int, void* hub) {
    if (hub) static_cast<AitHub*>(hub)->pmtUpdated(serviceId, pmt, length);
}

void ResultTimeoutCallback(void* hub) {
    // initialise passes the hub as the timer's datum. The work is left to the hub's thread.
    if (hub) static_cast<AitHub*>(hub)->resultTimerFired();
}

void AitSectionTimeoutCallback(void* hub) {
    if (hub) static_cast<AitHub*>(hub)->sectionTimerFired();
}

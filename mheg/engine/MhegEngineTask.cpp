/*
 * Starts and stops the engine thread and carries the messages that drive it. The start prepares
 * the host-side objects and selects profile 0 before it creates the queues and the thread; the
 * thread runs the event loop and then releases most of what was made. Messages arrive through a
 * transition queue, which is looked at first, and an asynchronous queue backed by an overflow list
 * that preserves posting order. A task counter tells other threads how far the engine has come: 0
 * for none, 1 while starting or stopping, 2 while the loop may run. The stop lowers it, posts a
 * quit message, waits for the thread and then destroys the queues.
 */
#include "mheg/engine/MhegEngineTask.h"

#include "mheg/engine/EngineIdentity.h"
#include "mheg/engine/EntryField.h"
#include "mheg/engine/Group.h"
#include "mheg/engine/Link.h"
#include "utilities/QuoltTimer.h"

#include "ivra/diru/DiruNvm.h"
#include "ivra/diru/DiruServiceInformation.h"
#include "mheg/engine/EventData.h"
#include "mheg/engine/KeypressProcessor.h"
#include "mheg/engine/MHEGProfileManager.h"
#include "mheg/engine/MhegAlloc.h"
#include "mheg/engine/MhegEngineServices.h"
#include "mheg/engine/MhegEventLoop.h"
#include "mheg/host/MhegRamPersistentStorage.h"
#include "mheg/engine/MhegHostEntryPoints.h"
#include "mheg/engine/MhegMessageTypes.h"
#include "mheg/host/MhegFilesystemOwner.h"
#include "utilities/QuoltTracer.h"
#include "utilities/ZidadThread.h"

#include <atomic>

static QuoltTracer s_tracer("mheg_task", false);

namespace {

// Allocated with mheg_alloc and therefore released with the matching operator delete, never with
// plain delete.
struct OverflowNode {
    ZIDAD_Message message;
    OverflowNode* next;
};

std::atomic<DsmccInterface*> s_dsmcc{nullptr};
std::atomic<int> s_taskCounter{0};
std::atomic<int> s_engineState{0};
std::atomic<int> s_savedInputRegister{-1};
// The depths are kept beside the queues by sendCounted and takeFrom, so a queue used without those
// two would put them out of step.
std::atomic<unsigned> s_transitionDepth{0};
std::atomic<unsigned> s_asyncDepth{0};
std::atomic<unsigned> s_overflowDepth{0};

std::atomic<ZIDAD_MessageQueue*> s_transition{nullptr};
std::atomic<ZIDAD_MessageQueue*> s_async{nullptr};
ZIDAD_Semaphore s_quit = nullptr;
ZIDAD_Semaphore s_engine = nullptr;
ZIDAD_Semaphore s_applicationEnd = nullptr;
ZIDAD_Semaphore s_selectProfile = nullptr;
ZIDAD_Mutex s_keyMutex = nullptr;
ZIDAD_Mutex s_overflowMutex = nullptr;
// Read without the mutex by posters (a message may then go to the list as it empties; the order
// stays the same), so atomic.
std::atomic<OverflowNode*> s_overflowHead{nullptr};
// Null when the list is empty; a poster uses that to decide whether to link behind the tail or to
// set the head.
OverflowNode* s_overflowTail = nullptr;
int s_keysQueued = 0;
int s_keysToIgnore = 0;
bool s_firstSelection = true;
bool s_availabilityForced = false;
bool s_availabilitySignalled = false;
ZidadThread s_thread;
// Posters to the asynchronous queue are counted from finding the queue until their message is in
// it (or in the overflow list). The teardown closes it to new posters first, then waits for the
// count to fall to zero (a send waits at most 5 ms) before destroying both, so no poster sends
// into a queue being destroyed and a stream of posters cannot hold the teardown off.
std::atomic<bool> s_asyncClosing{false};
std::atomic<int> s_asyncPosters{0};

class AsyncPosting {
public:
    // A poster that finds the queue closing is not counted at all (posters then cannot keep the
    // count above zero between them); one that counted itself looks again.
    AsyncPosting() : m_counted(!s_asyncClosing.load()) {
        if (m_counted) s_asyncPosters.fetch_add(1);
        // The second look covers a teardown that sets the flag between the first look and the
        // count. Either the teardown sees this poster in the count and waits, or the poster sees
        // the flag and stays out.
        m_open = m_counted && !s_asyncClosing.load();
    }
    ~AsyncPosting() {
        // Goes by m_counted, not m_open: a poster that counted itself and then found the queue
        // closing still has to be subtracted, or the teardown would wait forever.
        if (m_counted) s_asyncPosters.fetch_sub(1);
    }
    bool open() const { return m_open; }

private:
    bool m_counted;
    bool m_open;
};

// Returns false for a missing queue or a send that did not succeed, with the count put back. The
// depth can briefly read one too high while a send is waiting.
bool sendCounted(ZIDAD_MessageQueue* queue, std::atomic<unsigned>& depth, const ZIDAD_Message* message, int timeoutMs) {
    if (queue == nullptr) return false;
    // Counted before the send, so that a taker never counts below zero.
    depth.fetch_add(1);
    if (ZIDAD_MessageSend(queue, message, timeoutMs) != 0) return true;
    depth.fetch_sub(1);
    return false;
}

void mhegEngineMain(void*);

}  // namespace

namespace mheg {

ZIDAD_MessageQueue* transitionQueue() { return s_transition; }
ZIDAD_MessageQueue* asyncQueue() { return s_async; }
ZIDAD_Semaphore engineSemaphore() { return s_engine; }
ZIDAD_Semaphore selectProfileSemaphore() { return s_selectProfile; }
ZIDAD_Semaphore quitSemaphore() { return s_quit; }
ZIDAD_Semaphore applicationEndSemaphore() { return s_applicationEnd; }
ZIDAD_Mutex keyMutex() { return s_keyMutex; }
ZIDAD_Mutex overflowMutex() { return s_overflowMutex; }
int& keysQueued() { return s_keysQueued; }
int& keysToIgnore() { return s_keysToIgnore; }
int savedInputRegister() { return s_savedInputRegister.load(); }
void setSavedInputRegister(int value) { s_savedInputRegister.store(value); }
bool& firstSelection() { return s_firstSelection; }
bool& availabilityForced() { return s_availabilityForced; }
bool& availabilitySignalled() { return s_availabilitySignalled; }
unsigned transitionDepth() { return s_transitionDepth.load(); }
unsigned asyncDepth() { return s_asyncDepth.load(); }
unsigned overflowDepth() { return s_overflowDepth.load(); }

bool takeFrom(ZIDAD_MessageQueue* queue, ZIDAD_Message& message, int timeoutMs) {
    if (queue == nullptr || ZIDAD_MessageGet(queue, &message, timeoutMs) == 0) return false;
    (queue == s_transition.load() ? s_transitionDepth : s_asyncDepth).fetch_sub(1);
    return true;
}

// Unlinks under the mutex but copies and frees afterwards, when the node can no longer be reached
// from the list.
bool takeOverflowHead(ZIDAD_Message& message) {
    if (s_overflowMutex == nullptr) return false;
    ZIDAD_MutexLock(s_overflowMutex);
    OverflowNode* head = s_overflowHead.load();
    if (head != nullptr) {
        s_overflowHead.store(head->next);
        // Without this the next poster would link its node behind one that is about to be freed.
        if (s_overflowHead.load() == nullptr) s_overflowTail = nullptr;
        s_overflowDepth.fetch_sub(1);
    }
    ZIDAD_MutexUnlock(s_overflowMutex);
    if (head == nullptr) return false;
    message = head->message;
    operator delete(head, mheg_alloc);
    return true;
}

}  // namespace mheg

// Above 1 means the thread has reached its loop and no stop has begun; at 1 the engine is still
// starting or already going down.
bool isMhegTaskRunning() { return s_taskCounter.load() > 1; }
int mhegTaskCounter() { return s_taskCounter.load(); }
DsmccInterface* getDsmccInterface() { return s_dsmcc.load(); }
int getEngineState() { return s_engineState.load(); }

bool isEngineRunning() { return getEngineState() == 2; }
void setEngineState(int state) { s_engineState.store(state); }

// The control task cleared the "pst://" folder: the store forgets its files on the engine thread.
void postStoreReset() {
    ZIDAD_Message message = {{MSG_PERSISTENT_STORE_RESET, 0, 0}};
    MHEG_PostEventMsg(message);
}

// Stops at the first failure and leaves what it has made in place; the caller then runs
// terminateMhegResources, which tests each handle for null.
bool initialiseMhegResources() {
    // The "ram://" store lives while the engine runs.
    if (!PS::init()) return false;
    DIRU_NvmSetStoreResetNotifier(&postStoreReset);
    s_quit = ZIDAD_SemaphoreCreate(0);
    if (s_quit == nullptr) return false;
    s_engine = ZIDAD_SemaphoreCreate(0);
    if (s_engine == nullptr) return false;
    s_applicationEnd = ZIDAD_SemaphoreCreate(0);
    if (s_applicationEnd == nullptr) return false;
    s_keyMutex = ZIDAD_MutexCreate();
    if (s_keyMutex == nullptr) return false;
    // Made before the asynchronous queue, because a poster that finds the queue may need this
    // mutex at once for the overflow list.
    s_overflowMutex = ZIDAD_MutexCreate();
    if (s_overflowMutex == nullptr) return false;
    s_async.store(ZIDAD_MessageQueueCreate(60));
    if (s_async.load() == nullptr) return false;
    s_asyncClosing.store(false);
    s_transition.store(ZIDAD_MessageQueueCreate(4));
    return s_transition.load() != nullptr;
}

// Serves both a normal stop and a start that failed halfway. It must run when the engine thread is
// not using these objects: MHEG_EngineStop ends the thread first.
void terminateMhegResources() {
    // Removed first, so that a store reset no longer posts through postStoreReset while the queues
    // are going away.
    DIRU_NvmSetStoreResetNotifier(nullptr);
    PS::close();
    if (s_engine != nullptr) ZIDAD_SemaphoreDestroy(s_engine);
    s_engine = nullptr;
    if (ZIDAD_MessageQueue* queue = s_transition.exchange(nullptr)) ZIDAD_MessageQueueDestroy(queue);
    s_transitionDepth.store(0);
    {
        // From here the overflow list can be emptied without its mutex, since no counted poster is
        // left once the wait below ends.
        s_asyncClosing.store(true);
        while (s_asyncPosters.load() != 0) ZIDAD_Sleep(1);
        if (ZIDAD_MessageQueue* queue = s_async.exchange(nullptr)) ZIDAD_MessageQueueDestroy(queue);
        s_asyncDepth.store(0);
        // Nodes left behind (a failed start) go with their list; their payloads were never taken.
        while (OverflowNode* head = s_overflowHead.load()) {
            s_overflowHead.store(head->next);
            operator delete(head, mheg_alloc);
        }
        s_overflowTail = nullptr;
        s_overflowDepth.store(0);
        if (s_overflowMutex != nullptr) ZIDAD_MutexDestroy(s_overflowMutex);
        s_overflowMutex = nullptr;
    }
    if (s_keyMutex != nullptr) ZIDAD_MutexDestroy(s_keyMutex);
    s_keyMutex = nullptr;
    if (s_applicationEnd != nullptr) ZIDAD_SemaphoreDestroy(s_applicationEnd);
    s_applicationEnd = nullptr;
    if (s_quit != nullptr) ZIDAD_SemaphoreDestroy(s_quit);
    s_quit = nullptr;
}

namespace {

// The channel unregisters its listener from the publisher, so it has to stop before the publisher
// is deleted. Called by the starting thread when the start fails and otherwise by the engine
// thread as its last act.
void releaseStartObjects() {
    mheg::stopInteractionChannel();
    delete mheg::autoboot_publisher;
    mheg::autoboot_publisher = nullptr;
    if (s_selectProfile != nullptr) ZIDAD_SemaphoreDestroy(s_selectProfile);
    s_selectProfile = nullptr;
}

// The whole life of the engine thread. If one of the services fails to initialise, the loop and
// its cleanup are skipped, but the owners, queues and start objects are still released below.
void mhegEngineMain(void*) {
    // The persistent store comes with a later part of the engine.
    bool ready = mheg::certificate_owner.initialise() && mheg::storage_owner.initialise() && mheg::resident_program_thread.initialise();
    if (ready) {
        // The group timers run on the timer service; every link and timer of a previous run is gone.
        bool timers = QuoltTimerInitialise();
        Group::initialiseGroupTimers();
        installMhegLinks();
        // Set just before the loop: MHEG_EngineStop waits for this value, and
        // MhegCommandThreadAdapter refuses commands until it is reached.
        s_taskCounter.store(2);
        event_processing_loop();
        Group::removeAllRemainingGroups();
        Group::initialiseGroupTimers();
        // Ends the timer service only if this run managed to start it.
        if (timers) QuoltTimerTerminate();
        KeypressProcessor::freeInstance();
        MHEGProfileManager::freeProfile();
        vremove();
        mheg::displayResources().destroy();
    }
    mheg::resident_program_thread.destroy();
    // What the resident programs' thread posted after the loop's last pass.
    discardEngineQueues();
    mheg::storage_owner.destroy();
    mheg::stream_player_owner.destroy();
    mheg::certificate_owner.destroy();
    mheg::filesystem_owner.destroy();
    if (isEngineOutOfMemory()) DIRU_ReportError(7, 0);
    // Counts down to zero with a pause after each step; from 1 that is one pass of 37 ms.
    // MHEG_EngineStart refuses to run while the counter is above zero.
    while (s_taskCounter.load() > 0) {
        s_taskCounter.fetch_sub(1);
        ZIDAD_Sleep(37);
    }
    releaseStartObjects();
}

}  // namespace

// Returns 1 when the thread has been started and 0 otherwise, including when an engine is already
// there. A 1 does not yet mean that the loop runs; isMhegTaskRunning tells that.
int MHEG_EngineStart(DsmccInterface* dsmcc) {
    if (s_thread.isStarted() || s_taskCounter.load() > 0) return 0;
    s_dsmcc.store(dsmcc);
    if (!mheg::displayResources().initialise()) return 0;
    initialiseEntryFieldCursors();
    if (!mheg::filesystem_owner.initialise()) return 0;
    s_selectProfile = ZIDAD_SemaphoreCreate(0);
    // The publisher must exist before startInteractionChannel, which attaches its listener to it.
    mheg::autoboot_publisher = s_selectProfile != nullptr ? new (mheg_alloc) MhegAutoBootPublisher : nullptr;
    if (mheg::autoboot_publisher == nullptr) {
        releaseStartObjects();
        return 0;
    }
    mheg::startInteractionChannel();
    bool selected = selectProfile(0);
    // Waited for before the result is examined, so selectProfile has to give the semaphore for a
    // failed selection too.
    ZIDAD_SemaphoreWait(s_selectProfile);
    if (!selected) {
        trace_output(&s_tracer, 1, 1, 0, trace_string("engine not started: profile 0 not selected\n"));
        MHEGProfileManager::freeProfile();
        releaseStartObjects();
        return 0;
    }
    resetEngineOutOfMemory();
    if (!initialiseMhegResources()) {
        terminateMhegResources();
        MHEGProfileManager::freeProfile();
        releaseStartObjects();
        return 0;
    }
    // Stored before the thread is started; afterwards it could overwrite the 2 that the thread
    // sets.
    s_taskCounter.store(1);
    if (!s_thread.initialise(&mhegEngineMain, nullptr, 8192, 1, "MHEG Event")) {
        ZIDAD_Message quit = {{MSG_ENGINE_QUIT, 0, 0}};
        PassMsgToTransitionQueue(&quit, 5);
        terminateMhegResources();
        s_taskCounter.store(0);
        MHEGProfileManager::freeProfile();
        releaseStartObjects();
        return 0;
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("engine started, profile %d\n", MHEGProfileManager::getProfileType()));
    return 1;
}

// Repeats the post until the transition queue has room, then blocks until s_quit is given. It
// needs a live loop to empty the queue, hence the hasFinished test in MHEG_EngineStop.
bool termMhegProcessing() {
    ZIDAD_Message quit = {{MSG_ENGINE_QUIT, 0, 0}};
    while (!PassMsgToTransitionQueue(&quit, 5)) ZIDAD_Sleep(10);
    ZIDAD_Sleep(10);
    ZIDAD_SemaphoreWait(s_quit);
    return true;
}

// Blocks the caller until the engine thread has ended. Without a started thread it just reports
// whether the counter is zero.
int MHEG_EngineStop() {
    if (!s_thread.isStarted()) return s_taskCounter.load() == 0;
    // The loop may not have set the counter yet; from 2 (or 1) it goes down by one.
    int counter = s_taskCounter.load();
    while (counter < 2 && !s_thread.hasFinished()) {
        ZIDAD_Sleep(1);
        counter = s_taskCounter.load();
    }
    // Going from 2 to 1 makes isMhegTaskRunning false at once: new commands are refused, and a
    // CommandWrapper still retrying its completion gives up instead of holding its thread.
    s_taskCounter.fetch_sub(1);
    if (!s_thread.hasFinished()) termMhegProcessing();
    // The thread has to be gone before the resources are destroyed, because its loop and final
    // cleanup use the queues.
    s_thread.terminate();
    s_taskCounter.store(0);
    terminateMhegResources();
    trace_output(&s_tracer, 3, 1, 0, trace_string("engine stopped\n"));
    return s_taskCounter.load() == 0;
}

// Has no overflow list behind it: when no room appears within the timeout the result is false, and
// the caller decides whether to retry.
bool PassMsgToTransitionQueue(ZIDAD_Message* message, int timeoutMs) {
    if (message == nullptr) return false;
    return sendCounted(s_transition, s_transitionDepth, message, timeoutMs);
}

// The unnamed timeout is ignored; a direct send waits up to 5 ms. On false the message was not
// stored, and whatever it points to still belongs to the caller.
bool PassMsgToAsyncEventQueue(ZIDAD_Message* message, int) {
    if (message == nullptr) return false;
    // Lives until the function returns, after the mutex is unlocked, so the teardown cannot
    // destroy the queue or the mutex while they are in use here.
    AsyncPosting posting;
    ZIDAD_MessageQueue* async = posting.open() ? s_async.load() : nullptr;
    if (async == nullptr) return false;
    // Sends directly only while the overflow list looks empty. Otherwise a new message would
    // overtake older ones still waiting in the list.
    if (s_overflowHead.load() == nullptr && sendCounted(async, s_asyncDepth, message, 5)) return true;
    // A list at its limit is treated as the engine running out of memory, which mhegEngineMain
    // reports when it ends.
    if (s_overflowDepth.load() >= mheg::kOverflowLimit) {
        engineOutOfMemory();
        return false;
    }
    OverflowNode* node = static_cast<OverflowNode*>(operator new(sizeof(OverflowNode), mheg_alloc));
    if (node == nullptr) return false;
    node->message = *message;
    node->next = nullptr;
    ZIDAD_MutexLock(s_overflowMutex);
    if (s_overflowTail != nullptr)
        s_overflowTail->next = node;
    else
        s_overflowHead.store(node);
    s_overflowTail = node;
    s_overflowDepth.fetch_add(1);
    ZIDAD_MutexUnlock(s_overflowMutex);
    return true;
}

bool isAsyncOverflow() { return s_overflowDepth.load() > 0; }

bool isAsyncQueueOpen() { return s_async.load() != nullptr; }

bool sendEngineEventToAsyncQueue(int value) {
    // The cast through uint32_t prevents sign extension where pointers are 64 bits wide: -1
    // travels as 0xFFFFFFFF.
    ZIDAD_Message message = {{MHEG_EVENT_ENGINE_EVENT, uintptr_t(uint32_t(value)), 0}};
    return PassMsgToAsyncEventQueue(&message);
}

// Responses 1 to 3 become engine events 201 to 203. Any other value posts nothing and counts as
// success.
bool sendICEventToAsyncQueue(int response) {
    switch (response) {
        case 1: return sendEngineEventToAsyncQueue(201);
        case 2: return sendEngineEventToAsyncQueue(202);
        case 3: return sendEngineEventToAsyncQueue(203);
        default: return true;
    }
}

// The data pointer travels in the message unchanged. If the post fails it remains the caller's to
// free, as sendToEngineEventQueue does.
bool sendDataToEngineEventQueue(unsigned target, int type, EngineEventData* data, int) {
    ZIDAD_Message message = {{uintptr_t(uint32_t(type)), reinterpret_cast<uintptr_t>(data), target}};
    return PassMsgToAsyncEventQueue(&message);
}

bool sendToEngineEventQueue(unsigned target, int type, int value, int) {
    EngineEventData* data = newIntegerEventData(value);
    if (data == nullptr) return false;
    if (sendDataToEngineEventQueue(target, type, data)) return true;
    freeEventData(data);
    return false;
}

bool sendKeypressMessage(ZIDAD_Message& message, bool counted) {
    if (!counted || s_keyMutex == nullptr) return PassMsgToTransitionQueue(&message, 5);
    // Held across both the send and the increment, so ignorExistingKeyboardInputs cannot run
    // between them and miss a key that is already in the queue.
    ZIDAD_MutexLock(s_keyMutex);
    bool sent = PassMsgToTransitionQueue(&message, 5);
    if (sent) ++s_keysQueued;
    ZIDAD_MutexUnlock(s_keyMutex);
    return sent;
}

void ignorExistingKeyboardInputs() {
    if (s_keyMutex == nullptr) return;
    ZIDAD_MutexLock(s_keyMutex);
    // Replaces the earlier number instead of adding to it: with three keys counted, calling this
    // twice still gives 3.
    s_keysToIgnore = s_keysQueued;
    ZIDAD_MutexUnlock(s_keyMutex);
}

// Packs the flags into one word: wait is 1 and restart is 2, so both give 3. With wait set, the
// caller then blocks until s_applicationEnd is given; without it, a full queue makes the call fail
// after 5 ms.
int eventProcessingTerminateApp(bool wait, bool restart) {
    ZIDAD_Message message = {{MSG_DSMCC_APP_END, uintptr_t((wait ? 1 : 0) | (restart ? 2 : 0)), 0}};
    if (!wait) return PassMsgToTransitionQueue(&message, 5) ? 1 : 0;
    if (!PassMsgToTransitionQueue(&message, -1)) return 0;
    ZIDAD_SemaphoreWait(s_applicationEnd);
    return 1;
}

// With a queue given, takes from that one alone. Otherwise it loops until a message comes, looking
// at the transition queue before the asynchronous one on each pass.
bool waitForMessage(ZIDAD_Message& message, ZIDAD_MessageQueue* queue) {
    if (queue != nullptr) return mheg::takeFrom(queue, message, -1);
    for (;;) {
        // In state 2 the transition queue is just polled, leaving the waiting to the asynchronous
        // queue. That wait is limited to 50 ms so that a transition message is noticed soon.
        int wait = getEngineState() == 2 ? 0 : 5;
        if (mheg::takeFrom(s_transition, message, wait)) return true;
        bool taken = mheg::takeFrom(s_async, message, 50);
        // Moves one overflow message into the queue per pass, even when a message was already
        // taken. With A and B queued and C in the list, A is taken and C goes in behind B.
        if (s_overflowHead.load() != nullptr) {
            ZIDAD_MutexLock(s_overflowMutex);
            OverflowNode* head = s_overflowHead.load();
            ZIDAD_Message copy = head != nullptr ? head->message : ZIDAD_Message{{0, 0, 0}};
            ZIDAD_MutexUnlock(s_overflowMutex);
            // The head stays linked until its copy is in the queue. A poster therefore still sees
            // a list that is not empty and appends to it, so it cannot slip in ahead. The mutex is
            // free during the send, which may wait.
            if (head != nullptr && sendCounted(s_async, s_asyncDepth, &copy, 5)) {
                ZIDAD_Message unlinked;
                mheg::takeOverflowHead(unlinked);
            }
        }
        if (taken) return true;
    }
}

#include "utilities/CallbackMonitor.h"

#include "utilities/AnyCallbackHandler.h"

CallbackMonitor::CallbackMonitor() : m_queue(nullptr), m_stackSize(0), m_priority(1) {}

CallbackMonitor::~CallbackMonitor() {
    if (m_queue != nullptr) {
        stop();
        ZIDAD_MessageQueueDestroy(m_queue);
        m_queue = nullptr;
    }
}

bool CallbackMonitor::initialise(const char* name, int queueLength, int stackSize,
                                 ZIDAD_TaskPriority priority) {
    if (queueLength < 0) return false;
    m_queue = ZIDAD_MessageQueueCreate(static_cast<unsigned>(queueLength));
    m_name = name;
    m_stackSize = stackSize;
    m_priority = priority;
    return m_queue != nullptr;
}

// Starts the monitor's thread. Without a queue there is nothing to wait on, so nothing starts;
// a monitor that already runs keeps its one thread.
bool CallbackMonitor::run() {
    if (m_queue == nullptr) return false;
    if (m_thread.isStarted() && !m_thread.hasFinished()) return true;
    m_thread.terminate();
    return m_thread.initialise(threadEntry, this, m_stackSize, m_priority,
                               m_name.isEmpty() ? nullptr : m_name.charArray());
}

// Posts the stop event and waits until the thread has ended. While the thread runs, the stop
// event waits for room in a full queue (the thread empties it); a monitor that never ran gets
// the event without waiting and has no thread to wait for.
void CallbackMonitor::stop() {
    if (m_queue == nullptr) return;
    const ZIDAD_Message stopMessage = {{StopCode, 0, 0}};
    if (m_thread.isStarted()) {
        while (!ZIDAD_MessageSend(m_queue, &stopMessage, 20)) {
            if (m_thread.hasFinished()) break;
        }
    } else {
        ZIDAD_MessageSend(m_queue, &stopMessage, 0);
    }
    m_thread.waitForExit();
}

bool CallbackMonitor::signalCallback(const ZIDAD_Message& message) {
    return ZIDAD_MessageSend(m_queue, &message, 0) != 0;
}

bool CallbackMonitor::signalCallbackWithin(const ZIDAD_Message& message, int timeoutMs) {
    if (m_queue == nullptr) return false;
    return ZIDAD_MessageSend(m_queue, &message, isRunning() ? timeoutMs : 0) == 1;
}

bool CallbackMonitor::isRunning() const { return m_thread.isStarted() && !m_thread.hasFinished(); }

void CallbackMonitor::threadEntry(void* self) { static_cast<CallbackMonitor*>(self)->threadLoop(); }

// The monitor's thread: hands each event to its handler until the stop event arrives.
void CallbackMonitor::threadLoop() {
    for (;;) {
        ZIDAD_Message message = {{0, 0, 0}};
        if (!ZIDAD_MessageGet(m_queue, &message, -1)) continue;
        if (message.word[0] == StopCode) return;
        if (message.word[1] != 0) {
            reinterpret_cast<AnyCallbackHandler*>(message.word[1])->handleCallback(message);
        }
    }
}

#include "utilities/PrioritisedCommandThread.h"

PrioritisedCommandThread::~PrioritisedCommandThread() {
    terminateAndWaitForExit();
    discardCommands(m_highPriorityQueue);
}

bool PrioritisedCommandThread::initialise(const char* name, ZIDAD_TaskPriority priority,
                                          int stackSize, int queueLength) {
    keepSettings(name, priority, stackSize);
    if (!m_queue.initialise(queueLength)) return false;
    if (!m_highPriorityQueue.initialise(queueLength)) return false;
    m_started = startThread();
    return m_started;
}

bool PrioritisedCommandThread::enqueueCommand(AnyCommand* cmd) {
    if (m_terminated.load()) {
        delete cmd;
        return false;
    }
    if (cmd == nullptr) return false;
    if (cmd->isHighPriority()) {
        if (!m_highPriorityQueue.sendTimeout(cmd, 0)) {
            delete cmd;
            return false;
        }
        // Wakes a thread that waits on the ordinary queue. When that queue is full the dummy is
        // refused, but then the thread has ordinary commands to take and sees cmd on its next
        // pass: cmd is queued and will run either way.
        AnyCommand* wakeUp = new DummyCommand;
        if (!m_queue.sendTimeout(wakeUp, 0)) delete wakeUp;
        return true;
    }
    if (!m_queue.sendTimeout(cmd, 0)) {
        delete cmd;
        return false;
    }
    return true;
}

void PrioritisedCommandThread::threadMain() {
    m_exitRequested.store(false);
    do {
        AnyCommand* cmd = static_cast<AnyCommand*>(m_highPriorityQueue.receiveTimeout(0));
        if (cmd == nullptr) cmd = static_cast<AnyCommand*>(m_queue.receive());
        if (cmd != nullptr) {
            cmd->execute();
            delete cmd;
        }
    } while (!m_exitRequested.load());
    // Whatever was queued behind the exit command, in either queue, is deleted unrun.
    discardCommands(m_queue);
    discardCommands(m_highPriorityQueue);
}

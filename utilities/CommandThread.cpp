#include "utilities/CommandThread.h"

void CommandThread::ExitThreadCommand::execute() { m_thread.requestExit(); }

CommandThread::CommandThread()
    : m_started(false), m_exitRequested(false), m_stackSize(0), m_priority(2), m_terminated(false) {}

CommandThread::~CommandThread() {
    terminateAndWaitForExit();
    // Commands that reached the queue after the thread emptied it, or that never ran because the
    // thread did not start, are deleted here rather than lost with the queue.
    discardCommands(m_queue);
}

void CommandThread::keepSettings(const char* name, ZIDAD_TaskPriority priority, int stackSize) {
    m_stackSize = stackSize;
    m_priority = priority;
    m_name = name;
}

bool CommandThread::startThread() {
    return m_thread.initialise(this, m_stackSize, m_priority,
                               m_name.isEmpty() ? nullptr : m_name.charArray());
}

bool CommandThread::initialise(const char* name, ZIDAD_TaskPriority priority, int stackSize,
                               int queueLength) {
    keepSettings(name, priority, stackSize);
    if (!m_queue.initialise(queueLength)) return false;
    m_started = startThread();
    return m_started;
}

bool CommandThread::enqueueCommand(AnyCommand* cmd) {
    if (m_terminated.load()) {
        delete cmd;
        return false;
    }
    if (cmd == nullptr) return false;
    cmd->breakExecution();
    if (!m_queue.send(cmd)) {
        delete cmd;
        return false;
    }
    return true;
}

bool CommandThread::requestExit() {
    m_exitRequested.store(true);
    return true;
}

void CommandThread::queueExitCommand() {
    AnyCommand* exitCommand = new ExitThreadCommand(*this);
    // The running thread makes room by taking commands; should it have ended already, nobody
    // will, and nobody needs the exit command either.
    while (!m_queue.sendTimeout(exitCommand, 20)) {
        if (!m_thread.isStarted() || m_thread.hasFinished()) {
            delete exitCommand;
            return;
        }
    }
}

bool CommandThread::terminateAndWaitForExit() {
    if (m_started) {
        queueExitCommand();
        m_thread.waitForExit();
        m_started = false;
    }
    m_thread.terminate();
    m_terminated.store(true);
    return true;
}

bool CommandThread::terminateAndWaitForTermination() {
    terminateAndWaitForExit();
    m_terminated.store(true);
    m_thread.terminate();
    return true;
}

bool CommandThread::restartTerminatedThread() {
    if (m_started || !m_queue.isInitialised()) return false;
    m_thread.terminate();
    if (!startThread()) return false;
    m_started = true;
    m_terminated.store(false);
    return true;
}

void CommandThread::threadMain() {
    m_exitRequested.store(false);
    do {
        AnyCommand* cmd = static_cast<AnyCommand*>(m_queue.receive());
        if (cmd != nullptr) {
            cmd->execute();
            delete cmd;
        }
    } while (!m_exitRequested.load());
    discardCommands(m_queue);
}

void CommandThread::discardCommands(ZidadPointerQueue& queue) {
    while (AnyCommand* cmd = static_cast<AnyCommand*>(queue.receiveTimeout(0))) delete cmd;
}

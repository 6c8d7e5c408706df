#include "utilities/Active.h"

bool Active::run(const char* name, ZIDAD_TaskPriority priority, int stackSize) {
    if (m_thread.isStarted()) return true;
    m_stackSize = stackSize;
    m_priority = priority;
    m_name = quolt::String(name != nullptr ? name : "");
    m_running = m_thread.initialise(this, stackSize, priority, m_name.charArray());
    return m_running;
}

bool Active::waitForThreadExit() {
    if (!m_running) return false;
    m_thread.waitForExit();
    return true;
}

bool Active::setPriority(ZIDAD_TaskPriority priority) { return m_thread.setPriority(priority) == 0; }

bool Active::waitForThreadTermination() {
    if (m_running) {
        m_thread.terminate();
        m_running = false;
    }
    return false;
}

bool Active::restartTerminatedThread() {
    if (m_thread.isStarted()) return m_running;
    if (!m_thread.initialise(this, m_stackSize, m_priority, m_name.charArray())) return m_running;
    m_running = true;
    return true;
}

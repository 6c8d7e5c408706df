#include "utilities/QuoltTask.h"

#include <climits>

QuoltTask::QuoltTask(const char* name, unsigned stackSize, ZIDAD_TaskPriority priority)
    : m_name(name), m_stackSize(stackSize), m_priority(priority), m_terminateRequested(false),
      m_started(false) {}

QuoltTask::~QuoltTask() { requestTerminateAndWait(); }

bool QuoltTask::run() {
    if (m_started) return true;
    int stackSize = m_stackSize > unsigned(INT_MAX) ? INT_MAX : static_cast<int>(m_stackSize);
    m_started = m_thread.initialise(this, stackSize, m_priority, m_name);
    return m_started;
}

void QuoltTask::requestTerminateAndWait() {
    requestTerminate();
    m_thread.terminate();
}

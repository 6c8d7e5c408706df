#include "utilities/Active.h"

bool Active::run(const char* name, ZIDAD_TaskPriority priority, int stackSize) {
    if (m_thread.isStarted()) return true;
    return m_thread.initialise(this, stackSize, priority, name);
}

void Active::waitForThreadExit() { m_thread.waitForExit(); }

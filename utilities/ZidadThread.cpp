#include "utilities/ZidadThread.h"

namespace {

// The entry function of a thread started on a ZidadThreadTarget.
void runTarget(void* arg) { static_cast<ZidadThreadTarget*>(arg)->threadMain(); }

unsigned stackBytes(int stackSize) { return stackSize > 0 ? static_cast<unsigned>(stackSize) : 0u; }

}  // namespace

bool ZidadThread::initialise(void (*entry)(void*), void* arg, int stackSize,
                             ZIDAD_TaskPriority priority, const char* name) {
    m_handle = ZIDAD_ThreadCreate(entry, arg, stackBytes(stackSize), priority, name);
    return m_handle != nullptr;
}

bool ZidadThread::initialise(ZidadThreadTarget* target, int stackSize, ZIDAD_TaskPriority priority,
                             const char* name) {
    if (target == nullptr) return false;
    return initialise(runTarget, target, stackSize, priority, name);
}

int ZidadThread::setPriority(ZIDAD_TaskPriority priority) {
    if (m_handle == nullptr) return -1;
    return ZIDAD_ThreadSetPriority(m_handle, priority);
}

void ZidadThread::waitForExit() { ZIDAD_ThreadWaitForExit(m_handle); }

void ZidadThread::terminate() {
    if (m_handle != nullptr) {
        ZIDAD_ThreadDelete(m_handle);
        m_handle = nullptr;
    }
}

#include "utilities/ZidadSemaphore.h"

bool ZidadSemaphore::initialise(unsigned initialCount) {
    m_handle = ZIDAD_SemaphoreCreate(initialCount);
    return m_handle != nullptr;
}

bool ZidadSemaphore::wait() { return m_handle != nullptr && ZIDAD_SemaphoreWait(m_handle) == 0; }

bool ZidadSemaphore::waitTimeout(unsigned timeoutMs) {
    return m_handle != nullptr && ZIDAD_SemaphoreWaitTimeout(m_handle, timeoutMs) != 0;
}

bool ZidadSemaphore::signal() { return m_handle != nullptr && ZIDAD_SemaphoreSignal(m_handle) == 0; }

void ZidadSemaphore::terminate() {
    if (m_handle != nullptr) {
        ZIDAD_SemaphoreDestroy(m_handle);
        m_handle = nullptr;
    }
}

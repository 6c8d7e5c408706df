#include "utilities/ZidadMutex.h"

bool ZidadMutex::initialise() {
    if (m_handle == nullptr) m_handle = ZIDAD_MutexCreate();
    return m_handle != nullptr;
}

void ZidadMutex::terminate() {
    if (m_handle != nullptr) {
        ZIDAD_MutexDestroy(m_handle);
        m_handle = nullptr;
    }
}

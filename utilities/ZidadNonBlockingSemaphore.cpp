#include "utilities/ZidadNonBlockingSemaphore.h"

namespace {
const ZIDAD_Message kUnit = {{1, 0, 0}};
}

bool ZidadNonBlockingSemaphore::initialise(unsigned maximum, unsigned initialCount) {
    if (initialCount > maximum) return false;
    if (maximum > 0x7FFFFFFFu || !m_units.initialise(static_cast<int>(maximum))) return false;
    m_initialised = true;
    for (unsigned i = 0; i < initialCount; ++i) m_units.sendTimeout(kUnit, 0);
    return true;
}

bool ZidadNonBlockingSemaphore::wait(int timeoutMs) {
    if (!m_initialised) return false;
    ZIDAD_Message unit;
    return m_units.receiveTimeout(unit, timeoutMs);
}

bool ZidadNonBlockingSemaphore::signal() {
    if (!m_initialised) return false;
    return m_units.send(kUnit);
}

void ZidadNonBlockingSemaphore::terminate() {
    if (m_initialised) {
        m_units.terminate();
        m_initialised = false;
    }
}

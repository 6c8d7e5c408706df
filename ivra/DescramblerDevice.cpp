/*
 * Holds the lock across the preparation, so simultaneous callers cannot both prepare; after a
 * success, value is ignored.
 */
#include "ivra/DescramblerDevice.h"

bool DescramblerDevice::initialise(int value) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_prepared) return true;
    if (m_prepare == nullptr) return false;
    const uint32_t configuration[2] = {static_cast<uint32_t>(value), 6};
    m_prepared = m_prepare(configuration);
    return m_prepared;
}

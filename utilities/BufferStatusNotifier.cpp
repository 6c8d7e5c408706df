#include "utilities/BufferStatusNotifier.h"

namespace quolt {

bool BufferStatusNotifier::initialise() { return m_mutex.initialise(); }

void BufferStatusNotifier::notifySpaceAvailable(AnyBufferStatusClient& client, unsigned amount) {
    if (!m_mutex.isInitialised()) return;
    ZidadMutexLock lock(m_mutex);
    m_request = SpaceAvailableRequest(&client, amount);
}

void BufferStatusNotifier::bufferStatus(unsigned used, unsigned free) {
    if (!m_mutex.isInitialised()) return;
    ZidadMutexLock lock(m_mutex);
    if (!m_request.isValid() || free < m_request.amount) return;
    // Called under the lock so that a request made meanwhile cannot be answered twice.
    m_request.client->bufferStatus(used, free);
    m_request = SpaceAvailableRequest();
}

}  // namespace quolt

/*
 * Keeps a list of listener pointers and hands each raw section to them one after the other. One
 * mutex covers registering, removing and delivering, so the list cannot change halfway through a
 * delivery, and a removal from another thread waits until the delivery is over.
 */
#include "ivra/relatedcontent/RCTSectionPublisher.h"

#include "ivra/relatedcontent/AnyRCTSectionListener.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>

namespace {

QuoltTracer s_tracer("ivra/RCTSectionPublisher", false);

}  // namespace

RCTSectionPublisher::RCTSectionPublisher() { m_mutex.initialise(); }

bool RCTSectionPublisher::registerListener(AnyRCTSectionListener* listener) {
    ZidadMutexLock lock(m_mutex);
    // Null is refused like a duplicate, so rctSection can call through each entry unchecked.
    if (listener == nullptr || std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end()) return false;
    m_listeners.push_back(listener);
    return true;
}

bool RCTSectionPublisher::deregisterListener(AnyRCTSectionListener* listener) {
    ZidadMutexLock lock(m_mutex);
    auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it == m_listeners.end()) return false;
    m_listeners.erase(it);
    return true;
}

void RCTSectionPublisher::rctSection(int tuner, unsigned int pid, int serviceId, int version, const void* data, unsigned int length) {
    ZidadMutexLock lock(m_mutex);
    for (AnyRCTSectionListener* listener : m_listeners) listener->rctSection(tuner, pid, serviceId, version, data, length);
}

#include "slx/guide/ServiceEventList.h"

void ServiceEventList::setEventList(ServiceEvent* events, unsigned count) {
    if (events == m_events) return;
    delete[] m_events;
    m_events = events;
    m_count = events != nullptr ? count : 0;
}

const ServiceEvent* ServiceEventList::getEvent(unsigned i) const {
    static const ServiceEvent empty;
    if (m_events == nullptr || i >= m_count) return &empty;
    return &m_events[i];
}

// ServiceEventList: the events a schedule query found, as one owned array. An index at or past
// the end gives a shared empty event (never modified).
#ifndef SLX_SERVICEEVENTLIST_H
#define SLX_SERVICEEVENTLIST_H

#include "slx/guide/ServiceEvent.h"

class ServiceEventList {
public:
    ServiceEventList() : m_events(nullptr), m_count(0) {}
    ~ServiceEventList() { delete[] m_events; }

    // Destroys the events held so far and takes the array (allocated with new[]).
    void setEventList(ServiceEvent* events, unsigned count);
    const ServiceEvent* getEvent(unsigned i) const;
    unsigned numberOfEvents() const { return m_count; }

private:
    ServiceEventList(const ServiceEventList&) = delete;
    ServiceEventList& operator=(const ServiceEventList&) = delete;

    ServiceEvent* m_events;
    unsigned m_count;
};

#endif

// EventWindow: a time range over a set of services, as the programme guide's event window
// keeper asks for the events it keeps.
#ifndef SLX_EVENTWINDOW_H
#define SLX_EVENTWINDOW_H

#include "utilities/BasicArrays.h"
#include "utilities/DateTime.h"

class EventWindow {
public:
    EventWindow() : m_start(0u), m_duration(0) {}

    void setTimeRange(const DateTime& start, unsigned duration) {
        m_start = start;
        m_duration = duration;
    }
    // Appends a service id.
    void addService(int id) { m_services.push_back(id); }
    void clearServices() { m_services.clear(); }
    const ArrayOfInt& services() const { return m_services; }
    const DateTime& startTime() const { return m_start; }
    unsigned duration() const { return m_duration; }

private:
    DateTime m_start;
    unsigned m_duration;
    ArrayOfInt m_services;
};

#endif

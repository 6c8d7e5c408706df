// EventUpdateMessage (message 7): the now/next or schedule cache tells the control task that the
// events of a service changed: the service handle and the kind of change (0 present event, 1
// following event, 2 schedule).
#ifndef SLX_EVENTUPDATEMESSAGE_H
#define SLX_EVENTUPDATEMESSAGE_H

#include "utilities/AnyMessage.h"

class EventUpdateMessage : public AnyMessage {
public:
    enum { TYPE = 7 };
    enum EventType { NOW = 0, NEXT = 1, SCHEDULE = 2 };

    EventUpdateMessage(int serviceHandle, int eventType) : m_serviceHandle(serviceHandle), m_eventType(eventType) {}

    int type() const override { return TYPE; }
    int serviceHandle() const { return m_serviceHandle; }
    int eventType() const { return m_eventType; }

private:
    int m_serviceHandle;
    int m_eventType;
};

#endif

// UIDvrEventActions: what the menus may do with one broadcast event in a receiver with recording.
// This plain form knows of no recording and no booking made from another broadcast of the same
// programme; a recording profile that books by programme derives from it and answers from its
// bookings.
#ifndef APP_UIDVREVENTACTIONS_H
#define APP_UIDVREVENTACTIONS_H

class ServiceEvent;

class UIDvrEventActions {
public:
    virtual ~UIDvrEventActions() {}
    // Whether the event of the service is being recorded.
    virtual bool isBeingRecorded(int, const ServiceEvent&) const { return false; }
    // Whether the event's programme is already booked from another broadcast.
    virtual bool isScheduledElsewhere(int, const ServiceEvent&) const { return false; }
};

#endif

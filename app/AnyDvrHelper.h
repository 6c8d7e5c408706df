// AnyDvrHelper: what the menus ask the application's recording helper. A receiver without
// recording has none (DemoApp::dvrHelper() is null), and then no service has a timer and no event
// is booked.
#ifndef APP_ANYDVRHELPER_H
#define APP_ANYDVRHELPER_H

class IVRAReminder;
class ServiceEvent;
class UIDvrEventActions;

class AnyDvrHelper {
public:
    virtual ~AnyDvrHelper() {}
    // Whether a recording timer is set for the service (a service-list index).
    virtual bool isRecordingScheduledForService(int service) = 0;
    // Whether the record key is offered.
    virtual bool isRecordKeyEnabled() const = 0;
    // Whether a reminder or recording is set for the event (as a reminder record, or as service
    // handle and EIT event id); `reminderId` is then its reminder's id.
    virtual bool isEventAlreadyScheduled(const IVRAReminder& reminder, int& reminderId) = 0;
    virtual bool isEventAlreadyScheduled(int serviceHandle, int eventId, int& reminderId) = 0;
    // The record key on an event of a service: books it, or after confirmation removes the booking
    // it has; true when the bookings changed.
    virtual bool recordPressedOnEvent(int serviceHandle, const ServiceEvent& event, bool bookingFlag) = 0;
    // What may be done with one event (never null while the helper exists).
    virtual UIDvrEventActions* getDvrEventActions() const = 0;
};

#endif

// AnyBookingSystemController: the DVR controller of the recording profile as the booking side
// sees it: present/following updates handed to its thread, and the booking system it ticks.
#ifndef BOOKING_SYSTEM_ANYBOOKINGSYSTEMCONTROLLER_H
#define BOOKING_SYSTEM_ANYBOOKINGSYSTEMCONTROLLER_H

class AnyBookingSystem;
struct BookingEitUpdate;

class AnyBookingSystemController {
public:
    virtual ~AnyBookingSystemController() {}
    // Takes the update; false (update destroyed) when it could not be queued.
    virtual bool onEitUpdate(BookingEitUpdate* update) = 0;
    virtual void registerWithDvrModule(AnyBookingSystem* bookingSystem) = 0;
};

#endif

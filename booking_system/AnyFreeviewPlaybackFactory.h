// AnyFreeviewPlaybackFactory: the recording profile's factory as the UI application sees it: it
// starts the booking system with the application's UI glue once the recording drive is up, and
// makes the booking system and the UI's CRID location provider at start-up.
#ifndef BOOKING_SYSTEM_ANYFREEVIEWPLAYBACKFACTORY_H
#define BOOKING_SYSTEM_ANYFREEVIEWPLAYBACKFACTORY_H

class AnyBookingSystemUIApp;
class BookingSystem;
namespace FreeviewPlayback {
class CridLocationProvider;
}

class AnyFreeviewPlaybackFactory {
public:
    virtual ~AnyFreeviewPlaybackFactory() {}
    // Starts the booking system with the UI; whether it runs afterwards.
    virtual bool initialise(AnyBookingSystemUIApp* ui) = 0;
    virtual BookingSystem* createBookingSystem() = 0;
    virtual FreeviewPlayback::CridLocationProvider* createCridLocationProvider() = 0;
};

#endif

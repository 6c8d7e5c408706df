// AnyBookingSystem: the booking engine of the recording profile as the DVR controller, the
// location data source and the UI reach it. The controller's thread delivers the one-minute
// tick and the present/following updates; the DVR reports recording starts and ends; the data
// source's house-keeping asks for a location resolution pass when a booked CRID gained
// broadcasts (the request takes effect on the next tick).
#ifndef BOOKING_SYSTEM_ANYBOOKINGSYSTEM_H
#define BOOKING_SYSTEM_ANYBOOKINGSYSTEM_H

#include "booking_system/BookingEitUpdate.h"
#include "booking_system/BookingInfo.h"

class AnyLocationDataSource;
class IVRAReminder;

class AnyBookingSystem {
public:
    virtual ~AnyBookingSystem() {}
    virtual bool dvrNotifiesRecordingStarted(IVRAReminder& reminder, int recordingId) = 0;
    virtual bool dvrNotifiesSuccessfulRecording(int recordingId) = 0;
    virtual bool dvrNotifiesUnsuccessfulRecording(int recordingId) = 0;
    // True for a recording the DVR must leave alone.
    virtual bool isCarousel(int recordingId) = 0;
    virtual void processEITMessage(BookingEitUpdate& update) = 0;
    // The one-minute tick, on the DVR controller's thread.
    virtual void onBookingSystemTimer() = 0;
    virtual AnyLocationDataSource* locationDataSourceIF() = 0;
    // Appends every booking's information; internal calls leave the interrupt flag alone.
    virtual void getVisibleBookingInfo(ArrayOfBookingInfo& infos, bool internal) = 0;
    virtual bool isLocationResolutionScheduled() = 0;
    // Asks for a location resolution pass on the next tick.
    virtual bool scheduleLocationResolution() = 0;
    // Deletes the booking that holds the reminder; false when none does (by default none).
    virtual bool deleteBookingByReminderId(int) { return false; }
};

#endif

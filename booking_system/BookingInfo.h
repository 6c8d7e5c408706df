// BookingInfo: what the booking system tells of one booking: its CRID and texts, the reminder ids
// of every broadcast it has scheduled, its status, whether it is a series (repeating) booking and
// the user flags of the profile's UI.
#ifndef BOOKING_SYSTEM_BOOKINGINFO_H
#define BOOKING_SYSTEM_BOOKINGINFO_H

#include "utilities/UString.h"

#include <vector>

struct BookingInfo {
    UString crid;
    UString name;
    UString description;
    std::vector<int> reminderIds;
    int status = 0;  // a Booking::BookingStatus
    bool repeating = false;
    int userFlags = 0;
};

typedef std::vector<BookingInfo> ArrayOfBookingInfo;

#endif

// BookingEitUpdate: one present/following event as the booking system follows running status:
// the event's ids, whether it runs (running status 4), its name, short text and genre, and when
// the update was made (UTC). Whoever holds it last destroys it.
#ifndef BOOKING_SYSTEM_BOOKINGEITUPDATE_H
#define BOOKING_SYSTEM_BOOKINGEITUPDATE_H

#include "utilities/DateTime.h"
#include "utilities/UString.h"

struct BookingEitUpdate {
    int originalNetworkId = -1;
    int transportStreamId = -1;
    int serviceId = -1;
    int eventId = 0;
    bool presentFollowing = true;
    bool running = false;
    UString name;
    UString text;
    unsigned short genre = 0;
    DateTime time;
    int recordingId = 0;
};

#endif

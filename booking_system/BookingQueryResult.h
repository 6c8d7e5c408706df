// BookingQueryResult: one booking behind a transmission, as the profile's UI asks for it: the
// booking's id, whether it is firm (priority 1, shown, showing content) or only speculative, its
// priority and options, the broadcast's actual start and duration, and the recording's recorded
// seconds and size (0 when asked by reminder).
#ifndef BOOKING_SYSTEM_BOOKINGQUERYRESULT_H
#define BOOKING_SYSTEM_BOOKINGQUERYRESULT_H

#include "utilities/DateTime.h"

#include <cstdint>
#include <vector>

struct BookingQueryResult {
    BookingQueryResult(int id, bool isFirm, uint8_t bookingPriority, bool showsContent, const DateTime& start, unsigned duration,
                       int maxMissedSeconds, int recordedSeconds, int recordedKb)
        : bookingId(id),
          firm(isFirm),
          priority(bookingPriority),
          showContent(showsContent),
          broadcastStart(start),
          broadcastDuration(duration),
          maxMissedDurationSecs(maxMissedSeconds),
          durationSecs(recordedSeconds),
          sizeKb(recordedKb) {}

    int bookingId;
    bool firm;
    uint8_t priority;
    bool showContent;
    DateTime broadcastStart;
    unsigned broadcastDuration;
    int maxMissedDurationSecs;
    int durationSecs;
    int sizeKb;
};

typedef std::vector<BookingQueryResult> ArrayOfBookingQueryResult;

#endif

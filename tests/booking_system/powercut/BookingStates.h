// The state of a booking object as the power-cut journal records it.
#ifndef TESTS_BOOKING_SYSTEM_POWERCUT_BOOKINGSTATES_H
#define TESTS_BOOKING_SYSTEM_POWERCUT_BOOKINGSTATES_H

#include "booking_system/Booking.h"
#include "booking_system/Content.h"
#include "booking_system/TxInstance.h"

#include <string>

namespace bookingpowercut {

// Joins name and status with a bar, so "First" with status 1 gives "First|1". The power-cut child
// spells this form out by hand for new objects, so both must change together.
inline std::string stateOf(const Booking& b) { return std::string(b.getBookingNameReference().charArray()) + "|" + std::to_string(b.getStatus()); }
inline std::string stateOf(const Content& c) {
    return std::string(c.getCridReference().charArray()) + "|" + std::to_string(c.getSizeParentCridHeriachy());
}
// Appends one reminder id per event, in order: "Film" with two events at -1 gives "Film|-1|-1".
inline std::string stateOf(const TxInstance& t) {
    std::string s = t.getNameReference().charArray();
    for (const TxInstance::Event& e : t.events()) s += "|" + std::to_string(e.reminderId);
    return s;
}

}  // namespace bookingpowercut

#endif

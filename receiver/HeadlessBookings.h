// HeadlessBookings: what the playback UI's booking screens do, on a receiver that runs without
// them: console commands that book a programme or a series by its CRID through the recording
// profile's booking system, and tell what a booking has scheduled.
//   "BOOK <crid>"      books the CRID (priority 1: resolved in the call where the schedule names
//                      it), then answers as "BOOKINFO" does
//   "BOOKCANCEL <crid>" cancels the booking, its reminders and its recordings (one in progress
//                      stopped, then erased)
//   "BOOKINFO <crid>"  the booking's status, whether it is a series, and one line per reminder
//                      (service handle, event id, start and end in UTC seconds), then
//                      "BOOKINFO end"
// Each answer is a message line ("#*" first). Until the booking system runs (the recording drive
// is up) they say so and do nothing.
#ifndef RECEIVER_HEADLESSBOOKINGS_H
#define RECEIVER_HEADLESSBOOKINGS_H

class FreeviewPlaybackPlugin;

class HeadlessBookings {
public:
    // Registers the commands over the recording profile (which outlives the console); false when
    // the console refuses one.
    static bool registerCommands(FreeviewPlaybackPlugin& profile);
};

#endif

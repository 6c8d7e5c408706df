// ApplicationRecording: whether the menu application records the viewer's reminders itself (its
// DVR helper and tuner manager). While it does, the headless recording of booked reminders stands
// down, so that one reminder is recorded once. Whether the application's DVR helper drives the
// recording profile's booking system (its UI glue, its reminders): set by the application before
// the set-top's plug-ins start, so that the profile's plug-in makes no headless helper of its own.
// Any thread.
#ifndef IVRA_APPLICATIONRECORDING_H
#define IVRA_APPLICATIONRECORDING_H

namespace ApplicationRecording {

void setRecordsReminders(bool on);
bool recordsReminders();
void setDrivesBookings(bool on);
bool drivesBookings();

}  // namespace ApplicationRecording

#endif

// ApplicationRecording: whether the menu application records the viewer's reminders itself (its
// DVR helper and tuner manager). While it does, the headless recording of booked reminders stands
// down, so that one reminder is recorded once. Any thread.
#ifndef IVRA_APPLICATIONRECORDING_H
#define IVRA_APPLICATIONRECORDING_H

namespace ApplicationRecording {

void setRecordsReminders(bool on);
bool recordsReminders();

}  // namespace ApplicationRecording

#endif

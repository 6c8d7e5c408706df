/*
 * Holds two independent process-wide flags, both false until set; being atomic, they need no lock
 * between the threads that set and read them.
 */
#include "ivra/ApplicationRecording.h"

#include <atomic>

namespace {

std::atomic<bool> s_recordsReminders{false};
std::atomic<bool> s_drivesBookings{false};

}  // namespace

namespace ApplicationRecording {

void setRecordsReminders(bool on) { s_recordsReminders.store(on); }

bool recordsReminders() { return s_recordsReminders.load(); }

void setDrivesBookings(bool on) { s_drivesBookings.store(on); }

bool drivesBookings() { return s_drivesBookings.load(); }

}  // namespace ApplicationRecording

#include "ivra/ApplicationRecording.h"

#include <atomic>

namespace {

std::atomic<bool> s_recordsReminders{false};

}  // namespace

namespace ApplicationRecording {

void setRecordsReminders(bool on) { s_recordsReminders.store(on); }

bool recordsReminders() { return s_recordsReminders.load(); }

}  // namespace ApplicationRecording

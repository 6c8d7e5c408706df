#include "app/DvrPresentationHelper.h"

#include "app/servicelistviews/AnyTunerManager.h"
#include "slx/guide/IVRAReminderManager.h"

bool DvrPresentationHelper::shouldRecordingIndicatorBeDisplayed(int serviceIndex) const {
    int tuner = -1;
    return m_tuners != nullptr && m_tuners->isServiceBeingRecorded(serviceIndex, tuner);
}

bool DvrPresentationHelper::shouldRecordingIndicatorBeDisplayed(const IVRAReminder*, int recordingId) const {
    return isRecordingVisible(recordingId);
}

bool DvrPresentationHelper::isReminderVisible(int reminderId) const {
    if (reminderId == -1) return true;
    IVRAReminder found;
    return m_reminders != nullptr && m_reminders->getReminderByUniqueId(reminderId, found);
}

bool DvrPresentationHelper::isRecordingVisible(int recordingId) const {
    if (recordingId == 0) return false;
    return m_tuners == nullptr || !m_tuners->isRecordingIdForTimeshift(recordingId);
}

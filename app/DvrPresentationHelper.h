// DvrPresentationHelper: the recording build's answers to the screens' presentation questions:
// a recording mark for a service being recorded on one of the tuners or for a recording that is
// not the review buffer's, and whether a reminder (by id, -1 counting as visible) or a recording
// is to be shown at all. Over the tuner manager and the reminder manager (either may be null: no
// service is then recorded, no reminder known).
#ifndef APP_DVRPRESENTATIONHELPER_H
#define APP_DVRPRESENTATIONHELPER_H

#include "app/servicelistviews/AnyPresentationHelper.h"

class AnyTunerManager;
class IVRAReminderManager;

class DvrPresentationHelper : public AnyPresentationHelper {
public:
    DvrPresentationHelper(AnyTunerManager* tuners, IVRAReminderManager* reminders) : m_tuners(tuners), m_reminders(reminders) {}
    bool shouldRecordingIndicatorBeDisplayed(int serviceIndex) const override;
    bool shouldRecordingIndicatorBeDisplayed(const IVRAReminder* reminder, int recordingId) const override;
    bool isReminderVisible(int reminderId) const override;
    bool isRecordingVisible(int recordingId) const override;

private:
    AnyTunerManager* m_tuners;
    IVRAReminderManager* m_reminders;
};

#endif

// AnyPresentationHelper: the application's presentation questions that screens (channel banner,
// navigator, guide) ask instead of the tuner and reminder managers: whether a recording mark is
// shown for a service or a recording, and whether a reminder or a recording is shown at all.
#ifndef APP_SERVICELISTVIEWS_ANYPRESENTATIONHELPER_H
#define APP_SERVICELISTVIEWS_ANYPRESENTATIONHELPER_H

class IVRAReminder;

class AnyPresentationHelper {
public:
    virtual ~AnyPresentationHelper() {}
    virtual bool shouldRecordingIndicatorBeDisplayed(int serviceIndex) const = 0;
    virtual bool shouldRecordingIndicatorBeDisplayed(const IVRAReminder* reminder, int recordingId) const = 0;
    virtual bool isReminderVisible(int reminderId) const = 0;
    virtual bool isRecordingVisible(int recordingId) const = 0;
};

#endif

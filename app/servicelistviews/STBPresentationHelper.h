// STBPresentationHelper: the presentation answers of a receiver without recording: nothing is
// recorded, so no recording mark is shown and no reminder or recording is presented.
#ifndef APP_SERVICELISTVIEWS_STBPRESENTATIONHELPER_H
#define APP_SERVICELISTVIEWS_STBPRESENTATIONHELPER_H

#include "app/servicelistviews/AnyPresentationHelper.h"

class STBPresentationHelper : public AnyPresentationHelper {
public:
    bool shouldRecordingIndicatorBeDisplayed(int) const override { return false; }
    bool shouldRecordingIndicatorBeDisplayed(const IVRAReminder*, int) const override { return false; }
    bool isReminderVisible(int) const override { return false; }
    bool isRecordingVisible(int) const override { return false; }
};

#endif

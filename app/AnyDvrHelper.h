// AnyDvrHelper: what the menus and the application ask the application's recording helper. A
// receiver without recording has none (DemoApp::dvrHelper() is null), and then no service has a
// timer and no event is booked. The operations after the booking questions have neutral bodies
// (nothing done, false) for helpers that offer only those.
#ifndef APP_ANYDVRHELPER_H
#define APP_ANYDVRHELPER_H

#include "app/AppRecordingData.h"

#include <vector>

class IVRAReminder;
class ServiceEvent;
class UIDvrEventActions;
class UIDvrMessage;
class UIReminderMessage;
class UIServiceChangedMessage;
class UIServiceStatusMessage;

class AnyDvrHelper {
public:
    // What follows the end of a playback: nothing, the play list, live viewing.
    enum PlaybackStopAction : int { STOP_ACTION_NOTHING = 0, STOP_ACTION_PLAY_LIST = 1, STOP_ACTION_LIVE = 2 };

    virtual ~AnyDvrHelper() {}
    // Whether a recording timer is set for the service (a service-list index).
    virtual bool isRecordingScheduledForService(int service) = 0;
    // Whether the record key is offered.
    virtual bool isRecordKeyEnabled() const = 0;
    // Whether a reminder or recording is set for the event (as a reminder record, or as service
    // handle and EIT event id); `reminderId` is then its reminder's id.
    virtual bool isEventAlreadyScheduled(const IVRAReminder& reminder, int& reminderId) = 0;
    virtual bool isEventAlreadyScheduled(int serviceHandle, int eventId, int& reminderId) = 0;
    // The record key on an event of a service: books it, or after confirmation removes the booking
    // it has; true when the bookings changed.
    virtual bool recordPressedOnEvent(int serviceHandle, const ServiceEvent& event, bool bookingFlag) = 0;
    // What may be done with one event (never null while the helper exists).
    virtual UIDvrEventActions* getDvrEventActions() const = 0;

    // The DVR module's check at start-up (once the UI runs): startUpCheck may wait for the drive.
    virtual void checkDvrStatus() {}
    virtual void startUpCheck() { checkDvrStatus(); }
    // Keys no dialog took: true when the key was used.
    virtual bool onTimersKey() { return false; }
    virtual bool onRecordKey() { return false; }
    virtual bool onGuideKey() { return false; }
    virtual bool onPlayListKey() { return false; }
    virtual bool onRewindKey() { return false; }
    virtual bool onFastForwardKey() { return false; }
    virtual bool onPlayKey() { return false; }
    virtual bool onPauseKey() { return false; }
    virtual bool onSelectKey() { return false; }
    virtual bool onLeftKey() { return false; }
    virtual bool onRightKey() { return false; }
    virtual bool onVolumeKey() { return false; }
    virtual bool onUpDownKey(int) { return false; }
    virtual bool onMuteKey() { return false; }
    virtual bool onStopKey() { return false; }
    virtual bool onMenuKey() { return false; }
    virtual bool removeAllReminders() { return false; }
    // The middleware's news as UI messages.
    virtual bool onReminderMessage(const UIReminderMessage&) { return false; }
    virtual bool onDvrMessage(const UIDvrMessage&) { return false; }
    virtual void onServiceStatus(const UIServiceStatusMessage&) {}
    virtual void handleServiceChangedMessage(const UIServiceChangedMessage&) {}
    virtual bool queryPlaybackPosition(int&) { return false; }
    virtual void setPlaybackStopAction(PlaybackStopAction) {}
    // 1 when the booking conflicts with nothing, 0 when it cannot be made.
    virtual int doConflictManagement(IVRAReminder&) { return 0; }
    virtual bool showTimerIcon() { return false; }
    virtual bool stopRecordingOnTuner(int) { return false; }
    virtual bool stopRecordingReminder(int) { return false; }
    virtual void getRecordingsInProgress(std::vector<int>&) {}
    virtual void showSpeedStatusIcon(int, bool) {}
    virtual bool endPlayback(bool, int, bool) { return false; }
    virtual void startDiskSpaceCheckTimer() {}
    virtual void killDiskSpaceCheckTimer() {}
    virtual AppRecordingData getRecordingData(int) { return AppRecordingData(); }
    virtual bool saveRecordingData(int, const AppRecordingData&) { return false; }
    virtual bool synchroniseRepeatReminders() { return false; }
    virtual bool isArchiving() const { return false; }
    virtual void resetRecordingArchive() {}
    virtual bool isSubtitlesKeyEnabled() const { return true; }
    virtual int getLastPlaybackId() { return -1; }
    virtual unsigned estimateTimeshiftSpace() const { return 0; }
    virtual unsigned estimateSpaceRequiredToComplete(const IVRAReminder&) { return 0; }
    virtual bool getStreamingDiskSpace(unsigned&, unsigned&) { return false; }
    // The event replaced by its HD simulcast (asking the viewer when the HD setting says so),
    // and the HD copy's service handle; true when it was replaced.
    virtual bool getHDAlternativeEvent(ServiceEvent&, int*) { return false; }
    virtual bool getHDAlternativeEventNoPrompt(ServiceEvent&, int&) { return false; }
};

#endif

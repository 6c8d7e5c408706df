// AnyDvrTunerApp: what the recording build's tuner manager needs of the application beyond the
// plain manager's: its modal prompts and questions, the wait prompt of a review buffer playback,
// the UI strings the manager joins into texts, the front panel, the tuners-locked advice, the
// standby, scanning, video and subtitle state, the signal and second-picture state, the review
// buffer's length, and the manager's timers (the request timer, which once expired calls the
// manager's onRequestTimeout, and the minute's pre-tune check, onCheckPretuneNeededForRecording).
//
// AnyTunerControl: the control API's tuner and decoder calls the manager makes, the DVR
// interface's recording and playback calls, the reminder manager and the booking system, and the
// now/next events of the review buffer's service.
//
// AnyTunerManagerDvrHelper: what the manager tells and asks the application's DVR helper. The
// defaults are a receiver without one: nothing retried, queued or removed, space always there.
//
// Used on the UI thread.
#ifndef APP_ANYDVRTUNERAPP_H
#define APP_ANYDVRTUNERAPP_H

#include "app/servicelistviews/AnyTunerManagerApp.h"
#include "slx/core/DecoderSet.h"
#include "utilities/DateTime.h"
#include "utilities/UString.h"

#include <memory>

class IVRAReminder;
class ServiceEvent;

// A prompt shown without a modal loop; it goes when destroyed.
class AnyTunerWaitPrompt {
public:
    virtual ~AnyTunerWaitPrompt() {}
};

class AnyDvrTunerApp : public AnyTunerManagerApp {
public:
    enum : int { PROMPT_OK = 0, PROMPT_QUESTION = 1, PROMPT_INFORMATION = 2 };
    enum : int { ANSWER_FIRST = 1, ANSWER_SECOND = 2 };
    // A modal prompt of a UI string in the mode; a time-out of 0 keeps the mode's own (an OK or a
    // question prompt stays up, an information prompt goes after 3 s). The joined prompt
    // shows the first string, ": " and the second.
    virtual void showTunerPrompt(int stringId, int mode, int timeoutSeconds) = 0;
    virtual void showJoinedTunerPrompt(int firstStringId, int secondStringId, int mode, int timeoutSeconds) = 0;
    // A modal prompt of a text.
    virtual void showTunerText(const UString& text, int mode, int timeoutSeconds) = 0;
    // A modal question (first button answers 1, second 2; the time-out answers 0) of a text, the
    // width (0: the prompt's own) and the buttons' UI strings (0: the prompt's own).
    virtual int askTunerQuestion(const UString& text, int width, int timeoutSeconds, int firstButton, int secondButton) = 0;
    // A UI string (empty when there is none).
    virtual UString tunerString(int stringId) = 0;
    // "Please wait..." shown at once, without a modal loop, until the object returned goes.
    virtual std::unique_ptr<AnyTunerWaitPrompt> showWaitPrompt() = 0;
    virtual void showServiceOnFrontPanel(int service) = 0;
    // Once, while no tuner is free and no review buffer records, the recording-active prompt
    // (shown 10 s); notifyTunersLocked arms it again.
    virtual void adviseTunersLockedOnServiceSelection() = 0;
    virtual void notifyTunersLocked() = 0;
    virtual bool signalStrenghIsPoor() const = 0;
    virtual bool isPIPShowing() const = 0;
    virtual void updatePIP() = 0;
    virtual bool isInStandby() const = 0;
    virtual bool isScanningServices() const = 0;
    virtual bool isVideoShowing() = 0;
    // Whether subtitles are shown; switches them on or off.
    virtual bool areSubtitlesOn() = 0;
    virtual void setSubtitlesOn(bool on) = 0;
    virtual bool isLowPowerAvailable() const = 0;
    // The review buffer's length in minutes.
    virtual int reviewBufferMinutes() const = 0;
    // The front panel's watching-service and Dolby lights go off; the watching-service light on.
    virtual void watchingLightsOff() = 0;
    virtual void watchingLightOn() = 0;
    virtual void startRequestTimer(unsigned ms) = 0;
    virtual void cancelRequestTimer() = 0;
    virtual void startPretuneTimer(unsigned ms) = 0;
};

class AnyTunerControl {
public:
    enum : int { NO_DVR_STATUS = 5 };
    virtual ~AnyTunerControl() {}
    virtual bool queryServiceChannel(int serviceHandle, int& channel) = 0;
    virtual bool queryServiceFrequency(int serviceHandle, int& frequencyKHz) = 0;
    // The frequency the tuner is locked on (kHz, 0 unlocked) and its bandwidth code.
    virtual bool getTunerLock(int tuner, int& frequencyKHz, int& bandwidthCode) = 0;
    virtual bool selectTuner(int tuner) = 0;
    virtual bool selectVideoDecoder(DecoderSet set) = 0;
    virtual bool changeVideoDecoder(int tuner, DecoderSet set, bool disableOutput) = 0;
    // The selected tuner's service stops.
    virtual bool deselectService() = 0;

    // The DVR interface; without one every call below refuses (a start gives NO_DVR_STATUS).
    virtual bool hasDvr() const = 0;
    virtual int startRecording(const IVRAReminder& reminder, unsigned timeslipSizeSecs, int tuner, bool reviewBuffer) = 0;
    virtual bool stopRecording(int recordingId) = 0;
    // The tuner a running recording records from; -1 when none runs by that id.
    virtual int recordingTuner(int recordingId) = 0;
    virtual bool eraseRecording(int recordingId) = 0;
    virtual bool startPlayback(int recordingId, int speed, int startPosition) = 0;
    virtual bool stopPlayback() = 0;
    virtual bool setPlaybackSpeed(int speed) = 0;
    virtual bool queryPlaybackPosition(int& seconds) = 0;
    // A recording's recorded length (seconds) and its service type (2 radio).
    virtual bool queryRecording(int recordingId, int& lengthSecs, int& serviceType) = 0;
    virtual void stopHDD() = 0;

    // The reminder manager (by unique id and by index) and the booking system.
    virtual bool hasReminderManager() = 0;
    virtual bool getReminder(int reminderId, IVRAReminder& reminder) = 0;
    virtual int reminderCount() = 0;
    virtual bool getReminderByIndex(int index, IVRAReminder& reminder) = 0;
    virtual void saveReminders() = 0;
    virtual void deleteBookingByReminderId(int reminderId) = 0;

    // Now/next: the present event of a service, and the updates of one service followed
    // (onNowNextUpdate of the manager) until cancelled.
    virtual bool queryPresentEvent(int serviceHandle, ServiceEvent& present) = 0;
    virtual bool setNowNextUpdateFilter(int serviceHandle) = 0;
    virtual void cancelNowNextUpdateFilter() = 0;
    virtual DateTime now() = 0;
};

class AnyTunerManagerDvrHelper {
public:
    virtual ~AnyTunerManagerDvrHelper() {}
    virtual void onTunerManagerIdle() = 0;
    // reminderId -2: the review buffer recording.
    virtual void notifyRecordingFailed(int reminderId) = 0;
    virtual bool reminderBelongsToInstantRecord(int reminderId) const = 0;
    virtual bool reminderExists(int reminderId) const = 0;
    // A refused timed recording is tried again later; true when it will be.
    virtual bool retryRecording(const IVRAReminder&) { return false; }
    // No tuner is free: the reminder starts once one is; true when it was queued.
    virtual bool queueReminderForLateStart(const IVRAReminder&) { return false; }
    virtual bool makeSpaceForRecording(const IVRAReminder&) { return true; }
    // A finished reminder's instance goes; true when the reminder list changed.
    virtual bool removeReminderInstance(int) { return false; }
    virtual bool reminderInLateGuardPeriod(int) { return false; }
    // The review buffer's reminder: the service from now for the minutes; false when not made (the
    // manager then makes a plain one).
    virtual bool setupPeriodReminder(IVRAReminder&, int, int) { return false; }
    virtual void setLastPlaybackId(int, bool) {}
    virtual void restoreLastPlaybackId() {}
};

#endif

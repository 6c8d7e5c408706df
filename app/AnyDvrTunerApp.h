// AnyDvrTunerApp: what the recording build's tuner manager needs of the application beyond the
// plain manager's: its modal prompts, the front panel, the tuners-locked advice, the signal and
// second-picture state, and the manager's request timer (which, once expired, calls the manager's
// onRequestTimeout).
//
// AnyTunerControl: the control API's tuner and decoder calls the manager makes, with the DVR's
// playback and recording stops.
//
// AnyTunerManagerDvrHelper: what the manager tells the application's DVR helper.
//
// Used on the UI thread.
#ifndef APP_ANYDVRTUNERAPP_H
#define APP_ANYDVRTUNERAPP_H

#include "app/servicelistviews/AnyTunerManagerApp.h"
#include "slx/core/DecoderSet.h"

class AnyDvrTunerApp : public AnyTunerManagerApp {
public:
    enum : int { PROMPT_OK = 0, PROMPT_QUESTION = 1, PROMPT_INFORMATION = 2 };
    // A modal prompt of a UI string in the mode; a time-out of 0 keeps it up. The joined prompt
    // shows the first string, ": " and the second.
    virtual void showTunerPrompt(int stringId, int mode, int timeoutSeconds) = 0;
    virtual void showJoinedTunerPrompt(int firstStringId, int secondStringId, int mode, int timeoutSeconds) = 0;
    virtual void showServiceOnFrontPanel(int service) = 0;
    virtual void adviseTunersLockedOnServiceSelection() = 0;
    virtual bool signalStrenghIsPoor() const = 0;
    virtual bool isPIPShowing() const = 0;
    virtual void updatePIP() = 0;
    // The front panel's watching-service and Dolby lights go off.
    virtual void watchingLightsOff() = 0;
    virtual void startRequestTimer(unsigned ms) = 0;
    virtual void cancelRequestTimer() = 0;
};

class AnyTunerControl {
public:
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
    virtual bool hasDvr() const = 0;
    virtual bool stopPlayback() = 0;
    virtual bool stopRecording(int recordingId) = 0;
};

class AnyTunerManagerDvrHelper {
public:
    virtual ~AnyTunerManagerDvrHelper() {}
    virtual void onTunerManagerIdle() = 0;
    // reminderId -2: the review buffer recording.
    virtual void notifyRecordingFailed(int reminderId) = 0;
    virtual bool reminderBelongsToInstantRecord(int reminderId) const = 0;
    virtual bool reminderExists(int reminderId) const = 0;
};

#endif

// AnyDvrHelperApp: what the DVR helper needs of the menu application: its prompts (modal, or a
// wait prompt shown while the helper works on the UI thread), the status icon, the front panel,
// the head of the UI queue, the helper's own UI timers (an expired one comes back through
// DvrHelper::onTimer), the standby and scan state, the PIN entry and the system's reset.
//
// DvrPrompt: one prompt as the helper asks for it: a UI string (or a text), its mode (0 one "OK"
// button, 1 a question whose buttons answer 1 and 2, 2 an information prompt that closes itself),
// a time-out in seconds (0: the mode's own), the two buttons' strings (0: the mode's own), a
// minimum width (0: the prompt's own) and whether the test-menu digits are allowed.
//
// UI thread only.
#ifndef APP_ANYDVRHELPERAPP_H
#define APP_ANYDVRHELPERAPP_H

#include "utilities/DateTime.h"
#include "utilities/UString.h"

class AnyArchiveHost;
class AnyInstantRecordDialog;
class DvrHelper;
class IVRAControlInterface;
class IVRAReminder;
class TunerManager;
class ArchivePlayer;
class RecordingArchive;
class ServiceEvent;
class ServiceEventList;

struct DvrPrompt {
    enum : int { OK = 0, QUESTION = 1, INFORMATION = 2 };
    DvrPrompt(int id, int m) : stringId(id), mode(m) {}
    DvrPrompt(const UString& t, int m) : stringId(-1), text(t), mode(m) {}
    DvrPrompt& timeout(int seconds) {
        timeoutSeconds = seconds;
        return *this;
    }
    DvrPrompt& buttons(int first, int second) {
        firstButton = first;
        secondButton = second;
        return *this;
    }
    DvrPrompt& width(int w) {
        minimumWidth = w;
        return *this;
    }
    int stringId;
    UString text;
    int mode;
    int timeoutSeconds = 0;
    int firstButton = 0;
    int secondButton = 0;
    int minimumWidth = 0;
    bool testMenuAllowed = false;
};

class AnyDvrHelperApp {
public:
    virtual ~AnyDvrHelperApp() {}
    // Runs the prompt modally: 1 or 2 for the button chosen, 0 when it closed by itself.
    virtual int runPrompt(const DvrPrompt& prompt) = 0;
    // An information prompt shown without a modal loop (and drawn at once) until hideWaitPrompt.
    virtual void showWaitPrompt(int stringId) = 0;
    virtual void hideWaitPrompt() = 0;
    // A UI string as text (empty when unknown).
    virtual UString uiString(int stringId) = 0;
    // The control facade (null when there is none): through it the recording profile's booking
    // side is reached.
    virtual IVRAControlInterface* controlFacade() { return nullptr; }

    virtual void showStatusIcon(int image, bool autoHide) = 0;
    virtual void hideStatusIcon() = 0;
    // Front panel: a UI string or a text on the display, and the lights.
    virtual void showPanelString(int stringId) = 0;
    virtual void showPanelText(const UString& text) = 0;
    enum Led : int { LED_TIMERS, LED_RECORD, LED_PLAYBACK, LED_DISK_ACTIVITY, LED_WATCHING };
    virtual void setLed(Led led, bool on) = 0;
    // Trick-mode lights for a speed (thousandths of normal speed); off.
    virtual void setTrickmodeLeds(int speed) = 0;
    virtual void setTrickmodeLedsOff() = 0;
    // The sound during trick play (the viewer's own mute is kept apart).
    virtual void setTrickPlayMute(bool muted) = 0;
    virtual bool isUserMuted() const = 0;

    virtual void pushFrontNavigation(int code) = 0;
    // A new archive player over the archive (the caller runs and deletes it); null when there can
    // be none.
    virtual ArchivePlayer* makeArchivePlayer(AnyArchiveHost&, RecordingArchive&) { return nullptr; }
    // A new instant record dialog of a service-list index (the caller runs and deletes it); null
    // when there can be none.
    virtual AnyInstantRecordDialog* makeInstantRecordDialog(DvrHelper&, TunerManager&, int) { return nullptr; }
    // The conflict check of a booking with its dialog: 1 the booking may go ahead, 0 not; -1 when
    // there is no dialog to ask with.
    virtual int runConflictCheck(DvrHelper&, TunerManager&, IVRAReminder&) { return -1; }
    virtual void pushFrontKeyPress(int key) = 0;
    virtual void startHelperTimer(int id, unsigned ms) = 0;
    virtual void cancelHelperTimer(int id) = 0;
    virtual bool isHelperTimerRunning(int id) const = 0;

    virtual bool isDvrRunning() const = 0;
    virtual bool isReviewBufferRequired() const = 0;
    virtual bool isGuardTimeOptionEnabled() const = 0;
    virtual bool isInStandby() const = 0;
    virtual bool isStandbyRequested() const = 0;
    virtual bool isScanningServices() const = 0;
    virtual bool isRecordingInStandby() const = 0;
    virtual void setRecordingInStandby(bool on) = 0;
    virtual void returnToStandby() = 0;
    virtual void restartAutoStandbyTimer() = 0;
    virtual bool isPIPShowing() const = 0;
    virtual void hidePIP() = 0;
    virtual void setPlaybackVFDUpdateTimer(int on) = 0;
    virtual void changeAVForDialogExit() = 0;
    virtual void notifyExitedGuide() = 0;
    virtual void hideTrailerBookingIcon() = 0;
    // The SCART output (off while the recording drive is formatted).
    virtual void setScartOn(bool on) = 0;
    // The PIN entry; true when the user PIN was given.
    virtual bool askUserPin() = 0;
    // Persistent storage and reminders cleared, then the system reset; the reset alone.
    virtual void reinitialiseSystem() = 0;
    virtual void systemReset() = 0;

    // The broadcast time (UTC) and whether it is known yet.
    virtual bool isBroadcastTimeKnown() const = 0;
    virtual DateTime now() const = 0;
    // Local time of a UTC time.
    virtual DateTime localTime(const DateTime& utc) const = 0;
    // The control interface's service status of a service handle (2: scrambled; -1 unknown).
    virtual int serviceStatus(int serviceHandle) const = 0;
    // The present event's id on a service (false when unknown).
    virtual bool presentEventId(int serviceHandle, int& eventId) const = 0;
    // Clears the booking system (after a format of the recording drive).
    virtual void clearBookingSystem() = 0;
    // The service handle of an event's service (-1 unknown); the event's HD simulcasts (false
    // when the query fails); the present and following events of a service (false unknown).
    virtual int serviceHandleOfEvent(const ServiceEvent&) const { return -1; }
    virtual bool hdSimulcastAlternatives(const ServiceEvent&, ServiceEventList&) { return false; }
    virtual bool nowNext(int, ServiceEvent&, ServiceEvent&) const { return false; }
};

#endif

// DvrHelper: the application-side model of the recording features of the menu application. It
// owns no recording itself: it turns keys, reminder and DVR notifications and its timers into
// requests to the DVR module (AnyDvrModule), the reminder manager and the recording build's tuner
// manager (its queries over TunerManager, its requests through AnyDvrTunerRequests), and shows
// the prompts, status icons and front-panel lights that go with them (AnyDvrHelperApp).
//
// Start-up (checkDvrStatus, once the UI runs): the DVR module's status decides. No module or 2:
// prompt 296. 1: a wait prompt (505) while the module starts, at most 60 s, then as its new
// status; the module is looked at on timer 5 meanwhile, the UI thread going on. 3 with the format marker, 3 on an unformatted drive, or 4: the question 844; only "Yes"
// formats (" FORMAT " on the front panel, prompt 117, 616 on failure), and only a successful
// format of status 4 re-initialises the system. The marker makes the question come without the
// wait; it never formats by itself. A status still not 0 afterwards gives 296. While the box woke
// to record in standby (the preferences' standby-recording byte) the prompts are left out.
//
// Timers (the application's UI timers of the helper, see onTimer): 1 the review buffer start
// (5 s), 2 the disk-space check (60 s), 3 the reboot question asked again (1 h after "Later"),
// 4 the looks for a drive that comes up after the start (500 ms), 5 the looks at a module that
// starts up or validates during the check (250 ms, at most 60 s).
//
// Reminders and timers (DvrHelperReminders.cpp), playback and trick play (DvrHelperPlayback.cpp),
// disk space and formatting (DvrHelperDiskSpace.cpp) are the helper's other parts.
//
// UI thread only.
#ifndef APP_DVRHELPER_H
#define APP_DVRHELPER_H

#include "app/AnyDvrHelper.h"
#include "app/AnyDvrTunerApp.h"
#include "app/AppRecordingData.h"
#include "app/RecordingArchive.h"
#include "app/UIDvrEventActions.h"
#include "app/freeviewplayback/FreeviewPlaybackRecordKey.h"
#include "dvr/DvrRecordingInfo.h"
#include "dvr/DvrRecordingStats.h"
#include "slx/guide/IVRAReminder.h"

#include <memory>
#include <vector>

class AnyDvrHelperApp;
class AnyInstantRecordDialog;
class ArchivePlayer;
struct DvrPrompt;
class AnyDvrModule;
class AnyDvrTunerRequests;
class AnyPresentationHelper;
class AppRecordings;
class DemoServiceList;
class IVRAReminderManager;
class TunerManager;
class UserPreferences;
namespace FreeviewPlayback {
class AnyEventActionsControl;
class DvrEventActions;
}

// One recording that may be discarded to make space, ordered by the discard setting.
struct RecordingInfo {
    int discardType = 0;
    int recordingId = -1;
    DvrRecordingInfo info;
    DvrRecordingStats stats;
    AppRecordingData data;
    bool candidate = false;
    bool watched = false;
    bool operator<(const RecordingInfo& other) const;
};

class DvrHelper : public AnyDvrHelper, public AnyTunerManagerDvrHelper {
public:
    enum : int { GUIDE_DAYS = 8 };
    // The bits of a booking's m_bookingFlags, the timers list's and its editor's as much as the
    // helper's: the access class (the lowest two), deletable, named by default, an instance of a
    // daily or a weekly series, the first occurrence of its series.
    enum : uint32_t { FLAG_ACCESS_MASK = 0x3, FLAG_ACCESS_PIN = 0x2, FLAG_DELETABLE = 0x4, FLAG_DEFAULT_NAME = 0x8, FLAG_DAILY_INSTANCE = 0x10,
                      FLAG_WEEKLY_INSTANCE = 0x20, FLAG_FIRST_OCCURRENCE = 0x40 };
    enum : int { REVIEW_BUFFER_TIMER = 1, DISK_SPACE_TIMER = 2, REBOOT_TIMER = 3, DRIVE_SETTLE_TIMER = 4, MODULE_WAIT_TIMER = 5,
                 BOOKING_START_TIMER = 6, LAST_TIMER = BOOKING_START_TIMER };
    enum : unsigned { REVIEW_BUFFER_MS = 5000, DISK_SPACE_MS = 60000, REBOOT_MS = 3600000, MODULE_WAIT_STEP_MS = 250, MODULE_WAIT_LIMIT_MS = 60000,
                      DRIVE_SETTLE_STEP_MS = 500, DRIVE_SETTLE_STEPS = 30 };
    // Image ids of the resource table.
    enum : int { ICON_RECORD = 223, ICON_STOP = 143, ICON_REWIND = 98, ICON_REVERSE_PLAY = 79, ICON_SLOW_REWIND = 166, ICON_PAUSE = 113,
                 ICON_SLOW_FFWD = 262, ICON_PLAY = 42, ICON_FFWD = 274, ICON_SKIP_FWD = 59, ICON_SKIP_BACK = 141 };
    // UI strings.
    enum : int {
        DRIVE_FAILED_STRING = 296, FORMAT_PANEL_STRING = 1156, FORMATTING_STRING = 117, FORMAT_FAILED_STRING = 616, ARCHIVE_FAILED_STRING = 825, INITIALISING_STRING = 505,
        FORMAT_QUESTION_STRING = 844, NO_STRING = 1060, YES_STRING = 641, RECORDING_ERROR_STRING = 98, LIVE_STRING = 408,
        REBOOT_QUESTION_STRING = 508, NOW_STRING = 1111, LATER_STRING = 274
    };
    // Navigation codes.
    enum : int { NAVIGATE_CHANNEL_BANNER = 0, NAVIGATE_PLAYBACK_BANNER = 3, NAVIGATE_GUIDE = 6, NAVIGATE_INSTALLATION = 15, NAVIGATE_PLAY_LIST = 41,
                 NAVIGATE_TIMERS = 42, NAVIGATE_DVR_MENU = 53 };
    // Sizes in kB, times in s.
    enum : unsigned { KB_PER_SECOND = 500, KB_PER_TIMESHIFT_MINUTE = 30000, KB_PER_MINUTE_AVAILABLE = 33333, MAKE_SPACE_MARGIN_KB = 30000,
                      DISK_OVERRUN_SECONDS = 60 };

    DvrHelper(AnyDvrHelperApp& app, UserPreferences& preferences, DemoServiceList& services);
    ~DvrHelper() override;

    // The objects the helper asks (the module, reminders and recording records null without a
    // DVR interface).
    void installHandlesToExternalObjects(TunerManager* tuners, AnyDvrTunerRequests* requests, AnyPresentationHelper* presentation,
                                         AnyDvrModule* dvr, IVRAReminderManager* reminders, AppRecordings* recordings);

    // ---- AnyDvrHelper (booking questions) ----
    bool isRecordingScheduledForService(int service) override;
    bool isRecordKeyEnabled() const override { return true; }
    bool isEventAlreadyScheduled(const IVRAReminder& reminder, int& reminderId) override;
    bool isEventAlreadyScheduled(int serviceHandle, int eventId, int& reminderId) override;
    // The record key on a guide event: books it when it is not booked; else asks before it stops
    // a recording of it (410 name 411) or of its series (1102), asks before it removes a repeat
    // series (702), and removes a single booking at once. Without a DVR interface prompt 296.
    // Under the recording profile the booking system books and cancels (FreeviewPlayback::RecordKey).
    bool recordPressedOnEvent(int serviceHandle, const ServiceEvent& event, bool) override;
    // The event actions exist while the helper has a DVR module and reminders.
    UIDvrEventActions* getDvrEventActions() const override { return m_eventActions.get(); }

    // ---- HD alternatives (the preferences' hdRecording: 0 off, 1 take the HD copy, 2 ask) ----
    // The first HD simulcast of the event that has not ended and starts with it or later.
    bool getHDAlternative(const ServiceEvent& event, ServiceEvent& hd, bool& sameStart);
    // Asks 531 (same start) or 156 (another start, local time) with the HD service's name; the
    // chosen event (the HD one without a name to ask with).
    const ServiceEvent& getUserChoice(const ServiceEvent& event, const ServiceEvent& hd, bool sameStart);
    bool getHDAlternativeEvent(ServiceEvent& event, int* serviceHandle) override;
    bool getHDAlternativeEventNoPrompt(ServiceEvent& event, int& serviceHandle) override;
    // The service to record from by the HD mode (0 for a mode outside 0 to 2).
    int getBestService(int serviceHandle, bool& sameStart, ServiceEvent& event);
    bool isThereAnHDAlternativeService(int serviceIndex, int& serviceHandle, bool& sameStart, ServiceEvent& event);
    bool getServiceName(int serviceHandle, UString& name) const;
    bool getServiceName(const ServiceEvent& event, UString& name) const;
    bool wasHDOffered() const { return m_hdOffered; }

    // ---- Instant recording ----
    // The record key at live: an instant recording of the service watched.
    bool onRecordKey() override;
    // Refused with prompts 296, 986, 650, 38, 68; silently without a primary tuner, a service or
    // one of television or radio. -1: the service last requested on the primary video tuner.
    virtual void startInstantRecording(int serviceIndex);
    void setupPeriodReminder(IVRAReminder& reminder, int serviceHandle, unsigned minutes);
    // A booking of minutes from now; the result of scheduleReminder (prompt 154 when negative).
    int schedulePeriodReminder(int serviceHandle, unsigned minutes, IVRAReminder& reminder);
    AnyInstantRecordDialog* runningInstantRecordDialog() const { return m_instantDialog; }

    // ---- Start-up and messages ----
    // Returns while the module is waited for (timer 5); "the DVR module's check is done" is
    // traced when the check has ended.
    void checkDvrStatus() override;
    // The start-up check once the UI runs (checkDvrStatus). When the module had no drive then,
    // it is looked at every 500 ms by timer 4 for 15 s more while the UI goes on (a stick plugged
    // in at power-on is found some seconds after the start): a drive that comes up in that time
    // is checked as at start-up (a drive to format is offered for formatting then).
    void startUpCheck() override;
    // Where the check goes on once the module no longer starts up or validates.
    enum ModuleWait { WAIT_NONE, WAIT_VALIDATED, WAIT_STARTED, WAIT_FORMATTED };
    void waitForDvrModuleInitialisation(ModuleWait then);
    bool isCheckWaiting() const { return m_moduleWait != WAIT_NONE; }
    // One of the helper's timers expired (true: it was one).
    virtual bool onTimer(int id);
    bool onDvrMessage(const UIDvrMessage& message) override;
    bool onReminderMessage(const UIReminderMessage& message) override;
    void onServiceStatus(const UIServiceStatusMessage& message) override;
    void handleServiceChangedMessage(const UIServiceChangedMessage&) override {}
    bool onMenuKey() override;
    bool onGuideKey() override;
    bool stopRecordingReminder(int) override { return false; }
    void getRecordingsInProgress(std::vector<int>&) override {}
    virtual void deleteAnyOrphanedReminders() {}
    bool showTimerIcon() override;
    int getRecordType(int serviceHandle) const;
    virtual bool eraseRecording(unsigned id);
    bool queryPlaybackPosition(int& seconds) override;
    AppRecordingData getRecordingData(int id) override;
    bool saveRecordingData(int id, const AppRecordingData& data) override;
    void updateDvrLeds();
    void requestRebootFromUser();
    bool isRebootRequested() const { return m_rebootRequested; }
    int recordingStartInProgress() const { return m_recordingStartInProgress; }
    void setReviewBufferHoldOff(bool on) { m_holdOffReviewBuffer = on; }

    // ---- AnyTunerManagerDvrHelper ----
    void onTunerManagerIdle() override;
    void notifyRecordingFailed(int reminderId) override;
    bool reminderBelongsToInstantRecord(int reminderId) const override;
    bool reminderExists(int reminderId) const override;

    // ---- Reminders and timers ----
    bool scheduleReminderForEvent(int serviceHandle, const ServiceEvent& event, int& reminderId);
    bool scheduleReminderForEvent(IVRAReminder& reminder, int& reminderId);
    int scheduleReminder(IVRAReminder& reminder, int& reminderId, bool checkConflicts);
    bool addReminder(IVRAReminder& reminder);
    int doConflictManagement(IVRAReminder& reminder) override;
    bool doublesUpOnExistingReminder(const IVRAReminder& reminder);
    virtual bool retryRecording(const IVRAReminder& reminder);
    int patchReminder(int id, const IVRAReminder& reminder);
    bool changeRecordingEndTime(int recordingId, DateTime end);
    bool removeReminder(int id);
    bool removeReminderInstance(int id);
    bool removeRepeatReminder(int templateId);
    // Stops the recording a tuner makes of the reminder; false when none records it.
    bool stopRecordingOfReminder(int reminderId);
    bool removeAllReminders() override;
    bool synchroniseRepeatReminders() override;
    bool getFirstRepeatInstance(int templateId, IVRAReminder& out);
    static bool isReminderRepeating(const IVRAReminder& reminder);
    static int getRealRepeatId(const IVRAReminder& reminder);
    bool recalculateGuardPeriods(IVRAReminder* newReminder);
    bool reminderInLateGuardPeriod(int id);
    bool queueReminderForLateStart(const IVRAReminder& reminder);
    int lateStartQueueSize() const { return static_cast<int>(m_lateStart.size()); }
    // The guard periods in force, minutes (0 without the guard-time option).
    int startEarlyMinutes() const;
    int endLateMinutes() const;
    // A guard time setting changed: the guard periods of every booking from both settings (back to
    // the booked times when both are 0).
    bool onEarlyStartChanged();
    bool onLateEndChanged() { return onEarlyStartChanged(); }
    // The name a timer gets when the viewer names none: the programme on the service at that time
    // when the guide's now and next know it, else the service's name.
    UString defaultEventName(int serviceHandle, DateTime start);
    void populateRecordingData(AppRecordingData& data, int recordingId, const IVRAReminder& reminder);

    // ---- Playback and trick play ----
    bool onPlayKey() override;
    bool onPauseKey() override;
    bool onSelectKey() override;
    bool onFastForwardKey() override;
    bool onRewindKey() override;
    bool onLeftKey() override;
    bool onRightKey() override;
    bool onUpDownKey(int key) override;
    bool onVolumeKey() override;
    bool onMuteKey() override;
    bool onStopKey() override;
    bool onTimersKey() override;
    bool onPlayListKey() override;
    bool isSubtitlesKeyEnabled() const override;
    bool initiatePlayback(int recordingId, int position, PlaybackStopAction action);
    bool endPlayback(bool completionAction, int serviceIndex, bool fromStart) override;
    void setPlaybackStopAction(PlaybackStopAction action) override { m_stopAction = action; }
    PlaybackStopAction playbackStopAction() const { return m_stopAction; }
    void notifyRequestedPlaybackSpeed(int speed) { m_speed = speed; }
    int getRequestedPlaybackSpeed() const { return m_speed; }
    int getLastPlaybackId() override;
    void setLastPlaybackId(int id, bool temporary);
    void restoreLastPlaybackId();
    bool isPlaybackAllowed(int recordingId);
    void showSpeedStatusIcon(int speed, bool navigate) override;
    int lookupTunerToStop();
    bool stopRecordingOnTuner(int tuner) override;
    void restartTimeshift();
    int getTimeshiftRecordingId() const;
    bool isCurrentServiceRadio() const;
    bool isCurrentServiceEncrypted() const;
    // The speed after a fast-forward or rewind key at speed s.
    static int nextFastForwardSpeed(int s);
    static int nextRewindSpeed(int s);

    // ---- Disk space, formatting and the archive ----
    bool getFreeDiskSpace(unsigned& kb);
    bool getFreeDiskSpaceForRecordings(unsigned& kb);
    bool getStreamingDiskSpace(unsigned& size, unsigned& free) override;
    unsigned estimateTimeshiftSpace() const override;
    // The time-shift reserve less what the time-shift recording already takes of it.
    unsigned timeshiftReserveLeft();
    unsigned estimateSpaceRequiredToComplete(const IVRAReminder& reminder) override;
    unsigned estimateKbSizeOfAllReminders();
    static unsigned estimateKbSpace(unsigned seconds) { return seconds * KB_PER_SECOND; }
    static unsigned estimateMinutesAvailable(unsigned kb) { return kb / KB_PER_MINUTE_AVAILABLE; }
    bool makeSpaceForRecording(const IVRAReminder& reminder);
    bool makeSpaceForRecording(unsigned kb);
    // After the maximum time-shift was raised: true when the drive has room for recordings beside
    // the larger reserve, or its space cannot be told, or discarding recordings (by the discard
    // settings) gave the reserve its room; false when the reserve does not fit.
    bool makeSpaceForTimeshift();
    // What the drive's free space lacks of the time-shift reserve beyond the time-shift recording's
    // present size (0 when it fits or the space cannot be told).
    unsigned timeshiftShortfall();
    bool discardRecordingsForSpace(unsigned kb);
    void getRecordingsToDiscard(unsigned kb, std::vector<RecordingInfo>& list);
    void startDiskSpaceCheckTimer() override;
    void killDiskSpaceCheckTimer() override;
    void handleDiskOverrunRecordings();
    bool doFormatDisk();
    // Runs the archive player over the archive: after the end the play list opens, after power
    // the archive is emptied. -1 when no player could be made (prompt 825).
    int startArchive();
    void resetRecordingArchive() override { m_archive.reset(); }
    RecordingArchive& getRecordingArchive() { return m_archive; }
    bool isArchiving() const override { return m_archivePlayer != nullptr; }

protected:
    virtual void onReminderMessageStarted(const IVRAReminder& reminder);
    void onReminderMessageFinished(const IVRAReminder& reminder);
    void onDvrMessageRecordingStarted(int recordingId, const IVRAReminder& reminder);
    virtual void onDvrMessageRecordingEnded(int recordingId, const IVRAReminder& reminder, bool isTimeshift);
    void onDvrMessagePlaybackStopped(const IVRAReminder& reminder);
    bool needToQueueStartingReminder(const IVRAReminder& reminder);
    bool shouldStartingReminderBeRemoved(const IVRAReminder& reminder);
    virtual bool submitLateStartReminder(const IVRAReminder& reminder, bool& changed);
    // The start-up check of the DVR module has ended (the module's status then).
    virtual void onDvrModuleChecked(int) {}

    // What a profile's helper reaches of the base.
    AnyDvrHelperApp& helperApp() const { return m_app; }
    UserPreferences& preferences() const { return m_preferences; }
    DemoServiceList& services() const { return m_services; }
    TunerManager* tuners() const { return m_tuners; }
    AnyDvrTunerRequests* requests() const { return m_requests; }
    AnyPresentationHelper* presentation() const { return m_presentation; }
    AnyDvrModule* module() const { return m_dvr; }
    IVRAReminderManager* reminders() const { return m_reminders; }
    std::vector<IVRAReminder>& lateStartQueue() { return m_lateStart; }
    bool& hdAlternativeChosen() { return m_hdAlternativeChosen; }
    DateTime currentTime() const { return nowTime(); }
    int runPrompt(const DvrPrompt& p) { return prompt(p); }
    int serviceIndexOfHandle(int serviceHandle) const { return serviceIndexOf(serviceHandle); }
    bool isInPlayback() const { return inPlayback(); }
    void save() { saveReminders(); }

private:
    void makeEventActions();
    bool dvrReady();
    int moduleStatus();
    void formatDrive();
    void lookAtModule();
    void continueCheck(ModuleWait after, int status);
    void askToFormat(int status);
    void endCheck(int status);
    void finishCheck();
    bool quietStart() const;
    void onDriveSettleTimer();
    void onReviewBufferTimer();
    void startReviewBufferTimer();
    int serviceIndexOf(int serviceHandle) const;
    bool simplifiedServiceType(int serviceIndex, int& type) const;
    bool inPlayback() const;
    bool playbackRequested() const;
    bool skip(int seconds);
    bool longSkipKey(int seconds);
    bool changeSpeed(int speed);
    void reviewBufferKey(bool rewind);
    std::vector<int> recordingRemindersOfTuner(int tuner) const;
    unsigned overrunSecondsOf(int reminderId);
    void saveReminders();
    DateTime nowTime() const;
    bool doManualTimerDeleteMsg(const IVRAReminder& reminder);
    int prompt(const DvrPrompt& p);

    AnyDvrHelperApp& m_app;
    UserPreferences& m_preferences;
    DemoServiceList& m_services;
    TunerManager* m_tuners = nullptr;
    AnyDvrTunerRequests* m_requests = nullptr;
    AnyPresentationHelper* m_presentation = nullptr;
    AnyDvrModule* m_dvr = nullptr;
    IVRAReminderManager* m_reminders = nullptr;
    AppRecordings* m_recordings = nullptr;
    ModuleWait m_moduleWait = WAIT_NONE;
    unsigned m_moduleWaitedMs = 0;
    bool m_formatWasMust = false;
    PlaybackStopAction m_stopAction = STOP_ACTION_NOTHING;
    std::vector<IVRAReminder> m_lateStart;
    int m_lastPlaybackId = -2;
    int m_savedPlaybackId = -2;
    int m_speed = 1000;
    // The review buffer's playback reached live and its stop is asked: a second end heard before
    // the stop (the module tells the end again while the "Live" message shows) changes nothing.
    bool m_reviewBufferLiveReached = false;
    // The 60 s disk-space check runs once the recording drive is ready (or a recording starts).
    bool m_diskSpaceCheckRunning = false;
    bool m_holdOffReviewBuffer = false;
    int m_recordingStartInProgress = -1;
    bool m_rebootRequested = false;
    unsigned m_settleSteps = 0;
    RecordingArchive m_archive;
    // What the event actions ask of the helper.
    class EventActionsHost : public AnyEventActionsHost {
    public:
        explicit EventActionsHost(DvrHelper& helper) : m_helper(helper) {}
        DateTime now() const override;
        bool dvrReady() const override;
        int serviceHandleOf(const ServiceEvent& event) const override;
        bool hasHdAlternatives(const ServiceEvent& event) const override;
        bool scheduleTimer(IVRAReminder& reminder) const override;

    private:
        DvrHelper& m_helper;
    };
    EventActionsHost m_eventActionsHost{*this};
    // What the recording profile's record key asks of the helper.
    class RecordKeyHost : public FreeviewPlayback::AnyRecordKeyHost {
    public:
        explicit RecordKeyHost(DvrHelper& helper) : m_helper(helper) {}
        int messagePrompt(int stringId, int mode) override;
        int questionPrompt(const UString& text) override;
        UString uiString(int stringId) override;
        bool conflictCheck(int serviceHandle, const ServiceEvent& event) override;
        void stopReviewBufferRecording() override;
        void updateTimersLed() override;

    private:
        DvrHelper& m_helper;
    };
    RecordKeyHost m_recordKeyHost{*this};
    // The event booked next is the HD simulcast the viewer chose (booked as that broadcast).
    bool m_hdAlternativeChosen = false;
    // The recording profile's control answers of its event actions (null without the profile).
    std::unique_ptr<FreeviewPlayback::AnyEventActionsControl> m_profileControl;
    std::unique_ptr<UIDvrEventActions> m_eventActions;
    // The event actions when they are the recording profile's (m_eventActions owns them).
    FreeviewPlayback::DvrEventActions* m_profileActions = nullptr;
    bool m_hdOffered = false;
    AnyInstantRecordDialog* m_instantDialog = nullptr;
    // While startArchive runs it: DVR notifications go to it first.
    ArchivePlayer* m_archivePlayer = nullptr;
};

#endif

// RecordListEditDialog: "Add timer" / "Modify timer" (full-screen, layout 97): the timer's name,
// channel, record type ("Time" or "Event"), date, start, end, duration ("60 mins" up to an hour,
// "1h 01m" above; an end before the start is on the next day), repeat ("Once", "Daily",
// "Weekly"), playback ("Allowed", "Use parental settings", "Disallowed") and "Change/Delete".
// A running recording offers its end only (time-based timers); an event-based timer keeps its
// event's times.
//
// Keys: up and down move between the rows; left and right change the focused row (the previous or
// next visible channel; a time field moves its cursor); digits type the date and times or a
// channel number (completed by OK, by 2 s without a digit, or abandoned by down: the channel
// whose number is nearest, the first in list order on a tie); green saves (485 for a date or time
// that cannot be read, 655 for a start that has passed, 1136 for an end beyond 31 days, 251 for a
// start not before the end: the dialog stays), red discards; previous and back undo every
// change; playlist, menu and the guide keys leave and act again; power and aux too; timers does
// nothing. Lowering the playback protection below the stored one asks the PIN, once per dialog;
// "Allowed" locks "Change/Delete" at "Disallowed".
//
// Saving replaces the old reminder by the new one through the DVR helper's booking (conflicts and
// guard times as for any booking); a booking refused puts the old one back, and so does a failed
// one (154 when even that fails). doModal ends with 1 when the timer was saved.
//
// UI thread only.
#ifndef APP_RECORDLISTEDITDIALOG_H
#define APP_RECORDLISTEDITDIALOG_H

#include "app/SVGFullScreenDialog.h"
#include "porting/system/zaz_keys.h"
#include "slx/guide/IVRAReminder.h"
#include "svg_widgets_src/SVGImage.h"
#include "svg_widgets_src/SVGSelectionBox.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "svg_widgets_src/SVGTextEntryBox.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class IVRAReminderManager;

class DemoApp;
class DemoServiceList;
class DvrHelper;
class TunerManager;
struct UITimerHandle;

class RecordListEditDialog : public SVGFullScreenDialog {
public:
    enum : int {
        LAYOUT = 97,
        ADD_TITLE_STRING = 1118,
        MODIFY_TITLE_STRING = 420,
        NO_LONGER_EDITABLE_STRING = 946,
        INVALID_TIME_STRING = 485,
        NOT_IN_FUTURE_STRING = 655,
        BEYOND_31_DAYS_STRING = 1136,
        END_BEFORE_START_STRING = 251,
        NO_REPEAT_ON_EVENT_STRING = 875,
        EXPIRED_QUESTION_STRING = 261,
        STARTED_STRING = 888,
        NO_SPACE_TO_EXTEND_STRING = 378,
        SCHEDULE_ERROR_STRING = 154,
        NO_REPEAT_PROMPT_WIDTH = 250,
        CHANNEL_TIMER_ID = 1,
        CHANNEL_TIMER_MS = 2000,
        NO_LONGER_EDITABLE_SECONDS = 3,
        MAXIMUM_AHEAD_SECONDS = 2678400,
        DAILY_IMAGE = 32,
        WEEKLY_IMAGE = 45,
        PLAYBACK_ALLOWED_IMAGE = 140,
        PLAYBACK_DISALLOWED_IMAGE = 103,
        LOCK_IMAGE = 43,
        RED_IMAGE = 273,
        GREEN_IMAGE = 66,
        DISCARD_STRING = 192,
        SAVE_STRING = 956,
    };
    enum Row { NAME, CHANNEL, RECORD_TYPE, DATE, START, END, DURATION, REPEAT, PLAYBACK, EDIT, ROWS };

    RecordListEditDialog(UIFramework& framework, SVGContext& context, DemoApp& app, DvrHelper& helper, TunerManager& tuners, IVRAReminder& timer,
                         int reminderIndex, bool authorised, bool isNew, ZAZ_keypressId dismissKey);
    // Over a service list and preferences of the caller's instead of the application's.
    RecordListEditDialog(UIFramework& framework, SVGContext& context, DemoApp& app, DemoServiceList& services, UserPreferences& preferences,
                         DvrHelper& helper, TunerManager& tuners, IVRAReminder& timer, int reminderIndex, bool authorised, bool isNew,
                         ZAZ_keypressId dismissKey);
    ~RecordListEditDialog() override;

    void init() override;
    void destroy() override;
    bool handleMessage(const UIAnyMessage& message) override;
    // The rows take no keys of their own: every key goes to handleMessage, which hands it on.
    bool preHandleKeyPressMessage(const UIKeyPressMessage&) override { return false; }
    void setWidgetActiveState(bool active) override;

    // False (after 946) for a timer that has ended; true when it may be changed or the PIN was
    // given.
    bool verifyAndAuthorize();
    bool authorise();

    // ---- The rules, on their own ----
    // "60 mins" up to an hour, "1h 01m" above.
    static std::string durationText(unsigned minutes);
    // Minutes from start to end, the end on the next day when it lies before the start.
    static unsigned durationMinutes(unsigned startMinuteOfDay, unsigned endMinuteOfDay);
    // The local date and time of "dd/mm/yyyy" and "hh:mm": digits at fixed places, any other
    // character 0; false beyond hour 23, minute 59, the month's last day (leap years counted),
    // month 12 or year 2100, and for day or month 00.
    static bool readLocal(const std::string& date, const std::string& time, DateTime& local);
    // The entered times checked against now: 0 when they may be booked (the end moved to the next
    // day when before the start), else the message.
    static int checkTimes(DateTime start, DateTime& end, DateTime now, bool beingRecorded);
    // Among the channel numbers (-1 for a service that cannot be chosen by number): the index of
    // the one equal to `entered`, else the nearest, the first on a tie; -1 for none.
    static int nearestChannel(const std::vector<int>& numbers, int entered);
    // The booking the reminder of that unique id belongs to, as stored: a repeat series with its
    // template and every instance, else the reminder alone; empty when there is none.
    static std::vector<IVRAReminder> storedBooking(IVRAReminderManager& reminders, int reminderId);
    // Adds a booking read by storedBooking back through `add` (which gives each its new id): the
    // template first, its instances then pointing at the template's new id. False when one failed.
    static bool restoreBooking(std::vector<IVRAReminder> booking, const std::function<bool(IVRAReminder&)>& add);

    // What the dialog shows (for the console and tests).
    int focusedRow() const { return m_focusable.empty() ? -1 : m_focusable[m_focus]; }
    const std::vector<int>& focusableRows() const { return m_focusable; }
    UString durationShown() const;
    int serviceIndex() const { return m_serviceIndex; }
    int playbackClass() const { return m_playbackClass; }
    bool changeAllowed() const { return m_changeAllowed; }
    bool isModified() const { return m_modified; }
    // The text id of the last message shown, -1 before any.
    int lastPrompt() const { return m_lastPrompt; }

protected:
    virtual bool askPin();
    // The save path (green, and red after clearing the changes).
    virtual void onExit();
    // The timer of the edited rows; false after showing why it cannot be.
    virtual bool updateFromUI(IVRAReminder& result);
    virtual bool stringToUtcDateTime(const UString& date, const UString& time, DateTime& utc) const;
    int prompt(int stringId, int mode, int width = 0);

    void initInformation();
    void drawScreen();
    void destroyWidgets();
    void updateInformation(bool withDuration);
    void redrawScreen();
    void focus(int index);
    void onUpDownPress(bool down);
    void onLeftRightPress(const UIKeyPressMessage& key);
    void onSelectPress();
    void onDigitPress(const UIKeyPressMessage& key);
    void onDismissIfNotDisabled(const UIKeyPressMessage& key);
    void completeChannelInput();
    void endChannelInput();
    void changePlaybackStatus(int previous);
    bool recordingTimesChanged() const;
    bool isEventBased() const { return m_recordType == 1; }
    void stepService(int step);
    void setEntryText(SVGTextEntryBox& box, const char* text);
    void restartChannelTimer();
    void stopChannelTimer();

    DemoApp& m_app;
    DemoServiceList& m_services;
    DvrHelper& m_helper;
    TunerManager& m_tuners;
    IVRAReminder& m_timer;
    int m_reminderIndex;
    bool m_isNew;
    bool m_authorised;
    ZAZ_keypressId m_dismissKey;
    bool m_beingRecorded = false;
    bool m_modified = false;
    bool m_defaultName = false;
    int m_initialServiceIndex = -1;
    int m_serviceIndex = -1;
    int m_recordType = 0;
    int m_repeat = 0;
    int m_playbackClass = 1;
    bool m_changeAllowed = true;
    bool m_channelEntryActive = false;
    int m_enteredChannel = 0;
    UITimerHandle* m_channelTimer = nullptr;
    std::vector<int> m_focusable;
    int m_focus = 0;
    int m_lastPrompt = -1;

    std::unique_ptr<SVGTextBox> m_labels[ROWS];
    SVGTextBox m_name;
    SVGSelectionBox m_channel, m_recordTypeBox, m_duration, m_repeatBox, m_playback, m_edit;
    SVGTextEntryBox m_date, m_start, m_end, m_channelEntry;
    SVGImage m_dailyIcon, m_weeklyIcon, m_allowedIcon, m_disallowedIcon, m_lockIcon;
};

#endif

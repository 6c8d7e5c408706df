// RecordListDialog: the "Timers" list (layouts 279 and 280 with the synopsis): one row per booking
// of the reminder manager, in the manager's order (by start time, so a recording in progress comes
// first), a repeat series once, by its first occurrence. Rows: the recording mark, the name,
// "dd/mm/yy  hh:mm    <length>", the daily or weekly mark, the lock (change and delete not
// allowed) and the playback mark (no entry for access class 2, the exclamation mark for classes 0
// and 3). An entry's id is the reminder's index in the manager's list (-1 none).
//
// Keys: info switches the synopsis pane (the preferences keep the choice in memory); OK and green
// open the timer editor for the selected timer, yellow for a new one (RecordListEditDialog); red
// deletes the selected timer after the question 1093 (166 for one that is recording, whose
// recording stops; the PIN first for a locked one; a repeat series asks again before it goes);
// timers, exit and menu leave to live viewing (the list stays open without a primary video tuner);
// playlist, the guide keys, power and aux leave and act again. Leaving either way saves the
// reminder list when it changed while the list was open (also when bringing the repeat series up
// to date changed it at opening); leaving by "previous" (the full-screen base) saves nothing.
//
// UI thread only.
#ifndef APP_RECORDLISTDIALOG_H
#define APP_RECORDLISTDIALOG_H

#include "app/SVGFullScreenListDialog.h"
#include "slx/guide/IVRAReminder.h"

#include <functional>
#include <utility>
#include <vector>

class DvrHelper;
class IVRAReminderManager;
class TunerManager;
class UIKeyPressMessage;

class RecordListDialog : public SVGFullScreenListDialog {
public:
    enum : int {
        NORMAL_LAYOUT = 279,
        SYNOPSIS_LAYOUT = 280,
        TITLE_STRING = 684,
        DELETE_STRING = 1093,
        DELETE_RECORDING_STRING = 166,
        DELETE_HELP_STRING = 1033,
        EDIT_HELP_STRING = 680,
        ADD_HELP_STRING = 1088,
        DETAILS_HELP_STRING = 658,
        // The preferences' synopsis flag of this list.
        SYNOPSIS_FLAG = 1,
        // A key no key press carries: the editor has no dismiss key of its own.
        NO_DISMISS_KEY = 715,
        RECORDING_IMAGE = 50,
        DAILY_IMAGE = 32,
        WEEKLY_IMAGE = 45,
        LOCK_IMAGE = 43,
        NO_ENTRY_IMAGE = 103,
        EXCLAMATION_IMAGE = 140,
        RED_IMAGE = 273,
        GREEN_IMAGE = 66,
        YELLOW_IMAGE = 121,
        INFO_IMAGE = 131,
        NEW_TIMER_DELAY_SECONDS = 300,
        NEW_TIMER_SECONDS = 3600,
        NEW_TIMER_FLAGS = 13,
    };
    enum : int { RESULT_RELAYED = 0, RESULT_LIVE = 1 };

    RecordListDialog(UIFramework& framework, SVGContext& context, DemoApp& app, DvrHelper& helper, TunerManager& tuners, UserPreferences& preferences);
    ~RecordListDialog() override;

    void init() override;
    void createComponents() override;
    void redrawDialog() override;
    bool handleMessage(const UIAnyMessage& message) override;
    bool onInfoKey(const UIKeyPressMessage& key) override;
    bool exitAndRelayKeypress(const UIKeyPressMessage& key) override;

    bool isValidId(int id) const override { return id != -1; }
    int invalidId() const override { return -1; }
    // The listed timers (see isListed): the page fill and the paging count the same rows, so a
    // series template marked as its first occurrence is counted as it is shown.
    int listSize() const override;
    int getRecordingIdFromId(int id) const override;
    bool entryIsBeingRecorded(int id) const override;
    bool entryIsProtected(int id) const override;
    int entryIsPlaybackProtected(int id) const override;
    bool newFlagShown(int) const override { return false; }
    bool taggedFlagShown(int) const override { return false; }
    bool removeEntry(int id, int& messageId) override;
    void deleteChosen(int id) override;
    void onRefreshContents(bool fromBase, bool periodic) override;
    bool getSynopsis(int id, UString& title, UString& text) const override;
    void refreshSpaceUsage() override;
    bool isSynopsisVisible() const override;
    virtual void updateHelp();

    // Whether a readable reminder is a row of the list: a single booking or a series' first
    // occurrence (an instance without bit 6 is not), and visible to the viewer.
    static bool isListed(const IVRAReminder& reminder, bool visible);
    // The access class's playback mark: -1 no entry (class 2), 0 none (class 1), 1 the exclamation
    // mark (classes 0 and 3).
    static int playbackMark(uint32_t flags);
    // The daily and weekly marks of a reminder: an occurrence of such a series, or its template.
    static bool dailyMark(const IVRAReminder& reminder);
    static bool weeklyMark(const IVRAReminder& reminder);
    // The recording of the reminder in progress on its tuner; 0 for none.
    int recordingOfReminder(int reminderId) const;
    // The walks of a list of `total` reminders read by index (false: unreadable, skipped): the
    // listed ones counted, and the page of `rows` listed ones from the `top`-th on (the index of
    // each with its copy).
    using ReminderAt = std::function<bool(int, IVRAReminder&)>;
    using Visible = std::function<bool(const IVRAReminder&)>;
    static int countListed(int total, const ReminderAt& at, const Visible& visible);
    static void listedPage(int total, const ReminderAt& at, const Visible& visible, int top, int rows,
                           std::vector<std::pair<int, IVRAReminder>>& page);
    bool dailyFlagShown(int id) const;
    bool weeklyFlagShown(int id) const;
    // Red's question on the row `id`, its reminder of that unique id: true for "Yes".
    bool confirmDeleteItem(int id, int reminderId);
    void onEditEvent();
    void onAddEvent();
    void exitToLive();
    bool listChanged() const { return m_listChanged; }

private:
    bool reminderAt(int index, IVRAReminder& out) const;
    bool isVisible(const IVRAReminder& reminder) const;
    void saveIfChanged();
    void updateRepeatIndicators();

    DvrHelper& m_dvrHelper;
    // The unique id of the reminder red was pressed on, read before the PIN and the question.
    bool m_deleteChosen = false;
    int m_deleteReminderId = 0;
    TunerManager& m_tunerManager;
    IVRAReminderManager* m_reminders = nullptr;
    std::vector<SVGImage*> m_daily;
    std::vector<SVGImage*> m_weekly;
};

#endif

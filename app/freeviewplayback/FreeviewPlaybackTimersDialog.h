// FreeviewPlayback::TimersDialog: the timers list of the UK recording profile (layouts 279 and 280
// with the synopsis). One row per reminder of the reminder manager and one per booking of the
// booking system still waiting for its events (a booking of status 4 without reminders gives
// none); a reminder of a booking takes the booking's CRID, series and recommendation marks.
// Rows: the recording mark, the name, the times ("dd/mm/yy  hh:mm    <length>", empty for a
// booking without events), the daily or weekly mark, the guidance and lock marks, the playback
// mark (the exclamation mark for a booking without events), the series mark, the warning
// triangle of a timer that cannot be recorded whole (its place in its own conflict list at or
// beyond the tuner count) and the recommendation mark.
//
// Orders (blue, TimersSortDialog): name, name reversed, start time, start time reversed; rows
// being recorded first in each; rows without start time last by start time, first reversed. The
// order is kept for the life of the program and written to the preferences once, when a list
// whose order changed closes. Re-sorting keeps the selection on the same reminder.
//
// Keys: OK and red offer " Delete Timer " (one occurrence of a series, the booking of any other
// row; a recording of it stops first), " Delete Series " and " Check overlapping timers ";
// green edits (FreeviewPlayback::RecordListEditDialog; 946 for a timer that has ended, the PIN
// for a locked one); yellow adds a timer; info switches the synopsis; timers, exit and menu leave
// to live viewing, playlist, the guide keys, power and aux leave and act again.
//
// Trace module "app/freeviewplayback/timersdialog". UI thread only.
#ifndef APP_FREEVIEWPLAYBACK_FREEVIEWPLAYBACKTIMERSDIALOG_H
#define APP_FREEVIEWPLAYBACK_FREEVIEWPLAYBACKTIMERSDIALOG_H

#include "app/RecordListDialog.h"
#include "app/TimersSortDialog.h"
#include "booking_system/BookingInfo.h"
#include "slx/guide/IVRAReminder.h"
#include "utilities/DateTime.h"
#include "utilities/UString.h"

#include <functional>
#include <vector>

class AnyTunerManager;
class BookingSystem;

namespace FreeviewPlayback {

// One row of the timers list.
struct TimersDialogItem {
    UString crid;
    UString name;
    UString description;
    UString timeText;
    DateTime startTime;  // UTC; 0 for a booking without events
    int reminderId = -1;
    bool series = false;
    bool recommendation = false;
    bool partiallyRecorded = false;
    unsigned guidanceType = 0;
    UString guidanceText;
};

// The order of two rows: rows being recorded first, then by the sort type.
class FreeviewPlaybackTimerItemComparer {
public:
    typedef std::function<bool(int reminderId)> BeingRecorded;
    FreeviewPlaybackTimerItemComparer(int sortType, BeingRecorded beingRecorded) : m_sort(sortType), m_recorded(std::move(beingRecorded)) {}
    bool less(const TimersDialogItem& a, const TimersDialogItem& b) const;

private:
    int m_sort;
    BeingRecorded m_recorded;
};

class TimersDialog : public RecordListDialog {
public:
    enum : int {
        SORT_HELP_STRING = 217,
        OPTIONS_HELP_STRING = 517,
        DELETE_TIMER_STRING = 361,
        DELETE_SERIES_STRING = 868,
        CHECK_OVERLAPS_STRING = 269,
        GUIDANCE_STRING = 65,
        UNKNOWN_SERVICE_NO_STRING = -1,
        BLUE_IMAGE = 70,
        OK_IMAGE = 24,
        GUIDANCE_IMAGE = 267,
        SERIES_IMAGE = 248,
        WARNING_IMAGE = 1,
        RECOMMENDATION_IMAGE = 2,
        BOOKING_STATUS_NOT_PENDING = 4,
        RECOMMENDATION_USER_FLAGS = 1,
    };

    TimersDialog(UIFramework& framework, SVGContext& context, DemoApp& app, DvrHelper& helper, TunerManager& tuners, UserPreferences& preferences);
    ~TimersDialog() override;

    void init() override;
    void createComponents() override;
    bool handleMessage(const UIAnyMessage& message) override;

    bool isValidId(int id) const override { return id >= 0 && id < int(m_items.size()); }
    int listSize() const override { return int(m_items.size()); }
    int getRecordingIdFromId(int id) const override;
    bool entryIsBeingRecorded(int id) const override;
    bool entryIsProtected(int id) const override;
    int entryIsPlaybackProtected(int id) const override;
    bool removeEntry(int id, int& messageId) override;
    void deleteChosen(int) override {}
    void onRefreshContents(bool fromBase, bool periodic) override;
    bool getSynopsis(int id, UString& title, UString& text) const override;
    void refreshSpaceUsage() override;
    bool hasGuidance(int id) const override { return isValidId(id) && m_items[size_t(id)].guidanceType != 0; }
    void updateHelp() override;

    bool dailyFlagShown(int id) const;
    bool weeklyFlagShown(int id) const;
    void onEditEvent();
    void onAddEvent();
    void sortEvents();
    void sortRecordingsList(int sortType);
    // The options menu's choice on a row (-1 none) with what was offered.
    void handleDialogResult(const TimersDialogItem& item, int result, bool deleteTimer, bool series, bool partiallyRecorded);

    const std::vector<TimersDialogItem>& items() const { return m_items; }
    static int primarySort() { return s_primarySort; }
    bool sortChanged() const { return m_sortChanged; }

    // ---- The rules, on their own ----
    // The rows of the reminders (by index, with what to say of each) and the bookings, unsorted.
    using ReminderAt = std::function<bool(int, IVRAReminder&)>;
    using IndexOf = std::function<int(int reminderId)>;
    using TimeText = std::function<UString(const IVRAReminder&)>;
    static std::vector<TimersDialogItem> buildRows(int reminderCount, const ReminderAt& at, const IndexOf& indexOf,
                                                   const ArrayOfBookingInfo& bookings, const TimeText& timeText);
    // Sorts in place (a heap sort: no stable order among equals).
    static void sortRows(std::vector<TimersDialogItem>& rows, const FreeviewPlaybackTimerItemComparer& comparer);
    // The row of the same timer after a sort (-1 none): a reminder's row by its id, a booking
    // still waiting for events (no reminder) by its CRID.
    static int rowOf(const std::vector<TimersDialogItem>& rows, const TimersDialogItem& wanted);
    // The synopsis text: at most three lines (two with guidance) and "...", then the guidance line.
    static UString synopsisText(const UString& description, const UString& guidance, const UString& guidanceWord);
    // The options' positions: delete timer, delete series, check overlaps (-1 when not offered).
    struct OptionPositions {
        int deleteTimer, deleteSeries, checkOverlaps;
    };
    static OptionPositions optionPositions(bool deleteTimer, bool series, bool partiallyRecorded);
    // Whether the reminder cannot be recorded whole: its place in its own conflict list (from 0)
    // at or beyond the tuner count; -1 when it is not in the list (the mark is then kept).
    static int partiallyRecordedMark(const std::vector<int>& conflictIds, int reminderId, int tuners);

private:
    bool reminderOf(int id, IVRAReminder& out) const;
    void populateItems();
    // Each reminder's recorded-in-part mark (the conflict place past the tuner count); a mark
    // that changes is stored, and the list saved once when one did.
    void checkPartiallyRecordedReminders();
    bool haveTimersChanged();
    void fillCache();
    void displayItems();
    void updateRowMarks();
    void setTimersLed();
    BookingSystem* bookings() const;
    FreeviewPlaybackTimerItemComparer comparer() const;

    DvrHelper& m_fpHelper;
    TunerManager& m_fpTuners;
    IVRAReminderManager* m_reminderList = nullptr;
    std::vector<TimersDialogItem> m_items;
    std::vector<IVRAReminder> m_cache;
    int m_countAtRebuild = 0;
    bool m_sortChanged = false;
    std::vector<SVGImage*> m_dailyIcons, m_weeklyIcons, m_partialIcons, m_recommendationIcons;
    static int s_primarySort;
};

}  // namespace FreeviewPlayback

#endif

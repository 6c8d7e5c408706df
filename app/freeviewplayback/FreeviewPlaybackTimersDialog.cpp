/*
 * Shows the booked timers as a sorted list and lets the viewer delete, edit, add and sort them.
 * populateItems merges the manager's reminders with the booking system's bookings into m_items,
 * and the index into that vector is the row id used by the other methods. Rows are snapshots:
 * reminderOf fetches the current reminder by its unique id whenever one is needed. Key handlers
 * that change a timer set m_listChanged, which makes the next refresh rebuild the rows. The sort
 * type is shared by all instances, read from the preferences in init and written back by the
 * destructor if it changed.
 */
#include "app/freeviewplayback/FreeviewPlaybackTimersDialog.h"

#include "app/AutoMessagePrompt.h"
#include "app/DemoApp.h"
#include "app/DiskSpaceBar.h"
#include "app/DvrHelper.h"
#include "app/FrontPanelDisplay.h"
#include "app/OptionsListDialog.h"
#include "app/PasswordDialog.h"
#include "app/SVGHelpBar.h"
#include "app/TunerManager.h"
#include "app/TunerStatus.h"
#include "app/UserPreferences.h"
#include "app/freeviewplayback/FreeviewPlaybackRecordListEditDialog.h"
#include "app/servicelistviews/DemoServiceList.h"
#include "booking_system/BookingSystem.h"
#include "ivra/IVRAControlInterface.h"
#include "slx/guide/IVRAReminderManager.h"
#include "svg_widgets_src/SVGImage.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIResourceManager.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>
#include <cstring>

namespace FreeviewPlayback {

namespace {

QuoltTracer s_tracer("app/freeviewplayback/timersdialog", false);

// The row's options menu: the buttons offered, each answering its position.
class OptionsDialog : public OptionsListDialog {
public:
    OptionsDialog(UIFramework& framework, SVGContext& context, DemoApp& app, bool deleteTimer, bool deleteSeries, bool checkOverlaps)
        : OptionsListDialog(framework, context, app), m_deleteTimer(deleteTimer), m_deleteSeries(deleteSeries), m_checkOverlaps(checkOverlaps) {}
    // Positions count only the buttons offered, in the same order as
    // TimersDialog::optionPositions. The two must be changed together, or a chosen button would be
    // taken for another action.
    void init() override {
        OptionsListDialog::init();
        int position = 0;
        if (m_deleteTimer) addButton(position++, TimersDialog::DELETE_TIMER_STRING);
        if (m_deleteSeries) addButton(position++, TimersDialog::DELETE_SERIES_STRING);
        if (m_checkOverlaps) addButton(position++, TimersDialog::CHECK_OVERLAPS_STRING);
    }

private:
    bool m_deleteTimer, m_deleteSeries, m_checkOverlaps;
};

// Turns a null character pointer into an empty text, because strcmp and std::string may not be
// given null.
const char* text(const UString& s) { return s.charArray() != nullptr ? s.charArray() : ""; }

// Compares bytes, so capitals sort before small letters: "Zoo" comes before "apple".
int compareNames(const UString& a, const UString& b) { return std::strcmp(text(a), text(b)); }

int compareStarts(const DateTime& a, const DateTime& b) { return a < b ? -1 : b < a ? 1 : 0; }

}  // namespace

// Static, so that a sort chosen in one dialog is known to the next; init still overwrites it with
// the stored preference.
int TimersDialog::s_primarySort = TIMERS_SORT_NAME;

// ---------------------------------------------------------------------------------------------
// The rules

bool FreeviewPlaybackTimerItemComparer::less(const TimersDialogItem& a, const TimersDialogItem& b) const {
    // Timers being recorded come first under every sort type, the reversed ones included. Only
    // rows alike in this respect are compared further.
    const bool ra = m_recorded && m_recorded(a.reminderId), rb = m_recorded && m_recorded(b.reminderId);
    if (ra != rb) return ra;
    const bool aNone = a.startTime.cTime32() == 0, bNone = b.startTime.cTime32() == 0;
    switch (m_sort) {
    case TIMERS_SORT_NAME_REVERSED: {
        // Both keys are turned round: names run from last to first, and rows of equal name from
        // the latest start to the earliest.
        const int c = compareNames(a.name, b.name);
        return c != 0 ? c > 0 : compareStarts(a.startTime, b.startTime) > 0;
    }
    case TIMERS_SORT_START_TIME: {
        // Rows without a start go to the end. Two such rows compare as equal, since false is
        // returned both ways round, which the sort needs for a consistent order.
        if (aNone) return false;
        if (bNone) return true;
        const int c = compareStarts(a.startTime, b.startTime);
        return c != 0 ? c < 0 : compareNames(a.name, b.name) < 0;
    }
    case TIMERS_SORT_START_TIME_REVERSED: {
        // The mirror of the case above: rows without a start go to the front, and two of them
        // still compare as equal.
        if (aNone) return !bNone;
        if (bNone) return false;
        const int c = compareStarts(a.startTime, b.startTime);
        return c != 0 ? c > 0 : compareNames(a.name, b.name) > 0;
    }
    // Takes the plain name sort and also a stored sort type that matches no case, so an unknown
    // preference still gives a usable order.
    default: {
        const int c = compareNames(a.name, b.name);
        return c != 0 ? c < 0 : compareStarts(a.startTime, b.startTime) < 0;
    }
    }
}

// Works in two passes. The first notes which booking owns which reminder and makes rows for
// bookings that have no reminders yet; the second makes one row for each reminder that can be
// read. The order of the result carries no meaning until sortRows has run.
std::vector<TimersDialogItem> TimersDialog::buildRows(int reminderCount, const ReminderAt& at, const IndexOf& indexOf,
                                                      const ArrayOfBookingInfo& bookings, const TimeText& timeText) {
    std::vector<TimersDialogItem> rows;
    // The booking each reminder belongs to (a later booking replaces an earlier one).
    std::vector<const BookingInfo*> bookingOf(size_t(std::max(reminderCount, 0)), nullptr);
    // bookingOf keeps pointers into bookings, which must therefore stay unchanged until the second
    // pass is done.
    for (const BookingInfo& booking : bookings) {
        if (!booking.reminderIds.empty()) {
            for (int id : booking.reminderIds) {
                const int index = indexOf(id);
                // Guards the vector: the id may be unknown to the list, giving -1, or sit past the
                // count taken before the call.
                if (index >= 0 && index < reminderCount) bookingOf[size_t(index)] = &booking;
            }
        } else if (booking.status != BOOKING_STATUS_NOT_PENDING) {
            // Such a row gets no reminder id, start or time text. The rest of the dialog
            // recognises it by that and acts on it through its CRID.
            TimersDialogItem item;
            item.crid = booking.crid;
            item.name = booking.name;
            item.description = booking.description;
            item.series = booking.repeating;
            item.recommendation = booking.userFlags == RECOMMENDATION_USER_FLAGS;
            rows.push_back(item);
        }
    }
    IVRAReminder r;
    for (int i = 0; i < reminderCount; ++i) {
        // A reminder that went after the count was taken is left out.
        if (!at(i, r)) continue;
        TimersDialogItem item;
        const BookingInfo* booking = bookingOf[size_t(i)];
        if (booking != nullptr) {
            // The booking supplies only what the reminder does not tell; name, description and
            // times come from the reminder itself.
            item.crid = booking->crid;
            item.series = booking->repeating;
            item.recommendation = booking->userFlags == RECOMMENDATION_USER_FLAGS;
        }
        item.name = r.m_eventName;
        item.description = r.m_eventDescription;
        item.timeText = timeText(r);
        item.startTime = r.m_startTime;
        item.reminderId = r.m_reminderId;
        item.partiallyRecorded = r.m_bookingByte3;
        item.guidanceType = r.m_guidance.kind();
        if (item.guidanceType != 0) item.guidanceText = UString(r.m_guidance.text());
        rows.push_back(item);
    }
    return rows;
}

// Heap sort works in place but is not stable, so rows that compare as equal may change places
// between two sorts. The comparer must be a strict ordering: less(a, a) has to be false.
void TimersDialog::sortRows(std::vector<TimersDialogItem>& rows, const FreeviewPlaybackTimerItemComparer& comparer) {
    if (rows.size() < 2) return;
    auto less = [&comparer](const TimersDialogItem& a, const TimersDialogItem& b) { return comparer.less(a, b); };
    std::make_heap(rows.begin(), rows.end(), less);
    std::sort_heap(rows.begin(), rows.end(), less);
}

// Finds a row again after the vector was reordered. A reminder is matched by its id alone, because
// several reminders of a series share one CRID; the CRID counts only among rows without a
// reminder. Gives -1 when the row is gone.
int TimersDialog::rowOf(const std::vector<TimersDialogItem>& rows, const TimersDialogItem& wanted) {
    for (size_t i = 0; i < rows.size(); ++i) {
        const TimersDialogItem& row = rows[i];
        if (wanted.reminderId != -1 ? row.reminderId == wanted.reminderId : row.reminderId == -1 && row.crid == wanted.crid) return int(i);
    }
    return -1;
}

// Keeps the text to three lines, counting carriage returns as line ends. "a\rb\rc\rd" is cut at
// its third return to "a\rb\rc..." without guidance; with guidance it is cut at the second to
// "a\rb...", and the guidance takes the third line.
UString TimersDialog::synopsisText(const UString& description, const UString& guidance, const UString& guidanceWord) {
    std::string body = text(description);
    const bool withGuidance = !std::string(text(guidance)).empty();
    const int limit = withGuidance ? 2 : 3;
    int returns = 0;
    for (size_t i = 0; i < body.size(); ++i) {
        if (body[i] != '\r') continue;
        if (++returns == limit) {
            body = body.substr(0, i) + "...";
            break;
        }
    }
    if (withGuidance) body += std::string("\r") + text(guidanceWord) + ": " + text(guidance);
    return UString(body.c_str());
}

// Gives each offered action the position its button has in the menu, and -1 to the others. A
// series row without a single timer but partly recorded gives -1, 0 and 1.
TimersDialog::OptionPositions TimersDialog::optionPositions(bool deleteTimer, bool series, bool partiallyRecorded) {
    OptionPositions p{-1, -1, -1};
    int next = 0;
    if (deleteTimer) p.deleteTimer = next++;
    if (series) p.deleteSeries = next++;
    if (partiallyRecorded) p.checkOverlaps = next;
    return p;
}

// The place in the conflict list decides: with 2 tuners and the ids 5, 7, 9, the reminders 5 and 7
// give 0 and 9 gives 1. An id not in the list gives -1, which the caller takes as no verdict and
// leaves the mark alone.
int TimersDialog::partiallyRecordedMark(const std::vector<int>& conflictIds, int reminderId, int tuners) {
    for (size_t p = 0; p < conflictIds.size(); ++p) {
        if (conflictIds[p] == reminderId) return int(p) >= tuners ? 1 : 0;
    }
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Set-up

TimersDialog::TimersDialog(UIFramework& framework, SVGContext& context, DemoApp& app, DvrHelper& helper, TunerManager& tuners,
                           UserPreferences& preferences)
    : RecordListDialog(framework, context, app, helper, tuners, preferences), m_fpHelper(helper), m_fpTuners(tuners) {}

TimersDialog::~TimersDialog() {
    // Done here while this class's members and overrides still exist; once the base destructor
    // runs, virtual calls no longer reach them.
    if (isCreated()) destroy();
    // The preferences are written to NVRAM only if the sort type was changed in this dialog, and
    // once however often it was changed.
    if (m_sortChanged) {
        getPreferences().setTimersListSortType(s_primarySort);
        const bool written = getPreferences().writeToNVRAM();
        trace_output(&s_tracer, 3, 1, 0, trace_string("sort type %d written: %s\n", s_primarySort, written ? "yes" : "no"));
    }
}

// May be null, so callers test the result before each use.
BookingSystem* TimersDialog::bookings() const {
    IVRAControlInterface* control = m_framework.uiControlInterface();
    return control != nullptr ? control->bookingSystem() : nullptr;
}

FreeviewPlaybackTimerItemComparer TimersDialog::comparer() const {
    TunerManager& tuners = m_fpTuners;
    // The sort type is copied into the comparer here, so it must be made after s_primarySort has
    // its new value. Rows without a reminder have the id -1 and never count as being recorded.
    return FreeviewPlaybackTimerItemComparer(s_primarySort, [&tuners](int id) { return id != -1 && tuners.isReminderIdBeingRecorded(id); });
}

// Takes the snapshot that haveTimersChanged compares against, in the manager's order, stopping at
// the first index that cannot be read.
void TimersDialog::fillCache() {
    m_cache.clear();
    if (m_reminderList == nullptr) return;
    IVRAReminder r;
    for (int i = 0; m_reminderList->getReminderByIndex(i, r); ++i) m_cache.push_back(r);
}

// The order matters: the cache and the rows need the reminder list, and sorting the rows needs the
// stored sort type. The rows are ready before the base class sets itself up.
void TimersDialog::init() {
    if (IVRAControlInterface* control = m_framework.uiControlInterface()) control->reminderManager(m_reminderList);
    fillCache();
    s_primarySort = getPreferences().timersListSortType();
    populateItems();
    RecordListDialog::init();
    trace_output(&s_tracer, 3, 1, 0, trace_string("timers: %d rows, sort %d\n", listSize(), s_primarySort));
}

void TimersDialog::createComponents() {
    // The qualified call passes by any version RecordListDialog has, so the parts of the rows are
    // the ones made below.
    SVGFullScreenListDialog::createComponents();
    m_dailyIcons.clear();
    m_weeklyIcons.clear();
    m_partialIcons.clear();
    m_recommendationIcons.clear();
    // Each vector gets one entry per visible row, in row order, because updateRowMarks later uses
    // the row number as the index.
    for (int row = 0; row < pageSize(); ++row) {
        makeRowIcon("recordingIcon", row, RECORDING_IMAGE, RECORDING);
        m_partialIcons.push_back(makeRowImage("partiallyRecordingIcon", row, WARNING_IMAGE));
        m_names.push_back(makeRowText("nameText", row));
        m_times.push_back(makeRowText("timeText", row));
        // The daily and weekly images are made under one name; which of them is seen is settled
        // row by row in updateRowMarks.
        m_dailyIcons.push_back(makeRowImage("repeatIcon", row, DAILY_IMAGE));
        m_weeklyIcons.push_back(makeRowImage("repeatIcon", row, WEEKLY_IMAGE));
        makeRowIcon("lockedIcon", row, GUIDANCE_IMAGE, GUIDANCE);
        makeRowIcon("lockedIcon", row, LOCK_IMAGE, LOCKED);
        makeRowIcon("playbackIcon", row, NO_ENTRY_IMAGE, PLAYBACK_A);
        makeRowIcon("playbackIcon", row, EXCLAMATION_IMAGE, PLAYBACK_B);
        makeRowIcon("seriesIcon", row, SERIES_IMAGE, SERIES);
        m_recommendationIcons.push_back(makeRowImage("recommendationIcon", row, RECOMMENDATION_IMAGE));
    }
}

void TimersDialog::updateHelp() {
    SVGHelpBar* help = getHelpBar();
    if (help == nullptr) return;
    help->setPane(0, RED_IMAGE, DELETE_HELP_STRING, 1);
    help->setPane(1, GREEN_IMAGE, EDIT_HELP_STRING, 1);
    help->setPane(2, YELLOW_IMAGE, ADD_HELP_STRING, 1);
    help->setPane(3, BLUE_IMAGE, SORT_HELP_STRING, 1);
    help->setPane(4, OK_IMAGE, OPTIONS_HELP_STRING, 1);
    help->setPane(5, INFO_IMAGE, DETAILS_HELP_STRING, 1);
    // Comes last, after all six panes have been set.
    help->update();
}

// ---------------------------------------------------------------------------------------------
// Rows

void TimersDialog::checkPartiallyRecordedReminders() {
    if (m_reminderList == nullptr) return;
    // The list is copied first, so that the walk by index is over before any mark is changed in
    // it.
    std::vector<IVRAReminder> copies;
    IVRAReminder r;
    for (int i = 0; m_reminderList->getReminderByIndex(i, r); ++i) copies.push_back(r);
    const int tuners = m_app.getNumberOfTuners();
    bool edited = false;
    for (IVRAReminder& copy : copies) {
        const int count = m_reminderList->queryConflicts(copy);
        std::vector<int> ids;
        IVRAReminder other;
        // Conflicts are numbered from 1. One that cannot be read is entered as 0 instead of being
        // left out, since partiallyRecordedMark judges by position and the ids after it would
        // otherwise move up.
        for (int k = 1; k <= count; ++k) ids.push_back(m_reminderList->queryConflictingReminder(copy, k, other) ? other.m_reminderId : 0);
        const int mark = partiallyRecordedMark(ids, copy.m_reminderId, tuners);
        // Only a mark that changes is stored: every refresh that rebuilds the rows comes here. The
        // mark alone: the copy is as old as the loop, and the control task or the booking system
        // may have changed the timer meanwhile.
        if (mark < 0 || bool(copy.m_bookingByte3) == (mark == 1)) continue;
        // The call stands to the left of the || so that it is made for each changed mark; the
        // other way round it would be skipped once edited is true.
        edited = m_reminderList->setPartiallyRecorded(copy.m_reminderId, mark == 1) || edited;
    }
    // One save covers all the marks changed in the loop, and there is none when nothing changed.
    if (edited) m_reminderList->save();
}

void TimersDialog::populateItems() {
    m_items.clear();
    // Must run before buildRows, which copies the partly recorded mark from the reminders into the
    // rows.
    checkPartiallyRecordedReminders();
    ArrayOfBookingInfo infos;
    if (BookingSystem* system = bookings()) system->getVisibleBookingInfo(infos, false);
    IVRAControlInterface* control = m_framework.uiControlInterface();
    IVRAReminderManager* list = m_reminderList;
    const int count = list != nullptr ? list->queryTotal() : 0;
    m_items = buildRows(
        count, [list](int i, IVRAReminder& r) { return list != nullptr && list->getReminderByIndex(i, r); },
        [list](int id) { return list != nullptr ? list->queryIndexFromId(id) : -1; }, infos,
        [control](const IVRAReminder& r) {
            // Only the start is converted to local time. The length comes from the stored times,
            // so a clock change during the timer does not distort it.
            const DateTime local = control != nullptr ? control->localDateTime(r.m_startTime, nullptr) : r.m_startTime;
            return constructTimesString(local, int(r.m_endTime.cTime32()) - int(r.m_startTime.cTime32()));
        });
    sortRows(m_items, comparer());
    trace_output(&s_tracer, 3, 1, 0, trace_string("rows rebuilt: %d (%d reminders, %d bookings)\n", int(m_items.size()), count, int(infos.size())));
}

// Not a plain query: finding a change renews the cache and clears m_listChanged, so a second call
// straight after reports none. Whoever gets true has to rebuild the rows.
bool TimersDialog::haveTimersChanged() {
    const int count = m_reminderList != nullptr ? m_reminderList->queryTotal() : 0;
    bool changed = count != m_countAtRebuild || m_listChanged;
    IVRAReminder r;
    for (size_t i = 0; !changed && i < m_cache.size(); ++i) {
        if (m_reminderList == nullptr || !m_reminderList->getReminderByIndex(int(i), r)) {
            changed = true;
            break;
        }
        const IVRAReminder& c = m_cache[i];
        // The partly recorded mark is not among the fields compared, so the marks written during a
        // rebuild do not by themselves cause another one.
        changed = c.m_reminderId != r.m_reminderId || c.m_serviceHandle != r.m_serviceHandle || c.m_startTime != r.m_startTime ||
                  c.m_endTime != r.m_endTime || !(c.m_eventName == r.m_eventName) || !(c.m_eventDescription == r.m_eventDescription) ||
                  c.m_eventId != r.m_eventId || c.m_ignoreEventTracking != r.m_ignoreEventTracking || c.m_shown != r.m_shown;
    }
    if (changed) {
        fillCache();
        m_listChanged = false;
        m_countAtRebuild = count;
    }
    return changed;
}

// Fills the page from its top index and passes the index into m_items as the row's id. With the
// top at 10 and 12 items, rows 0 and 1 are filled and the others stay cleared.
void TimersDialog::displayItems() {
    clearPage();
    const int top = pageTopIndex();
    for (int i = top; i < top + pageSize() && i < int(m_items.size()); ++i) {
        const TimersDialogItem& item = m_items[size_t(i)];
        setListItemData(i - top, i, true, item.name, item.timeText, item.series);
    }
    updateRowMarks();
}

void TimersDialog::updateRowMarks() {
    for (int row = 0; row < pageSize(); ++row) {
        const int id = getPageId(row);
        const bool valid = isValidId(id);
        // Sets each icon to shown or hidden, so a row that is now empty or holds another timer
        // does not keep an old mark.
        auto show = [&](std::vector<SVGImage*>& icons, bool shown) {
            if (row < int(icons.size()) && icons[size_t(row)] != nullptr) icons[size_t(row)]->setVisible(shown);
        };
        show(m_dailyIcons, valid && dailyFlagShown(id));
        show(m_weeklyIcons, valid && weeklyFlagShown(id));
        show(m_partialIcons, valid && m_items[size_t(id)].partiallyRecorded);
        show(m_recommendationIcons, valid && m_items[size_t(id)].recommendation);
    }
}

void TimersDialog::onRefreshContents(bool fromBase, bool) {
    if (!fromBase) return;
    if (haveTimersChanged()) populateItems();
    // The page may now lie past the end of a shorter list.
    if (!m_items.empty() && getSelectedIndex() >= int(m_items.size())) setSelectedIndex(int(m_items.size()) - 1);
    // Drawn even when no timer changed, because a new sort order moves the rows without touching
    // the reminder list.
    displayItems();
}

// Gives a current copy of the reminder behind a row. False for an invalid id, for a booking
// without a reminder and for a reminder that has gone since the rows were built. The validity test
// must come first, as it guards the index into m_items.
bool TimersDialog::reminderOf(int id, IVRAReminder& out) const {
    return isValidId(id) && m_reminderList != nullptr && m_items[size_t(id)].reminderId != -1 &&
           m_reminderList->getReminderByUniqueId(m_items[size_t(id)].reminderId, out);
}

int TimersDialog::getRecordingIdFromId(int id) const {
    IVRAReminder r;
    return reminderOf(id, r) ? recordingOfReminder(r.m_reminderId) : 0;
}

bool TimersDialog::entryIsBeingRecorded(int id) const {
    IVRAReminder r;
    return reminderOf(id, r) && m_fpTuners.isReminderIdBeingRecorded(r.m_reminderId);
}

bool TimersDialog::entryIsProtected(int id) const {
    IVRAReminder r;
    // A timer is protected when its deletable flag is missing; onEditEvent asks for the PIN on the
    // same condition.
    return reminderOf(id, r) && (r.m_bookingFlags & DvrHelper::FLAG_DELETABLE) == 0;
}

// A booking without events has the exclamation mark.
int TimersDialog::entryIsPlaybackProtected(int id) const {
    if (!isValidId(id)) return 0;
    IVRAReminder r;
    return reminderOf(id, r) ? playbackMark(r.m_bookingFlags) : 1;
}

bool TimersDialog::dailyFlagShown(int id) const {
    IVRAReminder r;
    return reminderOf(id, r) && dailyMark(r);
}

bool TimersDialog::weeklyFlagShown(int id) const {
    IVRAReminder r;
    return reminderOf(id, r) && weeklyMark(r);
}

// Prefers the current reminder, whose title gets the channel in front, as in "[Channel]  Name". A
// row without one falls back to the name and description held in the row.
bool TimersDialog::getSynopsis(int id, UString& title, UString& body) const {
    if (!isValidId(id)) return false;
    const TimersDialogItem& item = m_items[size_t(id)];
    IVRAReminder r;
    UString description;
    if (reminderOf(id, r)) {
        DemoServiceList& services = m_app.serviceList();
        const int index = services.findHandle(r.m_serviceHandle);
        std::string t = "[";
        // A service no longer in the list still gives a title, with "Unknown" in place of its
        // name.
        t += index >= 0 ? text(services.name(index)) : "Unknown";
        t += "]  ";
        t += text(r.m_eventName);
        title = UString(t.c_str());
        description = r.m_eventDescription;
    } else {
        title = item.name;
        description = item.description;
    }
    UString word;
    if (UIResourceManager* resources = m_framework.resourceManager()) word = resources->lookupString(GUIDANCE_STRING);
    body = synopsisText(description, item.guidanceType != 0 ? item.guidanceText : UString(), word);
    return true;
}

void TimersDialog::refreshSpaceUsage() {
    IVRAReminder r;
    // A row without a reminder leaves the bar and its text as they were. Past this test
    // m_reminderList cannot be null, since reminderOf has used it.
    if (!reminderOf(getSelectedId(), r) || diskSpaceBar() == nullptr) return;
    diskSpaceBar()->setIndex(DiskSpaceBar::HIGHLIGHT_TIMER, m_reminderList->queryIndexFromId(r.m_reminderId));
    diskSpaceBar()->refresh(false);
    if (diskUsageText() != nullptr) diskUsageText()->setText(diskSpaceBar()->getDiskSpaceUsageText());
}

void TimersDialog::setTimersLed() {
    if (FrontPanelDisplay* panel = m_app.frontPanel()) panel->setTimersLed(m_reminderList != nullptr && m_reminderList->queryTotal() != 0);
}

// ---------------------------------------------------------------------------------------------
// Keys

bool TimersDialog::removeEntry(int id, int&) {
    // The result tells whether a button was chosen, not whether anything was deleted: closing the
    // menu gives -1 and so false.
    if (!isValidId(id)) return false;
    // A copy, because a rebuild of m_items while the menu is open would leave a reference pointing
    // at nothing.
    const TimersDialogItem item = m_items[size_t(id)];
    // Deleting the single timer is offered unless the row is a series without a time, where there
    // is no timer to delete yet.
    const bool deleteTimer = !item.timeText.isEmpty() || !item.series;
    const bool series = item.series;
    const bool partial = item.partiallyRecorded;
    setWidgetActiveState(false);
    int result;
    {
        OptionsDialog options(m_framework, m_context, m_app, deleteTimer, series, partial);
        result = options.doMenu();
    }
    setWidgetActiveState(true);
    // Called for a menu closed without a choice as well; no action matches -1 then, but the rows
    // are still refreshed.
    handleDialogResult(item, result, deleteTimer, series, partial);
    return result != -1;
}

void TimersDialog::handleDialogResult(const TimersDialogItem& item, int result, bool deleteTimer, bool series, bool partiallyRecorded) {
    // Must be given the same three flags the menu was built from, or the positions would not match
    // its buttons. The tests for -1 below keep a closed menu from matching an action that was not
    // offered.
    const OptionPositions at = optionPositions(deleteTimer, series, partiallyRecorded);
    BookingSystem* system = bookings();
    IVRAReminder r;
    const bool exists = item.reminderId != -1 && m_reminderList != nullptr && m_reminderList->getReminderByUniqueId(item.reminderId, r);
    if (result != -1 && result == at.deleteTimer) {
        if (exists) {
            // A running recording is stopped before its reminder is removed, while the reminder
            // can still be looked up to find the recording.
            if (m_fpTuners.isReminderIdBeingRecorded(item.reminderId)) {
                const int recording = getRecordingIdFromId(getSelectedId());
                const bool stopped = m_fpTuners.requestRecordStop(recording, false);
                trace_output(&s_tracer, 3, 1, 0, trace_string("recording %d stopped: %s\n", recording, stopped ? "yes" : "no"));
            }
            // For a series only this one reminder goes and the booking stays. A timer without a
            // CRID is removed directly as well, since there is nothing to cancel it by. A single
            // programme with a CRID is cancelled through the booking system instead.
            if (item.series) {
                m_fpHelper.removeReminder(item.reminderId);
            } else if (item.crid.isEmpty()) {
                m_fpHelper.removeReminder(item.reminderId);
                setSelectedIndex(0);
            } else {
                if (system != nullptr) system->cancelByCrid(text(item.crid), true);
                if (r.m_ignoreEventTracking) setSelectedIndex(0);
            }
        } else if (system != nullptr) {
            // The row has no reminder to remove, so the booking itself is cancelled.
            system->cancelByCrid(text(item.crid), true);
        }
        trace_output(&s_tracer, 3, 1, 0, trace_string("timer deleted: reminder %d, CRID \"%s\"\n", item.reminderId, text(item.crid)));
    } else if (result != -1 && result == at.deleteSeries) {
        if (system != nullptr) system->cancelByCrid(text(item.crid), true);
        trace_output(&s_tracer, 3, 1, 0, trace_string("series deleted: CRID \"%s\"\n", text(item.crid)));
    } else if (result != -1 && result == at.checkOverlaps && exists) {
        // Reached only when the reminder was found above, as the conflict dialog works on that
        // copy.
        setWidgetActiveState(false);
        m_fpHelper.doConflictManagement(r);
        setWidgetActiveState(true);
    }
    // Set whatever was chosen, so that the refresh rebuilds the rows even if the number of timers
    // is the same as before.
    m_listChanged = true;
    setTimersLed();
    refreshContents(false);
}

void TimersDialog::onEditEvent() {
    const int id = getSelectedId();
    IVRAReminder r;
    if (!reminderOf(id, r)) return;
    IVRAControlInterface* control = m_framework.uiControlInterface();
    const DateTime now = control != nullptr ? control->getCurrentDateTime() : DateTime();
    // Only a timer whose end has passed is turned away; one that has started but not ended can
    // still be edited.
    if (r.m_endTime < now) {
        setWidgetActiveState(false);
        {
            AutoMessagePrompt prompt(m_framework, m_context, RecordListEditDialog::NO_LONGER_EDITABLE_STRING, AutoMessagePrompt::TIMED_MESSAGE, &m_app);
            prompt.doModal();
        }
        setWidgetActiveState(true);
        return;
    }
    bool authorised = false;
    // A protected timer opens only after the PIN dialog answers 1; any other answer leaves it
    // untouched. The editor is told through authorised that the PIN was given.
    if ((r.m_bookingFlags & DvrHelper::FLAG_DELETABLE) == 0) {
        setWidgetActiveState(false);
        int pin;
        {
            PasswordDialog dialog(m_framework, m_context, getPreferences(), nullptr);
            pin = dialog.doModal();
        }
        setWidgetActiveState(true);
        if (pin != 1) return;
        authorised = true;
    }
    int result;
    {
        RecordListEditDialog editor(m_framework, m_context, m_app, m_fpHelper, m_fpTuners, r, r.m_reminderId, authorised, false);
        setWidgetActiveState(false);
        result = editor.doModal();
        setWidgetActiveState(true);
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("timer %d edited: %s\n", r.m_reminderId, result == 1 ? "saved" : "not saved"));
    // Needed because haveTimersChanged does not compare every field: an edit that alters only the
    // booking flags would not be noticed otherwise.
    if (result == 1) m_listChanged = true;
    refreshContents(false);
}

void TimersDialog::onAddEvent() {
    IVRAReminder r;
    DemoServiceList& services = m_app.serviceList();
    const int current = getPreferences().getCurrentService();
    // With no valid current service the handle is 0, and the editor opens without a channel taken
    // from here.
    r.m_serviceHandle = current >= 0 && current < services.size() ? services.handle(current) : 0;
    IVRAControlInterface* control = m_framework.uiControlInterface();
    const DateTime now = control != nullptr ? control->getCurrentDateTime() : DateTime();
    // The delay puts the proposed start after the present, since the editor refuses a new timer
    // whose start is not later than now. The end is counted from that start, not from now.
    r.m_startTime = DateTime(now.cTime32() + NEW_TIMER_DELAY_SECONDS);
    r.m_endTime = DateTime(r.m_startTime.cTime32() + NEW_TIMER_SECONDS);
    r.m_ignoreEventTracking = true;
    r.m_bookingFlags = NEW_TIMER_FLAGS;
    int result;
    {
        // The id -1 says that the manager has no such reminder, and the last argument makes the
        // editor book the timer instead of editing one.
        RecordListEditDialog editor(m_framework, m_context, m_app, m_fpHelper, m_fpTuners, r, -1, false, true);
        setWidgetActiveState(false);
        result = editor.doModal();
        setWidgetActiveState(true);
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("new timer: %s\n", result == 1 ? "saved" : "not saved"));
    if (result == 1) m_listChanged = true;
}

void TimersDialog::sortEvents() {
    setWidgetActiveState(false);
    int result;
    {
        TimersSortDialog sort(m_framework, m_context);
        result = sort.doModal();
    }
    setWidgetActiveState(true);
    trace_output(&s_tracer, 3, 1, 0, trace_string("sort chosen: %d\n", result));
    // Closed without a choice: the order and the stored sort type stay as they are.
    if (result == -1) return;
    sortRecordingsList(result);
    refreshContents(false);
}

void TimersDialog::sortRecordingsList(int sortType) {
    // Choosing the sort already in use does not mark it as changed, so the destructor then writes
    // nothing.
    if (sortType != s_primarySort) {
        s_primarySort = sortType;
        m_sortChanged = true;
    }
    if (m_items.size() < 2) return;
    const int selected = getSelectedIndex();
    if (!isValidId(selected)) {
        sortRows(m_items, comparer());
        return;
    }
    // Copied before the sort, which moves the rows about; afterwards the selection follows the
    // same timer to its new row instead of staying at the old position.
    const TimersDialogItem wanted = m_items[size_t(selected)];
    sortRows(m_items, comparer());
    const int row = rowOf(m_items, wanted);
    if (row >= 0) setSelectedIndex(row);
}

bool TimersDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) {
        const UIKeyPressMessage& key = static_cast<const UIKeyPressMessage&>(message);
        switch (int(key.key())) {
        // Deleting passes on whether it handled the key; the other three count as handled even
        // when nothing came of them. Keys not named here go to the base dialog.
        case 526: return onDeleteEvent();
        case 530: onEditEvent(); return true;
        case 531: onAddEvent(); return true;
        case 532: sortEvents(); return true;
        default: break;
        }
    }
    return RecordListDialog::handleMessage(message);
}

}  // namespace FreeviewPlayback

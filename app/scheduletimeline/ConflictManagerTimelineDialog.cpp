/*
 * Settles a clash between a new booking and existing ones when the tuners cannot serve them all.
 * The constructor asks the reminder manager for the counts, so a caller can test them before
 * running the dialog. init() then turns the clashing bookings into m_conflictList and their
 * services into m_view, from which the rows, the marks and the save are worked out. Moving and
 * marking touch just the focus or an entry's record flag; bookings are removed on save. Booking
 * times go through toLocal() before they are shown or compared with the timeline's window. Marks
 * are placed in screen coordinates, so refresh() has to follow a change of window or rows.
 */
#include "app/scheduletimeline/ConflictManagerTimelineDialog.h"

#include "app/AutoMessagePrompt.h"
#include "app/DemoApp.h"
#include "app/DvrHelper.h"
#include "app/SVGHelpBar.h"
#include "app/TunerManager.h"
#include "app/UserPreferences.h"
#include "app/scheduletimeline/TimelineDialogText.h"
#include "app/servicelistviews/DemoServiceList.h"
#include "ivra/IVRAControlInterface.h"
#include "slx/guide/IVRAReminderManager.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

QuoltTracer s_tracer("app/scheduletimeline/conflictmanagertimelinedialog", false);

// The preferences' synopsis flag of this dialog.
const int SYNOPSIS_FLAG = 2;
// The spread of start times at which checkConflictResolvable() gives up; a spread of exactly this
// many seconds is already too much.
const unsigned DAY_SECONDS = 86400;
// The same numbers as KEY_UP, KEY_DOWN, KEY_LEFT and KEY_RIGHT in the header; the two lists have
// to change together.
const int kRepeatKeys[] = {522, 523, 524, 525};

// A null charArray() becomes an empty string, because building a std::string from a null pointer
// is undefined behaviour.
std::string narrow(const UString& text) {
    const char* chars = text.charArray();
    return chars != nullptr ? chars : "";
}

}  // namespace

// The counts are queried here and not in init(), so isConflict() and checkConflictResolvable() can
// answer before the dialog is opened. newReminder is held by reference and must outlive the
// dialog. Members are initialised in the order of their declaration, so m_view exists before
// m_channels and m_list, which depend on it.
ConflictManagerTimelineDialog::ConflictManagerTimelineDialog(UIFramework& framework, SVGContext& context, DemoApp& app, DvrHelper& helper,
                                                             TunerManager& tuners, UserPreferences& preferences, IVRAReminder& newReminder)
    : SVGFullScreenDialog(framework, context, -1, preferences),
      m_app(app),
      m_helper(helper),
      m_tuners(tuners),
      m_control(framework.uiControlInterface()),
      m_newReminder(newReminder),
      m_view(app.serviceList()),
      m_channels(&m_view),
      m_list(framework, context),
      m_date(framework, context),
      m_timeL(framework, context),
      m_timeM(framework, context),
      m_timeR(framework, context),
      m_eventTitle(framework, context),
      m_eventTime(framework, context),
      m_eventText(framework, context) {
    // Without a control interface m_reminders stays null and both counts stay 0, so no conflict is
    // reported and later code has to test the pointer.
    if (m_control != nullptr) m_control->reminderManager(m_reminders);
    if (m_reminders != nullptr) {
        m_maxConcurrent = m_reminders->queryMaxConcurrentReminders(newReminder, true, 0, false);
        // One is taken off when the new booking doubles up on an existing one: 3 at once on 2
        // tuners becomes 2, which isConflict() does not report.
        if (m_reminders->doublesUpOnExistingReminder(newReminder)) --m_maxConcurrent;
        m_numberOfConflicts = m_reminders->queryConflicts(newReminder);
    }
    // m_conflictList is still empty at this point; init() fills it before createServiceList()
    // creates the box.
    m_timeline.reset(new ConflictListTimelineBox(framework, context, m_channels, m_conflictList, newReminder));
    m_list.setView(&m_view);
    skinTimelineChannelList(m_list);
    m_eventTime.setTextAlignment(SVGSurface::TEXT_ALIGN(EVENT_TIME_ALIGNMENT));
    m_showSynopsis = preferences.getSynopsisFlag(SYNOPSIS_FLAG) != 0;
    setSVGName(m_showSynopsis ? SYNOPSIS_LAYOUT : LAYOUT);
}

ConflictManagerTimelineDialog::~ConflictManagerTimelineDialog() { deleteMarks(); }

int ConflictManagerTimelineDialog::tuners() const { return m_app.getNumberOfTuners(); }

// As many bookings as tuners still fit: with 2 tuners, 2 at once is no conflict and 3 is.
bool ConflictManagerTimelineDialog::isConflict() const { return m_maxConcurrent > tuners(); }

// Both ends of the range begin at the new booking's start, so latest is never below earliest and
// the unsigned difference cannot wrap. With the new booking at 1000000, a conflict starting at
// 1086399 is accepted (86399 seconds apart) and one at 1086400 is refused. The prompt is modal, so
// the call returns after the user has answered it.
bool ConflictManagerTimelineDialog::checkConflictResolvable() {
    unsigned earliest = m_newReminder.m_startTime.cTime32(), latest = earliest;
    for (int n = 1; m_reminders != nullptr && n <= m_numberOfConflicts; ++n) {
        IVRAReminder r;
        // Conflicts are numbered from 1. One that cannot be read is skipped and the others still
        // count.
        if (!m_reminders->queryConflictingReminder(m_newReminder, n, r)) continue;
        earliest = std::min(earliest, r.m_startTime.cTime32());
        latest = std::max(latest, r.m_startTime.cTime32());
    }
    if (latest - earliest < DAY_SECONDS) return true;
    trace_output(&s_tracer, 2, 1, 0, trace_string("the conflicts span a day or more: not shown\n"));
    AutoMessagePrompt prompt(m_framework, m_context, UNRESOLVABLE_STRING, AutoMessagePrompt::OK_MESSAGE, &m_app);
    prompt.doModal();
    return false;
}

DateTime ConflictManagerTimelineDialog::toLocal(const DateTime& utc) const {
    return m_control != nullptr ? m_control->localDateTime(utc, nullptr) : utc;
}

// Keeps one row per service: a handle missing from the application's list, or one already in the
// view, adds nothing. A booking without a row stays in m_conflictList and still takes part in the
// save, but gets no mark.
void ConflictManagerTimelineDialog::appendService(int serviceHandle) {
    const int index = m_app.serviceList().findHandle(serviceHandle);
    if (index < 0 || m_view.getViewIndex(index) != -1) return;
    m_view.appendService(index);
}

// Appends to `out` without clearing it, so entries already there also suppress a repeat of their
// series. Each reminder is allocated on its own and owned by its item, so its address stays the
// same when the vector grows.
void ConflictManagerTimelineDialog::collectConflicts(IVRAReminderManager& reminders, const IVRAReminder& newReminder, int numberOfConflicts,
                                                     ArrayOfConflictListItem& out) {
    for (int n = 1; n <= numberOfConflicts; ++n) {
        std::unique_ptr<IVRAReminder> r(new IVRAReminder);
        if (!reminders.queryConflictingReminder(newReminder, n, *r)) continue;
        // Conflicts 11, 12 and 13, of which 11 and 13 share a real repeat id, give two entries: 11
        // stands for the series and 13 is dropped.
        if (DvrHelper::isReminderRepeating(*r)) {
            const int series = DvrHelper::getRealRepeatId(*r);
            bool listed = false;
            for (const ConflictListItem& item : out) {
                listed = listed || (DvrHelper::isReminderRepeating(*item.reminder) && DvrHelper::getRealRepeatId(*item.reminder) == series);
            }
            if (listed) continue;
        }
        ConflictListItem item;
        item.reminder = std::move(r);
        item.record = true;
        out.push_back(std::move(item));
    }
}

// The order matters: bookings first, then the view built from their services, then the sort, then
// the widgets that show the rows, and refresh() last because it needs the timeline's window.
// Clearing at the start lets the dialog be initialised again without doubled entries.
void ConflictManagerTimelineDialog::init() {
    SVGFullScreenDialog::init();
    m_view.clear();
    m_conflictList.clear();
    m_newListed = false;
    if (m_reminders != nullptr) collectConflicts(*m_reminders, m_newReminder, m_numberOfConflicts, m_conflictList);
    for (const ConflictListItem& item : m_conflictList) appendService(item.reminder->m_serviceHandle);
    // A booking that doubles up on an existing one gets no entry of its own, and m_newListed stays
    // false so that the last entry is treated as an existing booking.
    if (!m_helper.doublesUpOnExistingReminder(m_newReminder)) {
        appendService(m_newReminder.m_serviceHandle);
        ConflictListItem item;
        item.reminder.reset(new IVRAReminder(m_newReminder));
        // Read before the push, so it tells whether existing bookings were listed: the new one
        // starts marked beside at least one of them and unmarked when it stands alone.
        item.record = !m_conflictList.empty();
        m_conflictList.push_back(std::move(item));
        m_newListed = true;
    }
    // Rows are addressed by view index, so sorting has to be finished before the list and the
    // timeline are created.
    m_view.sortView();
    createAndPositionWidgets();
    createServiceList();
    refresh();
    if (m_control != nullptr) {
        for (int key : kRepeatKeys) m_control->setKeyRepeatOn(ZAZ_keypressId(key));
    }
    char window[64] = "none";
    if (m_timeline->isCreated()) {
        std::snprintf(window, sizeof window, "%u+%u", m_timeline->getWindowStartTime().cTime32(),
                      m_timeline->getWindowEndTime().cTime32() - m_timeline->getWindowStartTime().cTime32());
    }
    trace_output(&s_tracer, 3, 1, 0,
                 trace_string("opens: %d bookings on %d services, %d at once on %d tuners, window %s (local)\n", int(m_conflictList.size()), m_view.size(),
                              m_maxConcurrent, tuners(), window));
    traceState("open");
}

// Undoes init(): marks, timeline and list go before the bookings they were made from, and key
// repeat is switched off for the same keys it was switched on for. The base class comes last.
void ConflictManagerTimelineDialog::destroy() {
    UserPreferences& preferences = getPreferences();
    // The flag is written just when it differs from the stored one, which spares a write to NVRAM
    // each time the dialog closes unchanged.
    if ((preferences.getSynopsisFlag(SYNOPSIS_FLAG) != 0) != m_showSynopsis) {
        preferences.setSynopsisFlag(SYNOPSIS_FLAG, m_showSynopsis ? 1 : 0);
        preferences.writeToNVRAM();
    }
    deleteMarks();
    m_timeline->destroy();
    if (m_listCreated) m_list.destroy();
    m_listCreated = false;
    m_conflictList.clear();
    if (m_control != nullptr) {
        for (int key : kRepeatKeys) m_control->setKeyRepeatOff(ZAZ_keypressId(key));
    }
    SVGFullScreenDialog::destroy();
}

void ConflictManagerTimelineDialog::updateHelp() {
    SVGHelpBar* bar = getHelpBar();
    if (bar == nullptr) return;
    bar->clear();
    bar->setPane(0, INFO_IMAGE, DETAILS_STRING, 1);
    bar->setPane(1, RECORD_IMAGE, RECORD_CANCEL_STRING, 1);
    bar->setPane(2, OK_IMAGE, SAVE_STRING, 1);
    bar->update();
}

void ConflictManagerTimelineDialog::createAndPositionWidgets() {
    if (getTitle() != nullptr) setTitle(TITLE_STRING);
    updateHelp();
    placeTimelineHeading(*this, m_date, m_timeL, m_timeM, m_timeR, m_eventTitle, m_eventTime, m_eventText, TIMELINE_OFFSET);
}

// Builds the channel list and the timeline anew, as init() and redrawDialog() need, and carries
// the selected row and the focused booking over. What has to survive is read before the old
// widgets are destroyed.
void ConflictManagerTimelineDialog::createServiceList() {
    int selected = m_listCreated ? m_list.getSelectedItem() : 0;
    bool haveMiddle = false;
    DateTime middle;
    if (m_timeline->isCreated()) {
        if (const IVRAReminder* focused = m_timeline->getFocusedEvent()) {
            const unsigned s = conflictShownStart(*focused).cTime32(), e = conflictShownEnd(*focused).cTime32();
            // The middle of the booking is used to find it again. From 1000 to 4600 it is 1000 +
            // 3600 / 2 = 2800; halving the difference avoids adding two large 32-bit times, which
            // could overflow.
            middle = DateTime(s + (e - s) / 2);
            haveMiddle = true;
        }
        m_timeline->destroy();
    }
    if (m_listCreated) {
        m_list.destroy();
        m_listCreated = false;
    }
    const RectangleDescription* place = getDescription(UString("EPGListBox"));
    // With no place in the layout or no services, neither widget is created; m_listCreated and
    // isCreated() tell the other methods so.
    if (place == nullptr || m_view.isEmpty()) return;
    m_timelineRect = createTimelineChannelList(*this, m_list, place->rect, LIST_WIDTH, TIMELINE_OFFSET);
    m_listCreated = true;
    m_timeline->setInitialSelected(selected);
    // The timeline takes its row count and rectangle from the list made just before, which keeps
    // each booking row level with its channel name.
    m_timeline->create(m_list.maxNumberOfRows(), m_timelineRect, this);
    if (haveMiddle) m_timeline->setFocusedEvent(middle);
    if (selected >= 0 && selected < m_view.size()) m_list.setSelectedItem(selected);
}

// The heading shows the window of the focused row; without one there is no window to read and the
// old text stays.
void ConflictManagerTimelineDialog::updateTimelineTitleBar() {
    if (!m_timeline->isCreated() || m_timeline->getFocused() == nullptr) return;
    showTimelineWindow(m_framework, m_date, m_timeL, m_timeM, m_timeR, m_timeline->getWindowStartTime(), m_timeline->getWindowMiddleTime(),
                       m_timeline->getWindowEndTime());
}

void ConflictManagerTimelineDialog::displayEvent() {
    if (m_view.isEmpty()) return;
    // Text goes just to boxes that were created, since a layout need not hold every one of them.
    auto setText = [](SVGTextBox& box, const UString& text) {
        if (box.isCreated()) box.setText(text);
    };
    const IVRAReminder* r = m_timeline->isCreated() ? m_timeline->getFocusedEvent() : nullptr;
    if (r == nullptr) {
        setText(m_eventTime, UString());
        setText(m_eventText, UString());
        // This text is given by its string number and not as a UString, so it cannot go through
        // setText and repeats the isCreated() test.
        if (m_eventTitle.isCreated()) m_eventTitle.setText(NO_INFORMATION_STRING);
        return;
    }
    // Stored times are converted for display here; the reminder itself is left unchanged.
    const DateTime s = toLocal(conflictShownStart(*r)), e = toLocal(conflictShownEnd(*r));
    setText(m_eventTime, eventTimesText(s, e));
    setText(m_eventTitle, r->m_eventName);
    setText(m_eventText, r->m_eventDescription);
}

// m_marks owns its overlays through raw pointers, so each is destroyed and deleted before the list
// is emptied. A second call finds an empty list and does nothing, which lets several paths call it
// freely.
void ConflictManagerTimelineDialog::deleteMarks() {
    for (ReminderIndicatorOverlay* mark : m_marks) {
        mark->destroy();
        delete mark;
    }
    m_marks.clear();
}

// Rebuilds the marks from nothing, so a call after any change of window, rows or record flags
// gives the right set without tracking which ones moved. Entries that are unmarked, outside the
// window or on a row scrolled out of view get none.
void ConflictManagerTimelineDialog::displayReminders() {
    deleteMarks();
    ConflictServiceTimelineBox* focused = m_timeline->isCreated() ? m_timeline->getFocused() : nullptr;
    if (focused == nullptr || m_timeline->rowCount() <= 0) return;
    const unsigned ws = focused->getWindowStartTime().cTime32(), we = focused->getWindowEndTime().cTime32();
    const int rowHeight = m_timeline->rowHeight();
    for (const ConflictListItem& item : m_conflictList) {
        if (!item.record) continue;
        const IVRAReminder& r = *item.reminder;
        ReminderMarkGeometry mark;
        // The booking is converted to local time because the window's ws and we are local;
        // comparing it unconverted would shift the mark by the zone's offset.
        if (!reminderMarkGeometry(toLocal(conflictShownStart(r)).cTime32(), toLocal(conflictShownEnd(r)).cTime32(), ws, we, m_timelineRect.topLeft().x,
                                  m_timelineRect.bottomRight().x, mark)) {
            continue;
        }
        for (int row = 0; row < m_timeline->rowCount(); ++row) {
            if (m_timeline->getServiceHandle(unsigned(row)) != r.m_serviceHandle) continue;
            // With the timeline's top at 200 and rows 40 high, row 2 spans 280 to 320.
            const int top = m_timelineRect.topLeft().y + row * rowHeight;
            ReminderIndicatorOverlay* overlay = new ReminderIndicatorOverlay(m_framework, m_context);
            if (r.reminderStyle() == 2) overlay->useReminderLayouts();
            overlay->createOnRow(top, top + rowHeight, mark.left, mark.startsInside, mark.right, mark.endsInside);
            m_marks.push_back(overlay);
            // A service has one row in the view, so the search can end at the first match.
            break;
        }
    }
}

void ConflictManagerTimelineDialog::refresh() {
    updateTimelineTitleBar();
    displayEvent();
    displayReminders();
}

void ConflictManagerTimelineDialog::redrawDialog() {
    SVGFullScreenDialog::redrawDialog();
    createAndPositionWidgets();
    createServiceList();
    refresh();
}

// The marks belong to the old layout's positions and go first; the new layout name must be set
// before redrawDialog() looks up its places. The choice reaches the preferences in destroy(), not
// here.
bool ConflictManagerTimelineDialog::onInfoKey(const UIKeyPressMessage&) {
    m_showSynopsis = !m_showSynopsis;
    deleteMarks();
    setSVGName(m_showSynopsis ? SYNOPSIS_LAYOUT : LAYOUT);
    redrawDialog();
    return true;
}

// Flips the record flag of the focused entry; the stored booking is not touched until the save.
// The focused reminder is matched to its entry by id, and the first match ends the search.
void ConflictManagerTimelineDialog::onRecordPress() {
    const IVRAReminder* focused = m_timeline->isCreated() ? m_timeline->getFocusedEvent() : nullptr;
    if (focused == nullptr) return;
    for (ConflictListItem& item : m_conflictList) {
        if (item.reminder->m_reminderId != focused->m_reminderId) continue;
        // The question is asked just when a series loses its mark, because saving then removes
        // more than the one booking shown. Any answer other than 1 leaves the mark as it was.
        if (item.record && DvrHelper::isReminderRepeating(*item.reminder)) {
            AutoMessagePrompt prompt(m_framework, m_context, REPEAT_QUESTION_STRING, AutoMessagePrompt::YES_NO_MESSAGE, &m_app);
            if (prompt.doModal() != 1) return;
        }
        item.record = !item.record;
        break;
    }
    updateTimelineTitleBar();
    displayReminders();
}

// The result stands for what removeUnmarked() would take away, so the concurrency can be worked
// out beforehand. With entries 11 marked, 12 unmarked and the new booking last, it is {12}; if 12
// belongs to a series that also holds 40 and 41, it is {12, 40, 41}.
std::set<int> ConflictManagerTimelineDialog::unmarkedIds(IVRAReminderManager* reminders, const ArrayOfConflictListItem& list, bool newListed) {
    std::set<int> ids;
    // The empty() test keeps size() - 1 from wrapping round to a huge unsigned value.
    const size_t existing = newListed && !list.empty() ? list.size() - 1 : list.size();
    for (size_t i = 0; i < existing; ++i) {
        const ConflictListItem& item = list[i];
        if (item.record) continue;
        ids.insert(item.reminder->m_reminderId);
        if (!DvrHelper::isReminderRepeating(*item.reminder) || reminders == nullptr) continue;
        const int series = DvrHelper::getRealRepeatId(*item.reminder);
        IVRAReminder r;
        // Stored reminders are indexed from 0 and the walk ends at the first index that cannot be
        // read. The set absorbs the entry's own id, which comes up here again.
        for (int n = 0; reminders->getReminderByIndex(n, r); ++n) {
            if (DvrHelper::isReminderRepeating(r) && DvrHelper::getRealRepeatId(r) == series) ids.insert(r.m_reminderId);
        }
    }
    return ids;
}

// Goes on after a failed removal, so one refusal does not keep the other unmarked bookings; the
// failure shows in the return value alone.
bool ConflictManagerTimelineDialog::removeUnmarked(const ArrayOfConflictListItem& list, bool newListed,
                                                   const std::function<bool(const IVRAReminder&)>& remove) {
    bool all = true;
    const size_t existing = newListed && !list.empty() ? list.size() - 1 : list.size();
    for (size_t i = 0; i < existing; ++i) {
        if (!list[i].record && !remove(*list[i].reminder)) all = false;
    }
    return all;
}

// Repeats the constructor's calculation, with the same one taken off for a booking that doubles
// up, but ignores the reminders in leftOut. Without a reminder manager the answer is 0, which fits
// any number of tuners.
int ConflictManagerTimelineDialog::concurrencyWithout(const std::set<int>& leftOut) const {
    if (m_reminders == nullptr) return 0;
    int most = m_reminders->queryMaxConcurrentReminders(m_newReminder, true, 0, leftOut);
    if (m_reminders->doublesUpOnExistingReminder(m_newReminder)) --most;
    return most;
}

// The kept bookings are checked against the tuners before anything is removed: a list that still
// does not fit leaves every booking and recording as it was. A removal that fails (a booking
// gone meanwhile or a store that refuses) has the new booking checked again against what is left.
void ConflictManagerTimelineDialog::onSavePress() {
    // Set first, so that each early return below leaves the result at refused.
    m_result = false;
    if (m_view.isEmpty() || !m_timeline->isCreated() || m_timeline->getFocusedEvent() == nullptr) return;
    const bool newKept = m_newListed && !m_conflictList.empty() && m_conflictList.back().record;
    const std::set<int> leftOut = unmarkedIds(m_reminders, m_conflictList, m_newListed);
    // Without the new booking nothing is added, so the tuner check is skipped and the unmarked
    // entries are simply removed. With 2 tuners and 3 at once, unmarking one of the overlapping
    // bookings brings the count to 2 and lets the save go on.
    if (newKept) {
        const int concurrent = concurrencyWithout(leftOut);
        if (concurrent > tuners()) {
            trace_output(&s_tracer, 2, 1, 0, trace_string("save: still %d at once on %d tuners: nothing removed\n", concurrent, tuners()));
            if (m_app.isDvrEnabled()) {
                AutoMessagePrompt prompt(m_framework, m_context, STILL_CONFLICTS_STRING, AutoMessagePrompt::TIMED_MESSAGE, &m_app);
                prompt.setTimeout(1);
                prompt.doModal();
            } else {
                AutoMessagePrompt prompt(m_framework, m_context, TOO_MANY_STRING, AutoMessagePrompt::OK_MESSAGE, &m_app);
                prompt.doModal();
            }
            // The dialog stays open with its marks, so the user can unmark more and save again.
            return;
        }
    }
    // A series was confirmed when it was unmarked: it goes whole without a second question.
    const bool allRemoved = removeUnmarked(m_conflictList, m_newListed, [this](const IVRAReminder& item) {
        const int id = item.m_reminderId;
        // Asked before the removal, while the reminder still exists under its id.
        const bool recording = m_tuners.isReminderIdBeingRecorded(id);
        bool removed;
        if (DvrHelper::isReminderRepeating(item)) {
            removed = m_helper.removeRepeatReminder(DvrHelper::getRealRepeatId(item));
            // Runs once per removed series; the branch for a single reminder leaves this to the
            // helper.
            if (removed) m_helper.recalculateGuardPeriods(nullptr);
        } else {
            removed = m_helper.removeReminder(id);
        }
        // The recording is stopped after the removal has succeeded, so a refused removal leaves it
        // running.
        if (removed && recording) m_helper.stopRecordingOfReminder(id);
        trace_output(&s_tracer, 3, 1, 0, trace_string("save: reminder %d %s%s\n", id, removed ? "removed" : "kept (not removed)", removed && recording ? ", its recording stopped" : ""));
        return removed;
    });
    m_result = newKept;
    if (newKept && !allRemoved) {
        // Nothing is left out this time, because the successful removals are already gone from the
        // store. With 2 tuners, if two bookings were to go and one stayed, 3 at once may remain
        // and the result turns to 0; the removal that worked is not taken back.
        const int concurrent = concurrencyWithout(std::set<int>());
        if (concurrent > tuners()) {
            trace_output(&s_tracer, 2, 1, 0, trace_string("save: a removal failed, still %d at once on %d tuners: the new booking refused\n", concurrent, tuners()));
            m_result = false;
        }
    }
    onExit();
}

// Lets a derived dialog replace the constructor's counts. init() and checkConflictResolvable()
// read them, so it has to be called before either.
void ConflictManagerTimelineDialog::setConflictCounts(int maxConcurrent, int numberOfConflicts) {
    m_maxConcurrent = maxConcurrent;
    m_numberOfConflicts = numberOfConflicts;
}

void ConflictManagerTimelineDialog::endWith(bool result) {
    m_result = result;
    onExit();
}

// Saves the reminders whichever result is returned, since bookings may have been removed even when
// the new one is refused. The exit, menu, power and aux keys call endDialog() directly and skip
// this save.
void ConflictManagerTimelineDialog::onExit() {
    if (m_reminders != nullptr) m_reminders->save();
    trace_output(&s_tracer, 3, 1, 0, trace_string("closes with %d\n", m_result ? 1 : 0));
    endDialog(m_result ? 1 : 0);
}

// One console line of what the dialog shows: the focused row's service, the focused booking and
// the marks kept.
void ConflictManagerTimelineDialog::traceState(const char* after) {
    const IVRAReminder* focused = m_timeline->isCreated() ? m_timeline->getFocusedEvent() : nullptr;
    std::string kept;
    for (const ConflictListItem& item : m_conflictList) {
        // Gives a list such as 11+,12-,13+ with plus for a kept booking and minus for an unmarked
        // one.
        kept += (kept.empty() ? "" : ",") + std::to_string(item.reminder->m_reminderId) + (item.record ? "+" : "-");
    }
    trace_output(&s_tracer, 3, 1, 0,
                 trace_string("after %s: row %d service 0x%x focused %s (%d), %d marks, bookings %s, details %s\n", after, m_timeline->focusedRow() + 1,
                              unsigned(m_timeline->getServiceHandle(unsigned(m_timeline->focusedRow()))),
                              focused != nullptr ? narrow(focused->m_eventName).c_str() : "(none)", focused != nullptr ? focused->m_reminderId : 0,
                              int(m_marks.size()), kept.c_str(), m_showSynopsis ? "on" : "off"));
}

// Cases that break end in traceState(); those that return have changed nothing, closed the dialog
// or left the key to the base class.
bool ConflictManagerTimelineDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() != UIKeyPressMessage::MessageType) return SVGFullScreenDialog::handleMessage(message);
    const UIKeyPressMessage& key = static_cast<const UIKeyPressMessage&>(message);
    const int k = int(key.key());
    switch (k) {
    case KEY_RECORD: onRecordPress(); break;
    case KEY_EPG:
    case KEY_MHEG_GUIDE:
    case KEY_TIMERS:
    // Swallowed without effect, so these keys do not reach the base class while the conflict is
    // open.
    case KEY_PLAYLIST: return true;
    case KEY_INFO: onInfoKey(key); break;
    case KEY_MENU:
    case KEY_EXIT:
        m_result = false;
        trace_output(&s_tracer, 3, 1, 0, trace_string("left without saving\n"));
        endDialog(0);
        return true;
    case KEY_UP:
    case KEY_DOWN:
        if (!m_listCreated || !m_timeline->isCreated()) return true;
        if (k == KEY_UP) m_timeline->scrollUp();
        else m_timeline->scrollDown();
        // The list gets the same key as the timeline, so that the selected channel name and the
        // focused row move together.
        m_list.handleMessage(key);
        refresh();
        break;
    case KEY_LEFT:
    case KEY_RIGHT:
        if (!m_timeline->isCreated()) return true;
        if (k == KEY_LEFT) m_timeline->scrollLeft();
        else m_timeline->scrollRight();
        refresh();
        break;
    case KEY_SELECT:
        onSavePress();
        // A successful save has ended the dialog, so its state is no longer traced; a refused one
        // falls through to the trace.
        if (!isRunning()) return true;
        break;
    case KEY_POWER:
    case KEY_AUX:
        m_result = false;
        endDialog(0);
        // The key is put back for the application after the dialog has been told to end, so that
        // it is handled there and not here.
        m_app.pushFrontKeyPress(k);
        return true;
    default: return SVGFullScreenDialog::handleMessage(message);
    }
    traceState(k == KEY_RECORD ? "record" : k == KEY_INFO ? "info" : k == KEY_SELECT ? "save" : "move");
    return true;
}

/*
 * Shows the reminder manager's bookings as a paged list and turns key presses into deleting,
 * editing and adding them. A row's id is an index into the manager's list, so the row queries read
 * the reminder afresh through reminderAt() instead of keeping copies. isListed() is the one filter
 * behind both listSize() and the rows that onRefreshContents() fills in. init() fetches the
 * manager; without it the list stays empty. Edits, deletions and the repeat synchronisation set
 * m_listChanged, and both exits write the list through saveIfChanged() before they close.
 */
#include "app/RecordListDialog.h"

#include "app/AutoMessagePrompt.h"
#include "app/DemoApp.h"
#include "app/DiskSpaceBar.h"
#include "app/DvrHelper.h"
#include "app/RecordListEditDialog.h"
#include "app/SVGHelpBar.h"
#include "app/TunerManager.h"
#include "app/TunerStatus.h"
#include "app/UserPreferences.h"
#include "app/servicelistviews/AnyAppTuner.h"
#include "app/servicelistviews/AnyPresentationHelper.h"
#include "app/servicelistviews/DemoServiceList.h"
#include "ivra/IVRAControlInterface.h"
#include "slx/guide/IVRAReminderManager.h"
#include "svg_widgets_src/SVGImage.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("app/recordlistdialog", false);

}  // namespace

RecordListDialog::RecordListDialog(UIFramework& framework, SVGContext& context, DemoApp& app, DvrHelper& helper, TunerManager& tuners,
                                   UserPreferences& preferences)
    : SVGFullScreenListDialog(framework, context, app, helper, tuners, preferences, true), m_dvrHelper(helper), m_tunerManager(tuners) {
    setNormalSVGName(NORMAL_LAYOUT);
    setSynopsisSVGName(SYNOPSIS_LAYOUT);
    // Each row one button, its name and times written on it.
    setPlainRowTexts(true);
}

RecordListDialog::~RecordListDialog() {
    // The window is torn down here, while this class's members still exist; in a base destructor
    // they would already be gone.
    if (isCreated()) destroy();
}

// Two tests are needed because a series can show in either place: a template carries a frequency
// other than ONCE, while an occurrence may have frequency ONCE and only an instance flag. A weekly
// instance with frequency ONCE and no first-occurrence flag passes the first test and is dropped
// by the second.
bool RecordListDialog::isListed(const IVRAReminder& r, bool visible) {
    const bool firstOccurrence = (r.m_bookingFlags & DvrHelper::FLAG_FIRST_OCCURRENCE) != 0;
    const bool instance = (r.m_bookingFlags & (DvrHelper::FLAG_DAILY_INSTANCE | DvrHelper::FLAG_WEEKLY_INSTANCE)) != 0;
    if (r.m_repeatFrequency != IVRAReminder::ONCE && !firstOccurrence) return false;
    if (instance && !firstOccurrence) return false;
    return visible;
}

int RecordListDialog::playbackMark(uint32_t flags) {
    switch (flags & DvrHelper::FLAG_ACCESS_MASK) {
    case 2: return -1;
    case 1: return 0;
    default: return 1;
    }
}

bool RecordListDialog::reminderAt(int index, IVRAReminder& out) const {
    // `out` is meaningful only when this returns true. The negative test covers the -1 of an empty
    // row, and an index past the end is left to the manager to refuse.
    return index >= 0 && m_reminders != nullptr && m_reminders->getReminderByIndex(index, out);
}

bool RecordListDialog::isVisible(const IVRAReminder& r) const {
    AnyPresentationHelper* presentation = m_app.presentationHelper();
    // Without a presentation helper nothing is hidden.
    return presentation == nullptr || presentation->isReminderVisible(r.m_reminderId);
}

int RecordListDialog::countListed(int total, const ReminderAt& at, const Visible& visible) {
    int listed = 0;
    IVRAReminder r;
    for (int i = 0; i < total; ++i) {
        // An unreadable index ends the test at once, so the filter does not run on what `r` still
        // holds from an earlier index.
        if (at(i, r) && isListed(r, visible(r))) ++listed;
    }
    return listed;
}

// `position` counts listed reminders, not indexes. With index 1 unlisted, top 1 and rows 2, index
// 0 takes position 0 and is passed over, indexes 2 and 3 take positions 1 and 2 and form the page,
// and the loop stops at position 3.
void RecordListDialog::listedPage(int total, const ReminderAt& at, const Visible& visible, int top, int rows,
                                  std::vector<std::pair<int, IVRAReminder>>& page) {
    page.clear();
    int position = 0;
    IVRAReminder r;
    for (int i = 0; i < total && position < top + rows; ++i) {
        if (!at(i, r) || !isListed(r, visible(r))) continue;
        if (position >= top) page.emplace_back(i, r);
        ++position;
    }
}

int RecordListDialog::listSize() const {
    if (m_reminders == nullptr) return 0;
    // Walks the whole reminder list on each call, applying the same filter as the page fill; if
    // the two differed, paging would reach empty rows or miss timers.
    return countListed(m_reminders->queryTotal(), [this](int i, IVRAReminder& r) { return reminderAt(i, r); },
                       [this](const IVRAReminder& r) { return isVisible(r); });
}

int RecordListDialog::recordingOfReminder(int reminderId) const {
    const int tuner = m_tunerManager.getTunerFromReminderId(reminderId);
    const TunerStatus* status = tuner >= 0 ? m_tunerManager.tunerStatus(tuner) : nullptr;
    return status != nullptr ? status->getRecordingId(reminderId) : 0;
}

int RecordListDialog::getRecordingIdFromId(int id) const {
    IVRAReminder r;
    return reminderAt(id, r) ? recordingOfReminder(r.m_reminderId) : 0;
}

bool RecordListDialog::entryIsBeingRecorded(int id) const {
    IVRAReminder r;
    return reminderAt(id, r) && m_tunerManager.isReminderIdBeingRecorded(r.m_reminderId);
}

bool RecordListDialog::entryIsProtected(int id) const {
    IVRAReminder r;
    // Protected means the deletable flag is clear. An unreadable reminder counts as not protected.
    return reminderAt(id, r) && (r.m_bookingFlags & DvrHelper::FLAG_DELETABLE) == 0;
}

int RecordListDialog::entryIsPlaybackProtected(int id) const {
    // The two failures differ: an empty row gets no mark (0), while a row whose reminder can no
    // longer be read gets the exclamation mark (1).
    if (!isValidId(id)) return 0;
    IVRAReminder r;
    if (!reminderAt(id, r)) return 1;
    return playbackMark(r.m_bookingFlags);
}

bool RecordListDialog::dailyMark(const IVRAReminder& r) {
    return (r.m_bookingFlags & DvrHelper::FLAG_DAILY_INSTANCE) != 0 || r.m_repeatFrequency == IVRAReminder::DAILY;
}

bool RecordListDialog::weeklyMark(const IVRAReminder& r) {
    return (r.m_bookingFlags & DvrHelper::FLAG_WEEKLY_INSTANCE) != 0 || r.m_repeatFrequency == IVRAReminder::WEEKLY;
}

bool RecordListDialog::dailyFlagShown(int id) const {
    IVRAReminder r;
    return reminderAt(id, r) && dailyMark(r);
}

bool RecordListDialog::weeklyFlagShown(int id) const {
    IVRAReminder r;
    return reminderAt(id, r) && weeklyMark(r);
}

// The cast is there because getPreferences() is not callable on a const object; the flag is only
// read.
bool RecordListDialog::isSynopsisVisible() const { return const_cast<RecordListDialog*>(this)->getPreferences().getSynopsisFlag(SYNOPSIS_FLAG) != 0; }

void RecordListDialog::init() {
    // Fetched before the base class sets itself up, so that overrides it may call, such as
    // listSize(), already find the manager. Without a control interface m_reminders stays null.
    if (IVRAControlInterface* control = m_framework.uiControlInterface()) control->reminderManager(m_reminders);
    SVGFullScreenListDialog::init();
    m_app.notifyEnteredGuide();
    setTitle(TITLE_STRING);
    updateHelp();
    // Must run before the rows are filled: it can change the reminder list, and row ids are
    // positions in that list. The change is remembered so that leaving saves it even if the user
    // edits nothing.
    if (m_dvrHelper.synchroniseRepeatReminders()) m_listChanged = true;
    // The rows are made unfocused: the first one shows the selection from the start.
    setSelectedPageIndex(getSelectedPageIndex());
    refreshContents(false);
    // The result to report unless a later exit sets another one.
    setDialogResult(RESULT_LIVE);
    trace_output(&s_tracer, 3, 1, 0, trace_string("timers list opens: %d timers listed%s\n", listSize(), isSynopsisVisible() ? ", synopsis" : ""));
}

void RecordListDialog::createComponents() {
    SVGFullScreenListDialog::createComponents();
    // Both vectors are indexed by row. Left uncleared, a second creation would append its images
    // after the old ones and the row numbers would find the old pointers.
    m_daily.clear();
    m_weekly.clear();
    for (int row = 0; row < pageSize(); ++row) {
        makeRowIcon("recordingIcon", row, RECORDING_IMAGE, RECORDING);
        m_names.push_back(makeRowText("nameText", row));
        m_times.push_back(makeRowText("timeText", row));
        // The daily and weekly images occupy the same place in the row; updateRepeatIndicators()
        // decides which one is visible.
        m_daily.push_back(makeRowImage("repeatIcon", row, DAILY_IMAGE));
        m_weekly.push_back(makeRowImage("repeatIcon", row, WEEKLY_IMAGE));
        makeRowIcon("lockedIcon", row, LOCK_IMAGE, LOCKED);
        makeRowIcon("playbackIcon", row, NO_ENTRY_IMAGE, PLAYBACK_A);
        makeRowIcon("playbackIcon", row, EXCLAMATION_IMAGE, PLAYBACK_B);
    }
}

void RecordListDialog::redrawDialog() {
    // The layout has to be chosen before the base redraws, since the synopsis pane exists in only
    // one of the two. Title, help and selection are then set again on the redrawn window.
    setSVGName(isSynopsisVisible() ? getSynopsisSVGName() : getNormalSVGName());
    SVGFullScreenListDialog::redrawDialog();
    setTitle(TITLE_STRING);
    updateHelp();
    setSelectedPageIndex(getSelectedPageIndex());
    refreshContents(false);
}

bool RecordListDialog::onInfoKey(const UIKeyPressMessage&) {
    // Kept in memory only: the preferences are written by whoever writes them next.
    getPreferences().setSynopsisFlag(SYNOPSIS_FLAG, isSynopsisVisible() ? 0 : 1);
    trace_output(&s_tracer, 3, 1, 0, trace_string("synopsis %s\n", isSynopsisVisible() ? "shown" : "hidden"));
    // redrawDialog() reads the flag again to choose the layout, so the flag is switched first.
    redrawDialog();
    return true;
}

void RecordListDialog::updateHelp() {
    SVGHelpBar* help = getHelpBar();
    if (help == nullptr) return;
    help->setPane(0, RED_IMAGE, DELETE_HELP_STRING, 1);
    help->setPane(1, GREEN_IMAGE, EDIT_HELP_STRING, 1);
    help->setPane(2, YELLOW_IMAGE, ADD_HELP_STRING, 1);
    help->setPane(3, INFO_IMAGE, DETAILS_HELP_STRING, 1);
    help->update();
}

void RecordListDialog::updateRepeatIndicators() {
    for (int row = 0; row < pageSize(); ++row) {
        // A row without a readable reminder gets false for both marks, which hides icons left from
        // the page shown before.
        const int id = getPageId(row);
        if (row < int(m_daily.size()) && m_daily[row] != nullptr) m_daily[row]->setVisible(dailyFlagShown(id));
        if (row < int(m_weekly.size()) && m_weekly[row] != nullptr) m_weekly[row]->setVisible(weeklyFlagShown(id));
    }
}

void RecordListDialog::onRefreshContents(bool fromBase, bool) {
    // Only the call that comes with fromBase set fills the page; other calls leave the rows alone.
    if (!fromBase) return;
    // Cleared first so that a short last page leaves no old timers in the rows below it.
    clearPage();
    if (m_reminders != nullptr) {
        IVRAControlInterface* control = m_framework.uiControlInterface();
        std::vector<std::pair<int, IVRAReminder>> page;
        listedPage(m_reminders->queryTotal(), [this](int i, IVRAReminder& r) { return reminderAt(i, r); },
                   [this](const IVRAReminder& r) { return isVisible(r); }, pageTopIndex(), pageSize(), page);
        for (size_t row = 0; row < page.size(); ++row) {
            const IVRAReminder& r = page[row].second;
            const DateTime local = control != nullptr ? control->localDateTime(r.m_startTime, nullptr) : r.m_startTime;
            // The length in seconds comes from the stored times, not the local ones, so a clock
            // change between start and end does not distort it.
            const int length = int(r.m_endTime.cTime32()) - int(r.m_startTime.cTime32());
            // The id handed over is the index in the manager's list, not the row number; the two
            // differ as soon as an unlisted reminder precedes the row or the page is not the
            // first.
            setListItemData(int(row), page[row].first, true, r.m_eventName, constructTimesString(local, length), false);
        }
    }
    updateRepeatIndicators();
}

bool RecordListDialog::getSynopsis(int id, UString& title, UString& text) const {
    IVRAReminder r;
    // On false neither `title` nor `text` is touched.
    if (!isValidId(id) || !reminderAt(id, r)) return false;
    DemoServiceList& services = m_app.serviceList();
    const int index = services.findHandle(r.m_serviceHandle);
    title = UString("[");
    // An unknown service leaves the brackets empty: "[]  " and then the event name.
    if (index >= 0) title.append(services.name(index).charArray());
    title.append("]  ");
    title.append(r.m_eventName.charArray());
    text = r.m_eventDescription;
    return true;
}

void RecordListDialog::refreshSpaceUsage() {
    diskSpaceBar()->setIndex(DiskSpaceBar::HIGHLIGHT_TIMER, getSelectedId());
    diskSpaceBar()->refresh(false);
    if (diskUsageText() != nullptr) diskUsageText()->setText(diskSpaceBar()->getDiskSpaceUsageText());
}

bool RecordListDialog::confirmDeleteItem(int id, int reminderId) {
    setWidgetActiveState(false);
    const bool recording = m_tunerManager.isReminderIdBeingRecorded(reminderId);
    int result;
    {
        // The inner block ends the prompt's life before the rows become active again.
        AutoMessagePrompt prompt(m_framework, m_context, recording ? DELETE_RECORDING_STRING : DELETE_STRING, AutoMessagePrompt::YES_NO_MESSAGE, &m_app);
        result = prompt.doModal();
    }
    setWidgetActiveState(true);
    trace_output(&s_tracer, 3, 1, 0, trace_string("delete timer %d%s: %s\n", id, recording ? " (recording)" : "", result == 1 ? "yes" : "no"));
    // Only 1 is a "Yes"; any other way of closing the prompt keeps the timer.
    return result == 1;
}

void RecordListDialog::deleteChosen(int id) {
    IVRAReminder r;
    // If the row cannot be read this is false, and removeEntry() then looks the row up itself.
    m_deleteChosen = reminderAt(id, r);
    m_deleteReminderId = r.m_reminderId;
}

// The row's id is a position in the reminder list, which may move while the PIN and the question
// are up: the reminder is taken by the unique id read when red was pressed. The question comes
// first ("No" leaves the timer and its recording alone) and the recording stops only once the
// timer is gone (a series' own question may still keep it).
bool RecordListDialog::removeEntry(int id, int&) {
    IVRAReminder r;
    int reminderId = m_deleteReminderId;
    const bool chosen = m_deleteChosen;
    // The remembered choice serves one deletion. It is cleared ahead of every return below, or a
    // later call could act on an old reminder.
    m_deleteChosen = false;
    if (!chosen) {
        if (!isValidId(id) || !reminderAt(id, r)) return false;
        reminderId = r.m_reminderId;
    }
    if (!confirmDeleteItem(id, reminderId)) return false;
    // Read again because the list may have changed while the question was open; a reminder that
    // has gone ends the deletion here.
    if (m_reminders == nullptr || !m_reminders->getReminderByUniqueId(reminderId, r)) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("reminder %d gone meanwhile\n", reminderId));
        return false;
    }
    // The recording's id is looked up while the reminder still exists, since the stop request
    // after the removal needs it. 0 means nothing to stop.
    int recording = 0;
    if (m_tunerManager.isReminderIdBeingRecorded(reminderId)) {
        const int tuner = m_tunerManager.getTunerFromReminderId(reminderId);
        const TunerStatus* status = tuner >= 0 ? m_tunerManager.tunerStatus(tuner) : nullptr;
        if (status != nullptr) recording = status->getRecordingId(reminderId);
    }
    const bool removed = m_dvrHelper.removeReminder(reminderId);
    if (removed) m_listChanged = true;
    if (removed && recording != 0) {
        const bool stopped = m_tunerManager.requestRecordStop(recording, false);
        trace_output(&s_tracer, 3, 1, 0, trace_string("recording %d stopped: %s\n", recording, stopped ? "yes" : "no"));
    }
    m_dvrHelper.showTimerIcon();
    trace_output(&s_tracer, 3, 1, 0, trace_string("timer %d (reminder %d) %s\n", id, reminderId, removed ? "removed" : "kept"));
    return removed;
}

void RecordListDialog::onEditEvent() {
    const int id = getSelectedId();
    IVRAReminder r;
    if (!isValidId(id) || !reminderAt(id, r)) return;
    // `r` is declared before the editor and so outlives it.
    RecordListEditDialog editor(m_framework, m_context, m_app, m_dvrHelper, m_tunerManager, r, id, false, false, ZAZ_keypressId(NO_DISMISS_KEY));
    // Comes before the window opens: a timer that has ended, or a refused PIN, ends the edit
    // without showing the form.
    if (!editor.verifyAndAuthorize()) return;
    setWidgetActiveState(false);
    const int result = editor.doModal();
    setWidgetActiveState(true);
    trace_output(&s_tracer, 3, 1, 0, trace_string("timer %d edited: %s\n", id, result == 1 ? "saved" : "not saved"));
    if (result == 1) {
        m_listChanged = true;
        // Saving removes the old booking and adds a new one, so positions may have shifted and the
        // page must be read again.
        refreshContents(false);
    }
}

void RecordListDialog::onAddEvent() {
    IVRAReminder r;
    DemoServiceList& services = m_app.serviceList();
    const int current = getPreferences().getCurrentService();
    // An out-of-range current service gives handle 0.
    r.m_serviceHandle = current >= 0 && current < services.size() ? services.handle(current) : 0;
    IVRAControlInterface* control = m_framework.uiControlInterface();
    DateTime now = control != nullptr ? control->getCurrentDateTime() : DateTime();
    // At 20:00 the form proposes 20:05 to 21:05.
    r.m_startTime = DateTime(now.cTime32() + NEW_TIMER_DELAY_SECONDS);
    r.m_endTime = DateTime(r.m_startTime.cTime32() + NEW_TIMER_SECONDS);
    r.m_bookingByte2 = false;
    r.m_bookingFlags = NEW_TIMER_FLAGS;
    int result;
    {
        // Index -1 because nothing is stored yet. verifyAndAuthorize() is not called here, so a
        // new timer opens without a PIN.
        RecordListEditDialog editor(m_framework, m_context, m_app, m_dvrHelper, m_tunerManager, r, -1, false, true, ZAZ_keypressId(NO_DISMISS_KEY));
        setWidgetActiveState(false);
        result = editor.doModal();
        setWidgetActiveState(true);
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("new timer: %s\n", result == 1 ? "saved" : "not saved"));
    if (result == 1) m_listChanged = true;
    refreshContents(false);
}

void RecordListDialog::saveIfChanged() {
    // m_listChanged is not cleared afterwards, so if the list stays open after exitToLive(), the
    // next exit saves again.
    if (!m_listChanged || m_reminders == nullptr) return;
    const bool saved = m_reminders->save();
    trace_output(&s_tracer, 3, 1, 0, trace_string("reminder list saved: %s\n", saved ? "yes" : "no"));
}

void RecordListDialog::exitToLive() {
    // Saved before the attempt to close, so the changes are written even when the list has to stay
    // open.
    saveIfChanged();
    const bool closed = closeToLive(RESULT_LIVE);
    trace_output(&s_tracer, 3, 1, 0, trace_string("%s\n", closed ? "timers list closes to live viewing" : "no primary video tuner: the list stays"));
}

bool RecordListDialog::exitAndRelayKeypress(const UIKeyPressMessage& key) {
    saveIfChanged();
    trace_output(&s_tracer, 3, 1, 0, trace_string("timers list closes for key %d\n", int(key.key())));
    closeAndRelay(key, RESULT_RELAYED);
    return true;
}

bool RecordListDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) {
        const UIKeyPressMessage& key = static_cast<const UIKeyPressMessage&>(message);
        switch (int(key.key())) {
        case 526:
        case 530: onEditEvent(); return true;
        case 531: onAddEvent(); return true;
        case 580: exitToLive(); return true;
        default:
            // The exit is passed in as a callback so that keys recognised there also leave through
            // the saving path.
            if (onListLeavingKey(key, [this] { exitToLive(); })) return true;
            break;
        }
    }
    return SVGFullScreenListDialog::handleMessage(message);
}

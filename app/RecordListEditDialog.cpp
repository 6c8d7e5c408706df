/*
 * Edits one timer in a form of rows and books the result in place of the stored one.
 * initInformation() copies the timer into members, drawScreen() builds the widgets and the list of
 * focusable rows, and after each key updateInformation() recomputes what depends on the entries.
 * onExit() builds a new reminder with updateFromUI(), removes the stored booking and schedules the
 * new one, putting the old one back if that fails. m_modified decides whether onExit() saves at
 * all; m_beingRecorded confines changes to the end time. For a stored timer verifyAndAuthorize()
 * belongs before doModal().
 */
#include "app/RecordListEditDialog.h"

#include "app/AutoMessagePrompt.h"
#include "app/DemoApp.h"
#include "app/DvrHelper.h"
#include "app/PasswordDialog.h"
#include "app/SVGHelpBar.h"
#include "app/TunerManager.h"
#include "app/TunerStatus.h"
#include "app/servicelistviews/DemoServiceList.h"
#include "ivra/IVRAControlInterface.h"
#include "slx/acquisition/TimeConversion.h"
#include "slx/guide/IVRAReminderManager.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UITimerMessage.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

QuoltTracer s_tracer("app/recordlisteditdialog", false);

// Each list holds pairs of an item id and a string number, closed by a 0, 0 pair. The ids are the
// values kept in m_recordType, m_repeat, m_playbackClass and m_changeAllowed, so changing one
// changes what is saved. The order is free: the edit list offers id 1 first.
const int kRecordTypeItems[] = {0, 945, 1, 174, 0, 0};
const int kRepeatItems[] = {0, 498, 1, 219, 2, 753, 0, 0};
const int kPlaybackItems[] = {0, 604, 1, 346, 2, 289, 0, 0};
const int kEditItems[] = {1, 604, 0, 289, 0, 0};

// The layout's place names for a row's label and value, with the label's string number.
struct RowPlace {
    const char* label;
    int labelText;
    const char* value;
};
// Indexed by the row constants, so the order here must follow them, as must the values[] table in
// focus().
const RowPlace kRows[RecordListEditDialog::ROWS] = {
    {"nameLabel", 1109, "name"},           {"channelLabel", 482, "channel"},   {"recordTypeLabel", 983, "recordType"},
    {"startDateLabel", 226, "startDate"}, {"startTimeLabel", 1155, "startTime"}, {"endTimeLabel", 93, "endTime"},
    {"durationLabel", 515, "duration"},   {"repeatLabel", 826, "repeat"},      {"playbackAllowedLabel", 92, "playbackAllowed"},
    {"editAllowedLabel", 943, "editAllowed"},
};

// A missing or non-digit character counts as 0, so a half-filled "1_:30" reads as 10:30 and an
// empty text as zeros.
unsigned digitAt(const std::string& text, size_t at) {
    return at < text.size() && text[at] >= '0' && text[at] <= '9' ? unsigned(text[at] - '0') : 0u;
}

std::string twoDigits(unsigned a, unsigned b, char separator) {
    char text[16];
    // The remainders hold each part to two digits, so the text always fits: 7 and 5 with ':' give
    // "07:05".
    std::snprintf(text, sizeof text, "%02u%c%02u", a % 100, separator, b % 100);
    return text;
}

// The minute a time falls in (the entered times have no seconds).
unsigned minuteOf(DateTime t) { return t.cTime32() / 60; }

}  // namespace

RecordListEditDialog::RecordListEditDialog(UIFramework& framework, SVGContext& context, DemoApp& app, DvrHelper& helper, TunerManager& tuners,
                                           IVRAReminder& timer, int reminderIndex, bool authorised, bool isNew, ZAZ_keypressId dismissKey)
    : RecordListEditDialog(framework, context, app, app.serviceList(), app.preferences(), helper, tuners, timer, reminderIndex, authorised, isNew,
                           dismissKey) {}

RecordListEditDialog::RecordListEditDialog(UIFramework& framework, SVGContext& context, DemoApp& app, DemoServiceList& services,
                                           UserPreferences& preferences, DvrHelper& helper, TunerManager& tuners, IVRAReminder& timer,
                                           int reminderIndex, bool authorised, bool isNew, ZAZ_keypressId dismissKey)
    : SVGFullScreenDialog(framework, context, LAYOUT, preferences),
      m_app(app),
      m_services(services),
      m_helper(helper),
      m_tuners(tuners),
      m_timer(timer),
      m_reminderIndex(reminderIndex),
      m_isNew(isNew),
      m_authorised(authorised),
      m_dismissKey(dismissKey),
      m_name(framework, context),
      m_channel(framework, context),
      m_recordTypeBox(framework, context),
      m_duration(framework, context),
      m_repeatBox(framework, context),
      m_playback(framework, context),
      m_edit(framework, context),
      m_date(framework, context),
      m_start(framework, context),
      m_end(framework, context),
      m_channelEntry(framework, context),
      m_dailyIcon(framework, context),
      m_weeklyIcon(framework, context),
      m_allowedIcon(framework, context),
      m_disallowedIcon(framework, context),
      m_lockIcon(framework, context) {
    for (auto& label : m_labels) label.reset(new SVGTextBox(framework, context));
}

RecordListEditDialog::~RecordListEditDialog() {
    // The widgets are members of this class, so they must be destroyed before its destructor
    // finishes.
    if (isCreated()) destroy();
}

// ---------------------------------------------------------------------------------------------
// The rules

std::string RecordListEditDialog::durationText(unsigned minutes) {
    char text[32];
    // Exactly an hour still counts in minutes: 60 gives "60 mins", 61 gives "1h 01m".
    if (minutes <= 60) std::snprintf(text, sizeof text, "%u mins", minutes);
    else std::snprintf(text, sizeof text, "%uh %02um", minutes / 60, minutes % 60);
    return text;
}

// An end earlier in the day than the start is taken as the next day: 23:30 (1410) to 00:15 (15)
// gives 15 + 1440 - 1410 = 45. Equal times give 0, not a full day.
unsigned RecordListEditDialog::durationMinutes(unsigned startMinuteOfDay, unsigned endMinuteOfDay) {
    return endMinuteOfDay >= startMinuteOfDay ? endMinuteOfDay - startMinuteOfDay : endMinuteOfDay + 1440 - startMinuteOfDay;
}

// Reads fixed positions, "dd/mm/yyyy" and "hh:mm", without looking at the separators. `local` is
// left untouched when the result is false.
bool RecordListEditDialog::readLocal(const std::string& date, const std::string& time, DateTime& local) {
    const unsigned day = digitAt(date, 0) * 10 + digitAt(date, 1);
    const unsigned month = digitAt(date, 3) * 10 + digitAt(date, 4);
    const unsigned year = digitAt(date, 6) * 1000 + digitAt(date, 7) * 100 + digitAt(date, 8) * 10 + digitAt(date, 9);
    const unsigned hour = digitAt(time, 0) * 10 + digitAt(time, 1);
    const unsigned minute = digitAt(time, 3) * 10 + digitAt(time, 4);
    // Day and month 00 have no date: refused as out of range too.
    if (hour > 23 || minute > 59 || day > 31 || day == 0 || month > 12 || month == 0 || year > 2100 || year < 1970) return false;
    // A day past the month's end (31/04, 29/02 outside a leap year) is refused, not carried over.
    static const unsigned kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2024 is a leap year, so 29/02/2024 passes; 2100 divides by 100 but not by 400, so 29/02/2100
    // is refused.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (day > kMonthDays[month - 1] + (month == 2 && leap ? 1 : 0)) return false;
    // This constructor counts months and days from 0, so 1 January is passed as 0, 0; drawScreen()
    // adds the 1 back for display.
    local = DateTime(year, month - 1, day - 1, hour, minute, 0);
    return true;
}

// Returns 0 or the string number of the refusal to show. `end` is a reference because the caller
// books the corrected value: 23:00 to 01:00 on one date becomes an end on the following day.
int RecordListEditDialog::checkTimes(DateTime start, DateTime& end, DateTime now, bool beingRecorded) {
    if (end < start) end.increment(IVRAReminder::DAY_SECONDS);
    // A start equal to the current time is already too late. A running recording necessarily began
    // in the past, so it skips this test.
    if (!(start > now) && !beingRecorded) return NOT_IN_FUTURE_STRING;
    if (end.cTime32() > now.cTime32() + MAXIMUM_AHEAD_SECONDS) return BEYOND_31_DAYS_STRING;
    // With both times entered for the same date, the day added above has already dealt with an
    // earlier end, so what fails here is an end equal to the start.
    if (!(start < end)) return END_BEFORE_START_STRING;
    return 0;
}

std::vector<IVRAReminder> RecordListEditDialog::storedBooking(IVRAReminderManager& reminders, int reminderId) {
    std::vector<IVRAReminder> booking;
    IVRAReminder r;
    // An unknown id gives an empty vector, which onExit() replaces by its own copy of the timer.
    if (!reminders.getReminderByUniqueId(reminderId, r)) return booking;
    if (!DvrHelper::isReminderRepeating(r)) {
        booking.push_back(r);
        return booking;
    }
    // Taken before the loop, because the loop overwrites `r`.
    const int series = DvrHelper::getRealRepeatId(r);
    // Ends at the first index the manager cannot supply. The template and its occurrences share
    // one real repeat id, so both are collected.
    for (int i = 0; reminders.getReminderByIndex(i, r); ++i) {
        if (DvrHelper::isReminderRepeating(r) && DvrHelper::getRealRepeatId(r) == series) booking.push_back(r);
    }
    return booking;
}

// The booking is taken by value because it is reordered and its links are rewritten. `add` is
// expected to leave the new id in the reminder. If a template with id 40 comes back as 57,
// occurrences whose m_bookingValue is 40 are changed to 57 before they are added.
bool RecordListEditDialog::restoreBooking(std::vector<IVRAReminder> booking, const std::function<bool(IVRAReminder&)>& add) {
    // The template (its own series id) goes first so that the instances can name its new id.
    std::stable_partition(booking.begin(), booking.end(), [](const IVRAReminder& r) {
        return !DvrHelper::isReminderRepeating(r) || DvrHelper::getRealRepeatId(r) == r.m_reminderId;
    });
    int oldTemplate = 0, newTemplate = 0;
    bool all = true;
    for (IVRAReminder& r : booking) {
        const bool repeating = DvrHelper::isReminderRepeating(r);
        const bool isTemplate = repeating && DvrHelper::getRealRepeatId(r) == r.m_reminderId;
        // Read before add(), which may replace the id in `r`.
        const int oldId = r.m_reminderId;
        // If the template itself could not be added, oldTemplate is still 0 and the occurrences
        // keep the link they had.
        if (repeating && !isTemplate && oldTemplate != 0 && r.m_bookingValue == oldTemplate) r.m_bookingValue = newTemplate;
        // One failure does not stop the rest from being restored; it only makes the overall result
        // false.
        if (!add(r)) {
            all = false;
            continue;
        }
        if (isTemplate) {
            oldTemplate = oldId;
            newTemplate = r.m_reminderId;
        }
    }
    return all;
}

// Returns an index into `numbers`, or -1 when no entry can be chosen. Negative entries are
// skipped, and a tie goes to the earlier one: for 1, 5, 9 and an entered 7, both 5 and 9 are 2
// away and index 1 wins.
int RecordListEditDialog::nearestChannel(const std::vector<int>& numbers, int entered) {
    int best = -1;
    for (int i = 0; i < int(numbers.size()); ++i) {
        if (numbers[i] < 0) continue;
        if (best == -1 || std::abs(numbers[i] - entered) < std::abs(numbers[best] - entered)) best = i;
    }
    return best;
}

// ---------------------------------------------------------------------------------------------
// Set-up

bool RecordListEditDialog::askPin() {
    PasswordDialog pin(m_framework, m_context, getPreferences(), nullptr);
    return pin.doModal() == 1;
}

bool RecordListEditDialog::authorise() {
    // One correct PIN lasts for the life of the dialog, so later calls do not ask again.
    if (m_authorised) return true;
    // verifyAndAuthorize() can come here before the window exists, hence the check around the
    // widget calls.
    if (isCreated()) setWidgetActiveState(false);
    m_authorised = askPin();
    if (isCreated()) setWidgetActiveState(true);
    trace_output(&s_tracer, 3, 1, 0, trace_string("PIN %s\n", m_authorised ? "given" : "refused"));
    return m_authorised;
}

bool RecordListEditDialog::verifyAndAuthorize() {
    IVRAControlInterface* control = m_framework.uiControlInterface();
    const DateTime now = control != nullptr ? control->getCurrentDateTime() : DateTime();
    // A timer whose end has passed is refused with a timed message, before any PIN is asked for.
    if (m_timer.m_endTime < now) {
        AutoMessagePrompt prompt(m_framework, m_context, NO_LONGER_EDITABLE_STRING, AutoMessagePrompt::TIMED_MESSAGE, &m_app);
        prompt.setTimeout(NO_LONGER_EDITABLE_SECONDS);
        prompt.doModal();
        trace_output(&s_tracer, 3, 1, 0, trace_string("timer %d has ended: not editable\n", m_timer.m_reminderId));
        return false;
    }
    // The deletable flag means the timer may be changed freely; without it the PIN is required.
    if ((m_timer.m_bookingFlags & DvrHelper::FLAG_DELETABLE) != 0) return true;
    return authorise();
}

void RecordListEditDialog::init() {
    SVGFullScreenDialog::init();
    setTitle(m_isNew ? ADD_TITLE_STRING : MODIFY_TITLE_STRING);
    if (SVGHelpBar* help = getHelpBar()) {
        help->setPane(0, RED_IMAGE, DISCARD_STRING, 1);
        help->setPane(1, GREEN_IMAGE, SAVE_STRING, 1);
        help->update();
    }
    // The order matters: drawScreen() takes its first selections from the members set here, and
    // updateInformation() reads the texts of the widgets drawScreen() creates.
    initInformation();
    drawScreen();
    updateInformation(true);
    if (IVRAControlInterface* control = m_framework.uiControlInterface()) {
        // Holding down left (524) or right (525) repeats while the form is open. destroy()
        // switches this off again, or it would carry on after the form.
        control->setKeyRepeatOn(ZAZ_keypressId(524));
        control->setKeyRepeatOn(ZAZ_keypressId(525));
    }
    trace_output(&s_tracer, 3, 1, 0,
                 trace_string("%s timer %d: %d rows to focus, %s%s\n", m_isNew ? "new" : "existing", m_timer.m_reminderId, int(m_focusable.size()),
                              isEventBased() ? "event" : "time", m_beingRecorded ? ", recording" : ""));
}

void RecordListEditDialog::destroy() {
    if (IVRAControlInterface* control = m_framework.uiControlInterface()) {
        control->setKeyRepeatOff(ZAZ_keypressId(524));
        control->setKeyRepeatOff(ZAZ_keypressId(525));
    }
    // Stopped while the window still exists, since the timer is aimed at this window's handle.
    stopChannelTimer();
    destroyWidgets();
    SVGFullScreenDialog::destroy();
}

void RecordListEditDialog::destroyWidgets() {
    for (auto& label : m_labels) {
        // Rows that were switched off or had no place in the layout were never created, so each
        // widget is tested first.
        if (label->isCreated()) label->destroy();
    }
    for (UIWindow* w : std::initializer_list<UIWindow*>{&m_name, &m_channel, &m_recordTypeBox, &m_duration, &m_repeatBox, &m_playback, &m_edit, &m_date,
                                                        &m_start, &m_end, &m_channelEntry, &m_dailyIcon, &m_weeklyIcon, &m_allowedIcon,
                                                        &m_disallowedIcon, &m_lockIcon}) {
        if (w->isCreated()) w->destroy();
    }
    // The focus list names rows by their created labels, so it is dropped together with them.
    m_focusable.clear();
    m_focus = 0;
}

void RecordListEditDialog::initInformation() {
    DemoServiceList& services = m_services;
    m_initialServiceIndex = m_serviceIndex = services.findHandle(m_timer.m_serviceHandle);
    // A new timer counts as modified from the start, so saving it unchanged still books it.
    m_modified = m_isNew;
    const uint32_t flags = m_timer.m_bookingFlags;
    // An occurrence's instance flag is asked first, so that it shows its series' repeat whatever
    // its own frequency field says.
    if ((flags & DvrHelper::FLAG_DAILY_INSTANCE) != 0) m_repeat = 1;
    else if ((flags & DvrHelper::FLAG_WEEKLY_INSTANCE) != 0) m_repeat = 2;
    else m_repeat = int(m_timer.m_repeatFrequency);
    m_recordType = m_timer.m_ignoreEventTracking ? 0 : 1;
    m_playbackClass = int(flags & DvrHelper::FLAG_ACCESS_MASK);
    // The selector has items for classes 0 to 2 only; a higher class is shown as 2 and is also
    // saved as 2.
    if (m_playbackClass > 2) m_playbackClass = 2;
    m_changeAllowed = (flags & DvrHelper::FLAG_DELETABLE) != 0;
    m_defaultName = (flags & DvrHelper::FLAG_DEFAULT_NAME) != 0;
    m_beingRecorded = false;
    m_channelEntryActive = false;
    // The answer is kept as found at set-up. onExit() compares it with the tuners' later state to
    // notice a recording that began while the form was open.
    if (!m_isNew) {
        IVRAReminderManager* reminders = nullptr;
        IVRAControlInterface* control = m_framework.uiControlInterface();
        IVRAReminder stored;
        if (control != nullptr && control->reminderManager(reminders) && reminders != nullptr && reminders->getReminderByIndex(m_reminderIndex, stored))
            m_beingRecorded = m_tuners.getTunerFromReminderId(stored.m_reminderId) != -1;
    }
}

void RecordListEditDialog::setEntryText(SVGTextEntryBox& box, const char* text) {
    if (box.isCreated()) box.setText(UString(text));
}

void RecordListEditDialog::drawScreen() {
    IVRAControlInterface* control = m_framework.uiControlInterface();
    // The timer's own times are converted for display only; stringToUtcDateTime() converts the
    // entries back.
    const DateTime start = control != nullptr ? control->localDateTime(m_timer.m_startTime, nullptr) : m_timer.m_startTime;
    const DateTime end = control != nullptr ? control->localDateTime(m_timer.m_endTime, nullptr) : m_timer.m_endTime;
    char date[32];
    // day() and month() count from 0.
    std::snprintf(date, sizeof date, "%02u/%02u/%04u", start.day() + 1, start.month() + 1, start.year());
    m_row = 0;
    const bool recordTypeShown = m_app.isRecordTypeOptionEnabled();
    const bool repeatShown = m_app.areRepeatTimersEnabled();
    for (int row = 0; row < ROWS; ++row) {
        if ((row == RECORD_TYPE && !recordTypeShown) || (row == REPEAT && !repeatShown)) continue;
        // A row is left out altogether if the layout lacks either of its places. Its label then
        // stays uncreated, which is what offer() tests below.
        if (place(UString(kRows[row].label)) == nullptr || place(UString(kRows[row].value)) == nullptr) continue;
        addLabel(*m_labels[row], UString(kRows[row].label), kRows[row].labelText);
        const UString value(kRows[row].value);
        switch (row) {
        case NAME:
            m_name.setFocus(false);
            create(m_name, value, m_timer.m_eventName, 1);
            break;
        case CHANNEL: {
            const RectangleDescription* r = place(value);
            // Two widgets share this rectangle: the service's name, and a number box that stays
            // hidden until a digit is typed.
            m_channel.create(m_row, LEFT_ARROW_IMAGE, RIGHT_ARROW_IMAGE, UString(), r->rect, this);
            m_channelEntry.setEntryMode(SVGTextEntryBox::NUMBER);
            // Typed channel numbers therefore end at 999.
            m_channelEntry.setMaxNoOfChars(3);
            m_channelEntry.create(m_row, LEFT_ARROW_IMAGE, RIGHT_ARROW_IMAGE, UString(), r->rect, this);
            m_channelEntry.setVisible(false);
            break;
        }
        case RECORD_TYPE: create(m_recordTypeBox, value, kRecordTypeItems, m_recordType); break;
        case DATE:
        case START:
        case END: {
            SVGTextEntryBox& box = row == DATE ? m_date : row == START ? m_start : m_end;
            const RectangleDescription* r = place(value);
            box.setEntryMode(row == DATE ? SVGTextEntryBox::DATE : SVGTextEntryBox::TIME);
            // The lengths of "dd/mm/yyyy" and "hh:mm", the fixed positions readLocal() relies on.
            box.setMaxNoOfChars(row == DATE ? 10 : 5);
            const std::string text = row == DATE ? std::string(date) : row == START ? twoDigits(start.hour(), start.minutes(), ':')
                                                                                     : twoDigits(end.hour(), end.minutes(), ':');
            box.create(m_row, LEFT_ARROW_IMAGE, RIGHT_ARROW_IMAGE, UString(text.c_str()), r->rect, this);
            break;
        }
        case DURATION: {
            const RectangleDescription* r = place(value);
            m_duration.create(m_row, -1, -1, UString(), r->rect, this);
            // The duration follows from the other entries and cannot be chosen itself.
            m_duration.setSelectionDisabled(true);
            break;
        }
        case REPEAT:
            create(m_repeatBox, value, kRepeatItems, m_repeat);
            // Both icons sit in the same place; updateInformation() shows at most one of them,
            // according to m_repeat.
            create(m_dailyIcon, UString("repeatIcon"), DAILY_IMAGE);
            create(m_weeklyIcon, UString("repeatIcon"), WEEKLY_IMAGE);
            break;
        case PLAYBACK:
            create(m_playback, value, kPlaybackItems, m_playbackClass);
            create(m_allowedIcon, UString("playbackAllowedIcon"), PLAYBACK_ALLOWED_IMAGE);
            create(m_disallowedIcon, UString("playbackAllowedIcon"), PLAYBACK_DISALLOWED_IMAGE);
            break;
        case EDIT:
            create(m_edit, value, kEditItems, m_changeAllowed ? 1 : 0);
            create(m_lockIcon, UString("editAllowedIcon"), LOCK_IMAGE);
            break;
        default: break;
        }
    }
    // The rows that take the focus.
    const bool restricted = isEventBased() && m_app.restrictNavigationOfEventBasedTimers();
    auto offer = [this](int row) {
        if (m_labels[row]->isCreated()) m_focusable.push_back(row);
    };
    m_focusable.clear();
    if (!m_beingRecorded && !restricted) {
        offer(CHANNEL);
        if (recordTypeShown && !m_timer.m_bookingByte2) offer(RECORD_TYPE);
        offer(DATE);
        offer(START);
    }
    // For a time-based timer that is being recorded this is the only row offered, because the
    // blocks before and after it are skipped. For an event-based one in recording the list stays
    // empty, and focus() then does nothing.
    if (!isEventBased() || (!m_beingRecorded && !restricted)) offer(END);
    if (!m_beingRecorded) {
        if (repeatShown && !restricted) offer(REPEAT);
        offer(PLAYBACK);
        offer(EDIT);
    }
    focus(0);
}

void RecordListEditDialog::focus(int index) {
    if (m_focusable.empty()) return;
    const int n = int(m_focusable.size());
    // Wraps in both directions. The second addition is needed because % keeps the sign: with 7
    // rows, index -1 gives (-1 + 7) % 7 = 6, the last row.
    m_focus = (index % n + n) % n;
    const int focused = m_focusable[m_focus];
    // In the order of the row constants, since it is indexed by row.
    SVGWindow* values[ROWS] = {&m_name, &m_channel, &m_recordTypeBox, &m_date, &m_start, &m_end, &m_duration, &m_repeatBox, &m_playback, &m_edit};
    for (int row = 0; row < ROWS; ++row) {
        const bool on = row == focused;
        // Focus is set only where it changes, so the other rows are not touched on each move.
        if (m_labels[row]->isCreated() && m_labels[row]->gotFocus() != on) m_labels[row]->setFocus(on);
        if (values[row]->isCreated() && values[row]->gotFocus() != on) values[row]->setFocus(on);
    }
    // The number box stands in for the channel widget, so it follows the same row's focus even
    // while hidden.
    if (m_channelEntry.isCreated()) m_channelEntry.setFocus(focused == CHANNEL);
}

bool RecordListEditDialog::stringToUtcDateTime(const UString& date, const UString& time, DateTime& utc) const {
    DateTime local;
    if (!readLocal(date.charArray(), time.charArray(), local)) return false;
    IVRAControlInterface* control = m_framework.uiControlInterface();
    // Without a control interface the local time is used as it stands, matching drawScreen(),
    // which then shows the stored time unconverted.
    utc = control != nullptr ? control->utcDateTime(local, nullptr, AMBIGUITY_FIRST) : local;
    return true;
}

bool RecordListEditDialog::recordingTimesChanged() const {
    DateTime start, end;
    // Entries that cannot be read count as unchanged here; updateFromUI() is where they are
    // refused.
    if (!stringToUtcDateTime(m_date.getText(), m_start.getText(), start) || !stringToUtcDateTime(m_date.getText(), m_end.getText(), end)) return false;
    if (end < start) end.increment(IVRAReminder::DAY_SECONDS);
    // Compared by the minute because the entries carry no seconds: a stored start of 20:00:30 is
    // shown as 20:00 and must not look like a change.
    return minuteOf(start) != minuteOf(m_timer.m_startTime) || minuteOf(end) != minuteOf(m_timer.m_endTime);
}

UString RecordListEditDialog::durationShown() const { return m_duration.getText(); }

// Brings everything derived into line with the entries, in a fixed order: the default-name state
// decides the record type, and the record type decides whether times and repeat can be changed.
// `withDuration` false leaves the shown duration as it is.
void RecordListEditDialog::updateInformation(bool withDuration) {
    DemoServiceList& services = m_services;
    const bool serviceKnown = m_serviceIndex >= 0 && m_serviceIndex < services.size();
    // While a number is being typed the channel widget is hidden and its text is left alone.
    if (!m_channelEntryActive && m_channel.isCreated()) {
        UString text;
        if (serviceKnown) {
            text = UString(std::to_string(services.rsn(m_serviceIndex)).c_str());
            text.append(" - ");
            text.append(services.name(m_serviceIndex).charArray());
        }
        m_channel.setText(text);
    }
    // Derived anew on each call, so stepping to another channel and back to the first brings the
    // timer's own name back.
    m_defaultName = (m_timer.m_bookingFlags & DvrHelper::FLAG_DEFAULT_NAME) != 0 || m_isNew || m_serviceIndex != m_initialServiceIndex;
    if (m_recordTypeBox.isCreated()) {
        // Changed times or a generated name no longer match the broadcast event, so the timer
        // falls back to type 0. Restoring the old times enables the box again but does not switch
        // the type back.
        if (recordingTimesChanged() || m_defaultName) {
            m_recordType = 0;
            m_recordTypeBox.setSelectedItemWithId(0);
            m_recordTypeBox.disable();
        } else {
            m_recordTypeBox.enable();
        }
    } else if (recordingTimesChanged() || m_defaultName) {
        // The type must drop to 0 even when the row is not shown, because it decides how the timer
        // is saved.
        m_recordType = 0;
    }
    for (SVGTextEntryBox* box : {&m_date, &m_start, &m_end}) {
        if (!box->isCreated()) continue;
        if (isEventBased()) box->disable();
        else box->enable();
    }
    if (isEventBased()) {
        // An event-based timer cannot repeat, so a repeat chosen earlier is withdrawn along with
        // the box.
        m_repeat = 0;
        if (m_repeatBox.isCreated()) {
            m_repeatBox.setSelectedItemWithId(0);
            m_repeatBox.disable();
        }
    } else if (m_repeatBox.isCreated()) {
        m_repeatBox.enable();
    }
    DateTime start;
    UString name;
    // The name stays empty when it has to be generated but the start is unreadable or the service
    // unknown.
    if (!m_defaultName) name = m_timer.m_eventName;
    else if (stringToUtcDateTime(m_date.getText(), m_start.getText(), start) && serviceKnown)
        name = m_helper.defaultEventName(services.handle(m_serviceIndex), start);
    if (m_name.isCreated()) m_name.setText(name);
    if (withDuration && m_duration.isCreated()) {
        DateTime end;
        if (stringToUtcDateTime(m_date.getText(), m_start.getText(), start) && stringToUtcDateTime(m_date.getText(), m_end.getText(), end)) {
            // The same next-day rule as checkTimes(), so the duration shown is that of the
            // booking: 23:30 to 00:15 reads "45 mins".
            if (end < start) end.increment(IVRAReminder::DAY_SECONDS);
            m_duration.setText(UString(durationText((end.cTime32() - start.cTime32()) / 60).c_str()));
        } else {
            m_duration.setText(UString("(--:--)"));
        }
    }
    if (m_dailyIcon.isCreated()) m_dailyIcon.setVisible(m_repeat == 1);
    if (m_weeklyIcon.isCreated()) m_weeklyIcon.setVisible(m_repeat == 2);
    // Class 1 shows neither of the two playback icons.
    if (m_allowedIcon.isCreated()) m_allowedIcon.setVisible(m_playbackClass == 0);
    if (m_disallowedIcon.isCreated()) m_disallowedIcon.setVisible(m_playbackClass == 2);
    if (m_lockIcon.isCreated()) m_lockIcon.setVisible(!m_changeAllowed);
}

void RecordListEditDialog::redrawScreen() {
    stopChannelTimer();
    destroyWidgets();
    // Reading the members from m_timer again is what discards the edits: the key handlers change
    // members and widgets but not m_timer. The old widgets have to be gone before drawScreen()
    // creates them again.
    initInformation();
    drawScreen();
    updateInformation(true);
    trace_output(&s_tracer, 3, 1, 0, trace_string("changes undone\n"));
}

void RecordListEditDialog::setWidgetActiveState(bool active) {
    // The name and duration widgets are left out; neither is in the list of rows that take the
    // focus.
    for (SVGWindow* w : std::initializer_list<SVGWindow*>{&m_channel, &m_recordTypeBox, &m_date, &m_start, &m_end, &m_repeatBox, &m_playback, &m_edit}) {
        if (w->isCreated()) w->setActive(active);
    }
}

int RecordListEditDialog::prompt(int stringId, int mode, int width) {
    m_lastPrompt = stringId;
    setWidgetActiveState(false);
    AutoMessagePrompt message(m_framework, m_context, stringId, AutoMessagePrompt::MessageMode(mode), &m_app);
    // A width of 0 or less keeps the prompt's own width.
    if (width > 0) message.setWidth(width);
    const int result = message.doModal();
    setWidgetActiveState(true);
    return result;
}

// ---------------------------------------------------------------------------------------------
// Keys

void RecordListEditDialog::restartChannelTimer() {
    // Killing the old timer first gives each new digit a full wait and keeps a single timer
    // running.
    stopChannelTimer();
    m_channelTimer = m_framework.setTimer(targetHandle(), CHANNEL_TIMER_MS, CHANNEL_TIMER_ID);
}

void RecordListEditDialog::stopChannelTimer() {
    if (m_channelTimer != nullptr) m_framework.killTimer(m_channelTimer);
    // Cleared so that stopping twice does not kill the same timer again.
    m_channelTimer = nullptr;
}

// Only swaps the widgets back. The typed number has no effect unless completeChannelInput() has
// already turned it into a service.
void RecordListEditDialog::endChannelInput() {
    m_channelEntryActive = false;
    if (m_channelEntry.isCreated()) m_channelEntry.setVisible(false);
    if (m_channel.isCreated()) m_channel.setVisible(true);
    stopChannelTimer();
}

void RecordListEditDialog::onUpDownPress(bool down) {
    // Moving down abandons a number being typed, and the service stays as it was.
    if (focusedRow() == CHANNEL && m_channelEntryActive && down) endChannelInput();
    focus(m_focus + (down ? 1 : -1));
    updateInformation(true);
    trace_output(&s_tracer, 3, 1, 0, trace_string("focus on row %d\n", focusedRow()));
}

void RecordListEditDialog::stepService(int step) {
    DemoServiceList& services = m_services;
    const int n = services.size();
    if (n == 0) return;
    // An unknown service steps as if from the first one.
    const int from = m_serviceIndex < 0 ? 0 : m_serviceIndex;
    int index = from;
    do {
        // Goes round the list in either direction, skipping services that are not visible: with 5
        // services, a step of 1 from index 4 gives 0. Coming back to `from` ends the loop, so it
        // finishes even when no other service is visible.
        index = ((index + step) % n + n) % n;
    } while (index != from && !services.visible(index));
    m_serviceIndex = index;
    m_modified = true;
}

void RecordListEditDialog::changePlaybackStatus(int previous) {
    const int wanted = m_playback.getSelectedItemId();
    const int stored = int(m_timer.m_bookingFlags & DvrHelper::FLAG_ACCESS_MASK);
    // Going below the class stored with the timer needs the PIN; the comparison is with the stored
    // class, not the one just left. On refusal the box returns to `previous` and nothing counts as
    // modified.
    if (wanted < stored && !authorise()) {
        m_playback.setSelectedItemWithId(previous);
        return;
    }
    m_playbackClass = wanted;
    m_modified = true;
    if (m_edit.isCreated()) {
        // Class 0 also withdraws the permission to change the timer and locks that box; any other
        // class lets the user choose again.
        if (wanted == 0) {
            m_changeAllowed = false;
            m_edit.setSelectedItemWithId(0);
            m_edit.disable();
        } else {
            m_edit.enable();
        }
    } else if (wanted == 0) {
        m_changeAllowed = false;
    }
}

void RecordListEditDialog::onLeftRightPress(const UIKeyPressMessage& key) {
    const int row = focusedRow();
    const int step = key.key() == ZAZ_keypressId(525) ? 1 : -1;
    // Once recording, only the end can still move.
    if (m_beingRecorded && row != END) return;
    switch (row) {
    case DATE: m_date.handleMessage(key); break;
    case START: m_start.handleMessage(key); break;
    case END: m_end.handleMessage(key); break;
    case CHANNEL:
        // The arrows do not step through the services while a number is being typed.
        if (!m_channelEntryActive) stepService(step);
        break;
    case RECORD_TYPE:
        // updateInformation() disables this box when the timer has to be time-based, and the keys
        // must not get round that.
        if (m_recordTypeBox.isCreated() && !m_recordTypeBox.isDisabled()) {
            m_recordTypeBox.handleMessage(key);
            m_recordType = m_recordTypeBox.getSelectedItemId();
            m_modified = true;
        }
        break;
    case REPEAT:
        // The box is disabled in this case, so the user is told why nothing happens.
        if (isEventBased()) {
            prompt(NO_REPEAT_ON_EVENT_STRING, AutoMessagePrompt::OK_MESSAGE, NO_REPEAT_PROMPT_WIDTH);
        } else if (m_repeatBox.isCreated()) {
            m_repeatBox.handleMessage(key);
            m_repeat = m_repeatBox.getSelectedItemId();
            m_modified = true;
        }
        break;
    case PLAYBACK: {
        // Kept so that a refused PIN can put the old choice back, and so that a key which changes
        // nothing does not ask for one.
        const int previous = m_playback.getSelectedItemId();
        m_playback.handleMessage(key);
        if (m_playback.getSelectedItemId() != previous) changePlaybackStatus(previous);
        break;
    }
    case EDIT:
        if (!m_edit.isDisabled()) {
            m_edit.handleMessage(key);
            m_changeAllowed = m_edit.getSelectedItemId() == 1;
            m_modified = true;
        }
        break;
    default: break;
    }
    updateInformation(false);
}

void RecordListEditDialog::onDigitPress(const UIKeyPressMessage& key) {
    const int row = focusedRow();
    // The times of an event-based timer are not typed in, so its digits are ignored on every row,
    // the channel included.
    if (isEventBased() || (m_beingRecorded && row != END)) return;
    if (row == CHANNEL) {
        if (!m_channelEntry.isCreated()) return;
        // The first digit swaps the name for an empty number box; later digits go on filling it.
        if (!m_channelEntryActive) {
            m_channelEntryActive = true;
            m_channel.setVisible(false);
            m_channelEntry.setText(UString());
            m_channelEntry.setVisible(true);
        }
        m_channelEntry.handleMessage(key);
        m_enteredChannel = m_channelEntry.getNumericContents();
        // The number is taken when no further digit arrives in time, or earlier on OK.
        restartChannelTimer();
        return;
    }
    SVGTextEntryBox* box = row == DATE ? &m_date : row == START ? &m_start : row == END ? &m_end : nullptr;
    if (box == nullptr || !box->isCreated()) return;
    box->handleMessage(key);
    m_modified = true;
    updateInformation(row != DATE);
    trace_output(&s_tracer, 3, 1, 0, trace_string("row %d reads %s, %s\n", row, box->getText().charArray(), durationShown().charArray()));
}

void RecordListEditDialog::completeChannelInput() {
    DemoServiceList& services = m_services;
    std::vector<int> numbers;
    // Services that cannot be chosen by number enter as -1 instead of being left out, so that
    // positions in `numbers` remain service indexes. With 101, -1, 103 and an entered 110, the
    // result is index 2.
    for (int i = 0; i < services.size(); ++i) numbers.push_back(services.queryServiceNumericSelection(i) ? services.rsn(i) : -1);
    // The nearest number is taken, so a number that does not exist still selects a channel. If no
    // service can be chosen by number the index becomes -1, and updateFromUI() keeps the timer's
    // own service.
    m_serviceIndex = nearestChannel(numbers, m_enteredChannel);
    m_modified = true;
    endChannelInput();
    updateInformation(false);
    trace_output(&s_tracer, 3, 1, 0,
                 trace_string("channel %d typed: service %d (number %d)\n", m_enteredChannel, m_serviceIndex, m_serviceIndex >= 0 ? services.rsn(m_serviceIndex) : -1));
}

void RecordListEditDialog::onSelectPress() {
    const int row = focusedRow();
    if (row == CHANNEL && m_channelEntryActive) completeChannelInput();
    else if (row == REPEAT && isEventBased()) prompt(NO_REPEAT_ON_EVENT_STRING, AutoMessagePrompt::OK_MESSAGE, NO_REPEAT_PROMPT_WIDTH);
}

void RecordListEditDialog::onDismissIfNotDisabled(const UIKeyPressMessage& key) {
    if (!m_app.isKeyEnabled(key.key())) return;
    if (key.key() == m_dismissKey) {
        // Clearing the mark first makes onExit() close without saving.
        m_modified = false;
        onExit();
        return;
    }
    exitAndRelayKeypress(key);
}

// ---------------------------------------------------------------------------------------------
// Saving

bool RecordListEditDialog::updateFromUI(IVRAReminder& result) {
    DateTime start, end;
    // On any false return the form stays open so that the user can correct the entry.
    if (!stringToUtcDateTime(m_date.getText(), m_start.getText(), start) || !stringToUtcDateTime(m_date.getText(), m_end.getText(), end)) {
        prompt(INVALID_TIME_STRING, AutoMessagePrompt::OK_MESSAGE);
        return false;
    }
    IVRAControlInterface* control = m_framework.uiControlInterface();
    const DateTime now = control != nullptr ? control->getCurrentDateTime() : DateTime();
    // May also move `end` to the next day; the corrected value is the one stored below.
    const int refusal = checkTimes(start, end, now, m_beingRecorded);
    if (refusal != 0) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("times refused: %d\n", refusal));
        prompt(refusal, AutoMessagePrompt::OK_MESSAGE);
        return false;
    }
    const bool timesChanged = recordingTimesChanged();
    result = IVRAReminder();
    // Set when the entries, not the original event, determine the booking. The scheduled times
    // then follow the entries; otherwise they stay those of the timer.
    result.m_bookingByte2 = m_defaultName || timesChanged ? true : m_timer.m_bookingByte2;
    if (isEventBased()) {
        // An event-based timer takes its scheduled times, not the texts in the boxes.
        result.m_startTime = result.m_scheduledStart = m_timer.m_scheduledStart;
        result.m_endTime = result.m_scheduledEnd = m_timer.m_scheduledEnd;
    } else {
        result.m_startTime = start;
        result.m_endTime = end;
        result.m_scheduledStart = result.m_bookingByte2 ? start : m_timer.m_scheduledStart;
        result.m_scheduledEnd = result.m_bookingByte2 ? end : m_timer.m_scheduledEnd;
    }
    result.m_eventName = m_name.isCreated() ? m_name.getText() : m_timer.m_eventName;
    result.m_eventDescription = m_defaultName ? UString() : m_timer.m_eventDescription;
    // The link to a single event is dropped when the times no longer match it or when the timer
    // repeats.
    result.m_eventId = timesChanged || m_repeat != 0 ? 0 : m_timer.m_eventId;
    DemoServiceList& services = m_services;
    // An index that is not valid leaves the timer on the service it had.
    result.m_serviceHandle = m_serviceIndex >= 0 && m_serviceIndex < services.size() ? services.handle(m_serviceIndex) : m_timer.m_serviceHandle;
    result.m_ignoreEventTracking = !isEventBased();
    result.m_repeatFrequency = IVRAReminder::RepeatFrequency(m_repeat);
    // No link to a former series is carried over, nor are the instance flags below: an edited
    // occurrence with a repeat is booked as a new series through m_repeatFrequency.
    result.m_bookingValue = 0;
    result.m_bookingFlags =
        uint32_t(m_playbackClass) | (m_changeAllowed ? DvrHelper::FLAG_DELETABLE : 0u) | (m_defaultName ? DvrHelper::FLAG_DEFAULT_NAME : 0u);
    return true;
}

void RecordListEditDialog::onExit() {
    if (!m_modified) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("closes without saving\n"));
        setDialogResult(0);
        endDialog(0);
        return;
    }
    IVRAReminderManager* reminders = nullptr;
    if (IVRAControlInterface* control = m_framework.uiControlInterface()) control->reminderManager(reminders);
    if (!m_isNew) {
        IVRAReminder stored;
        // The stored timer may have gone while the form was open. "Yes" books the entries as a new
        // timer, and setting m_isNew then skips the removal and the putting back further down.
        if (reminders == nullptr || !reminders->getReminderByUniqueId(m_timer.m_reminderId, stored)) {
            setWidgetActiveState(false);
            int answer;
            {
                AutoMessagePrompt question(m_framework, m_context, EXPIRED_QUESTION_STRING, AutoMessagePrompt::YES_NO_MESSAGE, &m_app);
                answer = question.doModal();
            }
            setWidgetActiveState(true);
            if (answer != 1) {
                setDialogResult(0);
                endDialog(0);
                return;
            }
            m_isNew = true;
        } else if (!m_beingRecorded && m_tuners.getTunerFromReminderId(m_timer.m_reminderId) != -1) {
            // Recording began after the form was opened. Edits made under the wider rules no
            // longer apply, so the form closes without saving.
            prompt(STARTED_STRING, AutoMessagePrompt::OK_MESSAGE);
            setDialogResult(0);
            endDialog(0);
            return;
        }
    }
    IVRAReminder timer;
    if (!updateFromUI(timer)) return;
    if (m_beingRecorded) {
        const int tuner = m_tuners.getTunerFromReminderId(m_timer.m_reminderId);
        const TunerStatus* status = tuner >= 0 ? m_tuners.tunerStatus(tuner) : nullptr;
        const int recording = status != nullptr ? status->getRecordingId(m_timer.m_reminderId) : -1;
        // The running recording is extended before the booking is touched, so a refusal leaves the
        // booking as it was and the form open.
        if (!m_helper.changeRecordingEndTime(recording, timer.m_endTime)) {
            prompt(NO_SPACE_TO_EXTEND_STRING, AutoMessagePrompt::OK_MESSAGE);
            return;
        }
        // The start of a running recording cannot move, and the new booking must be marked as
        // already started.
        timer.m_startTime = m_timer.m_startTime;
        timer.m_state = IVRAReminder::STARTED;
    }
    // The stored booking is kept whole (a series with its template) to be put back should the
    // changed one not be booked; a removal that fails (or a series' question answered "No")
    // leaves everything as it was.
    std::vector<IVRAReminder> old;
    if (!m_isNew) {
        if (reminders != nullptr) old = storedBooking(*reminders, m_timer.m_reminderId);
        // With no manager or no stored copy, the timer as it was opened is the best there is to
        // put back.
        if (old.empty()) old.push_back(m_timer);
        // The old booking goes first, so that it is no longer there when the changed one is
        // scheduled.
        if (!m_helper.removeReminder(m_timer.m_reminderId)) {
            trace_output(&s_tracer, 2, 1, 0, trace_string("timer %d not removed: nothing changed\n", m_timer.m_reminderId));
            m_helper.showTimerIcon();
            return;
        }
    }
    int newId = -1;
    const int booked = m_helper.scheduleReminder(timer, newId, true);
    trace_output(&s_tracer, 3, 1, 0, trace_string("timer booked: %d (reminder %d)\n", booked, newId));
    // Restores the series with its links and then recalculates the guard periods, which depend on
    // the bookings present. The user hears of it only if some part could not be restored.
    auto putBack = [&] {
        const bool restored = restoreBooking(old, [this](IVRAReminder& r) { return m_helper.addReminder(r); });
        m_helper.recalculateGuardPeriods(nullptr);
        if (!restored) prompt(SCHEDULE_ERROR_STRING, AutoMessagePrompt::OK_MESSAGE);
    };
    // Three outcomes: above 0 the timer is booked and the form closes with result 1; 0 puts the
    // old booking back and keeps the form open; below 0 shows an error, puts it back and closes
    // with 0.
    if (booked > 0) {
        // The tuners are told under the old id, the one they knew the reminder by.
        if (!m_isNew) m_tuners.onReminderChanged(m_timer.m_reminderId, timer);
        m_helper.showTimerIcon();
        setDialogResult(1);
        endDialog(1);
        return;
    }
    if (booked == 0) {
        if (!m_isNew) putBack();
        m_helper.showTimerIcon();
        return;
    }
    prompt(SCHEDULE_ERROR_STRING, AutoMessagePrompt::OK_MESSAGE);
    m_modified = false;
    if (!m_isNew) putBack();
    m_helper.showTimerIcon();
    setDialogResult(0);
    endDialog(0);
}

bool RecordListEditDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) {
        const UIKeyPressMessage& key = static_cast<const UIKeyPressMessage&>(message);
        const int k = int(key.key());
        switch (k) {
        // Swallowed, so the base class does not act on this key while the form is open.
        case 580: return true;
        case 581:
        case 557:
        case 560:
        case 588: onDismissIfNotDisabled(key); return true;
        case 522:
        case 523: onUpDownPress(k == 523); return true;
        case 524:
        case 525: onLeftRightPress(key); return true;
        case 526: onSelectPress(); return true;
        case 529:
            // Discards the edits through the same path as a form that was never changed.
            m_modified = false;
            onExit();
            return true;
        case 530: onExit(); return true;
        case 561:
        case 620: redrawScreen(); return true;
        case 543:
        case 552: return exitAndRelayKeypress(key);
        default:
            // The ten digit keys.
            if (k >= 512 && k <= 521) {
                onDigitPress(key);
                return true;
            }
            break;
        }
    } else if (message.type() == UITimerMessage::MessageType && message.target() == this && message.id() == CHANNEL_TIMER_ID) {
        // The timer has fired, so its handle is dropped before completeChannelInput(), which would
        // otherwise try to kill it.
        m_channelTimer = nullptr;
        if (m_channelEntryActive) completeChannelInput();
        return true;
    }
    return SVGFullScreenDialog::handleMessage(message);
}

/*
 * Checks and stores what the viewer entered in the timer editor. On leaving, onExit first settles
 * whether the timer still exists or has begun recording, then updateFromUI turns the fields into a
 * fresh record, which is either edited into the reminder manager or booked as new. m_modified
 * chooses between saving and discarding and also gives the dialog's result, 1 or 0. m_isNew
 * chooses between booking and editing and may change on the way. Refused input returns before
 * finish is reached, so the dialog stays open.
 */
#include "app/freeviewplayback/FreeviewPlaybackRecordListEditDialog.h"

#include "app/AutoMessagePrompt.h"
#include "app/DemoApp.h"
#include "app/DvrHelper.h"
#include "app/FrontPanelDisplay.h"
#include "app/TunerManager.h"
#include "app/TunerStatus.h"
#include "app/UIDvrEventActions.h"
#include "app/servicelistviews/DemoServiceList.h"
#include "ivra/IVRAControlInterface.h"
#include "slx/guide/IVRAReminderManager.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "utilities/QuoltTracer.h"

namespace FreeviewPlayback {

namespace {

QuoltTracer s_tracer("app/freeviewplayback/freeviewplaybackrecordlisteditdialog", false);

// The reminder's place in the manager's list (-1 none), by which the plain editor reads it.
int indexOf(UIFramework& framework, int reminderId) {
    IVRAReminderManager* reminders = nullptr;
    IVRAControlInterface* control = framework.uiControlInterface();
    // A negative id, as a new timer has, and a missing control interface or manager all end in -1;
    // the order of the tests keeps the null pointers from being used.
    if (reminderId < 0 || control == nullptr || !control->reminderManager(reminders) || reminders == nullptr) return -1;
    return reminders->queryIndexFromId(reminderId);
}

}  // namespace

RecordListEditDialog::RecordListEditDialog(UIFramework& framework, SVGContext& context, DemoApp& app, DvrHelper& helper, TunerManager& tuners,
                                           IVRAReminder& timer, int reminderId, bool authorised, bool isNew)
    : ::RecordListEditDialog(framework, context, app, helper, tuners, timer, indexOf(framework, reminderId), authorised, isNew, ZAZ_keypressId(715)) {}

RecordListEditDialog::RecordListEditDialog(UIFramework& framework, SVGContext& context, DemoApp& app, DemoServiceList& services,
                                           UserPreferences& preferences, DvrHelper& helper, TunerManager& tuners, IVRAReminder& timer,
                                           int reminderId, bool authorised, bool isNew)
    : ::RecordListEditDialog(framework, context, app, services, preferences, helper, tuners, timer, indexOf(framework, reminderId), authorised,
                             isNew, ZAZ_keypressId(715)) {}

// The plain editor's reading: a day past the month's end is refused like the plain editor
// refuses it, never carried into the next month (a timer on a day the viewer did not type).
bool RecordListEditDialog::readLocal(const std::string& date, const std::string& time, DateTime& local) {
    return ::RecordListEditDialog::readLocal(date, time, local);
}

// Builds the flags from nothing but the three arguments. The mask drops bits of the class outside
// the access field, so they cannot set one of the other flags by accident.
uint32_t RecordListEditDialog::storedFlags(int playbackClass, bool changeAllowed, bool defaultName) {
    return (uint32_t(playbackClass) & DvrHelper::FLAG_ACCESS_MASK) | (changeAllowed ? DvrHelper::FLAG_DELETABLE : 0u) |
           (defaultName ? DvrHelper::FLAG_DEFAULT_NAME : 0u);
}

// Null texts are read as empty ones. When a text is refused, utc is left as it was, so callers
// must test the result before using it. Without a control interface the local time is passed on
// unconverted.
bool RecordListEditDialog::stringToUtcDateTime(const UString& date, const UString& time, DateTime& utc) const {
    DateTime local;
    if (!readLocal(date.charArray() != nullptr ? date.charArray() : "", time.charArray() != nullptr ? time.charArray() : "", local)) return false;
    IVRAControlInterface* control = m_framework.uiControlInterface();
    utc = control != nullptr ? control->utcDateTime(local, nullptr, AMBIGUITY_NONE) : local;
    return true;
}

bool RecordListEditDialog::updateFromUI(IVRAReminder& result) {
    DateTime start, end;
    // Both times are read with the one date field. A missing service is refused with the same
    // message as an unreadable time.
    if (!stringToUtcDateTime(m_date.getText(), m_start.getText(), start) || !stringToUtcDateTime(m_date.getText(), m_end.getText(), end) ||
        m_serviceIndex < 0 || m_serviceIndex >= m_services.size()) {
        prompt(INVALID_TIME_STRING, AutoMessagePrompt::OK_MESSAGE);
        return false;
    }
    // An end earlier than the start belongs to the next day: 23:30 to 00:15 becomes a timer of 45
    // minutes. Equal times are not moved and are refused below as an end that is not after the
    // start.
    if (end < start) end.increment(IVRAReminder::DAY_SECONDS);
    IVRAControlInterface* control = m_framework.uiControlInterface();
    const DateTime now = control != nullptr ? control->getCurrentDateTime() : DateTime();
    int refusal = 0;
    // A timer being recorded has its start in the past, so for it the start is not held against
    // the clock; the two tests of the end still apply. For others a start equal to now is refused
    // too.
    if (start > now || m_beingRecorded) {
        if (end.cTime32() > now.cTime32() + MAXIMUM_AHEAD_SECONDS) refusal = BEYOND_31_DAYS_STRING;
        else if (!(start < end)) refusal = END_BEFORE_START_STRING;
    } else {
        refusal = NOT_IN_FUTURE_STRING;
    }
    if (refusal != 0) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("times refused: %d\n", refusal));
        prompt(refusal, AutoMessagePrompt::OK_MESSAGE);
        return false;
    }
    // Starts from an empty record, so whatever is not set below falls back to its default instead
    // of being carried over from m_timer.
    result = IVRAReminder();
    // A timer that follows an event keeps the scheduled times it came with; the typed times have
    // been checked by now but are not stored for it.
    if (isEventBased()) {
        result.m_startTime = result.m_scheduledStart = m_timer.m_scheduledStart;
        result.m_endTime = result.m_scheduledEnd = m_timer.m_scheduledEnd;
    } else {
        result.m_startTime = result.m_scheduledStart = start;
        result.m_endTime = result.m_scheduledEnd = end;
    }
    // Without a name field on the screen the old name is kept.
    result.m_eventName = m_name.isCreated() ? m_name.getText() : m_timer.m_eventName;
    result.m_eventDescription = m_defaultName ? UString() : m_timer.m_eventDescription;
    // A repeating timer covers more than one broadcast, so it gives up its tie to a single event.
    result.m_eventId = m_repeat == 0 ? m_timer.m_eventId : 0;
    result.m_serviceHandle = m_services.handle(m_serviceIndex);
    result.m_ignoreEventTracking = !isEventBased();
    result.m_repeatFrequency = IVRAReminder::RepeatFrequency(m_repeat);
    result.m_bookingValue = 0;
    result.m_bookingFlags = storedFlags(m_playbackClass, m_changeAllowed, m_defaultName);
    return true;
}

void RecordListEditDialog::finish(int result) {
    setDialogResult(result);
    endDialog(result);
}

void RecordListEditDialog::onExit() {
    IVRAReminderManager* reminders = nullptr;
    if (IVRAControlInterface* control = m_framework.uiControlInterface()) control->reminderManager(reminders);
    if (!m_modified) {
        finish(0);
        return;
    }
    // The id comes from the timer as it was handed in, because the record built later starts
    // without one.
    const int reminderId = m_timer.m_reminderId;
    if (!m_isNew) {
        if (reminders == nullptr || reminders->queryIndexFromId(reminderId) == -1) {
            const int answer = prompt(EXPIRED_QUESTION_STRING, AutoMessagePrompt::YES_NO_MESSAGE);
            if (answer != 1) {
                finish(0);
                return;
            }
            // From here on the timer counts as new: it is booked instead of edited, and the step
            // that puts an old timer back is skipped.
            m_isNew = true;
        } else if (!m_beingRecorded) {
            IVRAReminder stored;
            // The dialog took the timer for one not yet recording, but a tuner now has it. The
            // edited start could no longer take effect, so the changes are dropped.
            if (reminders->getReminderByUniqueId(reminderId, stored) && m_tuners.getTunerFromReminderId(stored.m_reminderId) != -1) {
                prompt(STARTED_STRING, AutoMessagePrompt::OK_MESSAGE);
                finish(0);
                return;
            }
        }
    }
    IVRAReminder record;
    if (!updateFromUI(record)) return;
    if (m_beingRecorded) {
        // A recording that ended since the dialog opened has no tuner left: the change is then
        // saved as it is.
        const int tuner = m_tuners.getTunerFromReminderId(reminderId);
        const TunerStatus* status = tuner >= 0 ? m_tuners.tunerStatus(tuner) : nullptr;
        if (status != nullptr) {
            const int recording = status->getRecordingId(-1);
            // The running recording is changed before the timer is stored. If that fails, nothing
            // has been stored yet and the viewer can choose another end in the dialog, which stays
            // open.
            if (!m_helper.changeRecordingEndTime(recording, record.m_endTime)) {
                prompt(NO_SPACE_TO_EXTEND_STRING, AutoMessagePrompt::OK_MESSAGE);
                return;
            }
            // updateFromUI built the record afresh, so the running timer's own start and its
            // started state have to be put back before it is stored.
            record.m_startTime = m_timer.m_startTime;
            record.m_state = IVRAReminder::STARTED;
        }
    }
    bool stored = false;
    if (!m_isNew) {
        stored = reminders != nullptr && reminders->edit(reminderId, record);
        // The tuners hear of the change only after the manager has accepted it, so they do not
        // follow a timer that was refused.
        if (stored) m_tuners.onReminderChanged(reminderId, record);
    } else {
        UIDvrEventActions* actions = m_helper.getDvrEventActions();
        stored = actions != nullptr && actions->bookTimeBased(record);
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("%s timer %s\n", m_isNew ? "new" : "changed", stored ? "stored" : "not stored"));
    if (!stored) {
        prompt(SCHEDULE_ERROR_STRING, AutoMessagePrompt::OK_MESSAGE);
        // Makes finish below report 0, so the caller does not take the timer for saved.
        m_modified = false;
        // The old timer is put back only when it is no longer there: a change the manager
        // refused leaves it in place, and a second copy would record twice.
        if (!m_isNew && reminders != nullptr && reminders->queryIndexFromId(reminderId) == -1) {
            IVRAReminder old = m_timer;
            if (reminders->add(old)) m_helper.recalculateGuardPeriods(nullptr);
            else prompt(SCHEDULE_ERROR_STRING, AutoMessagePrompt::OK_MESSAGE);
        }
    }
    if (FrontPanelDisplay* panel = m_app.frontPanel()) panel->setTimersLed(reminders != nullptr && reminders->queryTotal() > 0);
    finish(m_modified ? 1 : 0);
}

bool RecordListEditDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) {
        const UIKeyPressMessage& key = static_cast<const UIKeyPressMessage&>(message);
        switch (int(key.key())) {
        case 580: return exitAndRelayKeypress(key);
        case 561:
        case 620:
            // With m_modified cleared, onExit takes its first branch and closes without checking
            // or storing the fields.
            m_modified = false;
            onExit();
            return true;
        case 524:
            // Left from a channel no typed number matched: the last visible service.
            if (focusedRow() == CHANNEL && m_serviceIndex < 0 && !m_channelEntryActive && !m_beingRecorded) {
                // Searches from the end, so the first visible service met is the last in the list.
                // If none is visible, m_serviceIndex stays negative and saving is still refused.
                for (int i = m_services.size() - 1; i >= 0; --i) {
                    if (m_services.visible(i)) {
                        m_serviceIndex = i;
                        m_modified = true;
                        break;
                    }
                }
                updateInformation(false);
                return true;
            }
            break;
        default: break;
        }
    }
    return ::RecordListEditDialog::handleMessage(message);
}

}  // namespace FreeviewPlayback

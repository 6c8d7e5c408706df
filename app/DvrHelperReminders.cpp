// The DVR helper's reminders and timers: booking, guard periods, repeat series, the start and end
// of a reminder's recording, the late-start queue and the retry of a failed start.
#include "app/DvrHelper.h"

#include "app/AnyDvrHelperApp.h"
#include "app/AnyInstantRecordDialog.h"
#include "app/AnyDvrModule.h"
#include "app/AnyDvrTunerRequests.h"
#include "app/AppRecordings.h"
#include "app/TunerManager.h"
#include "app/UserPreferences.h"
#include "app/freeviewplayback/FreeviewPlaybackDvrEventActions.h"
#include "app/servicelistviews/AnyPresentationHelper.h"
#include "app/servicelistviews/DemoServiceList.h"
#include "slx/guide/IVRAReminderManager.h"
#include "slx/guide/ServiceEvent.h"
#include "utilities/QuoltTracer.h"

#include <cstdio>

namespace {

QuoltTracer s_tracer("app/dvrhelper", false);

enum : int {
    PAST_EVENT_STRING = 418, SCHEDULE_ERROR_STRING = 154, OVER_24_HOURS_STRING = 558, DOUBLES_UP_STRING = 191, REPEATING_EVENT_STRING = 586,
    DELETE_TIMERS_STRING = 133, CONTINUE_STRING = 130, PIP_QUESTION_STRING = 860, STANDBY_POWER_KEY = 543
};

bool isTemplate(const IVRAReminder& r) { return r.m_repeatFrequency != IVRAReminder::ONCE; }
bool isInstance(const IVRAReminder& r) { return (r.m_bookingFlags & (DvrHelper::FLAG_DAILY_INSTANCE | DvrHelper::FLAG_WEEKLY_INSTANCE)) != 0; }
// A reminder booked for a number of minutes from now: its times are never padded.
bool isPeriod(const IVRAReminder& r) { return r.m_bookingByte2; }
int templateIdOf(const IVRAReminder& r) { return r.m_bookingValue; }
// The flags the helper books with: access class 1, change and delete allowed.
uint32_t bookingFlags() { return 0x1 | DvrHelper::FLAG_DELETABLE; }

}  // namespace

int DvrHelper::startEarlyMinutes() const { return m_app.isGuardTimeOptionEnabled() ? m_preferences.getStartEarly() : 0; }

int DvrHelper::endLateMinutes() const { return m_app.isGuardTimeOptionEnabled() ? m_preferences.getEndLate() : 0; }

bool DvrHelper::isReminderRepeating(const IVRAReminder& reminder) { return isInstance(reminder) || isTemplate(reminder); }

int DvrHelper::getRealRepeatId(const IVRAReminder& reminder) { return isTemplate(reminder) ? reminder.m_reminderId : templateIdOf(reminder); }

// ---------------------------------------------------------------------------------------------
// Booking

bool DvrHelper::scheduleReminderForEvent(int serviceHandle, const ServiceEvent& event, int& reminderId) {
    if (!dvrReady()) return false;
    if (!event.valid()) {
        showTimerIcon();
        return false;
    }
    IVRAReminder reminder(serviceHandle, event, IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, Guidance());
    reminder.m_eventId = static_cast<int>(event.id());
    return scheduleReminderForEvent(reminder, reminderId);
}

bool DvrHelper::scheduleReminderForEvent(IVRAReminder& reminder, int& reminderId) {
    if (!dvrReady()) return false;
    const int recordType = getRecordType(reminder.m_serviceHandle);
    const DateTime now = nowTime();
    if (reminder.m_endTime < now) {
        int present = 0;
        const bool stillOn = recordType == 1 && reminder.m_eventId != 0 && m_app.presentEventId(reminder.m_serviceHandle, present) &&
                             present == reminder.m_eventId;
        if (!stillOn) {
            prompt(DvrPrompt(PAST_EVENT_STRING, DvrPrompt::OK));
            showTimerIcon();
            return false;
        }
        reminder.m_ignoreEventTracking = false;
    } else {
        reminder.m_ignoreEventTracking = recordType == 0;
    }
    reminder.m_repeatFrequency = IVRAReminder::ONCE;
    reminder.m_reminderStyle = IVRAReminder::STYLE_FOLLOW;
    reminder.m_scheduledStart = reminder.m_startTime;
    reminder.m_scheduledEnd = reminder.m_endTime;
    reminder.m_bookingFlags = bookingFlags();
    if (reminder.m_ignoreEventTracking && reminder.m_startTime < now) reminder.m_startTime = now;
    const int result = scheduleReminder(reminder, reminderId, true);
    if (result < 0) prompt(DvrPrompt(SCHEDULE_ERROR_STRING, DvrPrompt::OK));
    showTimerIcon();
    return result > 0;
}

int DvrHelper::scheduleReminder(IVRAReminder& reminder, int& reminderId, bool checkConflicts) {
    if (m_reminders == nullptr) return -1;
    const DateTime now = nowTime();
    if (m_tuners != nullptr && m_tuners->noMoreRecordings() && reminder.m_ignoreEventTracking) {
        // The early-start setting counts in minutes here as in the guard periods.
        DateTime limit = now;
        limit.decrement(static_cast<unsigned>(startEarlyMinutes()) * 60);
        if (reminder.m_endTime < limit) return -1;
    }
    if (reminder.m_endTime.cTime32() >= reminder.m_startTime.cTime32() + IVRAReminder::DAY_SECONDS) {
        prompt(DvrPrompt(OVER_24_HOURS_STRING, DvrPrompt::OK));
        return 0;
    }
    if (doublesUpOnExistingReminder(reminder)) {
        prompt(DvrPrompt(DOUBLES_UP_STRING, DvrPrompt::OK));
        return 0;
    }
    recalculateGuardPeriods(&reminder);
    int result = 1;
    if (checkConflicts) {
        result = doConflictManagement(reminder);
        if (result <= 0) {
            recalculateGuardPeriods(nullptr);
            return result;
        }
    }
    if (!addReminder(reminder)) return -1;
    reminderId = reminder.m_reminderId;
    recalculateGuardPeriods(&reminder);
    showTimerIcon();
    trace_output(&s_tracer, 3, 1, 0, trace_string("reminder %d booked on service 0x%x\n", reminderId, reminder.m_serviceHandle));
    return result;
}

bool DvrHelper::addReminder(IVRAReminder& reminder) {
    if (m_reminders == nullptr) return false;
    const DateTime now = nowTime();
    if (reminder.m_startTime < now) reminder.m_startTime = now;
    return m_reminders->add(reminder);
}

// A booking that would need more tuners at once than the receiver has goes to the conflict
// dialog, which lets the viewer cancel bookings to make room. Without the dialog (an application
// that has none) such a booking is refused; a booking that doubles up on another counts once.
int DvrHelper::doConflictManagement(IVRAReminder& reminder) {
    if (m_reminders == nullptr) return 0;
    showTimerIcon();
    if (m_tuners != nullptr) {
        const int asked = m_app.runConflictCheck(*this, *m_tuners, reminder);
        if (asked >= 0) {
            showTimerIcon();
            trace_output(&s_tracer, 3, 1, 0, trace_string("conflict check of the booking on service 0x%x: %s\n", unsigned(reminder.m_serviceHandle),
                                                          asked == 1 ? "goes ahead" : "refused"));
            return asked;
        }
    }
    int concurrent = m_reminders->queryMaxConcurrentReminders(reminder, false, 0);
    if (doublesUpOnExistingReminder(reminder)) --concurrent;
    const int tuners = m_tuners != nullptr ? m_tuners->getNumberOfTuners() : 1;
    if (concurrent > tuners) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("booking refused: %d recordings at once, %d tuners\n", concurrent, tuners));
        return 0;
    }
    return 1;
}

bool DvrHelper::doublesUpOnExistingReminder(const IVRAReminder& reminder) {
    return m_reminders != nullptr && m_reminders->doublesUpOnExistingReminder(reminder);
}

bool DvrHelper::reminderInLateGuardPeriod(int id) {
    IVRAReminder r;
    if (m_reminders == nullptr || !m_reminders->getReminderByUniqueId(id, r)) return false;
    return r.m_ignoreEventTracking && !isPeriod(r) && r.m_scheduledEnd.cTime32() != 0 && r.m_scheduledEnd < nowTime();
}

// ---------------------------------------------------------------------------------------------
// Guard periods

bool DvrHelper::onEarlyStartChanged() {
    if (m_reminders == nullptr) return false;
    if (startEarlyMinutes() != 0 || endLateMinutes() != 0) return recalculateGuardPeriods(nullptr);
    // No guard time left: each booking's recording runs at its booked times again.
    bool changed = false;
    const DateTime now = nowTime();
    for (int i = 0; i < m_reminders->queryTotal(); ++i) {
        IVRAReminder r;
        if (!m_reminders->getReminderByIndex(i, r) || !r.m_ignoreEventTracking || isPeriod(r) || r.m_scheduledEnd.cTime32() == 0) continue;
        IVRAReminder booked = r;
        booked.m_endTime = r.m_scheduledEnd;
        if (r.m_state == IVRAReminder::PENDING) booked.m_startTime = r.m_scheduledStart > now ? r.m_scheduledStart : now;
        if (booked.m_startTime == r.m_startTime && booked.m_endTime == r.m_endTime) continue;
        if (patchReminder(r.m_reminderId, booked) != -1) changed = true;
    }
    return changed;
}

UString DvrHelper::defaultEventName(int serviceHandle, DateTime start) {
    ServiceEvent present, following;
    if (m_app.nowNext(serviceHandle, present, following)) {
        for (const ServiceEvent* e : {&present, &following}) {
            if (e->valid() && !(start < e->startTime()) && start < e->endTime() && !e->name().isEmpty()) return e->name();
        }
    }
    UString name;
    getServiceName(serviceHandle, name);
    return name;
}

bool DvrHelper::recalculateGuardPeriods(IVRAReminder* newReminder) {
    const int early = startEarlyMinutes();
    const int late = endLateMinutes();
    if (m_reminders == nullptr || (early == 0 && late == 0)) return true;
    bool result = synchroniseRepeatReminders();
    std::vector<IVRAReminder> list;
    const int total = m_reminders->queryTotal();
    for (int i = 0; i < total; ++i) {
        IVRAReminder r;
        if (m_reminders->getReminderByIndex(i, r)) list.push_back(r);
    }
    const size_t stored = list.size();
    if (newReminder != nullptr) list.push_back(*newReminder);
    const DateTime now = nowTime();
    auto qualifies = [](const IVRAReminder& r) { return r.m_ignoreEventTracking && !isPeriod(r); };
    for (IVRAReminder& r : list) {
        if (!qualifies(r)) continue;
        r.m_endTime = r.m_scheduledEnd;
        if (r.m_state == IVRAReminder::PENDING) r.m_startTime = r.m_scheduledStart > now ? r.m_scheduledStart : now;
    }
    // Late ends first: the gap to the next reminder, which keeps its own start.
    for (size_t i = 0; i < list.size(); ++i) {
        IVRAReminder& r = list[i];
        if (!qualifies(r) || isTemplate(r)) continue;
        const IVRAReminder* next = nullptr;
        for (size_t j = 0; j < list.size(); ++j) {
            if (j == i || list[j].m_startTime < r.m_endTime) continue;
            if (next == nullptr || list[j].m_startTime < next->m_startTime) next = &list[j];
        }
        const unsigned lateSeconds = static_cast<unsigned>(late) * 60;
        if (next == nullptr || next->m_startTime.cTime32() - r.m_endTime.cTime32() >= lateSeconds) {
            r.m_endTime.increment(lateSeconds);
        } else {
            r.m_endTime = next->m_startTime;
        }
    }
    // Early starts after the padded ends: the later reminder starts where the earlier one ends.
    for (size_t i = 0; i < list.size(); ++i) {
        IVRAReminder& r = list[i];
        if (!qualifies(r) || isTemplate(r) || r.m_state != IVRAReminder::PENDING) continue;
        DateTime limit;
        bool found = false;
        for (size_t j = 0; j < list.size(); ++j) {
            if (j == i || list[j].m_endTime > r.m_startTime) continue;
            if (!found || list[j].m_endTime > limit) limit = list[j].m_endTime;
            found = true;
        }
        if (!found || now > limit) limit = now;
        const unsigned earlySeconds = static_cast<unsigned>(early) * 60;
        if (r.m_startTime < limit) continue;
        if (r.m_startTime.cTime32() - limit.cTime32() >= earlySeconds) {
            r.m_startTime.decrement(earlySeconds);
        } else {
            r.m_startTime = limit;
        }
    }
    for (size_t i = 0; i < stored; ++i) {
        IVRAReminder old;
        if (!qualifies(list[i]) || !m_reminders->getReminderByUniqueId(list[i].m_reminderId, old)) continue;
        if (old.m_startTime == list[i].m_startTime && old.m_endTime == list[i].m_endTime) continue;
        if (patchReminder(list[i].m_reminderId, list[i]) != -1) result = true;
    }
    if (newReminder != nullptr) {
        newReminder->m_startTime = list.back().m_startTime;
        newReminder->m_endTime = list.back().m_endTime;
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// Repeat series

bool DvrHelper::synchroniseRepeatReminders() {
    if (m_reminders == nullptr) return false;
    std::vector<IVRAReminder> templates;
    std::vector<IVRAReminder> instances;
    const int total = m_reminders->queryTotal();
    for (int i = 0; i < total; ++i) {
        IVRAReminder r;
        if (!m_reminders->getReminderByIndex(i, r)) continue;
        if (isTemplate(r)) templates.push_back(r);
        else if (isInstance(r)) instances.push_back(r);
    }
    if (templates.empty()) return false;
    const DateTime now = nowTime();
    // Midnight of today (local) plus the guide days and one, as UTC.
    const DateTime localNow = m_app.localTime(now);
    const int offset = static_cast<int>(localNow.cTime32()) - static_cast<int>(now.cTime32());
    const unsigned horizon = static_cast<unsigned>(static_cast<int>(localNow.cTime32() - localNow.secondsSinceMidnight()) - offset) +
                             (GUIDE_DAYS + 1) * IVRAReminder::DAY_SECONDS;
    bool changed = false;
    for (IVRAReminder& t : templates) {
        const unsigned span = t.m_scheduledEnd.cTime32() - t.m_scheduledStart.cTime32();
        DateTime first = t.m_scheduledStart;
        for (const IVRAReminder& in : instances) {
            if (templateIdOf(in) == t.m_reminderId && in.m_scheduledStart < first) first = in.m_scheduledStart;
        }
        const unsigned lateSeconds = t.m_ignoreEventTracking && !isPeriod(t) ? static_cast<unsigned>(endLateMinutes()) * 60 : 0;
        while (first.cTime32() + span + lateSeconds < now.cTime32()) first.increment(IVRAReminder::DAY_SECONDS);
        const unsigned step = t.m_repeatFrequency == IVRAReminder::DAILY ? IVRAReminder::DAY_SECONDS : IVRAReminder::WEEK_SECONDS;
        // Steps keep the local hour across a change of the local time offset.
        auto stepOn = [this, step](DateTime& at) {
            const int before = static_cast<int>(m_app.localTime(at).hour());
            at.increment(step);
            const int after = static_cast<int>(m_app.localTime(at).hour());
            int correction = (before - after) * 3600;
            if (correction > 12 * 3600) correction -= 24 * 3600;
            if (correction < -12 * 3600) correction += 24 * 3600;
            if (correction > 0) at.increment(static_cast<unsigned>(correction));
            if (correction < 0) at.decrement(static_cast<unsigned>(-correction));
        };
        bool moved = false;
        while (t.m_scheduledStart.cTime32() < horizon) {
            DateTime eventStart = t.m_scheduledStart;
            stepOn(eventStart);
            const int delta = static_cast<int>(eventStart.cTime32()) - static_cast<int>(t.m_scheduledStart.cTime32());
            auto shift = [delta](DateTime& at) { at = DateTime(static_cast<unsigned>(static_cast<int>(at.cTime32()) + delta)); };
            shift(t.m_startTime);
            shift(t.m_endTime);
            shift(t.m_scheduledStart);
            shift(t.m_scheduledEnd);
            moved = true;
        }
        if (moved || (t.m_bookingFlags & FLAG_FIRST_OCCURRENCE) == 0) {
            const int oldState = t.m_state;
            const uint32_t oldFlags = t.m_bookingFlags;
            t.m_state = IVRAReminder::PENDING;
            if (t.m_scheduledStart <= first) t.m_bookingFlags |= FLAG_FIRST_OCCURRENCE;
            else t.m_bookingFlags &= ~static_cast<uint32_t>(FLAG_FIRST_OCCURRENCE);
            // Stored again only when it changed (a template beyond the horizon keeps bit 6 clear).
            IVRAReminder copy = t;
            if ((moved || oldState != t.m_state || oldFlags != t.m_bookingFlags) && m_reminders->edit(t.m_reminderId, copy)) changed = true;
        }
        DateTime at = first;
        bool firstOccurrence = true;
        while (at < t.m_scheduledStart) {
            bool exists = false;
            for (IVRAReminder& in : instances) {
                if (templateIdOf(in) != t.m_reminderId || in.m_scheduledStart != at) continue;
                exists = true;
                if (firstOccurrence && (in.m_bookingFlags & FLAG_FIRST_OCCURRENCE) == 0) {
                    in.m_bookingFlags |= FLAG_FIRST_OCCURRENCE;
                    IVRAReminder copy = in;
                    if (m_reminders->edit(in.m_reminderId, copy)) changed = true;
                }
            }
            if (!exists) {
                IVRAReminder instance = t;
                instance.m_repeatFrequency = IVRAReminder::ONCE;
                instance.m_scheduledStart = at;
                instance.m_startTime = at;
                instance.m_scheduledEnd = DateTime(at.cTime32() + span);
                instance.m_endTime = instance.m_scheduledEnd;
                instance.m_state = IVRAReminder::PENDING;
                instance.m_bookingFlags &= ~static_cast<uint32_t>(FLAG_FIRST_OCCURRENCE | FLAG_DAILY_INSTANCE | FLAG_WEEKLY_INSTANCE);
                instance.m_bookingFlags |= t.m_repeatFrequency == IVRAReminder::DAILY ? FLAG_DAILY_INSTANCE : FLAG_WEEKLY_INSTANCE;
                if (firstOccurrence) instance.m_bookingFlags |= FLAG_FIRST_OCCURRENCE;
                else instance.m_eventDescription = m_app.uiString(REPEATING_EVENT_STRING);
                instance.m_bookingValue = t.m_reminderId;
                if (!m_reminders->add(instance)) return false;
                instances.push_back(instance);
                changed = true;
            }
            firstOccurrence = false;
            stepOn(at);
        }
    }
    return changed;
}

bool DvrHelper::getFirstRepeatInstance(int templateId, IVRAReminder& out) {
    if (m_reminders == nullptr) return false;
    const int total = m_reminders->queryTotal();
    for (int i = 0; i < total; ++i) {
        IVRAReminder r;
        if (!m_reminders->getReminderByIndex(i, r)) continue;
        if (r.m_reminderId == templateId || (isInstance(r) && templateIdOf(r) == templateId)) {
            out = r;
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Changes and removal

int DvrHelper::patchReminder(int id, const IVRAReminder& reminder) {
    IVRAReminder old;
    if (m_reminders == nullptr || !m_reminders->getReminderByUniqueId(id, old)) return -1;
    IVRAReminder updated = reminder;
    updated.m_reminderId = id;
    if (m_tuners != nullptr && m_tuners->isReminderIdBeingRecorded(id) && updated.m_endTime != old.m_endTime) {
        const int tuner = m_tuners->getTunerFromReminderId(id);
        const TunerStatus* status = m_tuners->tunerStatus(tuner);
        const int recordingId = status != nullptr ? status->getRecordingId(id) : 0;
        if (!changeRecordingEndTime(recordingId, updated.m_endTime)) return -1;
    }
    if (m_requests != nullptr) m_requests->onReminderChanged(updated);
    if (m_instantDialog != nullptr) m_instantDialog->onReminderChanged(id, updated);
    if (!m_reminders->edit(id, updated)) return -1;
    return id;
}

bool DvrHelper::changeRecordingEndTime(int recordingId, DateTime end) {
    if (m_dvr == nullptr || m_tuners == nullptr) return false;
    const int tuner = m_tuners->getTunerFromRecordingId(recordingId);
    const TunerStatus* status = m_tuners->tunerStatus(tuner);
    if (status == nullptr) return false;
    IVRAReminder reminder;
    if (m_reminders == nullptr || !m_reminders->getReminderByUniqueId(status->getReminderId(recordingId), reminder)) return false;
    reminder.m_endTime = end;
    if (!makeSpaceForRecording(estimateSpaceRequiredToComplete(reminder))) return false;
    return m_dvr->changeRecordingEndTime(recordingId, end);
}

bool DvrHelper::doManualTimerDeleteMsg(const IVRAReminder& reminder) {
    const DateTime local = m_app.localTime(reminder.m_startTime);
    char time[16];
    std::snprintf(time, sizeof time, "%02u:%02u.", local.hour(), local.minutes());
    UString text = m_app.uiString(DELETE_TIMERS_STRING);
    text.append(time);
    text.append(m_app.uiString(CONTINUE_STRING).charArray());
    return prompt(DvrPrompt(text, DvrPrompt::QUESTION)) == 1;
}

bool DvrHelper::removeReminder(int id) {
    IVRAReminder r;
    if (m_reminders == nullptr || !m_reminders->getReminderByUniqueId(id, r)) return false;
    bool removed;
    if (isReminderRepeating(r)) {
        if (!doManualTimerDeleteMsg(r)) return false;
        removed = removeRepeatReminder(getRealRepeatId(r));
    } else {
        removed = m_reminders->remove(m_reminders->queryIndexFromId(id));
    }
    if (removed) recalculateGuardPeriods(nullptr);
    showTimerIcon();
    return removed;
}

bool DvrHelper::stopRecordingOfReminder(int reminderId) {
    if (m_tuners == nullptr || m_requests == nullptr || !m_tuners->isReminderIdBeingRecorded(reminderId)) return false;
    const TunerStatus* status = m_tuners->tunerStatus(m_tuners->getTunerFromReminderId(reminderId));
    return status != nullptr && m_requests->requestRecordStop(status->getRecordingId(reminderId), false);
}

bool DvrHelper::removeRepeatReminder(int templateId) {
    if (m_reminders == nullptr) return false;
    for (int i = m_reminders->queryTotal() - 1; i >= 0; --i) {
        IVRAReminder r;
        if (!m_reminders->getReminderByIndex(i, r)) continue;
        if (r.m_reminderId != templateId && !(isInstance(r) && templateIdOf(r) == templateId)) continue;
        if (!m_reminders->remove(i)) {
            showTimerIcon();
            return false;
        }
    }
    showTimerIcon();
    return true;
}

bool DvrHelper::removeReminderInstance(int id) {
    if (m_reminders == nullptr) return false;
    const int index = m_reminders->queryIndexFromId(id);
    const bool removed = index >= 0 && m_reminders->remove(index);
    if (removed) recalculateGuardPeriods(nullptr);
    showTimerIcon();
    return removed;
}

bool DvrHelper::removeAllReminders() {
    if (m_reminders == nullptr) return false;
    while (m_reminders->queryTotal() > 0) {
        if (!m_reminders->remove(0)) break;
    }
    m_reminders->save();
    m_app.setLed(AnyDvrHelperApp::LED_TIMERS, false);
    return m_reminders->queryTotal() == 0;
}

// ---------------------------------------------------------------------------------------------
// A reminder's recording

void DvrHelper::onReminderMessageStarted(const IVRAReminder& reminder) {
    trace_output(&s_tracer, 3, 1, 0, trace_string("reminder %d started\n", reminder.m_reminderId));
    if (m_tuners != nullptr && m_tuners->isReminderIdBeingRecorded(reminder.m_reminderId)) return;
    if (isTemplate(reminder)) {
        if (synchroniseRepeatReminders()) saveReminders();
        return;
    }
    if (m_app.isScanningServices()) {
        retryRecording(reminder);
    } else if (m_recordingStartInProgress != -1 || needToQueueStartingReminder(reminder)) {
        queueReminderForLateStart(reminder);
    } else if (shouldStartingReminderBeRemoved(reminder)) {
        if (isReminderRepeating(reminder)) {
            removeReminderInstance(reminder.m_reminderId);
            synchroniseRepeatReminders();
        } else if (m_reminders != nullptr) {
            m_reminders->remove(m_reminders->queryIndexFromId(reminder.m_reminderId));
        }
        saveReminders();
    } else {
        m_recordingStartInProgress = reminder.m_reminderId;
        const int service = serviceIndexOf(reminder.m_serviceHandle);
        if (m_requests == nullptr || !m_requests->requestServiceRecord(service, reminder.m_reminderId, &reminder)) {
            trace_output(&s_tracer, 2, 1, 0, trace_string("reminder %d: the recording could not be asked for\n", reminder.m_reminderId));
            m_recordingStartInProgress = -1;
        }
    }
    showTimerIcon();
}

bool DvrHelper::queueReminderForLateStart(const IVRAReminder& reminder) {
    for (const IVRAReminder& r : m_lateStart) {
        if (r.m_reminderId == reminder.m_reminderId) return false;
    }
    m_lateStart.push_back(reminder);
    return true;
}

bool DvrHelper::needToQueueStartingReminder(const IVRAReminder& reminder) {
    if (m_tuners == nullptr) return false;
    if (!reminder.m_ignoreEventTracking) {
        const int service = serviceIndexOf(reminder.m_serviceHandle);
        int tuner = -1;
        if (service >= 0 && m_tuners->isServiceBeingRecorded(service, tuner)) {
            const TunerStatus* status = m_tuners->tunerStatus(tuner);
            if (status != nullptr && m_requests != nullptr) m_requests->requestRecordStop(status->getRecordingId(-1), false);
            return true;
        }
        for (int t = 0; t < m_tuners->getNumberOfTuners(); ++t) {
            const TunerStatus* status = m_tuners->tunerStatus(t);
            if (status == nullptr) continue;
            for (int s = 0; s < status->slotCount(); ++s) {
                const int reminderId = status->getReminderIdByIndex(s);
                if (reminderId < 0 || !reminderInLateGuardPeriod(reminderId)) continue;
                if (m_requests != nullptr) m_requests->requestRecordStop(status->getRecordingIdByIndex(s), false);
                return true;
            }
        }
    }
    if (m_tuners->noMoreRecordings()) return !m_tuners->isRecordingForTimeshift();
    return false;
}

bool DvrHelper::shouldStartingReminderBeRemoved(const IVRAReminder&) {
    if (!m_app.isPIPShowing()) return false;
    if (prompt(DvrPrompt(PIP_QUESTION_STRING, DvrPrompt::QUESTION).timeout(30)) == 2) return true;
    m_app.hidePIP();
    return false;
}

void DvrHelper::onReminderMessageFinished(const IVRAReminder& reminder) {
    trace_output(&s_tracer, 3, 1, 0, trace_string("reminder %d finished\n", reminder.m_reminderId));
    bool changed = false;
    if (m_tuners != nullptr && m_tuners->isReminderIdBeingRecorded(reminder.m_reminderId)) {
        const int tuner = m_tuners->getTunerFromReminderId(reminder.m_reminderId);
        const TunerStatus* status = m_tuners->tunerStatus(tuner);
        if (status != nullptr && m_requests != nullptr) m_requests->requestRecordStop(status->getRecordingId(reminder.m_reminderId), false);
    } else {
        for (size_t i = 0; i < m_lateStart.size(); ++i) {
            if (m_lateStart[i].m_reminderId != reminder.m_reminderId) continue;
            m_lateStart.erase(m_lateStart.begin() + static_cast<long>(i));
            break;
        }
        if (m_recordingStartInProgress == reminder.m_reminderId) m_recordingStartInProgress = -1;
    }
    if (isTemplate(reminder)) {
        changed = synchroniseRepeatReminders();
    } else if (m_reminders != nullptr) {
        const int index = m_reminders->queryIndexFromId(reminder.m_reminderId);
        changed = index >= 0 && m_reminders->remove(index);
    }
    if (changed) saveReminders();
    showTimerIcon();
}

void DvrHelper::populateRecordingData(AppRecordingData& data, int, const IVRAReminder& reminder) {
    data.setDeletable((reminder.m_bookingFlags & FLAG_DELETABLE) != 0);
    const uint32_t access = reminder.m_bookingFlags & FLAG_ACCESS_MASK;
    bool free = true;
    if (access == FLAG_ACCESS_PIN) {
        free = false;
    } else if (access != 0) {
        if (m_recordings != nullptr && m_recordings->overlapsWatershedPeriod(reminder)) {
            free = false;
        } else {
            const int service = serviceIndexOf(reminder.m_serviceHandle);
            free = !(service >= 0 && m_services.isLocked(service));
        }
    }
    data.setFreeToView(free);
    // The recording profile keeps the recorded event's CRIDs with the recording.
    ServiceEvent event;
    if (m_profileActions != nullptr && reminder.m_eventId != 0 &&
        m_profileControl->scheduledEvent(reminder.m_serviceHandle, reminder.m_eventId, event))
        m_profileActions->populateRecordingData(event, data);
}

void DvrHelper::onDvrMessageRecordingStarted(int recordingId, const IVRAReminder& reminder) {
    trace_output(&s_tracer, 3, 1, 0, trace_string("recording %d of reminder %d started\n", recordingId, reminder.m_reminderId));
    if (!m_diskSpaceCheckRunning) startDiskSpaceCheckTimer();
    AppRecordingData data;
    populateRecordingData(data, recordingId, reminder);
    saveRecordingData(recordingId, data);
    if (m_presentation != nullptr && m_presentation->shouldRecordingIndicatorBeDisplayed(&reminder, recordingId))
        m_app.showStatusIcon(ICON_RECORD, true);
    if (m_recordingStartInProgress != -1 && !m_lateStart.empty()) {
        bool changed = false;
        submitLateStartReminder(reminder, changed);
        if (changed) saveReminders();
    }
    m_recordingStartInProgress = -1;
}

void DvrHelper::onDvrMessageRecordingEnded(int recordingId, const IVRAReminder& reminder, bool isTimeshift) {
    trace_output(&s_tracer, 3, 1, 0, trace_string("recording %d of reminder %d ended\n", recordingId, reminder.m_reminderId));
    bool changed = removeReminderInstance(reminder.m_reminderId);
    if (!isTimeshift && m_presentation != nullptr && m_presentation->shouldRecordingIndicatorBeDisplayed(&reminder, recordingId))
        m_app.showStatusIcon(ICON_STOP, true);
    bool submitted = false;
    if (!m_lateStart.empty()) submitted = submitLateStartReminder(reminder, changed);
    if (!submitted && (m_tuners == nullptr || !m_tuners->isBusy())) {
        if (m_app.isRecordingInStandby()) {
            m_app.setRecordingInStandby(false);
            m_app.pushFrontKeyPress(STANDBY_POWER_KEY);
        } else if (m_app.isInStandby()) {
            m_app.returnToStandby();
        } else {
            m_app.restartAutoStandbyTimer();
        }
    }
    if (changed) saveReminders();
}

bool DvrHelper::submitLateStartReminder(const IVRAReminder& reminder, bool& changed) {
    for (size_t i = 0; i < m_lateStart.size(); ++i) {
        const IVRAReminder& queued = m_lateStart[i];
        if (queued.m_ignoreEventTracking || queued.m_serviceHandle != reminder.m_serviceHandle) continue;
        IVRAReminder copy = queued;
        copy.m_state = IVRAReminder::PENDING;
        m_lateStart.erase(m_lateStart.begin() + static_cast<long>(i));
        const bool patched = patchReminder(copy.m_reminderId, copy) != -1;
        changed = changed || patched;
        return patched;
    }
    while (!m_lateStart.empty()) {
        IVRAReminder copy = m_lateStart.front();
        copy.m_state = IVRAReminder::PENDING;
        m_lateStart.erase(m_lateStart.begin());
        if (patchReminder(copy.m_reminderId, copy) != -1) {
            changed = true;
            return true;
        }
    }
    return false;
}

bool DvrHelper::retryRecording(const IVRAReminder& reminder) {
    if (m_reminders == nullptr) return true;
    bool changed = false;
    const int index = m_reminders->queryIndexFromId(reminder.m_reminderId);
    if (index >= 0) {
        if (!reminder.m_ignoreEventTracking) {
            changed = m_reminders->remove(index);
        } else {
            IVRAReminder moved = reminder;
            moved.m_startTime.increment(60);
            moved.m_state = IVRAReminder::PENDING;
            if (moved.m_startTime < moved.m_endTime) {
                changed = m_reminders->edit(reminder.m_reminderId, moved);
            } else {
                changed = m_reminders->remove(index);
            }
        }
    }
    bool saved = true;
    if (changed) saved = m_reminders->save();
    showTimerIcon();
    return saved;
}

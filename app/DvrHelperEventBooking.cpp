// The DVR helper's bookings from the guide: the record key on an event (book, or cancel after the
// questions), the event actions it owns, and the HD simulcast of an event with the question that
// offers it.
#include "app/DvrHelper.h"

#include "app/AnyDvrHelperApp.h"
#include "app/AnyInstantRecordDialog.h"
#include "app/AnyDvrModule.h"
#include "app/AnyDvrTunerRequests.h"
#include "app/TunerManager.h"
#include "app/freeviewplayback/FreeviewPlaybackDvrEventActions.h"
#include "app/freeviewplayback/FreeviewPlaybackRecordKey.h"
#include "ivra/IVRAControlInterface.h"
#include "app/UserPreferences.h"
#include "app/servicelistviews/DemoServiceList.h"
#include "slx/guide/IVRAReminderManager.h"
#include "slx/guide/ServiceEvent.h"
#include "slx/guide/ServiceEventList.h"
#include "utilities/QuoltTracer.h"

#include <cstdio>

namespace {

QuoltTracer s_tracer("app/dvrhelper", false);

enum : int {
    DRIVE_FAILED_PROMPT_STRING = 296, STOP_RECORDING_STRING = 410, QUESTION_MARK_STRING = 411, STOP_SERIES_STRING = 1102,
    DELETE_REPEAT_STRING = 702, HD_SAME_START_STRING = 531, HD_OTHER_START_STRING = 156, TIMESHIFTING_STRING = 986, PLAYBACK_STRING = 650,
    RECORDING_IN_PROGRESS_STRING = 38, ALREADY_RECORDED_STRING = 68, SCHEDULE_FAILED_STRING = 154
};
enum : int { HD_OFF = 0, HD_AUTOMATIC = 1, HD_ASK = 2 };

// "%s" of a UI string replaced by the texts in turn.
UString formatted(const UString& pattern, const std::vector<std::string>& values) {
    std::string out;
    const std::string in = pattern.charArray();
    size_t next = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '%' && i + 1 < in.size() && in[i + 1] == 's') {
            if (next < values.size()) out += values[next++];
            ++i;
        } else {
            out += in[i];
        }
    }
    return UString(out.c_str());
}

}  // namespace

DateTime DvrHelper::EventActionsHost::now() const { return m_helper.nowTime(); }

bool DvrHelper::EventActionsHost::dvrReady() const {
    return m_helper.m_dvr != nullptr && m_helper.m_dvr->getDvrModuleStatus() == AnyDvrModule::STATUS_READY;
}

int DvrHelper::EventActionsHost::serviceHandleOf(const ServiceEvent& event) const { return m_helper.m_app.serviceHandleOfEvent(event); }

bool DvrHelper::EventActionsHost::hasHdAlternatives(const ServiceEvent& event) const {
    ServiceEventList list;
    return m_helper.m_app.hdSimulcastAlternatives(event, list) && list.numberOfEvents() > 0;
}

bool DvrHelper::EventActionsHost::scheduleTimer(IVRAReminder& reminder) const {
    int id = -1;
    return m_helper.scheduleReminder(reminder, id, true) > 0;
}

void DvrHelper::makeEventActions() {
    m_profileActions = nullptr;
    m_eventActions.reset();
    m_profileControl.reset();
    if (m_dvr == nullptr || m_reminders == nullptr || m_tuners == nullptr) return;
    // With the recording profile programmes and series are booked by their CRIDs.
    IVRAControlInterface* control = m_app.controlFacade();
    BookingSystem* bookings = control != nullptr ? control->bookingSystem() : nullptr;
    AnyCridLocationProvider* locations = control != nullptr ? control->locationProvider() : nullptr;
    if (bookings != nullptr && locations != nullptr) {
        m_profileControl.reset(new FreeviewPlayback::EventActionsControlOverInterface(*control));
        m_profileActions =
            new FreeviewPlayback::DvrEventActions(m_eventActionsHost, *m_reminders, *m_tuners, *m_profileControl, *bookings, *locations, *this);
        m_eventActions.reset(m_profileActions);
        trace_output(&s_tracer, 3, 1, 0, trace_string("event actions: the recording profile's, booking by CRID\n"));
        return;
    }
    m_eventActions.reset(new UIDvrEventActions(m_eventActionsHost, *m_reminders, *m_tuners));
}

int DvrHelper::RecordKeyHost::messagePrompt(int stringId, int mode) { return m_helper.prompt(DvrPrompt(stringId, mode)); }

int DvrHelper::RecordKeyHost::questionPrompt(const UString& text) { return m_helper.prompt(DvrPrompt(text, DvrPrompt::QUESTION)); }

UString DvrHelper::RecordKeyHost::uiString(int stringId) { return m_helper.m_app.uiString(stringId); }

bool DvrHelper::RecordKeyHost::conflictCheck(int serviceHandle, const ServiceEvent& event) {
    IVRAReminder probe(serviceHandle, event, IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, Guidance());
    probe.m_eventId = static_cast<int>(event.id());
    return m_helper.doConflictManagement(probe) != 0;
}

void DvrHelper::RecordKeyHost::stopReviewBufferRecording() {
    if (m_helper.m_tuners != nullptr) m_helper.m_tuners->requestReviewBufferRecordStop(COMPLETION_NOTHING);
}

void DvrHelper::RecordKeyHost::updateTimersLed() { m_helper.showTimerIcon(); }

bool DvrHelper::recordPressedOnEvent(int serviceHandle, const ServiceEvent& event, bool userFlag) {
    if (m_dvr == nullptr || m_reminders == nullptr) {
        prompt(DvrPrompt(DRIVE_FAILED_PROMPT_STRING, DvrPrompt::INFORMATION).timeout(2));
        return false;
    }
    // The recording profile books and cancels through the booking system.
    if (m_profileActions != nullptr) {
        FreeviewPlayback::RecordKey key(*m_eventActions, m_recordKeyHost);
        return key.recordPressedOnEvent(serviceHandle, event, userFlag, m_hdAlternativeChosen);
    }
    IVRAReminder probe(serviceHandle, event, IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, Guidance());
    probe.m_eventId = static_cast<int>(event.id());
    int id = -1;
    if (!isEventAlreadyScheduled(probe, id)) {
        int booked = -1;
        const bool done = scheduleReminderForEvent(serviceHandle, event, booked);
        trace_output(&s_tracer, 3, 1, 0, trace_string("record key on event %u: %s\n", event.id(), done ? "booked" : "not booked"));
        return done;
    }
    IVRAReminder booked;
    if (!m_reminders->getReminderByUniqueId(id, booked)) return false;
    if (m_tuners != nullptr && m_tuners->isReminderIdBeingRecorded(id)) {
        UString text = m_app.uiString(STOP_RECORDING_STRING);
        text.append(booked.m_eventName.charArray());
        text.append(m_app.uiString(QUESTION_MARK_STRING).charArray());
        if (prompt(DvrPrompt(text, DvrPrompt::QUESTION)) != 1) return false;
        stopRecordingOfReminder(id);
        return removeReminderInstance(id);
    }
    if (isReminderRepeating(booked)) {
        const int series = getRealRepeatId(booked);
        int recording = -1;
        const int total = m_reminders->queryTotal();
        for (int i = 0; i < total && recording < 0 && m_tuners != nullptr; ++i) {
            IVRAReminder r;
            if (m_reminders->getReminderByIndex(i, r) && isReminderRepeating(r) && getRealRepeatId(r) == series &&
                m_tuners->isReminderIdBeingRecorded(r.m_reminderId))
                recording = r.m_reminderId;
        }
        if (recording >= 0) {
            if (prompt(DvrPrompt(STOP_SERIES_STRING, DvrPrompt::QUESTION)) != 1) return false;
            stopRecordingOfReminder(recording);
            return removeReminder(id);
        }
        if (prompt(DvrPrompt(DELETE_REPEAT_STRING, DvrPrompt::QUESTION)) == 2) return false;
        return removeReminder(id);
    }
    const bool removed = removeReminderInstance(id);
    trace_output(&s_tracer, 3, 1, 0, trace_string("record key on booked event %u: %s\n", event.id(), removed ? "removed" : "kept"));
    return removed;
}

// ---------------------------------------------------------------------------------------------
// HD alternatives

bool DvrHelper::getHDAlternative(const ServiceEvent& event, ServiceEvent& hd, bool& sameStart) {
    ServiceEventList list;
    if (!event.valid() || !m_app.hdSimulcastAlternatives(event, list)) return false;
    const DateTime now = nowTime();
    for (unsigned i = 0; i < list.numberOfEvents(); ++i) {
        const ServiceEvent* alternative = list.getEvent(i);
        if (alternative == nullptr || !alternative->valid()) continue;
        hd = *alternative;
        sameStart = alternative->startTime() == event.startTime();
        if (alternative->endTime() < now) continue;
        if (sameStart || alternative->startTime() > event.startTime()) return true;
    }
    return false;
}

const ServiceEvent& DvrHelper::getUserChoice(const ServiceEvent& event, const ServiceEvent& hd, bool sameStart) {
    UString name;
    if (!getServiceName(hd, name)) return hd;
    UString text;
    if (sameStart) {
        text = formatted(m_app.uiString(HD_SAME_START_STRING), {name.charArray()});
    } else {
        const DateTime local = m_app.localTime(hd.startTime());
        char when[32];
        std::snprintf(when, sizeof when, "%02u:%02u %02u/%02u/%04u", local.hour(), local.minutes(), local.day() + 1, local.month() + 1, local.year());
        text = formatted(m_app.uiString(HD_OTHER_START_STRING), {when, name.charArray()});
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("HD question: %s\n", text.charArray()));
    return prompt(DvrPrompt(text, DvrPrompt::QUESTION)) == 1 ? hd : event;
}

bool DvrHelper::getHDAlternativeEvent(ServiceEvent& event, int* serviceHandle) {
    const int mode = m_preferences.getHdRecording();
    if (mode != HD_AUTOMATIC && mode != HD_ASK) return false;
    ServiceEvent hd;
    bool sameStart = false;
    if (!getHDAlternative(event, hd, sameStart)) return false;
    m_hdOffered = true;
    const int handle = m_app.serviceHandleOfEvent(hd);
    if (handle < 0) return false;
    const ServiceEvent& chosen = mode == HD_ASK ? getUserChoice(event, hd, sameStart) : hd;
    if (chosen.dvbLocation() != hd.dvbLocation() || &chosen == &event) return false;
    event = hd;
    if (serviceHandle != nullptr) *serviceHandle = handle;
    return true;
}

bool DvrHelper::getHDAlternativeEventNoPrompt(ServiceEvent& event, int& serviceHandle) {
    ServiceEvent hd;
    bool sameStart = false;
    if (!getHDAlternative(event, hd, sameStart)) return false;
    const int handle = m_app.serviceHandleOfEvent(hd);
    if (handle < 0) return false;
    event = hd;
    serviceHandle = handle;
    return true;
}

int DvrHelper::getBestService(int serviceHandle, bool& sameStart, ServiceEvent& event) {
    const int mode = m_preferences.getHdRecording();
    if (mode == HD_OFF) return serviceHandle;
    if (mode != HD_AUTOMATIC && mode != HD_ASK) return 0;
    ServiceEvent present;
    ServiceEvent following;
    if (!m_app.nowNext(serviceHandle, present, following) || !present.valid()) return serviceHandle;
    ServiceEvent hd;
    if (!getHDAlternative(present, hd, sameStart)) return serviceHandle;
    const ServiceEvent* chosen = &hd;
    if (mode == HD_ASK) {
        m_hdOffered = true;
        chosen = &getUserChoice(present, hd, sameStart);
    }
    event = *chosen;
    const int handle = m_app.serviceHandleOfEvent(*chosen);
    return handle >= 0 ? handle : serviceHandle;
}

bool DvrHelper::isThereAnHDAlternativeService(int serviceIndex, int& serviceHandle, bool& sameStart, ServiceEvent& event) {
    const int handle = m_services.handle(serviceIndex);
    const int best = getBestService(handle, sameStart, event);
    if (best == handle) return false;
    serviceHandle = best;
    return true;
}

bool DvrHelper::getServiceName(int serviceHandle, UString& name) const {
    const int index = serviceIndexOf(serviceHandle);
    if (index < 0) return false;
    name = m_services.name(index);
    return !name.isEmpty();
}

bool DvrHelper::getServiceName(const ServiceEvent& event, UString& name) const {
    if (!event.serviceName().isEmpty()) {
        name = event.serviceName();
        return true;
    }
    return getServiceName(m_app.serviceHandleOfEvent(event), name);
}

// ---------------------------------------------------------------------------------------------
// Instant recording

bool DvrHelper::onRecordKey() {
    startInstantRecording(-1);
    return true;
}

bool DvrHelper::reminderBelongsToInstantRecord(int reminderId) const {
    IVRAReminder r;
    return m_instantDialog != nullptr && m_reminders != nullptr && m_reminders->getReminderByUniqueId(reminderId, r) &&
           m_instantDialog->matchesCurrentRecording(r);
}

void DvrHelper::startInstantRecording(int serviceIndex) {
    if (m_dvr == nullptr || moduleStatus() != AnyDvrModule::STATUS_READY) {
        prompt(DvrPrompt(DRIVE_FAILED_PROMPT_STRING, DvrPrompt::INFORMATION));
        return;
    }
    if (m_tuners == nullptr) return;
    if (m_tuners->isInTimeshiftedPlayback()) {
        prompt(DvrPrompt(TIMESHIFTING_STRING, DvrPrompt::INFORMATION));
        return;
    }
    if (m_tuners->isInPlayback()) {
        prompt(DvrPrompt(PLAYBACK_STRING, DvrPrompt::INFORMATION));
        return;
    }
    if (m_tuners->noMoreRecordings() && !m_tuners->isRecordingForTimeshift()) {
        prompt(DvrPrompt(RECORDING_IN_PROGRESS_STRING, DvrPrompt::INFORMATION));
        return;
    }
    const int primary = m_tuners->getLastSelectedPrimaryVideoTunerId();
    if (primary < 0) return;
    if (serviceIndex == -1) serviceIndex = m_tuners->getLastRequestedService(primary);
    if (serviceIndex < 0) return;
    int tuner = -1;
    if (m_tuners->isServiceBeingRecorded(serviceIndex, tuner)) {
        prompt(DvrPrompt(ALREADY_RECORDED_STRING, DvrPrompt::INFORMATION));
        return;
    }
    int type = 0;
    if (!simplifiedServiceType(serviceIndex, type) || (type != 1 && type != 2)) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("record key on service %d of type %d: nothing to record\n", serviceIndex, type));
        return;
    }
    if (m_app.isPIPShowing()) m_app.hidePIP();
    std::unique_ptr<AnyInstantRecordDialog> dialog(m_app.makeInstantRecordDialog(*this, *m_tuners, serviceIndex));
    if (dialog == nullptr) return;
    m_instantDialog = dialog.get();
    int messageId = -1;
    if (dialog->startInitialRecording(messageId)) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("instant recording of service %d\n", serviceIndex));
        dialog->runModal();
    } else if (messageId != -1) {
        prompt(DvrPrompt(messageId, DvrPrompt::OK));
    }
    m_instantDialog = nullptr;
    showTimerIcon();
}

void DvrHelper::setupPeriodReminder(IVRAReminder& reminder, int serviceHandle, unsigned minutes) {
    const DateTime now = nowTime();
    reminder = IVRAReminder(serviceHandle, now, DateTime(now.cTime32() + minutes * 60), IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, Guidance());
    reminder.m_ignoreEventTracking = true;
    reminder.m_bookingByte2 = true;
    reminder.m_scheduledStart = reminder.m_startTime;
    reminder.m_scheduledEnd = reminder.m_endTime;
    uint32_t flags = 0x1 | 0x4;
    ServiceEvent present;
    ServiceEvent following;
    const bool known = m_app.nowNext(serviceHandle, present, following);
    auto running = [&now](const ServiceEvent& e) { return e.valid() && e.startTime() < now && e.endTime() > now; };
    const ServiceEvent* named = !known ? nullptr : running(present) ? &present : running(following) ? &following : nullptr;
    if (named != nullptr) {
        reminder.m_eventName = named->name();
        reminder.m_eventDescription = named->description();
        flags |= 0x8;
    } else {
        UString name;
        getServiceName(serviceHandle, name);
        reminder.m_eventName = name;
        reminder.m_eventDescription = UString();
    }
    reminder.m_bookingFlags = flags;
}

int DvrHelper::schedulePeriodReminder(int serviceHandle, unsigned minutes, IVRAReminder& reminder) {
    setupPeriodReminder(reminder, serviceHandle, minutes);
    int id = -1;
    const int result = scheduleReminder(reminder, id, true);
    if (result < 0) prompt(DvrPrompt(SCHEDULE_FAILED_STRING, DvrPrompt::OK));
    trace_output(&s_tracer, 3, 1, 0, trace_string("%u minutes booked on 0x%x: %d (reminder %d)\n", minutes, serviceHandle, result, id));
    return result;
}

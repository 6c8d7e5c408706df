/*
 * Offers the recording actions possible for one programme and carries out the chosen one. init()
 * turns the mask of available actions into buttons whose ids are the mask bits, and handleResult()
 * gets such an id back and runs the matching step. The booking and cancelling steps ask the event
 * actions again for the present state before they change anything, and report a refusal in a modal
 * prompt. The guide variant puts channel selection in front and overrides exitShowBanner() so that
 * the guide closes as well. The event and the event actions may be null, which the steps test
 * before use.
 */
#include "app/EventOptionsDialog.h"

#include "app/AnyDvrHelper.h"
#include "app/AutoMessagePrompt.h"
#include "app/DemoApp.h"
#include "app/DialogNavigationMessage.h"
#include "app/HDAlternativesDialog.h"
#include "app/PleaseWaitDialog.h"
#include "app/servicelistviews/AnyTunerManager.h"
#include "app/servicelistviews/FilterServiceListView.h"
#include "ivra/IVRAControlInterface.h"
#include "slx/guide/IVRAReminder.h"
#include "slx/guide/IVRAReminderManager.h"
#include "slx/guide/ServiceEvent.h"
#include "slx/guide/ServiceEventList.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIResourceManager.h"
#include "utilities/QuoltTracer.h"

#include <cstdio>

namespace {

QuoltTracer s_tracer("app/eventoptionsdialog", false);

// String ids of the weekday names, in the order of DateTime::dayOfWeek(), which indexes them in
// warnAlternativeScheduled().
const int kDayNames[7] = {369, 854, 41, 976, 299, 304, 564};

}  // namespace

EventOptionsDialog::EventOptionsDialog(UIFramework& framework, SVGContext& context, DemoApp& app, AnyDvrHelper& helper, int serviceHandle,
                                       const ServiceEvent* event, bool bookingFlag)
    : OptionsListDialog(framework, context, app), m_helper(helper), m_event(event), m_serviceHandle(serviceHandle), m_bookingFlag(bookingFlag) {}

EventOptionsDialog::~EventOptionsDialog() {}

UIDvrEventActions* EventOptionsDialog::actions() const { return m_helper.getDvrEventActions(); }

void EventOptionsDialog::init() {
    OptionsListDialog::init();
    UIDvrEventActions* a = actions();
    // With no valid programme or no event actions the list gets no entries from here; a subclass
    // may already have added its own.
    if (m_event == nullptr || !m_event->valid() || a == nullptr) return;
    const int mask = a->availableActions(m_serviceHandle, *m_event);
    // The table fixes the order on screen independently of the bit values. A mask of 0x45 holds
    // 64, 4 and 1 and gives Record, Delete Timer and Conflicts, in that order. An id must stay
    // equal to its mask bit, because it is also the result that handleResult() switches on.
    static const int order[][2] = {{RECORD, RECORD_STRING},           {DELETE_TIMER, DELETE_TIMER_STRING},       {RECORD_SERIES, RECORD_SERIES_STRING},
                                   {HD_ALTERNATIVES, HD_ALTERNATIVES_STRING}, {DELETE_SERIES, DELETE_SERIES_STRING}, {CONFLICTS, CONFLICTS_STRING}};
    for (const auto& entry : order) {
        if ((mask & entry[0]) != 0) addButton(entry[0], entry[1]);
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("event %u on 0x%x: actions 0x%x, %d entries\n", m_event->id(), m_serviceHandle, mask, numberOfButtons()));
}

void EventOptionsDialog::handleResult(unsigned int result) {
    // Lives until the function returns, so it spans the whole action, including the prompts the
    // action opens.
    PleaseWaitDialog wait(m_framework, m_context);
    switch (static_cast<int>(result)) {
    case RECORD: recordEpisode(); break;
    case RECORD_SERIES: recordSeries(); break;
    case DELETE_TIMER: cancelEpisode(); break;
    case DELETE_SERIES: cancelSeries(); break;
    case CONFLICTS: conflictManagement(); break;
    case HD_ALTERNATIVES: viewHDAlternatives(); break;
    default: break;
    }
}

void EventOptionsDialog::message(int stringId) const {
    trace_output(&s_tracer, 3, 1, 0, trace_string("message %d\n", stringId));
    AutoMessagePrompt prompt(m_framework, m_context, stringId, AutoMessagePrompt::OK_MESSAGE, application());
    prompt.doModal();
}

void EventOptionsDialog::timedMessage(int stringId, int seconds) const {
    trace_output(&s_tracer, 3, 1, 0, trace_string("message %d\n", stringId));
    AutoMessagePrompt prompt(m_framework, m_context, stringId, AutoMessagePrompt::TIMED_MESSAGE, application());
    // Zero or less keeps the prompt's own timeout.
    if (seconds > 0) prompt.setTimeout(seconds);
    prompt.doModal();
}

int EventOptionsDialog::checkMessage(int code) {
    switch (code) {
    case 0:
    case UIDvrEventActions::CHECK_INVALID: return SCHEDULE_ERROR_STRING;
    case UIDvrEventActions::CHECK_NO_DVR: return DRIVE_FAILED_STRING;
    case UIDvrEventActions::CHECK_ENDED: return ENDED_STRING;
    case UIDvrEventActions::CHECK_TOO_LONG: return TOO_LONG_STRING;
    case UIDvrEventActions::CHECK_BOOKED: return ALREADY_SCHEDULED_STRING;
    default: return 0;
    }
}

// A programme merely booked is told "already scheduled" (230); "already being recorded" (68) is
// for a recording in progress of it or of its HD copy.
void EventOptionsDialog::recordEpisode() {
    UIDvrEventActions* a = actions();
    if (a == nullptr || m_event == nullptr) return;
    IVRAReminderManager* reminders = nullptr;
    if (IVRAControlInterface* control = m_framework.uiControlInterface()) control->reminderManager(reminders);
    const ServiceEvent& event = *m_event;
    // The helper is given this copy, so whatever it writes there leaves the programme being booked
    // unchanged.
    ServiceEvent hdCopy = event;
    int hdService = -1;
    // From here on a non-negative hdService is the sole sign that an HD copy was found, whatever a
    // failed call may have left in it.
    if (!m_helper.getHDAlternativeEventNoPrompt(hdCopy, hdService)) hdService = -1;
    // Tested before the schedule, so a programme that counts as both recording and scheduled gets
    // message 68, not 230.
    if (a->isBeingRecorded(m_serviceHandle, event) || (hdService >= 0 && a->isBeingRecorded(hdService, hdCopy))) {
        message(ALREADY_RECORDING_STRING);
        return;
    }
    if (a->isScheduled(m_serviceHandle, event) || a->isScheduledElsewhere(m_serviceHandle, event)) {
        message(ALREADY_SCHEDULED_STRING);
        return;
    }
    const int code = a->checkBookOnce(m_serviceHandle, event);
    if (code != UIDvrEventActions::CHECK_OK) {
        if (const int id = checkMessage(code)) message(id);
        return;
    }
    // A reminder for the HD showing is dropped only once the booking check has passed, so a
    // refused programme keeps it. The id comes from the event itself when the HD service is the
    // one being booked, otherwise from the copy.
    if (hdService >= 0 && reminders != nullptr) {
        const int eventId = static_cast<int>(hdService == m_serviceHandle ? event.id() : hdCopy.id());
        int reminderId = -1;
        if (reminders->isEventAlreadyScheduled(hdService, eventId, reminderId)) reminders->remove(reminders->queryIndexFromId(reminderId));
    }
    const bool booked = a->bookOnce(m_serviceHandle, event, m_bookingFlag, !event.isSplitEvent());
    trace_output(&s_tracer, 3, 1, 0, trace_string("record programme %u: %s\n", event.id(), booked ? "booked" : "not booked"));
    if (booked && reminders != nullptr) reminders->save();
    UIDvrEventActions::Alternative alternative;
    if (a->getScheduledAlternative(m_serviceHandle, event, alternative)) warnAlternativeScheduled(alternative);
}

void EventOptionsDialog::recordSeries() {
    UIDvrEventActions* a = actions();
    if (a == nullptr || m_event == nullptr) return;
    const int code = a->checkBookSeries(m_serviceHandle, *m_event);
    if (code == UIDvrEventActions::CHECK_OK) {
        a->bookSeries(m_serviceHandle, *m_event, m_bookingFlag);
        UIDvrEventActions::Alternative alternative;
        if (a->getScheduledAlternative(m_serviceHandle, *m_event, alternative)) warnAlternativeScheduled(alternative);
        return;
    }
    // Codes outside 0 to CHECK_BOOKED are passed over without a prompt.
    if (code >= 0 && code <= UIDvrEventActions::CHECK_BOOKED) {
        if (const int id = checkMessage(code)) message(id);
    }
}

// Needs a non-null m_event, which both callers have checked. The question is joined from string
// 410, the name and string 411, so "News" reads "Stop recording News?"; without a resource manager
// only the name is left. Any result other than 1 keeps the recording.
bool EventOptionsDialog::askStopRecording() const {
    UString text;
    UIResourceManager* resources = m_framework.resourceManager();
    if (resources != nullptr) resources->lookupString(STOP_RECORDING_STRING, text);
    text.append(m_event->name().charArray());
    UString mark;
    if (resources != nullptr) resources->lookupString(QUESTION_MARK_STRING, mark);
    text.append(mark.charArray());
    AutoMessagePrompt prompt(m_framework, m_context, text, AutoMessagePrompt::YES_NO_MESSAGE, application());
    return prompt.doModal() == 1;
}

void EventOptionsDialog::cancelEpisode() {
    UIDvrEventActions* a = actions();
    if (a == nullptr || m_event == nullptr) return;
    // Only a recording in progress is confirmed first; a timer that has not started is cancelled
    // at once. A booking held elsewhere is not cancelled from here, only reported.
    if (a->isBeingRecorded(m_serviceHandle, *m_event)) {
        if (askStopRecording()) a->cancelOnce(m_serviceHandle, *m_event);
    } else if (a->isScheduled(m_serviceHandle, *m_event)) {
        a->cancelOnce(m_serviceHandle, *m_event);
    } else {
        message(a->isScheduledElsewhere(m_serviceHandle, *m_event) ? ALREADY_SCHEDULED_STRING : SCHEDULE_ERROR_STRING);
    }
}

void EventOptionsDialog::cancelSeries() {
    UIDvrEventActions* a = actions();
    if (a == nullptr || m_event == nullptr) return;
    // Unlike in cancelEpisode(), a booking elsewhere is enough here to go on to the cancel.
    if (a->isBeingRecorded(m_serviceHandle, *m_event)) {
        if (askStopRecording()) a->cancelSeries(m_serviceHandle, *m_event);
    } else if (a->isSeriesScheduled(m_serviceHandle, *m_event) || a->isScheduledElsewhere(m_serviceHandle, *m_event)) {
        a->cancelSeries(m_serviceHandle, *m_event);
    } else {
        message(SCHEDULE_ERROR_STRING);
    }
}

void EventOptionsDialog::conflictManagement() {
    if (m_event == nullptr) return;
    IVRAReminder reminder(m_serviceHandle, *m_event, IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, Guidance());
    reminder.m_eventId = static_cast<int>(m_event->id());
    m_helper.doConflictManagement(reminder);
}

void EventOptionsDialog::viewHDAlternatives() {
    ServiceEventList list;
    IVRAControlInterface* control = m_framework.uiControlInterface();
    // The tests run left to right, so the event is dereferenced only after its null test. A
    // successful query with an empty list still counts as no HD showing.
    if (m_event != nullptr && control != nullptr && control->queryHdSimulcastAlternative(*m_event, list) && list.numberOfEvents() > 0) {
        HDAlternativesDialog alternatives(m_framework, m_context, app(), app().preferences(), *m_event, list);
        const int result = alternatives.doModal();
        trace_output(&s_tracer, 3, 1, 0, trace_string("HD alternatives closed with %d\n", result));
        // A virtual call: when opened over the guide, this closes the guide too.
        if (result == 1) exitShowBanner();
        return;
    }
    timedMessage(NO_HD_STRING, 0);
}

void EventOptionsDialog::warnAlternativeScheduled(const UIDvrEventActions::Alternative& alternative) const {
    IVRAControlInterface* control = m_framework.uiControlInterface();
    const DateTime local = control != nullptr ? control->localDateTime(alternative.start, nullptr) : alternative.start;
    UIResourceManager* resources = m_framework.resourceManager();
    UString pattern;
    UString day;
    if (resources != nullptr) {
        resources->lookupString(ALTERNATIVE_STRING, pattern);
        resources->lookupString(kDayNames[local.dayOfWeek() % 7], day);
    }
    char text[256];
    // day() and month() count from 0: 13 and 4 are passed as 14 and 5. The arguments must keep the
    // order of the pattern's conversions, weekday name first, and text past 255 characters is cut
    // off.
    std::snprintf(text, sizeof text, pattern.charArray(), day.charArray(), local.day() + 1, local.month() + 1, local.hour(), local.minutes());
    AutoMessagePrompt prompt(m_framework, m_context, UString(text), AutoMessagePrompt::TIMED_MESSAGE, application());
    prompt.doModal();
}

void EventOptionsDialog::exitShowBanner() {
    AnyTunerManager* tuners = app().tunerManager();
    const bool playback = tuners != nullptr && tuners->isInPlayback();
    m_framework.pushFrontMessage(new DialogNavigationMessage(playback ? NAVIGATE_PLAYBACK_BANNER : NAVIGATE_CHANNEL_BANNER));
}

// ---------------------------------------------------------------------------------------------

GuideEventOptionsDialog::GuideEventOptionsDialog(UIFramework& framework, SVGContext& context, DemoApp& app, AnyDvrHelper& helper, int serviceIndex,
                                                 const ServiceEvent* event, FilterServiceListView* view, SVGDialog* guideDialog)
    : EventOptionsDialog(framework, context, app, helper,
                         view != nullptr && serviceIndex >= 0 && serviceIndex < view->size() ? view->getServiceHandle(serviceIndex) : -1, event,
                         false),
      m_view(view), m_guide(guideDialog), m_serviceIndex(serviceIndex) {}

void GuideEventOptionsDialog::init() {
    // Added ahead of the base init() so that it comes first, and present even when the programme
    // is invalid and the base adds nothing.
    addButton(SELECT_CHANNEL, SELECT_CHANNEL_STRING);
    EventOptionsDialog::init();
    const UString name = m_view != nullptr && m_serviceIndex >= 0 && m_serviceIndex < m_view->size() ? m_view->serviceName(m_serviceIndex) : UString();
    trace_output(&s_tracer, 3, 1, 0,
                 trace_string("opens on channel %d (%s) with %d buttons\n", m_serviceIndex, name.isEmpty() ? "none" : name.charArray(), numberOfButtons()));
}

void GuideEventOptionsDialog::handleResult(unsigned int result) {
    // Zero cannot be a mask bit, so this id never clashes with the base class's actions, whose
    // switch ignores it.
    if (result == unsigned(SELECT_CHANNEL)) viewChannel();
    else EventOptionsDialog::handleResult(result);
}

void GuideEventOptionsDialog::exitShowBanner() {
    if (m_guide != nullptr) m_guide->endDialog(0);
    EventOptionsDialog::exitShowBanner();
}

void GuideEventOptionsDialog::viewChannel() {
    AnyTunerManager* tuners = app().tunerManager();
    if (tuners != nullptr && tuners->isInPlayback()) {
        helper().setPlaybackStopAction(AnyDvrHelper::STOP_ACTION_NOTHING);
        // Playback has to end before tuning. If that fails, the channel is left alone, the message
        // is given 8 seconds and the guide still closes; exitShowBanner() reads the playback state
        // afresh, so a playback that goes on gets its own banner.
        if (!helper().endPlayback(false, -1, false)) {
            timedMessage(STOP_PLAYBACK_FAILED_STRING, STOP_PLAYBACK_FAILED_SECONDS);
            exitShowBanner();
            return;
        }
    }
    // A locked channel asks the PIN, as the guide's plain options do.
    const bool selected = tuners != nullptr && tuners->selectServiceForDisplay(m_serviceIndex, true, true, m_view, app().pinEntry());
    trace_output(&s_tracer, 3, 1, 0, trace_string("channel %d %s\n", m_serviceIndex, selected ? "selected" : "not selected"));
    // The guide closes and a banner is requested whether or not the channel was selected.
    exitShowBanner();
}

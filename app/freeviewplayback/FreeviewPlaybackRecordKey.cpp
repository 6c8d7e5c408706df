/*
 * Decides what one press of the record key does to a guide event: stop its recording, cancel its
 * booking, refuse with a message or book it. recordPressedOnEvent asks the event actions for the
 * event's state in a fixed order, and the first state that fits ends the call. Prompts, the
 * conflict check and the timers light go through the host.
 */
#include "app/freeviewplayback/FreeviewPlaybackRecordKey.h"

#include "app/UIDvrEventActions.h"
#include "slx/guide/ServiceEvent.h"
#include "utilities/QuoltTracer.h"

namespace FreeviewPlayback {

namespace {

QuoltTracer s_tracer("app/freeviewplayback/freeviewplaybackdvrhelper", false);

}  // namespace

// Returns false after the message, so a caller can show it and report that nothing was done in one
// return statement.
bool RecordKey::refuse(int stringId) {
    trace_output(&s_tracer, 3, 1, 0, trace_string("record key: message %d\n", stringId));
    m_host.messagePrompt(stringId, AnyRecordKeyHost::MODE_OK);
    return false;
}

bool RecordKey::recordPressedOnEvent(int serviceHandle, const ServiceEvent& event, bool userFlag, bool& hdAlternativeChosen) {
    m_host.updateTimersLed();
    // Tested before the booked state because this branch asks first and that one cancels at once;
    // in the other order an event for which both tests hold would lose its recording without a
    // question.
    if (m_actions.isBeingRecorded(serviceHandle, event)) {
        UString text = m_host.uiString(STOP_RECORDING_STRING);
        text.append(event.name().charArray());
        text.append(m_host.uiString(QUESTION_MARK_STRING).charArray());
        if (m_host.questionPrompt(text) != 1) return false;
        const bool cancelled = m_actions.cancelOnce(serviceHandle, event);
        trace_output(&s_tracer, 3, 1, 0, trace_string("record key on recording event %u: %s\n", event.id(), cancelled ? "cancelled" : "kept"));
        m_host.updateTimersLed();
        return true;
    }
    if (m_actions.isScheduled(serviceHandle, event)) {
        const bool cancelled = m_actions.cancelOnce(serviceHandle, event);
        trace_output(&s_tracer, 3, 1, 0, trace_string("record key on booked event %u: %s\n", event.id(), cancelled ? "cancelled" : "kept"));
        m_host.updateTimersLed();
        return true;
    }
    if (m_actions.isScheduledElsewhere(serviceHandle, event)) return refuse(ALREADY_SCHEDULED_STRING);
    const int check = m_actions.checkBookOnce(serviceHandle, event);
    switch (check) {
        case 0:
        case UIDvrEventActions::CHECK_INVALID: return refuse(SCHEDULE_ERROR_STRING);
        case UIDvrEventActions::CHECK_NO_DVR: return refuse(DRIVE_FAILED_STRING);
        case UIDvrEventActions::CHECK_ENDED: return refuse(ENDED_STRING);
        case UIDvrEventActions::CHECK_TOO_LONG: return refuse(OVER_24_HOURS_STRING);
        case UIDvrEventActions::CHECK_ACQUIRED: return refuse(ALREADY_RECORDED_STRING);
        case UIDvrEventActions::CHECK_OK: break;
        // A result without a case of its own ends the press with no message.
        default: return false;
    }
    if (!m_host.conflictCheck(serviceHandle, event)) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("record key on event %u: not booked (its conflicts)\n", event.id()));
        m_host.updateTimersLed();
        return false;
    }
    // Comes after the conflict check, so a booking turned down there leaves the time-shift
    // recording running.
    m_host.stopReviewBufferRecording();
    // An ordinary event is booked as this broadcast; a split one by its CRID, so that the booking
    // system takes all its parts.
    if (!hdAlternativeChosen) hdAlternativeChosen = !event.isSplitEvent();
    // Kept in a copy because the caller's flag is cleared before the trace reads the choice. A
    // split event with the flag unset gives false here; with the flag set it gives true.
    const bool exactInstance = hdAlternativeChosen;
    const bool booked = m_actions.bookOnce(serviceHandle, event, userFlag, exactInstance);
    hdAlternativeChosen = false;
    trace_output(&s_tracer, 3, 1, 0,
                 trace_string("record key on event %u: %s (%s)\n", event.id(), booked ? "booked" : "not booked",
                              exactInstance ? "this broadcast" : "by CRID"));
    m_host.updateTimersLed();
    return booked;
}

}  // namespace FreeviewPlayback

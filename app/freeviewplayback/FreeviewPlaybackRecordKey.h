// The record key on a guide event under the UK recording profile: what the event actions tell of
// the event decides. Being recorded: "Stop recording <name>?" and, on "Yes", its booking is
// cancelled. Booked: the booking is cancelled at once. Booked on another broadcast: 230. Otherwise
// by the booking check: 154 (invalid), 296 (no recording drive), 418 (ended), 558 (24 hours or
// more), 1119 (recorded already), nothing for a booking that exists; a bookable event that the
// conflict check lets through stops the time-shift recording and is booked by its programme CRID, this very broadcast for an ordinary
// event (or a chosen HD simulcast), the booking system's pick of the broadcasts for a split one.
// Each path first sets the timers light. Series are booked from the guide's options (" Record
// Series ").
//
// Trace module "app/freeviewplayback/freeviewplaybackdvrhelper". UI thread only: the prompts are
// modal.
#ifndef APP_FREEVIEWPLAYBACK_FREEVIEWPLAYBACKRECORDKEY_H
#define APP_FREEVIEWPLAYBACK_FREEVIEWPLAYBACKRECORDKEY_H

#include "utilities/UString.h"

class ServiceEvent;
class UIDvrEventActions;

namespace FreeviewPlayback {

// What the record key asks of the DVR helper.
class AnyRecordKeyHost {
public:
    enum : int { MODE_OK = 0, MODE_QUESTION = 1 };
    virtual ~AnyRecordKeyHost() {}
    // Runs a message prompt of a UI string (or of a text) modally: 1 for "Yes".
    virtual int messagePrompt(int stringId, int mode) = 0;
    virtual int questionPrompt(const UString& text) = 0;
    virtual UString uiString(int stringId) = 0;
    // The conflict check of a booking of the event before it is made (the conflict dialog when
    // more would record at once than there are tuners): whether it may be made.
    virtual bool conflictCheck(int serviceHandle, const ServiceEvent& event) = 0;
    // Stops the time-shift recording (a tuner for the booking).
    virtual void stopReviewBufferRecording() = 0;
    // The timers light from whether any booking is shown.
    virtual void updateTimersLed() = 0;
};

class RecordKey {
public:
    enum : int {
        STOP_RECORDING_STRING = 410, QUESTION_MARK_STRING = 411, ALREADY_SCHEDULED_STRING = 230, SCHEDULE_ERROR_STRING = 154,
        DRIVE_FAILED_STRING = 296, ENDED_STRING = 418, OVER_24_HOURS_STRING = 558, ALREADY_RECORDED_STRING = 1119
    };

    RecordKey(UIDvrEventActions& actions, AnyRecordKeyHost& host) : m_actions(actions), m_host(host) {}

    // True when something was booked, cancelled or stopped. hdAlternativeChosen: the event is
    // the HD simulcast the viewer chose (booked as this broadcast); cleared afterwards.
    bool recordPressedOnEvent(int serviceHandle, const ServiceEvent& event, bool userFlag, bool& hdAlternativeChosen);

private:
    bool refuse(int stringId);

    UIDvrEventActions& m_actions;
    AnyRecordKeyHost& m_host;
};

}  // namespace FreeviewPlayback

#endif

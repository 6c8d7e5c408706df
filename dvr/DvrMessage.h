// DvrMessage: message 24 of the control task: one DVR event (DvrStatus) of a recording or
// playback, with the porting layer's mode at the time, the requested time-shift size and a copy
// of the reminder the recording was started for (a default one for playback events).
#ifndef DVR_DVRMESSAGE_H
#define DVR_DVRMESSAGE_H

#include "dvr/DvrStatus.h"
#include "porting/media/dorevo.h"
#include "slx/guide/IVRAReminder.h"
#include "utilities/AnyMessage.h"

class DvrMessage : public AnyMessage {
public:
    enum : int { TYPE = 24 };

    DvrMessage(const IVRAReminder* event, int recordingId, unsigned timeslipRequestedSizeSecs, DOREVO_RecordingsMode mode, DvrStatus reason)
        : m_timeslip(timeslipRequestedSizeSecs), m_recordingId(recordingId), m_mode(mode), m_reason(reason),
          m_event(event != nullptr ? *event : IVRAReminder()) {}

    int type() const override { return TYPE; }
    int recordingId() const { return m_recordingId; }
    unsigned timeslipRequestedSizeSecs() const { return m_timeslip; }
    DOREVO_RecordingsMode recordingsMode() const { return m_mode; }
    DvrStatus reason() const { return m_reason; }
    const IVRAReminder* event() const { return &m_event; }

private:
    unsigned m_timeslip;
    int m_recordingId;
    DOREVO_RecordingsMode m_mode;
    DvrStatus m_reason;
    IVRAReminder m_event;
};

#endif

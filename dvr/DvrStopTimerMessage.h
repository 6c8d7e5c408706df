// DvrStopTimerMessage: a recording's stop timer expired (posted by the timer thread to the DVR
// controller's queue, whose thread reports it, so that the timer thread never waits for the
// control task's queue).
#ifndef DVR_DVRSTOPTIMERMESSAGE_H
#define DVR_DVRSTOPTIMERMESSAGE_H

#include "utilities/AnyMessage.h"

class DvrStopTimerMessage : public AnyMessage {
public:
    enum : int { TYPE = 2052 };
    explicit DvrStopTimerMessage(int recordingId) : m_recordingId(recordingId) {}
    int type() const override { return TYPE; }
    int recordingId() const { return m_recordingId; }

private:
    int m_recordingId;
};

#endif

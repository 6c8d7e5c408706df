// DvrControllerMessage: a message of the DVR controller's own queue: start-up (2049), one step of
// the index validation (2050), a deferred recording stop (2051, with the recording's id) and the
// PMT update (2048, accepted and dropped).
#ifndef DVR_DVRCONTROLLERMESSAGE_H
#define DVR_DVRCONTROLLERMESSAGE_H

#include "utilities/AnyMessage.h"

class DvrControllerMessage : public AnyMessage {
public:
    explicit DvrControllerMessage(int number, int recordingId = 0) : m_number(number), m_recordingId(recordingId) {}
    int type() const override { return m_number; }
    int recordingId() const { return m_recordingId; }

private:
    int m_number;
    int m_recordingId;
};

#endif

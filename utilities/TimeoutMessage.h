// A fired timer, delivered to its owner's thread (message number 26): the owner's own timer
// handling looks at the timer id.
#ifndef UTILITIES_TIMEOUTMESSAGE_H
#define UTILITIES_TIMEOUTMESSAGE_H

#include "utilities/AnyMessage.h"

class TimeoutMessage : public AnyMessage {
public:
    static constexpr int MessageType = 26;

    explicit TimeoutMessage(int id) : m_id(id) {}
    int type() const override { return MessageType; }
    // The id of the timer that fired.
    int id() const { return m_id; }

private:
    int m_id;
};

#endif

// Ends the receiving loop of an active object (message number 12).
#ifndef UTILITIES_TERMINATEMESSAGE_H
#define UTILITIES_TERMINATEMESSAGE_H

#include "utilities/AnyMessage.h"

class TerminateMessage : public AnyMessage {
public:
    static constexpr int MessageType = 12;

    TerminateMessage() {}
    int type() const override { return MessageType; }
};

#endif

// The base of every message an active object receives on its MessageQueue. Numbers 1 to 41 are
// shared across the system; numbers from 2048 upward are private to the receiving queue.
#ifndef UTILITIES_ANYMESSAGE_H
#define UTILITIES_ANYMESSAGE_H

class AnyMessage {
public:
    virtual ~AnyMessage() {}
    // The message number the receiving thread switches on.
    virtual int type() const = 0;
};

#endif

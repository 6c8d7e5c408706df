// PidUpdateMessage (message 29): an SI hub or the time keeper telling its own thread that one of
// its tables has moved to another PID, with the linkage type that announced it.
#ifndef SLX_PIDUPDATEMESSAGE_H
#define SLX_PIDUPDATEMESSAGE_H

#include "slx/core/LinkageType.h"
#include "utilities/AnyMessage.h"

class PidUpdateMessage : public AnyMessage {
public:
    static constexpr int MessageType = 0x1d;

    PidUpdateMessage(unsigned pid, freesat::LinkageType linkageType) : m_pid(pid), m_linkageType(linkageType) {}
    int type() const override { return MessageType; }
    unsigned pid() const { return m_pid; }
    freesat::LinkageType linkageType() const { return m_linkageType; }

private:
    unsigned m_pid;
    freesat::LinkageType m_linkageType;
};

#endif

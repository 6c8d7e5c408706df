// MhegApplicationIsInterruptibleAfterServiceChangeMessage (message 30): the MHEG host tells the
// control task whether the application is interruptible after a service change.
#ifndef SLX_MHEGAPPLICATIONISINTERRUPTIBLEAFTERSERVICECHANGEMESSAGE_H
#define SLX_MHEGAPPLICATIONISINTERRUPTIBLEAFTERSERVICECHANGEMESSAGE_H

#include "utilities/AnyMessage.h"

class MhegApplicationIsInterruptibleAfterServiceChangeMessage : public AnyMessage {
public:
    static constexpr int MessageType = 30;

    explicit MhegApplicationIsInterruptibleAfterServiceChangeMessage(bool interruptible) : m_interruptible(interruptible) {}

    int type() const override { return MessageType; }
    bool isInterruptible() const { return m_interruptible; }

private:
    bool m_interruptible;
};

#endif

// MhegInterruptionStatusMessage (message 32): the MHEG host tells the control task, when an
// application is launched or declares itself interruptible, whether it may be interrupted.
#ifndef SLX_MHEGINTERRUPTIONSTATUSMESSAGE_H
#define SLX_MHEGINTERRUPTIONSTATUSMESSAGE_H

#include "utilities/AnyMessage.h"

class MhegInterruptionStatusMessage : public AnyMessage {
public:
    static constexpr int MessageType = 32;

    explicit MhegInterruptionStatusMessage(bool interruptible) : m_interruptible(interruptible) {}

    int type() const override { return MessageType; }
    bool isInterruptible() const { return m_interruptible; }

private:
    bool m_interruptible;
};

#endif

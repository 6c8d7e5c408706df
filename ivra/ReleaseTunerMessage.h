// ReleaseTunerMessage (0x800, private to the control task's queue): a preparation or manual
// tuning no longer holds the tuner; the task clears its reserved flag.
#ifndef IVRA_RELEASETUNERMESSAGE_H
#define IVRA_RELEASETUNERMESSAGE_H

#include "utilities/AnyMessage.h"

class ReleaseTunerMessage : public AnyMessage {
public:
    enum { TYPE = 0x800 };

    explicit ReleaseTunerMessage(int tuner) : m_tuner(tuner) {}

    int type() const override { return TYPE; }
    int tuner() const { return m_tuner; }

private:
    int m_tuner;
};

#endif

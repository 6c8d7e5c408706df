// PrepareServiceMessage (message 5): the control API's prepare operation: a service to prepare on
// a tuner.
#ifndef SLX_PREPARESERVICEMESSAGE_H
#define SLX_PREPARESERVICEMESSAGE_H

#include "utilities/AnyMessage.h"

class PrepareServiceMessage : public AnyMessage {
public:
    static constexpr int MessageType = 5;

    PrepareServiceMessage(int serviceHandle, int tuner) : m_serviceHandle(serviceHandle), m_tuner(tuner) {}

    int type() const override { return MessageType; }
    int serviceHandle() const { return m_serviceHandle; }
    int tuner() const { return m_tuner; }

private:
    int m_serviceHandle;
    int m_tuner;
};

#endif

// TransportStreamMessage (message 17): a tuner event passed on to an SI hub's own thread: the
// lock succeeded, failed or was lost, with the multiplex address and its PLP ids.
#ifndef SLX_TRANSPORTSTREAMMESSAGE_H
#define SLX_TRANSPORTSTREAMMESSAGE_H

#include "slx/core/TransportStreamAddress.h"
#include "utilities/AnyMessage.h"
#include "utilities/BasicArrays.h"

class TransportStreamMessage : public AnyMessage {
public:
    static constexpr int MessageType = 17;
    enum Status { LOCK_SUCCEEDED = 0, LOCK_FAILED = 1, LOCK_LOST = 2 };

    TransportStreamMessage(Status status, const TransportStreamAddress& address) : m_status(status), m_address(address) {}
    TransportStreamMessage(Status status, const TransportStreamAddress& address, const VectorRazidud_uint8& plpIds)
        : m_status(status), m_address(address), m_plpIds(plpIds) {}

    int type() const override { return MessageType; }
    Status status() const { return m_status; }
    const TransportStreamAddress& address() const { return m_address; }
    const VectorRazidud_uint8& plpIds() const { return m_plpIds; }

private:
    Status m_status;
    TransportStreamAddress m_address;
    VectorRazidud_uint8 m_plpIds;
};

#endif

// ServiceListFileMessage (message 23): services built from the service-list file, on their way
// to the control task: status 0 the channel of the address is about to be filled (no services),
// 1 the services of that channel, 2 the whole list has been delivered (empty address, no
// services).
#ifndef SLX_SERVICELISTFILEMESSAGE_H
#define SLX_SERVICELISTFILEMESSAGE_H

#include "slx/core/TransportStreamAddress.h"
#include "slx/servicelist/Service.h"
#include "utilities/AnyMessage.h"

class ServiceListFileMessage : public AnyMessage {
public:
    enum : int { TYPE = 23 };
    enum Status : int { CHANNEL_STARTING = 0, CHANNEL_SERVICES = 1, COMPLETE = 2 };

    ServiceListFileMessage(CountedPointerOfSolvaneServices services, const TransportStreamAddress& address, Status status)
        : m_services(services), m_address(address), m_status(status) {}

    int type() const override { return TYPE; }
    CountedPointerOfSolvaneServices services() const { return m_services; }
    const TransportStreamAddress& channelAddress() const { return m_address; }
    Status status() const { return m_status; }

private:
    CountedPointerOfSolvaneServices m_services;
    TransportStreamAddress m_address;
    Status m_status;
};

#endif

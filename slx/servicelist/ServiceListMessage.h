// ServiceListMessage (message 2): a scan's result for the control task: the services found on a
// channel with its address, network name and signal quality, or the scan's start, end or abort.
// The message owns its reference to the services and its copies of address and name. A report of a
// background update says so: the control task must not take it for a range search's.
#ifndef SLX_SERVICELISTMESSAGE_H
#define SLX_SERVICELISTMESSAGE_H

#include "slx/core/TransportStreamAddress.h"
#include "slx/servicelist/Service.h"
#include "utilities/AnyMessage.h"
#include "utilities/UString.h"

class ServiceListMessage : public AnyMessage {
public:
    enum : int { TYPE = 2 };
    enum Status : int {
        CHANNEL_STARTED = 0,
        CHANNEL_RESULT = 1,      // the services of one channel, possibly none
        FINISHED = 2,            // the scan or update finished
        ABORTED = 3,
        APPLICATION_LIST_SCAN_FINISHED = 4  // the control task announces a background update
    };

    ServiceListMessage(CountedPointerOfSolvaneServices services, const TransportStreamAddress& address,
                       const UString& networkName, unsigned signalQuality, Status status, bool networkScan, bool nitInUse,
                       bool backgroundUpdate = false)
        : m_services(services),
          m_address(address),
          m_signalQuality(signalQuality),
          m_networkName(networkName),
          m_status(status),
          m_networkScan(networkScan),
          m_nitInUse(nitInUse),
          m_backgroundUpdate(backgroundUpdate) {}

    int type() const override { return TYPE; }
    CountedPointerOfSolvaneServices services() const { return m_services; }
    const TransportStreamAddress& channelAddress() const { return m_address; }
    unsigned signalQuality() const { return m_signalQuality; }
    UString networkName() const { return m_networkName; }
    Status status() const { return m_status; }
    bool networkScan() const { return m_networkScan; }
    bool nitInUse() const { return m_nitInUse; }
    bool backgroundUpdate() const { return m_backgroundUpdate; }

private:
    CountedPointerOfSolvaneServices m_services;
    TransportStreamAddress m_address;
    unsigned m_signalQuality;
    UString m_networkName;
    Status m_status;
    bool m_networkScan;
    bool m_nitInUse;
    bool m_backgroundUpdate;
};

#endif

// IPTunerEventPublisher: the statuses of the IP tuner, raised by the VOD service manager under
// its own mutex, once per status with a new status message. Who deletes the message after the
// listeners have seen it is the raiser's business: the publisher does not.
#ifndef IVRA_PUBLISHERS_IPTUNEREVENTPUBLISHER_H
#define IVRA_PUBLISHERS_IPTUNEREVENTPUBLISHER_H

#include "ivra/publishers/AnyIPTunerEventPublisher.h"

#include <memory>

class IPTunerEventPublisher : public AnyIPTunerEventPublisher {
public:
    IPTunerEventPublisher();
    ~IPTunerEventPublisher() override;

    bool registerListener(AnyIPTunerEventListener* listener) override;
    bool deregisterListener(AnyIPTunerEventListener* listener) override;
    void IPTunerStatusCallback(IPTunerStatusMessage* status) override;

private:
    IPTunerEventPublisher(const IPTunerEventPublisher&) = delete;
    IPTunerEventPublisher& operator=(const IPTunerEventPublisher&) = delete;

    struct IPTunerEventPublisherImpl;
    std::unique_ptr<IPTunerEventPublisherImpl> m_impl;
};

#endif

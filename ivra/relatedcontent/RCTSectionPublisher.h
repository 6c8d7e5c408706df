// RCTSectionPublisher: a registry of listeners of raw RCT sections; each section is passed to
// every listener in registration order, under the publisher's lock.
#ifndef IVRA_RCTSECTIONPUBLISHER_H
#define IVRA_RCTSECTIONPUBLISHER_H

#include "ivra/relatedcontent/AnyRCTSectionPublisher.h"
#include "utilities/ZidadMutex.h"

#include <vector>

class RCTSectionPublisher : public AnyRCTSectionPublisher {
public:
    RCTSectionPublisher();

    bool registerListener(AnyRCTSectionListener* listener) override;
    bool deregisterListener(AnyRCTSectionListener* listener) override;
    void rctSection(int tuner, unsigned int pid, int serviceId, int version, const void* data, unsigned int length);

private:
    ZidadMutex m_mutex;
    std::vector<AnyRCTSectionListener*> m_listeners;
};

#endif

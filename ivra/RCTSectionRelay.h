// RCTSectionRelay: a client of one tuner's RCT hub that passes the sections of each new complete
// related content table, as received, to the RCT section publisher: the tuner, the PID, the
// service id of the table, its version and the section's bytes (header and CRC included). The
// control task registers it with the hub of the primary service's tuner, beside its related
// content client. Called on the hub's thread with the hub's lock held.
#ifndef IVRA_RCTSECTIONRELAY_H
#define IVRA_RCTSECTIONRELAY_H

#include "slx/acquisition/AnyRCTClient.h"

#include <atomic>

class RCTSectionPublisher;

class RCTSectionRelay : public AnyRCTClient {
public:
    explicit RCTSectionRelay(int tuner) : m_tuner(tuner), m_publisher(nullptr) {}

    // The publisher the sections go to (null: they go nowhere).
    void setPublisher(RCTSectionPublisher* publisher) { m_publisher.store(publisher); }

    void update(const CountedPointerOfRCT& rct, unsigned version) override;
    void updateServiceId(unsigned) override {}
    void updateOnid(unsigned) override {}
    void updateBadOnid() override {}

private:
    const int m_tuner;
    std::atomic<RCTSectionPublisher*> m_publisher;
};

#endif

// DummyRCTHub: the related content hub of a receiver without recording: it acquires nothing.
#ifndef SLX_DUMMYRCTHUB_H
#define SLX_DUMMYRCTHUB_H

#include "slx/acquisition/AnyRCTHub.h"

class DummyRCTHub : public AnyRCTHub {
public:
    bool hasLinkageType(freesat::LinkageType) const override { return false; }
    void pidUpdated(unsigned, freesat::LinkageType) override {}
    void setFreeSatelliteModeEnabled(bool) override {}
    bool initialise(const AnyChannelLookup&) override { return true; }
    void registerForUpdates(AnyRCTClient&) override {}
    void deregisterFromUpdates(AnyRCTClient&) override {}
    void serviceIdUpdated(unsigned) override {}
    bool getRCTs(unsigned, ArrayOfRCTEntry& entries) const override {
        entries.clear();
        return false;
    }
    void lockSucceeded(const TransportStreamAddress&, const VectorRazidud_uint8&, AnyTuner&) override {}
    void lockFailed(const TransportStreamAddress&, AnyTuner&) override {}
    void lockInProgress(const TransportStreamAddress&, AnyTuner&) override {}
    void lostLock(const TransportStreamAddress&, AnyTuner&) override {}
};

#endif

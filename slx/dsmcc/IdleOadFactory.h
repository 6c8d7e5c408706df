// IdleOadFactory: the over-air download factory while the over-air software update is not built
// into this receiver. Its parts watch and serve nothing: the SSU open strategy serves no module
// (4000), the UK OAD detector announces nothing and the monitor is an IdleSoftwareUpdateMonitor.
#ifndef SLX_DSMCC_IDLEOADFACTORY_H
#define SLX_DSMCC_IDLEOADFACTORY_H

#include "slx/dsmcc/AnyOadFactory.h"

#include <memory>

class IdleOadFactory : public AnyOadFactory {
public:
    AnySsuPartImageOpenStrategy* createSsuOpenStrategy(DsmccTransportStream& stream, Carousel& carousel) override;
    AnyUkOadDetector* createUkOadDetector(AnyDiruSoftwareUpdateNotifier& notifier) override;
    AnySoftwareUpdateMonitor* createSoftwareUpdateMonitor(AnyUkOadDetector& detector,
                                                          AnyDiruSoftwareUpdateNotifier& notifier,
                                                          DsmccTransportStream& stream) override;
    void terminate() override {}
};

// The maker of the receiver's over-air download factory, registered from above this layer
// before DIRU_Initialise; without one the engine gets the idle factory.
class AnyDiruHost;
using OadFactoryMaker = AnyOadFactory* (*)(AnyDiruHost& host);
void setOadFactoryMaker(OadFactoryMaker maker);

// The factory the engine owns; null when it cannot be made.
std::unique_ptr<AnyOadFactory> createOadFactory(AnyDiruHost& host);

#endif

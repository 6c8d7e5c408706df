// ZephrinOadFactory: the receiver's over-air download factory: each DSM-CC session gets a software
// update monitor over its transport stream, a UK OAD detector over its notifier and the SSU
// part-image open strategy over its transport stream and carousel. Its terminate ends the
// over-air download engine (OADownload) made by the first search.
#ifndef UPDATE_ZEPHRINOADFACTORY_H
#define UPDATE_ZEPHRINOADFACTORY_H

#include "slx/dsmcc/IdleOadFactory.h"
#include "update/DiruCompatibilityHost.h"

class ZephrinOadFactory : public IdleOadFactory {
public:
    explicit ZephrinOadFactory(AnyDiruHost& host) : m_host(host) {}
    AnySsuPartImageOpenStrategy* createSsuOpenStrategy(DsmccTransportStream& stream, Carousel& carousel) override;
    AnyUkOadDetector* createUkOadDetector(AnyDiruSoftwareUpdateNotifier& notifier) override;
    AnySoftwareUpdateMonitor* createSoftwareUpdateMonitor(AnyUkOadDetector& detector,
                                                          AnyDiruSoftwareUpdateNotifier& notifier,
                                                          DsmccTransportStream& stream) override;
    void terminate() override;

private:
    AnyDiruHost& m_host;
    DiruCompatibilityHost m_compatibility;
};

// The maker the set-top core registers with setOadFactoryMaker.
AnyOadFactory* createZephrinOadFactory(AnyDiruHost& host);

#endif

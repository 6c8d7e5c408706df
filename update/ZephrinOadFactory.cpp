#include "update/ZephrinOadFactory.h"

#include "slx/dsmcc/DsmccSoftwareUpdateNotifier.h"
#include "slx/dsmcc/DsmccTransportStream.h"
#include "update/DiruSoftwareUpdate.h"
#include "update/OADownload.h"
#include "update/SoftwareUpdateMonitor.h"
#include "update/ZephrinSsuPartImageOpenStrategy.h"
#include "update/ZephrinUkOadDetector.h"

#include <new>

AnySsuPartImageOpenStrategy* ZephrinOadFactory::createSsuOpenStrategy(DsmccTransportStream& stream,
                                                                       Carousel& carousel) {
    return new (std::nothrow) ZephrinSsuPartImageOpenStrategy(stream, carousel);
}

AnyUkOadDetector* ZephrinOadFactory::createUkOadDetector(AnyDiruSoftwareUpdateNotifier& notifier) {
    return new (std::nothrow) ZephrinUkOadDetector(notifier);
}

AnySoftwareUpdateMonitor* ZephrinOadFactory::createSoftwareUpdateMonitor(AnyUkOadDetector& detector,
                                                                         AnyDiruSoftwareUpdateNotifier& notifier,
                                                                         DsmccTransportStream& stream) {
    return new (std::nothrow) SoftwareUpdateMonitor(detector, notifier, stream, m_host, &m_compatibility);
}

void ZephrinOadFactory::terminate() { OADownload::destroyInstance(); }

// The sessions' announced updates go to the over-air update monitor from now on.
AnyOadFactory* createZephrinOadFactory(AnyDiruHost& host) {
    DsmccSoftwareUpdateNotifier::setForward(&DIRU_SoftwareUpdateDetected);
    return new (std::nothrow) ZephrinOadFactory(host);
}

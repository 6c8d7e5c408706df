#include "update/ZephrinOadFactory.h"

#include "slx/dsmcc/DsmccTransportStream.h"
#include "update/SoftwareUpdateMonitor.h"
#include "update/ZephrinUkOadDetector.h"

#include <new>

AnyUkOadDetector* ZephrinOadFactory::createUkOadDetector(AnyDiruSoftwareUpdateNotifier& notifier) {
    return new (std::nothrow) ZephrinUkOadDetector(notifier);
}

AnySoftwareUpdateMonitor* ZephrinOadFactory::createSoftwareUpdateMonitor(AnyUkOadDetector& detector,
                                                                         AnyDiruSoftwareUpdateNotifier& notifier,
                                                                         DsmccTransportStream& stream) {
    return new (std::nothrow) SoftwareUpdateMonitor(detector, notifier, stream, m_host, &m_compatibility);
}

AnyOadFactory* createZephrinOadFactory(AnyDiruHost& host) { return new (std::nothrow) ZephrinOadFactory(host); }

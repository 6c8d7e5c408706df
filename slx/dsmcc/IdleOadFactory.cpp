/*
 * Supplies the engine's over-air download factory: createOadFactory calls the registered maker
 * when there is one and otherwise builds the idle factory, whose parts ignore the arguments they
 * are given. The maker is one atomic pointer shared by the whole process; registering another does
 * not affect a factory already created.
 */
#include "slx/dsmcc/IdleOadFactory.h"

#include "slx/dsmcc/AnySsuPartImageOpenStrategy.h"
#include "slx/dsmcc/AnyUkOadDetector.h"
#include "slx/dsmcc/IdleSoftwareUpdateMonitor.h"

#include <atomic>
#include <new>

namespace {

class IdleSsuPartImageOpenStrategy : public AnySsuPartImageOpenStrategy {
public:
    unsigned openModule(CacheRequestSSU&) override { return 4000; }
};

class IdleUkOadDetector : public AnyUkOadDetector {
public:
    bool sendDetected(const DownloadServerInitiateUK&, unsigned) override { return false; }
};

}  // namespace

AnySsuPartImageOpenStrategy* IdleOadFactory::createSsuOpenStrategy(DsmccTransportStream&, Carousel&) {
    // Null when memory runs out, as nothrow new does not throw; the same holds for the other two
    // create methods.
    return new (std::nothrow) IdleSsuPartImageOpenStrategy;
}

AnyUkOadDetector* IdleOadFactory::createUkOadDetector(AnyDiruSoftwareUpdateNotifier&) {
    return new (std::nothrow) IdleUkOadDetector;
}

AnySoftwareUpdateMonitor* IdleOadFactory::createSoftwareUpdateMonitor(AnyUkOadDetector&,
                                                                      AnyDiruSoftwareUpdateNotifier&,
                                                                      DsmccTransportStream&) {
    return new (std::nothrow) IdleSoftwareUpdateMonitor;
}

namespace {
std::atomic<OadFactoryMaker> g_oadFactoryMaker{nullptr};
}

void setOadFactoryMaker(OadFactoryMaker maker) { g_oadFactoryMaker.store(maker); }

std::unique_ptr<AnyOadFactory> createOadFactory(AnyDiruHost& host) {
    // Loaded once, so the null test and the call use the same pointer even if another thread
    // registers a maker in between.
    OadFactoryMaker maker = g_oadFactoryMaker.load();
    // The unique_ptr takes ownership of what the maker returns. A null from the maker is passed
    // on; the idle factory does not replace it.
    if (maker != nullptr) return std::unique_ptr<AnyOadFactory>(maker(host));
    return std::unique_ptr<AnyOadFactory>(new (std::nothrow) IdleOadFactory);
}

// An SDT cache that holds no SDT: guide queries over it find no broadcaster's preferred names.
#ifndef TESTS_SUPPORT_EMPTYSDTCACHE_H
#define TESTS_SUPPORT_EMPTYSDTCACHE_H

#include "slx/acquisition/AnySDTCache.h"
#include "slx/acquisition/BATClient.h"
#include "slx/acquisition/SDTClient.h"
#include "slx/tables/SDT.h"

namespace testsupport {

class EmptySdtCache : public AnySDTCache {
public:
    CountedPointerOfSDT getSDT(unsigned, unsigned) const override { return CountedPointerOfSDT(); }
    void registerForUpdates(SDTClient&) override {}
    void deregisterFromUpdates(SDTClient&) override {}
    void registerForUpdates(BATClient&) override {}
    void deregisterFromUpdates(BATClient&) override {}
};

}  // namespace testsupport

#endif

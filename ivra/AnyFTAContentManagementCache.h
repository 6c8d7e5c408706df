// AnyFTAContentManagementCache: the content management data of a service, looked up with the
// precedence present event, service, transport stream, network.
#ifndef IVRA_ANYFTACONTENTMANAGEMENTCACHE_H
#define IVRA_ANYFTACONTENTMANAGEMENTCACHE_H

#include "ivra/FTAContentManagementData.h"

class AnyFTAContentManagementCacheObserver;

class AnyFTAContentManagementCache {
public:
    // Only the first observer attached is kept.
    virtual void attach(AnyFTAContentManagementCacheObserver* observer) = 0;
    virtual void detach(AnyFTAContentManagementCacheObserver* observer) = 0;
    // True when any level holds data, even with all flags clear.
    virtual bool findFTAContentManagementData(unsigned networkId, unsigned originalNetworkId, unsigned transportStreamId, unsigned serviceId,
                                              FTAContentManagementData& data) = 0;
    virtual ~AnyFTAContentManagementCache() {}
};

#endif

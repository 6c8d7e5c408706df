// AnyFTAContentManagementCacheObserver: hears which part of the content management cache changed.
#ifndef IVRA_ANYFTACONTENTMANAGEMENTCACHEOBSERVER_H
#define IVRA_ANYFTACONTENTMANAGEMENTCACHEOBSERVER_H

class AnyFTAContentManagementCacheObserver {
public:
    virtual void eventCacheChanged(int serviceHandle) = 0;
    virtual void serviceCacheChanged(unsigned serviceId) = 0;
    virtual void transportStreamCacheChanged(unsigned networkId, unsigned originalNetworkId, unsigned transportStreamId) = 0;
    virtual void networkCacheChanged(unsigned networkId) = 0;
    virtual ~AnyFTAContentManagementCacheObserver() {}
};

#endif

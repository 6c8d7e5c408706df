// FTAContentManagementCache: the free-to-air content management descriptors (tag 0x7E) of the
// broadcast: from the NIT's network and transport-stream loops and the SDT's service loop (kept
// here, in arrival order) and from the present event of the EIT (read from the EIT cache when
// asked). A descriptor that goes away erases its record. The one observer hears of each change
// after the record mutex is released, so that it may look data up from the notification.
#ifndef IVRA_FTACONTENTMANAGEMENTCACHE_H
#define IVRA_FTACONTENTMANAGEMENTCACHE_H

#include "ivra/AnyFTAContentManagementCache.h"
#include "ivra/FTAContentManagementCacheNetwork.h"
#include "ivra/FTAContentManagementCacheService.h"
#include "ivra/FTAContentManagementCacheTransportStream.h"
#include "ivra/publishers/AnyNowNextUpdateListener.h"
#include "slx/acquisition/NITClient.h"
#include "slx/acquisition/SDTClient.h"
#include "slx/descriptors/Descriptor.h"

#include <mutex>
#include <vector>

class AnyEITCache;
class AnyNITHub;
class AnyNowNextUpdatePublisher;
class AnySDTBATHub;

class FTAContentManagementCache : public SDTClient, public NITClient, public AnyNowNextUpdateListener, public AnyFTAContentManagementCache {
public:
    FTAContentManagementCache(AnyNITHub& nitHub, AnySDTBATHub& sdtHub, AnyEITCache& eitCache, AnyNowNextUpdatePublisher& nowNext,
                              unsigned tuner);
    ~FTAContentManagementCache() override;

    // Registers with the hubs and the now/next publisher.
    bool initialise();

    // Only tables marked fresh are read.
    void update(const CountedPointerOfSDT& sdt, bool fresh) override;
    void update(const CountedPointerOfNIT& nit, bool fresh) override;
    void nowNextUpdated(int serviceHandle, IVRAEventType type) override;

    void attach(AnyFTAContentManagementCacheObserver* observer) override;
    void detach(AnyFTAContentManagementCacheObserver* observer) override;
    bool findFTAContentManagementData(unsigned networkId, unsigned originalNetworkId, unsigned transportStreamId, unsigned serviceId,
                                      FTAContentManagementData& data) override;

    bool findEvent(unsigned originalNetworkId, unsigned transportStreamId, unsigned serviceId, FTAContentManagementData& data);
    bool findService(unsigned serviceId, FTAContentManagementData& data);
    bool findTransportStream(unsigned networkId, unsigned originalNetworkId, unsigned transportStreamId, FTAContentManagementData& data);
    bool findNetwork(unsigned networkId, FTAContentManagementData& data);

    // A descriptor gives data when it is present with tag 0x7E.
    static bool ftaDescriptorToData(const Descriptor& descriptor, FTAContentManagementData& data);

private:
    FTAContentManagementCache(const FTAContentManagementCache&) = delete;
    FTAContentManagementCache& operator=(const FTAContentManagementCache&) = delete;

    void storeNetworkFTADescriptor(unsigned networkId, const Descriptor& descriptor);
    void storeTransportStreamFTADescriptor(unsigned networkId, unsigned originalNetworkId, unsigned transportStreamId, const Descriptor& descriptor);
    void storeServiceFTADescriptor(unsigned serviceId, const Descriptor& descriptor);
    template <typename F>
    void notify(F f);

    std::vector<FTAContentManagementCacheNetwork> m_networks;
    std::vector<FTAContentManagementCacheTransportStream> m_transportStreams;
    std::vector<FTAContentManagementCacheService> m_services;
    std::mutex m_recordMutex;
    std::mutex m_observerMutex;
    AnyNITHub& m_nitHub;
    AnySDTBATHub& m_sdtHub;
    AnyEITCache& m_eitCache;
    AnyNowNextUpdatePublisher& m_nowNext;
    AnyFTAContentManagementCacheObserver* m_observer;
    unsigned m_tuner;
    bool m_registered;
};

#endif

// FreeviewHDContentManagementProcessor: applies the free-to-air content management descriptor of
// the service running on one tuner to the output protection. It follows the tuner's service
// status, looks the descriptor data up (event, service, transport stream, network), turns it
// into one of four states and sets HDCP and the tuner's AACS settings through the content
// protectors:
//   0 no data: HDCP as the default behaviour, no AACS;   1 data, no restriction: HDCP on, AACS 0s;
//   2 do not scramble: as 0;                             3 remote access control: HDCP on, AACS 2,1.
// A service the service list cannot describe gets no ids, and so state 0: the previous service's
// protection never carries over to it. One mutex serialises status, cache notifications and the
// default-behaviour setting.
#ifndef IVRA_FREEVIEWHDCONTENTMANAGEMENTPROCESSOR_H
#define IVRA_FREEVIEWHDCONTENTMANAGEMENTPROCESSOR_H

#include "slx/servicelist/AnyContentManagementProcessor.h"
#include "ivra/AnyFTAContentManagementCacheObserver.h"
#include "ivra/FTAContentManagementData.h"
#include "ivra/publishers/AnyServiceStatusListener.h"

#include <mutex>

class AnyContentProtectorAACS;
class AnyContentProtectorHDCP;
class AnyFTAContentManagementCache;
class AnyServiceLookupProvider;
class AnyServiceStatusPublisher;
class ContentProtectorHandle;

class FreeviewHDContentManagementProcessor : public AnyServiceStatusListener,
                                             public AnyFTAContentManagementCacheObserver,
                                             public AnyContentManagementProcessor {
public:
    enum State { NO_DATA = 0, UNRESTRICTED = 1, DO_NOT_SCRAMBLE = 2, REMOTE_ACCESS_CONTROLLED = 3 };
    enum : unsigned { NO_ID = 0x1FFFF };

    FreeviewHDContentManagementProcessor(AnyServiceStatusPublisher& publisher, AnyContentProtectorHDCP& hdcp, AnyContentProtectorAACS& aacs,
                                         AnyFTAContentManagementCache& cache, AnyServiceLookupProvider& services, unsigned tuner);
    // Leaves the publisher and the cache and frees both protector clients.
    ~FreeviewHDContentManagementProcessor() override;

    bool initialise();

    void serviceStatus(int serviceHandle, int actualServiceHandle, int tuner, DecoderSet decoderSet, IVRAServiceStatus status) override;
    void setHDCPDefaultBehaviour(bool on) override;
    void eventCacheChanged(int serviceHandle) override;
    void serviceCacheChanged(unsigned serviceId) override;
    void transportStreamCacheChanged(unsigned networkId, unsigned originalNetworkId, unsigned transportStreamId) override;
    void networkCacheChanged(unsigned networkId) override;

    State state();
    static State analyseFTAData(const FTAContentManagementData& data);

private:
    FreeviewHDContentManagementProcessor(const FreeviewHDContentManagementProcessor&) = delete;
    FreeviewHDContentManagementProcessor& operator=(const FreeviewHDContentManagementProcessor&) = delete;

    void process();
    void applyState(State state, bool force);

    AnyServiceStatusPublisher& m_publisher;
    AnyContentProtectorHDCP& m_hdcp;
    ContentProtectorHandle* m_hdcpHandle;
    AnyContentProtectorAACS& m_aacs;
    ContentProtectorHandle* m_aacsHandle;
    AnyFTAContentManagementCache& m_cache;
    bool m_hdcpDefault;
    State m_state;
    AnyServiceLookupProvider& m_services;
    unsigned m_tuner;
    int m_serviceHandle;
    unsigned m_serviceId;
    unsigned m_networkId;
    unsigned m_originalNetworkId;
    unsigned m_transportStreamId;
    bool m_listening;
    std::mutex m_mutex;
};

#endif

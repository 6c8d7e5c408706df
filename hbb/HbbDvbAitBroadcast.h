// The broadcast as the AIT hub sees it, over the HBB_DVB functions: channel-change and tuner
// reports through the broadcast client's listeners, service ids of channels, the PMTs of a tuner
// and section filters through the DSM-CC host. A hub that starts while a service runs is told of
// it at once (tuner 0), as of a change that has just ended.
#ifndef HBB_HBBDVBAITBROADCAST_H
#define HBB_HBBDVBAITBROADCAST_H

#include "ait_hub/AnyAitBroadcast.h"

class HbbDvbAitBroadcast : public AnyAitBroadcast {
public:
    bool registerStatusListeners(void* hub) override;
    void deregisterStatusListeners(void* hub) override;
    int serviceIdOf(int channelId) override;
    bool registerForAllPmts(int tunerIndex, void* hub) override;
    void deregisterForAllPmts(int tunerIndex) override;
    void* requestFilter(int tunerIndex, unsigned int pid, int tableId, int tableIdExtension,
                        SectionManager& manager) override;
    void cancelFilter(void* handle) override;
};

#endif

// ChannelListObserverStore: the observers the control task tells that the channel list changed.
#ifndef SLX_CHANNELLISTOBSERVERSTORE_H
#define SLX_CHANNELLISTOBSERVERSTORE_H

#include "slx/servicelist/AnyChannelListObserver.h"
#include "slx/servicelist/ObserverStore.h"

class ChannelListObserverStore : public ObserverStore<AnyChannelListObserver> {
public:
    void broadcastChannelListChanged() const { broadcast(&AnyChannelListObserver::channelListChanged); }
};

#endif

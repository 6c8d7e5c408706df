// ChannelListChangePublisher: a change of the channel list. The control task attaches it to its
// channel list observer store; each observer call goes straight to the listeners on the reporting
// thread.
#ifndef IVRA_PUBLISHERS_CHANNELLISTCHANGEPUBLISHER_H
#define IVRA_PUBLISHERS_CHANNELLISTCHANGEPUBLISHER_H

#include "ivra/publishers/AnyChannelListChangePublisher.h"
#include "ivra/publishers/AnyChannelListChangeListener.h"
#include "ivra/publishers/PublisherOf.h"
#include "slx/servicelist/AnyChannelListObserver.h"

class ChannelListChangePublisher : public PublisherOf<AnyChannelListChangePublisher, AnyChannelListChangeListener>,
                                   public AnyChannelListObserver {
public:
    // The observer call of the store: the listeners' operation of the same name, in registration
    // order.
    void channelListChanged() override;
};

#endif

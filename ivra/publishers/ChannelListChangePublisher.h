// ChannelListChangePublisher: a change of the channel list. The control task attaches it to its
// channel list observer store; each observer call goes straight to the listeners on the reporting
// thread.
#ifndef IVRA_PUBLISHERS_CHANNELLISTCHANGEPUBLISHER_H
#define IVRA_PUBLISHERS_CHANNELLISTCHANGEPUBLISHER_H

#include "ivra/publishers/AnyChannelListChangePublisher.h"
#include "ivra/publishers/AnyChannelListChangeListener.h"
#include "ivra/publishers/PublisherOf.h"

class ChannelListChangePublisher : public PublisherOf<AnyChannelListChangePublisher, AnyChannelListChangeListener> {
public:
    // Also an observer of AnyChannelListObserver (service lists) once that interface exists: its
    // operations are the notify operations below.
    // Each calls the listeners' operation of the same name, in registration order.
    void channelListChanged();
};

#endif

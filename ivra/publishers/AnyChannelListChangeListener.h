// AnyChannelListChangeListener: what a listener of ChannelListChangePublisher receives. A change
// of the channel list. The control task attaches it to its channel list observer store; each
// observer call goes straight to the listeners on the reporting thread.
#ifndef IVRA_PUBLISHERS_ANYCHANNELLISTCHANGELISTENER_H
#define IVRA_PUBLISHERS_ANYCHANNELLISTCHANGELISTENER_H

class AnyChannelListChangeListener {
public:
    virtual ~AnyChannelListChangeListener() {}
    virtual void channelListChanged() = 0;
};

#endif

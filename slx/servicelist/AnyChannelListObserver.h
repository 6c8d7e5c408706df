// AnyChannelListObserver: told that the channel list changed (after each attempt to save the
// service list and after downloaded services are complete).
#ifndef SLX_ANYCHANNELLISTOBSERVER_H
#define SLX_ANYCHANNELLISTOBSERVER_H

class AnyChannelListObserver {
public:
    virtual ~AnyChannelListObserver() {}
    virtual void channelListChanged() = 0;
};

#endif

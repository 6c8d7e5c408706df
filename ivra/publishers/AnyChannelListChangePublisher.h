// AnyChannelListChangePublisher: the face of ChannelListChangePublisher that clients receive:
// registration of an AnyChannelListChangeListener.
#ifndef IVRA_PUBLISHERS_ANYCHANNELLISTCHANGEPUBLISHER_H
#define IVRA_PUBLISHERS_ANYCHANNELLISTCHANGEPUBLISHER_H

class AnyChannelListChangeListener;

class AnyChannelListChangePublisher {
public:
    virtual ~AnyChannelListChangePublisher() {}
    // Adds the listener at the end of the list; false, list unchanged, when it is there already.
    virtual bool registerListener(AnyChannelListChangeListener* listener) = 0;
    // Removes the listener's entry; false when it is not registered.
    virtual bool deregisterListener(AnyChannelListChangeListener* listener) = 0;
};

#endif

// AnyMediaPlayerPublisher: the face of MediaPlayerPublisher that clients receive: registration of
// an AnyMediaPlayerListener.
#ifndef IVRA_PUBLISHERS_ANYMEDIAPLAYERPUBLISHER_H
#define IVRA_PUBLISHERS_ANYMEDIAPLAYERPUBLISHER_H

class AnyMediaPlayerListener;

class AnyMediaPlayerPublisher {
public:
    virtual ~AnyMediaPlayerPublisher() {}
    // Adds the listener at the end of the list; false, list unchanged, when it is there already.
    virtual bool registerListener(AnyMediaPlayerListener* listener) = 0;
    // Removes the listener's entry; false when it is not registered.
    virtual bool deregisterListener(AnyMediaPlayerListener* listener) = 0;
};

#endif

// AnyScanPublisher: the face of ScanPublisher that clients receive: registration of an
// AnyScanListener.
#ifndef IVRA_PUBLISHERS_ANYSCANPUBLISHER_H
#define IVRA_PUBLISHERS_ANYSCANPUBLISHER_H

class AnyScanListener;

class AnyScanPublisher {
public:
    virtual ~AnyScanPublisher() {}
    // Adds the listener at the end of the list; false, list unchanged, when it is there already.
    virtual bool registerListener(AnyScanListener* listener) = 0;
    // Removes the listener's entry; false when it is not registered.
    virtual bool deregisterListener(AnyScanListener* listener) = 0;
};

#endif

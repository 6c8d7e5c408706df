// AnyDlnaPublisher: the face of DlnaPublisher that clients receive: registration of an
// AnyDlnaListener.
#ifndef IVRA_PUBLISHERS_ANYDLNAPUBLISHER_H
#define IVRA_PUBLISHERS_ANYDLNAPUBLISHER_H

class AnyDlnaListener;

class AnyDlnaPublisher {
public:
    virtual ~AnyDlnaPublisher() {}
    // Adds the listener at the end of the list; false, list unchanged, when it is there already.
    virtual bool registerListener(AnyDlnaListener* listener) = 0;
    // Removes the listener's entry; false when it is not registered.
    virtual bool deregisterListener(AnyDlnaListener* listener) = 0;
};

#endif

// AnyMediaFileInformationPublisher: the face of MediaFileInformationPublisher that clients
// receive: registration of an AnyMediaFileInformationObserver.
#ifndef IVRA_PUBLISHERS_ANYMEDIAFILEINFORMATIONPUBLISHER_H
#define IVRA_PUBLISHERS_ANYMEDIAFILEINFORMATIONPUBLISHER_H

class AnyMediaFileInformationObserver;

class AnyMediaFileInformationPublisher {
public:
    virtual ~AnyMediaFileInformationPublisher() {}
    // Adds the listener at the end of the list; false, list unchanged, when it is there already.
    virtual bool registerListener(AnyMediaFileInformationObserver* listener) = 0;
    // Removes the listener's entry; false when it is not registered.
    virtual bool deregisterListener(AnyMediaFileInformationObserver* listener) = 0;
};

#endif

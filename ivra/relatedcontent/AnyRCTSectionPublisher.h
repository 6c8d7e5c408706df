// AnyRCTSectionPublisher: registration with the raw RCT section publisher.
#ifndef IVRA_ANYRCTSECTIONPUBLISHER_H
#define IVRA_ANYRCTSECTIONPUBLISHER_H

class AnyRCTSectionListener;

class AnyRCTSectionPublisher {
public:
    // False when the listener is registered already.
    virtual bool registerListener(AnyRCTSectionListener* listener) = 0;
    // True when it was removed.
    virtual bool deregisterListener(AnyRCTSectionListener* listener) = 0;
    virtual ~AnyRCTSectionPublisher() {}
};

#endif

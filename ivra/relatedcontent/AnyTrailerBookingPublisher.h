// AnyTrailerBookingPublisher: registration with the trailer booking publisher. A new listener
// first receives every item the publisher holds.
#ifndef IVRA_ANYTRAILERBOOKINGPUBLISHER_H
#define IVRA_ANYTRAILERBOOKINGPUBLISHER_H

class AnyTrailerBookingListener;

class AnyTrailerBookingPublisher {
public:
    // False when the listener is registered already.
    virtual bool registerListener(AnyTrailerBookingListener* listener) = 0;
    // False when the listener is not registered.
    virtual bool deregisterListener(AnyTrailerBookingListener* listener) = 0;
    // Passes every item held to the listener (registered or not), in order.
    virtual void sendAll(AnyTrailerBookingListener* listener) = 0;
    virtual ~AnyTrailerBookingPublisher() {}
};

#endif

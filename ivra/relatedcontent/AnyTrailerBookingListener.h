// AnyTrailerBookingListener: told of each bookable item of related content (trailerBooking) and
// that the items it holds are no longer valid (trailerBookingFinished). Called with the
// publisher's lock held: a listener calls nothing of the publisher.
#ifndef IVRA_ANYTRAILERBOOKINGLISTENER_H
#define IVRA_ANYTRAILERBOOKINGLISTENER_H

class RelatedContent;

class AnyTrailerBookingListener {
public:
    virtual void trailerBooking(const RelatedContent& item) = 0;
    virtual void trailerBookingFinished() = 0;
    virtual ~AnyTrailerBookingListener() {}
};

#endif

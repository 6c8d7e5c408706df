// TrailerBookingPublisher: the bookable items of related content the control task receives from
// the related content client, kept (each once: same series flag, URI and service) and passed to
// the listeners (the UI) in registration order. trailerBookingFinished drops them all.
#ifndef IVRA_TRAILERBOOKINGPUBLISHER_H
#define IVRA_TRAILERBOOKINGPUBLISHER_H

#include "ivra/relatedcontent/AnyTrailerBookingPublisher.h"
#include "slx/tables/RelatedContent.h"
#include "utilities/TypedArray.h"
#include "utilities/ZidadMutex.h"

#include <vector>

QUOLT_DECLARE_ARRAY(VectorOfRelatedContent, RelatedContent);

class TrailerBookingPublisher : public AnyTrailerBookingPublisher {
public:
    TrailerBookingPublisher();

    bool registerListener(AnyTrailerBookingListener* listener) override;
    bool deregisterListener(AnyTrailerBookingListener* listener) override;
    void sendAll(AnyTrailerBookingListener* listener) override;
    // Keeps the item when it is new, then passes it to every listener; the number told.
    int trailerBooking(const RelatedContent& item);
    // Drops every item, then tells every listener; the number told.
    int trailerBookingFinished();
    unsigned storedCount() const;

private:
    // Every kept item to one listener, in order (lock held).
    void sendAllHeld(AnyTrailerBookingListener* listener) const;
    bool unique(const RelatedContent& item) const;

    mutable ZidadMutex m_mutex;
    std::vector<AnyTrailerBookingListener*> m_listeners;
    VectorOfRelatedContent m_bookings;
};

#endif

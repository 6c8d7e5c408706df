/*
 * Holds the bookable items and the listeners under one mutex, so that a listener joining late is
 * first sent the stored items and then the new ones. New items are stored and passed on in the
 * same locked step, and a finish empties the store and tells the listeners.
 */
#include "ivra/relatedcontent/TrailerBookingPublisher.h"

#include "ivra/relatedcontent/AnyTrailerBookingListener.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>

namespace {

QuoltTracer s_tracer("ivra/trailerbookingpublisher", false);

}  // namespace

TrailerBookingPublisher::TrailerBookingPublisher() { m_mutex.initialise(); }

bool TrailerBookingPublisher::registerListener(AnyTrailerBookingListener* listener) {
    ZidadMutexLock lock(m_mutex);
    if (listener == nullptr || std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end()) return false;
    m_listeners.push_back(listener);
    // Sent under the lock that covers the append, so no new item can slip in before or between the
    // stored ones.
    sendAllHeld(listener);
    return true;
}

bool TrailerBookingPublisher::deregisterListener(AnyTrailerBookingListener* listener) {
    ZidadMutexLock lock(m_mutex);
    auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it == m_listeners.end()) return false;
    m_listeners.erase(it);
    return true;
}

int TrailerBookingPublisher::trailerBooking(const RelatedContent& item) {
    ZidadMutexLock lock(m_mutex);
    // A repeated item is not stored again but is still passed on below, so a listener can be told
    // of it twice.
    if (unique(item)) m_bookings.push_back(item);
    for (AnyTrailerBookingListener* listener : m_listeners) listener->trailerBooking(item);
    return static_cast<int>(m_listeners.size());
}

int TrailerBookingPublisher::trailerBookingFinished() {
    ZidadMutexLock lock(m_mutex);
    m_bookings.clear();
    for (AnyTrailerBookingListener* listener : m_listeners) listener->trailerBookingFinished();
    return static_cast<int>(m_listeners.size());
}

unsigned TrailerBookingPublisher::storedCount() const {
    ZidadMutexLock lock(m_mutex);
    return m_bookings.size();
}

void TrailerBookingPublisher::sendAll(AnyTrailerBookingListener* listener) {
    if (listener == nullptr) return;
    ZidadMutexLock lock(m_mutex);
    sendAllHeld(listener);
}

// Takes no lock itself: registerListener and sendAll already hold it.
void TrailerBookingPublisher::sendAllHeld(AnyTrailerBookingListener* listener) const {
    for (const RelatedContent& item : m_bookings) listener->trailerBooking(item);
}

bool TrailerBookingPublisher::unique(const RelatedContent& item) const {
    for (const RelatedContent& stored : m_bookings) {
        // Items differing only in other fields count as the same, and the first one stored stays.
        if (stored.series() == item.series() && stored.uri() == item.uri() && stored.serviceId() == item.serviceId()) return false;
    }
    return true;
}

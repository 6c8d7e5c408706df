/*
 * Decides for each subscription whether an event is its own, whether it is new and whether the
 * subscriber hears it. A nosy subscription leaves all three to its named children.
 */
#include "slx/dsmcc/StreamEventSubscription.h"

namespace dsmcc {

bool StreamEventSubscriptionBase::changeActive(bool active) {
    std::lock_guard<std::recursive_mutex> lock(*m_delivery);
    if (m_active == active) return false;
    m_active = active;
    return true;
}

void StreamEventSubscriptionBase::setActive(bool active) {
    // The observer may go on to take the publisher's mutex, which a delivery holds before the
    // delivery mutex, so it is called with the latter released.
    if (changeActive(active) && m_observer) m_observer->subscriptionSetActive(*this);
}

bool StreamEventSubscription::notify(const StreamEvent& event, unsigned version, const char* privateData,
                                     unsigned privateDataLength) {
    if (event.name() != m_name) return false;
    // After id 5 version 2, the same pair stops here, while version 3 goes on.
    if (event.eventId() == m_lastId && version == m_lastVersion) return true;
    m_lastId = event.eventId();
    m_lastVersion = version;
    if (m_active) m_subscriber->notify(event, privateData, privateDataLength);
    return true;
}

void StreamEventNosySubscription::setActive(bool active) {
    {
        std::lock_guard<std::recursive_mutex> lock(*m_delivery);
        for (StreamEventSubscription& child : m_children) child.setActive(active);
    }
    StreamEventSubscriptionBase::setActive(active);
}

bool StreamEventNosySubscription::notify(const StreamEvent& event, unsigned version, const char* privateData,
                                         unsigned privateDataLength) {
    for (StreamEventSubscription& child : m_children)
        if (child.notify(event, version, privateData, privateDataLength)) return true;
    // The child has no observer, so it never alters the dispatcher's active count. It is notified
    // before being copied into the vector, so the stored copy remembers this id and version.
    StreamEventSubscription child(event.name(), *m_subscriber, *m_delivery, nullptr, m_active);
    child.notify(event, version, privateData, privateDataLength);
    m_children.push_back(child);
    return true;
}

}  // namespace dsmcc

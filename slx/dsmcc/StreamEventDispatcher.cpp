/*
 * Names the raw events of a publisher and hands them to subscriptions, registering with the
 * publisher only while the active count is above zero. Raw events enter at notify, are looked up
 * by id among the filters and are offered to each subscription in the list. Subscribing,
 * unsubscribing and flag changes meet in one counting method, which alone reacts when the count
 * leaves or reaches zero. Calls to the publisher are made without the list mutex, because a
 * delivery already holds the publisher's mutex when it asks for the list.
 */
#include "slx/dsmcc/StreamEventDispatcher.h"

#include <new>

namespace dsmcc {

// Works once: a second call answers false and leaves the existing implementation and its
// subscriptions untouched. Running out of memory also gives false, since the allocation does not
// throw.
bool StreamEventDispatcher::initialise() {
    if (m_impl) return false;
    m_impl.reset(new (std::nothrow) StreamEventDispatcherImpl);
    if (m_impl && !m_impl->initialise()) m_impl.reset();
    return m_impl != nullptr;
}

StreamEventDispatcherImpl::~StreamEventDispatcherImpl() {
    std::lock_guard<std::recursive_mutex> control(m_control);
    // Deregistering comes before the list mutex is taken. A delivery in progress may be waiting
    // for that mutex while it holds the publisher's, so the reverse order could deadlock.
    if (m_publisher && m_active != 0) m_publisher->deregisterListener(*this);
    std::lock_guard<std::mutex> list(m_list);
    m_filters.clear();
    m_subscriptions.clear();
}

AnyStreamEventPublisher* StreamEventDispatcherImpl::publisher() {
    std::lock_guard<std::recursive_mutex> control(m_control);
    return m_publisher;
}

// The active count survives a change of publisher: with two active subscriptions the old publisher
// loses this listener and the new one gains it at once. With none active the pointer is just
// stored, and registration waits for the first activation. A null publisher detaches the
// dispatcher.
bool StreamEventDispatcherImpl::setPublisher(AnyStreamEventPublisher* publisher, bool resetSubscriptions) {
    std::lock_guard<std::recursive_mutex> control(m_control);
    if (m_publisher && m_active != 0) {
        m_publisher->deregisterListener(*this);
        if (resetSubscriptions) resetSubscriptions_locked();
    }
    m_publisher = publisher;
    if (m_publisher && m_active != 0) return m_publisher->registerListener(*this);
    return true;
}

bool StreamEventDispatcherImpl::addEventFilter(const StreamEvent& event) {
    if (!event.isValid()) return false;
    std::lock_guard<std::mutex> list(m_list);
    // The returned entry is only compared with null, as a later add or remove may move the
    // vector's elements.
    return m_filters.add(event) != nullptr;
}

// Counts the events that the set holds afterwards, not the ones newly added. The same valid pair
// given twice to an empty set returns 2 while countEventFilters gives 1; a pair that clashes in
// just its name or id is not counted.
unsigned StreamEventDispatcherImpl::addEventFilters(const VectorOfStreamEvent& events) {
    std::lock_guard<std::mutex> list(m_list);
    unsigned held = 0;
    for (const StreamEvent& event : events)
        if (event.isValid() && m_filters.add(event)) ++held;
    return held;
}

bool StreamEventDispatcherImpl::removeEventFilter(const std::string& name) {
    std::lock_guard<std::mutex> list(m_list);
    return m_filters.remove(name);
}

void StreamEventDispatcherImpl::removeAllEventFilters() {
    std::lock_guard<std::mutex> list(m_list);
    m_filters.clear();
}

unsigned StreamEventDispatcherImpl::countEventFilters() {
    std::lock_guard<std::mutex> list(m_list);
    return m_filters.size();
}

AnyStreamEventSubscription* StreamEventDispatcherImpl::append(std::unique_ptr<StreamEventSubscriptionBase> subscription) {
    if (!subscription) return nullptr;
    AnyStreamEventSubscription* made = subscription.get();
    // Read before the move below, which leaves the local pointer empty.
    bool active = subscription->isActive();
    std::lock_guard<std::recursive_mutex> control(m_control);
    {
        std::lock_guard<std::mutex> list(m_list);
        m_subscriptions.push_back(std::move(subscription));
    }
    // The subscription is in the list before the count can register the listener, so the first
    // event to arrive already finds it. The list mutex has been released by then.
    if (active) activeSubscriptionsModified_publisher_locked(1);
    return made;
}

// The result belongs to the dispatcher and is valid until it is unsubscribed, cancelled or the
// dispatcher is destroyed; null means no memory. The subscriber is kept by pointer and must
// outlive the subscription.
AnyStreamEventSubscription* StreamEventDispatcherImpl::subscribe(const std::string& name,
                                                                 AnyStreamEventSubscriber& subscriber, bool active) {
    return append(std::unique_ptr<StreamEventSubscriptionBase>(
        new (std::nothrow) StreamEventSubscription(name, subscriber, m_delivery, this, active)));
}

AnyStreamEventSubscription* StreamEventDispatcherImpl::subscribeNosy(AnyStreamEventSubscriber& subscriber, bool active) {
    return append(std::unique_ptr<StreamEventSubscriptionBase>(
        new (std::nothrow) StreamEventNosySubscription(subscriber, m_delivery, this, active)));
}

// Null counts as done. Otherwise the pointer is only compared with the list's entries, so one that
// is no longer listed gives false without being dereferenced. As notify holds the list mutex for
// its whole loop, the subscriber gets no call through this subscription once this returns.
bool StreamEventDispatcherImpl::unsubscribe(AnyStreamEventSubscription* subscription) {
    if (!subscription) return true;
    std::lock_guard<std::recursive_mutex> control(m_control);
    bool found = false, wasActive = false;
    {
        std::lock_guard<std::mutex> list(m_list);
        for (auto it = m_subscriptions.begin(); it != m_subscriptions.end(); ++it) {
            if (it->get() != subscription) continue;
            // Must be read before erase, which destroys the subscription.
            wasActive = (*it)->isActive();
            m_subscriptions.erase(it);
            found = true;
            break;
        }
    }
    if (wasActive) activeSubscriptionsModified_publisher_locked(-1);
    return found;
}

unsigned StreamEventDispatcherImpl::cancelSubscriptions(AnyStreamEventSubscriber& subscriber) {
    std::lock_guard<std::recursive_mutex> control(m_control);
    unsigned removed = 0;
    int active = 0;
    {
        std::lock_guard<std::mutex> list(m_list);
        for (auto it = m_subscriptions.begin(); it != m_subscriptions.end();) {
            if (&(*it)->subscriber() != &subscriber) {
                ++it;
                continue;
            }
            if ((*it)->isActive()) ++active;
            it = m_subscriptions.erase(it);
            ++removed;
        }
    }
    // The count changes in one step: removing three subscriptions of which two were active passes
    // -2, so the publisher sees at most one deregistration.
    if (active != 0) activeSubscriptionsModified_publisher_locked(-active);
    return removed;
}

unsigned StreamEventDispatcherImpl::countSubscriptions(bool activeOnly) {
    std::lock_guard<std::mutex> list(m_list);
    unsigned n = 0;
    for (const auto& s : m_subscriptions)
        if (!activeOnly || s->isActive()) ++n;
    return n;
}

// Acts only on the edges of the count: 0 to 1 registers, 1 to 2 does nothing, 2 to 0 deregisters
// and resets. Without a publisher the count is still kept, and setPublisher relies on it later.
// Callers may already hold the control mutex, which is recursive, but must not hold the list
// mutex.
void StreamEventDispatcherImpl::activeSubscriptionsModified_publisher_locked(int delta) {
    std::lock_guard<std::recursive_mutex> control(m_control);
    int before = m_active;
    m_active += delta;
    if (!m_publisher) return;
    if (before == 0 && m_active != 0) {
        m_publisher->registerListener(*this);
    } else if (before != 0 && m_active == 0) {
        m_publisher->deregisterListener(*this);
        resetSubscriptions_locked();
    }
}

void StreamEventDispatcherImpl::resetSubscriptions_locked() {
    std::lock_guard<std::mutex> list(m_list);
    for (auto& s : m_subscriptions) s->reset();
}

void StreamEventDispatcherImpl::subscriptionSetActive(const AnyStreamEventSubscription& subscription) {
    // setActive reports real changes only, so activating an active subscription does not count it
    // twice.
    activeSubscriptionsModified_publisher_locked(subscription.isActive() ? 1 : -1);
}

void StreamEventDispatcherImpl::notify(unsigned eventId, unsigned version, const char* privateData,
                                       unsigned privateDataLength) {
    std::lock_guard<std::recursive_mutex> delivery(m_delivery);
    std::lock_guard<std::mutex> list(m_list);
    // Points into the filter vector and stays valid because the list mutex is held until the loop
    // ends.
    const StreamEvent* event = m_filters.find(eventId);
    if (!event) return;  // an id the stream event object does not name
    // The answers are ignored, so several subscriptions to one name each get the event.
    for (auto& s : m_subscriptions) s->notify(*event, version, privateData, privateDataLength);
}

}  // namespace dsmcc

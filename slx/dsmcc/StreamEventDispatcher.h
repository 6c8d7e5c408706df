// dsmcc::StreamEventDispatcher: turns the raw events of one publisher (a component's stream event
// processor) into named events for its subscriptions. It holds the event filters (the name and id
// pairs of a stream event object) and is the publisher's listener exactly while at least one
// subscription is active; when the last goes inactive every subscription is reset, so a later
// activation delivers the current event again.
//
// Locks: the control mutex (recursive) guards the publisher, the adding and removing of
// subscriptions and the active count; the list mutex the filters and the subscription list; the
// delivery mutex is held while an event is delivered and while a subscription changes its flag.
// Clients take control, then list; delivery (engine thread, under the publisher's mutex) takes
// delivery, then list, and calls the subscribers inside them: a subscriber must not subscribe,
// unsubscribe or activate from inside its notify.
#ifndef SLX_DSMCC_STREAMEVENTDISPATCHER_H
#define SLX_DSMCC_STREAMEVENTDISPATCHER_H

#include "slx/dsmcc/AnyStreamEventPublisher.h"
#include "slx/dsmcc/StreamEventSet.h"
#include "slx/dsmcc/StreamEventSubscription.h"

#include <list>
#include <memory>
#include <mutex>

namespace dsmcc {

class StreamEventDispatcherImpl : public AnyStreamEventListener, public AnyStreamEventSubscriptionObserver {
public:
    StreamEventDispatcherImpl() {}
    ~StreamEventDispatcherImpl() override;
    bool initialise() { return true; }

    AnyStreamEventPublisher* publisher();
    bool setPublisher(AnyStreamEventPublisher* publisher, bool resetSubscriptions);
    bool addEventFilter(const StreamEvent& event);
    unsigned addEventFilters(const VectorOfStreamEvent& events);
    bool removeEventFilter(const std::string& name);
    void removeAllEventFilters();
    unsigned countEventFilters();
    AnyStreamEventSubscription* subscribe(const std::string& name, AnyStreamEventSubscriber& subscriber, bool active);
    AnyStreamEventSubscription* subscribeNosy(AnyStreamEventSubscriber& subscriber, bool active);
    bool unsubscribe(AnyStreamEventSubscription* subscription);
    unsigned cancelSubscriptions(AnyStreamEventSubscriber& subscriber);
    unsigned countSubscriptions(bool activeOnly = false);

    void notify(unsigned eventId, unsigned version, const char* privateData, unsigned privateDataLength) override;
    void subscriptionSetActive(const AnyStreamEventSubscription& subscription) override;

private:
    StreamEventDispatcherImpl(const StreamEventDispatcherImpl&) = delete;
    StreamEventDispatcherImpl& operator=(const StreamEventDispatcherImpl&) = delete;

    AnyStreamEventSubscription* append(std::unique_ptr<StreamEventSubscriptionBase> subscription);
    void activeSubscriptionsModified_publisher_locked(int delta);
    void resetSubscriptions_locked();

    std::recursive_mutex m_control;
    AnyStreamEventPublisher* m_publisher = nullptr;
    std::mutex m_list;
    std::recursive_mutex m_delivery;
    StreamEventSet m_filters;
    std::list<std::unique_ptr<StreamEventSubscriptionBase>> m_subscriptions;
    int m_active = 0;
};

// The handle clients keep: every operation answers false, 0 or null before initialise.
class StreamEventDispatcher {
public:
    StreamEventDispatcher() {}
    ~StreamEventDispatcher() {}
    bool initialise();

    AnyStreamEventPublisher* publisher() { return m_impl ? m_impl->publisher() : nullptr; }
    bool setPublisher(AnyStreamEventPublisher* publisher, bool resetSubscriptions) {
        return m_impl && m_impl->setPublisher(publisher, resetSubscriptions);
    }
    bool addEventFilter(const StreamEvent& event) { return m_impl && m_impl->addEventFilter(event); }
    unsigned addEventFilters(const VectorOfStreamEvent& events) { return m_impl ? m_impl->addEventFilters(events) : 0; }
    bool removeEventFilter(const std::string& name) { return m_impl && m_impl->removeEventFilter(name); }
    void removeAllEventFilters() {
        if (m_impl) m_impl->removeAllEventFilters();
    }
    unsigned countEventFilters() { return m_impl ? m_impl->countEventFilters() : 0; }
    AnyStreamEventSubscription* subscribe(const std::string& name, AnyStreamEventSubscriber& subscriber, bool active) {
        return m_impl ? m_impl->subscribe(name, subscriber, active) : nullptr;
    }
    AnyStreamEventSubscription* subscribeNosy(AnyStreamEventSubscriber& subscriber, bool active) {
        return m_impl ? m_impl->subscribeNosy(subscriber, active) : nullptr;
    }
    bool unsubscribe(AnyStreamEventSubscription* subscription) { return m_impl && m_impl->unsubscribe(subscription); }
    unsigned cancelSubscriptions(AnyStreamEventSubscriber& subscriber) {
        return m_impl ? m_impl->cancelSubscriptions(subscriber) : 0;
    }
    unsigned countSubscriptions(bool activeOnly = false) { return m_impl ? m_impl->countSubscriptions(activeOnly) : 0; }

private:
    StreamEventDispatcher(const StreamEventDispatcher&) = delete;
    StreamEventDispatcher& operator=(const StreamEventDispatcher&) = delete;

    std::unique_ptr<StreamEventDispatcherImpl> m_impl;
};

}  // namespace dsmcc

#endif

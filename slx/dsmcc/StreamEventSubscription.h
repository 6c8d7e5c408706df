// The subscriptions of a stream event dispatcher. A named subscription (dsmcc::StreamEventSubscription)
// takes the events of one name; a nosy one (dsmcc::StreamEventNosySubscription) takes every name,
// through one named child per name met. Each delivers an event id and version once: a repeat of
// the section is taken without delivery, and an inactive subscription remembers the pair all the
// same. Delivery runs under the dispatcher's delivery mutex, which setActive takes too; the
// observer (the dispatcher) hears each change of the active flag after the mutex is released.
#ifndef SLX_DSMCC_STREAMEVENTSUBSCRIPTION_H
#define SLX_DSMCC_STREAMEVENTSUBSCRIPTION_H

#include "dsmcc_src/StreamEvent.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace dsmcc {

class AnyStreamEventSubscriber {
public:
    virtual void notify(const StreamEvent& event, const char* privateData, unsigned privateDataLength) = 0;
    virtual ~AnyStreamEventSubscriber() {}
};

class AnyStreamEventSubscription {
public:
    virtual bool isActive() const = 0;
    virtual void setActive(bool active) = 0;
    virtual void reset() = 0;
    virtual ~AnyStreamEventSubscription() {}
    // Whether the subscription took the event (its name is this subscription's).
    virtual bool notify(const StreamEvent& event, unsigned version, const char* privateData,
                        unsigned privateDataLength) = 0;
};

class AnyStreamEventSubscriptionObserver {
public:
    virtual void subscriptionSetActive(const AnyStreamEventSubscription& subscription) = 0;
    virtual ~AnyStreamEventSubscriptionObserver() {}
};

class StreamEventSubscriptionBase : public AnyStreamEventSubscription {
public:
    StreamEventSubscriptionBase(AnyStreamEventSubscriber& subscriber, std::recursive_mutex& deliveryMutex,
                                AnyStreamEventSubscriptionObserver* observer, bool active)
        : m_subscriber(&subscriber), m_delivery(&deliveryMutex), m_observer(observer), m_active(active) {}
    StreamEventSubscriptionBase(const StreamEventSubscriptionBase& other)
        : AnyStreamEventSubscription(), m_subscriber(other.m_subscriber), m_delivery(other.m_delivery),
          m_observer(other.m_observer), m_active(other.m_active.load()) {}
    // Changed under the delivery mutex; read anywhere.
    bool isActive() const override { return m_active.load(); }
    void setActive(bool active) override;
    AnyStreamEventSubscriber& subscriber() const { return *m_subscriber; }

protected:
    // Sets the flag under the delivery mutex; true when it changed.
    bool changeActive(bool active);

    AnyStreamEventSubscriber* m_subscriber;
    std::recursive_mutex* m_delivery;
    AnyStreamEventSubscriptionObserver* m_observer;
    std::atomic<bool> m_active;

private:
    StreamEventSubscriptionBase& operator=(const StreamEventSubscriptionBase&) = delete;
};

class StreamEventSubscription : public StreamEventSubscriptionBase {
public:
    StreamEventSubscription(const std::string& name, AnyStreamEventSubscriber& subscriber,
                            std::recursive_mutex& deliveryMutex, AnyStreamEventSubscriptionObserver* observer,
                            bool active)
        : StreamEventSubscriptionBase(subscriber, deliveryMutex, observer, active), m_name(name) {}
    const std::string& eventName() const { return m_name; }
    void reset() override {
        m_lastId = 0;
        m_lastVersion = 0xFFFF;
    }
    bool notify(const StreamEvent& event, unsigned version, const char* privateData, unsigned privateDataLength) override;

private:
    std::string m_name;
    unsigned m_lastId = 0;
    unsigned m_lastVersion = 0xFFFF;
};

class StreamEventNosySubscription : public StreamEventSubscriptionBase {
public:
    StreamEventNosySubscription(AnyStreamEventSubscriber& subscriber, std::recursive_mutex& deliveryMutex,
                                AnyStreamEventSubscriptionObserver* observer, bool active)
        : StreamEventSubscriptionBase(subscriber, deliveryMutex, observer, active) {}
    // The children first, then its own flag (only its own change reaches the observer).
    void setActive(bool active) override;
    void reset() override { m_children.clear(); }
    bool notify(const StreamEvent& event, unsigned version, const char* privateData, unsigned privateDataLength) override;
    unsigned childCount() const { return unsigned(m_children.size()); }

private:
    std::vector<StreamEventSubscription> m_children;
};

}  // namespace dsmcc

#endif

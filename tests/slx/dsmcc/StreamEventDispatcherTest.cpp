// The stream event dispatcher: its event filters refuse pairs that share a name or an id, named
// and nosy subscriptions deliver each event id and version once, and the dispatcher listens to its
// publisher exactly while a subscription is active.
#include "slx/dsmcc/StreamEventDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dispatchertest {

using dsmcc::StreamEvent;

// Keeps the registered listeners in a public, non-owning list, so a test can read straight from
// its size whether the dispatcher is listening. Duplicates are not filtered: a second registration
// of the same dispatcher would show as a size of 2.
class RecordingPublisher : public dsmcc::AnyStreamEventPublisher {
public:
    bool registerListener(dsmcc::AnyStreamEventListener& l) override {
        listeners.push_back(&l);
        return true;
    }
    bool deregisterListener(dsmcc::AnyStreamEventListener& l) override {
        for (auto it = listeners.begin(); it != listeners.end(); ++it) {
            if (*it == &l) {
                listeners.erase(it);
                return true;
            }
        }
        return false;
    }
    void send(unsigned id, unsigned version, const std::string& data = "") {
        // Empty data goes out as a null pointer with length 0. The loop walks the live list, so a
        // listener must not register or deregister from inside notify.
        for (auto* l : listeners) l->notify(id, version, data.empty() ? nullptr : data.data(), unsigned(data.size()));
    }
    std::vector<dsmcc::AnyStreamEventListener*> listeners;
};

class RecordingSubscriber : public dsmcc::AnyStreamEventSubscriber {
public:
    void notify(const StreamEvent& event, const char* data, unsigned length) override {
        // An entry reads name:id:data, so id 1 with "x" gives "a:1:x". The version is left out,
        // which makes two versions of one event without data read alike. The null check is needed
        // because std::string cannot be built from a null pointer.
        seen.push_back(event.name() + ":" + std::to_string(event.eventId()) + ":" + std::string(data ? data : "", length));
    }
    std::vector<std::string> seen;
};

class DispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dispatcher.initialise());
        ASSERT_TRUE(dispatcher.setPublisher(&publisher, false));
        ASSERT_TRUE(dispatcher.addEventFilter(StreamEvent("a", 1)));
        ASSERT_TRUE(dispatcher.addEventFilter(StreamEvent("b", 2)));
    }
    // Declared first, destroyed last: the dispatcher leaves them when it goes.
    RecordingPublisher publisher;
    RecordingSubscriber subscriber;
    dsmcc::StreamEventDispatcher dispatcher;
};

TEST(StreamEventDispatcherFilters, RefuseAPairSharingANameOrAnId) {
    dsmcc::StreamEventDispatcher d;
    ASSERT_TRUE(d.initialise());
    EXPECT_FALSE(d.initialise());
    // The cases share one dispatcher, so their order matters. With a/1 held, b/1 fails on the id
    // and a/2 on the name, while a/1 again is accepted without raising the count. 0 and 0x4000 are
    // refused and 0x3FFF is taken, which puts the ids at 1 to 0x3FFF.
    struct Case {
        const char* name;
        unsigned id;
        bool accepted;
        unsigned count;
    } cases[] = {
        {"a", 1, true, 1}, {"b", 1, false, 1}, {"a", 2, false, 1}, {"a", 1, true, 1},
        {"c", 0, false, 1}, {"c", 0x4000, false, 1}, {"", 3, false, 1}, {"c", 0x3FFF, true, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.accepted, d.addEventFilter(StreamEvent(c.name, c.id))) << c.name << " " << c.id;
        EXPECT_EQ(c.count, d.countEventFilters()) << c.name << " " << c.id;
    }
    EXPECT_TRUE(d.removeEventFilter("a"));
    EXPECT_FALSE(d.removeEventFilter("a"));
    // The result is the number accepted: a/1 fits again because "a" was removed above, x/5 is new,
    // and the pair with the empty name is refused without stopping the rest.
    EXPECT_EQ(2u, d.addEventFilters({StreamEvent("a", 1), StreamEvent("x", 5), StreamEvent("", 9)}));
    d.removeAllEventFilters();
    EXPECT_EQ(0u, d.countEventFilters());
}

TEST(StreamEventDispatcherFilters, AnUninitialisedDispatcherAnswersNothing) {
    dsmcc::StreamEventDispatcher d;
    RecordingSubscriber s;
    EXPECT_FALSE(d.addEventFilter(StreamEvent("a", 1)));
    EXPECT_EQ(nullptr, d.subscribe("a", s, true));
    EXPECT_EQ(nullptr, d.publisher());
    // Null is refused here, although an initialised dispatcher answers true to the same call.
    EXPECT_FALSE(d.unsubscribe(nullptr));
    EXPECT_EQ(0u, d.countSubscriptions());
}

TEST_F(DispatcherTest, ANamedSubscriptionDeliversEachVersionOnceAndAgainAfterReactivation) {
    dsmcc::AnyStreamEventSubscription* s = dispatcher.subscribe("a", subscriber, true);
    ASSERT_NE(nullptr, s);
    for (int repeat = 0; repeat < 3; ++repeat) publisher.send(1, 3, "x");
    publisher.send(2, 3);  // b: not this subscription's
    publisher.send(1, 4);
    publisher.send(1, 4);
    EXPECT_EQ((std::vector<std::string>{"a:1:x", "a:1:"}), subscriber.seen);
    s->setActive(false);
    EXPECT_TRUE(publisher.listeners.empty());
    // This was the sole subscription, so the dispatcher had stopped listening. Starting again
    // forgets the delivered version, and version 4 arrives a second time as the third entry.
    s->setActive(true);
    publisher.send(1, 4);
    EXPECT_EQ(3u, subscriber.seen.size());
}

TEST_F(DispatcherTest, AnInactiveSubscriptionRemembersWhatItDidNotDeliver) {
    RecordingSubscriber other;
    dispatcher.subscribe("a", other, true);  // keeps the dispatcher listening
    dsmcc::AnyStreamEventSubscription* quiet = dispatcher.subscribe("a", subscriber, false);
    publisher.send(1, 7);
    // The dispatcher listened throughout, so version 7 was noted for the quiet subscription too.
    // Activating it does not reset that note: 7 stays undelivered and 8 is the first to arrive.
    quiet->setActive(true);
    publisher.send(1, 7);
    EXPECT_TRUE(subscriber.seen.empty());
    publisher.send(1, 8);
    EXPECT_EQ(1u, subscriber.seen.size());
}

TEST_F(DispatcherTest, ANosySubscriptionReceivesEveryNamedEvent) {
    dispatcher.subscribeNosy(subscriber, true);
    publisher.send(1, 1);
    publisher.send(2, 1);
    // Versions are kept per event id: 2 at version 1 is delivered although 1 at version 1 came
    // before, and its repeat is not.
    publisher.send(2, 1);
    publisher.send(5, 1);  // no filter: nobody
    publisher.send(1, 2);
    EXPECT_EQ((std::vector<std::string>{"a:1:", "b:2:", "a:1:"}), subscriber.seen);
}

TEST_F(DispatcherTest, UnsubscribingAndCancellingKeepTheActiveCount) {
    EXPECT_TRUE(dispatcher.unsubscribe(nullptr));
    dsmcc::AnyStreamEventSubscription* a = dispatcher.subscribe("a", subscriber, true);
    EXPECT_EQ(1u, publisher.listeners.size());
    EXPECT_TRUE(dispatcher.unsubscribe(a));
    EXPECT_FALSE(dispatcher.unsubscribe(a));
    EXPECT_TRUE(publisher.listeners.empty());
    RecordingSubscriber other;
    dispatcher.subscribe("a", subscriber, true);
    dispatcher.subscribeNosy(subscriber, false);
    dispatcher.subscribe("b", other, true);
    EXPECT_EQ(3u, dispatcher.countSubscriptions());
    EXPECT_EQ(2u, dispatcher.countSubscriptions(true));
    // Both subscriptions of this subscriber go, the active named one and the inactive nosy one.
    // The active one of the other subscriber remains, so the listener stays registered.
    EXPECT_EQ(2u, dispatcher.cancelSubscriptions(subscriber));
    EXPECT_EQ(1u, publisher.listeners.size());
    EXPECT_EQ(1u, dispatcher.cancelSubscriptions(other));
    EXPECT_TRUE(publisher.listeners.empty());
}

TEST_F(DispatcherTest, ChangingThePublisherMovesTheListener) {
    dispatcher.subscribe("a", subscriber, true);
    publisher.send(1, 1);
    RecordingPublisher second;
    EXPECT_TRUE(dispatcher.setPublisher(&second, true));
    EXPECT_TRUE(publisher.listeners.empty());
    ASSERT_EQ(1u, second.listeners.size());
    second.send(1, 1);  // reset: the same version is delivered again
    EXPECT_EQ(2u, subscriber.seen.size());
    EXPECT_EQ(&second, dispatcher.publisher());
    // The second publisher is a local that dies before the fixture's dispatcher, so it has to be
    // detached while it still exists.
    EXPECT_TRUE(dispatcher.setPublisher(nullptr, false));
    EXPECT_TRUE(second.listeners.empty());
}

}  // namespace dispatchertest

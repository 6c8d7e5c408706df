// The observer stores of the service and channel lists, and the channel access filter that lets
// everything through.
#include "slx/core/TransportStreamAddress.h"
#include "slx/servicelist/ChannelListObserverStore.h"
#include "slx/servicelist/NullChannelAccessFilter.h"
#include "slx/servicelist/ServiceListObserverStore.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records who was told and in what order, for both kinds of store at once: a service list call
// appends the observer's id, a channel list call its negative. All observers write to one shared
// vector, so its contents are the order of the broadcast. The tests attach numbered observers,
// broadcast and compare.
class Observer : public AnyServiceListObserver, public AnyChannelListObserver {
public:
    Observer(int id, std::vector<int>& calls) : m_id(id), m_calls(calls) {}
    void serviceListChanged() override { m_calls.push_back(m_id); }
    void channelListChanged() override { m_calls.push_back(-m_id); }

private:
    int m_id;
    std::vector<int>& m_calls;
};

TEST(ObserverStores, AttachDetachAndBroadcast) {
    std::vector<int> calls;
    std::vector<Observer> observers;
    // The vector must be complete before anything is attached, since growing it later could move
    // the observers.
    for (int i = 1; i <= 17; ++i) observers.emplace_back(i, calls);
    ServiceListObserverStore services;
    ChannelListObserverStore channels;
    ASSERT_TRUE(services.initialise());
    ASSERT_TRUE(channels.initialise());
    for (Observer& o : observers) services.attach(o);  // the seventeenth is ignored
    services.attach(observers[0]);                     // already there
    EXPECT_EQ(16u, services.size());
    services.broadcastServiceListChanged();
    ASSERT_EQ(16u, calls.size());
    EXPECT_EQ(1, calls.front());
    EXPECT_EQ(16, calls.back());

    // Detaching the first of three makes the third the first to be called.
    channels.attach(observers[0]);
    channels.attach(observers[1]);
    channels.attach(observers[2]);
    // The last observer takes the place of the detached one, so 1, 2, 3 becomes 3, 2. Detaching
    // the same one again changes nothing.
    channels.detach(observers[0]);
    channels.detach(observers[0]);
    calls.clear();
    channels.broadcastChannelListChanged();
    EXPECT_EQ((std::vector<int>{-3, -2}), calls);
}

TEST(NullChannelAccessFilter, EveryChannelIsAccessible) {
    NullChannelAccessFilter filter;
    const AnyChannelAccessFilter& any = filter;
    EXPECT_TRUE(any.isChannelAccessible(TransportStreamAddress(21), TransportStreamAddress(60)));
    // Even a default-constructed address is let through.
    EXPECT_TRUE(any.isChannelAccessible(TransportStreamAddress(), TransportStreamAddress(338000, 6900, 8000, MODULATION_QAM64)));
}

}  // namespace

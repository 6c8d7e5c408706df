// The background service-list update publisher: registration and the calls in order.
#include "ivra/servicelist/ServiceListUpdatePublisher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes each call down as one string of name, type and network, the enums as numbers, so "a 3 17"
// is listener a told type 3 for NETWORK_TERRESTRIAL.
class Listener : public AnyServiceListUpdateListener {
public:
    Listener(const char* name, std::vector<std::string>& calls) : m_name(name), m_calls(calls) {}
    void backgroundServiceListUpdate(BackgroundServiceListUpdateType type, NetworkType networkType) override {
        m_calls.push_back(m_name + " " + std::to_string(type) + " " + std::to_string(networkType));
    }

private:
    std::string m_name;
    // Shared by the listeners of a test, so the order of its entries is the order of calls across
    // them; it must outlive them.
    std::vector<std::string>& m_calls;
};

TEST(ServiceListUpdatePublisher, CallsEachListenerOnceInOrder) {
    std::vector<std::string> calls;
    Listener a("a", calls), b("b", calls), c("c", calls);
    ServiceListUpdatePublisher publisher;
    ASSERT_TRUE(publisher.initialise());
    EXPECT_TRUE(publisher.registerListener(&a));
    EXPECT_TRUE(publisher.registerListener(&b));
    // A listener already registered is refused and keeps its first place, so the update below
    // reaches it once.
    EXPECT_FALSE(publisher.registerListener(&a));
    EXPECT_TRUE(publisher.registerListener(&c));
    publisher.backgroundServiceListUpdate(static_cast<BackgroundServiceListUpdateType>(3), NETWORK_TERRESTRIAL);
    EXPECT_EQ((std::vector<std::string>{"a 3 17", "b 3 17", "c 3 17"}), calls);

    calls.clear();
    EXPECT_TRUE(publisher.deregisterListener(&a));
    // The second removal finds nothing to remove and answers false.
    EXPECT_FALSE(publisher.deregisterListener(&a));
    publisher.backgroundServiceListUpdate(static_cast<BackgroundServiceListUpdateType>(0), NETWORK_TERRESTRIAL);
    EXPECT_EQ((std::vector<std::string>{"b 0 17", "c 0 17"}), calls);
    AnyServiceListUpdatePublisher& face = publisher;
    EXPECT_TRUE(face.deregisterListener(&c));
    EXPECT_TRUE(face.registerListener(&a));
    calls.clear();
    publisher.backgroundServiceListUpdate(static_cast<BackgroundServiceListUpdateType>(0), NETWORK_DVB_C);
    // Registering again puts a at the end, behind b, not back in its old first place.
    EXPECT_EQ((std::vector<std::string>{"b 0 4", "a 0 4"}), calls);
}

}  // namespace

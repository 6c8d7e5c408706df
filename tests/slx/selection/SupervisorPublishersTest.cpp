// The two publishers a service supervisor owns: what it presents (the service information update)
// and its delivery system (the network type). Each listener once, in registration order, at most
// sixteen; deregistration removes it; without listeners nothing happens.
#include "slx/selection/ServiceInfoUpdatePublisher.h"
#include "slx/selection/ServiceNetworkTypePublisher.h"
#include "slx/tables/MultiLanguageComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace supervisorpublisherstest {

namespace {

using Log = std::vector<std::string>;

class InfoListener : public AnyServiceInfoUpdateListener {
public:
    InfoListener(Log& log, int id) : m_log(log), m_id(id) {}
    void serviceInfoUpdate(int source, DecoderSet set, unsigned videoPid, unsigned videoType, unsigned pcrPid, const MultiLanguageComponent&,
                           const MultiLanguageComponent&, const MultiLanguageComponent&) override {
        m_log.push_back(std::to_string(m_id) + ":" + std::to_string(source) + "," + std::to_string(static_cast<int>(set)) + "," +
                        std::to_string(videoPid) + "," + std::to_string(videoType) + "," + std::to_string(pcrPid));
    }

private:
    Log& m_log;
    int m_id;
};

class TypeListener : public AnyServiceNetworkTypeListener {
public:
    TypeListener(Log& log, int id) : m_log(log), m_id(id) {}
    bool setNetworkType(NetworkType type) override {
        m_log.push_back(std::to_string(m_id) + ":" + std::to_string(static_cast<int>(type)));
        return true;
    }

private:
    Log& m_log;
    int m_id;
};

struct InfoCase {
    typedef ServiceInfoUpdatePublisher Publisher;
    typedef InfoListener Listener;
    static void raise(Publisher& p) {
        MultiLanguageComponent none;
        p.serviceInfoUpdate(1, DECODER_SET_MAIN, 0x100, 2, 0x101, none, none, none);
    }
    static std::string heard(int id) { return std::to_string(id) + ":1,0,256,2,257"; }
};

struct TypeCase {
    typedef ServiceNetworkTypePublisher Publisher;
    typedef TypeListener Listener;
    static void raise(Publisher& p) { p.setNetworkType(NETWORK_DVB_T2); }
    static std::string heard(int id) { return std::to_string(id) + ":" + std::to_string(static_cast<int>(NETWORK_DVB_T2)); }
};

template <class Case>
class SupervisorPublisher : public ::testing::Test {};

typedef ::testing::Types<InfoCase, TypeCase> Cases;
TYPED_TEST_SUITE(SupervisorPublisher, Cases);

TYPED_TEST(SupervisorPublisher, RegistrationOrderDuplicatesDeregistrationAndNone) {
    typename TypeParam::Publisher publisher;
    Log log;
    typename TypeParam::Listener first(log, 1), second(log, 2), third(log, 3);
    TypeParam::raise(publisher);
    EXPECT_TRUE(log.empty());

    publisher.registerListener(second);
    publisher.registerListener(first);
    publisher.registerListener(second);  // already there: still called once
    publisher.registerListener(third);
    TypeParam::raise(publisher);
    EXPECT_EQ((Log{TypeParam::heard(2), TypeParam::heard(1), TypeParam::heard(3)}), log);

    log.clear();
    publisher.deregisterListener(second);
    publisher.deregisterListener(second);  // no longer there: nothing changes
    publisher.registerListener(second);    // comes back last
    TypeParam::raise(publisher);
    EXPECT_EQ((Log{TypeParam::heard(1), TypeParam::heard(3), TypeParam::heard(2)}), log);
}

TYPED_TEST(SupervisorPublisher, TakesAtMostSixteenListeners) {
    typename TypeParam::Publisher publisher;
    Log log;
    std::vector<std::unique_ptr<typename TypeParam::Listener>> listeners;
    for (int i = 0; i < 17; ++i) {
        listeners.emplace_back(new typename TypeParam::Listener(log, i));
        publisher.registerListener(*listeners.back());
    }
    TypeParam::raise(publisher);
    ASSERT_EQ(16u, log.size());
    EXPECT_EQ(TypeParam::heard(15), log.back());
}

}  // namespace

}  // namespace supervisorpublisherstest

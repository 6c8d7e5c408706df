// The resource arbitrator and the base manager with counting managers: registration at a level,
// requests counted per level, clients served completely or not at all, most important first,
// suspend() and resume() at the changes, resets only of devices nobody takes, device order.
#include "slx/av/ResourceArbitrator.h"
#include "tests/slx/av/ResourceTestClients.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace resourcearbitratortest {

using resourcetest::Client;
using resourcetest::CountingManager;
using resourcetest::Proxy;

// Drives a ResourceArbitrator through counting managers and clients, and reads the outcome from
// the device number in each Proxy, the clients' suspend and resume counters, and the managers'
// logs. addProxy() registers the client if its level is free and raises a pending count; devices
// change hands in processRequests(), which is why each test calls it after adding or removing
// proxies. Level 0 is the most important. Proxies are taken out of their manager before they go
// out of scope. logged() looks for an exact entry such as "reset0", anywhere in the log.
bool logged(const CountingManager& m, const std::string& entry) {
    return std::find(m.log.begin(), m.log.end(), entry) != m.log.end();
}

// Registration: a second client of a level takes the place only while the first has no request.
struct RegistrationCase {
    const char* what;
    // The proxy is added but processRequests() has not run, so the request is counted without
    // being granted.
    bool firstHasPending;
    // The proxy is added and processRequests() has run for the first client before the second
    // tries to register.
    bool firstHasCommitted;
    bool firstDeregistered;
    // Expected result; when true, the first client must no longer be registered, as a level holds
    // one client.
    bool secondRegisters;
};

class Registration : public ::testing::TestWithParam<RegistrationCase> {};

TEST_P(Registration, SecondClientOfALevel) {
    const RegistrationCase& c = GetParam();
    ResourceArbitrator arbitrator;
    CountingManager manager(arbitrator, 1);
    Client first(1, "Teletext"), second(1, "MHEG");
    arbitrator.registerResourceClient(first);
    ASSERT_TRUE(arbitrator.isRegistered(first));
    Proxy p;
    // A committed request starts as a pending one, so both cases need the proxy.
    if (c.firstHasPending || c.firstHasCommitted) {
        ASSERT_TRUE(manager.addProxy(p, first));
    }
    if (c.firstHasCommitted) arbitrator.processRequests(first);
    if (c.firstDeregistered) arbitrator.deregisterResourceClient(first);
    arbitrator.registerResourceClient(second);
    EXPECT_EQ(c.secondRegisters, arbitrator.isRegistered(second)) << c.what;
    // The first client stays only if the second was refused and nobody deregistered the first. For
    // the pending case this is !false && !false, so it must still be registered; in the replaced
    // case secondRegisters is true and it must be gone.
    EXPECT_EQ(!c.secondRegisters && !c.firstDeregistered, arbitrator.isRegistered(first)) << c.what;
    if (c.firstHasPending || c.firstHasCommitted) manager.removeProxy(p);
}

// The flags stand in the order pending, committed, deregistered, second registers. The fourth row
// shows that deregistering frees the level even while a committed request exists.
INSTANTIATE_TEST_SUITE_P(
    Rules, Registration,
    ::testing::Values(RegistrationCase{"first without requests is replaced", false, false, false, true},
                      RegistrationCase{"first with a pending request keeps the level", true, false, false, false},
                      RegistrationCase{"first with a committed request keeps the level", false, true, false, false},
                      RegistrationCase{"a deregistered first leaves the level free", false, true, true, true},
                      RegistrationCase{"a deregistered first without requests", false, false, true, true}));

TEST(ResourceArbitrator, RegisteringTwiceChangesNothingAndLevelsAboveThreeAreIgnored) {
    ResourceArbitrator arbitrator;
    CountingManager manager(arbitrator, 1);
    Client ui(0, "UI"), odd(4, "odd");
    Proxy p;
    // This already registers the client, so the call below is the second registration; a record
    // started afresh would lose the count of 1.
    ASSERT_TRUE(manager.addProxy(p, ui));
    arbitrator.registerResourceClient(ui);
    EXPECT_EQ(1u, arbitrator.pendingRequests(0, 0)) << "the record was not reset";
    arbitrator.registerResourceClient(odd);
    EXPECT_FALSE(arbitrator.isRegistered(odd));
    // A client without a registration counts as suspended.
    EXPECT_TRUE(arbitrator.isSuspended(odd));
    manager.removeProxy(p);
}

// A client that cannot register keeps its proxy without a device, and its request is not counted
// for the level's registered client.
TEST(ResourceArbitrator, RequestOfAClientThatCannotRegisterIsNotCounted) {
    ResourceArbitrator arbitrator;
    CountingManager osd(arbitrator, 1), other(arbitrator, 1);
    Client teletext(1, "Teletext"), mheg(1, "MHEG");
    Proxy t, m;
    ASSERT_TRUE(osd.addProxy(t, teletext));
    ASSERT_TRUE(other.addProxy(m, mheg)) << "the record at this manager is free";
    EXPECT_FALSE(arbitrator.isRegistered(mheg));
    // The arguments are level and manager index: `other` was built second, so it has index 1. The
    // proxy is recorded there, yet the level's count stays 0 because the level belongs to the
    // teletext client.
    EXPECT_EQ(0u, arbitrator.pendingRequests(1, 1));
    arbitrator.processRequests(mheg);
    EXPECT_EQ(0, mheg.resumes);
    EXPECT_EQ(-1, m.device);
    arbitrator.processRequests(teletext);
    EXPECT_EQ(0, t.device);
    EXPECT_EQ(-1, m.device) << "teletext's arbitration serves only what teletext asked for";

    // Once the first holds no requests, the second's next request registers it.
    other.removeProxy(m);
    osd.removeProxy(t);
    // Settles the removal, so that the first client holds neither a pending nor a committed
    // request and the level can pass on.
    arbitrator.processRequests(teletext);
    Proxy m2;
    ASSERT_TRUE(other.addProxy(m2, mheg));
    EXPECT_TRUE(arbitrator.isRegistered(mheg));
    arbitrator.processRequests(mheg);
    EXPECT_EQ(0, m2.device);
    EXPECT_EQ(1, mheg.resumes);
    other.removeProxy(m2);
}

TEST(ResourceArbitrator, MoreImportantRequestSuspendsAndItsReleaseResumesWithoutReset) {
    ResourceArbitrator arbitrator;
    CountingManager osd(arbitrator, 1);
    Client ui(0, "UI"), subtitles(2, "Subtitle");
    Proxy s;
    ASSERT_TRUE(osd.addProxy(s, subtitles));
    arbitrator.processRequests(subtitles);
    EXPECT_EQ(0, s.device);
    EXPECT_EQ(1, subtitles.resumes) << "the first grant resumes";

    // On the heap so that it can be destroyed before the next processRequests(), which then has to
    // work without the removed proxy.
    Proxy* u = new Proxy;
    ASSERT_TRUE(osd.addProxy(*u, ui));
    arbitrator.processRequests(ui);
    EXPECT_EQ(-1, s.device);
    EXPECT_EQ(0, u->device);
    EXPECT_EQ(1, subtitles.suspends);
    EXPECT_EQ(1, ui.resumes);

    osd.removeProxy(*u);
    delete u;
    // Drops the earlier entries so that the check for "reset0" sees the handover alone.
    osd.log.clear();
    arbitrator.processRequests(ui);
    EXPECT_EQ(0, s.device);
    EXPECT_EQ(2, subtitles.resumes);
    EXPECT_EQ(1, ui.suspends) << "giving up the last request suspends";
    EXPECT_FALSE(logged(osd, "reset0")) << "the plane is handed on, not cleared";
    osd.removeProxy(s);
}

TEST(ResourceArbitrator, ClientServedCompletelyOrNotAtAll) {
    ResourceArbitrator arbitrator;
    CountingManager osd(arbitrator, 1), video(arbitrator, 1);
    Client ui(0, "UI"), mheg(1, "MHEG");
    Proxy uiVideo, mhegOsd, mhegVideo;
    ASSERT_TRUE(video.addProxy(uiVideo, ui));
    arbitrator.processRequests(ui);
    ASSERT_TRUE(osd.addProxy(mhegOsd, mheg));
    ASSERT_TRUE(video.addProxy(mhegVideo, mheg));
    // Both requests are in place before this call, so they are judged as one set: the plane is
    // free, but the video device is held at level 0.
    arbitrator.processRequests(mheg);
    EXPECT_TRUE(arbitrator.isSuspended(mheg));
    EXPECT_EQ(-1, mhegOsd.device) << "the free plane is not given: the video does not fit";
    EXPECT_EQ(-1, mhegVideo.device);
    EXPECT_EQ(0, mheg.resumes);

    video.removeProxy(uiVideo);
    // Run for the client that gave up the device, yet it also serves the waiting one. Two devices
    // arrive with a single resume().
    arbitrator.processRequests(ui);
    EXPECT_EQ(0, mhegOsd.device);
    EXPECT_EQ(0, mhegVideo.device);
    EXPECT_EQ(1, mheg.resumes);
    osd.removeProxy(mhegOsd);
    video.removeProxy(mhegVideo);
}

TEST(ResourceArbitrator, FreedDeviceIsResetWhenNobodyTakesIt) {
    ResourceArbitrator arbitrator;
    CountingManager osd(arbitrator, 1);
    Client images(3, "Images");
    Proxy* p = new Proxy;
    ASSERT_TRUE(osd.addProxy(*p, images));
    arbitrator.processRequests(images);
    osd.removeProxy(*p);
    delete p;
    osd.log.clear();
    arbitrator.processRequests(images);
    EXPECT_EQ(1, images.suspends);
    // Comparing the whole log also proves that no "clear" is issued for the proxy that is already
    // gone.
    EXPECT_EQ(std::vector<std::string>{"reset0"}, osd.log);
    osd.log.clear();
    arbitrator.processRequests(images);
    EXPECT_TRUE(osd.log.empty()) << "a device is reset once";
}

TEST(ResourceArbitrator, TwoDevicesFollowPriorityOrderAndTheTopGoesToFront) {
    ResourceArbitrator arbitrator;
    CountingManager osd(arbitrator, 2);
    Client ui(0, "UI"), subtitles(2, "Subtitle");
    Proxy s, u;
    ASSERT_TRUE(osd.addProxy(s, subtitles));
    arbitrator.processRequests(subtitles);
    EXPECT_EQ(0, s.device);
    EXPECT_TRUE(logged(osd, "front0"));
    ASSERT_TRUE(osd.addProxy(u, ui));
    osd.log.clear();
    arbitrator.processRequests(ui);
    // The newcomer gets the free device 1 rather than taking device 0 from the less important
    // client. Importance shows in the order instead: device 1 has position 0, the front, and
    // device 0 position 1.
    EXPECT_EQ(1, u.device);
    EXPECT_EQ(0, s.device) << "both fit";
    EXPECT_EQ(0u, osd.deviceOrder(1));
    EXPECT_EQ(1u, osd.deviceOrder(0));
    EXPECT_EQ("front1", osd.log.back()) << "the UI's plane in front";
    EXPECT_EQ(&ui, osd.getHighestPriorityClient());
    osd.removeProxy(u);
    osd.removeProxy(s);
}

TEST(ResourceArbitrator, ProxiesBeyondCapacityAndOfAnotherClientAreRefused) {
    ResourceArbitrator arbitrator;
    CountingManager one(arbitrator, 1);
    Client a(1, "Teletext"), b(1, "MHEG");
    Proxy p1, p2, p3;
    EXPECT_TRUE(one.addProxy(p1, a));
    EXPECT_FALSE(one.addProxy(p2, a)) << "a second proxy at a capacity-1 manager";
    EXPECT_FALSE(one.addProxy(p3, b)) << "the level's record is another client's";
    EXPECT_EQ(1u, one.getClientProxyCount(a));
    // The two refused proxies left the count at the one accepted request.
    EXPECT_EQ(1u, arbitrator.pendingRequests(1, 0));
    one.removeProxy(p2);
    EXPECT_EQ(1u, arbitrator.pendingRequests(1, 0)) << "an unrecorded proxy removes nothing";
    one.removeProxy(p1);
    EXPECT_EQ(0u, arbitrator.pendingRequests(1, 0));
    EXPECT_EQ(nullptr, one.getClient(1));
}

TEST(ResourceArbitrator, ManagerTableHoldsNineAndClosesGaps) {
    ResourceArbitrator arbitrator;
    // Declared after the arbitrator, so the managers are destroyed while it still exists.
    std::vector<std::unique_ptr<CountingManager>> managers;
    for (int i = 0; i < 10; ++i) managers.emplace_back(new CountingManager(arbitrator, 1));
    EXPECT_EQ(9u, arbitrator.managerCount());
    unsigned index = 0;
    // Indices 0 to 8 are taken by the first nine managers; the tenth was built but got no place in
    // the table.
    EXPECT_FALSE(arbitrator.queryManagerIndex(*managers[9], index));

    Client ui(0, "UI");
    Proxy p;
    ASSERT_TRUE(managers[5]->addProxy(p, ui));
    EXPECT_EQ(1u, arbitrator.pendingRequests(0, 5));
    // Destroying a manager takes it out of the table, and those behind it move down one place:
    // index 5 becomes 4, and the last slot, 8, must be left with no counts.
    managers[2].reset();
    ASSERT_TRUE(arbitrator.queryManagerIndex(*managers[5], index));
    EXPECT_EQ(4u, index);
    EXPECT_EQ(1u, arbitrator.pendingRequests(0, 4)) << "the counts move with their manager";
    EXPECT_EQ(0u, arbitrator.pendingRequests(0, 8));
    managers[5]->removeProxy(p);
}

}  // namespace resourcearbitratortest

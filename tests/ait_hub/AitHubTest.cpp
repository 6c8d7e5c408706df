// The AIT hub over a double of the broadcast: acquisition after a channel change, the PMT without
// AIT, versions, the section watchdog, the result timer, clients, and the queue that never drops a
// channel change while sections pile up.
#include "ait_hub/AitHub.h"
#include "ait_hub/ApplicationParser.h"
#include "tests/ait_hub/AitTestSections.h"
#include "tests/ait_hub/FakeAitBroadcast.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace {

using namespace aittest;
using aittest::FakeBroadcast;
using aittest::pmtWithAit;

struct Update {
    bool complete;
    unsigned version;
    unsigned applications;
};

class RecordingClient : public AnyAitClient {
public:
    void aitUpdated(const CountedPointerOfAitSubtable& subtable, bool complete) override {
        std::unique_lock<std::mutex> lock(mutex);
        updates.push_back({complete, subtable.isNull() ? 0xFFFF : subtable->version(),
                           subtable.isNull() ? 0 : subtable->applicationCount()});
        held.wait(lock, [this] { return !hold; });
    }
    size_t count() {
        std::lock_guard<std::mutex> lock(mutex);
        return updates.size();
    }
    Update last() {
        std::lock_guard<std::mutex> lock(mutex);
        return updates.back();
    }
    void setHold(bool on) {
        std::lock_guard<std::mutex> lock(mutex);
        hold = on;
        held.notify_all();
    }
    std::mutex mutex;
    std::condition_variable held;
    bool hold = false;
    std::vector<Update> updates;
};

const unsigned kHubAitPid = 0x1BBF;

class AitHubTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(hub.initialise());
        ASSERT_TRUE(hub.registerForUpdates(client));
        ASSERT_TRUE(testsupport::waitFor([&] { return client.count() == 1; }));
        EXPECT_FALSE(client.last().complete);
    }
    // Channel 1 (service 4352) running, its PMT naming aitPid.
    void tuneTo(int channel, unsigned aitPid) {
        AitChannelChangeCallback(channel, 0, ait::kChangeBegun, &hub);
        AitChannelChangeCallback(channel, 0, ait::kServiceRunning, &hub);
        ASSERT_TRUE(testsupport::waitFor([&] { return broadcast.registered(); }));
        Bytes pmt = pmtWithAit(unsigned(4351 + channel), aitPid);
        PMTChangedCallback(4351 + channel, pmt.data(), unsigned(pmt.size()), 0, &hub);
    }
    Bytes section(unsigned version, unsigned number = 0, unsigned last = 0, unsigned app = 0x65) {
        return aitWithApplications(version, number, last, application(0x180, app, ait::kAutostart, location("index.html")));
    }
    void deliver(const Bytes& s, unsigned pid = kHubAitPid) {
        ASSERT_TRUE(testsupport::waitFor([&] { return broadcast.deliver(pid, s); }));
    }

    FakeBroadcast broadcast;
    AitHub hub{broadcast};
    RecordingClient client;
};

TEST_F(AitHubTest, aCompleteAitOfTheRunningServiceIsReportedOnceAndANewVersionReplacesIt) {
    tuneTo(1, kHubAitPid);
    ASSERT_TRUE(testsupport::waitFor([&] { return broadcast.openPid() == kHubAitPid; }));
    deliver(section(1, 1, 1, 0x66));
    deliver(section(1, 0, 1));
    ASSERT_TRUE(testsupport::waitFor([&] { return client.count() == 2; }));
    EXPECT_TRUE(client.last().complete);
    EXPECT_EQ(1u, client.last().version);
    EXPECT_EQ(2u, client.last().applications);
    // The same version again, a test application and a section of another PID change nothing.
    deliver(section(1, 0, 1));
    deliver(aitSection(2, 0, 0, {}, true, application(1, 1, 1, {}), 0x8010));
    deliver(section(2), 0x1BC1);
    deliver(section(2, 0, 0, 0x77));
    ASSERT_TRUE(testsupport::waitFor([&] { return client.count() == 3; }));
    EXPECT_EQ(2u, client.last().version);
    EXPECT_EQ(1u, client.last().applications);
    ASSERT_FALSE(hub.currentSubtable().isNull());
    EXPECT_EQ(0x77u, (*hub.currentSubtable()->begin()).applicationID());
    EXPECT_EQ(0u, hub.sectionManager().buffersInUse());
}

// A tuner's lock before any service runs (the receiver's first tuning, a scan) registers for its
// PMTs; the service then selected on it takes the registration over, and its AIT is found.
TEST_F(AitHubTest, aRegistrationMadeAtALockBeforeAnyServiceIsTakenOverByTheService) {
    TunerStatusCallback(0, ait::kLockSucceeded, &hub);
    ASSERT_TRUE(testsupport::waitFor([&] { return broadcast.registered(); }));
    tuneTo(1, kHubAitPid);
    ASSERT_TRUE(testsupport::waitFor([&] { return broadcast.requestCount() == 1; }));
    // Another tuner's lock first, then a service on tuner 0: nothing is left on tuner 1.
    AitChannelChangeCallback(0, 0, ait::kChangeBegun, &hub);
    TunerStatusCallback(1, ait::kLockSucceeded, &hub);
    tuneTo(2, kHubAitPid);
    ASSERT_TRUE(testsupport::waitFor([&] { return broadcast.requestCount() == 2; }));
    std::lock_guard<std::mutex> lock(broadcast.mutex);
    EXPECT_EQ(std::set<int>{0}, broadcast.pmtTuners);
}

TEST_F(AitHubTest, aServiceWithoutAitIsReportedAsNone) {
    tuneTo(1, 8192);
    ASSERT_TRUE(testsupport::waitFor([&] { return client.count() == 2; }));
    EXPECT_FALSE(client.last().complete);
    EXPECT_EQ(8192u, hub.aitPid());
}

TEST_F(AitHubTest, aChangeWithoutResultIsReportedWhenTheResultTimerFiresAndALaterAitStill) {
    AitChannelChangeCallback(1, 0, ait::kChangeBegun, &hub);
    ASSERT_TRUE(testsupport::waitFor([&] { return client.count() == 2; }));
    EXPECT_FALSE(client.last().complete);
    AitChannelChangeCallback(1, 0, ait::kServiceRunning, &hub);
    ASSERT_TRUE(testsupport::waitFor([&] { return broadcast.registered(); }));
    Bytes pmt = pmtWithAit(4352, kHubAitPid);
    PMTChangedCallback(4352, pmt.data(), unsigned(pmt.size()), 0, &hub);
    ASSERT_TRUE(testsupport::waitFor([&] { return broadcast.openPid() == kHubAitPid; }));
    deliver(section(4));
    ASSERT_TRUE(testsupport::waitFor([&] { return client.count() == 3; }));
    EXPECT_TRUE(client.last().complete);
}

TEST_F(AitHubTest, aFilterWithoutSectionsIsRequestedAgain) {
    tuneTo(1, kHubAitPid);
    ASSERT_TRUE(testsupport::waitFor([&] { return broadcast.requestCount() >= 3; }));
    EXPECT_EQ(kHubAitPid, broadcast.openPid());
    deliver(section(1));
    ASSERT_TRUE(testsupport::waitFor([&] { return client.count() == 2; }));
}

TEST_F(AitHubTest, clientsAreListedOnceAndAnUnlistedOneGetsNothing) {
    EXPECT_FALSE(hub.registerForUpdates(client));
    RecordingClient other;
    EXPECT_FALSE(hub.requestAitUpdate(other));
    EXPECT_TRUE(hub.requestAitUpdate(client));
    ASSERT_TRUE(testsupport::waitFor([&] { return client.count() == 2; }));
    EXPECT_TRUE(hub.deregisterFromUpdates(client));
    EXPECT_FALSE(hub.deregisterFromUpdates(client));
    EXPECT_FALSE(hub.requestAitUpdate(client));
}

// A client that takes itself and another off the list while it is told: the walk goes on over its
// copy and tells no one who has left.
class LeavingClient : public AnyAitClient {
public:
    LeavingClient(AitHub& h, AnyAitClient& o) : hub(h), other(o) {}
    void aitUpdated(const CountedPointerOfAitSubtable&, bool complete) override {
        if (!complete) return;
        hub.deregisterFromUpdates(*this);
        hub.deregisterFromUpdates(other);
        ++told;
    }
    AitHub& hub;
    AnyAitClient& other;
    std::atomic<int> told{0};
};

TEST_F(AitHubTest, aClientLeavingDuringTheWalkEndsItsUpdates) {
    RecordingClient last;
    LeavingClient leaving(hub, last);
    ASSERT_TRUE(hub.registerForUpdates(leaving));
    ASSERT_TRUE(hub.registerForUpdates(last));
    ASSERT_TRUE(testsupport::waitFor([&] { return last.count() == 1; }));
    tuneTo(1, kHubAitPid);
    ASSERT_TRUE(testsupport::waitFor([&] { return broadcast.openPid() == kHubAitPid; }));
    deliver(section(1));
    ASSERT_TRUE(testsupport::waitFor([&] { return client.count() == 2; }));
    EXPECT_EQ(1, leaving.told.load());
    EXPECT_EQ(1u, last.count());
}

// The hub is held inside a client while sections take every buffer; the channel change, the new
// PMT and the new service's AIT behind them still arrive, and the hub ends on the new service.
TEST_F(AitHubTest, sectionsPilingUpNeverLoseAChannelChange) {
    tuneTo(1, kHubAitPid);
    ASSERT_TRUE(testsupport::waitFor([&] { return broadcast.openPid() == kHubAitPid; }));
    client.setHold(true);
    deliver(section(1));
    ASSERT_TRUE(testsupport::waitFor([&] { return client.count() == 2; }));
    unsigned lent = 0;
    while (broadcast.deliver(kHubAitPid, section(1))) ++lent;
    EXPECT_EQ(SectionManager::kBuffers - 1, lent);  // the held section keeps its buffer
    AitChannelChangeCallback(2, 0, ait::kChangeBegun, &hub);
    AitChannelChangeCallback(2, 0, ait::kServiceRunning, &hub);
    client.setHold(false);
    ASSERT_TRUE(testsupport::waitFor([&] { return hub.currentServiceId() == 4353 && broadcast.registered(); }));
    Bytes pmt = pmtWithAit(4353, 0x1BC1);
    PMTChangedCallback(4353, pmt.data(), unsigned(pmt.size()), 0, &hub);
    ASSERT_TRUE(testsupport::waitFor([&] { return broadcast.openPid() == 0x1BC1; }));
    deliver(section(7, 0, 0, 0x77), 0x1BC1);
    ASSERT_TRUE(testsupport::waitFor([&] { return client.count() >= 3 && client.last().version == 7; }));
    EXPECT_TRUE(client.last().complete);
    EXPECT_EQ(0u, hub.sectionManager().buffersInUse());
}

// The hub is held in a client while two sections wait in its queue: shutting down releases them
// with their messages (the leak check of the ASan build watches) and withdraws the listeners.
TEST(AitHubShutdown, sectionsStillQueuedAreReleased) {
    FakeBroadcast broadcast;
    RecordingClient client;
    std::unique_ptr<AitHub> hub(createAitHubInstance(broadcast));
    ASSERT_TRUE(hub->initialise());
    client.setHold(true);
    ASSERT_TRUE(hub->registerForUpdates(client));
    ASSERT_TRUE(testsupport::waitFor([&] { return client.count() == 1; }));
    SectionManager& manager = hub->sectionManager();
    unsigned char* a = HBB_DVB_requestBufferCallback(&manager, 100);
    unsigned char* b = HBB_DVB_requestBufferCallback(&manager, 1024);
    EXPECT_EQ(nullptr, HBB_DVB_requestBufferCallback(&manager, 1025));
    ASSERT_TRUE(a && b);
    Bytes s = aitSection(1, 0, 0);
    std::memcpy(a, s.data(), s.size());
    std::memcpy(b, s.data(), s.size());
    hub->sectionReady(0x1BBF, a);
    hub->sectionReady(0x1BBF, b);
    EXPECT_EQ(2u, manager.buffersInUse());
    client.setHold(false);
    hub.reset();
    EXPECT_EQ(nullptr, broadcast.hub);
}

}  // namespace

// The internet monitor over adapters of the test's own: the chain of checks, when observers are
// told (changes, forced checks, periodic checks moved on by the test instead of waited for), the
// IP settings that count as a change, dropped requests while a check runs, and the log posts.
#include "network/InternetMonitor.h"

#include "network/IPSettingsPublisher.h"
#include "network/InternetMonitorInterface.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The porting layer as the test sets it; a connection test may be held until released.
class FakeNet : public AnyInternetIF, public AnyIPInfoIF {
public:
    // Atomic because the test sets them while the monitor's thread reads them without the lock. By
    // default all are true, so a check runs through to the connection test.
    std::atomic<bool> enabled{true}, link{true}, ip{true}, reachable{true};
    int ping(const quolt::String&, int) const override { return 0; }
    int doSpeedTest(const quolt::String& url, unsigned timeout, const quolt::String& agent) const override {
        std::lock_guard<std::mutex> hold(m_lock);
        speedTests.push_back(std::string(url.charArray()) + " " + std::to_string(timeout) + " " + agent.charArray());
        return 1000;
    }
    bool checkInternetConnection(const quolt::String& url, unsigned timeout, const quolt::String& agent) const override {
        std::unique_lock<std::mutex> hold(m_lock);
        checks.push_back(std::string(url.charArray()) + " " + std::to_string(timeout) + " " + agent.charArray());
        // Counted and announced before the wait below, so once waitChecking(1) returns, the
        // calling thread is known to be inside this method.
        ++m_checking;
        m_changed.notify_all();
        // Waiting gives up m_lock, which lets the test call release() meanwhile. Without a hold
        // the condition is true at once. The answer is read only after the wait, so the value of
        // reachable at release time counts.
        m_changed.wait(hold, [this] { return !m_hold; });
        return reachable;
    }
    int getNetworkTimeOffset() override { return 7; }
    void postConnectivityLog(const quolt::String& text) const override { log("connectivity", text); }
    void postChannelInfoLog(const quolt::String& text) const override { log("channel", text); }
    void postPortalUrlLog(const quolt::String& text) const override { log("portal", text); }
    void postExtendedTvLog(const quolt::String& text) const override { log("extended", text); }
    bool isLinkUp() const override { return link; }
    bool isInterfaceEnabled() const override { return enabled; }
    bool isIPSet() const override { return ip; }

    void hold() {
        std::lock_guard<std::mutex> h(m_lock);
        m_hold = true;
    }
    void release() {
        std::lock_guard<std::mutex> h(m_lock);
        m_hold = false;
        m_changed.notify_all();
    }
    // m_checking is never set back, so n counts from the start of the test, not from the last
    // hold().
    bool waitChecking(int n) {
        std::unique_lock<std::mutex> h(m_lock);
        return m_changed.wait_for(h, std::chrono::seconds(20), [&] { return m_checking >= n; });
    }
    bool waitLogs(size_t n) {
        std::unique_lock<std::mutex> h(m_lock);
        return m_changed.wait_for(h, std::chrono::seconds(20), [&] { return logs.size() >= n; });
    }

    // Tests read these directly, without the lock, so no check or post may be running at that
    // moment: waitChecks or waitLogs comes first.
    mutable std::vector<std::string> checks, speedTests, logs;

private:
    void log(const char* kind, const quolt::String& text) const {
        std::lock_guard<std::mutex> h(m_lock);
        // A null text is logged as empty, since appending a null pointer to a std::string is
        // undefined.
        logs.push_back(std::string(kind) + ":" + (text.charArray() != nullptr ? text.charArray() : ""));
        m_changed.notify_all();
    }
    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    mutable int m_checking = 0;
    bool m_hold = false;
};

// Has no wait of its own. Tests wait for checksDone() to rise and then read the count at once,
// which relies on observers being told before that counter goes up.
class RecordingObserver : public AnyInternetMonitorEventsObserver {
public:
    void internetStatusUpdatedEvent(const InternetParams& status) override {
        std::lock_guard<std::mutex> hold(m_lock);
        told.push_back(status);
    }
    size_t count() {
        std::lock_guard<std::mutex> hold(m_lock);
        return told.size();
    }
    // Needs at least one stored status, as back() on an empty vector is undefined; the step table
    // asks only when told is above 0.
    InternetParams last() {
        std::lock_guard<std::mutex> hold(m_lock);
        return told.back();
    }

private:
    std::mutex m_lock;
    std::vector<InternetParams> told;
};

// Turns a status into text that can be compared: one digit per flag in the order interface, link,
// address, connection, then value1. An unreachable server with all else in place gives "1110/0".
std::string flags(const InternetParams& p) {
    std::string out;
    for (uint8_t f : p.flags) out += f ? '1' : '0';
    return out + "/" + std::to_string(p.value1);
}

class InternetMonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_publisher.initialize());
        // The one fake is passed twice, once for each of the two interfaces it implements.
        m_monitor.reset(new InternetMonitor(m_net, m_net));
        ASSERT_TRUE(m_monitor->initialise(m_publisher));
        ASSERT_TRUE(m_monitor->attach(m_observer));
        EXPECT_FALSE(m_monitor->attach(m_observer));
    }
    void TearDown() override {
        // A failed ASSERT between hold() and release() would leave the monitor's thread waiting
        // inside the fake, so it is let go before the monitor is destroyed.
        m_net.release();
        m_monitor.reset();
    }

    // Waits for the thread to finish `more` further checks.
    bool waitChecks(unsigned target) {
        // The target is an absolute value of checksDone(), not a number of further checks: callers
        // read the counter before they start a check and pass that value plus 1. 2000 polls of 10
        // ms give up after about 20 s.
        for (int i = 0; i < 2000; ++i) {
            if (m_monitor->checksDone() >= target) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // One periodic check: the 15-minute wait moved on.
    void periodic() {
        // Read before the check is triggered, or a quick check could finish first and the wait
        // would be for one that never comes. A failed ASSERT here leaves only this helper, and the
        // calling test goes on.
        unsigned before = m_monitor->checksDone();
        ASSERT_TRUE(m_monitor->expirePeriodicWait());
        ASSERT_TRUE(waitChecks(before + 1));
    }
    void forced(bool speedTest = false) {
        unsigned before = m_monitor->checksDone();
        // Gives no result, so a dropped request shows only when waitChecks runs out of time.
        m_monitor->forceUpdate(speedTest);
        ASSERT_TRUE(waitChecks(before + 1));
    }

    // The fake, the publisher and the observer are declared before the monitor that uses them, and
    // so are destroyed after it.
    FakeNet m_net;
    IPSettingsPublisher m_publisher;
    RecordingObserver m_observer;
    std::unique_ptr<InternetMonitor> m_monitor;
};

TEST_F(InternetMonitorTest, WhenObserversAreTold) {
    struct Step {
        const char* name;
        bool enabled, link, ip, reachable;
        bool force;
        const char* status;
        // A running total over all steps, not the number for this step.
        size_t told;
    };
    // Each step starts from the status the one before it left, so the order matters. The second
    // has link, address and server all good and still gives "0000/0", because nothing past the
    // missing interface counts. It is told only because it is forced; the first has the same
    // status and stays silent.
    const Step steps[] = {
        {"no interface, periodic, as before: nobody told", false, false, false, false, false, "0000/0", 0},
        {"no interface, forced: told all false", false, true, true, true, true, "0000/0", 1},
        {"the chain stops at the missing address", true, true, false, true, true, "1100/0", 2},
        {"a connection restored on a periodic check is told", true, true, true, true, false, "1111/1", 3},
        {"the same again, periodic: nobody told", true, true, true, true, false, "1111/1", 3},
        {"the same again, forced: told", true, true, true, true, true, "1111/1", 4},
        {"unreachable on a periodic check: told", true, true, true, false, false, "1110/0", 5},
        {"no link: IP and connection not asked", true, false, true, true, false, "1000/0", 6},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // No check is running between two steps, so the four values change together as far as the
        // monitor can see.
        m_net.enabled = s.enabled;
        m_net.link = s.link;
        m_net.ip = s.ip;
        m_net.reachable = s.reachable;
        if (s.force) {
            forced();
        } else {
            periodic();
        }
        InternetParams now;
        m_monitor->getCurrentStatus(now);
        EXPECT_EQ(s.status, flags(now));
        EXPECT_EQ(s.told, m_observer.count());
        if (s.told > 0) EXPECT_EQ(s.status, flags(m_observer.last()));
    }
    // The connection test ran only where the chain reached it, with the defaults of the portal.
    ASSERT_FALSE(m_net.checks.empty());
    quolt::String url, agent;
    m_monitor->getDefaultConnectionTestUrl(url);
    m_monitor->getDefaultUserAgent(agent);
    EXPECT_EQ(std::string(url.charArray()) + " 15 " + agent.charArray(), m_net.checks.front());
    // Four of the eight steps have interface, link and address in place: the three with "1111/1"
    // and the one with "1110/0".
    EXPECT_EQ(4u, m_net.checks.size());
    EXPECT_TRUE(m_net.speedTests.empty());
}

// The control API's face passes every operation to the monitor: the test addresses and user agent
// its own checks then use, the defaults, and the checks and queries that run at once on the
// caller's thread (the adapter answers them).
TEST_F(InternetMonitorTest, TheControlInterfacePassesEachOperationOn) {
    InternetMonitorInterface face(*m_monitor);
    quolt::String text;
    face.getDefaultUserAgent(text);
    EXPECT_STREQ("HbbTV/1.1.1 (; Pradik; KT41; 1.0; 1.0) NetFront/4.1", text.charArray());
    face.getDefaultConnectionTestUrl(text);
    EXPECT_NE(nullptr, std::strstr(text.charArray(), "/assets/2kb.txt")) << text.charArray();
    face.getDefaultSpeedTestUrl(text);
    EXPECT_NE(nullptr, std::strstr(text.charArray(), "/allow/speedtest.ashx")) << text.charArray();

    EXPECT_TRUE(face.setInternetConnectionTestParams("http://portal.test/page", "agent two"));
    EXPECT_TRUE(face.setSpeedTestParams("http://portal.test/speed", "agent three"));
    const size_t checksBefore = m_net.checks.size();
    // The new parameters are seen only in a check that the monitor makes itself, and true asks for
    // the speed test as well.
    forced(true);
    ASSERT_GT(m_net.checks.size(), checksBefore);
    // rfind with position 0 tests for a prefix only. The space at the end makes sure the whole URL
    // matched and not just its beginning.
    EXPECT_EQ(0u, m_net.checks.back().rfind("http://portal.test/page ", 0)) << m_net.checks.back();
    EXPECT_NE(std::string::npos, m_net.checks.back().find(" agent three")) << "the last user agent set serves both";
    ASSERT_EQ(1u, m_net.speedTests.size());
    EXPECT_EQ(0u, m_net.speedTests[0].rfind("http://portal.test/speed ", 0)) << m_net.speedTests[0];

    // At once, with the caller's own arguments.
    EXPECT_EQ(7, face.getNetworkTimeOffset());
    EXPECT_TRUE(face.checkInternetConnection("http://other.test/", 3, "caller"));
    // Needs no wait: the call runs on this thread and has recorded its arguments by the time it
    // returns.
    EXPECT_EQ("http://other.test/ 3 caller", m_net.checks.back());
    m_net.reachable = false;
    EXPECT_FALSE(face.checkInternetConnection("http://other.test/", 3, "caller"));
    EXPECT_EQ(1000, face.doSpeedTest("http://other.test/speed", 9, "caller"));
    EXPECT_EQ("http://other.test/speed 9 caller", m_net.speedTests.back());
    struct Interface {
        bool enabled, link, ip;
    } cases[] = {{true, true, true}, {true, false, false}, {false, false, false}, {true, true, false}};
    // No check is triggered here, so the answers come straight from the adapter. The rows tell the
    // three queries apart: the second separates interface from link, the fourth link from address.
    for (const Interface& c : cases) {
        m_net.enabled = c.enabled;
        m_net.link = c.link;
        m_net.ip = c.ip;
        EXPECT_EQ(c.enabled, face.isInterfaceEnabled());
        EXPECT_EQ(c.link, face.isLinkUp());
        EXPECT_EQ(c.ip, face.isIPSet());
    }
}

TEST_F(InternetMonitorTest, ASpeedTestRunsOnlyWhenAskedAndConnected) {
    m_monitor->setSpeedTestParams("http://portal.test/speed", "agent one");
    forced(true);
    ASSERT_EQ(1u, m_net.speedTests.size());
    EXPECT_EQ("http://portal.test/speed 15 agent one", m_net.speedTests[0]);
    // The connection is good but no speed test is asked for; after that one is asked for but the
    // server is unreachable. The count stays at 1 both times.
    forced(false);
    EXPECT_EQ(1u, m_net.speedTests.size());
    m_net.reachable = false;
    forced(true);
    EXPECT_EQ(1u, m_net.speedTests.size());
}

TEST_F(InternetMonitorTest, ASecondForcedUpdateWhileACheckRunsIsDropped) {
    m_net.hold();
    unsigned before = m_monitor->checksDone();
    m_monitor->forceUpdate(false);
    // Without this wait the first request might still be in the queue, and the second would then
    // be the one dropped.
    ASSERT_TRUE(m_net.waitChecking(1));  // the thread is inside the connection test
    m_monitor->forceUpdate(false);        // queued: the one place of the queue
    m_monitor->forceUpdate(false);        // dropped
    UString text("dropped too");
    m_monitor->postConnectivityLog(text);
    m_net.release();
    // Two checks finish: the held one and the queued one.
    ASSERT_TRUE(waitChecks(before + 2));
    // Acts as a marker behind whatever was still queued. The status has not changed, so it tells
    // nobody and the observer's count stays at 2; a third forced check would have made it 3.
    periodic();
    EXPECT_EQ(before + 3, m_monitor->checksDone());
    EXPECT_EQ(2u, m_observer.count());
    EXPECT_TRUE(m_net.logs.empty());
}

TEST_F(InternetMonitorTest, RealChangesOfIPSettingsForceOneCheck) {
    IPParams wired;
    wired.device = 0;
    wired.ipAddress = 0x0302010A;
    wired.defaultGateway = 0x0102010A;
    IPParams direct;
    direct.device = 2;
    direct.ipAddress = 0x0502010A;
    struct Step {
        const char* name;
        IPParams settings;
        bool counts;
        uint32_t type;
    };
    // For device 0 a new gateway alone counts as a change. For device 2 only the address does, so
    // the same edit to the gateway forces no check.
    IPParams gateway = wired;
    gateway.defaultGateway = 0xFE02010A;
    IPParams directGateway = direct;
    directGateway.defaultGateway = 0x0102010A;
    IPParams directAddress = direct;
    directAddress.ipAddress = 0x0602010A;
    IPParams unknown;
    unknown.device = 3;
    // Each row is judged against what earlier rows left for the same device. The type belongs to
    // the last device whose settings counted: 1 for device 0, 3 for device 2. Device 3 changes
    // nothing, so the type stays 3.
    const Step steps[] = {
        {"first wired settings", wired, true, 1},
        {"the same again", wired, false, 1},
        {"a changed gateway", gateway, true, 1},
        {"WiFi Direct's first address", direct, true, 3},
        {"WiFi Direct, another gateway only", directGateway, false, 3},
        {"WiFi Direct, another address", directAddress, true, 3},
        {"no device", unknown, false, 3},
    };
    size_t told = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        unsigned before = m_monitor->checksDone();
        // Published directly, with no IP settings monitor involved; the monitor under test gets it
        // through the publisher given to initialise().
        m_publisher.ipSettingsUpdated(s.settings);
        if (s.counts) {
            ASSERT_TRUE(waitChecks(before + 1));
            ++told;
        } else {
            // A periodic check behind it tells nobody: had the settings forced one, it would.
            periodic();
        }
        EXPECT_EQ(told, m_observer.count());
        InternetParams now;
        m_monitor->getCurrentStatus(now);
        EXPECT_EQ(s.type, now.value1);
    }
}

TEST_F(InternetMonitorTest, LogPostsReachTheAdapterOnTheMonitorsThread) {
    UString texts[] = {UString("one"), UString("two"), UString("three"), UString("f\xc3\xbcr")};
    m_monitor->postConnectivityLog(texts[0]);
    // Each post is awaited before the next, because the queue has a single place and a post made
    // while it is taken is dropped.
    ASSERT_TRUE(m_net.waitLogs(1));
    m_monitor->postChannelInfoLog(texts[1]);
    ASSERT_TRUE(m_net.waitLogs(2));
    m_monitor->postPortalUrlLog(texts[2]);
    ASSERT_TRUE(m_net.waitLogs(3));
    m_monitor->postExtendedTvLog(texts[3]);
    ASSERT_TRUE(m_net.waitLogs(4));
    // The last text holds a two-byte UTF-8 character, which has to arrive unchanged.
    EXPECT_EQ((std::vector<std::string>{"connectivity:one", "channel:two", "portal:three", "extended:f\xc3\xbcr"}), m_net.logs);
    EXPECT_EQ(7, m_monitor->getNetworkTimeOffset());
    EXPECT_TRUE(m_monitor->detach(m_observer));
    EXPECT_FALSE(m_monitor->detach(m_observer));
}

// IP events, forced updates, log posts and listener registrations from four threads at once:
// quiet under ThreadSanitizer.
TEST_F(InternetMonitorTest, FourThreadsAtOnce) {
    std::atomic<bool> go{false};
    // Each thread holds at the go flag until all four exist, so their 200 turns overlap. The body
    // is copied into the thread, while go is captured by reference and must outlive the joins
    // below.
    auto spin = [&go](std::function<void(int)> body) {
        return std::thread([&go, body] {
            while (!go) std::this_thread::yield();
            for (int i = 0; i < 200; ++i) body(i);
        });
    };
    RecordingObserver extra;
    std::vector<std::thread> threads;
    threads.push_back(spin([this](int i) {
        IPParams p;
        p.device = static_cast<uint32_t>(i % 3);
        // A different address at each turn, so the settings keep changing instead of being passed
        // over as repeats.
        p.ipAddress = static_cast<uint32_t>(i);
        m_publisher.ipSettingsUpdated(p);
    }));
    threads.push_back(spin([this](int i) { m_monitor->forceUpdate(i % 2 == 0); }));
    threads.push_back(spin([this](int) {
        UString text("log");
        m_monitor->postConnectivityLog(text);
    }));
    threads.push_back(spin([this, &extra](int i) {
        // Only this thread attaches and detaches the extra observer. Its last turn, 199, is odd
        // and so detaches, which matters because the monitor outlives this local object.
        if (i % 2 == 0) {
            m_monitor->attach(extra);
        } else {
            m_monitor->detach(extra);
        }
        InternetParams status;
        m_monitor->getCurrentStatus(status);
    }));
    go = true;
    for (std::thread& t : threads) t.join();
    // The flood may still fill the queue: the periodic check goes in once there is room again,
    // and the monitor is then still answering.
    bool posted = false;
    for (int i = 0; i < 2000 && !posted; ++i) {
        // Read afresh on each try, since checks left over from the flood still raise the counter.
        // The tries end after about 20 s.
        unsigned before = m_monitor->checksDone();
        posted = m_monitor->expirePeriodicWait();
        if (posted) {
            ASSERT_TRUE(waitChecks(before + 1));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    EXPECT_TRUE(posted);
}

}  // namespace

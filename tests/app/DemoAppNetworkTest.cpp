// The menu application's network devices and internet status timer (DemoAppNetwork) over a
// recording IP settings changer and internet monitor, the viewer's preferences on the real control
// facade, and the UI timers moved by the timer service's clock: each stored configuration starts
// its device with the right addressing (two devices, configurations 0 to 3), stop reaches every
// device, and the status timer asks for a check with a speed test only while not connected.
#include "app/DemoAppNetwork.h"

#include "app/UserPreferences.h"
#include "ivra/IVRAIPSettingsChangerInterface.h"
#include "ivra/IVRAInternetMonitorInterface.h"
#include "tests/app/AppScreenRun.h"
#include "tests/app/PreferencesControl.h"
#include "tests/support/WaitFor.h"
#include "utilities/QuoltTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

std::string dottedAddress(uint32_t address) {
    return std::to_string(address & 0xFF) + "." + std::to_string(address >> 8 & 0xFF) + "." + std::to_string(address >> 16 & 0xFF) + "." +
           std::to_string(address >> 24);
}

// Notes each request as text; a device starts unless refused, and stops only once started.
class RecordingChanger : public IVRAIPSettingsChangerInterface {
public:
    bool startDevice(IPDevice device) override {
        note("start " + std::to_string(device));
        if (refusedStarts.count(device) != 0) return false;
        started.insert(device);
        return true;
    }
    bool ipStatic(const IPParams& p) override {
        note("static " + std::to_string(p.device) + " " + dottedAddress(p.ipAddress) + "/" + dottedAddress(p.subnetMask) + " via " +
             dottedAddress(p.defaultGateway) + " bcast " + dottedAddress(p.broadcastAddress) + " dns " + dottedAddress(p.dnsServer1) + "," +
             dottedAddress(p.dnsServer2));
        return true;
    }
    bool ipDynamic(IPDevice device) override { return note("dynamic " + std::to_string(device)); }
    bool ipDynamic(IPDevice device, const IPParams&) override { return note("dynamic with settings " + std::to_string(device)); }
    bool ipDisable(IPDevice device) override { return note("disable " + std::to_string(device)); }
    bool stopDevice(IPDevice device) override {
        note("stop " + std::to_string(device));
        return started.erase(device) != 0;
    }
    bool isDeviceAlive(IPDevice device) override { return started.count(device) != 0; }
    const IPParams* getIPSettings(IPDevice) const override { return &settings; }
    int getNumberOfDevices() const override { return devices; }
    bool getMACAddress(IPDevice, quolt::String&) const override { return false; }

    bool note(const std::string& call) {
        calls.push_back(call);
        return true;
    }

    int devices = 2;
    std::set<IPDevice> refusedStarts;
    std::set<IPDevice> started;
    std::vector<std::string> calls;
    IPParams settings;
};

// Answers the status the test sets and counts the checks asked for (the UI thread asks, the test
// reads).
class RecordingMonitor : public IVRAInternetMonitorInterface {
public:
    void forceUpdate(bool speedTest) override {
        std::lock_guard<std::mutex> guard(lock);
        updates.push_back(speedTest);
    }
    void getCurrentStatus(InternetParams& out) const override {
        std::lock_guard<std::mutex> guard(lock);
        ++reads;
        out = status;
    }
    // (The checks and queries that run at once are not the application's.)
    bool setSpeedTestParams(const quolt::String&, const quolt::String&) override { return true; }
    bool setInternetConnectionTestParams(const quolt::String&, const quolt::String&) override { return true; }
    void getDefaultUserAgent(quolt::String&) const override {}
    void getDefaultSpeedTestUrl(quolt::String&) const override {}
    void getDefaultConnectionTestUrl(quolt::String&) const override {}
    int getNetworkTimeOffset() override { return 0; }
    bool checkInternetConnection(const quolt::String&, unsigned int, const quolt::String&) const override { return false; }
    int doSpeedTest(const quolt::String&, unsigned int, const quolt::String&) const override { return 0; }
    bool isLinkUp() const override { return false; }
    bool isIPSet() const override { return false; }
    bool isInterfaceEnabled() const override { return false; }
    void setFlags(bool enabled, bool linkUp, bool ipSet, bool connected) {
        std::lock_guard<std::mutex> guard(lock);
        status = InternetParams();
        status.flags[InternetParams::INTERFACE_ENABLED] = enabled;
        status.flags[InternetParams::LINK_UP] = linkUp;
        status.flags[InternetParams::IP_SET] = ipSet;
        status.flags[InternetParams::CONNECTED] = connected;
        status.value1 = connected ? 1 : 0;
    }
    int statusReads() const {
        std::lock_guard<std::mutex> guard(lock);
        return reads;
    }
    std::vector<bool> forcedUpdates() const {
        std::lock_guard<std::mutex> guard(lock);
        return updates;
    }

private:
    mutable std::mutex lock;  // guards the fields below
    InternetParams status;
    mutable int reads = 0;
    std::vector<bool> updates;
};

// The timer service's clock, moved on by the test: advance() returns once every timer due by then
// has fired and the UI thread has handled the messages they posted. A sentinel timer, armed for
// the same time, fires in the same expiry pass as the timers due before it (the service fires them
// in expiry order), and a command run on the UI thread after it comes behind their messages.
class TimerClock {
public:
    bool advance(appscreen::AppScreenRun& run, unsigned ms) {
        m_fired = false;
        unsigned id = 0;
        if (!QuoltTimerCreateStarted(&TimerClock::mark, this, &id, QUOLT_TIMER_ONE_SHOT, ms)) return false;
        if (!QuoltTimerAdvance(ms) || !testsupport::waitFor([this] { return m_fired.load(); })) {
            QuoltTimerDestroy(id);
            return false;
        }
        run.run([] {});
        return true;
    }

private:
    static void mark(void* self) { static_cast<TimerClock*>(self)->m_fired = true; }
    std::atomic<bool> m_fired{false};
};

struct NetworkBox {
    NetworkBox() : preferences(control.facade) { preferences.initialise(); }
    ~NetworkBox() {
        if (run.started) run.run([this] { network.reset(); });
    }
    void make(IVRAIPSettingsChangerInterface* withChanger, IVRAInternetMonitorInterface* withMonitor) {
        run.run([&] { network.reset(new DemoAppNetwork(run.ui(), preferences, withChanger, withMonitor)); });
    }
    void store(IPDevice device, uint32_t configuration) {
        IPParams settings = preferences.getIPParams(device);
        settings.configuration = configuration;
        settings.ipAddress = (10u + device) << 24 | 10u;  // 10.0.0.(10 + device)
        settings.subnetMask = 0xFFu;
        settings.defaultGateway = 1u << 24 | 10u;
        settings.broadcastAddress = 0xFFFFFF0Au;
        settings.dnsServer1 = 2u << 24 | 10u;
        settings.dnsServer2 = 3u << 24 | 10u;
        ASSERT_TRUE(preferences.setIPParams(settings));
    }
    template <typename T>
    T onUI(std::function<T()> f) {
        T value{};
        run.run([&] { value = f(); });
        return value;
    }

    appscreen::AppScreenRun run;
    apptest::PreferencesControl control;
    UserPreferences preferences;
    std::unique_ptr<DemoAppNetwork> network;
};

}  // namespace

// Two devices by their stored configurations (device 2's static settings lie beyond the changer's
// count and stay unused); a start the changer refuses asks for no addressing; stopping reaches
// every device and stops those that run.
TEST(DemoAppNetwork, EachDeviceStartsByItsStoredConfigurationAndStops) {
    struct Case {
        uint32_t first, second;
        std::set<IPDevice> refused;
        std::vector<std::string> calls;
        int started;
    };
    const std::string static0 = "static 0 10.0.0.10/255.0.0.0 via 10.0.0.1 bcast 10.255.255.255 dns 10.0.0.2,10.0.0.3";
    const std::string static1 = "static 1 10.0.0.11/255.0.0.0 via 10.0.0.1 bcast 10.255.255.255 dns 10.0.0.2,10.0.0.3";
    const Case cases[] = {
        {IP_DYNAMIC, IP_STATIC, {}, {"start 0", "dynamic 0", "start 1", static1}, 2},
        {IP_STATIC, IP_DISABLED, {}, {"start 0", static0, "start 1", "disable 1"}, 2},
        {IP_DISABLED, IP_NOT_CONFIGURED, {}, {"start 0", "disable 0"}, 1},
        {IP_NOT_CONFIGURED, IP_DYNAMIC, {}, {"start 1", "dynamic 1"}, 1},
        {IP_NOT_CONFIGURED, IP_NOT_CONFIGURED, {}, {}, 0},
        {IP_DYNAMIC, IP_STATIC, {1}, {"start 0", "dynamic 0", "start 1"}, 1},
    };
    NetworkBox box;
    ASSERT_TRUE(box.run.started);
    box.store(2, IP_STATIC);
    for (const Case& c : cases) {
        SCOPED_TRACE("configurations " + std::to_string(c.first) + " and " + std::to_string(c.second));
        box.store(0, c.first);
        box.store(1, c.second);
        RecordingChanger changer;
        changer.refusedStarts = c.refused;
        box.make(&changer, nullptr);
        EXPECT_EQ(c.started, box.onUI<int>([&] { return box.network->startNetworkDevices(); }));
        EXPECT_EQ(c.calls, changer.calls);
        changer.calls.clear();
        EXPECT_EQ(c.started, box.onUI<int>([&] { return box.network->stopNetworkDevices(); }));
        EXPECT_EQ((std::vector<std::string>{"stop 0", "stop 1"}), changer.calls);
        EXPECT_TRUE(changer.started.empty());
        box.run.run([&] { box.network.reset(); });
    }
}

// Without a changer nothing starts or stops; without a monitor no status timer runs.
TEST(DemoAppNetwork, MissingCollaboratorsLeaveTheirPartOut) {
    NetworkBox box;
    ASSERT_TRUE(box.run.started);
    box.make(nullptr, nullptr);
    EXPECT_EQ(0, box.onUI<int>([&] { return box.network->startNetworkDevices(); }));
    EXPECT_EQ(0, box.onUI<int>([&] { return box.network->stopNetworkDevices(); }));
    EXPECT_FALSE(box.onUI<bool>([&] { return box.network->startInternetStatusTimer(); }));
    EXPECT_FALSE(box.onUI<bool>([&] { return box.network->isInternetStatusTimerArmed(); }));
}

// The status timer on the UI timers' clock: nothing before its period; at each period the status
// is read once, and only a status that is not connected asks for a check with a speed test. The
// timer runs again after each firing.
TEST(DemoAppNetwork, TheStatusTimerAsksForASpeedTestOnlyWhileNotConnected) {
    struct Step {
        const char* what;
        bool enabled, linkUp, ipSet, connected;
        std::vector<bool> forcedAfter;
    };
    const Step steps[] = {
        {"nothing up", false, false, false, false, {true}},
        {"connected", true, true, true, true, {true}},
        {"an address but no internet", true, true, true, false, {true, true}},
        {"connected again", true, true, true, true, {true, true}},
    };
    NetworkBox box;
    ASSERT_TRUE(box.run.started);
    RecordingMonitor monitor;
    TimerClock clock;
    box.make(nullptr, &monitor);
    ASSERT_TRUE(box.onUI<bool>([&] { return box.network->startInternetStatusTimer(); }));
    const unsigned period = DemoAppNetwork::INTERNET_STATUS_PERIOD_MS;
    int reads = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        monitor.setFlags(s.enabled, s.linkUp, s.ipSet, s.connected);
        // Ten seconds short of the period: the timer has not fired.
        ASSERT_TRUE(clock.advance(box.run, period - 10000));
        EXPECT_EQ(reads, monitor.statusReads());
        ASSERT_TRUE(clock.advance(box.run, 10000));
        EXPECT_EQ(++reads, monitor.statusReads());
        EXPECT_EQ(s.forcedAfter, monitor.forcedUpdates());
        EXPECT_TRUE(box.onUI<bool>([&] { return box.network->isInternetStatusTimerArmed(); }));
    }
    // Stopped, it reads nothing more.
    box.run.run([&] { box.network->stopInternetStatusTimer(); });
    ASSERT_TRUE(clock.advance(box.run, period));
    EXPECT_EQ(reads, monitor.statusReads());
}

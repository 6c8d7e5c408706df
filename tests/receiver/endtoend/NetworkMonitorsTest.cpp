// The networking glue in the running receiver, inside a network namespace the test makes as the
// simulated box's network: a veth pair whose one end is "eth0" (the other, "peer0", holds the
// lease's server and gateway 10.77.0.1, where a python web server serves the portal's two test
// paths), the stand-in DHCP client's lease file, and the carrier file. The UI application starts
// the wired device with the stored configuration; the IP settings monitor publishes the lease's
// settings, and the internet monitor reports the connection. Skipped where network namespaces
// are not allowed, as the porting layer's IP tests are.
#include "tests/porting/system/NetworkTestSupport.h"
#include "tests/receiver/ReceiverProcess.h"
#include "tests/receiver/endtoend/LeasedBoxNetwork.h"
#include "tests/receiver/endtoend/ReceiverRoot.h"
#include "tests/receiver/endtoend/StoredPreferences.h"
#include "tests/support/BoxNetworkNamespace.h"
#include "tests/support/TestRootFolder.h"

#include <fstream>

namespace {

class NetworkMonitors : public ::testing::Test {
protected:
    void SetUp() override {
        receiverroot::useStandInTools();
        root = testRootFolder();
        ASSERT_FALSE(root.empty());
        std::string skip;
        if (!m_network.make("quolt-net-" + std::to_string(getpid()), root, {}, "10.77.0.53,10.77.0.54", &skip)) {
            if (!skip.empty()) GTEST_SKIP() << skip;
            return;
        }
        m_namespace = m_network.name();
        ASSERT_TRUE(receiverroot::installPcProfiles(root));
        ASSERT_TRUE(m_server.start("netns_peer.py", {m_namespace, "http_peer.py", "--host", "10.77.0.1", "--root", root + "/www",
                                                     "--log", root + "/www.log", "--lifetime", "600"}));
        write("/sys/quolt/net/portal", "http://10.77.0.1:" + std::to_string(m_server.port()) + "\n");
        const char* levels = getenv("QUOLT_TRACE_LEVELS");
        m_hadLevels = levels != nullptr;
        m_levels = m_hadLevels ? levels : "";
        setenv("QUOLT_TRACE_LEVELS", "network/ipsettingsmonitor=3,network/internetmonitor=3,app/demoappnetwork=3", 1);
    }

    void TearDown() override {
        m_server.stop();
        if (m_hadLevels) {
            setenv("QUOLT_TRACE_LEVELS", m_levels.c_str(), 1);
        } else {
            unsetenv("QUOLT_TRACE_LEVELS");
        }
    }

    void write(const std::string& name, const std::string& content) { m_network.write(name, content); }
    std::vector<std::string> launcher() const { return m_network.launcher(); }
    static int runIp(const std::string& arguments, std::string* output = nullptr) { return BoxNetworkNamespace::runIp(arguments, output); }

    // Stores the wired device's settings among the viewer's preferences in the root's data store
    // (the preferences record of block 100, as the box keeps it), before the receiver starts.
    bool storeWiredSettings(const IPParams& wired) {
        return storedpreferences::store(root, [&](UserPreferences& preferences) { return preferences.setIPParams(wired); });
    }
    static uint32_t address(int a, int b, int c, int d) { return uint32_t(a) | uint32_t(b) << 8 | uint32_t(c) << 16 | uint32_t(d) << 24; }

    std::string root;
    LeasedBoxNetwork m_network;
    std::string m_namespace;
    PeerProcess m_server;

private:
    std::string m_levels;
    bool m_hadLevels = false;
};

TEST_F(NetworkMonitors, TheLeaseIsPublishedAndTheInternetReportedFromTheBoxNetwork) {
    ReceiverProcess receiver(root, launcher());
    ASSERT_TRUE(receiver.started());
    ReceiverOutputOnFailure dump{receiver};
    ASSERT_TRUE(receiver.waitFor("slx/startup: start-up complete\n", 90, 0)) << receiver.seen();
    for (const char* wired : {"IPSettingsMonitor and InternetMonitor", "IPSettingsPublisher (the network remote socket manager stays idle)",
                              "internet monitor events", "IVRAInternetMonitorInterface", "IVRAIPSettingsChangerInterface"}) {
        EXPECT_EQ(std::string::npos, receiver.seen().find(std::string("absent: ") + wired)) << wired;
    }
    // The stored configuration is dynamic: the lease's settings are published for device 0.
    EXPECT_TRUE(receiver.waitFor("app/demoappnetwork: network device 0 started, configuration 0 asked", 60, 0));
    ASSERT_TRUE(receiver.waitFor("network/ipsettingsmonitor: published device 0: link 1, configuration 0, 10.77.0.2/255.255.255.0 "
                                 "via 10.77.0.1, DNS 10.77.0.53 10.77.0.54",
                                 120, 0));
    // The UI application hears of them (UIIPSettingsMessage).
    EXPECT_TRUE(receiver.waitFor("app/demoappnetwork: IP settings of device 0: link 1, configuration 0, 10.77.0.2/255.255.255.0 "
                                 "via 10.77.0.1, DNS 10.77.0.53 10.77.0.54",
                                 120, 0));
    std::string addresses;
    ASSERT_EQ(0, runIp("-n " + m_namespace + " -o -4 address show eth0", &addresses));
    EXPECT_NE(std::string::npos, addresses.find("10.77.0.2/24")) << addresses;
    // Then the internet monitor checks the portal's page and the control task publishes it.
    ASSERT_TRUE(receiver.waitFor("network/internetmonitor: status: enabled 1, link 1, IP 1, connected 1, type 1 (told)", 120, 0));
    // And the UI application of the connection (UIInternetStatusMessage).
    EXPECT_TRUE(receiver.waitFor("app/demoappnetwork: internet status: connected, type 1\n", 120, 0));
    std::ifstream log(root + "/www.log");
    std::string requests((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(std::string::npos, requests.find("/assets/2kb.txt")) << requests;
    EXPECT_NE(std::string::npos, requests.find("HbbTV/1.1.1 (; Pradik; KT41; 1.0; 1.0) NetFront/4.1")) << requests;

    // The carrier goes and comes back: link down, then up, in that order, on "IPMonitor".
    size_t from = receiver.mark();
    write("/sys/class/net/eth0/carrier", "0\n");
    ASSERT_TRUE(receiver.waitFor("network/ipsettingsmonitor: published device 0: link 0", 120, from)) << receiver.seen().substr(from);
    size_t down = receiver.mark();
    // The server stops while the link is down: the next check (forced by the link's return)
    // finds no internet.
    m_server.stop();
    write("/sys/class/net/eth0/carrier", "1\n");
    ASSERT_TRUE(receiver.waitFor("network/ipsettingsmonitor: published device 0: link 1", 120, down)) << receiver.seen().substr(down);
    EXPECT_TRUE(receiver.waitFor("connected 0, type 0 (told)", 120, down)) << receiver.seen().substr(down);
    EXPECT_TRUE(receiver.waitFor("app/demoappnetwork: internet status: not connected, type 0\n", 120, down)) << receiver.seen().substr(down);
}

// The MHEG host's interaction-channel status in the receiver with the test UI (whose console command
// "diru" starts the wired device as a UI does, and asks the status): not connected until the lease
// is published, usable with it, not connected while the carrier is gone.
TEST_F(NetworkMonitors, TheInteractionChannelIsUsableWhileTheLeaseHolds) {
    ReceiverProcess receiver(root, launcher(), QUOLT_TEST_UI_RECEIVER_PROGRAM);
    ASSERT_TRUE(receiver.started());
    ReceiverOutputOnFailure dump{receiver};
    ASSERT_TRUE(receiver.waitFor("slx/startup: start-up complete\n", 90, 0)) << receiver.seen();
    auto status = [&] {
        size_t from = receiver.mark();
        receiver.type("diru ic_status\n");
        if (!receiver.waitFor("diru: ic_status ", 60, from)) return -1;
        size_t at = receiver.seen().find("diru: ic_status ", from) + 16;
        if (!receiver.waitFor("\n", 10, at)) return -1;
        return std::atoi(receiver.seen().c_str() + at);
    };
    // The monitor writes its line before the publisher tells its listeners: the status may follow
    // a moment later.
    auto becomes = [&](int wanted) {
        for (int round = 0; round < 120; ++round) {
            if (status() == wanted) return true;
            usleep(500 * 1000);
        }
        return false;
    };
    EXPECT_EQ(1, status());
    size_t from = receiver.mark();
    receiver.type("diru net_start\n");
    ASSERT_TRUE(receiver.waitFor("diru: net_start 1\n", 60, from)) << receiver.seen().substr(from);
    ASSERT_TRUE(receiver.waitFor("network/ipsettingsmonitor: published device 0: link 1, configuration 0, 10.77.0.2/", 120, from));
    EXPECT_TRUE(becomes(0));
    from = receiver.mark();
    write("/sys/class/net/eth0/carrier", "0\n");
    ASSERT_TRUE(receiver.waitFor("network/ipsettingsmonitor: published device 0: link 0", 120, from)) << receiver.seen().substr(from);
    EXPECT_TRUE(becomes(1));
    from = receiver.mark();
    write("/sys/class/net/eth0/carrier", "1\n");
    ASSERT_TRUE(receiver.waitFor("network/ipsettingsmonitor: published device 0: link 1", 120, from)) << receiver.seen().substr(from);
    EXPECT_TRUE(becomes(0));
}

// The viewer's stored settings are static: the receiver sets the stored addresses on eth0 (not
// the lease's, which the stand-in DHCP server would hand out), and publishes them for device 0.
TEST_F(NetworkMonitors, StoredStaticSettingsAreSetOnTheWiredInterface) {
    IPParams wired;
    wired.device = 0;
    wired.configuration = IP_STATIC;
    wired.ipAddress = address(10, 77, 0, 9);
    wired.subnetMask = address(255, 255, 255, 0);
    wired.defaultGateway = address(10, 77, 0, 1);
    wired.broadcastAddress = address(10, 77, 0, 255);
    wired.dnsServer1 = address(10, 77, 0, 63);
    wired.dnsServer2 = address(10, 77, 0, 64);
    ASSERT_TRUE(storeWiredSettings(wired));
    ReceiverProcess receiver(root, launcher());
    ASSERT_TRUE(receiver.started());
    ReceiverOutputOnFailure dump{receiver};
    ASSERT_TRUE(receiver.waitFor("slx/startup: start-up complete\n", 90, 0)) << receiver.seen();
    EXPECT_TRUE(receiver.waitFor("app/demoappnetwork: network device 0 started, configuration 1 asked", 60, 0));
    ASSERT_TRUE(receiver.waitFor("network/ipsettingsmonitor: published device 0: link 1, configuration 1, 10.77.0.9/255.255.255.0 "
                                 "via 10.77.0.1, DNS 10.77.0.63 10.77.0.64",
                                 120, 0));
    EXPECT_TRUE(receiver.waitFor("app/demoappnetwork: IP settings of device 0: link 1, configuration 1, 10.77.0.9/255.255.255.0 "
                                 "via 10.77.0.1, DNS 10.77.0.63 10.77.0.64",
                                 120, 0));
    std::string addresses;
    ASSERT_EQ(0, runIp("-n " + m_namespace + " -o -4 address show eth0", &addresses));
    EXPECT_NE(std::string::npos, addresses.find("10.77.0.9/24")) << addresses;
    EXPECT_EQ(std::string::npos, addresses.find("10.77.0.2/")) << "no lease taken: " << addresses;
    // The portal is reached over the static address too.
    EXPECT_TRUE(receiver.waitFor("network/internetmonitor: status: enabled 1, link 1, IP 1, connected 1, type 1 (told)", 120, 0));
}

// The viewer's stored settings switch the wired device off: the receiver starts the device and
// takes its link down at once (the porting layer flushes its addresses; the cable stays in), so
// the published record says disabled, with no address, and no lease is taken; the internet
// monitor's chain stops at the missing address.
TEST_F(NetworkMonitors, StoredDisabledSettingsKeepTheWiredInterfaceOff) {
    IPParams wired;
    wired.device = 0;
    wired.configuration = IP_DISABLED;
    ASSERT_TRUE(storeWiredSettings(wired));
    ReceiverProcess receiver(root, launcher());
    ASSERT_TRUE(receiver.started());
    ReceiverOutputOnFailure dump{receiver};
    ASSERT_TRUE(receiver.waitFor("slx/startup: start-up complete\n", 90, 0)) << receiver.seen();
    EXPECT_TRUE(receiver.waitFor("app/demoappnetwork: network device 0 started, configuration 2 asked", 60, 0));
    ASSERT_TRUE(receiver.waitFor("network/ipsettingsmonitor: published device 0: link 1, configuration 2, 0.0.0.0/0.0.0.0 via 0.0.0.0", 120, 0));
    EXPECT_TRUE(receiver.waitFor("app/demoappnetwork: IP settings of device 0: link 1, configuration 2, 0.0.0.0/", 120, 0));
    EXPECT_TRUE(receiver.waitFor("network/internetmonitor: status: enabled 1, link 1, IP 0, connected 0, type 0 (told)", 120, 0));
    std::string addresses;
    ASSERT_EQ(0, runIp("-n " + m_namespace + " -o -4 address show eth0", &addresses));
    EXPECT_EQ(std::string::npos, addresses.find("10.77.0.")) << addresses;
    EXPECT_EQ(std::string::npos, receiver.seen().find("configuration 0, 10.77.0.2/")) << "no lease taken";
}

}  // namespace

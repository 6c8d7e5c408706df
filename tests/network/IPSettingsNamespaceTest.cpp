// The IP settings monitor over the real porting layer, inside a network namespace the test makes
// as the simulated box's network (a veth pair whose one end is "eth0", the stand-in DHCP client's
// lease file, the carrier file): each configuration it is asked for reaches the interface and
// comes back through the publisher. Skipped where namespaces are not allowed, as the porting
// layer's IP tests are.
#include "network/IPSettingsMonitor.h"

#include "network/IPSettingsPublisher.h"
#include "tests/support/BoxNetworkNamespace.h"
#include "tests/support/TestRootFolder.h"
#include "utilities/CallbackMonitor.h"
#include "utilities/QuoltNetAddress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int runNamespaceIp(const std::string& arguments, std::string* output = nullptr) { return BoxNetworkNamespace::runIp(arguments, output); }

unsigned dotted(const char* text) {
    unsigned value = 0;
    quolt_aton(text, &value);
    return value;
}

// Keeps every record published, and waits for one that matches among those published since a
// mark (taken before the step whose record is awaited: a record of an earlier step can match too).
class Settings : public AnyIPSettingsListener {
public:
    void ipSettingsUpdated(const IPParams& p) override {
        std::lock_guard<std::mutex> hold(m_lock);
        m_all.push_back(p);
        m_changed.notify_all();
    }
    size_t mark() {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_all.size();
    }
    template <typename Test>
    bool waitFor(size_t from, Test test, IPParams* found = nullptr) {
        std::unique_lock<std::mutex> hold(m_lock);
        size_t seen = from;
        return m_changed.wait_for(hold, std::chrono::seconds(60), [&] {
            for (; seen < m_all.size(); ++seen) {
                if (test(m_all[seen])) {
                    if (found != nullptr) *found = m_all[seen];
                    return true;
                }
            }
            return false;
        });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<IPParams> m_all;
};

class IPSettingsNamespaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = testRootFolder();
        ASSERT_FALSE(m_root.empty());
        const char* path = getenv("PATH");
        m_path = path != nullptr ? path : "/usr/bin:/bin";
        setenv("PATH", (std::string(QUOLT_STANDIN_TOOLS) + ":" + m_path).c_str(), 1);
        std::string skip;
        if (!m_network.enter("quolt-ipmon-" + std::to_string(getpid()), m_root, &skip)) {
            ASSERT_FALSE(skip.empty());
            GTEST_SKIP() << skip;
        }
        write("/sys/quolt/net/dhcp/eth0",
              "IPADDR=10.77.0.2\nNETMASK=255.255.255.0\nBROADCAST=10.77.0.255\nGATEWAY=10.77.0.1\nDNS=10.77.0.53,10.77.0.54\n"
              "DHCPSID=10.77.0.1\nDHCPSHADDR=02:00:00:00:00:01\n");
        write("/sys/class/net/eth0/carrier", "1\n");
        zaz_ip_set_pauses(0, 20, 5, 5);
        ASSERT_TRUE(m_callbacks.initialise("IPMonitor", 16, 8192, 1));
        m_monitor.reset(new IPSettingsMonitor(m_callbacks));
        ASSERT_TRUE(m_publisher.initialize());
        ASSERT_TRUE(m_monitor->init(m_publisher));
        ASSERT_TRUE(m_callbacks.run());
        ASSERT_TRUE(m_publisher.registerListener(&m_settings));
    }

    void TearDown() override {
        m_monitor.reset();
        // The module's threads end inside the namespace before the test thread leaves it.
        zaz_ip_shutdown();
        zaz_ip_set_pauses(2000, 1500, 500, 300);
        m_network.leave();
        if (!m_path.empty()) setenv("PATH", m_path.c_str(), 1);
    }

    void write(const std::string& name, const std::string& content) {
        std::string full = m_root + name;
        ASSERT_EQ(0, system(("mkdir -p '" + full.substr(0, full.rfind('/')) + "'").c_str()));
        std::ofstream(full) << content;
    }

    std::string m_root, m_path;
    BoxNetworkNamespace m_network;
    CallbackMonitor m_callbacks;
    IPSettingsPublisher m_publisher;
    std::unique_ptr<IPSettingsMonitor> m_monitor;
    Settings m_settings;
};

TEST_F(IPSettingsNamespaceTest, EachConfigurationReachesTheInterfaceAndIsPublished) {
    ASSERT_TRUE(m_monitor->startDevice(0));
    EXPECT_EQ(IP_DISABLED, m_monitor->getIPSettings(0)->configuration);

    // Dynamic: the lease.
    size_t from = m_settings.mark();
    ASSERT_TRUE(m_monitor->ipDynamic(0));
    IPParams got;
    ASSERT_TRUE(m_settings.waitFor(from, [](const IPParams& p) { return p.configuration == IP_DYNAMIC && p.ipAddress != 0; }, &got));
    EXPECT_EQ(0u, got.device);
    EXPECT_EQ(1u, got.status);
    EXPECT_EQ(dotted("10.77.0.2"), got.ipAddress);
    EXPECT_EQ(dotted("255.255.255.0"), got.subnetMask);
    EXPECT_EQ(dotted("10.77.0.1"), got.defaultGateway);
    EXPECT_EQ(dotted("10.77.0.53"), got.dnsServer1);
    EXPECT_EQ(dotted("10.77.0.54"), got.dnsServer2);
    std::string shown;
    ASSERT_EQ(0, runNamespaceIp("-o -4 address show eth0", &shown));
    EXPECT_NE(std::string::npos, shown.find("10.77.0.2/24")) << shown;

    // Static: the addresses asked for.
    IPParams wanted;
    wanted.device = 0;
    wanted.ipAddress = dotted("10.77.0.9");
    wanted.subnetMask = dotted("255.255.255.0");
    wanted.defaultGateway = dotted("10.77.0.1");
    wanted.broadcastAddress = dotted("10.77.0.255");
    wanted.dnsServer1 = dotted("10.77.0.53");
    wanted.dnsServer2 = dotted("10.77.0.54");
    from = m_settings.mark();
    ASSERT_TRUE(m_monitor->ipStatic(wanted));
    ASSERT_TRUE(m_settings.waitFor(
        from, [&](const IPParams& p) { return p.configuration == IP_STATIC && p.ipAddress == wanted.ipAddress; }, &got));
    EXPECT_EQ(wanted.defaultGateway, got.defaultGateway);
    ASSERT_EQ(0, runNamespaceIp("-o -4 address show eth0", &shown));
    EXPECT_NE(std::string::npos, shown.find("10.77.0.9/24")) << shown;

    // Disabled: the link is taken down (its addresses flushed), and the record the porting layer reports then has no
    // address and no configuration (which the UI shows as "Disabled" too).
    from = m_settings.mark();
    ASSERT_TRUE(m_monitor->ipDisable(0));
    ASSERT_TRUE(m_settings.waitFor(
        from, [](const IPParams& p) { return (p.configuration == IP_NOT_CONFIGURED || p.configuration == IP_DISABLED) && p.ipAddress == 0; },
        &got));
    EXPECT_EQ(0, ZAZ_IPIsIPSet());
    ASSERT_EQ(0, runNamespaceIp("-o -4 address show eth0", &shown));
    EXPECT_EQ(std::string::npos, shown.find("10.77.0.9")) << shown;

    quolt::String mac;
    EXPECT_TRUE(m_monitor->getMACAddress(0, mac));
    EXPECT_EQ(17u, mac.length());
    EXPECT_TRUE(m_monitor->stopDevice(0));
    EXPECT_EQ(IP_NOT_CONFIGURED, m_monitor->getIPSettings(0)->configuration);
}

}  // namespace

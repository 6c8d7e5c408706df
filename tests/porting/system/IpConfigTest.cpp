// IP configuration and the link monitor. The configuration sequences (static, DHCP through the
// stand-in dhcpcd, link down, a lost and found cable seen by the routing socket) run in a
// network namespace the test makes, with a veth pair whose one end is "eth0"; where the system
// allows no namespaces they are skipped. The link read from the carrier file, the handler slots
// and the records run anywhere: they change no interface.
#include "porting/system/zaz_ip.h"
#include "porting/system/zaz_settings.h"
#include "porting/system/zaz_system_command.h"

#include "PortingTestSupport.h"
#include "tests/support/BoxNetworkNamespace.h"
#include "profile/ProfileAccessors.h"

#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

// What the handlers and the test menu were told, in the order they were told.
struct Event {
    int who;  // handler number, or 0 for the test menu
    void* userData;
    ZAZ_IPParams info;
};

class Events {
public:
    static Events& instance() {
        static Events events;
        return events;
    }

    void add(int who, void* userData, const ZAZ_IPParams* info) {
        std::lock_guard<std::mutex> hold(m_lock);
        m_events.push_back(Event{who, userData, *info});
        m_changed.notify_all();
    }

    // Waits until there are at least count events; a copy of them. The bound is generous: one
    // step runs several tools, which on a loaded machine under the sanitizers takes many seconds.
    std::vector<Event> waitFor(size_t count) {
        std::unique_lock<std::mutex> hold(m_lock);
        m_changed.wait_for(hold, std::chrono::seconds(120), [&] { return m_events.size() >= count; });
        return m_events;
    }

    std::vector<Event> all() {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_events;
    }

    void clear() {
        std::lock_guard<std::mutex> hold(m_lock);
        m_events.clear();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Event> m_events;
};

template <int N>
void handler(void* userData, const ZAZ_IPParams* info) {
    Events::instance().add(N, userData, info);
}

void testMenu(const ZAZ_IPParams* info) { Events::instance().add(0, nullptr, info); }

ZAZ_IPParams staticParams() {
    ZAZ_IPParams params;
    memset(&params, 0, sizeof params);
    strcpy(params.ipAddress, "10.77.0.2");
    strcpy(params.netmask, "255.255.255.0");
    strcpy(params.broadcast, "10.77.0.255");
    strcpy(params.gateway, "10.77.0.1");
    strcpy(params.nameServer1, "10.77.0.53");
    strcpy(params.nameServer2, "10.77.0.54");
    return params;
}

::testing::AssertionResult infoIs(const ZAZ_IPParams& info, int link, int state, const char* address) {
    if (info.link == link && info.state == state && strcmp(info.ipAddress, address) == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "link " << info.link << " state " << info.state << " address '"
                                         << info.ipAddress << "', expected link " << link << " state " << state
                                         << " address '" << address << "'";
}

class IpRootTest : public PortingRootTest {
protected:
    void SetUp() override {
        PortingRootTest::SetUp();
        zaz_ip_set_pauses(0, 20, 5, 5);
        setCarrier(true);
        Events::instance().clear();
        Profile_SetCustomerName("quolt");
    }

    void TearDown() override {
        zaz_ip_shutdown();
        zaz_ip_set_pauses(2000, 1500, 500, 300);
        Profile_SetCustomerName("");
        PortingRootTest::TearDown();
    }

    // Registers the handlers once the first pass is over (waiting up to two minutes: on a loaded
    // machine under the sanitizers the first pass can take many seconds), then has the record
    // reported to them once: the first report is the same however the threads were scheduled.
    void registerAndReport(ZAZ_IPHandle record, const char* name, std::initializer_list<ZAZ_IPEventHandler> handlers) {
        for (int i = 0; i < 12000 && zaz_ip_passes() == 0; ++i) usleep(10000);
        ASSERT_NE(0u, zaz_ip_passes());
        for (ZAZ_IPEventHandler h : handlers) ASSERT_EQ(1, ZAZ_IPReg(record, h));
        Events::instance().clear();
        zazTestMenuRegister(name, nullptr);
    }

    void setCarrier(bool on) { writeFile("/sys/class/net/eth0/carrier", on ? "1\n" : "0\n"); }

    bool toolCalled(const std::string& line) const {
        for (const std::string& call : toolCalls()) {
            if (call == line) return true;
        }
        return false;
    }
};

// ---- Anywhere: the carrier file, the records and the handler slots -----------------------------

TEST_F(IpRootTest, CarrierFileGivesTheLinkAndChangesReachTheHandlers) {
    int cookie = 0;
    ZAZ_IPHandle record = ZAZ_IPOpen("quolt0", &cookie);  // no such interface: nothing is changed
    ASSERT_NE(nullptr, record);
    registerAndReport(record, "quolt0", {handler<1>, handler<2>});

    // A report the opened record to both handlers, in slot order.
    std::vector<Event> events = Events::instance().waitFor(2);
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ(1, events[0].who);
    EXPECT_EQ(2, events[1].who);
    EXPECT_EQ(&cookie, events[0].userData);
    EXPECT_TRUE(infoIs(events[0].info, 1, ZAZ_IP_STATE_NONE, ""));
    EXPECT_STREQ("quolt0", events[0].info.interfaceName);
    EXPECT_EQ(1, ZAZ_IPIsDeviceAlive(record));
    EXPECT_EQ(1, ZAZ_IPIsLinkUp());

    setCarrier(false);
    EXPECT_EQ(0, ZAZ_IPIsDeviceAlive(record));
    EXPECT_EQ(0, ZAZ_IPIsLinkUp());
    EXPECT_EQ(0, ZAZ_IPIsIPSet());

    // The test menu's registration wakes the task: the lost link goes to the test menu and the
    // handlers, slot after slot.
    Events::instance().clear();
    zazTestMenuRegister("quolt0", testMenu);
    events = Events::instance().waitFor(7);
    std::vector<int> order;
    for (const Event& event : events) order.push_back(event.who);
    EXPECT_EQ((std::vector<int>{0, 1, 0, 2, 0, 0, 0}), order);
    for (const Event& event : events) EXPECT_TRUE(infoIs(event.info, 0, ZAZ_IP_STATE_NONE, ""));
    zazTestMenuDeregister();
    EXPECT_EQ(1, ZAZ_IPClose(record));
    EXPECT_EQ(0, ZAZ_IPClose(record));
}

// Five handler slots: a sixth handler is refused and never called.
TEST_F(IpRootTest, SixthHandlerIsRefused) {
    ZAZ_IPHandle record = ZAZ_IPOpen("quolt0", nullptr);
    ASSERT_NE(nullptr, record);
    registerAndReport(record, "quolt0", {handler<1>, handler<2>, handler<3>, handler<1>, handler<4>, handler<5>});
    testing::internal::CaptureStdout();
    EXPECT_EQ(0, ZAZ_IPReg(record, handler<6>));
    EXPECT_EQ(0, ZAZ_IPReg(record, nullptr));
    EXPECT_EQ(0, ZAZ_IPReg(nullptr, handler<6>));
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, printed.find("No free handler slot"));
    EXPECT_NE(std::string::npos, printed.find("Inappropriate handler params"));

    std::vector<Event> events = Events::instance().waitFor(5);
    std::vector<int> order;
    for (const Event& event : events) order.push_back(event.who);
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5}), order);

    // A freed slot takes the handler.
    EXPECT_EQ(1, ZAZ_IPDereg(record, handler<3>));
    EXPECT_EQ(1, ZAZ_IPReg(record, handler<6>));
    Events::instance().clear();
    zazTestMenuRegister("quolt0", nullptr);
    events = Events::instance().waitFor(5);
    order.clear();
    for (const Event& event : events) order.push_back(event.who);
    EXPECT_EQ((std::vector<int>{1, 2, 6, 4, 5}), order);
}

TEST_F(IpRootTest, RecordsAreSharedByNameAndLimitedToThree) {
    EXPECT_EQ(nullptr, ZAZ_IPOpen(nullptr, nullptr));
    EXPECT_EQ(nullptr, ZAZ_IPOpen("", nullptr));
    ZAZ_IPHandle first = ZAZ_IPOpen("quolt0", nullptr);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, ZAZ_IPOpen("quolt0", nullptr));
    EXPECT_NE(nullptr, ZAZ_IPOpen("quolt1", nullptr));
    EXPECT_NE(nullptr, ZAZ_IPOpen("quolt2", nullptr));
    testing::internal::CaptureStdout();
    EXPECT_EQ(nullptr, ZAZ_IPOpen("quolt3", nullptr));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("Failed to open interface."));

    EXPECT_EQ(1, ZAZ_IPClose(first));
    EXPECT_EQ(0, ZAZ_IPStatic(first, nullptr));
    ZAZ_IPParams params = staticParams();
    EXPECT_EQ(0, ZAZ_IPStatic(first, &params));
    EXPECT_EQ(0, ZAZ_IPDynamic(first));
    EXPECT_EQ(0, ZAZ_IPBringLinkDown(first));
    EXPECT_EQ(0, ZAZ_IPBringLinkUp(first));
    EXPECT_EQ(0, ZAZ_IPReg(first, handler<1>));
    char mac[ZAZ_IP_MAC_TEXT_SIZE];
    EXPECT_EQ(0, ZAZ_IPGetMACAddress(first, mac));
}

// The wireless link is what the middleware says, whatever the wired carrier.
TEST_F(IpRootTest, WirelessLinkIsSetByTheMiddleware) {
    ZAZ_IPHandle record = ZAZ_IPOpen("eth1", nullptr);
    ASSERT_NE(nullptr, record);
    registerAndReport(record, "eth1", {handler<1>});
    std::vector<Event> events = Events::instance().waitFor(1);
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(0, events[0].info.link);

    ZAZ_SetWiFiLinkStatus(record, 1);
    events = Events::instance().waitFor(2);
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ(1, events[1].info.link);
    EXPECT_STREQ("eth1", events[1].info.interfaceName);
    setCarrier(false);
    EXPECT_EQ(1, ZAZ_IPIsDeviceAlive(record));
}

// The command line the system shows for a process ("" while it has none).
std::string commandLineOf(pid_t pid) {
    std::string text;
    FILE* file = fopen(("/proc/" + std::to_string(pid) + "/cmdline").c_str(), "r");
    if (file == nullptr) return text;
    char piece[256];
    size_t count = fread(piece, 1, sizeof piece, file);
    fclose(file);
    text.assign(piece, count);
    return text;
}

// Starts a "sleep 30" whose name is name. It returns once the system shows the new command line:
// a spawn returns as soon as the program is replaced, while the command line is set a moment
// later, and a process without one is not recognised as a DHCP client.
pid_t startNamed(const char* name) {
    const char* argv[] = {name, "30", nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, "/bin/sleep", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return -1;
    for (int i = 0; i < 12000 && commandLineOf(pid).find(name) != 0; ++i) usleep(10000);
    return pid;
}

// Switching DHCP detection off stops the first record's DHCP client, and only a DHCP client.
TEST_F(IpRootTest, DhcpDetectionOffStopsTheClientOfTheFirstRecord) {
    ZAZ_IPHandle record = ZAZ_IPOpen("quolt0", nullptr);
    ASSERT_NE(nullptr, record);
    pid_t client = startNamed("dhcpcd");
    pid_t other = startNamed("sleep");
    ASSERT_GT(client, 0);
    ASSERT_GT(other, 0);

    writeFile("/tmp/dhcpcd-quolt0.pid", std::to_string(client) + "\n");
    setDHCPDetectionState(0);
    int status = 0;
    ASSERT_EQ(client, waitpid(client, &status, 0));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_FALSE(exists("/tmp/dhcpcd-quolt0.pid"));

    writeFile("/tmp/dhcpcd-quolt0.pid", std::to_string(other) + "\n");
    setDHCPDetectionState(0);
    EXPECT_EQ(0, waitpid(other, &status, WNOHANG));
    EXPECT_FALSE(exists("/tmp/dhcpcd-quolt0.pid"));
    kill(other, SIGKILL);
    waitpid(other, &status, 0);
    setDHCPDetectionState(1);
}

// ---- In a network namespace of the test's own ---------------------------------------------------

int runIp(const std::string& arguments, std::string* output = nullptr) { return BoxNetworkNamespace::runIp(arguments, output); }

class IpNamespaceTest : public IpRootTest {
protected:
    void SetUp() override {
        IpRootTest::SetUp();
        std::string skip;
        if (!m_network.enter("quolt-ip-" + std::to_string(getpid()), path(""), &skip)) {
            ASSERT_FALSE(skip.empty());
            GTEST_SKIP() << skip;
        }
    }

    void TearDown() override {
        // The module's threads end inside the namespace before the test thread leaves it.
        zaz_ip_shutdown();
        m_network.leave();
        IpRootTest::TearDown();
    }

    BoxNetworkNamespace m_network;
};

// The system helpers that change interfaces and routes go through the same namespace guard as
// the IP module: outside the namespace named as the box's they change nothing.
TEST_F(IpNamespaceTest, SystemHelpersChangeOnlyTheBoxNamespace) {
    writeFile("/sys/quolt/net/namespace", "net:[1]\n");  // some other namespace
    char address[16] = {};
    EXPECT_FALSE(zaz_system_command_set_ip("eth0", "10.9.8.7", "255.255.255.0", nullptr));
    EXPECT_FALSE(zaz_system_command_get_ip("eth0", address));
    EXPECT_FALSE(zaz_system_command_interface_up_down("eth0", true));
    std::string output;
    ASSERT_EQ(0, runIp("-o link show eth0", &output));
    EXPECT_EQ(std::string::npos, output.find("UP")) << output;
    EXPECT_FALSE(zaz_system_command_set_gw("10.9.8.1"));
    EXPECT_FALSE(zaz_system_command_clear_gw());
    unlink(path("/sys/quolt/net/namespace").c_str());
    EXPECT_FALSE(zaz_system_command_interface_up_down("eth0", true));

    char name[128] = {};
    ASSERT_GT(readlink("/proc/thread-self/ns/net", name, sizeof name - 1), 0);
    writeFile("/sys/quolt/net/namespace", std::string(name) + "\n");
    EXPECT_TRUE(zaz_system_command_set_ip("eth0", "10.9.8.7", "255.255.255.0", nullptr));
    EXPECT_TRUE(zaz_system_command_get_ip("eth0", address));
    EXPECT_STREQ("10.9.8.7", address);
    EXPECT_TRUE(zaz_system_command_set_gw("10.9.8.1"));
    ASSERT_EQ(0, runIp("route show default", &output));
    EXPECT_NE(std::string::npos, output.find("via 10.9.8.1")) << output;
    EXPECT_TRUE(zaz_system_command_clear_gw());
    // Up and down change those flags only: multicast stays.
    ASSERT_EQ(0, runIp("link set eth0 multicast on", &output));
    EXPECT_TRUE(zaz_system_command_interface_up_down("eth0", true));
    ASSERT_EQ(0, runIp("-o link show eth0", &output));
    EXPECT_NE(std::string::npos, output.find("MULTICAST")) << output;
    EXPECT_TRUE(zaz_system_command_interface_up_down("eth0", false));
    ASSERT_EQ(0, runIp("-o link show eth0", &output));
    EXPECT_NE(std::string::npos, output.find("MULTICAST")) << output;
    EXPECT_EQ(std::string::npos, output.find(",UP")) << output;
}

TEST_F(IpNamespaceTest, StaticConfigurationThenLinkDown) {
    int cookie = 0;
    ZAZ_IPHandle record = ZAZ_IPOpen("eth0", &cookie);
    ASSERT_NE(nullptr, record);
    registerAndReport(record, "eth0", {handler<1>, handler<2>});
    std::vector<Event> events = Events::instance().waitFor(2);
    ASSERT_EQ(2u, events.size());
    EXPECT_TRUE(infoIs(events[1].info, 1, ZAZ_IP_STATE_NONE, ""));

    ZAZ_IPParams params = staticParams();
    ASSERT_EQ(1, ZAZ_IPStatic(record, &params));
    events = Events::instance().waitFor(4);
    ASSERT_EQ(4u, events.size());
    EXPECT_EQ(1, events[2].who);
    EXPECT_EQ(2, events[3].who);
    const ZAZ_IPParams& info = events[3].info;
    EXPECT_TRUE(infoIs(info, 1, ZAZ_IP_STATE_STATIC, "10.77.0.2"));
    EXPECT_STREQ("255.255.255.0", info.netmask);
    EXPECT_STREQ("10.77.0.255", info.broadcast);
    EXPECT_STREQ("10.77.0.1", info.gateway);
    EXPECT_STREQ("10.77.0.53", info.nameServer1);
    EXPECT_STREQ("10.77.0.54", info.nameServer2);
    EXPECT_STREQ("eth0", info.interfaceName);
    EXPECT_EQ(&cookie, events[3].userData);
    EXPECT_EQ("nameserver 10.77.0.53\nnameserver 10.77.0.54\n", readFile("/etc/resolv.conf"));
    std::string routes;
    ASSERT_EQ(0, runIp("route show default", &routes));
    EXPECT_NE(std::string::npos, routes.find("default via 10.77.0.1 dev eth0")) << routes;
    EXPECT_EQ(1, ZAZ_IPIsIPSet());
    EXPECT_EQ(1, ZAZ_IPIsInterfaceEnabled());

    // The hardware address, as the system's ip shows it.
    char mac[ZAZ_IP_MAC_TEXT_SIZE];
    ASSERT_EQ(1, ZAZ_IPGetMACAddress(record, mac));
    EXPECT_EQ(1, zaz_ip_GetMacAddress(mac));
    std::string link;
    ASSERT_EQ(0, runIp("link show eth0", &link));
    EXPECT_NE(std::string::npos, link.find(std::string("link/ether ") + mac)) << link << mac;
    uint8_t node[6];
    ASSERT_EQ(1, ZAZ_GetNodeIdForUUID(node));
    char nodeText[18];
    snprintf(nodeText, sizeof nodeText, "%02x:%02x:%02x:%02x:%02x:%02x", node[0], node[1], node[2], node[3], node[4],
             node[5]);
    EXPECT_STREQ(mac, nodeText);

    // Taking the link down flushes the addresses; the interface stays down (state 1) with its
    // cable in, until another request.
    ASSERT_EQ(1, ZAZ_IPBringLinkDown(record));
    events = Events::instance().waitFor(6);
    ASSERT_EQ(6u, events.size());
    EXPECT_TRUE(infoIs(events[5].info, 1, ZAZ_IP_STATE_DOWN, ""));
    EXPECT_TRUE(toolCalled("ip address flush dev eth0"));
    EXPECT_EQ(0, ZAZ_IPIsIPSet());
}

// A cable pulled and plugged again: the routing socket's link messages wake the configuration
// task (which otherwise sleeps for six minutes); the lost addresses are reported and the static
// configuration comes back with the link.
TEST_F(IpNamespaceTest, LinkMonitorReactsToCarrierChanges) {
    ZAZ_IPHandle record = ZAZ_IPOpen("eth0", nullptr);
    ASSERT_NE(nullptr, record);
    registerAndReport(record, "eth0", {handler<1>});
    ASSERT_EQ(1u, Events::instance().waitFor(1).size());
    ZAZ_IPParams params = staticParams();
    ASSERT_EQ(1, ZAZ_IPStatic(record, &params));
    std::vector<Event> events = Events::instance().waitFor(2);
    ASSERT_EQ(2u, events.size());
    ASSERT_TRUE(infoIs(events[1].info, 1, ZAZ_IP_STATE_STATIC, "10.77.0.2"));

    unsigned wakes = zaz_ip_monitor_wakes();
    setCarrier(false);
    ASSERT_EQ(0, runIp("link set peer0 down"));
    events = Events::instance().waitFor(3);
    ASSERT_EQ(3u, events.size());
    EXPECT_TRUE(infoIs(events[2].info, 0, ZAZ_IP_STATE_STATIC, ""));
    EXPECT_GT(zaz_ip_monitor_wakes(), wakes);

    wakes = zaz_ip_monitor_wakes();
    setCarrier(true);
    ASSERT_EQ(0, runIp("link set peer0 up"));
    events = Events::instance().waitFor(4);
    ASSERT_EQ(4u, events.size());
    EXPECT_TRUE(infoIs(events[3].info, 1, ZAZ_IP_STATE_STATIC, "10.77.0.2"));
    EXPECT_GT(zaz_ip_monitor_wakes(), wakes);
}

TEST_F(IpNamespaceTest, DhcpLeaseIsAppliedAndItsServerChecked) {
    // A server id and hardware address holding shell syntax reach the check as plain arguments.
    std::string injected = path("/injected");
    writeFile("/sys/quolt/net/dhcp/eth0",
              "IPADDR=10.88.0.20\nNETMASK=255.255.255.0\nBROADCAST=10.88.0.255\nGATEWAY=10.88.0.1\n"
              "DNS=10.88.0.53,10.88.0.54\nDHCPSID=10.88.0.1; touch " + injected + "\n"
              "DHCPSHADDR=$(touch " + injected + "2)\nNISDOMAIN=quolt\n");
    ZAZ_IPHandle record = ZAZ_IPOpen("eth0", nullptr);
    ASSERT_NE(nullptr, record);
    registerAndReport(record, "eth0", {handler<1>});
    ASSERT_EQ(1u, Events::instance().waitFor(1).size());

    ASSERT_EQ(1, ZAZ_IPDynamic(record));
    std::vector<Event> events = Events::instance().waitFor(2);
    ASSERT_EQ(2u, events.size());
    const ZAZ_IPParams& info = events[1].info;
    EXPECT_TRUE(infoIs(info, 1, ZAZ_IP_STATE_DHCP, "10.88.0.20"));
    EXPECT_STREQ("10.88.0.1", info.gateway);
    EXPECT_STREQ("10.88.0.53", info.nameServer1);
    EXPECT_STREQ("10.88.0.54", info.nameServer2);
    EXPECT_STREQ("255.255.255.0", info.netmask);
    EXPECT_EQ("nameserver 10.88.0.53\nnameserver 10.88.0.54\n", readFile("/etc/resolv.conf"));
    EXPECT_TRUE(toolCalled("dhcpcd -t 10 -L <root>/tmp -c <root>/etc/dhcpcd.sh -T eth0 -h QUOLT-STB"));
    EXPECT_FALSE(exists("/tmp/dhcpcd-eth0.pid"));  // the client left behind was stopped

    // The next pass asks whether the lease's server still answers.
    Events::instance().clear();
    zazTestMenuRegister("eth0", testMenu);
    events = Events::instance().waitFor(1);
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(0, events[0].who);
    EXPECT_TRUE(infoIs(events[0].info, 1, ZAZ_IP_STATE_DHCP, "10.88.0.20"));
    EXPECT_TRUE(toolCalled("check_dhcps '10.88.0.1; touch <root>/injected' '$(touch <root>/injected2)' eth0"));
    EXPECT_FALSE(exists("/injected"));
    EXPECT_FALSE(exists("/injected2"));
}

// A DHCP client that finds no server leaves the interface unconfigured (state 0, not 2); the
// request is repeated on a later pass and succeeds once a server answers.
TEST_F(IpNamespaceTest, FailedDhcpIsNotReportedAsConfigured) {
    ZAZ_IPHandle record = ZAZ_IPOpen("eth0", nullptr);
    ASSERT_NE(nullptr, record);
    registerAndReport(record, "eth0", {handler<1>});
    ASSERT_EQ(1u, Events::instance().waitFor(1).size());

    ASSERT_EQ(1, ZAZ_IPDynamic(record));
    std::vector<Event> events = Events::instance().waitFor(2);
    ASSERT_EQ(2u, events.size());
    EXPECT_TRUE(infoIs(events[1].info, 1, ZAZ_IP_STATE_NONE, ""));
    EXPECT_EQ(0, ZAZ_IPIsIPSet());

    writeFile("/sys/quolt/net/dhcp/eth0", "IPADDR=10.88.0.21\nNETMASK=255.255.255.0\nGATEWAY=10.88.0.1\n");
    zazTestMenuRegister("eth0", nullptr);
    events = Events::instance().waitFor(3);
    ASSERT_EQ(3u, events.size());
    EXPECT_TRUE(infoIs(events[2].info, 1, ZAZ_IP_STATE_DHCP, "10.88.0.21"));
}

}  // namespace

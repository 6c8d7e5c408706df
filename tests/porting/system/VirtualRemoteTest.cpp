// The virtual remote with a python phone application on 127.0.0.1: discovery, keys through the
// PC profile's virtual-remote table (KeySelect sends 1014, KeyEpg 1048), the pointer, clients
// served side by side and their time-out, the allowed client networks, and the servers' start.
// Each test ends the servers it started, so the next starts them with its own settings. The servers take ports the system chooses, so that
// test runs side by side do not meet. The servers' threads run at a low priority: on a loaded
// PC they may take a while, so the client sends one code per connection and the waits are long.
#include "tests/porting/system/KeyTestSupport.h"

#include "porting/system/ClientNetworkFilter.h"
#include "porting/system/zaz_remote_control.h"
#include "porting/system/zaz_virtual_remote.h"
#include "tests/support/ThreadsNamed.h"
#include "tests/support/WaitFor.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace virtualremotetest {

namespace {

using namespace keytest;

using testsupport::threadsNamed;

class VirtualRemoteTest : public ::testing::Test {
protected:
    void TearDown() override { zaz_virtual_remote_stop(); }

    // Starts the remote control, which starts the virtual remote, with the allowed networks.
    void start(const char* allowedNetworks = nullptr, unsigned keyTimeoutMs = 10000, unsigned pointerTimeoutMs = 30000,
               unsigned senderIntervalMs = ZAZ_VR_DISCOVERY_SENDER_INTERVAL_MS) {
        m_profiles.software().setNumber("Config/Connectivity", "Connectivity", 1);
        m_profiles.software().setNumber("Config/Connectivity/VirtualRemote", "VirtualRemote", 1);
        if (allowedNetworks != nullptr) {
            m_profiles.software().setText("Config/Connectivity/VirtualRemote", "AllowedNetworks", allowedNetworks);
        }
        m_profiles.attach();
        zaz_virtual_remote_configure(
            ZazVirtualRemoteSettings{0, 0, 0, keyTimeoutMs, pointerTimeoutMs, ZAZ_VR_DISCOVERY_DELAY_MS, senderIntervalMs});
        ASSERT_EQ(1, ZAZ_RemoteInit());
        ZAZ_RemoteRegisterKeypressFunction(KeyRecorder::callback, &m_keys);
        zaz_virtual_remote_ports(&m_discovery, &m_key, &m_pointer);
        ASSERT_NE(0, m_discovery);
        ASSERT_NE(0, m_key);
        ASSERT_NE(0, m_pointer);
    }

    std::string datagram(const std::string& text, const char* source = "127.0.0.1", const char* wait = "10") {
        return runPython("vr_client.py", {"datagram", std::to_string(m_discovery), text, source, wait});
    }

    Profiles m_profiles;
    KeyRecorder m_keys;
    uint16_t m_discovery = 0;
    uint16_t m_key = 0;
    uint16_t m_pointer = 0;
};

TEST_F(VirtualRemoteTest, DiscoveryAnswersAfterASecondNamingTheKeyPortAndNothingElse) {
    start();
    std::string answer = datagram("vr_query_tv");
    std::string expected = "answer vr_tv_query_rsp " + std::to_string(m_key) + " ";
    ASSERT_EQ(0u, answer.find(expected)) << answer;
    EXPECT_GE(atoi(answer.c_str() + expected.size()), 900) << answer;
    // Nothing but a query is answered: no datagram is sent back as it came.
    EXPECT_EQ("no answer\n", datagram("hello there", "127.0.0.1", "3"));
}

// Ten thousand datagrams that are no query hold nothing up: the query after them is answered
// (after its second), and the first thing the sender gets back is that answer, no echo.
TEST_F(VirtualRemoteTest, JunkDatagramsAreNotEchoedAndDoNotDelayTheNextQuery) {
    start();
    std::string answer = runPython("vr_client.py", {"junk", std::to_string(m_discovery), "10000"});
    std::string expected = "answer vr_tv_query_rsp " + std::to_string(m_key) + " ";
    EXPECT_EQ(0u, answer.find(expected)) << answer;
}

// A sender gets one answer an interval (here a minute, however slowly a loaded machine reads its
// queries) however many queries it sends; another sender is answered beside it.
TEST_F(VirtualRemoteTest, DiscoveryAnswersEachSenderAtMostOnceAnInterval) {
    start(nullptr, 10000, 30000, 60000);
    EXPECT_EQ("first 1 other 1\n", runPython("vr_client.py", {"burst", std::to_string(m_discovery), "50"}));
}

// Bytes that make no key code (no number) do not keep a key client, however often they come.
TEST_F(VirtualRemoteTest, StrayBytesDoNotKeepAKeyClient) {
    start(nullptr, 500);
    EXPECT_EQ("closed\n", runPython("vr_client.py", {"dribble", std::to_string(m_key), "100", "0.1"}));
}

// Four clients that keep their connections with a byte now and then (no key code, or a digit)
// take every place; a fifth, real client still gets in and its key arrives.
TEST_F(VirtualRemoteTest, TricklingClientsDoNotLockOutARealOne) {
    start(nullptr, 60000);
    for (const char* trickle : {"x", "5"}) {
        SCOPED_TRACE(trickle);
        if (*trickle == '5') {
            // Servers started anew, with none of the first round's clients.
            zaz_virtual_remote_stop();
            ZAZ_VirtualRemoteInit();
            zaz_virtual_remote_ports(nullptr, &m_key, nullptr);
        }
        int tricklers[ZAZ_VR_CLIENTS];
        for (int& fd : tricklers) {
            fd = connectTo(m_key);
            ASSERT_GE(fd, 0);
        }
        std::atomic<bool> done{false};
        std::thread sender([&] {
            while (!done) {
                for (int fd : tricklers) send(fd, trickle, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
                usleep(100000);
            }
        });
        // The tricklers hold every place once the server has read a byte of each.
        bool held = testsupport::waitFor([&] { return m_keys.keys().size() >= 2 * ZAZ_VR_CLIENTS; }, 30000);
        runPython("vr_client.py", {"key", std::to_string(m_key), "1014"});
        bool arrived = testsupport::waitFor(
            [&] {
                std::vector<ZAZ_keypressId> keys = m_keys.keys();
                return std::find(keys.begin(), keys.end(), 526) != keys.end();
            },
            30000);
        done = true;
        sender.join();
        for (int fd : tricklers) close(fd);
        EXPECT_TRUE(held);
        EXPECT_TRUE(arrived);
        m_keys.clear();
    }
}

TEST_F(VirtualRemoteTest, CodesBecomeKeysThroughTheProfilesTable) {
    start();
    const char* codes[] = {"1014", "1048", "547", "300"};
    for (size_t i = 0; i < 4; ++i) {
        runPython("vr_client.py", {"key", std::to_string(m_key), codes[i]});
        ASSERT_TRUE(m_keys.waitForCount(i + 1)) << codes[i];
    }
    // 547 is no code of the table; a value below 512 is taken modulo 256.
    EXPECT_EQ((std::vector<ZAZ_keypressId>{526, 560, ZAZ_KEY_NONE, 44}), m_keys.keys());
}

TEST_F(VirtualRemoteTest, ASilentKeyClientIsDisconnected) {
    start(nullptr, 300);
    EXPECT_EQ("closed\n", runPython("vr_client.py", {"keys", std::to_string(m_key), "127.0.0.1"}));
    EXPECT_TRUE(eventually([] { return !zaz_virtual_remote_client_connected(); }));
    // The server takes the next client.
    runPython("vr_client.py", {"key", std::to_string(m_key), "1014"});
    EXPECT_TRUE(m_keys.waitForCount(1));
}

TEST_F(VirtualRemoteTest, ClientsOutsideTheAllowedNetworksGetNothing) {
    start("127.0.0.2/32");
    EXPECT_EQ("no answer\n", datagram("vr_query_tv", "127.0.0.1", "3"));
    EXPECT_EQ("closed\n", runPython("vr_client.py", {"keys", std::to_string(m_key), "127.0.0.1", "1014"}));
    EXPECT_TRUE(m_keys.keys().empty());
    EXPECT_EQ(0u, datagram("vr_query_tv", "127.0.0.2").find("answer vr_tv_query_rsp"));
    runPython("vr_client.py", {"key", std::to_string(m_key), "1014", "127.0.0.2"});
    ASSERT_TRUE(m_keys.waitForCount(1));
    EXPECT_EQ((std::vector<ZAZ_keypressId>{526}), m_keys.keys());
}

TEST_F(VirtualRemoteTest, PointerMovesStayOnTheScreenAndTheQueueKeepsTheNewest) {
    start();
    EXPECT_EQ(300, ZAZ_GetMouseXPos());
    EXPECT_EQ(350, ZAZ_GetMouseYPos());
    runPython("vr_client.py", {"pointer", std::to_string(m_pointer), "0000-999+000"});
    EXPECT_EQ(0, ZAZ_GetMouseXPos());
    EXPECT_EQ(350, ZAZ_GetMouseYPos());
    std::vector<std::string> arguments = {"pointer", std::to_string(m_pointer)};
    for (int i = 0; i < 25; ++i) arguments.push_back("0000+001+001");
    runPython("vr_client.py", arguments);
    // Positions 1 to 25 were queued: the five oldest made room for the newest.
    std::vector<int> xs;
    for (int i = 0; i < 21; ++i) xs.push_back(ZAZ_GetMouseXPos());
    std::vector<int> expected;
    for (int x = 6; x <= 25; ++x) expected.push_back(x);
    expected.push_back(25);  // then the current position
    EXPECT_EQ(expected, xs);
}

TEST_F(VirtualRemoteTest, ASecondStartStartsNothingNew) {
    start();
    ZAZ_VirtualRemoteInit();
    uint16_t key = 0;
    zaz_virtual_remote_ports(nullptr, &key, nullptr);
    EXPECT_EQ(m_key, key);
    // Threads name themselves as they start; those of an earlier test's servers may still be
    // on their way out.
    EXPECT_TRUE(testsupport::waitFor(
        [] {
            return threadsNamed("UdpConnectionTh") == 1 && threadsNamed("TcpConnectionTh") == 1 &&
                   threadsNamed("MouseTcpConnect") == 1;
        },
        30000));
}

TEST_F(VirtualRemoteTest, AClientHalfWayThroughARecordDoesNotShutOutTheNext) {
    start(nullptr, 60000, 60000);
    // The first pointer client sends part of a record and then nothing; the first key client
    // sends nothing at all. Both keep their connections open for the whole test.
    int pointerClient = connectTo(m_pointer);
    int keyClient = connectTo(m_key);
    ASSERT_GE(pointerClient, 0);
    ASSERT_GE(keyClient, 0);
    ASSERT_EQ(4, send(pointerClient, "0000", 4, MSG_NOSIGNAL));
    runPython("vr_client.py", {"pointer", std::to_string(m_pointer), "0000+010+000"});
    EXPECT_TRUE(testsupport::waitFor([] { return ZAZ_GetMouseXPos() == 310; }, 30000));
    runPython("vr_client.py", {"key", std::to_string(m_key), "1014"});
    EXPECT_TRUE(m_keys.waitForCount(1));
    // The first pointer client's record, once whole, moves the pointer too.
    ASSERT_EQ(8, send(pointerClient, "-005+003", 8, MSG_NOSIGNAL));
    EXPECT_TRUE(testsupport::waitFor([] { return ZAZ_GetMouseYPos() == 353; }, 30000));
    EXPECT_EQ(305, ZAZ_GetMouseXPos());
    close(pointerClient);
    close(keyClient);
}

TEST_F(VirtualRemoteTest, BytesThatMakeNoWholeRecordDoNotKeepAPointerClient) {
    // One byte a second, never twelve: the client has sent no whole record for longer than the
    // time-out long before it has sent them all.
    start(nullptr, 10000, 1000);
    EXPECT_EQ("closed\n", runPython("vr_client.py", {"dribble", std::to_string(m_pointer), "11", "1"}));
}

TEST(VirtualRemoteStartTest, APortThatCannotBeTakenLeavesOnlyThatServerOut) {
    int taken = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(taken, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    ASSERT_EQ(0, bind(taken, reinterpret_cast<sockaddr*>(&address), sizeof address));
    ASSERT_EQ(0, listen(taken, 1));
    socklen_t length = sizeof address;
    getsockname(taken, reinterpret_cast<sockaddr*>(&address), &length);
    uint16_t port = ntohs(address.sin_port);
    zaz_virtual_remote_configure(ZazVirtualRemoteSettings{0, port, 0, 10000, 30000});
    testing::internal::CaptureStdout();
    EXPECT_EQ(1, ZAZ_VirtualRemoteInit());
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, output.find("cannot serve TCP port " + std::to_string(port))) << output;
    uint16_t discovery = 0, key = 0, pointer = 0;
    zaz_virtual_remote_ports(&discovery, &key, &pointer);
    EXPECT_EQ(0, key);
    EXPECT_NE(0, discovery);
    EXPECT_NE(0, pointer);
    EXPECT_TRUE(testsupport::waitFor(
        [] {
            return threadsNamed("UdpConnectionTh") == 1 && threadsNamed("MouseTcpConnect") == 1 &&
                   threadsNamed("TcpConnectionTh") == 0;
        },
        30000));
    zaz_virtual_remote_stop();
    close(taken);
}

// A stopped virtual remote starts again with the settings then in force.
TEST(VirtualRemoteStartTest, StoppedServersStartAgainWithNewSettings) {
    zaz_virtual_remote_configure(ZazVirtualRemoteSettings{0, 0, 0, 10000, 30000});
    ASSERT_EQ(1, ZAZ_VirtualRemoteInit());
    uint16_t first = 0;
    zaz_virtual_remote_ports(nullptr, &first, nullptr);
    ASSERT_NE(0, first);
    zaz_virtual_remote_stop();
    uint16_t key = 1;
    zaz_virtual_remote_ports(nullptr, &key, nullptr);
    EXPECT_EQ(0, key);
    // The stopped server's port is free again: a client finds no listener.
    int refused = connectTo(first);
    EXPECT_LT(refused, 0);
    if (refused >= 0) close(refused);
    ASSERT_EQ(1, ZAZ_VirtualRemoteInit());
    zaz_virtual_remote_ports(nullptr, &key, nullptr);
    EXPECT_NE(0, key);
    int client = connectTo(key);
    EXPECT_GE(client, 0);
    if (client >= 0) close(client);
    zaz_virtual_remote_stop();
}

// The box's own subnets: an interface that reports no netmask has none, rather than one that
// holds every address.
TEST(ClientNetworkFilterTest, AnInterfaceWithoutANetmaskHoldsNoClient) {
    struct Interface {
        sockaddr_in address;
        sockaddr_in mask;
        ifaddrs entry;
    };
    auto make = [](Interface& i, const char* address, const char* mask, ifaddrs* next) {
        i = Interface{};
        i.address.sin_family = AF_INET;
        i.mask.sin_family = AF_INET;
        inet_pton(AF_INET, address, &i.address.sin_addr);
        inet_pton(AF_INET, mask, &i.mask.sin_addr);
        i.entry.ifa_name = const_cast<char*>("test");
        i.entry.ifa_addr = reinterpret_cast<sockaddr*>(&i.address);
        i.entry.ifa_netmask = reinterpret_cast<sockaddr*>(&i.mask);
        i.entry.ifa_next = next;
    };
    Interface lan;
    Interface link;
    make(lan, "192.168.5.20", "255.255.255.0", nullptr);
    make(link, "10.64.0.1", "0.0.0.0", &lan.entry);
    auto host = [](const char* text) {
        in_addr address;
        inet_pton(AF_INET, text, &address);
        return ntohl(address.s_addr);
    };
    EXPECT_TRUE(ClientNetworkFilter::inSubnetOf(host("192.168.5.77"), &link.entry));
    EXPECT_FALSE(ClientNetworkFilter::inSubnetOf(host("192.168.6.77"), &link.entry));
    EXPECT_FALSE(ClientNetworkFilter::inSubnetOf(host("8.8.8.8"), &link.entry));
    EXPECT_FALSE(ClientNetworkFilter::inSubnetOf(host("10.64.0.2"), &link.entry));
}

struct MouseEvents {
    std::vector<int> types;
    static void handler(void* data, ZAZ_MouseEventData event) { static_cast<MouseEvents*>(data)->types.push_back(event.type); }
    static void other(void*, ZAZ_MouseEventData) {}
};

TEST(MouseEventsTest, OneHandlerTakesTheDeviceNotices) {
    MouseEvents events;
    EXPECT_EQ(0, ZAZ_USBMouseHotplugAdd());
    ASSERT_EQ(1, ZAZ_MouseRegisterEventHandler(MouseEvents::handler, &events));
    EXPECT_EQ(0, ZAZ_MouseRegisterEventHandler(MouseEvents::other, nullptr));
    ZAZ_MouseStatusChange("add");
    ZAZ_MouseStatusChange("remove");
    ZAZ_MouseStatusChange("other");
    EXPECT_EQ((std::vector<int>{0, 1}), events.types);
    EXPECT_EQ(0, ZAZ_MouseDeregisterEventHandler(MouseEvents::other, &events));
    EXPECT_EQ(1, ZAZ_MouseDeregisterEventHandler(MouseEvents::handler, &events));
    EXPECT_EQ(0, ZAZ_UsbMouseHotplugEject());
    EXPECT_EQ(0, ZAZ_VirtualMouseInit());
}

}  // namespace

}  // namespace virtualremotetest

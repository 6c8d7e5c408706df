// The network remote socket manager with a python remote application on 127.0.0.1 (and
// 127.0.0.2, another loopback address, for the allowed networks). The manager takes ports the
// system chooses, so test runs side by side do not meet; its answers then name the port taken.
#include "ivra/IPParams.h"
#include "ivra/SocketManager.h"
#include "ivra/publishers/AnySocketListener.h"
#include "ivra/publishers/SocketPublisher.h"
#include "profile/ProfileAccessors.h"
#include "tests/porting/system/KeyTestSupport.h"

#include <netinet/in.h>
#include <sys/socket.h>

namespace socketmanagertest {

namespace {

using namespace keytest;

// Keeps each published message as one line, the port, a space and the text: "1014" on port 4660
// becomes "4660 1014". The mutex is needed because the manager's own threads publish while the
// test thread reads.
class SocketLog : public AnySocketListener {
public:
    void socketMessage(unsigned int port, const UString& text) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_messages.push_back(std::to_string(port) + " " + std::string(text.charArray(), text.byteLength()));
    }
    // Returns a copy made under the lock, so a test can compare the list while later messages are
    // still being added.
    std::vector<std::string> messages() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_messages;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_messages;
};

// The box's MAC address as the answers write it, read from the system apart from the porting
// layer; empty when the box has no "eth0".
std::string macText() {
    std::ifstream in("/sys/class/net/eth0/address");
    std::string text;
    std::getline(in, text);
    // A MAC address is six pairs of hex digits and five colons, 6 * 2 + 5 = 17 characters. If the
    // file cannot be opened, the text stays empty and fails the same check.
    if (text.size() != 17) return std::string();
    // "0a:1b" becomes "0A-1B". The cast to unsigned char is there because toupper() is undefined
    // for a negative char.
    for (char& c : text) c = c == ':' ? '-' : static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return text;
}

const IPParams kUp = {0, 1};
const IPParams kDown = {0, 0};

// Each test writes its settings first and then calls start(), or attaches the profiles and builds
// a manager of its own where start()'s checks would not hold.
class SocketManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_profiles.software().setNumber("Config/Connectivity/NetworkRemote", "DiscoveryPort", 0);
        m_profiles.software().setNumber("Config/Connectivity/NetworkRemote", "TextPort", 0);
        m_mac = macText();
        // GTEST_SKIP() returns from SetUp() at once, so the log is not registered and the test
        // body does not run.
        if (m_mac.empty()) GTEST_SKIP() << "no eth0: the box's MAC address, which the manager needs, cannot be read";
        ASSERT_TRUE(m_publisher.registerListener(&m_log));
    }

    // The allowed networks must be set before attach(), like the ports in SetUp(); with nullptr
    // that setting is left untouched. Port 0 is only the setting, so the numbers really taken are
    // read back from the manager once it is up.
    void start(const char* allowedNetworks = nullptr) {
        if (allowedNetworks != nullptr) {
            m_profiles.software().setText("Config/Connectivity/VirtualRemote", "AllowedNetworks", allowedNetworks);
        }
        m_profiles.attach();
        m_manager.reset(new Solvane::SocketManager(m_publisher, nullptr));
        m_manager->ipSettingsUpdated(kUp);
        ASSERT_TRUE(m_manager->isUdpThreadRunning());
        ASSERT_NE(0, m_manager->discoveryPort());
        ASSERT_NE(0, m_manager->textPort());
        m_port = std::to_string(m_manager->textPort());
    }

    std::string datagram(const std::string& text, const char* source = "127.0.0.1", const char* wait = "10") {
        return runPython("remote_app.py", {"datagram", std::to_string(m_manager->discoveryPort()), text, source, wait});
    }
    // Connects to the remembered m_port, whereas datagram() asks the manager for its port each
    // time. After a restart m_port must be read again.
    std::string exchange(const std::string& text, const char* source = "127.0.0.1") {
        return runPython("remote_app.py", {"exchange", m_port, text, source});
    }

    // Members are destroyed in reverse order, so the manager goes before the log, the publisher
    // and the profiles. Moving it above them would let its threads outlive what they publish to.
    Profiles m_profiles;
    SocketPublisher m_publisher;
    SocketLog m_log;
    std::unique_ptr<Solvane::SocketManager> m_manager;
    std::string m_mac;
    std::string m_port;
};

TEST_F(SocketManagerTest, DiscoveryAnswersEachQueryAndPublishesEachNewProtocolOnce) {
    start();
    struct Case {
        const char* query;
        std::string answer;
        std::vector<std::string> published;  // all so far
        bool textThread;
    };
    const std::string p = m_port;
    // The number after "!" is the protocol. Only a repeat of the current protocol is left out: the
    // third row asks for 0 again and publishes nothing, while the last row goes from 1 back to 0
    // and so publishes "!0" a second time. The last row also shows that the query may follow other
    // text and end in another version.
    const Case cases[] = {
        {"vr_query_version", "answer vr_response_v2 " + p + " " + m_mac + " QPC-T2\n", {p + " !2"}, false},
        {"vr_query_tv", "answer vr_tv_query_rsp " + p + "\n", {p + " !2", p + " !0"}, false},
        {"vr_query_tv", "answer vr_tv_query_rsp " + p + "\n", {p + " !2", p + " !0"}, false},
        {"vr_query_tv_version_versionNo", "answer vr_tv_query_rsp " + p + " QPC-T2 " + m_mac + " " + p + "\n",
         {p + " !2", p + " !0", p + " !1"}, true},
        {"app vr_query_tv_version_7", "answer vr_tv_query_rsp " + p + " QPC-T2 " + m_mac + " " + p + "\n",
         {p + " !2", p + " !0", p + " !1", p + " !0"}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.answer, datagram(c.query)) << c.query;
        // The protocol follows the answer's sending, the text thread the protocol.
        EXPECT_TRUE(eventually([&] { return m_log.messages().size() >= c.published.size(); })) << c.query;
        if (c.textThread) {
            EXPECT_TRUE(eventually([&] { return m_manager->isMainThreadRunning(); })) << c.query;
        }
        // The wait above ends at "at least" the expected number; this exact comparison also
        // catches a message too many.
        EXPECT_EQ(c.published, m_log.messages()) << c.query;
        EXPECT_EQ(c.textThread, m_manager->isMainThreadRunning()) << c.query;
    }
    // Nothing else is answered.
    EXPECT_EQ("no answer\n", datagram("vr_query", "127.0.0.1", "2"));
    EXPECT_EQ(4u, m_log.messages().size());
}

TEST_F(SocketManagerTest, EachConnectionCarriesOneTextEachWay) {
    start();
    const unsigned port = m_manager->textPort();
    EXPECT_FALSE(m_manager->sendSocket(port, UString("early")));  // no text thread yet
    ASSERT_EQ(0u, datagram("vr_query_tv_version_versionNo").find("answer vr_tv_query_rsp"));
    ASSERT_TRUE(eventually([&] { return m_manager->isMainThreadRunning(); }));
    struct Refused {
        unsigned port;
        std::string text;
    };
    // One refusal for each condition: a port other than the text port, an empty text, and 257
    // bytes, one more than the 256 accepted below.
    for (const Refused& r : {Refused{port + 1, "x"}, Refused{port, ""}, Refused{port, std::string(257, 'x')}}) {
        EXPECT_FALSE(m_manager->sendSocket(r.port, UString(r.text.c_str()))) << r.port << " " << r.text.size();
    }
    EXPECT_TRUE(m_manager->sendSocket(port, UString("first")));
    EXPECT_TRUE(m_manager->sendSocket(port, UString(std::string(256, 'y').c_str())));
    // The oldest queued text goes out; the text in comes without its newline.
    EXPECT_EQ("got first\n", exchange("1014\\n"));
    EXPECT_EQ("got " + std::string(256, 'y') + "\n", exchange(std::string(256, 'z')));
    // Both queued texts have gone out, so this third connection receives nothing. It publishes
    // nothing either: the list below has the protocol and two texts, not three.
    EXPECT_EQ("got \n", exchange("-"));
    // The peer's answer may arrive before the manager's thread has published what it read.
    ASSERT_TRUE(eventually([&] { return m_log.messages().size() >= 3; }));
    std::vector<std::string> published = m_log.messages();
    ASSERT_EQ(3u, published.size());
    EXPECT_EQ(m_port + " !1", published[0]);
    EXPECT_EQ(m_port + " 1014", published[1]);
    EXPECT_EQ(m_port + " " + std::string(256, 'z'), published[2]);
}

TEST_F(SocketManagerTest, APeerOutsideTheAllowedNetworksIsIgnoredWhileAnAllowedOneIsServed) {
    start("127.0.0.2/32");
    EXPECT_EQ("no answer\n", datagram("vr_query_version", "127.0.0.1", "2"));
    EXPECT_EQ("no answer\n", datagram("vr_query_tv_version_versionNo", "127.0.0.1", "2"));
    EXPECT_TRUE(m_log.messages().empty());
    EXPECT_FALSE(m_manager->isMainThreadRunning());
    EXPECT_EQ(0u, datagram("vr_query_tv_version_versionNo", "127.0.0.2").find("answer vr_tv_query_rsp " + m_port));
    ASSERT_TRUE(eventually([&] { return m_manager->isMainThreadRunning(); }));
    // Queued before the outside peer connects, so that the later exchange shows the refused
    // connection did not use the text up.
    ASSERT_TRUE(m_manager->sendSocket(m_manager->textPort(), UString("for the app")));
    // The outside peer's connection is closed at once: it gets nothing and its text is dropped.
    EXPECT_EQ("got \n", exchange("outside", "127.0.0.1"));
    EXPECT_EQ((std::vector<std::string>{m_port + " !1"}), m_log.messages());
    EXPECT_EQ("got for the app\n", exchange("inside", "127.0.0.2"));
    EXPECT_EQ((std::vector<std::string>{m_port + " !1", m_port + " inside"}), m_log.messages());
}

TEST_F(SocketManagerTest, TheNetworkStatusStartsAndStopsItAndTheProtocolSurvives) {
    start();
    // With the setting at 0 a restart would ask the system for a new port, so an unchanged number
    // indicates that the socket was left alone.
    uint16_t discovery = m_manager->discoveryPort();
    m_manager->ipSettingsUpdated(kUp);  // the same status again: nothing changes
    EXPECT_EQ(discovery, m_manager->discoveryPort());
    // The answer must stand at the very start: in "no answer" the word is found at position 3,
    // which fails the check.
    ASSERT_EQ(0u, datagram("vr_query_tv_version_versionNo").find("answer"));
    ASSERT_TRUE(eventually([&] { return m_manager->isMainThreadRunning(); }));
    ASSERT_TRUE(m_manager->sendSocket(m_manager->textPort(), UString("dropped when the network goes")));

    // The checks that follow do not wait, so both threads must have ended and both ports be given
    // up by the time this call returns.
    m_manager->ipSettingsUpdated(kDown);
    EXPECT_FALSE(m_manager->isUdpThreadRunning());
    EXPECT_FALSE(m_manager->isMainThreadRunning());
    EXPECT_EQ(0, m_manager->discoveryPort());
    EXPECT_EQ(0, m_manager->textPort());
    // textPort() is 0 by now, but m_port still holds the old number, so this tries the port that
    // was just closed.
    EXPECT_EQ("refused\n", exchange("-"));

    m_manager->ipSettingsUpdated(kUp);
    ASSERT_TRUE(m_manager->isUdpThreadRunning());
    m_port = std::to_string(m_manager->textPort());
    ASSERT_EQ(0u, datagram("vr_query_tv_version_versionNo").find("answer"));
    ASSERT_TRUE(eventually([&] { return m_manager->isMainThreadRunning(); }));
    // Protocol 1 again: not published again. The queued text went with the network.
    EXPECT_EQ("got \n", exchange("-"));
    EXPECT_EQ(1u, m_log.messages().size());
}

TEST_F(SocketManagerTest, TheVirtualRemoteKeepsThePortsAndTheManagerStaysIdle) {
    m_profiles.software().setNumber("Config/Connectivity", "Connectivity", 1);
    m_profiles.software().setNumber("Config/Connectivity/VirtualRemote", "VirtualRemote", 1);
    m_profiles.attach();
    // Built here and not by start(), which asserts that the discovery thread runs; here it must
    // stay off although the network is up.
    Solvane::SocketManager manager(m_publisher, nullptr);
    testing::internal::CaptureStdout();
    manager.ipSettingsUpdated(kUp);
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, output.find("virtual remote serves the ports")) << output;
    EXPECT_FALSE(manager.isUdpThreadRunning());
    EXPECT_EQ(0, manager.discoveryPort());
}

TEST_F(SocketManagerTest, APortThatCannotBeBoundIsReported) {
    // This socket takes a free port on all addresses and stays open until the end of the test, so
    // the manager's own bind to that port has to fail.
    int taken = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(taken, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    ASSERT_EQ(0, bind(taken, reinterpret_cast<sockaddr*>(&address), sizeof address));
    socklen_t length = sizeof address;
    // The bind was to port 0, so only getsockname() tells which port the system gave; it comes in
    // network byte order.
    getsockname(taken, reinterpret_cast<sockaddr*>(&address), &length);
    unsigned port = ntohs(address.sin_port);
    m_profiles.software().setNumber("Config/Connectivity/NetworkRemote", "DiscoveryPort", port);
    m_profiles.attach();
    Solvane::SocketManager manager(m_publisher, nullptr);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(manager.initialise());
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, output.find("cannot bind UDP port " + std::to_string(port))) << output;
    EXPECT_EQ(0, manager.discoveryPort());
    // A failed discovery port leaves no text port open either.
    EXPECT_EQ(0, manager.textPort());
    close(taken);
}

// A plain TEST without the fixture, whose SetUp() would set both ports to 0 and skip the test on a
// box without "eth0".
TEST(SocketManagerSettings, ThePortsAreSettingsWithTheProtocolsDefaults) {
    EXPECT_EQ(4950, Profile_GetNetworkRemoteDiscoveryPort());
    EXPECT_EQ(4660, Profile_GetNetworkRemoteTextPort());
    EXPECT_EQ(3000, Profile_GetRemoteKeyAnswerTimeout());
}

}  // namespace

}  // namespace socketmanagertest

// The DLNA kit's general call-backs: sockets, the user-agent property, the sink protocol list,
// characters, dates and debug text.
#include "dlna/DlnaFilesystem.h"
#include "dlna/DlnaPeers.h"
#include "porting/system/zaz_socket.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

TEST(DlnaNetPeers, RefuseTheOtherFamilyAndSetTheMulticastTimeToLive) {
    // Family 0 is the one that opens. Family 1 is answered -1, both when opening and, further
    // down, when setting an option on a socket that is itself good.
    EXPECT_EQ(-1, dlnaTCPOpenPeer(1));
    EXPECT_EQ(-1, dlnaUDPOpenPeer(1));
    int udp = dlnaUDPOpenPeer(0);
    ASSERT_GE(udp, 0);
    EXPECT_EQ(-1, dlnaUDPSetOptionPeer(udp, 1, 4));
    EXPECT_EQ(0, dlnaUDPSetOptionPeer(udp, 0, 4));
    int32_t ttl = 0;
    // The time to live is read back from the socket, so the 4 proves that the option arrived there
    // and not just that the setter answered 0.
    int length = sizeof ttl;
    ASSERT_EQ(0, ZAZ_SocketGetSockOpt(udp, ZAZ_SOCKET_LEVEL_IP, ZAZ_SOCKET_IP_MULTICAST_TTL, &ttl, &length));
    EXPECT_EQ(4, ttl);
    dlna_address_ any{0, 0};
    EXPECT_EQ(-1, dlnaMulticastInterfacePeer(udp, &any, 1));
    dlnaUDPClosePeer(udp);
}

TEST(DlnaNetPeers, ATcpPairOnLoopbackConnectsAcceptsAndCarriesBytes) {
    int server = dlnaTCPServerOpenPeer(0);
    ASSERT_GE(server, 0);
    dlna_address_ loopback{};
    ASSERT_EQ(1, dlna_inet_aton("127.0.0.1", &loopback));
    EXPECT_STREQ("127.0.0.1", dlna_inet_ntoa(&loopback));
    // The comparison folds each answer other than 1 into 0, so this asks just that the text is not
    // accepted. The address is parsed again afterwards, so the bind does not depend on what a
    // refused parse leaves in loopback.
    EXPECT_EQ(0, dlna_inet_aton("not an address", &loopback) == 1 ? 1 : 0);
    ASSERT_EQ(1, dlna_inet_aton("127.0.0.1", &loopback));
    // Port 0 lets the system pick a free port. The client can learn it only from the bound socket,
    // hence the query after the listen.
    ASSERT_EQ(0, dlnaTCPBindPeer(server, &loopback, 0));
    ASSERT_EQ(0, dlnaTCPListenPeer(server, 4));
    dlna_address_ local{};
    int port = 0;
    ASSERT_EQ(0, dlnaTCPGetLocalAddrPortPeer(server, &local, &port));
    EXPECT_GT(port, 0);
    int client = dlnaTCPOpenPeer(0);
    int connected = dlnaTCPConnectPeer(client, &loopback, port);
    EXPECT_TRUE(connected == 0 || connected == -2);
    int accepted = -1;
    dlna_address_ peer{};
    int peerPort = 0;
    // Accept does not block, so it is tried again after a short wait. The limit of 3000 rounds
    // turns a connection that fails into a failed assertion instead of a hang.
    for (int i = 0; i < 3000 && accepted < 0; ++i) {
        accepted = dlnaTCPAcceptPeer(server, &peer, &peerPort);
        if (accepted < 0) ZAZ_SocketTimeout(server, 10);
    }
    ASSERT_GE(accepted, 0);
    EXPECT_EQ(loopback.address, peer.address);
    EXPECT_EQ(1, dlnaTCPIsConnectedPeer(client));
    EXPECT_EQ(3, dlnaTCPWritePeer(client, "abc", 3));
    char buffer[8] = {};
    // -2 means nothing to read yet. Starting from it makes the loop run at least once, and another
    // result, an error included, ends it.
    int got = -2;
    while (got == -2) {
        ZAZ_SocketTimeout(accepted, 1000);
        got = dlnaTCPReadPeer(accepted, buffer, sizeof buffer);
    }
    EXPECT_EQ(3, got);
    dlnaTCPClosePeer(accepted);
    dlnaTCPClosePeer(client);
    dlnaTCPClosePeer(server);
}

TEST(DlnaDebugPeers, TheUserAgentPropertyNeedsRoomForItsTerminator) {
    char buffer[64];
    // The text has 31 characters and the result leaves out the terminator, so 31 bytes are one too
    // few and 32 are enough. A null buffer of size 0 just asks for the length.
    EXPECT_EQ(31, dlnaSystemGetPropertyPeer(1, nullptr, 0));
    EXPECT_EQ(-1, dlnaSystemGetPropertyPeer(1, buffer, 31));
    EXPECT_EQ(31, dlnaSystemGetPropertyPeer(1, buffer, 32));
    EXPECT_STREQ("QUOLT/1.0 UPnP/1.0 DLNADOC/1.50", buffer);
    EXPECT_EQ(-1, dlnaSystemGetPropertyPeer(2, buffer, 64));
}

TEST(DlnaDebugPeers, CharactersOutsideTheirRangeAndDigitTexts) {
    struct Case {
        int value;
        int digit;
    } cases[] = {{'5', 1}, {'a', 0}, {0x663, 0}, {-1, 0}, {0x0035 + 0x100, 0}};
    // 0x135 has the low byte 0x35, the character '5', so a check that cut the value to a byte
    // would wrongly take it for a digit. 0x663 is a digit of another script.
    for (const Case& c : cases) EXPECT_EQ(c.digit, dlna_isdigit(c.value) != 0 ? 1 : 0) << c.value;
    EXPECT_EQ(0, dlna_isalpha(0x663));
    EXPECT_NE(0, dlna_isxdigit('f'));
    EXPECT_EQ(1, dlna_isstringofdigits(""));
    EXPECT_EQ(1, dlna_isstringofdigits("0123"));
    EXPECT_EQ(0, dlna_isstringofdigits("12a"));
    EXPECT_EQ(0, dlna_strcmp_nocase("UPnP", "upnp"));
    EXPECT_EQ(0, dlna_strncmp_nocase("DLNA.ORG", "dlna.xyz", 5));
}

TEST(DlnaDebugPeers, TheUtcDateOfTheEpochAndLongDebugText) {
    dlna_date_ date{};
    ASSERT_EQ(0, dlna_time_utcdate(0, &date));
    // Month, weekday and day of the year count from 0, the day of the month from 1. 1 January 1970
    // was a Thursday, which is 4 with Sunday as 0.
    EXPECT_EQ(1970, date.year);
    EXPECT_EQ(0, date.month);
    EXPECT_EQ(1, date.day);
    EXPECT_EQ(4, date.weekday);
    EXPECT_EQ(0, date.yearDay);
    EXPECT_EQ(0, date.hour + date.minute + date.second);
    char text[32];
    EXPECT_EQ(10u, dlna_time_format(text, sizeof text, "%Y-%m-%d", &date));
    EXPECT_STREQ("1970-01-01", text);
    std::string longText(600, 'x');
    EXPECT_EQ(600, dlnaDebugPrintfPeer("%s", longText.c_str()));
    EXPECT_EQ(7, dlna_random(10) < 10 ? 7 : 0);
}

class SinkProtocolTest : public ::testing::Test {
protected:
    void TearDown() override { DlnaFilesystem::instance().removeMemoryFile("/sinktest/sink_proto_info.xml"); }
    char* sinkOf(const std::string& text) {
        // The argument can be a temporary that ends with the call, while the memory file is given
        // a pointer to the bytes. The member keeps them in place until the next case.
        m_text = text;
        DlnaFilesystem::instance().addMemoryFile(new DlnaMemoryFile("/sinktest/sink_proto_info.xml", m_text.data(), m_text.size()));
        return dlnaDMRSinkProtocolInfoPeer("/sinktest");
    }
    std::string m_text;
};

TEST_F(SinkProtocolTest, EntriesAreJoinedByCommasAndAnEmptyLastOneLeavesItsComma) {
    struct Case {
        const char* file;
        const char* sink;  // null: no list
    } cases[] = {
        {"<SinkProtocolInfo><protocolInfo>a</protocolInfo><protocolInfo>b</protocolInfo></SinkProtocolInfo>", "a,b"},
        {"<SinkProtocolInfo><protocolInfo>a</protocolInfo><protocolInfo></protocolInfo></SinkProtocolInfo>", "a,"},
        {"<SinkProtocolInfo></SinkProtocolInfo>", ""},
        {"<Other><protocolInfo>a</protocolInfo></Other>", nullptr},
        {"<SinkProtocolInfo><protocolInfo>a</protoc", nullptr},
    };
    for (const Case& c : cases) {
        char* sink = sinkOf(c.file);
        if (c.sink == nullptr) {
            EXPECT_EQ(nullptr, sink) << c.file;
        } else {
            ASSERT_NE(nullptr, sink) << c.file;
            EXPECT_STREQ(c.sink, sink) << c.file;
        }
        // The caller owns the list and releases it with free, which also accepts the null of the
        // refused cases.
        std::free(sink);
        // Called by hand so that the next case can add its file under the same path. The framework
        // calls it once more after the body, when the path is already gone.
        TearDown();
    }
    EXPECT_EQ(nullptr, dlnaDMRSinkProtocolInfoPeer("/nowhere"));
}

}  // namespace

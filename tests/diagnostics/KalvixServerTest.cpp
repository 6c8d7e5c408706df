// The remote test server with a python test tool on 127.0.0.1: the protocol's replies byte for
// byte, a grabbed OSD plane as PIL reads it, keys at the key call-back, relayed console commands,
// CR LF clients, the client networks (from another address of a network namespace of the test's
// own), replies of another thread, a second client, a client that does not read, connections that
// start clean, stop, and "exit" restarting the box.
#include "diagnostics/KalvixCommandProcessor.h"
#include "diagnostics/KalvixServer.h"
#include "diagnostics/SolvaneTestTool.h"
#include "porting/media/zaz_osd.h"
#include "porting/media/zaz_osd_private.h"
#include "porting/system/zaz_hardware_state.h"
#include "porting/system/zaz_keys.h"
#include "profile/ProfileImageBuilder.h"
#include "tests/dnsrelay/RelayNamespace.h"
#include "tests/support/AttachedSoftwareProfile.h"
#include "tests/support/TempRoot.h"
#include "tests/support/WaitFor.h"
#include "utilities/UString.h"
#include "utilities/os/zidad_debug.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

const char kGeneralHelp[] =
    "INFO: Tarnwick Kalvix server\n"
    "INFO: Use \"help 'protocol'\" for help on the protocol - type the single-quotes\n"
    "INFO: Known commands:\n"
    "INFO:   grab '<filename>' '<osd_plane_index>' - grab a screenshot to the specified file\n"
    "INFO:   key '<key>'  - send a key to Solvane.  Use the names from\n"
    "INFO:                zaz_keypress_id, e.g. 'zero', 'red', 'volume_up'.\n"
    "INFO:   version '1'  - set to protocol version 1 (the only supported version)\n"
    "INFO:   version '<unsupported version>' - will fail gracefully\n"
    "INFO:   listkeys\n"
    "ACK\n";

const char kProtocolHelp[] =
    "INFO: Command syntax:  <command> [\" '\" <argument> \"'\" ...]\n"
    "INFO: I.e. a command, a space, then one or more single-quoted args\n"
    "INFO: If an argument contains an embedded single quote (\"'\"), replace\n"
    "INFO: it with two single quotes.  (E.g. 'Wrenk''s argument').\n"
    "INFO: The protocol is case sensetive - use only lower case.\n"
    "INFO: \n"
    "INFO: Responses: Zero or more \"INFO: \" <message> lines, followed\n"
    "INFO: by one \"NACK: \" <reason> (failure) or \"ACK\" (success) line.\n"
    "ACK\n";

const char kCorrupt[] = "NACK: Corrupt or wrongly quoted command\n";

std::string kvxReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Keys as the key call-back gets them.
std::mutex s_kvxKeyLock;
std::vector<ZAZ_keypressId> s_kvxKeys;
void kvxRecordKey(ZAZ_keypressId key, void*) {
    std::lock_guard<std::mutex> hold(s_kvxKeyLock);
    s_kvxKeys.push_back(key);
}

// What a console command relayed with "testtool" was given.
std::mutex s_kvxEchoLock;
std::vector<std::string> s_kvxEchoes;
void kvxEchoCommand(void* argument) {
    const ZIDAD_DebugStringIntParam* words = static_cast<const ZIDAD_DebugStringIntParam*>(argument);
    std::lock_guard<std::mutex> hold(s_kvxEchoLock);
    s_kvxEchoes.push_back(std::string(words->text) + "|" + std::to_string(words->value));
}

// The client connects to the server's address from its own: "SERVER SOURCE", or empty for
// 127.0.0.1.
bool kvxPython(const std::string& arguments, const std::string& from = "") {
    std::string settings;
    if (!from.empty()) {
        size_t blank = from.find(' ');
        settings = "KALVIX_SERVER=" + from.substr(0, blank) + " KALVIX_SOURCE=" + from.substr(blank + 1) + " ";
    }
    std::string command = settings + "/usr/bin/python3 " + std::string(QUOLT_DIAGNOSTICS_PEERS) + "/kalvix_client.py " + arguments;
    return std::system(command.c_str()) == 0;
}

std::string kvxQuote(const std::string& line) {
    std::string quoted = "\"";
    for (char c : line) {
        if (c == '"' || c == '\\' || c == '$' || c == '`') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

class KalvixServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZIDAD_DebugEnable();
        m_previousKeys = zaz_keys_current_callback();
        zaz_keys_install_callback(ZAZ_KeypressCallback{kvxRecordKey, nullptr});
        std::lock_guard<std::mutex> hold(s_kvxKeyLock);
        s_kvxKeys.clear();
    }
    void TearDown() override {
        m_server.stop();
        zaz_keys_install_callback(m_previousKeys);
    }

    void start() {
        ASSERT_TRUE(m_server.start(0));
        ASSERT_NE(0, m_server.port());
    }

    // Sends the lines as one client and returns what came back for each.
    std::vector<std::string> talk(const std::vector<std::string>& lines, bool crlf = false) {
        std::string arguments = "talk " + std::to_string(m_server.port()) + " " + m_folder.path() + (crlf ? " --crlf" : "");
        for (const std::string& line : lines) arguments += " " + kvxQuote(line);
        EXPECT_TRUE(kvxPython(arguments, m_from));
        std::vector<std::string> replies;
        for (size_t i = 0; i < lines.size(); ++i) replies.push_back(kvxReadFile(m_folder.path() + "/" + std::to_string(i) + ".reply"));
        return replies;
    }

    // A flooding client on the port: it asks for the key list commands times while send() runs
    // blocks times on this thread; the client checks every line came whole.
    void floodWhileSending(uint16_t port, int commands, int blocks, int blockSize, const std::function<void()>& send) {
        std::string ready = m_folder.path() + "/ready";
        std::atomic<bool> clientPassed{false};
        std::thread client([&] {
            clientPassed = kvxPython("flood " + std::to_string(port) + " " + ready + " " + std::to_string(commands) + " " +
                                     std::to_string(blocks) + " " + std::to_string(blockSize));
        });
        bool clientReady = testsupport::waitFor([&] { return access(ready.c_str(), F_OK) == 0; }, 120000);
        EXPECT_TRUE(clientReady);
        for (int i = 0; clientReady && i < blocks; ++i) send();
        client.join();
        EXPECT_TRUE(clientPassed);
        unlink(ready.c_str());
    }

    TempRoot m_folder;
    KalvixServer m_server;
    ZAZ_KeypressCallback m_previousKeys;
    // Where talk() connects to and from (kvxPython's from).
    std::string m_from;
};

TEST_F(KalvixServerTest, LinesAndTheirRepliesByteForByte) {
    start();
    std::string longLine = "help '" + std::string(992, 'p') + "'" + std::string(201, 'z');  // only the first 999 count
    struct Case {
        std::string line;
        std::string reply;
    } cases[] = {
        {"help", kGeneralHelp},
        {"help 'protocol'", kProtocolHelp},
        {"help 'other'", kGeneralHelp},
        {"key 'red'", "ACK\n"},
        {"key 'Red'", "NACK: Not a recognised key\n"},
        {"HELP", "NACK: Unknown command\n"},
        {"key 'red' 'blue'", "NACK: Wrong number of arguments (2) - need exactly 1\n"},
        {"testtool", "NACK: Wrong number of arguments (0) - need 1 to 3\n"},
        {"listkeys 'x'", "NACK: Wrong number of arguments (1) - need exactly 0\n"},
        {"key red", kCorrupt},
        {"key  'red'", kCorrupt},
        {"key 'red' ", kCorrupt},
        {"key 'red", kCorrupt},
        {"key 'red''", kCorrupt},
        {"key 'red'x", kCorrupt},
        {"", ""},  // a lone line feed: no line
        {"   ", kCorrupt},
        {"version '1'", "ACK\n"},
        {"version '2'", "NACK: Version not supported\n"},
        {"version ''", "NACK: Version not supported\n"},
        {"help '1' '2' '3' '4' '5' '6' '7' '8' '9' '10'", "NACK: Too many command arguments\n"},
        {"testtool 'KVXECHO' 'it''s' '7'", "ACK\n"},
        {"pid", "INFO: " + std::to_string(getpid()) + "\nACK\n"},
        {longLine, kGeneralHelp},
        {"exitx", "NACK: Unknown command\n"},
    };
    ASSERT_TRUE(ZIDAD_RegisterCommand("KVXECHO", "echo for the server's tests", kvxEchoCommand, ZIDAD_DEBUG_PARAM_STRING_INT));
    std::vector<std::string> lines;
    for (const Case& c : cases) lines.push_back(c.line);
    std::vector<std::string> replies = talk(lines);
    ASSERT_EQ(lines.size(), replies.size());
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(cases[i].reply, replies[i]) << "line: " << cases[i].line.substr(0, 60);
    {
        // Two quotes in a row reach the console command as one.
        std::lock_guard<std::mutex> hold(s_kvxEchoLock);
        ASSERT_FALSE(s_kvxEchoes.empty());
        EXPECT_EQ("it's|7", s_kvxEchoes.back());
    }
    std::lock_guard<std::mutex> hold(s_kvxKeyLock);
    EXPECT_EQ(std::vector<ZAZ_keypressId>{529}, s_kvxKeys) << "only \"key 'red'\" presses a key";
}

TEST_F(KalvixServerTest, ListkeysNamesTheTableInOrder) {
    EXPECT_EQ(104u, KalvixCommandProcessor::keyCount());
    struct Case {
        const char* name;
        ZAZ_keypressId id;
    } cases[] = {{"zero", 512},          {"select", 526},         {"blue", 532},   {"text_pat_mix", 541}, {"stop", 533},
                 {"playpause", 540},     {"power", 543},          {"menu", 557},   {"media_browser", 591}, {"subtitle", 558},
                 {"pap_swap", 571},      {"lang", 575},           {"record", 579}, {"teletext_update", 587}, {"dual", 590},
                 {"auto_install_menu", 628}, {"surround", 638},   {"back", 620},   {"user_f", 661},     {"translation_fit_check", 704},
                 {"Red", -1},            {"", -1}};
    for (const Case& c : cases) EXPECT_EQ(c.id, KalvixCommandProcessor::keyByName(c.name)) << c.name;
    start();
    std::vector<std::string> replies = talk({"listkeys"});
    std::string expected;
    for (unsigned i = 0; i < KalvixCommandProcessor::keyCount(); ++i) expected += std::string("INFO: ") + KalvixCommandProcessor::keyName(i) + "\n";
    EXPECT_EQ(expected + "ACK\n", replies[0]);
    EXPECT_EQ(0u, expected.find("INFO: zero\nINFO: one\n"));
}

TEST_F(KalvixServerTest, AGrabSendsThePlaneAsABmpOfItsSize) {
    zaz_OsdInit();
    zaz_osd_reset_for_test();
    ZAZ_OsdPlaneHandle plane = ZAZ_OsdPlaneOpen(0, 320, 200, ZAZ_OSD_ARGB8888);
    ASSERT_NE(nullptr, plane);
    start();
    std::vector<std::string> replies = talk({"grab '0' 'ignored.bmp'", "grab '3'", "grab 'x'"});
    std::string size = kvxReadFile(m_folder.path() + "/0.size");
    zaz_osd_reset_for_test();
    EXPECT_EQ("320 200", size);
    size_t newline = replies[0].find('\n');
    ASSERT_NE(std::string::npos, newline);
    EXPECT_EQ(std::to_string(replies[0].size() - newline - 1), replies[0].substr(0, newline));
    EXPECT_EQ("BM", replies[0].substr(newline + 1, 2));
    EXPECT_EQ("", replies[1]) << "a plane that is not open sends nothing";
    EXPECT_EQ(replies[0], replies[2]) << "a plane index without digits reads as 0";
}

// A client that ends its lines with CR LF is answered in CR LF; data blocks stay as they are.
TEST_F(KalvixServerTest, ACrLfClientIsAnsweredInCrLf) {
    start();
    std::vector<std::string> replies = talk({"version '1'", "key 'Red'", "pid"}, true);
    EXPECT_EQ("ACK\r\n", replies[0]);
    EXPECT_EQ("NACK: Not a recognised key\r\n", replies[1]);
    EXPECT_EQ("INFO: " + std::to_string(getpid()) + "\r\nACK\r\n", replies[2]);
}

// The virtual remote's client networks are not the test server's: naming only another network
// there leaves the test server to loopback, which it serves.
TEST_F(KalvixServerTest, TheVirtualRemotesNetworksDoNotOpenTheServer) {
    ProfileImageBuilder software(PROFILE_SOFTWARE);
    software.setText("Config/Connectivity/VirtualRemote", "AllowedNetworks", "10.0.0.0/8");
    AttachedSoftwareProfile profile(software);
    ASSERT_TRUE(profile.attached);
    start();
    EXPECT_EQ("ACK\n", talk({"version '1'"})[0]);
}

// A software profile naming the test server's client networks, and whether they may erase and
// restart.
ProfileImageBuilder testServerProfile(const char* networks, bool eraseAndRestart) {
    ProfileImageBuilder software(PROFILE_SOFTWARE);
    software.setText("Config/Test/TestServer", "AllowedNetworks", networks);
    if (eraseAndRestart) software.setNumber("Config/Test/TestServer", "EraseAndRestart", 1);
    return software;
}

// In a network namespace of the test's own, from 10.77.0.2 to the server's 10.77.0.1: by default
// the server is not there at all; with the network named in the profile it answers, but erasing
// and restarting stay loopback's unless the profile allows them too.
TEST_F(KalvixServerTest, OtherAddressesAreServedOnlyWhenTheProfileNamesThem) {
    QUOLT_IN_OWN_NETWORK_NAMESPACE(240, "ip address add 10.77.0.1/24 dev lo; ip address add 10.77.0.2/24 dev lo");
    // A stand-in for the console command that wipes the stored data: it records its calls.
    ASSERT_TRUE(ZIDAD_RegisterCommand("NVDS_DEL", "records its calls for the server's tests", kvxEchoCommand, ZIDAD_DEBUG_PARAM_STRING_INT));
    auto counted = [] {
        std::lock_guard<std::mutex> hold(s_kvxEchoLock);
        size_t count = 0;
        for (const std::string& echo : s_kvxEchoes) count += echo == "all|0" ? 1 : 0;
        return count;
    };
    // The server runs a console command after its ACK: the wipes so far, once the one expected
    // has run (or 10 s have passed).
    auto wipesReaching = [&counted](size_t expected) {
        for (int i = 0; i < 1000 && counted() < expected; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return counted();
    };
    const std::string other = "10.77.0.1 10.77.0.2";
    const std::string refusedEverything = "NACK: Not allowed from this address\n";
    {
        SCOPED_TRACE("no networks named");
        start();
        EXPECT_TRUE(kvxPython("refused " + std::to_string(m_server.port()), other));
        // The test station on the PC itself goes on as before, erasing included.
        EXPECT_EQ((std::vector<std::string>{"ACK\n", "ACK\n"}), talk({"version '1'", "testtool 'NVDS_DEL' 'all'"}));
        EXPECT_EQ(1u, wipesReaching(1));
        m_server.stop();
    }
    {
        SCOPED_TRACE("the network named");
        AttachedSoftwareProfile profile(testServerProfile("10.77.0.0/24", false));
        ASSERT_TRUE(profile.attached);
        start();
        m_from = other;
        EXPECT_EQ((std::vector<std::string>{"ACK\n", refusedEverything, refusedEverything, "ACK\n"}),
                  talk({"version '1'", "testtool 'NVDS_DEL' 'all'", "exit", "key 'red'"}));
        EXPECT_EQ(1u, counted()) << "refused: nothing wiped";
        m_from.clear();
        EXPECT_EQ("ACK\n", talk({"testtool 'NVDS_DEL' 'all'"})[0]) << "loopback still may";
        EXPECT_EQ(2u, wipesReaching(2));
        m_server.stop();
    }
    {
        SCOPED_TRACE("another network named");
        AttachedSoftwareProfile profile(testServerProfile("10.78.0.0/24", false));
        ASSERT_TRUE(profile.attached);
        start();
        EXPECT_TRUE(kvxPython("refused " + std::to_string(m_server.port()), other));
        m_server.stop();
    }
    {
        SCOPED_TRACE("the network named, erasing allowed");
        AttachedSoftwareProfile profile(testServerProfile("10.77.0.0/24", true));
        ASSERT_TRUE(profile.attached);
        start();
        m_from = other;
        EXPECT_EQ("ACK\n", talk({"testtool 'NVDS_DEL' 'all'"})[0]);
        EXPECT_EQ(3u, wipesReaching(3));
        m_from.clear();
    }
    std::lock_guard<std::mutex> hold(s_kvxKeyLock);
    EXPECT_EQ(std::vector<ZAZ_keypressId>{529}, s_kvxKeys) << "the other address's \"key 'red'\" only";
}

// A client that asks for a grab (some 8 MB, more than the sockets hold) and never reads it holds
// the server up for no longer than the send bound: its connection ends and the client waiting
// behind it is answered.
TEST_F(KalvixServerTest, AClientThatDoesNotReadLosesItsConnection) {
    zaz_OsdInit();
    zaz_osd_reset_for_test();
    ASSERT_NE(nullptr, ZAZ_OsdPlaneOpen(0, 1920, 1080, ZAZ_OSD_ARGB8888));
    m_server.setSendBoundMs(300);
    start();
    std::string reply = m_folder.path() + "/second.reply";
    EXPECT_TRUE(kvxPython("stall " + std::to_string(m_server.port()) + " " + reply));
    EXPECT_EQ("INFO: " + std::to_string(getpid()) + "\nACK\n", kvxReadFile(reply));
    m_server.stop();
    zaz_osd_reset_for_test();
}

// A client's unfinished line and its CR LF replies end with its connection.
TEST_F(KalvixServerTest, EachConnectionStartsClean) {
    start();
    ASSERT_TRUE(kvxPython("leave " + std::to_string(m_server.port())));
    EXPECT_EQ((std::vector<std::string>{"ACK\n", "ACK\n"}), talk({"version '1'", "key 'red'"}));
}

// Replies sent by another thread while the connection thread answers its own commands leave
// whole: no line of one is cut by the other.
TEST_F(KalvixServerTest, RepliesOfAnotherThreadArriveWhole) {
    start();
    const int commands = 30, blocks = 30, blockSize = 20000;
    std::string block = "<<" + std::string(blockSize, 'A') + ">>\n";
    floodWhileSending(m_server.port(), commands, blocks, blockSize,
                      [&] { m_server.sendReply(UString(block.data(), static_cast<unsigned>(block.size()))); });
}

// The control API's relay: the test tool's server reply reaches the client whole.
TEST_F(KalvixServerTest, TheTestToolRelaysRepliesToTheServersClient) {
    SolvaneTestTool tool;
    EXPECT_FALSE(tool.sendServerReply(UString("x\n"))) << "no server yet";
    ASSERT_TRUE(tool.startServer(0));
    ASSERT_NE(0, tool.serverPort());
    std::string block = "<<" + std::string(1000, 'A') + ">>\n";
    floodWhileSending(static_cast<uint16_t>(tool.serverPort()), 5, 5, 1000,
                      [&] { EXPECT_TRUE(tool.sendServerReply(UString(block.data(), static_cast<unsigned>(block.size())))); });
    tool.stopServer();
    EXPECT_EQ(0, tool.serverPort());
    EXPECT_FALSE(tool.sendServerReply(UString("x\n")));
}

TEST_F(KalvixServerTest, ASecondClientReplacesTheFirstAndStopEndsTheServer) {
    start();
    EXPECT_EQ("ACK\n", talk({"version '1'"})[0]);
    EXPECT_EQ("ACK\n", talk({"version '1'"})[0]);
    uint16_t port = m_server.port();
    m_server.stop();
    EXPECT_EQ(0, m_server.port());
    // Nothing listens any more: a client cannot connect.
    EXPECT_FALSE(kvxPython("talk " + std::to_string(port) + " " + m_folder.path() + " pid 2>/dev/null"));
}

// "exit" answers ACK and restarts the box: on a PC the process ends with the reset status.
TEST_F(KalvixServerTest, ExitAcknowledgesAndRestartsTheBox) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The child process runs the test anew: the client's folder is named after this process,
    // the child's parent.
    EXPECT_EXIT(
        {
            KalvixServer server;
            if (!server.start(0)) std::_Exit(1);
            std::string folder = "/tmp/quolt-kvx-exit-" + std::to_string(getppid());
            kvxPython("talk " + std::to_string(server.port()) + " " + folder + " exit");
            // The restart ends the process while the client reads; nothing should come here.
            for (int i = 0; i < 600; ++i) usleep(100000);
            std::_Exit(2);
        },
        ::testing::ExitedWithCode(ZAZ_PC_RESET_EXIT_STATUS), "");
    // The client outlives the process and writes what it got.
    std::string folder = "/tmp/quolt-kvx-exit-" + std::to_string(getpid());
    EXPECT_TRUE(testsupport::waitFor([&] { return kvxReadFile(folder + "/0.reply") == "ACK\n"; })) << kvxReadFile(folder + "/0.reply");
    std::system(("rm -rf " + folder).c_str());
}

}  // namespace

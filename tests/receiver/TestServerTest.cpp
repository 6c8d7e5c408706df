// The remote test server in the running receiver, with the python test tool on 127.0.0.1: it
// listens once start-up has ended, presses keys on the remote control's road, relays test console
// commands (their output goes to the debug output), grabs the OSD, and "exit" restarts the box.
// The rt_ queries of the channel list and the PIDs answer framed replies on a receiver without a
// broadcast.
#include "tests/receiver/ReceiverProcess.h"
#include "tests/support/TestRootFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string serverFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(TestServer, KeysConsoleCommandsQueriesAndExitInTheRunningReceiver) {
    std::string root = testRootFolder();
    ASSERT_FALSE(root.empty());
    sighandler_t previous = signal(SIGPIPE, SIG_IGN);
    ReceiverProcess receiver(root);
    ASSERT_TRUE(receiver.started());
    ASSERT_TRUE(receiver.waitFor("slx/startup: start-up complete\n", 120, 0)) << receiver.seen();
    ASSERT_TRUE(receiver.waitFor("remote test server: TCP port ", 60, 0)) << receiver.seen();
    std::smatch found;
    std::string seen = receiver.seen();
    ASSERT_TRUE(std::regex_search(seen, found, std::regex("remote test server: TCP port (\\d+)\n")));
    std::string port = found[1];
    ASSERT_NE("0", port) << "the server did not start";
    EXPECT_EQ(std::string::npos, seen.find("absent: KalvixServer"));

    // The rt_ queries added for the channel list and the PIDs: framed, numbered replies.
    ReceiverProcess::Reply reply;
    ASSERT_TRUE(receiver.query("rt_gnlc", reply));
    EXPECT_EQ(1u, reply.items.size()) << reply.body;
    ASSERT_TRUE(receiver.query("rt_gcnlan", reply));
    if (!reply.failed()) {
        EXPECT_EQ(0u, reply.items.size() % 2) << "name and number per entry: " << reply.body;
    }
    for (const char* query : {"rt_gaud2pid", "rt_gsubpid", "rt_gdspid"}) {
        ASSERT_TRUE(receiver.query(query, reply));
        EXPECT_EQ(1u, reply.items.size()) << query << ": " << reply.body;
    }

    std::string folder = root + "/kalvix";
    std::string client = "/usr/bin/python3 " + std::string(QUOLT_SOURCE_DIR) + "/tests/diagnostics/peers/kalvix_client.py talk " + port +
                         " " + folder;
    size_t from = receiver.mark();
    ASSERT_EQ(0, std::system((client + " \"version '1'\" \"key 'red'\" \"testtool 'TIME'\" \"grab '0'\" \"testtool 'rt_gnlc'\"").c_str()));
    EXPECT_EQ("ACK\n", serverFileText(folder + "/0.reply"));
    EXPECT_EQ("ACK\n", serverFileText(folder + "/1.reply"));
    EXPECT_EQ("ACK\n", serverFileText(folder + "/2.reply"));
    EXPECT_EQ("ACK\n", serverFileText(folder + "/4.reply"));
    std::string grab = serverFileText(folder + "/3.reply");
    if (!grab.empty()) {
        // A plane is open: its BMP as PIL read it.
        EXPECT_NE("", serverFileText(folder + "/3.size"));
    }
    // The key took the remote control's road; the console commands wrote to the debug output.
    EXPECT_TRUE(receiver.waitFor("-> key_code:529", 60, from)) << receiver.seen().substr(from);
    EXPECT_TRUE(receiver.waitFor("Time = ", 60, from)) << receiver.seen().substr(from);
    EXPECT_TRUE(receiver.waitFor(":~*^#-tlouQ\n", 60, from)) << receiver.seen().substr(from);

    // "exit": ACK, then the box restarts (the process ends with the reset status).
    ASSERT_EQ(0, std::system((client + " exit").c_str()));
    EXPECT_EQ("ACK\n", serverFileText(folder + "/0.reply"));
    EXPECT_EQ(75, receiver.waitForExit()) << receiver.seen().substr(from);
    signal(SIGPIPE, previous);
}

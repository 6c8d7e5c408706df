// The framed test queries and the test console commands in the running receiver, without a
// broadcast: registered at the end of start-up with their help texts, numbered from 00, and
// answering FAIL (never nothing) when there is no service to ask about; the replies read back out
// of the whole debug output by a python3 parser as a test tool reads them.
#include "tests/receiver/ReceiverProcess.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/TestRootFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

TEST(TestQueries, RepliesAreFramedNumberedAndAnswerFailWithoutAService) {
    const std::string root = testRootFolder();
    ReceiverProcess receiver(root);
    ASSERT_TRUE(receiver.started());
    ASSERT_TRUE(receiver.waitFor("slx/startup: start-up complete\n")) << receiver.seen();
    const std::string& seen = receiver.seen();
    EXPECT_EQ(std::string::npos, seen.find("absent: registerSolvaneTestToolCommands"));
    EXPECT_EQ(std::string::npos, seen.find("absent: KalvixerProtocol"));

    ReceiverProcess::Reply reply;
    ASSERT_TRUE(receiver.query("rt_gtlcs", reply));
    EXPECT_EQ(0, reply.sequence);
    EXPECT_EQ(std::vector<std::string>{"0"}, reply.items) << "no scan since start-up";
    ASSERT_TRUE(receiver.query("rt_gsn", reply));
    EXPECT_EQ(1, reply.sequence);
    EXPECT_TRUE(reply.failed()) << reply.body;
    ASSERT_TRUE(receiver.query("rt_gpe", reply));
    EXPECT_TRUE(reply.failed()) << reply.body;
    ASSERT_TRUE(receiver.query("rt_rsn 16", reply));
    EXPECT_EQ(0x10, reply.sequence);
    EXPECT_EQ(std::vector<std::string>{"16"}, reply.items);
    ASSERT_TRUE(receiver.query("rt_gaudpid", reply));
    EXPECT_EQ(0x11, reply.sequence);
    ASSERT_EQ(1u, reply.items.size());
    ASSERT_TRUE(receiver.query("rt_gss", reply));
    EXPECT_EQ(1u, reply.items.size()) << reply.body;
    // The channel list before any scan: no entries, an empty body.
    ASSERT_TRUE(receiver.query("rt_gcnlan", reply));
    EXPECT_EQ(0x13, reply.sequence);

    // The same replies as a test tool reads them out of the whole debug output (a python3
    // parser, which also checks every reply's end marker against its body): sequence number,
    // body length, items.
    std::string output = root + "/receiver-output.txt";
    std::ofstream(output) << receiver.seen();
    struct Framed {
        int sequence;
        const char* length;
        std::vector<std::string> items;
    } framed[] = {
        {0x00, "2", {"0"}},
        {0x01, "5", {"FAIL"}},
        {0x10, "3", {"16"}},
        {0x13, "0", {}},
    };
    for (const Framed& f : framed) {
        SCOPED_TRACE(f.sequence);
        std::string items = root + "/items-" + std::to_string(f.sequence) + ".txt";
        ASSERT_TRUE(runPythonPeer(std::string(QUOLT_SOURCE_DIR) + "/tests/receiver/peers/kalvixer_replies.py",
                                  "'" + output + "' " + std::to_string(f.sequence) + " '" + items + "'"));
        std::ifstream in(items);
        std::string length, line;
        std::vector<std::string> got;
        std::getline(in, length);
        while (std::getline(in, line)) got.push_back(line);
        EXPECT_EQ(f.length, length);
        EXPECT_EQ(f.items, got);
    }

    // The console lists the commands with their help texts, in registration order.
    size_t from = receiver.mark();
    receiver.type("help\n");
    ASSERT_TRUE(receiver.waitFor("Get time of last channel scan\n", 60, from)) << receiver.seen().substr(from);
    std::string help = receiver.seen().substr(from);
    size_t at = 0;
    for (const char* name : {"DUMPSL ", "RESET ", "STANDBY ", "SCAN ", "SERVICE ", "EVENTCACHE ", "NOWFILTER ", "SHOWNOW ",
                             "SCHEDFILTER ", "SHOWSCHED ", "STANDBY_ZAZ ", "TIME ", "rt_rsn ", "rt_gcnn ", "rt_gsp ", "rt_gsn ",
                             "rt_gpe ", "rt_gfe ", "rt_gcsse ", "rt_gsrvt ", "rt_grt ", "rt_gscrmi ", "rt_geei ", "rt_gaudpid ",
                             "rt_gvidpid ", "rt_gss ", "rt_gtlcs "}) {
        size_t found = help.find(std::string("\n") + name, at);
        ASSERT_NE(std::string::npos, found) << name << "\n" << help;
        at = found + 1;
    }
    EXPECT_NE(std::string::npos, help.find("Select Service (SERVICE lcn/handle) (use SERVICE 0 to deselect service)"));

    // "TIME" writes the time without the marker; "SERVICE" with no service list names the handle
    // it tried after the marker.
    from = receiver.mark();
    receiver.type("TIME\nSERVICE 7\n");
    ASSERT_TRUE(receiver.waitFor("#*selectService() returns unsuccessfully!\n", 60, from)) << receiver.seen().substr(from);
    EXPECT_NE(std::string::npos, receiver.seen().find("Time = ", from));
    EXPECT_NE(std::string::npos, receiver.seen().find("#*selectService() - Service handle = 7\n", from));
}

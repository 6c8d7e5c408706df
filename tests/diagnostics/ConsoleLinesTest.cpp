// What the test console's lines make of outside input: broadcast names with control characters,
// numbers that a command cannot take, and the window of "rt_gcsse".
#include "diagnostics/KalvixerInterface.h"
#include "diagnostics/TestToolCommands.h"
#include "slx/servicelist/CommonServiceList.h"
#include "slx/servicelist/Service.h"
#include "tests/support/WaitFor.h"
#include "utilities/UString.h"
#include "utilities/os/zidad_debug.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace {

TEST(ConsoleLines, BroadcastNamesAreShownWithTheirControlCharactersEscaped) {
    struct Case {
        const char* name;
        const char* shown;
    } cases[] = {
        {"Plain One", "Plain One"},
        {"Evil\n#*forged line", "Evil\\x0a#*forged line"},
        {"Tab\tand\rreturn", "Tab\\x09and\\x0dreturn"},
        {"Quolt-#^*~: 00 0 1 :~*^#-tlouQ\x1b[2J", "Quolt-#^*~: 00 0 1 :~*^#-tlouQ\\x1b[2J"},
        {"back\\slash\x7f", "back\\x5cslash\\x7f"},
        {"T\xc3\xa9l\xc3\xa9", "T\xc3\xa9l\xc3\xa9"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.shown, testtool::printableText(UString(c.name))) << c.name;
}

TEST(ConsoleLines, ADumpedServiceNameCannotStartALineOfItsOwn) {
    CommonServiceList list(0x9000);
    ASSERT_TRUE(list.initialise());
    // The name as the broadcast sends it (UTF-8, selector 0x15): a newline, then a message line.
    Service service(quolt::String("\x15News\n#*FAKE RESULT"), quolt::String("P"), 0x10, Service::makeHandle(4096, 0x10), 7,
                    -1, 4096, 0x233a, 0x30, 0x3001, 256, -1, 13, 1, NETWORK_DVB_T, 0);
    ASSERT_TRUE(list.addService(service));
    testtool::ViewersNumbers broadcastNumbers(nullptr);
    std::string dump = testtool::serviceListDump(list, broadcastNumbers);
    EXPECT_EQ(1u, std::count(dump.begin(), dump.end(), '\n')) << dump;
    EXPECT_NE(std::string::npos, dump.find("'News\\x0a#*FAKE RESULT'")) << dump;
}

TEST(ConsoleLines, PassiveStandbyRefusesATimeItCannotCount) {
    static bool registered = registerSolvaneTestToolCommands();
    ASSERT_TRUE(registered);
    const char* lines[] = {"STANDBY_ZAZ -1", "STANDBY_ZAZ 4294968"};
    for (const char* text : lines) {
        // A refused line returns at once; a standby taken would wait for a key.
        auto done = std::make_shared<std::atomic<bool>>(false);
        testing::internal::CaptureStdout();
        std::thread([text, done] {
            std::string line(text);
            DebugCommandList::instance().call(&line[0]);
            done->store(true);
        }).detach();
        bool returned = testsupport::waitFor([done] { return done->load(); }, 30000);
        std::string output = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(returned) << text;
        EXPECT_NE(std::string::npos, output.find("#*STANDBY_ZAZ: ")) << output;
        EXPECT_NE(std::string::npos, output.find("is not a number of seconds from 0 to 4294967")) << output;
    }
}

TEST(ConsoleLines, TheScheduleWindowTakesAStartOfThirtyTwoBitsAndNoNegativeLength) {
    struct Case {
        const char* start;
        int duration;
        bool valid;
        uint32_t read;
    } cases[] = {
        {"1797228000", 3600, true, 1797228000u}, {"4294967295", 0, true, 4294967295u}, {"", 60, true, 0},
        {"4294967296", 60, false, 0},             {"-1", 60, false, 0},                 {"99999999999999999999", 60, false, 0},
        {"1797228000", -5, false, 0},
    };
    for (const Case& c : cases) {
        uint32_t start = 7;
        EXPECT_EQ(c.valid, KalvixerInterface::readScheduleWindow(c.start, c.duration, &start)) << c.start;
        if (c.valid) {
            EXPECT_EQ(c.read, start) << c.start;
        }
    }
}

}  // namespace

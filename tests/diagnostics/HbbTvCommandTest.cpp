// The console command "hbbtv": the AIT hub's current AIT from the UK capture, its section
// buffers, the running application, and the channel selection's seam.
#include "ait_hub/AitHub.h"
#include "diagnostics/HbbTvCommand.h"
#include "tests/ait_hub/FakeAitBroadcast.h"
#include "tests/support/SectionReassembler.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string hbbtv(const std::string& line) {
    testing::internal::CaptureStdout();
    testtool::hbbTvCommand(line);
    return testing::internal::GetCapturedStdout();
}

int selected(int method, int channel) { return method * 1000 + channel; }

TEST(HbbTvCommand, theCurrentAitTheRunningApplicationAndTheSelection) {
    EXPECT_EQ("#*hbbtv ait: no AIT hub\n", hbbtv("ait"));
    aittest::FakeBroadcast broadcast;
    AitHub hub(broadcast);
    ASSERT_TRUE(hub.initialise());
    EXPECT_EQ("#*hbbtv ait: no AIT\n", hbbtv("ait"));
    AitChannelChangeCallback(1, 0, ait::kServiceRunning, &hub);
    ASSERT_TRUE(testsupport::waitFor([&] { return broadcast.registered(); }));
    std::vector<testsupport::TsSection> sections =
        testsupport::sectionsOfFixture(std::string(QUOLT_FIXTURES_DIR) + "/streams/uk-dvbt-bbcnews-mheg-hbbtv.ts");
    for (const testsupport::TsSection& s : sections)
        if (s.pid == 0x01F4 && s.bytes[0] == 0x02) PMTChangedCallback(4352, s.bytes.data(), unsigned(s.bytes.size()), 0, &hub);
    ASSERT_TRUE(testsupport::waitFor([&] { return broadcast.openPid() == 0x1BBF; }));
    for (const testsupport::TsSection& s : sections)
        if (s.pid == 0x1BBF) ASSERT_TRUE(testsupport::waitFor([&] { return broadcast.deliver(s.pid, s.bytes); }));
    ASSERT_TRUE(testsupport::waitFor([&] { return !hub.currentSubtable().isNull() && hub.currentSubtable()->isComplete(); }));
    EXPECT_EQ("#*hbbtv ait: PID 0x1BBF version 1 complete, 2 applications\n"
              "#*hbbtv ait: org 0x180 app 0x0065 AUTOSTART carousel component 0x65 location \"index.html\"\n"
              "#*hbbtv ait: org 0x180 app 0x0002 PRESENT HTTP https://www.live.bbctvapps.co.uk/tap/ location \"home?broadcast=true\"\n",
              hbbtv("ait"));
    EXPECT_EQ("#*hbbtv apps: none\n", hbbtv("apps"));
    // Every section the filter was lent a buffer for has given it back.
    EXPECT_TRUE(testsupport::waitFor([&] { return hbbtv("sections") == "#*hbbtv sections: 0 buffers in use\n"; }));
    EXPECT_EQ("#*hbbtv select: not available\n", hbbtv("select 2"));
    setHbbTvChannelSelector(selected);
    EXPECT_EQ("#*hbbtv select: 2007\n", hbbtv("select 2 7"));
    setHbbTvChannelSelector(nullptr);
    EXPECT_EQ("#*hbbtv: usage hbbtv ait | hbbtv apps | hbbtv select <method> [ccid] | hbbtv sections\n", hbbtv("select"));
}

TEST(HbbTvCommand, sectionsWithoutAHub) { EXPECT_EQ("#*hbbtv sections: no AIT hub\n", hbbtv("sections")); }

}  // namespace

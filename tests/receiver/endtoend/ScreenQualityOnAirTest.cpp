// How the menus' screens read to a viewer in the running receiver on the demo broadcast, driven by
// keys at the simulated remote and read with PIL (1280 x 720 layouts on the 1920 x 1080 output):
// the guide's and the channel list's help bars keep every item on its own line, and a message
// prompt's body hides the widgets beneath it.
#include "tests/receiver/endtoend/DemoAppOnAir.h"
#include "tools/demobroadcast/DemoBroadcastPlan.h"

#include <cstdio>
#include <string>

namespace screenqualitytest {

using namespace pcremote;

// A window rectangle in the 1280 x 720 layout space.
struct Place {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The help bars' colours: the item boxes' ground (within 8 a channel: the bar's own ground,
// 1e3352, lies within the checks' usual 24 of it) and their text.
const char kBoxGround[] = "14233a";
const char kHelpText[] = "f2f2f2";

std::string box(int l, int t, int r, int b) {
    return std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(r) + "," + std::to_string(b);
}

class ScreenQualityOnAir : public DemoAppOnAirTest {
protected:
    // The prompt that the key opens: its window rectangle (1280 x 720) as it says when shown.
    // The prompt's body on the output, once its title band (22477a) shows: every pixel between the
    // line under the title (64 below its top) and the buttons (60 above its bottom), 16 in from
    // its sides, is the body's ground (14233a) within 6 a channel: nothing beneath shows through.
    bool bodyIsOpaque(const std::string& shot, const Place& prompt) {
        const int l = prompt.left * 3 / 2, t = prompt.top * 3 / 2, r = prompt.right * 3 / 2, b = prompt.bottom * 3 / 2;
        const int x0 = l + 24, y0 = t + 72 * 3 / 2, x1 = r - 24, y1 = b - 64 * 3 / 2;
        if (x1 <= x0 || y1 <= y0) return false;
        return screenShows(shot, box(l, t, r, t + 90) + "~22477a*5000@8 " + box(x0, y0, x1, y1) + "~14233a*" + std::to_string((x1 - x0) * (y1 - y0)) + "@6");
    }
    bool promptAfter(int rc, Place& shown) {
        std::string line = pressFor(rc, "app/automessageprompt: prompt shows at (");
        return std::sscanf(line.c_str(), "%d, %d)-(%d, %d)", &shown.left, &shown.top, &shown.right, &shown.bottom) == 4;
    }
};

}  // namespace screenqualitytest

using screenqualitytest::ScreenQualityOnAir;
using screenqualitytest::box;
using screenqualitytest::kBoxGround;
using screenqualitytest::kHelpText;
using namespace pcremote;

// The guide's legend has seven items on its first line and six on its second: the seventh,
// "Page right", has no partner below it and stands on the first line with the others (its box and
// text in the first line's band, nothing of it in the second's).
TEST_F(ScreenQualityOnAir, TheGuidesSeventhHelpItemStandsOnTheFirstLine) {
    std::string playing;
    startAndWatch(playing);
    ASSERT_FALSE(HasFatalFailure());
    size_t from = receiver->mark();
    press(kEpg);
    ASSERT_FALSE(lineAfter("multiservicetimelinescheduledialog: guide opens on ", from, 60).empty());
    // "Page right" at x 1690 to 1830; the first line's band 945 to 980, the second's 990 to 1025
    // ("Page left" and "Highlight Genre" beside them show where the lines are).
    const std::string first = box(1690, 945, 1830, 980), second = box(1690, 990, 1830, 1025);
    EXPECT_TRUE(screenShows("quality_guide_help.png", first + "~" + kBoxGround + "*2000@8 " + first + "~" + kHelpText + "*30 " + second + "!" +
                                                          kBoxGround + "@8 " + second + "!" + kHelpText + " " + box(1330, 945, 1540, 980) + "~" +
                                                          kHelpText + "*30 " + box(1330, 990, 1640, 1025) + "~" + kHelpText + "*30"))
        << "\"Page right\" on the first line";
}

// The channel list's legend: "Select channel" alone on the first line, "Filter" and "More" on the
// second. "More", under an emptied first-line pane, stands on the second line beside "Filter".
// Both lines' texts (x 150 to 420 and 1070 to 1200, beside the key caps) are drawn whole inside
// the bar (its ground 954 to 1031) and apart from each other; the first line's boxes stand clear
// of the detail panel's frame above (943 to 945).
TEST_F(ScreenQualityOnAir, TheChannelListsMoreStandsOnTheSecondLine) {
    std::string playing;
    startAndWatch(playing);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(receiver->waitFor("app/demoappscreens: banner closed\n", 60, 0));
    ASSERT_TRUE(openChannelList());
    // "More" at x 1090 to 1170; "Filter" at 150 to 220 on the same line, 995 to 1030; "Select
    // channel" at 150 to 310 on the first line.
    EXPECT_TRUE(screenShows("quality_channel_list_help.png",
                            box(1090, 995, 1170, 1030) + "~" + kHelpText + "*20 " + box(1090, 950, 1170, 985) + "!" + kHelpText + " " +
                                box(150, 995, 220, 1030) + "~" + kHelpText + "*20 " + box(150, 955, 310, 990) + "~" + kHelpText + "*60 " +
                                box(150, 930, 420, 958) + "!" + kHelpText + " " + box(150, 984, 420, 1002) + "!" + kHelpText + " " +
                                box(150, 1027, 420, 1060) + "!" + kHelpText + " " + box(1070, 930, 1200, 958) + "!" + kHelpText + " " +
                                box(1070, 984, 1200, 1002) + "!" + kHelpText + " " + box(1070, 1027, 1200, 1060) + "!" + kHelpText + " " +
                                box(150, 946, 1200, 949) + "!6f8fc4"))
        << "each text on its line, whole, inside the bar";
}

// The channel list's answer to Delete on the service watched ("Channel is currently being
// watched and cannot be deleted."), over the list's detail panel and help bar: the prompt's body
// is its own ground colour all over, away from its text and buttons; the panel's texts and frames
// do not show through it.
TEST_F(ScreenQualityOnAir, ThePromptOverTheChannelListHidesTheDetailPanel) {
    std::string playing;
    startAndWatch(playing);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(receiver->waitFor("app/demoappscreens: banner closed\n", 60, 0));
    ASSERT_TRUE(openChannelList());
    // "right" to Delete, once the editor shows Select focused.
    ASSERT_TRUE(screenShows("quality_channel_list_select.png", "66,138,400,192~f0a830"));
    press(kRight);
    ASSERT_TRUE(screenShows("quality_channel_list_delete.png", "429,138,765,192~f0a830"));
    screenqualitytest::Place prompt;
    ASSERT_TRUE(promptAfter(kSelect, prompt));
    EXPECT_TRUE(bodyIsOpaque("quality_delete_prompt.png", prompt));
    press(kSelect);
}

// The channel banner over running subtitles: the service with the broadcast's subtitle bar is
// watched with its subtitles on ("SUBTOSDON"), then "info" shows the banner over the bar, whose
// lower right part lies under the banner's rows: there the banner's ground shows, no grey block
// of the white bar through it.
TEST_F(ScreenQualityOnAir, TheBannerHidesRunningSubtitlesBeneathIt) {
    demobroadcast::Service subtitled;
    for (const demobroadcast::Service& s : demobroadcast::demoPlan().multiplexes[0].services)
        if (s.subtitlePid != 0) subtitled = s;
    ASSERT_NE(0u, subtitled.subtitlePid);
    start();
    ASSERT_FALSE(HasFatalFailure());
    scan();
    ASSERT_FALSE(HasFatalFailure());
    size_t from = receiver->mark();
    receiver->type("SERVICE " + std::to_string(subtitled.lcn) + "\n");
    ASSERT_TRUE(waitUntil("rt_gsn", [&](const std::string& n) { return n == subtitled.name; }, 60));
    receiver->type("SUBTOSDON\n");
    ASSERT_TRUE(waitUntil("rt_gsubpid", [&](const std::string& p) { return p == std::to_string(subtitled.subtitlePid); }, 60));
    // The bar: white across the lower middle of the screen.
    ASSERT_TRUE(screenShows("quality_subtitles.png", "430,900,1490,970~ffffff*20000"));
    from = receiver->mark();
    press(kInfo);
    ASSERT_TRUE(receiver->waitFor("app/demoappscreens: banner shows ", 60, from));
    // The bar lies at (430, 900)-(1490, 975) of the output; the banner's lower right area over it
    // (right of its event names, 1345 to 1485) is all the banner's ground (14233a), no pixel of
    // the white bar seen through the body (a grey, 2c394e).
    const std::string corner = box(1345, 915, 1485, 970);
    EXPECT_TRUE(screenShows("quality_banner_over_subtitles.png",
                            "0,0,1920,1080~14233a*5000@8 " + corner + "~14233a*7700@6 " + corner + "!2c394e@8", [&] { press(kInfo); }));
}

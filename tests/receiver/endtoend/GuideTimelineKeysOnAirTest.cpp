// The programme guide in the running receiver, driven by keys of the simulated remote on the demo
// broadcast and its 8-day schedule (one "SCAN"): "epg" opens the guide on the channel playing, the
// window at the current UTC hour and the event on air focused; "right" walks the focus through
// the events and then moves the window by half an hour; "yellow" zooms from two to three hours;
// "down" moves list and grid to the next channel together; "info" twice shows the synopsis and
// comes back to the same layout, channel and window; "subtitle" highlights a genre's events, and
// the highlight stays when "info" twice or the filter rebuilds the grid; "blue" opens the channel
// filter, whose change the guide follows on the same window (its list active again after), and a
// filter that leaves no channel shows the guide's "no channels" text; "exit" returns to live
// viewing. "select" on an event opens its options: on Quolt One, whose events have their HD
// simulcast on Quolt One HD, "HD Alternatives..." lists it and "blue" leaves it back to the guide
// with the options closed; on a channel locked in the channel list editor, " Select Channel " asks
// the PIN, and with it given the guide closes and the channel plays with its banner. The guide
// prints one console line per key (layout, selected channel, focused row, window, event), which
// the test reads; the screens are saved, kept in the build tree and read with PIL.
#include "tests/receiver/endtoend/DemoAppOnAir.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

using namespace pcremote;

class GuideTimelineKeysOnAir : public DemoAppOnAirTest {
protected:
    // The guide's line after a key: "grid channel 0 row 0 window 18:00+7200 event News".
    struct GuideLine {
        std::string layout;
        int channel = -2;
        int row = -2;
        std::string window;
        std::string event;
    };
    GuideLine guideAfter(int rc) {
        size_t from = receiver->mark();
        press(rc);
        return parse(lineAfter("multiservicetimelinescheduledialog: guide ", from, 60));
    }
    // The filter's line after a key, from its type on: "1, CA 0, letter ..., 3 services".
    std::string filterAfter(int rc) {
        size_t from = receiver->mark();
        press(rc);
        return lineAfter("app/channellistfiltersortdialog: filter applied: type ", from, 60);
    }
    // The options' line after "select": "0 (Quolt One) with 2 buttons".
    std::string optionsAfterSelect() {
        size_t from = receiver->mark();
        press(kSelect);
        return lineAfter("app/eventoptionsdialog: opens on channel ", from, 60);
    }
    // Whether the receiver has come to know the event on air of the service of number `lcn`:
    // "SHOWNOW" asked (each answer waited for) until its line names a present event or the
    // seconds pass.
    bool presentEventKnown(int lcn, const std::string& name, int seconds) {
        const std::string known = "NOW/NEXT EVENT:" + name + ": NOW ";
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (;;) {
            size_t from = receiver->mark();
            receiver->type("SHOWNOW " + std::to_string(lcn) + "\n");
            query("rt_gtlcs");  // answered after the command's lines
            size_t at = receiver->seen().find(known, from);
            if (at != std::string::npos && receiver->seen().compare(at + known.size(), 3, " : ") != 0) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    }
    static GuideLine parse(const std::string& text) {
        GuideLine line;
        char layout[16] = {0}, window[32] = {0};
        int taken = 0;
        if (sscanf(text.c_str(), "%15s channel %d row %d window %31s event %n", layout, &line.channel, &line.row, window, &taken) >= 4) {
            line.layout = layout;
            line.window = window;
            line.event = text.substr(size_t(taken));
        }
        return line;
    }
};

TEST_F(GuideTimelineKeysOnAir, EpgOpensTheGuideAndKeysMoveThroughChannelsTimeAndZoom) {
    watchOnBroadcastClock();
    ASSERT_FALSE(HasFatalFailure());

    // ---- "epg": the guide on the current channel, the window at the current UTC hour. ----
    size_t from = receiver->mark();
    press(kEpg);
    std::string opened = lineAfter("multiservicetimelinescheduledialog: guide opens on ", from, 60);
    ASSERT_FALSE(opened.empty());
    EXPECT_GT(std::stoi(opened), 1);
    GuideLine open = parse(lineAfter("multiservicetimelinescheduledialog: guide ", receiver->seen().find("guide opens on ", from) + 1, 60));
    ASSERT_EQ("grid", open.layout);
    EXPECT_EQ(open.channel, open.row);
    ASSERT_EQ(":00+7200", open.window.substr(2));
    EXPECT_NE("(none)", open.event) << "the schedule's event on air is focused";
    // The guide's panel and the focused event button (orange) with unfocused ones beside it.
    EXPECT_TRUE(screenShows("guide_open.png", "40,40,1880,1040~14233a 430,200,1870,900~f0a830 430,200,1870,900~1e3352")) << "the guide shows";

    // ---- "right": the focus walks right; after the window's last event the window moves. ----
    GuideLine right = open;
    for (int i = 0; i < 12 && right.window == open.window; ++i) right = guideAfter(kRight);
    EXPECT_NE(open.window, right.window) << "the window moved by half an hour";
    EXPECT_EQ(open.channel, right.channel);
    EXPECT_NE(open.event, right.event);

    // ---- "yellow": three hours, the start kept. ----
    GuideLine zoomed = guideAfter(kYellow);
    EXPECT_EQ(right.window.substr(0, 5) + "+10800", zoomed.window);
    EXPECT_TRUE(screenShows("guide_zoomed.png", "430,200,1870,900~f0a830"));

    // ---- "down": the list and the grid on the next channel together. ----
    GuideLine down = guideAfter(kDown);
    EXPECT_EQ(down.channel, down.row);
    EXPECT_NE(zoomed.channel, down.channel);
    EXPECT_EQ(zoomed.window, down.window);

    // ---- "info" twice: the synopsis, then the same layout, channel and window again. ----
    GuideLine synopsis = guideAfter(kInfo);
    EXPECT_EQ("synopsis", synopsis.layout);
    EXPECT_EQ(down.channel, synopsis.channel);
    EXPECT_TRUE(screenShows("guide_synopsis.png", "40,120,1880,330~1e3352 430,300,1870,900~f0a830"));
    GuideLine back = guideAfter(kInfo);
    EXPECT_EQ("grid", back.layout);
    EXPECT_EQ(down.channel, back.channel);
    EXPECT_EQ(down.row, back.row);
    EXPECT_EQ(down.window, back.window);

    // ---- "subtitle": the genre pop-up; its second entry is a genre, whose events the grid
    // highlights. ----
    from = receiver->mark();
    press(kSubtitle);
    ASSERT_TRUE(receiver->waitFor("multiservicetimelinescheduledialog: genre menu opens\n", 60, from));
    press(kDown);
    press(kSelect);
    std::string genre = lineAfter("multiservicetimelinescheduledialog: genre highlight ", from, 60);
    ASSERT_FALSE(genre.empty());
    EXPECT_NE(0, std::stoi(genre)) << "a genre is highlighted";
    EXPECT_TRUE(screenShows("guide_genre.png", "430,200,1870,900~2e6b55*2000")) << "the genre's events are highlighted";
    // "info" twice rebuilds the grid: the highlight stays.
    ASSERT_EQ("synopsis", guideAfter(kInfo).layout);
    ASSERT_EQ("grid", guideAfter(kInfo).layout);
    EXPECT_TRUE(screenShows("guide_genre_after_info.png", "430,200,1870,900~2e6b55*2000")) << "the highlight survives the rebuilt grid";

    // ---- "blue": the channel filter over the guide; "right" keeps the television services and
    // the guide follows behind it; radio services that are scrambled leave no channel, and the
    // guide closed on that filter says so; "blue" opens the filter again, back to the television
    // services; "blue" closes the filter on the same channel and window.
    from = receiver->mark();
    press(kBlue);
    press(kRight);
    std::string applied = lineAfter("app/channellistfiltersortdialog: filter applied: type ", from, 60);
    ASSERT_EQ("1,", applied.substr(0, 2)) << applied;
    // The filter's panel over the guide, its first row (television or radio) focused.
    EXPECT_TRUE(screenShows("guide_filter.png", "362,200,1556,880~14233a 396,309,1506,369~f0a830 396,380,1506,600!f0a830")) << "the filter shows";
    ASSERT_EQ("2,", filterAfter(kRight).substr(0, 2));
    press(kDown);
    ASSERT_NE(std::string::npos, filterAfter(kRight).find(", CA 1,"));
    std::string empty = filterAfter(kRight);
    ASSERT_NE(std::string::npos, empty.find(" 0 services")) << empty;
    from = receiver->mark();
    press(kBlue);
    ASSERT_EQ("0, 0 channels", lineAfter("multiservicetimelinescheduledialog: filter closed with ", from, 60));
    // The guide without channels: its "no channels" text and no event buttons.
    EXPECT_TRUE(screenShows("guide_filter_empty.png", "80,230,1840,285~f2f2f2 60,200,1880,900!f0a830 430,300,1870,900!1e3352"))
        << "no channels match the filter";
    from = receiver->mark();
    press(kBlue);
    ASSERT_TRUE(receiver->waitFor("multiservicetimelinescheduledialog: filter opens\n", 60, from));
    ASSERT_NE(std::string::npos, filterAfter(kLeft).find(", CA 1,"));
    ASSERT_NE(std::string::npos, filterAfter(kLeft).find(", CA 0,"));
    press(kUp);
    ASSERT_EQ("1,", filterAfter(kLeft).substr(0, 2));
    size_t closing = receiver->mark();
    press(kBlue);
    std::string closed = lineAfter("multiservicetimelinescheduledialog: filter closed with ", closing, 60);
    ASSERT_EQ("0,", closed.substr(0, 2)) << closed;
    GuideLine filtered = parse(lineAfter("multiservicetimelinescheduledialog: guide ", closing, 60));
    EXPECT_EQ("grid", filtered.layout);
    EXPECT_EQ(filtered.channel, filtered.row);
    EXPECT_EQ(back.window, filtered.window) << "the window stays";
    // The grid rebuilt by the filter keeps the genre highlight; the channel list is active again,
    // its scroll bar among it.
    EXPECT_TRUE(screenShows("guide_after_filter.png", "430,200,1870,900~2e6b55*2000")) << "the highlight survives the filter";
    // All services again: more channels than rows, and the list's scroll bar is drawn in its
    // active colour once the filter has closed, not in the grey it had under the filter.
    from = receiver->mark();
    press(kBlue);
    ASSERT_TRUE(receiver->waitFor("multiservicetimelinescheduledialog: filter opens\n", 60, from));
    ASSERT_EQ("0,", filterAfter(kLeft).substr(0, 2));
    closing = receiver->mark();
    press(kBlue);
    ASSERT_EQ("0,", lineAfter("multiservicetimelinescheduledialog: filter closed with ", closing, 60).substr(0, 2));
    // The thumb at the list's right edge: orange (active and focused), no grey (inactive).
    EXPECT_TRUE(screenShows("guide_scroll_bar_after_filter.png", "378,300,396,700~f0a830*3000 378,220,396,880!3a4250"))
        << "the scroll bar is active";

    // ---- "exit": back to live viewing with the channel banner. ----
    from = receiver->mark();
    press(kExit);
    EXPECT_TRUE(receiver->waitFor("app/demoappscreens: guide closed with 0", 60, from));
}

TEST_F(GuideTimelineKeysOnAir, TheOptionsOfAnEventWithAnHDSimulcastListItAndLeaveBackToTheGuide) {
    // ---- Quolt Two, then Quolt One watched on the broadcast's clock: Quolt One HD takes number
    // 1 in an HD receiver; Quolt One, its SD simulcast, is 101. ----
    watchNumberAfterScan(2, "Quolt Two");
    ASSERT_FALSE(HasFatalFailure());
    size_t watching = receiver->mark();
    // The remote drops a key equal to one still waiting: each digit once the one before is taken.
    ASSERT_EQ("1, 1 digits", pressFor(1, "app/channelkeys: number entry "));
    ASSERT_EQ("10, 2 digits", pressFor(0, "app/channelkeys: number entry "));
    press(1);
    ASSERT_EQ("Quolt One", changedFrom("Quolt Two"));
    ASSERT_TRUE(receiver->waitFor("app/demoappscreens: banner closed\n", 60, watching));
    ASSERT_TRUE(waitUntil("rt_grt", [](const std::string& t) { return !t.empty() && std::stoul(t) >= 1797228000ul; }, 120)) << first("rt_grt");
    // The HD simulcast's events come from the other multiplex's EIT: the options look for them.
    // (The console numbers services as the viewer sees them: Quolt One HD is 1, Quolt One 101.)
    ASSERT_TRUE(presentEventKnown(1, "Quolt One HD", 180)) << receiver->seen().substr(watching);

    // ---- "epg", "select": the options of Quolt One's event on air offer its HD alternatives. ----
    size_t from = receiver->mark();
    press(kEpg);
    GuideLine open = parse(lineAfter("multiservicetimelinescheduledialog: guide grid ", from, 60).insert(0, "grid "));
    ASSERT_EQ("grid", open.layout) << receiver->seen().substr(from);
    ASSERT_NE("(none)", open.event);
    // The recording build's options without a recording drive: " Select Channel " and
    // "HD Alternatives...".
    ASSERT_EQ(std::to_string(open.channel) + " (Quolt One) with 2 buttons", optionsAfterSelect());
    // The options' panel over the guide, " Select Channel " focused and no guide rows under the
    // panel.
    EXPECT_TRUE(screenShows("guide_event_options.png", "396,300,1500,360~f0a830*20000 450,520,1500,850!f2f2f2")) << "the options show";

    // ---- "down", "select": the HD alternatives, the simulcast on Quolt One HD. ----
    from = receiver->mark();
    press(kDown);
    press(kSelect);
    ASSERT_EQ("1 alternatives, the first on Quolt One HD", lineAfter("app/hdalternativesdialog: opens with ", from, 60))
        << receiver->seen().substr(from);
    // The full-screen list: its first row focused (the orange at its right end), the blue key of "Exit this
    // screen" at the right of the help bar.
    EXPECT_TRUE(screenShows("guide_hd_alternatives.png", "1540,425,1790,465~f0a830*5000 1560,975,1614,1010~1e46c8*300"))
        << "the alternatives show";

    // ---- "blue": back to the guide with the options closed; the guide takes the next key. ----
    from = receiver->mark();
    press(kBlue);
    EXPECT_EQ("0", lineAfter("app/eventoptionsdialog: HD alternatives closed with ", from, 60));
    EXPECT_EQ("128, the guide stays", lineAfter("multiservicetimelinescheduledialog: event options closed with ", from, 60));
    EXPECT_TRUE(screenShows("guide_after_alternatives.png", "430,200,1870,900~f0a830 450,520,1500,850~f2f2f2*200"))
        << "the guide without the options";
    GuideLine next = guideAfter(kDown);
    EXPECT_EQ("grid", next.layout);
    EXPECT_EQ(next.channel, next.row);
    EXPECT_NE(open.channel, next.channel);
    EXPECT_EQ(open.window, next.window);
}

TEST_F(GuideTimelineKeysOnAir, SelectChannelOnALockedChannelAsksThePinThenTheChannelPlaysWithItsBanner) {
    // ---- Quolt Two locked in the channel list editor (behind the PIN), then the channel below
    // it watched. ----
    watchNumberAfterScan(2, "Quolt Two");
    ASSERT_FALSE(HasFatalFailure());
    lockWatchedService();
    ASSERT_FALSE(HasFatalFailure());
    size_t watching = receiver->mark();
    press(kProgramDown);
    std::string below = changedFrom("Quolt Two");
    ASSERT_FALSE(below.empty());
    ASSERT_TRUE(receiver->waitFor("app/demoappscreens: banner closed\n", 60, watching));

    // ---- "epg", "2": the guide on Quolt Two; "select" opens its event's options, which have no
    // HD alternatives. ----
    size_t from = receiver->mark();
    press(kEpg);
    ASSERT_TRUE(receiver->waitFor("multiservicetimelinescheduledialog: guide grid ", 60, from)) << receiver->seen().substr(from);
    GuideLine two = guideAfter(2);
    EXPECT_EQ(two.channel, two.row);
    ASSERT_EQ(std::to_string(two.channel) + " (Quolt Two) with 1 buttons", optionsAfterSelect());

    // ---- " Select Channel ": the PIN; given, the guide closes and Quolt Two plays with its
    // banner. ----
    from = receiver->mark();
    press(kSelect);
    ASSERT_TRUE(receiver->waitFor("app/passworddialog: asks the PIN\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("guide_select_channel_pin.png", "680,455,1240,523~22477a 696,467,1224,509~f2f2f2")) << "the PIN entry shows";
    ASSERT_TRUE(typePin("0000"));
    ASSERT_TRUE(receiver->waitFor("app/demoapp: PIN given\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_EQ(std::to_string(two.channel) + " selected", lineAfter("app/eventoptionsdialog: channel ", from, 60));
    EXPECT_TRUE(receiver->waitFor("app/demoappscreens: guide closed with 0\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_EQ("Quolt Two", changedFrom(below));
    EXPECT_NE(std::string::npos, lineAfter("app/demoappscreens: banner shows ", from, 60).find("Quolt Two"));
}

}  // namespace

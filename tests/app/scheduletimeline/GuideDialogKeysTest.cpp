// The guide dialog run modally with keys at the simulated remote over the scanned test broadcast
// (six services) and a schedule of the test's own (half-hour events from 16:00 to 22:00 on every
// service, the clock at 18:05:30 UTC): one table of key paths with the selected channel, the
// focused row and the window after them; blue opening the channel filter (layout 72), whose
// changes rebuild list and grid around the selected service and the window, also after a filter
// that left no channels; the 20 s refresh showing a changed schedule, once the filter or the genre
// highlight has closed, but not after the options; the genre highlight kept on every row of a
// rebuilt grid; and the title bar's clock drawn with the time.
#include "app/ChannelListFilterSortDialog.h"
#include "app/DemoApp.h"
#include "app/DateTimeBox.h"
#include "app/scheduletimeline/MultiServiceTimelineScheduleDialog.h"
#include "app/scheduletimeline/ServiceTimelineBox.h"
#include "app/servicelistviews/FilterServiceListView.h"
#include "tests/app/AppModalRun.h"
#include "tests/app/ScannedScreenRun.h"
#include "tests/app/scheduletimeline/TimelineTestWorld.h"
#include "tests/slx/av/support/OsdPlaneSupport.h"
#include "tests/support/HeldTimerClock.h"
#include "ui_framework_src/UITimerMessage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using timelinetest::kHour;
using timelinetest::kSix;

const int kGuideRewind = 538, kGuideFforward = 539, kGuidePlay = 534, kGuideRed = 529, kGuideGreen = 530, kGuideYellow = 531, kGuideBlue = 532;

struct GuideDialogRun {
    GuideDialogRun() {
        mkdir(QUOLT_APP_SCREENS, 0755);
        if (!screen.ready) return;
        view.reset(new FilterServiceListView(screen.box->services));
        view->setFilter(ServiceListFilterType());
        view->refresh();
        for (int i = 0; i < view->size(); ++i) schedule.halfHours(view->serviceHandle(i), screen.box->services.name(view->getUIServiceListIndex(i)).charArray(), 1000 + 20 * i);
        ready = view->size() == 6;
    }
    ~GuideDialogRun() {
        modal.reset();
        ListTimelineBox::setWindowInterval(ListTimelineBox::DEFAULT_INTERVAL);
        screen.run.run([&] { dialog.reset(); });
    }
    bool open() {
        // The zoom is kept for the next opening: every test starts from two hours.
        ListTimelineBox::setWindowInterval(ListTimelineBox::DEFAULT_INTERVAL);
        screen.run.run([&] {
            dialog.reset(new MultiServiceTimelineScheduleDialog(screen.run.ui(), *screen.run.context, app, *screen.preferences, view.get()));
            dialog->setScheduleSource(schedule);
        });
        modal.reset(new appscreen::AppModalRun(screen.run, [this] { return dialog->doModal(); }, [this] { return dialog->isRunning(); }));
        return modal->opened;
    }
    void keys(const std::vector<int>& ks) {
        for (int k : ks) {
            modal->key(k);
            modal->settle();
        }
    }
    // What the guide shows: selected channel (UI list index), focused row's channel, window.
    struct State {
        int service = -1;
        int rowService = -1;
        unsigned start = 0;
        unsigned length = 0;
        std::string event;
    };
    State state() {
        State s;
        screen.run.run([&] {
            ChannelNameListBox& list = dialog->listServices();
            ListTimelineBox* grid = dialog->timelineBox();
            if (list.isCreated() && list.getSelectedItem() >= 0) s.service = view->getUIServiceListIndex(list.getSelectedItem());
            if (grid != nullptr && grid->isCreated()) {
                if (grid->focusedItem() >= 0 && grid->focusedItem() < view->size()) s.rowService = view->getUIServiceListIndex(grid->focusedItem());
                s.start = grid->getWindowStartTime().cTime32();
                s.length = grid->getWindowInterval();
                const ServiceEvent* e = grid->getFocusedEvent();
                if (e != nullptr && e->valid()) s.event = e->name().charArray();
            }
        });
        return s;
    }
    // The refresh timer's message, as the framework delivers it when the 20 s are up.
    bool refreshFires() {
        bool armed = false;
        screen.run.run([&] {
            armed = dialog->isRefreshScheduled();
            if (armed) dialog->handleMessage(UITimerMessage(dialog->targetHandle(), MultiServiceTimelineScheduleDialog::REFRESH_TIMER_ID, nullptr));
        });
        return armed;
    }
    // Names the event of every service at start "<text>".
    void rename(unsigned start, const std::string& text) {
        for (auto& entry : schedule.schedules) {
            for (ServiceEvent& e : entry.second) {
                if (e.startTime().cTime32() == start) e = timelinetest::event(e.id(), start, 1800, text);
            }
        }
    }
    bool filterOpen() {
        bool open = false;
        screen.run.run([&] { open = screen.run.screen.app->modalTargetsDepth() > 1; });
        return open;
    }

    // The guide's own 20 s refresh never fires: on a loaded machine it could show a change before
    // the test looks for the schedule as it was. The test delivers the refresh itself.
    HeldTimerClock timers;
    appscreen::ScannedScreenRun screen;
    DemoApp app;
    std::unique_ptr<FilterServiceListView> view;
    timelinetest::Schedule schedule;
    std::unique_ptr<MultiServiceTimelineScheduleDialog> dialog;
    std::unique_ptr<appscreen::AppModalRun> modal;
    bool ready = false;
};

// The guide opens on the view's first channel with the 18:00 window of two hours; every key path
// leaves the grid's focused row on the list's selected channel.
TEST(GuideDialogKeys, KeyPathsMoveChannelAndWindowTogether) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        int channel;       // view index of the selected channel
        unsigned start;    // window start
        unsigned length;   // window length
    } cases[] = {
        {"nothing", {}, 0, kSix, 2 * kHour},
        {"down twice", {ZAZ_KEY_DOWN, ZAZ_KEY_DOWN}, 2, kSix, 2 * kHour},
        {"up wraps to the last channel", {ZAZ_KEY_UP}, 5, kSix, 2 * kHour},
        {"up then down comes back", {ZAZ_KEY_UP, ZAZ_KEY_DOWN}, 0, kSix, 2 * kHour},
        {"fast forward by one window", {kGuideFforward}, 0, kSix + 2 * kHour, 2 * kHour},
        {"fast forward and rewind", {kGuideFforward, kGuideRewind}, 0, kSix, 2 * kHour},
        {"green a day on, red back", {kGuideGreen, kGuideRed}, 0, kSix, 2 * kHour},
        {"green a day on", {kGuideGreen}, 0, kSix + 24 * kHour, 2 * kHour},
        {"red twice: the second is before the valid window", {kGuideRed, kGuideRed}, 0, kSix - 24 * kHour, 2 * kHour},
        // The valid window starts at midnight the day before (42 hours before 18:00): the
        // twentieth rewind reaches 02:00 then; the twenty-first would start the window on the
        // bound itself and is refused.
        {"rewind twenty times", std::vector<int>(20, kGuideRewind), 0, kSix - 40 * kHour, 2 * kHour},
        {"rewind onto the valid window's start is refused", std::vector<int>(21, kGuideRewind), 0, kSix - 40 * kHour, 2 * kHour},
        {"play after fast forward: the current hour", {kGuideFforward, kGuidePlay}, 0, kSix, 2 * kHour},
        {"yellow zooms to three hours", {kGuideYellow}, 0, kSix, 3 * kHour},
        {"yellow three times: four, then one hour", {kGuideYellow, kGuideYellow, kGuideYellow}, 0, kSix, 1 * kHour},
        {"down, zoom, down", {ZAZ_KEY_DOWN, kGuideYellow, ZAZ_KEY_DOWN}, 2, kSix, 3 * kHour},
    };
    for (const Case& c : cases) {
        GuideDialogRun g;
        ASSERT_TRUE(g.ready);
        ASSERT_TRUE(g.open()) << c.what;
        g.screen.run.run([&] { g.dialog->timelineBox()->setFocusedEvent(DateTime(kSix + 330)); });
        g.keys(c.keys);
        GuideDialogRun::State s = g.state();
        EXPECT_EQ(g.view->getUIServiceListIndex(c.channel), s.service) << c.what;
        EXPECT_EQ(s.service, s.rowService) << c.what << ": the grid's row shows the list's channel";
        EXPECT_EQ(c.start, s.start) << c.what;
        EXPECT_EQ(c.length, s.length) << c.what;
    }
}

// Blue opens the channel filter over the guide with layout 72; "right" on its first row keeps the
// television services, and the guide keeps the selected channel and the window; a filter that
// leaves no channels shows "No channels match filter", and the way back builds the grid on the
// same window. The guide's refresh waits while the filter runs and runs again once it closed.
TEST(GuideDialogKeys, BlueFiltersTheChannelsAroundTheSelectedServiceAndWindow) {
    GuideDialogRun g;
    ASSERT_TRUE(g.ready);
    ASSERT_TRUE(g.open());
    // "HD One" (the second channel) and the window an hour and a half on.
    g.keys({ZAZ_KEY_DOWN, kGuideYellow, ZAZ_KEY_RIGHT, ZAZ_KEY_RIGHT, ZAZ_KEY_RIGHT, ZAZ_KEY_RIGHT, ZAZ_KEY_RIGHT, ZAZ_KEY_RIGHT, ZAZ_KEY_RIGHT, ZAZ_KEY_RIGHT});
    GuideDialogRun::State before = g.state();
    ASSERT_EQ(g.screen.box->indexOf("HD One"), before.service);
    ASSERT_NE(kSix, before.start) << "the window moved";

    g.keys({kGuideBlue});
    ASSERT_TRUE(g.filterOpen());
    g.screen.run.run([&] { EXPECT_FALSE(g.dialog->isRefreshScheduled()) << "no refresh under the filter"; });
    std::string shot = appscreen::AppScreenRun::shot("guide_filter");
    ASSERT_TRUE(osdplanes::savePng(shot));
    EXPECT_TRUE(appscreen::AppScreenRun::check(shot, {"0,0,1280,720~f0a830"})) << shot;

    // Television only: "BBC ONE", "HD One", "Pay TV"; "HD One" stays selected, the window stays.
    g.keys({ZAZ_KEY_RIGHT});
    EXPECT_EQ(3, g.view->size());
    GuideDialogRun::State tv = g.state();
    EXPECT_EQ(before.service, tv.service);
    EXPECT_EQ(tv.service, tv.rowService);
    EXPECT_EQ(before.start, tv.start);
    EXPECT_EQ(before.length, tv.length);

    // Radio and scrambled: nothing; then free and scrambled again: the radio services.
    g.keys({ZAZ_KEY_RIGHT, ZAZ_KEY_DOWN, ZAZ_KEY_RIGHT, ZAZ_KEY_RIGHT});
    ASSERT_EQ(0, g.view->size());
    g.screen.run.run([&] { EXPECT_FALSE(g.dialog->timelineBox()->isCreated()) << "no grid without channels"; });
    shot = appscreen::AppScreenRun::shot("guide_filter_empty");
    ASSERT_TRUE(osdplanes::savePng(shot));
    g.keys({ZAZ_KEY_LEFT, ZAZ_KEY_LEFT});
    ASSERT_EQ(2, g.view->size());
    GuideDialogRun::State radio = g.state();
    EXPECT_EQ(radio.service, radio.rowService);
    EXPECT_EQ(before.start, radio.start) << "the grid comes back on the window it had";
    EXPECT_EQ(before.length, radio.length);

    // "back" closes the filter; the guide runs on with its refresh again.
    g.keys({620});
    ASSERT_FALSE(g.filterOpen());
    g.screen.run.run([&] { EXPECT_TRUE(g.dialog->isRunning()); });
    g.rename(before.start, "Changed");
    ASSERT_TRUE(g.refreshFires());
    EXPECT_EQ("Changed", g.state().event.substr(0, 7));
}

// A schedule change shows when the 20 s refresh fires. The options of an event (select, then
// "exit" on the options) change nothing the grid shows in this receiver, which records nothing:
// the refresh stays stopped after them; the genre highlight starts it again.
TEST(GuideDialogKeys, TheRefreshShowsScheduleChangesAndStaysStoppedAfterTheOptions) {
    GuideDialogRun g;
    ASSERT_TRUE(g.ready);
    ASSERT_TRUE(g.open());
    GuideDialogRun::State s = g.state();
    ASSERT_EQ(kSix, s.start);
    ASSERT_EQ("BBC ONE 18:00", s.event);

    g.rename(kSix, "First change");
    EXPECT_EQ("BBC ONE 18:00", g.state().event) << "nothing before the refresh";
    ASSERT_TRUE(g.refreshFires());
    EXPECT_EQ("First change", g.state().event);

    struct Case {
        const char* what;
        std::vector<int> keys;
        bool refreshes;
        const char* name;  // the event shown after the refresh, or without one
    } cases[] = {
        {"select, then exit on the options", {ZAZ_KEY_SELECT, ZAZ_KEY_EXIT}, false, "First change"},
        {"subtitle, then exit on the genres", {558, ZAZ_KEY_EXIT}, true, "After the genres"},
    };
    for (const Case& c : cases) {
        g.keys(c.keys);
        g.screen.run.run([&] { EXPECT_TRUE(g.dialog->isRunning()) << c.what; });
        ASSERT_FALSE(g.filterOpen()) << c.what;
        g.rename(kSix, c.refreshes ? c.name : "Not refreshed");
        EXPECT_EQ(c.refreshes, g.refreshFires()) << c.what << ": the refresh " << (c.refreshes ? "runs" : "stays stopped");
        EXPECT_EQ(c.name, g.state().event) << c.what;
    }
}

// "subtitle" highlights a genre on every row; the rows keep it when the grid is rebuilt by
// "info" twice and by a filter change, and the genre menu offers it as the one highlighted.
TEST(GuideDialogKeys, TheGenreHighlightSurvivesTheRebuiltGrid) {
    GuideDialogRun g;
    ASSERT_TRUE(g.ready);
    ASSERT_TRUE(g.open());
    // The genre pop-up's second entry is a genre.
    g.keys({558, ZAZ_KEY_DOWN, ZAZ_KEY_SELECT});
    GenreCode genre = GenreCode(0);
    g.screen.run.run([&] { genre = g.dialog->highlightedGenre(); });
    ASSERT_NE(GenreCode(0), genre);
    auto rowsHighlight = [&](const char* what) {
        g.screen.run.run([&] {
            ListTimelineBox* grid = g.dialog->timelineBox();
            ASSERT_TRUE(grid->isCreated()) << what;
            ASSERT_FALSE(grid->rows().empty()) << what;
            for (const ListTimelineBox::UIListTimelineItem& row : grid->rows()) {
                EXPECT_EQ(genre, row.timeline->highlightedGenre()) << what << ": row " << row.row;
            }
        });
    };
    rowsHighlight("highlighted");
    g.keys({556, 556});
    rowsHighlight("after info twice");
    // The filter: television only, then back.
    g.keys({kGuideBlue, ZAZ_KEY_RIGHT});
    ASSERT_EQ(3, g.view->size());
    rowsHighlight("under the filter");
    g.keys({620});
    ASSERT_FALSE(g.filterOpen());
    rowsHighlight("after the filter");
    g.keys({ZAZ_KEY_DOWN, ZAZ_KEY_DOWN, ZAZ_KEY_UP});
    rowsHighlight("after moving");
}

// The title bar's clock shows the broadcast's local date and time beside the date and times of
// the window.
TEST(GuideDialogKeys, TheTitleBarShowsTheClockAndTheWindowTimes) {
    GuideDialogRun g;
    ASSERT_TRUE(g.ready);
    ASSERT_TRUE(g.open());
    std::string clock, left, middle, right;
    g.screen.run.run([&] {
        DateTimeBox* box = g.dialog->getClock();
        ASSERT_NE(nullptr, box);
        clock = box->getText().charArray();
        left = g.dialog->leftTimeBox().getText().charArray();
        middle = g.dialog->middleTimeBox().getText().charArray();
        right = g.dialog->rightTimeBox().getText().charArray();
    });
    EXPECT_NE(std::string::npos, clock.find("18:05")) << clock;
    EXPECT_EQ("18:00", left);
    EXPECT_EQ("19:00", middle);
    EXPECT_EQ("20:00", right);
    std::string shot = appscreen::AppScreenRun::shot("guide_title_bar");
    ASSERT_TRUE(osdplanes::savePng(shot));
    // The clock's place at the top right holds light text, as do the window's times. The logo
    // fills its place in the middle of the title bar (its tile reaches the place's right end).
    EXPECT_TRUE(appscreen::AppScreenRun::check(shot, {"1080,38,1236,66~f2f2f2", "300,96,360,120~f2f2f2", "0,0,1280,720~f0a830",
                                                      "724,44,732,62~5a5a6e", "640,40,712,66~ffffff"}))
        << shot;
}

}  // namespace

// The guide grid over a channel list of the test's own: where it starts for an initial selection,
// which channels show and which row has the focus after up, down, wraps and pages near both ends
// and a jump, the rows' height when the list is shorter than the grid, windows moving together,
// the zoom steps kept for the next grid, and the reminder marks' places.
#include "app/scheduletimeline/ListTimelineBox.h"
#include "app/scheduletimeline/ReminderIndicatorOverlay.h"
#include "app/scheduletimeline/ServiceTimelineBox.h"
#include "tests/app/scheduletimeline/TimelineTestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using namespace timelinetest;

const IVRARect kGridRect(300, 160, 1000, 400);  // 4 rows of 60

struct GridRun {
    explicit GridRun(int channels) : channels(channels) {
        for (int i = 0; i < channels; ++i) schedule.halfHours(100 + i, "C" + std::to_string(i), 1 + 20 * unsigned(i));
    }
    ~GridRun() {
        run.run([this] {
            if (grid) grid->destroy();
            grid.reset();
        });
    }
    void make(int initial, int rows = 4) {
        run.run([&] {
            grid.reset(new ListTimelineBox(run.ui(), channels, *run.context, schedule));
            grid->setInitialSelected(initial);
            grid->create(rows, kGridRect, nullptr);
        });
    }
    // "first/row" and the focused row's service handle, checked against the rows' own handles.
    std::string where() {
        std::string out;
        run.run([&] {
            out = std::to_string(grid->firstItem()) + "/" + std::to_string(grid->focusedRow());
            ServiceTimelineBox* row = grid->getFocused();
            EXPECT_TRUE(row != nullptr);
            if (row != nullptr) {
                EXPECT_EQ(100 + grid->focusedItem(), row->serviceHandle());
            }
            for (size_t i = 0; i < grid->rows().size(); ++i) EXPECT_EQ(100 + grid->firstItem() + int(i), grid->rows()[i].timeline->serviceHandle());
        });
        return out;
    }
    appscreen::AppScreenRun run;
    Schedule schedule;
    Channels channels;
    std::unique_ptr<ListTimelineBox> grid;
};

TEST(ListTimelineBoxTest, TheInitialSelectionChoosesTheFirstChannelAndRow) {
    struct Case {
        int initial;
        const char* where;
    } cases[] = {{0, "0/0"}, {-1, "0/0"}, {12, "0/0"}, {3, "3/0"}, {5, "5/0"}, {6, "6/0"}, {8, "6/2"}, {9, "6/3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.initial);
        GridRun g(10);
        ASSERT_TRUE(g.run.started);
        g.make(c.initial);
        EXPECT_EQ(c.where, g.where());
        g.run.run([&] {
            // The window starts at the current UTC hour, the focus on the event on air.
            EXPECT_EQ(kSix, g.grid->getWindowStartTime().cTime32());
            EXPECT_EQ(kSix, g.grid->getFocusedEvent()->startTime().cTime32());
        });
    }
}

TEST(ListTimelineBoxTest, UpDownWrapAndPageThroughMoreChannelsThanRows) {
    struct Step {
        const char* keys;  // u up, d down, U page up (548), D page down (547)
        int initial;
        const char* where;
    } steps[] = {
        {"u", 0, "6/3"},    {"d", 9, "0/0"},     {"dddd", 0, "1/3"}, {"uuuu", 4, "0/0"}, {"ud", 0, "0/0"},
        // Paging into the last page lands one row before the item a page further, as the channel
        // list's own paging does.
        {"D", 0, "4/0"},    {"dD", 0, "4/1"},    {"D", 5, "6/3"},    {"D", 9, "6/3"},    {"U", 9, "2/3"},
        {"dU", 0, "0/0"},   {"U", 2, "0/0"},     {"U", 5, "1/0"},    {"DD", 0, "6/1"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.keys) + " from " + std::to_string(s.initial));
        GridRun g(10);
        ASSERT_TRUE(g.run.started);
        g.make(s.initial);
        g.run.run([&] {
            for (const char* k = s.keys; *k; ++k) {
                if (*k == 'u') g.grid->scrollUp();
                if (*k == 'd') g.grid->scrollDown();
                if (*k == 'U') g.grid->pageUp();
                if (*k == 'D') g.grid->pageDown();
            }
        });
        EXPECT_EQ(s.where, g.where());
    }
}

TEST(ListTimelineBoxTest, FewerChannelsThanRowsKeepTheListsRowHeightAndWrapOnScreen) {
    GridRun g(3);
    ASSERT_TRUE(g.run.started);
    g.make(0);
    g.run.run([&] {
        EXPECT_EQ(3, g.grid->rowCount());
        EXPECT_EQ(60, g.grid->rowHeight());
        EXPECT_EQ(IVRARect(300, 280, 1000, 340), g.grid->rows()[2].timeline->getWindowRect());
        g.grid->scrollUp();
    });
    EXPECT_EQ("0/2", g.where());
    g.run.run([&] { g.grid->scrollDown(); });
    EXPECT_EQ("0/0", g.where());
}

TEST(ListTimelineBoxTest, AJumpLinesTheGridUpAndTheWindowsMoveTogether) {
    GridRun g(10);
    ASSERT_TRUE(g.run.started);
    g.make(0);
    g.run.run([&] {
        g.grid->scrollToItem(5, 2);
        g.grid->scrollRight(1800, true);  // inside the row: only the focus moves
        EXPECT_EQ(kSix, g.grid->getWindowStartTime().cTime32());
        for (int i = 0; i < 3; ++i) g.grid->scrollRight(1800, true);
        for (const auto& row : g.grid->rows()) EXPECT_EQ(g.grid->getWindowStartTime(), row.timeline->getWindowStartTime());
        EXPECT_EQ(kSix + 1800, g.grid->getWindowStartTime().cTime32());
        g.grid->scrollDown();
        // The focus keeps its time on the next channel.
        EXPECT_EQ(kSix + 7200, g.grid->getFocusedEvent()->startTime().cTime32());
    });
    EXPECT_EQ("5/3", g.where());
}

TEST(ListTimelineBoxTest, ZoomStepsThroughOneToFourHoursAndTheNextGridKeepsIt) {
    ListTimelineBox::setWindowInterval(ListTimelineBox::DEFAULT_INTERVAL);
    GridRun g(5);
    ASSERT_TRUE(g.run.started);
    g.make(0);
    std::vector<unsigned> lengths;
    g.run.run([&] {
        for (int i = 0; i < 4; ++i) {
            g.grid->zoom();
            lengths.push_back(g.grid->getWindowInterval());
            EXPECT_EQ(kSix, g.grid->getWindowStartTime().cTime32());
            EXPECT_EQ(kSix + lengths.back(), g.grid->getWindowEndTime().cTime32());
        }
        g.grid->zoom();
        g.grid->destroy();
    });
    EXPECT_EQ((std::vector<unsigned>{10800, 14400, 3600, 7200}), lengths);
    g.make(0);
    g.run.run([&] { EXPECT_EQ(10800u, g.grid->getWindowInterval()); });
    ListTimelineBox::setWindowInterval(ListTimelineBox::DEFAULT_INTERVAL);
}

TEST(ListTimelineBoxTest, ReminderMarksCoverTheBookingInsideTheWindow) {
    // A grid from x 300 to 1000 showing 18:00 to 20:00.
    struct Case {
        const char* what;
        unsigned start, end;
        bool shown;
        int left, right;
        bool startsInside, endsInside;
    } cases[] = {
        {"covers the window", kSix - 600, kSix + 7800, true, 300, 1000, false, false},
        {"starts inside, ends after", kSix + 3600, kSix + 9000, true, 650, 1000, true, false},
        {"inside", kSix + 1800, kSix + 3600, true, 475, 650, true, true},
        {"ends inside", kSix - 600, kSix + 1800, true, 300, 475, false, true},
        {"before", kSix - 3600, kSix, false, 0, 0, false, false},
        {"after", kSix + 7200, kSix + 9000, false, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReminderMarkGeometry mark;
        ASSERT_EQ(c.shown, reminderMarkGeometry(c.start, c.end, kSix, kSix + 7200, 300, 1000, mark));
        if (!c.shown) continue;
        EXPECT_EQ(c.left, mark.left);
        EXPECT_EQ(c.right, mark.right);
        EXPECT_EQ(c.startsInside, mark.startsInside);
        EXPECT_EQ(c.endsInside, mark.endsInside);
    }
}

}  // namespace

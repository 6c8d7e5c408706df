// One timeline row over the test's schedule: where each event's button lies for events before,
// across, inside and after the window; the present/following fallback; moving the focus and the
// window left and right; the elapsed-time marks; genre and HD styles; and the button pool, which
// never grows past the largest row it has shown.
#include "app/scheduletimeline/ServiceEventButton.h"
#include "app/scheduletimeline/ServiceTimelineBox.h"
#include "tests/app/scheduletimeline/TimelineTestWorld.h"
#include "tests/slx/av/support/OsdPlaneSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace timelinetest;

const IVRARect kRowRect(300, 200, 1000, 240);  // 700 pixels wide, 40 high

struct RowRun {
    RowRun() {}
    ~RowRun() {
        run.run([this] {
            if (row) row->destroy();
            row.reset();
        });
    }
    void make(unsigned start, unsigned length, int handle = 100) {
        run.run([&] {
            row.reset(new ServiceTimelineBox(run.ui(), *run.context, schedule));
            row->create(0, kRowRect, nullptr);
            row->setServiceHandle(handle);
            row->updateTimeWindow(DateTime(start), length);
        });
    }
    // The buttons' rectangles relative to the row, "left-right" each.
    std::string spans() {
        std::string out;
        run.run([&] {
            for (const ServiceTimelineBox::Item& item : row->items()) {
                IVRARect r = item.button->getWindowRect();
                out += (out.empty() ? "" : " ") + std::to_string(r.topLeft().x - 300) + "-" + std::to_string(r.bottomRight().x - 300);
            }
        });
        return out;
    }
    std::string focusedName() {
        std::string out = "(none)";
        run.run([&] {
            const ServiceEvent* e = row->getFocusedEvent();
            if (e != nullptr) out = e->name().charArray();
        });
        return out;
    }
    appscreen::AppScreenRun run;
    Schedule schedule;
    std::unique_ptr<ServiceTimelineBox> row;
};

TEST(ServiceTimelineBoxTest, ButtonsFollowTheEventsOnTheWindowsTimeAxis) {
    struct Case {
        const char* what;
        unsigned start, duration;
        const char* span;  // "" when no button
    } cases[] = {
        {"began before the window", kSix - 1800, 3600, "0-175"},
        {"across the whole window", kSix - kHour, 4 * kHour, "0-700"},
        {"inside", kSix + 1800, 1800, "175-350"},
        {"ends after the window", kSix + 5400, kHour, "525-700"},
        {"starts at the window end", kSix + 7200, 1800, ""},
        {"ended at the window start", kSix - 1800, 1800, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RowRun r;
        ASSERT_TRUE(r.run.started);
        r.schedule.schedules[100] = {event(1, c.start, c.duration, "Only")};
        r.make(kSix, 7200);
        EXPECT_EQ(c.span, r.spans());
    }
}

TEST(ServiceTimelineBoxTest, WithoutScheduleThePresentAndFollowingEventsShow) {
    struct Case {
        bool present, following;
        const char* spans;
        const char* focused;
    } cases[] = {
        {true, true, "0-175 175-350", "Now"},
        {false, true, "175-350", "Next"},
        {true, false, "0-175", "Now"},
        {false, false, "", "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spans);
        RowRun r;
        ASSERT_TRUE(r.run.started);
        r.schedule.nowNext[100] = {c.present ? event(1, kSix - 1800, 3600, "Now") : ServiceEvent(),
                                   c.following ? event(2, kSix + 1800, 1800, "Next") : ServiceEvent()};
        r.make(kSix, 7200);
        EXPECT_EQ(c.spans, r.spans());
        EXPECT_EQ(c.focused, r.focusedName());
    }
}

TEST(ServiceTimelineBoxTest, LeftAndRightMoveTheFocusInsideThenTheWindow) {
    RowRun r;
    ASSERT_TRUE(r.run.started);
    r.schedule.halfHours(100, "A", 1);
    r.make(kSix, 3600);
    bool moved = true;
    r.run.run([&] {
        r.row->setFocus(true);
        r.row->setFocusedEvent(DateTime(kSix + 1900));
    });
    EXPECT_EQ("A 18:30", r.focusedName());
    // Inside the row only the focus moves.
    r.run.run([&] { moved = r.row->scrollLeft(1800, true); });
    EXPECT_FALSE(moved);
    r.run.run([&] { r.row->setFocus(true); });
    EXPECT_EQ("A 18:00", r.focusedName());
    EXPECT_EQ(kSix, r.row->getWindowStartTime().cTime32());
    // On the first button the window moves back and the focus goes to the event before.
    r.run.run([&] { moved = r.row->scrollLeft(1800, true); });
    EXPECT_TRUE(moved);
    r.run.run([&] { r.row->setFocus(true); });
    EXPECT_EQ(kSix - 1800, r.row->getWindowStartTime().cTime32());
    EXPECT_EQ("A 17:30", r.focusedName());
    // On the last button right moves the window and focuses the first event after the old one.
    r.run.run([&] {
        r.row->setFocusedEvent(DateTime(kSix + 60));
        moved = r.row->scrollRight(1800, true);
        r.row->setFocus(true);
    });
    EXPECT_TRUE(moved);
    EXPECT_EQ(kSix, r.row->getWindowStartTime().cTime32());
    EXPECT_EQ("A 18:30", r.focusedName());
}

TEST(ServiceTimelineBoxTest, ElapsedTimeMarksStopAtNow) {
    RowRun r;
    ASSERT_TRUE(r.run.started);
    // 17:30-18:00 (past), 18:00-18:30 (running at 18:05:30), 18:30-19:00 (future).
    r.schedule.schedules[100] = {event(1, kSix - 1800, 1800, "Past"), event(2, kSix, 1800, "Running"), event(3, kSix + 1800, 1800, "Future")};
    r.make(kSix - 1800, 7200);
    std::vector<ServiceEventButton::TimeMark> marks;
    std::vector<int> widths;
    r.run.run([&] {
        r.row->indicateTime(DateTime(kSix + 330));
        for (const ServiceTimelineBox::Item& item : r.row->items()) {
            marks.push_back(item.button->timeMark());
            widths.push_back(item.button->getWindowRect().width() + 1);
        }
    });
    ASSERT_EQ(3u, marks.size());
    // now is 2130 s into the window: x = 300 + 2130 * 700 / 7200 = 507.
    EXPECT_TRUE(marks[0].shown);
    EXPECT_TRUE(marks[0].rightCap);
    EXPECT_TRUE(marks[1].shown);
    EXPECT_FALSE(marks[1].rightCap);
    EXPECT_EQ(8, marks[1].leftCapEnd);
    EXPECT_EQ(507 - (300 + 175), marks[1].bandEnd);
    EXPECT_FALSE(marks[2].shown);
    // Before the window start nothing is marked.
    r.run.run([&] {
        r.row->returnItems();
        r.row->refreshTimeline();
        r.row->indicateTime(DateTime(kSix - 3600));
        for (const ServiceTimelineBox::Item& item : r.row->items()) EXPECT_FALSE(item.button->timeMark().shown);
    });
}

TEST(ServiceTimelineBoxTest, GenreStyleWinsOverTheHDStyle) {
    RowRun r;
    ASSERT_TRUE(r.run.started);
    r.schedule.schedules[100] = {event(1, kSix, 1800, "Film", 0x10), event(2, kSix + 1800, 1800, "News", 0x20), event(3, kSix + 3600, 1800, "Other")};
    r.schedule.hdEvents = {1, 2};
    r.make(kSix, 7200);
    GenreCode film = GenreCode(0);
    r.run.run([&] {
        film = r.row->items()[0].button->getEvent()->genre(0);
        r.row->indicateGenre(film);
        r.row->indicateHDAlternatives(true);
    });
    ASSERT_NE(0, int(film));
    r.run.run([&] {
        const auto& items = r.row->items();
        EXPECT_TRUE(items[0].button->isGenreStyled());
        EXPECT_FALSE(items[0].button->isHDStyled());
        EXPECT_EQ(ServiceEventButton::GENRE_UFA, items[0].button->getSVGName(SVGWindow::ACTIVE_UNFOCUSED));
        EXPECT_TRUE(items[1].button->isHDStyled());
        EXPECT_EQ(ServiceEventButton::HD_FA, items[1].button->getSVGName(SVGWindow::ACTIVE_FOCUSED));
        EXPECT_FALSE(items[2].button->isHDStyled() || items[2].button->isGenreStyled());
    });
    // On screen the genre's button and the HD alternative's have their own colours, apart from
    // the plain button's.
    std::string shot = appscreen::AppScreenRun::shot("timeline_row_genre_and_hd");
    ASSERT_TRUE(osdplanes::savePng(shot));
    EXPECT_TRUE(appscreen::AppScreenRun::check(shot, {"300,200,1000,240~2e6b55*500", "300,200,1000,240~4e3c7e*500", "300,200,1000,240~1e3352*500"})) << shot;
    r.run.run([&] {
        const auto& items = r.row->items();
        // Switching the highlight off restores the normal style; the HD mark goes with the query.
        r.row->indicateGenre(GenreCode(0));
        r.row->indicateHDAlternatives(false);
        for (const auto& item : items) EXPECT_EQ(ServiceEventButton::NORMAL_UFA, item.button->getSVGName(SVGWindow::ACTIVE_UNFOCUSED));
    });
}

TEST(ServiceTimelineBoxTest, ThePoolNeverGrowsPastTheLargestRow) {
    RowRun r;
    ASSERT_TRUE(r.run.started);
    r.schedule.halfHours(100, "A", 1);
    r.make(kSix, 3600);  // 2 buttons
    int made = 0, largest = 2;
    r.run.run([&] {
        EXPECT_EQ(ServiceTimelineBox::SEED_BUTTONS, r.row->pool().madeCount());
        // 4 hours: 8 buttons, one more than seeded.
        r.row->setInterval(4 * kHour);
        largest = int(r.row->items().size());
        for (int i = 0; i < 5; ++i) {
            r.row->scrollRight(1800, false);
            r.row->setInterval(i % 2 ? kHour : 4 * kHour);
            r.row->scrollLeft(1800, false);
        }
        made = r.row->pool().madeCount();
        EXPECT_EQ(made, r.row->pool().freeCount() + int(r.row->items().size()));
    });
    EXPECT_EQ(8, largest);
    EXPECT_EQ(largest, made);
}

}  // namespace

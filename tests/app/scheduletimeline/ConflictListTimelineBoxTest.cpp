// The conflict dialog's timeline over the test's channels: the window spans the listed bookings
// on ten-minute marks, each row shows its service's bookings where they fall, and the vertical
// moves shift the rows at the ends of the shown ones and wrap at the ends of the list; left and
// right move the focus inside a row without wrapping, and a row without bookings has no focus.
#include "app/scheduletimeline/ConflictListTimelineBox.h"
#include "app/scheduletimeline/ServiceEventButton.h"
#include "slx/tables/Guidance.h"
#include "tests/app/scheduletimeline/TimelineTestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace timelinetest;

const IVRARect kTimeline(300, 200, 1000, 320);  // 700 wide, three rows of 40

struct TimelineRun {
    explicit TimelineRun(int services) : channels(services) {}
    ~TimelineRun() {
        run.run([this] {
            if (box) box->destroy();
            box.reset();
        });
    }
    void book(int handle, unsigned start, unsigned length, const std::string& name) {
        ConflictListItem item;
        item.reminder.reset(new IVRAReminder(handle, DateTime(start), DateTime(start + length), IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, Guidance()));
        item.reminder->m_eventName = UString(name.c_str());
        item.reminder->m_reminderId = int(list.size()) + 1;
        list.push_back(std::move(item));
    }
    void make(int rows, int selection = 0) {
        run.run([&] {
            box.reset(new ConflictListTimelineBox(run.ui(), *run.context, channels, list, *list.back().reminder));
            box->setInitialSelected(selection);
            box->create(rows, kTimeline, nullptr);
        });
    }
    // The shown rows' services and the focused row's booking: "100 101 [102] : name".
    std::string shown() {
        std::string out;
        run.run([&] {
            for (int row = 0; row < box->rowCount(); ++row) {
                const int handle = box->getServiceHandle(unsigned(row));
                if (handle == 0) break;
                const std::string h = std::to_string(handle);
                out += (out.empty() ? "" : " ") + (row == box->focusedRow() ? "[" + h + "]" : h);
            }
            const IVRAReminder* r = box->getFocusedEvent();
            out += " : " + std::string(r != nullptr ? r->m_eventName.charArray() : "(none)");
        });
        return out;
    }
    // `look` on the focused row, on the UI thread.
    template <class Look>
    void onFocusedRow(Look look) {
        run.run([&] { look(*box->getFocused()); });
    }
    void act(void (ConflictListTimelineBox::*move)()) {
        run.run([&] { (box.get()->*move)(); });
    }

    appscreen::AppScreenRun run;
    Channels channels;
    ArrayOfConflictListItem list;
    std::unique_ptr<ConflictListTimelineBox> box;
};

TEST(ConflictListTimelineBoxTest, TheWindowSpansTheBookingsAndEachRowShowsItsOwn) {
    TimelineRun t(3);
    ASSERT_TRUE(t.run.started);
    // 18:05 to 19:00 and 18:30 to 19:40 (an end on a ten-minute mark): 18:00 to 19:50.
    t.book(100, kSix + 300, 3300, "First");
    t.book(102, kSix + 1800, 4200, "New");
    t.make(3);
    unsigned start = 0, length = 0;
    t.onFocusedRow([&](ConflictServiceTimelineBox& row) {
        start = row.getWindowStartTime().cTime32();
        length = row.getWindowInterval();
        t.box->setFocusedEvent(DateTime(kSix));
    });
    // The screen's clock keeps UTC: the window is on the ten-minute marks of the bookings.
    EXPECT_EQ(kSix, start);
    EXPECT_EQ(110u * 60, length);
    EXPECT_EQ("[100] 101 102 : First", t.shown());
    t.act(&ConflictListTimelineBox::scrollDown);
    EXPECT_EQ("100 [101] 102 : (none)", t.shown()) << "a row without bookings";
    t.act(&ConflictListTimelineBox::scrollDown);
    EXPECT_EQ("100 101 [102] : New", t.shown());
}

TEST(ConflictListTimelineBoxTest, MovesShiftAtTheShownEndsAndWrapAtTheListsEnds) {
    TimelineRun t(5);
    ASSERT_TRUE(t.run.started);
    t.book(100, kSix, 3600, "A");
    t.book(103, kSix + 600, 3600, "D");
    t.book(104, kSix + 900, 1800, "E1");
    t.book(104, kSix + 2700, 1800, "E2");
    t.make(3);
    EXPECT_EQ("[100] 101 102 : A", t.shown());
    t.act(&ConflictListTimelineBox::scrollDown);
    t.act(&ConflictListTimelineBox::scrollDown);
    EXPECT_EQ("100 101 [102] : (none)", t.shown());
    t.act(&ConflictListTimelineBox::scrollDown);
    EXPECT_EQ("101 102 [103] : D", t.shown()) << "shifted by one";
    t.act(&ConflictListTimelineBox::scrollDown);
    EXPECT_EQ("102 103 [104] : E1", t.shown()) << "the booking at the focus time";
    t.act(&ConflictListTimelineBox::scrollRight);
    EXPECT_EQ("102 103 [104] : E2", t.shown());
    t.act(&ConflictListTimelineBox::scrollRight);
    EXPECT_EQ("102 103 [104] : E2", t.shown()) << "no wrap on the last booking";
    t.act(&ConflictListTimelineBox::scrollLeft);
    t.act(&ConflictListTimelineBox::scrollLeft);
    EXPECT_EQ("102 103 [104] : E1", t.shown()) << "no wrap on the first";
    t.act(&ConflictListTimelineBox::scrollDown);
    EXPECT_EQ("[100] 101 102 : A", t.shown()) << "wrapped to the first";
    t.act(&ConflictListTimelineBox::scrollUp);
    EXPECT_EQ("102 103 [104] : E1", t.shown()) << "wrapped to the last";
    t.act(&ConflictListTimelineBox::scrollUp);
    t.act(&ConflictListTimelineBox::scrollUp);
    t.act(&ConflictListTimelineBox::scrollUp);
    EXPECT_EQ("[101] 102 103 : (none)", t.shown()) << "shifted up by one";
}

TEST(ConflictListTimelineBoxTest, TheSelectionAskedForNearTheEndShowsTheLastRows) {
    TimelineRun t(5);
    ASSERT_TRUE(t.run.started);
    t.book(103, kSix, 3600, "D");
    t.make(3, 3);
    EXPECT_EQ("102 [103] 104 : D", t.shown());
}

TEST(ConflictListTimelineBoxTest, ButtonsLieOnTheWindowsTimeAxis) {
    TimelineRun t(1);
    ASSERT_TRUE(t.run.started);
    // 18:10 to 18:40 and 18:40 to 19:10: the window 18:10 to 19:20 (the end on a mark gains ten
    // minutes), 70 minutes over 700 pixels, 10 pixels a minute.
    t.book(100, kSix + 600, 1800, "Early");
    t.book(100, kSix + 2400, 1800, "Late");
    t.make(1);
    std::string spans;
    t.onFocusedRow([&](ConflictServiceTimelineBox& row) {
        for (int i = 0; i < row.buttonCount(); ++i) {
            const IVRARect r = row.button(i)->getWindowRect();
            spans += (spans.empty() ? "" : " ") + std::to_string(r.topLeft().x - 300) + "-" + std::to_string(r.bottomRight().x - 300);
        }
    });
    EXPECT_EQ("0-300 300-600", spans);
}

}  // namespace

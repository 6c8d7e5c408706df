// The time texts as a table, the clock box and its update timer, and the extended
// help page run modally with keys through the UI queue.
#include "app/DateTimeBox.h"
#include "app/ExtendedHelpDialog.h"
#include "app/TimeDateServices.h"

#include "tests/app/AppScreenRun.h"
#include "tests/support/HeldTimerClock.h"
#include "tests/support/WaitFor.h"
#include "tests/ui_framework_src/DrawnTexts.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIRemoteKeyPressMessage.h"
#include "ui_framework_src/UITimerMessage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <future>
#include <string>
#include <vector>

namespace {

using appscreen::AppScreenRun;

// As a std::string the text is compared by content, not by pointer, and a failure prints it.
std::string timeText(const UString& text) { return text.charArray(); }

TEST(TimeDateServices, TextsTable) {
    AppScreenRun run;
    ASSERT_TRUE(run.started);
    // DateTime counts months and days from 0: (2026, 11, 12) is 13 December and (2027, 0, 0) is 1
    // January. The seven rows take in each weekday once, midnight, the last second of a day and a
    // change of year.
    struct Case {
        DateTime time;
        const char* date;
        const char* dateWithYear;
        const char* time24;
        const char* withSeconds;
    } cases[] = {
        {DateTime(2026, 11, 12, 7, 4, 9), "Sun 13/12", "Sun 13/12/2026", "07:04", "07:04:09"},
        {DateTime(2026, 11, 13, 0, 0, 0), "Mon 14/12", "Mon 14/12/2026", "00:00", "00:00:00"},
        {DateTime(2026, 11, 14, 23, 59, 59), "Tue 15/12", "Tue 15/12/2026", "23:59", "23:59:59"},
        {DateTime(2026, 11, 15, 12, 0, 0), "Wed 16/12", "Wed 16/12/2026", "12:00", "12:00:00"},
        {DateTime(2026, 11, 16, 12, 0, 0), "Thu 17/12", "Thu 17/12/2026", "12:00", "12:00:00"},
        {DateTime(2027, 0, 0, 12, 0, 0), "Fri 01/01", "Fri 01/01/2027", "12:00", "12:00:00"},
        {DateTime(2027, 1, 26, 9, 30, 0), "Sat 27/02", "Sat 27/02/2027", "09:30", "09:30:00"},
    };
    run.run([&] {
        for (const Case& c : cases) {
            EXPECT_EQ(c.date, timeText(TimeDateServices::getDateString(run.ui(), c.time, false))) << c.date;
            EXPECT_EQ(c.dateWithYear, timeText(TimeDateServices::getDateString(run.ui(), c.time, true))) << c.date;
            EXPECT_EQ(c.time24, timeText(TimeDateServices::getTimeString(run.ui(), c.time, false))) << c.date;
            EXPECT_EQ(c.withSeconds, timeText(TimeDateServices::getTimeString(run.ui(), c.time, true))) << c.date;
            // The local time reads the same as the 24-hour text, so local time has no offset in
            // this run.
            EXPECT_EQ(c.time24, timeText(TimeDateServices::getLocalTimeString(run.ui(), c.time))) << c.date;
        }
    });
    // Below an hour the text has minutes and seconds, from 3600 on hours and minutes: 3661 gives
    // "1h 1m" and drops its one second. Hours do not turn into days (90000 is "25h 0m"), and a
    // negative length counts as zero.
    const std::pair<int, const char*> durations[] = {{0, "0m 0s"}, {59, "0m 59s"}, {60, "1m 0s"}, {3599, "59m 59s"},
                                                     {3600, "1h 0m"}, {3661, "1h 1m"}, {90000, "25h 0m"}, {-5, "0m 0s"}};
    for (const auto& d : durations) EXPECT_EQ(d.second, timeText(TimeDateServices::getSignificantDurationString(d.first))) << d.first;

    run.run([&] {
        // Set on the UI thread, which reads it.
        run.clock.known = false;
        DateTime time(2026, 11, 15, 18, 5, 30);
        // The time is passed in, yet date and time stay empty while the broadcast clock is
        // unknown. The weekday follows from the date alone and is still given.
        EXPECT_EQ("", timeText(TimeDateServices::getDateString(run.ui(), time, true)));
        EXPECT_EQ("", timeText(TimeDateServices::getTimeString(run.ui(), time, true)));
        EXPECT_EQ("", timeText(TimeDateServices::getLocalTimeString(run.ui(), time)));
        EXPECT_EQ("Wed", timeText(TimeDateServices::getDayOfWeekString(run.ui(), time)));
    });
}

// A parent dialog for the boxes (the extended help's layout: a panel at (240, 130)-(1040, 590)).
class ClockParent : public SVGDialog {
public:
    // 73 is also what ExtendedHelpDialog reports as its layout without the two-line choice.
    ClockParent(UIFramework& framework, SVGContext& context) : SVGDialog(framework, context, 73) {}
};

TEST(DateTimeBox, ShowsTheModesAndFollowsTheClockOnItsTimer) {
    // The boxes' update timers fire only as the test delivers them: held, the UI timers' clock
    // never lets them fire by themselves while a loaded run goes through the steps.
    HeldTimerClock timers;
    // Comes after the held timers, so the clock is already held when the application starts and is
    // let go only after it has ended.
    AppScreenRun run;
    ASSERT_TRUE(run.started);
    std::unique_ptr<ClockParent> parent;
    // Declared after the parent, so that on an early return the boxes are destroyed before it.
    std::unique_ptr<DateTimeBox> both, time, date, still;
    run.run([&] {
        parent.reset(new ClockParent(run.ui(), *run.context));
        ASSERT_TRUE(parent->create());
        // The last argument says whether the box updates itself. It is true for both and time and
        // false for date and still, which is what the checks for a pending update tell apart.
        both.reset(new DateTimeBox(run.ui(), *run.context, DateTimeBox::DATE_AND_TIME, true));
        // The pixel checks below look for these colours: 242, 242, 242 is f2f2f2 and 20, 35, 58 is
        // 14233a.
        both->overrideTextColours(rgba_drawing_colour(242, 242, 242, 255), rgba_drawing_colour(20, 35, 58, 255));
        // The rectangle is relative to the parent's panel at (240, 130), so this box lies at (640,
        // 420) to (980, 460) on the screen.
        both->create(0, IVRARect(400, 290, 740, 330), parent.get());
        time.reset(new DateTimeBox(run.ui(), *run.context, DateTimeBox::TIME, true));
        time->overrideTextColours(rgba_drawing_colour(242, 242, 242, 255), rgba_drawing_colour(20, 35, 58, 255));
        time->create(0, IVRARect(400, 350, 740, 390), parent.get());
        date.reset(new DateTimeBox(run.ui(), *run.context, DateTimeBox::DATE, false));
        date->overrideTextColours(rgba_drawing_colour(242, 242, 242, 255), rgba_drawing_colour(20, 35, 58, 255));
        date->create(0, IVRARect(400, 410, 740, 450), parent.get());
        still.reset(new DateTimeBox(run.ui(), *run.context, DateTimeBox::TIME, false));
        still->overrideTextColours(rgba_drawing_colour(242, 242, 242, 255), rgba_drawing_colour(20, 35, 58, 255));
        still->create(0, IVRARect(400, 470, 740, 510), parent.get());
        // The texts come in the order the boxes were created, each box giving one, from the run's
        // clock at 18:05:30.
        EXPECT_EQ((std::vector<std::string>{"Wed 16/12 18:05", "18:05", "Wed 16/12", "18:05"}), drawntexts::of(*parent)) << "both, time, date, still";
    });
    run.run([&] {
        EXPECT_TRUE(both->isUpdatePending());
        EXPECT_TRUE(time->isUpdatePending());
        EXPECT_FALSE(date->isUpdatePending());
        EXPECT_FALSE(still->isUpdatePending());
    });
    // The update timer's message (as the framework delivers it when the 15 s are up) brings the
    // next update, which re-arms the timer.
    run.run([&] {
        // The clock the boxes read on the UI thread moves there.
        run.clock.now += 60;
        // date is left out and keeps its text, which a minute's step does not change. still is
        // included to show that the message works even on a box that arms no timer.
        for (DateTimeBox* box : {both.get(), time.get(), still.get()}) {
            // Handed straight to the box with its own handle and timer id, so it can live on the
            // stack; the messages posted to the queue further down are allocated instead.
            UITimerMessage fired(box->targetHandle(), DateTimeBox::UPDATE_TIMER_ID, nullptr);
            EXPECT_TRUE(box->handleMessage(fired));
        }
        // 18:05:30 and 60 seconds make 18:06:30, shown without seconds.
        EXPECT_EQ((std::vector<std::string>{"Wed 16/12 18:06", "18:06", "Wed 16/12", "18:06"}), drawntexts::of(*parent))
            << "a message updates any box";
        EXPECT_TRUE(both->isUpdatePending());
        EXPECT_TRUE(time->isUpdatePending());
        EXPECT_FALSE(still->isUpdatePending()) << "a box that does not update itself arms no timer";
    });
    std::string shot = AppScreenRun::shot("clock_boxes");
    ASSERT_TRUE(osdplanes::savePng(shot));
    // This is the first box's place on the screen. The boxes are 60 lines apart, so the text areas
    // checked next begin at 424, 484, 544 and 604, and the area that must have no ink ends at 620,
    // left of the boxes' edge at 640.
    EXPECT_TRUE(AppScreenRun::check(shot, {"640,420,980,460~f0a830", "640,420,980,460~14233a"})) << shot;
    // Each one-line box shows its text's ink inside its frame (the text place of the three-slice
    // row is just a line high), and none outside the boxes.
    EXPECT_TRUE(AppScreenRun::check(shot, {"657,424,941,456~f2f2f2", "657,484,941,516~f2f2f2", "657,544,941,576~f2f2f2",
                                           "657,604,941,636~f2f2f2", "244,200,620,580!f2f2f2"}))
        << shot << ": the clock texts are drawn in front of their frames";
    // Without the broadcast time the boxes go blank; destroyed, they leave no timer behind.
    run.run([&] {
        run.clock.known = false;
        both->update();
        // Date and time are both empty here, and the blank between them is what remains; the box
        // with the time alone has an empty text and draws nothing.
        EXPECT_EQ(" ", timeText(both->getText()));
        time->update();
        EXPECT_EQ("", timeText(time->getText()));
        EXPECT_TRUE(drawntexts::of(*time).empty()) << drawntexts::joined(drawntexts::of(*time));
        both->destroy();
        EXPECT_FALSE(both->isUpdatePending());
        // The parent takes its remaining boxes down with it.
        parent->destroy();
        // time was never destroyed by itself, so its pending timer must have gone with the parent.
        EXPECT_FALSE(time->isUpdatePending());
        // The objects are deleted on the UI thread, once their windows are down, with the parent
        // last.
        time.reset();
        date.reset();
        still.reset();
        both.reset();
        parent.reset();
    });
}

// The extended help page: modal, scrolled by up/down, ended by info/menu with 0; power ends it
// and is then seen by the application.
TEST(ExtendedHelpDialog, RunsModallyScrollsAndEndsOnItsKeys) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    // relayed tells whether the application is to see the key that ended the page; of the three
    // cases that is power's.
    struct Case {
        bool twoLines;
        int endKey;
        bool relayed;
    } cases[] = {{false, 556, false}, {true, 557, false}, {false, 543, true}};
    // Counts the cases so that the picture is taken in the first one only.
    int shots = 0;
    for (const Case& c : cases) {
        AppScreenRun run;
        ASSERT_TRUE(run.started);
        UString text;
        // Long enough to wrap over more lines than show; otherwise there would be nothing to
        // scroll.
        for (int i = 0; i < 12; ++i) text += "Press the coloured keys to pick a list, OK to watch the highlighted channel. ";
        std::unique_ptr<ExtendedHelpDialog> dialog;
        run.run([&] { dialog.reset(new ExtendedHelpDialog(run.ui(), *run.context, text, c.twoLines)); });
        EXPECT_EQ(c.twoLines ? 74 : 73, dialog->getSVGName());
        std::atomic<bool> running{true};
        // doModal() returns only when the page ends, so it is called from a second thread while
        // the test goes on sending keys. -100 stays as the result if the dialog never ran, which
        // cannot be mistaken for the expected 0.
        std::future<int> result = std::async(std::launch::async, [&] {
            int r = -100;
            run.screen.app->onUIThread([&] { r = dialog->doModal(); });
            running = false;
            return r;
        });
        bool created = false;
        // Keys are sent only once the text box exists. The question is put on the UI thread, which
        // the modal page keeps serving.
        ASSERT_TRUE(testsupport::waitFor([&] {
            run.run([&] { created = dialog->textBox().isCreated(); });
            return created;
        }));
        int lines = 0;
        run.run([&] { lines = dialog->textBox().getNumberOfLinesOfText(); });
        EXPECT_GT(lines, ExtendedHelpDialog::VISIBLE_LINES) << "the text wraps over more lines than show";
        if (shots++ == 0) {
            std::string shot = AppScreenRun::shot("extended_help");
            ASSERT_TRUE(osdplanes::savePng(shot));
            EXPECT_TRUE(AppScreenRun::check(shot, {"0,0,1280,720~f2f2f2"})) << shot;
        }
        // The posted key messages hold a pointer to this, so it has to live until the page has
        // dealt with them.
        uiframeworktestsupport::CountingKeyResult answer;
        run.ui().postMessage(new UIRemoteKeyPressMessage(523, &answer), true);
        int position = 0;
        // The position is awaited before the next key goes out: down and up in quick succession
        // could bring it back to 0 without the 1 ever being seen.
        ASSERT_TRUE(testsupport::waitFor([&] {
            run.run([&] { position = dialog->textBox().getScrollPosition(); });
            return position == 1;
        }));
        run.ui().postMessage(new UIRemoteKeyPressMessage(522, &answer), true);
        ASSERT_TRUE(testsupport::waitFor([&] {
            run.run([&] { position = dialog->textBox().getScrollPosition(); });
            return position == 0;
        }));
        run.ui().postMessage(new UIRemoteKeyPressMessage(c.endKey, &answer), true);
        // The wait has a limit, so get() is called only on a result that is ready.
        ASSERT_EQ(std::future_status::ready, result.wait_for(std::chrono::milliseconds(uiframeworktestsupport::kLongWaitMs)));
        EXPECT_EQ(0, result.get()) << c.endKey;
        // An empty turn on the UI thread after the page's end, before the messages the application
        // has seen are read.
        run.run([] {});
        std::vector<std::pair<int, int>> keys = run.screen.app->seenOfType(UIKeyPressMessage::MessageType);
        if (c.relayed) {
            // Three keys were sent but just one arrives: the scrolling keys stay with the page,
            // and power alone is passed on.
            ASSERT_EQ(1u, keys.size());
            EXPECT_EQ(c.endKey, keys[0].second);
        } else {
            EXPECT_TRUE(keys.empty()) << c.endKey;
        }
        // Deleted on the UI thread, while this case's screen is still running.
        run.run([&] { dialog.reset(); });
    }
}

}  // namespace

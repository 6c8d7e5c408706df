// The HD alternatives list: the day words and times of each alternative decided on local dates
// (a zone ahead of UTC and one behind, over a month end and a year end), and the list run with
// keys at the simulated remote: moving and paging over more alternatives than rows, the marks, an
// empty list, select on a channel the receiver does not know, and the keys that leave with 0.
#include "app/AppKeys.h"
#include "app/DemoApp.h"
#include "app/HDAlternativesDialog.h"
#include "app/UserPreferences.h"
#include "slx/guide/EITEventRecord.h"
#include "slx/guide/ServiceEvent.h"
#include "slx/guide/ServiceEventList.h"
#include "slx/guide/ServiceIdentifier.h"
#include "svg_widgets_src/SVGButton.h"
#include "svg_widgets_src/SVGImage.h"
#include "tests/app/AppModalRun.h"
#include "tests/app/AppScreenRun.h"
#include "tests/slx/av/support/OsdPlaneSupport.h"
#include "tests/support/EitSectionWriter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using appscreen::AppScreenRun;
using eitwriter::Bytes;
using testsection::operator+;

// Takes calendar numbers and returns UTC seconds. DateTime counts months and days from zero, hence
// the two subtractions: 31 January is passed as month 0, day 30.
unsigned hdaUtc(unsigned year, unsigned month, unsigned day, unsigned hour, unsigned minute) {
    return DateTime(year, month - 1, day - 1, hour, minute, 0).cTime32();
}

// Builds an event from descriptors, as a broadcast would carry it, so the name and the synopsis
// "About <name>" are read through the real parsing. With series set, a content identifier is
// added, which is what makes isPartOfSeries() true. Start is in UTC seconds and duration in
// seconds.
ServiceEvent hdaEvent(const std::string& name, unsigned start, unsigned duration, unsigned eventId = 1, bool series = false) {
    EITEventKey key(static_cast<unsigned short>(eventId), EITEventTimeRange(DateTime(start), duration), 1, true);
    key.setState(EVENT_FULL);
    EITEventRecord record(key);
    Bytes descriptors = eitwriter::shortEvent("eng", name, "About " + name);
    if (series) descriptors = descriptors + eitwriter::contentIdentifier(0x32, "/series1");
    Bytes loop = testsection::loop(descriptors);
    // EXPECT rather than ASSERT, because an ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(record.copyDescriptorList(loop.data()));
    return ServiceEvent(ServiceIdentifier(0x233A, 0x1044, 0x4444, 0), record, 13, nullptr, ArrayOfLanguageCode());
}

// The events are assigned one by one into an array from new[], which is passed to the list by
// pointer and not deleted here.
void hdaFill(ServiceEventList& list, const std::vector<ServiceEvent>& events) {
    ServiceEvent* array = new ServiceEvent[events.size()];
    for (size_t i = 0; i < events.size(); ++i) array[i] = events[i];
    list.setEventList(array, unsigned(events.size()));
}

TEST(HDAlternativesDialog, DayWordsAndTimesFollowLocalDatesAcrossMonthAndYearEnds) {
    AppScreenRun run;
    ASSERT_TRUE(run.started);
    UserPreferences preferences(*run.screen.facade);
    DemoApp app;
    // Seconds to add to UTC for local time: 39600 ahead and -18000 behind.
    const int ahead = 11 * 3600, behind = -5 * 3600;
    struct Case {
        const char* what;
        int offset;
        unsigned now;
        unsigned start;
        unsigned duration;
        // The day word compares local dates, not UTC ones. Eleven hours ahead, 14:00 UTC on 31
        // December is already 01:00 on 1 January, so a start at 02:00 UTC on 1 January is 13:00
        // the same day: "Today". With now at 10:00 UTC, local time is 21:00 on the 31st, so a
        // start at 14:00 UTC falls at 01:00 next day: "Tomorrow". A programme on air reads "Now"
        // even across local midnight, and one from the day before gets its date.
        const char* text;
    } cases[] = {
        {"on air", 0, hdaUtc(2026, 1, 31, 12, 0), hdaUtc(2026, 1, 31, 11, 30), 3600, "Now 11:30-12:30"},
        {"later today", 0, hdaUtc(2026, 1, 31, 12, 0), hdaUtc(2026, 1, 31, 20, 0), 1800, "Today 20:00-20:30"},
        {"tomorrow over a month end", 0, hdaUtc(2026, 1, 31, 12, 0), hdaUtc(2026, 2, 1, 9, 0), 3600, "Tomorrow 09:00-10:00"},
        {"tomorrow over a year end", 0, hdaUtc(2026, 12, 31, 20, 0), hdaUtc(2027, 1, 1, 10, 0), 3600, "Tomorrow 10:00-11:00"},
        {"two days on: the date", 0, hdaUtc(2026, 1, 31, 12, 0), hdaUtc(2026, 2, 2, 9, 0), 3600, "02/02/2026 09:00-10:00"},
        {"ahead: the same local day though UTC dates differ", ahead, hdaUtc(2026, 12, 31, 14, 0), hdaUtc(2027, 1, 1, 2, 0), 3600,
         "Today 13:00-14:00"},
        {"ahead: the next local day though UTC dates agree", ahead, hdaUtc(2026, 12, 31, 10, 0), hdaUtc(2026, 12, 31, 14, 0), 3600,
         "Tomorrow 01:00-02:00"},
        {"ahead: two local days on", ahead, hdaUtc(2026, 12, 31, 10, 0), hdaUtc(2027, 1, 1, 14, 0), 3600, "02/01/2027 01:00-02:00"},
        {"behind: tomorrow over a month end", behind, hdaUtc(2026, 3, 1, 2, 0), hdaUtc(2026, 3, 1, 10, 0), 3600,
         "Tomorrow 05:00-06:00"},
        {"behind: on air across local midnight", behind, hdaUtc(2026, 3, 1, 4, 50), hdaUtc(2026, 3, 1, 4, 30), 3600,
         "Now 23:30-00:30"},
        {"yesterday by the local date", behind, hdaUtc(2026, 3, 1, 6, 0), hdaUtc(2026, 3, 1, 1, 0), 1800, "28/02/2026 20:00-20:30"},
    };
    for (const Case& c : cases) {
        ServiceEvent programme = hdaEvent("Film", c.start, c.duration);
        ServiceEventList none;
        run.run([&] {
            // Offset and time are set before the dialog is made, so nothing it works out can come
            // from the previous case's clock.
            run.clock.offset = c.offset;
            run.clock.now = c.now;
            HDAlternativesDialog dialog(run.ui(), *run.context, app, preferences, programme, none);
            UString text = dialog.getEventStartDate(programme);
            text += " ";
            text += dialog.getEventDuration(programme);
            EXPECT_STREQ(c.text, text.charArray()) << c.what;
        });
    }
    run.run([&] {
        run.clock.offset = 0;
        run.clock.now = hdaUtc(2026, 12, 16, 18, 5);
    });
}

TEST(HDAlternativesDialog, KeysMoveAndPageOverTheAlternativesAndLeaveWithZero) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    AppScreenRun run;
    ASSERT_TRUE(run.started);
    UserPreferences preferences(*run.screen.facade);
    DemoApp app;
    const unsigned now = run.clock.now;
    ServiceEvent programme = hdaEvent("Evening Film", now - 600, 5400, 7);
    ServiceEventList alternatives;
    std::vector<ServiceEvent> events;
    // The alternatives start six hours apart (86400 / 4 = 21600 s). The first began ten minutes
    // ago and is on air; the last, index 24, starts six days after it. Event ids run from 100 to
    // 124, and only index 1 belongs to a series.
    for (unsigned i = 0; i < 25; ++i) events.push_back(hdaEvent("Film", now - 600 + i * 86400u / 4, 5400, 100 + i, i == 1));
    hdaFill(alternatives, events);
    // Confirms that the series descriptor took effect, since the icon checks below depend on it.
    ASSERT_TRUE(events[1].isPartOfSeries());
    const int down = ZAZ_KEY_DOWN, up = ZAZ_KEY_UP, pageDown = 548, pageUp = 547;
    struct Case {
        const char* what;
        std::vector<int> keys;
        // The row count comes from the layout and is known only once a dialog exists, so page
        // positions are written as placeholders and resolved in the loop.
        int selected;  // with R rows on screen, -1 stands for R, -2 for 2R
        int leaveKey;
    } cases[] = {
        {"opens on the first", {}, 0, int(AppKeys::MENU)},
        {"down, down, up", {down, down, up}, 1, 532},
        {"up on the first stays", {up}, 0, AppKeys::PREVIOUS},
        {"program down: a page on", {pageDown}, -1, 620},
        {"program down twice, program up", {pageDown, pageDown, pageUp}, -1, int(AppKeys::MENU)},
        {"program down past the end stays on the last", {pageDown, pageDown, pageDown, pageDown, pageDown, pageDown}, 24, 532},
        {"program up from the first stays", {pageUp}, 0, 620},
    };
    bool shot = false;
    for (const Case& c : cases) {
        std::unique_ptr<HDAlternativesDialog> dialog;
        // A new dialog for each case, so that every key sequence starts from the first
        // alternative.
        run.run([&] { dialog.reset(new HDAlternativesDialog(run.ui(), *run.context, app, preferences, programme, alternatives)); });
        appscreen::AppModalRun m(run, [&] { return dialog->doModal(); }, [&] { return dialog->isRunning(); });
        ASSERT_TRUE(m.opened) << c.what;
        int rows = 0;
        run.run([&] { rows = dialog->rowCount(); });
        // These bounds keep the table meaningful: more than one row, so that a step and a page
        // differ, and fewer than twelve, so that two pages down (at most index 22) still land
        // inside the 25 entries. The case with six pages down also needs at least four rows, as 6
        // * 4 = 24 is the last index.
        ASSERT_GT(rows, 1);
        ASSERT_LT(rows, 12);
        for (int k : c.keys) m.key(k);
        m.settle();
        int expected = c.selected == -1 ? rows : c.selected == -2 ? 2 * rows : c.selected;
        run.run([&] {
            EXPECT_EQ(expected, dialog->selectedIndex()) << c.what;
            // The list shows whole pages, so the first visible index is the selection rounded down
            // to a multiple of the row count. With 7 rows, index 24 gives first 21 and row 3; rows
            // 0 to 3 are filled, and rows 4 to 6 are hidden because 21 + 4 is already 25.
            int first = rows * (expected / rows);
            int row = expected % rows;
            EXPECT_TRUE(dialog->rowButtons()[size_t(row)]->gotFocus()) << c.what << ": the highlight follows the selection";
            for (int r = 0; r < rows; ++r) {
                bool shown = first + r < 25;
                EXPECT_EQ(shown, dialog->rowButtons()[size_t(r)]->isVisible()) << c.what << " row " << r;
                // The series mark belongs to alternative 1, so it shows on the first page and must
                // be gone from the same row on later pages.
                EXPECT_EQ(shown && first + r == 1, dialog->seriesIcons()[size_t(r)]->isVisible()) << c.what << " row " << r;
                EXPECT_FALSE(dialog->recordIcons()[size_t(r)]->isVisible()) << c.what << ": nothing is booked without recording";
            }
            EXPECT_STREQ("HD Alternatives", dialog->getTitle()->getText().charArray());
            std::string title = dialog->synopsisTitle().getText().charArray();
            // A find result of 0 means that the title begins with this text; the times after "Now"
            // are left out of the check.
            EXPECT_EQ(0u, title.find("Evening Film - Now ")) << title;
        });
        // The first case with three keys is "down, down, up", so the picture has the highlight
        // away from the opening row.
        if (!shot && c.keys.size() == 3) {
            shot = true;
            std::string path = AppScreenRun::shot("hd_alternatives");
            ASSERT_TRUE(osdplanes::savePng(path));
            EXPECT_TRUE(AppScreenRun::check(path, {"0,0,1280,720~f0a830"})) << path;
        }
        // Select on a channel the receiver does not know does nothing.
        m.key(ZAZ_KEY_SELECT);
        // Waiting until the key has been handled is what gives the next check its meaning; without
        // it, a dialog about to close could still look open.
        m.settle();
        EXPECT_FALSE(m.ended()) << c.what;
        m.key(c.leaveKey);
        EXPECT_EQ(0, m.end()) << c.what;
        // Destroyed only after m.end(), because the lambdas given to m reach the dialog through
        // this pointer.
        run.run([&] { dialog.reset(); });
    }
}

TEST(HDAlternativesDialog, AnEmptyListShowsNoRowsKeepsTheSynopsisAndSelectDoesNothing) {
    AppScreenRun run;
    ASSERT_TRUE(run.started);
    UserPreferences preferences(*run.screen.facade);
    DemoApp app;
    // The title expected below, 19:05-19:35, fixes the run's starting clock at 18:05 local time:
    // one hour later for the start, then 1800 s of duration.
    ServiceEvent programme = hdaEvent("Quiz", run.clock.now + 3600, 1800, 9);
    ServiceEventList none;
    std::unique_ptr<HDAlternativesDialog> dialog;
    run.run([&] { dialog.reset(new HDAlternativesDialog(run.ui(), *run.context, app, preferences, programme, none)); });
    appscreen::AppModalRun m(run, [&] { return dialog->doModal(); }, [&] { return dialog->isRunning(); });
    ASSERT_TRUE(m.opened);
    // With no alternatives, down has nowhere to go, so the index must stay 0 and not run past the
    // empty list before select uses it.
    m.key(ZAZ_KEY_DOWN);
    m.key(ZAZ_KEY_SELECT);
    m.settle();
    EXPECT_FALSE(m.ended());
    run.run([&] {
        EXPECT_EQ(0, dialog->selectedIndex());
        for (SVGButton* b : dialog->rowButtons()) EXPECT_FALSE(b->isVisible());
        EXPECT_STREQ("Quiz - Today 19:05-19:35", dialog->synopsisTitle().getText().charArray());
        // The synopsis comes from the programme passed to the dialog, not from a selected row, so
        // it is there even when the list is empty.
        EXPECT_STREQ("About Quiz", dialog->synopsisText().getText().charArray());
    });
    m.key(ZAZ_KEY_EXIT);
    EXPECT_EQ(0, m.end());
    run.run([&] { dialog.reset(); });
}

}  // namespace

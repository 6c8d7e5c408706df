// The guide search in the running receiver, driven by keys of the simulated remote on the demo
// broadcast and its 8-day schedule (one "SCAN"): "epg" opens the guide, "text" the search; the
// rows are walked with "down", "right" turns the search to a name, the name "NAT" is typed by
// multi-tap ("6" twice, "2", "8") and "select" on "Start search..." opens the results, where
// "Nature Walk" is found on the channels of the list; "red" comes back for a new search, a genre
// is taken from the genre pop-up and searched; "exit" leaves the search for live viewing. The
// search dialog prints a console line per key (focus row, criteria, match text), which the test
// waits on before the next key; the screens are saved, kept in the build tree and read with PIL.
#include "tests/receiver/endtoend/DemoAppOnAir.h"

#include <string>

namespace {

using namespace pcremote;

class ScheduleSearchKeysOnAir : public DemoAppOnAirTest {
protected:
    // Presses a key and waits for the search dialog's line that follows it.
    bool pressFor(int rc, const std::string& line) {
        size_t from = receiver->mark();
        press(rc);
        return receiver->waitFor("schedulesearchdialog: " + line, 60, from);
    }
    // "down" until the control column's row, each press after the last one's effect.
    bool downTo(int row, int from) {
        for (int r = from + 1; r <= row; ++r) {
            if (!pressFor(kDown, "focus on row " + std::to_string(r) + "\n")) return false;
        }
        return true;
    }
};

TEST_F(ScheduleSearchKeysOnAir, TextInTheGuideOpensTheSearchAndANameAndAGenreAreSearchedByKeys) {
    watchOnBroadcastClock();
    ASSERT_FALSE(HasFatalFailure());

    // ---- "epg", then "text": the guide gives way to the search. ----
    size_t from = receiver->mark();
    press(kEpg);
    ASSERT_TRUE(receiver->waitFor("multiservicetimelinescheduledialog: guide opens on ", 60, from));
    from = receiver->mark();
    press(kText);
    ASSERT_TRUE(receiver->waitFor("app/demoappscreens: guide closed with 0", 60, from));
    ASSERT_TRUE(receiver->waitFor("app/dialognavigator: schedule search opens\n", 60, from));
    std::string opened = lineAfter("schedulesearchdialog: opened: ", from, 60);
    ASSERT_FALSE(opened.empty());

    // ---- A name: "Search by" to "Name match", then "NAT" by multi-tap on "Match on". ----
    ASSERT_TRUE(downTo(3, 0));
    ASSERT_TRUE(pressFor(kRight, "criteria: set 0, days 0 to 0, by 6\n"));
    ASSERT_TRUE(downTo(4, 3));
    ASSERT_TRUE(pressFor(6, "match text \"M\"\n"));
    ASSERT_TRUE(pressFor(6, "match text \"N\"\n")) << "the same digit again: the next letter";
    ASSERT_TRUE(pressFor(2, "match text \"NA\"\n")) << "another digit: the letter before is taken";
    ASSERT_TRUE(pressFor(8, "match text \"NAT\"\n"));
    ASSERT_TRUE(downTo(5, 4));
    // The criteria screen: the panel, the focused start button (orange) and light texts.
    EXPECT_TRUE(screenShows("schedule_search_criteria.png", "40,40,1880,1040~14233a 60,575,1840,625~f0a830 60,130,760,480~f2f2f2"));

    from = receiver->mark();
    press(kSelect);
    ASSERT_TRUE(receiver->waitFor("schedulesearchdialog: search: set 0, channel -1, days 0 to 0, name \"NAT\"\n", 60, from));
    // The results in place of the criteria (no orange start button): the first match focused
    // (orange) at the top of the list, the other rows with light text below it.
    EXPECT_TRUE(screenShows("schedule_search_results_name.png", "150,245,1725,280~f0a830 150,300,1725,420~f2f2f2 60,575,1780,625!f0a830"));

    // ---- "info": the details of the focused match beside the list; "info" again: the list alone. ----
    from = receiver->mark();
    press(kInfo);
    ASSERT_TRUE(receiver->waitFor("schedulesearchresultsdialog: details shown\n", 60, from));
    EXPECT_TRUE(screenShows("schedule_search_results_details.png", "150,245,1725,280!f0a830 100,300,1800,380~f2f2f2*50 150,470,1725,520~f0a830*5000"));
    from = receiver->mark();
    press(kInfo);
    ASSERT_TRUE(receiver->waitFor("schedulesearchresultsdialog: details hidden\n", 60, from));

    // ---- "red": a new search, back on the first row; a genre from the pop-up. ----
    ASSERT_TRUE(pressFor(kRed, "new search: focus on row 0\n"));
    ASSERT_TRUE(downTo(3, 0));
    ASSERT_TRUE(pressFor(kLeft, "criteria: set 0, days 0 to 0, by 5\n"));
    ASSERT_TRUE(downTo(4, 3));
    ASSERT_TRUE(pressFor(kSelect, "genre menu opens\n"));
    press(kDown);
    std::string genre;
    from = receiver->mark();
    press(kSelect);
    genre = lineAfter("schedulesearchdialog: genre ", from, 60);
    ASSERT_FALSE(genre.empty());
    EXPECT_NE("0 chosen", genre) << "the pop-up's second entry is a genre";
    ASSERT_TRUE(downTo(5, 4));
    from = receiver->mark();
    press(kSelect);
    ASSERT_TRUE(receiver->waitFor("schedulesearchdialog: search: set 0, channel -1, days 0 to 0, genre ", 60, from));
    // The results of the genre search: its criteria and total lines, no start button.
    EXPECT_TRUE(screenShows("schedule_search_results_genre.png", "40,40,1880,1040~14233a 60,575,1780,625!f0a830 60,690,1850,750~f2f2f2"));

    // ---- "exit": the results and the search close; live viewing again. ----
    from = receiver->mark();
    press(kExit);
    EXPECT_TRUE(receiver->waitFor("schedulesearchdialog: results gave 0\n", 60, from));
    EXPECT_TRUE(receiver->waitFor("app/dialognavigator: schedule search closed\n", 60, from));
}

}  // namespace

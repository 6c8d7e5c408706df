// Trailer bookings and recommendations in the running receiver on the demo broadcast, a USB stick
// as the recording drive, driven with the keys. Quolt Three (number 3) carries a related content
// table: "green" at live lists its two trailers, Garden Hour's ninth part and the Nature Walk
// series ("(Series)" in place of a time), the programme's second link in capitals not listed
// again; "record" books the programme (one reminder, "Booking made"), again cancels it, and on
// the series books it as a series and again cancels that. Its programme on air recommends the
// same programme and series: "blue" in the guide on it (once the guide's schedule holds them all)
// lists every showing of the programme and every episode of the series (the broadcast's, counted
// from the demo broadcast's plan), the programme's showings
// first, paged eight rows at a time, and "record" on one (an episode of a series) opens its
// options. The main menu's "Recommendations" lists those of the programme on air, or says there
// is no information.
// Screens are saved with screen_png and read with PIL.
#include "tests/receiver/endtoend/DemoAppOnAir.h"
#include "tools/demobroadcast/DemoBroadcastPlan.h"
#include "tools/demobroadcast/DemoTables.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace relatedcontenttest {

using namespace pcremote;

// Places on the 1920 x 1080 output, from the layouts' 1280 x 720 rectangles (times 1.5), with the
// designs' colours (tools/make-svg-layouts.py): the title band (28,28 1224 x 48, #22477A).
const std::string kTitleBand = "60,50,1860,110~22477a*20000@8";
// The trailer bookings (192): row i at 40,128+40i, 1170 x 36; its name from x 82 to 752.
std::string row(int i, const std::string& check) {
    const int top = (128 + 40 * i) * 3 / 2;
    return "60," + std::to_string(top) + ",1815," + std::to_string(top + 54) + (check[0] == '!' ? "" : "~") + check + "@8";
}
std::string rowName(int i, const std::string& check) {
    const int top = (128 + 40 * i) * 3 / 2;
    return "123," + std::to_string(top) + ",1128," + std::to_string(top + 54) + "~" + check;
}
// The recommendations (277): row i at 40,276+40i, 1160 x 40, its name from x 52 to 608; the help
// bar at 40,642 1200 x 40.
std::string recommendation(int i, const std::string& check) {
    const int top = (276 + 40 * i) * 3 / 2;
    return "60," + std::to_string(top) + ",1800," + std::to_string(top + 60) + "~" + check + "@8";
}
std::string recommendationName(int i, const std::string& check) {
    const int top = (280 + 40 * i) * 3 / 2;
    return "105," + std::to_string(top) + ",900," + std::to_string(top + 48) + "~" + check;
}
const std::string kRecommendationsHelp = "60,963,1860,1023~f2f2f2*200";
// The help bar's texts (40,630 1200 x 64).
const std::string kHelpBarText = "60,945,1860,1041~f2f2f2*200";
// A message prompt's title band (measured on the saved screens of the timers list).
const std::string kPromptPanel = "200,765,1700,845~22477a*20000@8";
// The list's empty lower part where the prompt lay (no title band of a prompt over it).
const std::string kPromptGone = "200,765,1700,845!22477a@8";

// The booking marks (the rows' "bookingIcon", 1150,130+40i 32 x 32: the grey tile of a "T").
const std::string kProgrammeMark = "1725,195,1773,243~5a5a6e*200";
const std::string kNoProgrammeMark = "1725,195,1773,243!5a5a6e";
const std::string kSeriesMark = "1725,255,1773,303~5a5a6e*200";
const std::string kNoSeriesMark = "1725,255,1773,303!5a5a6e";
// The time column (from x 1155): the series row's reads "(Series)", ending before x 1252 (its
// right edge on the saved screens, 1241), where the programme's start runs on with its length.
const std::string kSeriesTime = "1155,255,1252,300~f2f2f2*40 1256,255,1440,300!f2f2f2";
const std::string kProgrammeTime = "1155,195,1252,240~1a1a1a*40 1256,195,1440,240~1a1a1a*40";

const std::string kProgramme = "crid://demo.quolt.tv/series1/9";
const std::string kSeries = "crid://demo.quolt.tv/series7";

class RelatedContentOnAir : public DemoAppOnAirTest {
protected:
    // The booking of a CRID as the console tells it: "status 1 series 0 reminders 1", or "no
    // booking".
    std::string bookingOf(const std::string& crid) {
        const size_t asked = receiver->mark();
        receiver->type("BOOKINFO " + crid + "\n");
        return lineAfter("BOOKINFO: " + crid + ": ", asked, 60);
    }
    // Whether the guide's schedule gives the CRID that many broadcasts ("programme <n>" or
    // "series <n>", as "CRIDEVENTS" counts them), within a minute.
    bool guideHolds(const std::string& crid, const std::string& count) {
        std::string told;
        for (int round = 0; round < 60; ++round) {
            if (round > 0) sleep(1);
            const size_t asked = receiver->mark();
            receiver->type("CRIDEVENTS " + crid + "\n");
            told = lineAfter("CRIDEVENTS: " + crid + ": ", asked, 60);
            if ((" " + told + " ").find(" " + count + " ") != std::string::npos) return true;
        }
        ADD_FAILURE() << crid << ": " << told << ", not " << count;
        return false;
    }
    // From the picture on the broadcast clock: Quolt Three, once its trailer bookings are heard.
    void watchQuoltThree() {
        ASSERT_NO_FATAL_FAILURE(watchWithStick());
        const size_t from = receiver->mark();
        const std::string before = first("rt_gsn");
        press(3);
        ASSERT_EQ("Quolt Three", changedFrom(before));
        ASSERT_TRUE(receiver->waitFor("trailer bookings offered on service 0x3041\n", 60, from)) << receiver->seen().substr(from);
    }
    // "record" in a dialog that answers with a timed prompt: the prompt's text, once the prompt
    // has shown (saved as `screen`) and gone again (its seconds passed on the held timers).
    std::string recordAndPrompt(const std::string& screen) {
        holdTimers(true);
        size_t from = receiver->mark();
        press(kRecord);
        const std::string shown = lineAfter("app/automessageprompt: prompt shows at ", from, 60);
        EXPECT_TRUE(screenShows(screen, kPromptPanel, nullptr, false)) << "the prompt shows";
        receiver->type("timers_advance 2500\n");
        holdTimers(false);
        EXPECT_TRUE(screenShows(screen.substr(0, screen.size() - 4) + "_closed.png", kPromptGone)) << "the prompt closes by itself";
        const size_t colon = shown.find(": ");
        return colon == std::string::npos ? shown : shown.substr(colon + 2);
    }
};

TEST_F(RelatedContentOnAir, GreenAtLiveListsTheTrailersAndRecordBooksAndCancels) {
    ASSERT_NO_FATAL_FAILURE(watchQuoltThree());

    // ---- "green": the two trailers, the programme with its time, the series as "(Series)". ----
    size_t from = receiver->mark();
    press(kGreen);
    ASSERT_TRUE(receiver->waitFor("app/relatedcontentdialog: trailer bookings of service 0x3041\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("app/relatedcontentdialog: item 1: \"Nature Walk\" (series)\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("app/relatedcontentdialog: item \"crid://demo.quolt.tv/SERIES1/9\" dropped\n", 60, from))
        << receiver->seen().substr(from);
    EXPECT_EQ(1, count("app/relatedcontentdialog: item 0: \"Garden Hour\"\n", from)) << receiver->seen().substr(from);
    EXPECT_EQ(0, count("app/relatedcontentdialog: item 2:", from)) << "the link in capitals is the programme again";
    EXPECT_TRUE(screenShows("related_content.png", kTitleBand + " " + row(0, "f0a830*40000") + " " + rowName(0, "1a1a1a*300") + " " +
                                                       rowName(1, "f2f2f2*300") + " " + row(2, "!f2f2f2") + " " + kHelpBarText + " " + kSeriesTime + " " +
                                                       kProgrammeTime))
        << "two rows, the first selected, the series' time column \"(Series)\"";

    // ---- "record" on the programme: booked, one reminder, "Booking made"; again cancels. ----
    EXPECT_EQ("Booking made", recordAndPrompt("related_content_booked.png"));
    EXPECT_TRUE(receiver->waitFor("app/relatedcontentdialog: book \"" + kProgramme + "\": booked\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_EQ("status 2 series 0 reminders 1", bookingOf(kProgramme)) << "the earliest broadcast booked";
    EXPECT_TRUE(screenShows("related_content_marked.png", row(0, "f0a830*40000") + " " + kProgrammeMark)) << "the booking's mark shows";
    from = receiver->mark();
    press(kRecord);
    EXPECT_TRUE(receiver->waitFor("app/relatedcontentdialog: cancel \"" + kProgramme + "\": done\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_EQ("no booking", bookingOf(kProgramme));
    EXPECT_TRUE(screenShows("related_content_unmarked.png", row(0, "f0a830*40000") + " " + kNoProgrammeMark)) << "the mark goes";

    // ---- "down", "record": the series booked as a series. ----
    press(kDown);
    EXPECT_EQ("Booking made", recordAndPrompt("related_content_series_booked.png"));
    EXPECT_TRUE(receiver->waitFor("app/relatedcontentdialog: book \"" + kSeries + "\" as a series: booked\n", 60, from)) << receiver->seen().substr(from);
    const std::string series = bookingOf(kSeries);
    EXPECT_EQ(0u, series.find("status ")) << series;
    EXPECT_NE(std::string::npos, series.find(" series 1 ")) << series;
    EXPECT_TRUE(screenShows("related_content_series_marked.png", row(1, "f0a830*40000") + " " + kSeriesMark)) << "the series' mark shows";
    from = receiver->mark();
    press(kRecord);
    EXPECT_TRUE(receiver->waitFor("app/relatedcontentdialog: cancel \"" + kSeries + "\": done\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_EQ("no booking", bookingOf(kSeries));
    EXPECT_TRUE(screenShows("related_content_series_unmarked.png", row(1, "f0a830*40000") + " " + kNoSeriesMark)) << "the series' mark goes";

    // ---- "exit": live again, the offer listening again and given the trailers anew. ----
    from = receiver->mark();
    press(kExit);
    EXPECT_TRUE(receiver->waitFor("trailer bookings closed with ", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("trailer bookings offered on service 0x3041\n", 60, from)) << receiver->seen().substr(from);
}

TEST_F(RelatedContentOnAir, BlueInTheGuideOnARecommendingProgrammeListsTheRecommendedEvents) {
    // What the guide holds: the showings of Garden Hour's ninth part and the episodes of Nature
    // Walk on every television service that start within the eight days from the clock's
    // midnight (the guide's days; the broadcast's schedule runs six hours longer).
    const demobroadcast::Plan& plan = demobroadcast::demoPlan();
    const int64_t guideEnd = plan.clockUtc - plan.clockUtc % 86400 + 8 * 86400;
    int showings = 0, episodes = 0;
    for (const demobroadcast::Multiplex& mux : plan.multiplexes) {
        for (const demobroadcast::Service& service : mux.services) {
            const std::vector<eitwriter::Event> schedule = demobroadcast::scheduleOf(plan, service);
            for (unsigned k = 0; k < schedule.size() && int64_t(schedule[k].start) < guideEnd; ++k) {
                const demobroadcast::EventCrids crids = demobroadcast::cridsOf(plan, service, k);
                showings += crids.programme == "/series1/9";
                episodes += crids.series == "/series7";
            }
        }
    }
    ASSERT_GT(showings, 1);
    ASSERT_GT(episodes, 8);

    ASSERT_NO_FATAL_FAILURE(watchQuoltThree());
    // The guide's schedule holds every showing and episode before blue is pressed (its sections
    // take a while to come in on a loaded machine).
    ASSERT_TRUE(guideHolds(kProgramme, "programme " + std::to_string(showings)));
    ASSERT_TRUE(guideHolds(kSeries, "series " + std::to_string(episodes)));
    size_t from = receiver->mark();
    press(kEpg);
    const std::string opened = lineAfter("multiservicetimelinescheduledialog: guide grid ", from, 60);
    EXPECT_NE(std::string::npos, opened.find(" event World Tonight")) << opened;

    // ---- "blue": the programme's showings, then the series' episodes, each once. ----
    from = receiver->mark();
    press(kBlue);
    const std::string listed = lineAfter("multiservicetimelinescheduledialog: recommendations open: ", from, 60);
    ASSERT_FALSE(listed.empty()) << receiver->seen().substr(from);
    EXPECT_EQ(std::to_string(showings + episodes) + " events", listed);
    EXPECT_TRUE(receiver->waitFor("app/recommendations: " + std::to_string(showings + episodes) + " recommended events, 8 rows, recording\n", 60, from))
        << receiver->seen().substr(from);
    EXPECT_NE(std::string::npos, lineAfter("app/recommendations: event 0 of ", from, 60).find(" selected (row 0): [")) << "the first selected";
    EXPECT_TRUE(screenShows("recommendations.png", kTitleBand + " " + recommendation(0, "f0a830*3000") + " " + recommendationName(1, "f2f2f2*100") + " " +
                                                       recommendationName(7, "f2f2f2*100") + " " + kRecommendationsHelp))
        << "a page of eight recommended events, the first selected";

    // ---- "down" through them: Garden Hour's showings first, paged eight rows at a time. ----
    std::vector<std::string> names;
    int lastRow = 0;
    for (int i = 1; i < showings + 1; ++i) {
        const std::string selected = pressFor(kDown, "app/recommendations: event " + std::to_string(i) + " of ");
        ASSERT_FALSE(selected.empty()) << i;
        names.push_back(selected.substr(selected.find("] ") == std::string::npos ? 0 : selected.find("] ") + 2));
        lastRow = std::atoi(selected.c_str() + selected.find("(row ") + 5);
        if (i == 8) EXPECT_TRUE(screenShows("recommendations_page2.png", recommendation(lastRow, "f0a830*3000"))) << "the next page";
    }
    EXPECT_EQ(std::vector<std::string>(size_t(showings - 1), "Garden Hour"), std::vector<std::string>(names.begin(), names.end() - 1));
    EXPECT_EQ("Nature Walk", names.back()) << "the series after the programme";

    // ---- "record" on an episode of a series: its options. ----
    from = receiver->mark();
    press(kRecord);
    EXPECT_NE(std::string::npos, lineAfter("app/eventoptionsdialog: event ", from, 60).find(" entries")) << receiver->seen().substr(from);
    press(kExit);
}

// The main menu's "Recommendations" (third above its first entry): on Quolt Three, whose
// programme on air recommends, the recommendations of that programme; on Quolt Two, whose
// programme recommends nothing, "No information available" for a few seconds.
TEST_F(RelatedContentOnAir, TheMainMenusRecommendationsAreThoseOfTheProgrammeOnAir) {
    ASSERT_NO_FATAL_FAILURE(watchQuoltThree());
    size_t from = receiver->mark();
    ASSERT_TRUE(openFromMainMenu(3, "app/demoappscreens: menu 9 gave 54\n")) << receiver->seen().substr(from);
    EXPECT_NE(std::string::npos, lineAfter("app/recommendations: event 0 of ", from, 60).find("] Garden Hour")) << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("recommendations_from_menu.png", kTitleBand + " " + recommendation(0, "f0a830*3000") + " " + kRecommendationsHelp));
    press(kExit);

    from = receiver->mark();
    const std::string before = first("rt_gsn");
    press(2);
    ASSERT_EQ("Quolt Two", changedFrom(before));
    from = receiver->mark();
    holdTimers(true);
    ASSERT_TRUE(openFromMainMenu(3, "no recommendations for the present event\n")) << receiver->seen().substr(from);
    EXPECT_NE(std::string::npos, lineAfter("app/automessageprompt: prompt shows at ", from, 60).find(": No information available"))
        << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("recommendations_none.png", kPromptPanel, nullptr, false)) << "the message shows";
    receiver->type("timers_advance 5000\n");
    holdTimers(false);
    EXPECT_TRUE(screenShows("recommendations_none_closed.png", kPromptGone)) << "and goes by itself";
}

}  // namespace relatedcontenttest

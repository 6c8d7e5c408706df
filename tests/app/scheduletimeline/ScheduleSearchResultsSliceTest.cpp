// The search results dialog's slices over a schedule that records its queries: how many
// service-days a view slice and a single-channel slice search and in which day windows (local
// days taken back to UTC, in zones ahead of and behind UTC), when the search gives up or stops at
// 100 matches (the search timer's delays and the give-up time on the UI timers' clock, held and
// moved on by the test), and which matches it keeps (running, ended, replaced, duplicate, name
// and genre).
#include "app/scheduletimeline/ScheduleSearchResultsDialog.h"
#include "app/servicelistviews/STBTunerManager.h"
#include "tests/app/scheduletimeline/SearchResultsTestWorld.h"
#include "tests/support/HeldTimerClock.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using searchtest::Criteria;
using searchtest::Query;
using searchtest::SearchChannels;
using searchtest::SearchRun;
using searchtest::SearchSource;
using timelinetest::kHour;
using timelinetest::kSix;

const unsigned kSliceDay = 86400;
// Midnight UTC starting Wednesday 16 December 2026 (the world's broadcast day).
const unsigned kSliceMidnight = kSix - 18 * kHour;

// The (service handle, day start) pairs of the queries.
std::vector<std::pair<int, unsigned>> sliceServiceDays(const std::vector<Query>& queries) {
    std::vector<std::pair<int, unsigned>> out;
    for (const Query& q : queries) {
        EXPECT_EQ(kSliceDay, q.span);
        out.push_back({q.handle, q.start});
    }
    return out;
}

TEST(ScheduleSearchResultsSlices, ViewSlicesSearchTwentyServiceDaysThenTenAfterTheFirstPass) {
    appscreen::AppScreenRun run;
    ASSERT_TRUE(run.started);
    SearchSource source;
    source.offset = 2 * 3600;  // local 20:05:30: the local day began at 22:00 UTC the day before
    SearchChannels channels;
    channels.numbered(25);
    Criteria criteria;
    criteria.fromDay = 1;
    criteria.untilDay = 2;
    SearchRun search(run, source, channels, criteria);
    ASSERT_TRUE(search.modal->opened);
    const unsigned day1 = kSliceMidnight + kSliceDay - 2 * 3600, day2 = day1 + kSliceDay;
    source.takeQueries();

    std::vector<std::pair<int, unsigned>> expected;
    for (int s = 0; s < 20; ++s) expected.push_back({200 + s, day1});
    EXPECT_EQ(unsigned(ScheduleSearchResultsDialog::VIEW_SLICE_MS), search.slice());
    EXPECT_EQ(expected, sliceServiceDays(source.takeQueries()));

    expected.clear();
    for (int s = 20; s < 25; ++s) expected.push_back({200 + s, day1});
    for (int s = 0; s < 15; ++s) expected.push_back({200 + s, day2});
    search.slice();
    EXPECT_EQ(expected, sliceServiceDays(source.takeQueries()));
    bool firstPass = true;
    run.run([&] { firstPass = search.dialog->isFirstPassDone(); });
    EXPECT_FALSE(firstPass);

    // The pass ends after the last service of the until day, whatever is left of the batch.
    expected.clear();
    for (int s = 15; s < 25; ++s) expected.push_back({200 + s, day2});
    search.slice();
    EXPECT_EQ(expected, sliceServiceDays(source.takeQueries()));
    int day = -1, service = -1;
    run.run([&] {
        firstPass = search.dialog->isFirstPassDone();
        day = search.dialog->currentDay();
        service = search.dialog->currentServiceIndex();
    });
    EXPECT_TRUE(firstPass);
    EXPECT_EQ(1, day);
    EXPECT_EQ(0, service);

    expected.clear();
    for (int s = 0; s < 10; ++s) expected.push_back({200 + s, day1});
    search.slice();
    EXPECT_EQ(expected, sliceServiceDays(source.takeQueries()));
}

TEST(ScheduleSearchResultsSlices, SingleChannelSliceSearchesAllItsDaysInOneSlice) {
    appscreen::AppScreenRun run;
    ASSERT_TRUE(run.started);
    SearchSource source;
    source.offset = -5 * 3600;  // local 13:05:30: the local day began at 05:00 UTC
    SearchChannels channels;
    channels.numbered(6);
    Criteria criteria;
    criteria.channelSet = ScheduleSearchResultsDialog::CHANNELS_ONE;
    criteria.startChannel = 4;
    criteria.fromDay = 2;
    criteria.untilDay = 4;
    SearchRun search(run, source, channels, criteria);
    ASSERT_TRUE(search.modal->opened);
    source.takeQueries();
    EXPECT_EQ(unsigned(ScheduleSearchResultsDialog::CHANNEL_SLICE_MS), search.slice());
    std::vector<std::pair<int, unsigned>> expected;
    for (unsigned d = 2; d <= 4; ++d) expected.push_back({204, kSliceMidnight + d * kSliceDay + 5 * 3600});
    EXPECT_EQ(expected, sliceServiceDays(source.takeQueries()));
    // Without a schedule each service-day asks for the present and following events.
    EXPECT_EQ(3, source.nowNextQueries);
    UString criteriaText;
    run.run([&] { criteriaText = search.dialog->listSearchCriteria(); });
    // Wednesday + 2 and + 4.
    EXPECT_STREQ("Channel 5, Friday -> Sunday, Contains \"news\"", criteriaText.charArray());
}

// Moves the held UI timers' clock on by ms with the dialog's own search timer running the slices:
// true when a slice ran meanwhile (the schedule was queried).
bool sliceRanWithin(HeldTimerClock& timers, SearchRun& search, SearchSource& source, unsigned ms) {
    timers.advance(ms);
    search.modal->settle();
    return !source.takeQueries().empty();
}

// Whether the search still runs, and its total line.
bool sliceSearching(SearchRun& search, std::string* total = nullptr) {
    bool searching = false;
    search.run.run([&] {
        searching = search.dialog->isSearching();
        if (total != nullptr) *total = search.dialog->totalResultText().getText().charArray();
    });
    return searching;
}

// On the UI timers' clock the dialog's own timer runs the first slice 10 ms after opening and each
// next one 10 s (a view) or 20 s (one channel) after the one before, never a moment sooner; when
// 300 s of slices found nothing the search stops: no timer, no animation, no more slices.
TEST(ScheduleSearchResultsSlices, ASearchThatFindsNothingGivesUpAfterThreeHundredSecondsOfSlices) {
    struct Case {
        const char* what;
        int channelSet;
        unsigned delayMs;
        int slices;
    } cases[] = {
        {"view: 30 slices of 10 s", ScheduleSearchResultsDialog::CHANNELS_ALL, ScheduleSearchResultsDialog::VIEW_SLICE_MS, 30},
        {"one channel: 15 slices of 20 s", ScheduleSearchResultsDialog::CHANNELS_ONE, ScheduleSearchResultsDialog::CHANNEL_SLICE_MS, 15},
    };
    appscreen::AppScreenRun run;
    ASSERT_TRUE(run.started);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeldTimerClock timers;
        SearchSource source;
        SearchChannels channels;
        channels.numbered(3);
        Criteria criteria;
        criteria.channelSet = c.channelSet;
        criteria.startChannel = 1;
        criteria.ownTimer = true;
        SearchRun search(run, source, channels, criteria);
        ASSERT_TRUE(search.modal->opened);
        EXPECT_FALSE(sliceRanWithin(timers, search, source, ScheduleSearchResultsDialog::FIRST_SLICE_MS - 1));
        EXPECT_TRUE(sliceRanWithin(timers, search, source, 1)) << "the first slice";
        for (int n = 2; n <= c.slices; ++n) {
            ASSERT_TRUE(sliceSearching(search)) << n;
            EXPECT_FALSE(sliceRanWithin(timers, search, source, c.delayMs - 1)) << n;
            ASSERT_TRUE(sliceRanWithin(timers, search, source, 1)) << n;
        }
        std::string total;
        EXPECT_FALSE(sliceSearching(search, &total));
        EXPECT_EQ("Total 0 matches", total);
        int animation = 0;
        run.run([&] { animation = search.dialog->visibleAnimationImage(); });
        EXPECT_EQ(-1, animation);
        EXPECT_FALSE(sliceRanWithin(timers, search, source, 10 * c.delayMs)) << "no slice after the search stopped";
    }
}

// A match found after 50 s of slices gives the search 180 s from then: the same match found again
// is no growth, so the search stops after 18 more slices of 10 s on the UI timers' clock.
TEST(ScheduleSearchResultsSlices, AGrowingResultGivesTheSearchOneHundredAndEightyMoreSeconds) {
    appscreen::AppScreenRun run;
    ASSERT_TRUE(run.started);
    HeldTimerClock timers;
    SearchSource source;
    SearchChannels channels;
    channels.numbered(1);
    Criteria criteria;
    criteria.fromDay = 0;
    criteria.untilDay = 0;
    criteria.ownTimer = true;
    SearchRun search(run, source, channels, criteria);
    ASSERT_TRUE(search.modal->opened);
    const unsigned slice = ScheduleSearchResultsDialog::VIEW_SLICE_MS;
    ASSERT_TRUE(sliceRanWithin(timers, search, source, ScheduleSearchResultsDialog::FIRST_SLICE_MS));
    for (int i = 1; i < 5; ++i) ASSERT_TRUE(sliceRanWithin(timers, search, source, slice)) << i;
    int left = 0;
    run.run([&] { left = search.dialog->timeLeftMs(); });
    EXPECT_EQ(250000, left);
    run.run([&] { source.schedules[200].push_back(timelinetest::event(1, kSix + kHour, 1800, "Late News")); });
    ASSERT_TRUE(sliceRanWithin(timers, search, source, slice));
    run.run([&] { left = search.dialog->timeLeftMs(); });
    EXPECT_EQ(180000, left);
    for (int i = 1; i < 18; ++i) {
        ASSERT_TRUE(sliceRanWithin(timers, search, source, slice)) << i;
        ASSERT_TRUE(sliceSearching(search)) << i;
    }
    EXPECT_FALSE(sliceRanWithin(timers, search, source, slice - 1));
    EXPECT_TRUE(sliceSearching(search));
    EXPECT_TRUE(sliceRanWithin(timers, search, source, 1)) << "the 18th slice after the growth";
    std::string total;
    EXPECT_FALSE(sliceSearching(search, &total));
    EXPECT_EQ("Total 1 match", total);
}

TEST(ScheduleSearchResultsSlices, OneHundredMatchesStopTheSearchAndDropTheRest) {
    appscreen::AppScreenRun run;
    ASSERT_TRUE(run.started);
    SearchSource source;
    SearchChannels channels;
    channels.numbered(2);
    // 120 ten-minute news items on each service today, from 18:10 UTC.
    for (int s = 0; s < 2; ++s) {
        for (unsigned i = 0; i < 60; ++i) source.schedules[200 + s].push_back(timelinetest::event(i + 1, kSix + 600 + i * 300, 300, "News " + std::to_string(i)));
    }
    Criteria criteria;
    criteria.untilDay = 0;
    SearchRun search(run, source, channels, criteria);
    ASSERT_TRUE(search.modal->opened);
    EXPECT_EQ(0u, search.slice());
    UString total;
    size_t count = 0;
    int animation = 0;
    bool sorted = true;
    run.run([&] {
        total = search.dialog->totalResultText().getText();
        count = search.dialog->results().size();
        animation = search.dialog->visibleAnimationImage();
        const ArrayOfSearchedEventPtr& r = search.dialog->results();
        for (size_t i = 1; i < r.size(); ++i) sorted = sorted && !(r[i]->start < r[i - 1]->start);
    });
    EXPECT_EQ(100u, count);
    EXPECT_STREQ("Total 100 matches (search stopped)", total.charArray());
    EXPECT_EQ(-1, animation);
    EXPECT_TRUE(sorted);
}

TEST(ScheduleSearchResultsSlices, KeepsRunningAndLaterMatchesReplacesChangedOnesAndAddsNoneTwice) {
    appscreen::AppScreenRun run;
    ASSERT_TRUE(run.started);
    SearchSource source;  // now 18:05:30 UTC
    SearchChannels channels;
    channels.numbered(2);
    source.schedules[200] = {
        timelinetest::event(1, kSix - kHour, 3600, "Early News"),           // ended at 18:00
        timelinetest::event(3, kSix - 900, 3600, "Running NEWS"),           // on air
        timelinetest::event(4, kSix + kHour, 1800, "Film"),                 // no match
        timelinetest::event(5, kSix + 2 * kHour, 1800, "Sports", 0),        // no match in the name
        timelinetest::event(6, kSix + 3 * kHour, 1800, "newsnight"),        // match inside a word
    };
    const ServiceEvent ending = timelinetest::event(2, kSix - 1800, 1800 + 330, "Ending News");  // ends at 18:05:30, now
    source.schedules[201] = {ending, timelinetest::event(7, kSix + 4 * kHour, 1800, "World news")};
    Criteria criteria;
    criteria.untilDay = 1;
    SearchRun search(run, source, channels, criteria);
    ASSERT_TRUE(search.modal->opened);
    search.slice();
    EXPECT_EQ((std::vector<std::string>{"Ending News", "Running NEWS", "newsnight", "World news"}), search.names());
    // A changed time on the same service replaces the overlapping match; the same times again are
    // not added twice.
    source.schedules[201] = {ending, timelinetest::event(7, kSix + 4 * kHour + 900, 1800, "World news (late)")};
    search.slice();
    search.slice();
    EXPECT_EQ((std::vector<std::string>{"Ending News", "Running NEWS", "newsnight", "World news (late)"}), search.names());
}

TEST(ScheduleSearchResultsSlices, GenreSearchKeepsTheEventsOfTheGenre) {
    appscreen::AppScreenRun run;
    ASSERT_TRUE(run.started);
    SearchSource source;
    SearchChannels channels;
    channels.numbered(1);
    source.schedules[200] = {
        timelinetest::event(1, kSix + kHour, 1800, "A film", 0x10),
        timelinetest::event(2, kSix + 2 * kHour, 1800, "Football", 0x40),
        timelinetest::event(3, kSix + 3 * kHour, 1800, "Another film", 0x10),
    };
    const GenreCode film = source.schedules[200][0].genre(0);
    ASSERT_NE(GENRE_UNCLASSIFIED, film);
    ASSERT_NE(film, source.schedules[200][1].genre(0));
    Criteria criteria;
    criteria.kind = ScheduleSearchResultsDialog::SEARCH_GENRE;
    criteria.genre = film;
    criteria.untilDay = 0;
    SearchRun search(run, source, channels, criteria);
    ASSERT_TRUE(search.modal->opened);
    search.slice();
    EXPECT_EQ((std::vector<std::string>{"A film", "Another film"}), search.names());
}

// Each searched day is the local day: in a zone ahead of UTC and one behind, an event in the first
// local hour of the first day is found and one in the first local hour after the last day is not,
// from the schedule and from the present and following events alike.
TEST(ScheduleSearchResultsSlices, DayWindowsAreLocalDaysComparedInUTC) {
    struct Case {
        const char* what;
        int offset;
        bool fromSchedule;
    } cases[] = {
        {"ahead, schedule", 2 * 3600, true},   {"ahead, present and following", 2 * 3600, false},
        {"behind, schedule", -5 * 3600, true}, {"behind, present and following", -5 * 3600, false},
    };
    appscreen::AppScreenRun run;
    ASSERT_TRUE(run.started);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SearchSource source;
        source.offset = c.offset;
        SearchChannels channels;
        channels.numbered(1);
        // Days 1 and 2: from local midnight starting tomorrow to local midnight three days on.
        const unsigned firstDay = kSliceMidnight + kSliceDay - unsigned(c.offset);
        const unsigned afterLast = firstDay + 2 * kSliceDay;
        ServiceEvent inFirst = timelinetest::event(1, firstDay + 600, 1800, "News at dawn");
        ServiceEvent afterLastDay = timelinetest::event(2, afterLast + 600, 1800, "News too late");
        ServiceEvent beforeFirst = timelinetest::event(3, firstDay - 3600, 1800, "News the night before");
        if (c.fromSchedule) {
            source.schedules[200] = {beforeFirst, inFirst, afterLastDay};
        } else {
            source.nowNext[200] = {inFirst, afterLastDay};
        }
        Criteria criteria;
        criteria.fromDay = 1;
        criteria.untilDay = 2;
        SearchRun search(run, source, channels, criteria);
        ASSERT_TRUE(search.modal->opened);
        search.slice();
        EXPECT_EQ((std::vector<std::string>{"News at dawn"}), search.names());
        if (!c.fromSchedule) {
            // The fallback's other event is in the window when the window covers it.
            source.nowNext[200] = {beforeFirst, inFirst};
            search.slice();
            EXPECT_EQ((std::vector<std::string>{"News at dawn"}), search.names());
        }
    }
}

}  // namespace

namespace {

// Two tuners: tuner 1 is free; what is selected on it and what was asked of it.
class SliceTunersDouble : public STBTunerManager {
public:
    SliceTunersDouble() : STBTunerManager(2) {}
    int getFirstUnusedTuner() const override { return freeTuner; }
    bool isServiceSelectedOnTuner(int tuner) const override { return tuner == freeTuner && selected >= 0; }
    int getLastRequestedService(int tuner) const override { return tuner == freeTuner ? selected : -1; }
    bool selectServiceWithoutDisplay(int viewIndex, ServiceListView*) override {
        selections.push_back(viewIndex);
        selected = viewIndex;
        return true;
    }
    using STBTunerManager::requestServiceDeselect;
    bool requestServiceDeselect(int tuner, CompletionAction) override {
        deselections.push_back(tuner);
        selected = -1;
        return true;
    }
    int freeTuner = 1;
    int selected = -1;
    std::vector<int> selections;
    std::vector<int> deselections;
};

// A single-channel search selects its channel without display on the free tuner (once) and makes
// that tuner acquire the events; a view search deselects what the free tuner has; with no free
// tuner nothing is asked.
TEST(ScheduleSearchResultsSlices, TheFreeTunerAcquiresTheEventsOfTheSearch) {
    struct Case {
        const char* what;
        int channelSet;
        int freeTuner;
        int selectedBefore;
        std::vector<int> selections;
        std::vector<int> deselections;
        std::vector<int> acquisition;
    } cases[] = {
        {"one channel: selected once, acquired every slice", ScheduleSearchResultsDialog::CHANNELS_ONE, 1, -1, {2}, {}, {1, 1}},
        {"one channel already on the free tuner", ScheduleSearchResultsDialog::CHANNELS_ONE, 1, 2, {}, {}, {1, 1}},
        {"view: the free tuner's service deselected", ScheduleSearchResultsDialog::CHANNELS_ALL, 1, 0, {}, {1}, {1, 1}},
        {"one tuner: nothing", ScheduleSearchResultsDialog::CHANNELS_ONE, -1, -1, {}, {}, {}},
    };
    appscreen::AppScreenRun run;
    ASSERT_TRUE(run.started);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SearchSource source;
        SearchChannels channels;
        channels.numbered(4);
        SliceTunersDouble tuners;
        tuners.freeTuner = c.freeTuner;
        tuners.selected = c.selectedBefore;
        Criteria criteria;
        criteria.channelSet = c.channelSet;
        criteria.startChannel = 2;
        SearchRun search(run, source, channels, criteria);
        ASSERT_TRUE(search.modal->opened);
        run.run([&] { search.dialog->setTunerManager(&tuners); });
        search.slice();
        search.slice();
        EXPECT_EQ(c.selections, tuners.selections);
        EXPECT_EQ(c.deselections, tuners.deselections);
        EXPECT_EQ(c.acquisition, source.acquisitionTuners);
    }
}

}  // namespace

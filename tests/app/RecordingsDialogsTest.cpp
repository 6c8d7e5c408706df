// The rules of the recordings screens that need no screen: the playback banner's speed icons and
// factors along the trick-play ladder and its time texts; the library's times column, its
// selection and paging moves and the selection after a deletion; its nine orders against python's
// sort of the same records, the series grouping and the choice of a secondary order; the disk
// space bar's figures (the worked example, 64-bit sizes, no statistics for a tiny capacity or free
// space below the reserve); the offset entry's four digits.
#include "app/DiskSpaceBar.h"
#include "app/DvrHelper.h"
#include "app/PlayListDialog.h"
#include "app/PlayOptionsDialog.h"
#include "app/PlaybackBanner.h"
#include "app/SVGFullScreenListDialog.h"
#include "tests/support/MediaStreams.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

TEST(PlaybackBannerSpeeds, IconAndFactorAlongTheTrickPlayLadder) {
    struct Case {
        int speed;
        int icon;
        const char* factor;
    };
    const Case cases[] = {
        {0, 113, ""},        {1000, 42, "x1"},      {-1000, 79, "x1"},      {2000, 274, "x2"},     {2500, 274, "x2"},
        {4000, 274, "x4"},   {8000, 274, "x8"},     {16000, 274, "x16"},    {32000, 274, "x32"},   {-2000, 98, "x2"},
        {-8000, 98, "x8"},   {-32000, 98, "x32"},   {500, 262, "x\xC2\xBD"}, {-500, 166, "x\xC2\xBD"}, {250, 262, "x\xC2\xBC"},
        {-250, 166, "x\xC2\xBC"}, {125, 262, "x1/8"}, {-125, 166, "x1/8"},   {375, 262, ""},        {-375, 166, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.icon, PlaybackBanner::speedIcon(c.speed)) << c.speed;
        EXPECT_EQ(c.factor, PlaybackBanner::speedFactor(c.speed)) << c.speed;
    }
    // Every speed the helper's ladder reaches from normal play has an icon and, but for pause, a factor.
    for (bool forward : {true, false}) {
        int speed = 1000;
        for (int i = 0; i < 6; ++i) {
            speed = forward ? DvrHelper::nextFastForwardSpeed(speed) : DvrHelper::nextRewindSpeed(speed);
            EXPECT_EQ(forward ? 274 : 98, PlaybackBanner::speedIcon(speed)) << speed;
            EXPECT_EQ("x" + std::to_string((speed < 0 ? -speed : speed) / 1000), PlaybackBanner::speedFactor(speed)) << speed;
        }
    }
}

TEST(PlaybackBannerTimes, BoundaryCases) {
    const std::map<int, std::string> cases = {{0, "00m00s"},   {59, "00m59s"},   {307, "05m07s"},  {3599, "59m59s"},
                                              {3600, "01h00m"}, {3900, "01h05m"}, {360000, "100h00m"}, {450, "07m30s"}};
    for (const auto& c : cases) EXPECT_EQ(c.second, PlaybackBanner::timeText(c.first)) << c.first;
    // 450 s behind live in a 30-minute buffer; a recording of length 0.
    EXPECT_EQ(25u, PlaybackBanner::progressShare(450, 30 * 60));
    EXPECT_EQ(0u, PlaybackBanner::progressShare(10, 0));
    EXPECT_EQ(50u, PlaybackBanner::progressShare(180000, 360000));
}

TEST(RecordingsListTimes, StartAndLength) {
    const std::map<unsigned, std::string> durations = {{0, "0s"},     {60, "60s"},     {61, "1m 1s"},   {120, "2m"},
                                                       {3599, "59m 59s"}, {3600, "1h 0m"}, {5400, "1h 30m"}, {360000, "100h 0m"}};
    for (const auto& d : durations) EXPECT_EQ(d.second, SVGFullScreenListDialog::durationText(d.first)) << d.first;
    // DateTime counts months and days from 0.
    EXPECT_STREQ("05/03/24  09:07    1h 0m", SVGFullScreenListDialog::constructTimesString(DateTime(2024, 2, 4, 9, 7, 0), 3600).charArray());
    EXPECT_STREQ("31/12/37  23:59    59m 59s", SVGFullScreenListDialog::constructTimesString(DateTime(2037, 11, 30, 23, 59, 30), 3599).charArray());
}

struct Move {
    const char* what;
    int n, p, top, row;
    int wantTop, wantRow;
};

// Each case through one of the moves: the page top and row it leaves.
template <size_t N>
void expectMoves(const Move (&moves)[N], void (*move)(bool, int, int, int&, int&), bool forward) {
    for (const Move& m : moves) {
        int top = m.top, row = m.row;
        move(forward, m.n, m.p, top, row);
        EXPECT_EQ(m.wantTop, top) << m.what;
        EXPECT_EQ(m.wantRow, row) << m.what;
    }
}

TEST(RecordingsListSelection, UpDownWrapsAndScrolls) {
    const Move downs[] = {
        {"next row", 10, 5, 0, 2, 0, 3},
        {"last row scrolls by one", 10, 5, 0, 4, 1, 4},
        {"last entry wraps to the first", 10, 5, 5, 4, 0, 0},
        {"one page: last wraps to first", 5, 5, 0, 4, 0, 0},
        {"short list: last wraps to first", 3, 5, 0, 2, 0, 0},
        {"empty list: nothing", 0, 5, 0, 0, 0, 0},
    };
    expectMoves(downs, &SVGFullScreenListDialog::moveUpDown, true);
    const Move ups[] = {
        {"row above", 10, 5, 0, 2, 0, 1},
        {"first row scrolls back by one", 10, 5, 3, 0, 2, 0},
        {"first entry wraps to the last, last page full", 12, 5, 0, 0, 7, 4},
        {"one page: first wraps to last", 5, 5, 0, 0, 0, 4},
        {"short list: first wraps to last", 3, 5, 0, 0, 0, 2},
    };
    expectMoves(ups, &SVGFullScreenListDialog::moveUpDown, false);
}

TEST(RecordingsListSelection, PagingAndAfterDelete) {
    const Move nexts[] = {
        {"next page keeps the row", 20, 5, 0, 2, 5, 2},
        {"past the end: last page, last row", 12, 5, 5, 1, 7, 4},
        {"short list: the last entry", 3, 5, 0, 0, 0, 2},
    };
    expectMoves(nexts, &SVGFullScreenListDialog::pageUpDown, true);
    const Move previous[] = {
        {"previous page keeps the row", 20, 5, 10, 3, 5, 3},
        {"before the start: first row", 20, 5, 3, 3, 0, 0},
        {"short list: the first entry", 3, 5, 0, 2, 0, 0},
    };
    expectMoves(previous, &SVGFullScreenListDialog::pageUpDown, false);
    // The last of 12 (page 7..11, row 4) deleted: 11 left, the new last selected on a full page.
    int top = 7, row = 4;
    SVGFullScreenListDialog::afterDelete(true, 11, 5, top, row);
    EXPECT_EQ(6, top);
    EXPECT_EQ(4, row);
    EXPECT_EQ(11 - 1, top + row);
    // One in the middle: the same row shows the next entry.
    top = 0, row = 2;
    SVGFullScreenListDialog::afterDelete(false, 9, 5, top, row);
    EXPECT_EQ(0, top);
    EXPECT_EQ(2, row);
}

std::unique_ptr<PlayListItemData> item(int id, const char* name, unsigned start, unsigned duration, bool recording, bool watched) {
    std::unique_ptr<PlayListItemData> e(new PlayListItemData);
    e->recordingId = id;
    e->name = name;
    e->start = DateTime(start);
    e->duration = duration;
    e->beingRecorded = recording;
    e->watched = watched;
    return e;
}

TEST(RecordingsListOrders, TheNineOrdersAsPythonSortsThem) {
    std::vector<std::unique_ptr<PlayListItemData>> items;
    items.push_back(item(1, "News", 1000, 1800, false, true));
    items.push_back(item(2, "Antiques", 4000, 3600, false, false));
    items.push_back(item(3, "News", 3000, 1200, false, false));
    items.push_back(item(4, "antiques", 2000, 3600, false, true));
    items.push_back(item(5, "Weather", 5000, 300, true, false));
    items.push_back(item(6, "Film", 1500, 7200, false, true));
    items.push_back(item(7, "News", 6000, 900, false, false));
    items.push_back(item(8, "Antiques Road", 2500, 2400, false, false));
    // A second "News" in progress (never folded under another head) and a second "Film".
    items.push_back(item(9, "News", 7000, 600, true, false));
    items.push_back(item(10, "Film", 500, 5400, false, false));
    const std::string path = ::testing::TempDir() + "/playlist_records.txt";
    {
        std::ofstream out(path);
        for (const auto& e : items)
            out << e->recordingId << '\t' << e->name << '\t' << e->start.cTime32() << '\t' << e->duration << '\t' << e->beingRecorded << '\t'
                << e->watched << '\t' << e->episodeCount << '\n';
    }
    std::map<std::string, std::string> python =
        mediatest::keyValues("/usr/bin/python3 '" + std::string(QUOLT_APP_PEERS) + "/playlist_orders.py' '" + path + "' 0 4 5");
    ASSERT_EQ(27u, python.size());
    // By hand: the "News" in progress (9) heads 7, 3 and 1, the newer "Film" (6) heads 10; in
    // progress first, then the series, then the single ones, each newest first.
    EXPECT_EQ("9 5 6 2 8 4", python["1/0"]);
    for (int secondary : {0, 4, 5}) {
        for (int order = 0; order < 9; ++order) {
            // Under "Series" the library groups first, as it does when the order is chosen.
            std::vector<std::unique_ptr<PlayListItemData>> rows;
            for (const auto& e : items) rows.emplace_back(new PlayListItemData(*e));
            if (order == SORT_SERIES) PlayListDialog::groupSeries(rows, std::string());
            std::vector<const PlayListItemData*> sorted;
            for (const auto& e : rows) sorted.push_back(e.get());
            std::stable_sort(sorted.begin(), sorted.end(), [&](const PlayListItemData* a, const PlayListItemData* b) {
                return PlayListDialog::before(*a, *b, order, secondary);
            });
            std::string ids;
            for (const PlayListItemData* e : sorted) ids += (ids.empty() ? "" : " ") + std::to_string(e->recordingId);
            const std::string key = std::to_string(order) + "/" + std::to_string(secondary);
            EXPECT_EQ(python[key], ids) << "order " << key;
        }
    }
}

TEST(RecordingsListOrders, SeriesGroupUnderTheNewestAndTheSeriesView) {
    std::vector<std::unique_ptr<PlayListItemData>> items;
    items.push_back(item(1, "News", 1000, 1800, false, true));
    items.push_back(item(3, "News", 3000, 1200, false, false));
    items.push_back(item(7, "News", 6000, 900, true, false));  // in progress: never folded, heads its own
    items.push_back(item(2, "Film", 4000, 3600, false, false));
    items.push_back(item(9, "News", 5000, 900, false, false));
    PlayListDialog::groupSeries(items, std::string());
    std::map<int, int> episodes;
    for (const auto& e : items) episodes[e->recordingId] = e->episodeCount;
    // 7 (newest, in progress) heads 9, 3 and 1; Film alone.
    EXPECT_EQ((std::map<int, int>{{7, 4}, {2, 1}}), episodes);

    std::vector<std::unique_ptr<PlayListItemData>> view;
    view.push_back(item(1, "News", 1000, 1800, false, true));
    view.push_back(item(2, "Film", 4000, 3600, false, false));
    view.push_back(item(3, "News", 3000, 1200, false, false));
    PlayListDialog::groupSeries(view, "News");
    ASSERT_EQ(2u, view.size());
    EXPECT_EQ(1, view[0]->recordingId);
    EXPECT_EQ(3, view[1]->recordingId);
}

TEST(RecordingsListOrders, ChoosingViewedOrdersKeepsTheOrderBeforeAsSecondary) {
    int primary = SORT_START_NEWEST, secondary = SORT_NAME;
    EXPECT_TRUE(PlayListDialog::chooseOrder(SORT_UNVIEWED_FIRST, primary, secondary));
    EXPECT_EQ(SORT_UNVIEWED_FIRST, primary);
    EXPECT_EQ(SORT_START_NEWEST, secondary);
    EXPECT_TRUE(PlayListDialog::chooseOrder(SORT_VIEWED_FIRST, primary, secondary));
    EXPECT_EQ(SORT_VIEWED_FIRST, primary);
    EXPECT_EQ(SORT_START_NEWEST, secondary);
    EXPECT_FALSE(PlayListDialog::chooseOrder(SORT_VIEWED_FIRST, primary, secondary)) << "the same order again changes nothing";
    EXPECT_TRUE(PlayListDialog::chooseOrder(SORT_LENGTH_LONGEST, primary, secondary));
    EXPECT_EQ(SORT_START_NEWEST, secondary);
}

TEST(DiskSpaceBarFigures, TheWorkedExampleAndItsText) {
    // 100000 MiB, 25000 MiB used, timers of 5000 and 3000 MiB; the second highlighted.
    std::vector<DiskSpaceBar::Timer> timers(3);
    timers[0].estimateKb = 5000u * 1024;
    timers[1].counted = false;  // a repeating reminder
    timers[1].estimateKb = 90000u * 1024;
    timers[2].estimateKb = 3000u * 1024;
    DiskSpaceBar::Figures f;
    ASSERT_TRUE(DiskSpaceBar::calculate(100000ull * 1024, 75000ull * 1024, timers, 2, false, f));
    EXPECT_EQ(250, f.usedShare);
    EXPECT_EQ(80, f.reservedShare);
    EXPECT_EQ(50, f.bandStart);
    EXPECT_EQ(80, f.bandEnd);
    EXPECT_FALSE(f.beyondFree);
    const std::string blanks(29, ' ');
    EXPECT_EQ("Used:25000 MB" + blanks + "Reserved:8000 MB" + blanks + "Free:67000 MB", DiskSpaceBar::usageText(f, "Used:", "Reserved:", "Free:"));
    // An empty library draws no used band, the text still gives the used megabytes.
    DiskSpaceBar::Figures empty;
    ASSERT_TRUE(DiskSpaceBar::calculate(100000ull * 1024, 75000ull * 1024, timers, -1, true, empty));
    EXPECT_EQ(0, empty.usedShare);
    EXPECT_EQ(25000u, empty.usedMb);
    // A timer ending beyond the free space.
    std::vector<DiskSpaceBar::Timer> big(1);
    big[0].estimateKb = 80000u * 1024;
    ASSERT_TRUE(DiskSpaceBar::calculate(100000ull * 1024, 75000ull * 1024, big, 0, false, f));
    EXPECT_TRUE(f.beyondFree);
}

TEST(DiskSpaceBarFigures, SixtyPercentOfAHundredGiBAndNoStatisticsForTinyDrives) {
    // A 100 GiB drive with 60 GiB taken: above 41 GiB a 32-bit product by 1000 would wrap.
    DiskSpaceBar::Figures f;
    ASSERT_TRUE(DiskSpaceBar::calculate(100ull << 20, 40ull << 20, {}, -1, false, f));
    EXPECT_EQ(600, f.usedShare);
    unsigned long long capacity = 0, free = 0;
    const unsigned reserve = 30 * 30000;  // 30 minutes of review buffer
    EXPECT_TRUE(DiskSpaceBar::lessReserve(4000000u, 2000000u, reserve, capacity, free));
    EXPECT_EQ(4000000ull - reserve, capacity);
    EXPECT_EQ(2000000ull - reserve, free);
    EXPECT_FALSE(DiskSpaceBar::lessReserve(reserve + 1023, reserve + 10, reserve, capacity, free)) << "1023 KiB after the reserve";
    EXPECT_FALSE(DiskSpaceBar::lessReserve(4000000u, reserve - 1, reserve, capacity, free)) << "free space below the reserve";
    EXPECT_FALSE(DiskSpaceBar::calculate(1023, 10, {}, -1, false, f));
}

TEST(OffsetPlaybackEntry, FourDigitsAtMost) {
    std::string digits = "0";
    for (char c : std::string("123456")) digits = OffsetPlaybackDialog::enter(digits, c);
    EXPECT_EQ("1234", digits);
    EXPECT_EQ("7", OffsetPlaybackDialog::enter("0", '7'));
    EXPECT_EQ("0", OffsetPlaybackDialog::enter("0", '0'));
}

}  // namespace

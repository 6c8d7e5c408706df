// The chapter marks and the recording details of the recordings screens: the rules of the 20
// marks (next, start of chapter and previous chapter targets, additions in order, duplicates and
// a full record, a deletion that keeps them in order), the chapter options' four buttons and the
// chapter list's choices on the 1280 x 720 OSD; the details dialog's length and size texts
// (64-bit shares) and its protections: tightening needs no PIN, relaxing asks it once per opening,
// a refused PIN puts the choice back, Discard stores nothing, Save stores the flags in the
// recording's application record. Screens saved and read with PIL.
#include "app/AnyDvrHelper.h"
#include "app/AppKeys.h"
#include "app/BookmarkDialogs.h"
#include "app/DemoApp.h"
#include "app/PlayListEditDialog.h"
#include "app/UserPreferences.h"
#include "tests/app/AppModalRun.h"
#include "tests/app/RecordingsScreensSupport.h"
#include "ui_framework_src/UIApp.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

using appscreen::AppScreenRun;

namespace {

// The marks in stored order from a list of nonzero ones.
void marksOf(std::initializer_list<int> nonzero, int (&marks)[ChapterMarks::COUNT]) {
    // Zeros first, then the marks in the last places: {600, 1200} gives i = 20 - 2 = 18, so 600
    // goes to marks[18] and 1200 to marks[19]. The caller passes them ascending and at most COUNT
    // of them; one more would start at index -1.
    for (int& m : marks) m = 0;
    int i = ChapterMarks::COUNT - int(nonzero.size());
    for (int m : nonzero) marks[i++] = m;
}

// At 900, between 600 and 1200, the next target is 1200, the start of the chapter 600, and the
// previous chapter the entry in front of 600, an unused 0 that serves as the recording's start. A
// mark at the position itself does not count as behind it, so from 600 the start of the chapter is
// 0.
TEST(ChapterMarks, TargetsOfTheThreeMoves) {
    struct Case {
        const char* what;
        std::initializer_list<int> marks;
        int position;
        int next, start, previous;  // -1: no target
    } cases[] = {
        {"between two marks", {600, 1200}, 900, 1200, 600, 0},
        {"before the first mark", {600, 1200}, 300, 600, 0, 0},
        {"at the start", {600, 1200}, 0, 600, 0, -1},
        {"after the last mark", {600, 1200}, 1500, -1, 1200, 600},
        {"on a mark", {600, 1200}, 600, 1200, 0, 0},
        {"no marks", {}, 100, -1, 0, 0},
    };
    for (const Case& c : cases) {
        int marks[ChapterMarks::COUNT];
        marksOf(c.marks, marks);
        // Neither a position nor the -1 for no target, so a first move that reports success
        // without writing target does not pass.
        int target = -7;
        EXPECT_EQ(c.next, ChapterMarks::nextTarget(marks, c.position, target) ? target : -1) << c.what;
        EXPECT_EQ(c.start, ChapterMarks::startOfChapterTarget(marks, c.position, target) ? target : -1) << c.what;
        EXPECT_EQ(c.previous, ChapterMarks::previousTarget(marks, c.position, target) ? target : -1) << c.what;
    }
    // All 20 in use: the first mark has no entry before it, so from just after it there is no
    // previous chapter, and from after the second the previous is the first.
    int full[ChapterMarks::COUNT];
    // Marks at 100, 200 and so on up to 2000, with no zero left in front of them.
    for (int i = 0; i < ChapterMarks::COUNT; ++i) full[i] = 100 * (i + 1);
    int target = -7;
    EXPECT_FALSE(ChapterMarks::previousTarget(full, 150, target));
    ASSERT_TRUE(ChapterMarks::previousTarget(full, 250, target));
    EXPECT_EQ(100, target);
}

// add() keeps the marks ascending by moving the smaller ones one place down: 600 goes from index
// 18 to 17 and 900 takes 18. A duplicate shifts nothing, which is why index 16 is still 0 after
// it.
TEST(ChapterMarks, AdditionsKeepTheOrderDeletionsToo) {
    int marks[ChapterMarks::COUNT];
    marksOf({600, 1200}, marks);
    EXPECT_EQ(ChapterMarks::ADDED, ChapterMarks::add(marks, 900));
    EXPECT_EQ(600, marks[17]);
    EXPECT_EQ(900, marks[18]);
    EXPECT_EQ(1200, marks[19]);
    EXPECT_EQ(ChapterMarks::DUPLICATE, ChapterMarks::add(marks, 900));
    EXPECT_EQ(0, marks[16]);
    // Deleting 900 (index 18) sorts again: previous chapter from 1000 is the start, not 600.
    ChapterMarks::remove(marks, 18);
    // 600 has moved up from 17 into the freed place, and the 0 now in front of it is again what
    // the previous chapter leads to.
    EXPECT_EQ(600, marks[18]);
    EXPECT_EQ(1200, marks[19]);
    int target = -7;
    ASSERT_TRUE(ChapterMarks::previousTarget(marks, 1000, target));
    EXPECT_EQ(0, target);
    ASSERT_TRUE(ChapterMarks::nextTarget(marks, 700, target));
    EXPECT_EQ(1200, target);
    // Twenty marks fill the record; the 21st is refused and nothing changes.
    int full[ChapterMarks::COUNT];
    marksOf({}, full);
    // Added from 2000 down to 1050, so the ascending order checked below comes from add() and not
    // from the order of the calls. ASSERT stops at the first refusal, as the next check needs a
    // full record.
    for (int i = 0; i < ChapterMarks::COUNT; ++i) ASSERT_EQ(ChapterMarks::ADDED, ChapterMarks::add(full, 2000 - 50 * i));
    EXPECT_EQ(ChapterMarks::FULL, ChapterMarks::add(full, 5));
    for (int i = 1; i < ChapterMarks::COUNT; ++i) EXPECT_LT(full[i - 1], full[i]);
    // Through the application record and back.
    AppRecordingData data;
    ChapterMarks::write(full, data);
    int back[ChapterMarks::COUNT];
    ChapterMarks::read(data, back);
    for (int i = 0; i < ChapterMarks::COUNT; ++i) EXPECT_EQ(full[i], back[i]);
    // 3725 is 1 h 2 min 5 s. Hours are padded to two digits but not cut to them: 360000 / 3600
    // gives 100.
    EXPECT_EQ("01:02:05", ChapterMarks::text(3725));
    EXPECT_EQ("00:00:59", ChapterMarks::text(59));
    EXPECT_EQ("100:00:00", ChapterMarks::text(360000));
}

TEST(PlayListEditTexts, LengthAndSizeOnDisk) {
    const std::map<unsigned, std::string> lengths = {{0, "0s"}, {59, "59s"}, {61, "1m 1s"}, {3599, "59m 59s"}, {3660, "1h 1m"}, {360000, "100h 0m"}};
    // Two units at most: seconds are left out once there are hours, so 3660 is "1h 1m", and 360000
    // keeps its zero minutes.
    for (const auto& l : lengths) EXPECT_EQ(l.second, PlayListEditDialog::lengthText(l.first)) << l.first;
    const std::string percent = " (%d%% of disk)", below = " (below 1% of disk)";
    // Sizes are in KB, so 1024 x 1024 of them make one GiB. 60 GiB times 100 for a percentage is
    // 6291456000, more than 32 bits hold, hence the 64-bit type.
    const unsigned long long gib = 1024ull * 1024;
    // 2047 KB is shown as 1 MB, rounded down.
    EXPECT_EQ("1 MBytes", PlayListEditDialog::sizeText(2047, 0, percent, below)) << "no share without a capacity";
    EXPECT_EQ("61440 MBytes (60% of disk)", PlayListEditDialog::sizeText(60 * gib, 100 * gib, percent, below));
    EXPECT_EQ("1 MBytes (below 1% of disk)", PlayListEditDialog::sizeText(2047, 100 * gib, percent, below));
    // One of 100 GiB is exactly 1% and already gets the number; the other wording is for less.
    EXPECT_EQ("1024 MBytes (1% of disk)", PlayListEditDialog::sizeText(gib, 100 * gib, percent, below));
}

// A recording's application record as the DVR helper keeps it.
class DetailsDvr : public recordingsscreens::BookingsAnsweredNo {
public:
    AppRecordingData getRecordingData(int id) override { return id == recordingId ? stored : AppRecordingData(); }
    // saves counts the records stored, so a test can tell a save of unchanged flags from no save.
    // Another id is refused and leaves the record alone.
    bool saveRecordingData(int id, const AppRecordingData& data) override {
        if (id != recordingId) return false;
        stored = data;
        ++saves;
        return true;
    }
    bool getStreamingDiskSpace(unsigned& size, unsigned& free) override {
        // 100 GiB, against which the 3 GiB recording of DetailsRun comes out as 3%.
        size = capacityKb;
        free = capacityKb / 2;
        return true;
    }
    int recordingId = 7;
    AppRecordingData stored;
    int saves = 0;
    unsigned capacityKb = 100u * 1024 * 1024;
};

// The details dialog with the PIN answered by the test.
class DetailsDialog : public PlayListEditDialog {
public:
    using PlayListEditDialog::PlayListEditDialog;
    // Counts the questions, so a test can require that a change asked none or that two changes
    // shared one.
    bool askPin() override {
        ++pinsAsked;
        return pinGiven;
    }
    int pinsAsked = 0;
    bool pinGiven = true;
};

// The record is filled before the dialog is built, because the dialog gets dvr.stored as its
// starting state. The watched flag and the resume position 42 are there to show that a save
// changes the two protections and keeps the rest.
struct DetailsRun {
    explicit DetailsRun(AppScreenRun& run, bool deletable, bool freeToView, unsigned sizeKb = 3u * 1024 * 1024) : run(run), preferences(*run.screen.facade) {
        dvr.stored.setDeletable(deletable);
        dvr.stored.setFreeToView(freeToView);
        dvr.stored.setWatched(true);
        dvr.stored.setResumePosition(42);
        info.setEventName("Antiques Roadshow");
        info.setServiceName("Demo One");
        info.creationTime = DateTime(2024, 2, 4, 9, 7, 0);
        stats.durationSecs = 3660;
        stats.sizeKb = int(sizeKb);
        run.run([&] {
            dialog.reset(new DetailsDialog(run.ui(), *run.context, app, dvr, preferences, info, stats, dvr.stored, dvr.recordingId));
        });
    }
    ~DetailsRun() {
        run.run([&] { dialog.reset(); });
    }
    AppScreenRun& run;
    UserPreferences preferences;
    DemoApp app;
    DetailsDvr dvr;
    DvrRecordingInfo info;
    DvrRecordingStats stats;
    std::unique_ptr<DetailsDialog> dialog;
};

// The PIN depends on the state at opening. A protection that was off then can be set and lifted
// again without it; one that was on asks at the first lifting, and a right answer holds until the
// dialog closes, also for the other protection. After a refusal there is no change left, so green
// ends with 0 and saves nothing.
TEST(PlayListEditDialog, ProtectionsThePinOnceAndWhatIsStored) {
    struct Case {
        const char* what;
        bool deletable, freeToView, pinGiven;
        std::vector<int> keys;
        int result;
        int pins;
        bool deletableAfter, freeToViewAfter;
    } cases[] = {
        {"tightening Delete asks nothing and is stored", true, true, true, {ZAZ_KEY_LEFT, 530}, 1, 0, false, true},
        {"Playback off and on again, allowed at opening: no PIN", true, true, true, {ZAZ_KEY_DOWN, ZAZ_KEY_LEFT, ZAZ_KEY_RIGHT, 530}, 1, 0, true, true},
        {"relaxing a locked Delete asks the PIN, once for back and forth", false, true, true,
         {ZAZ_KEY_LEFT, ZAZ_KEY_RIGHT, ZAZ_KEY_LEFT, 620}, 1, 1, true, true},
        {"one PIN covers both protections", false, false, true, {ZAZ_KEY_LEFT, ZAZ_KEY_DOWN, ZAZ_KEY_RIGHT, 561}, 1, 1, true, true},
        {"a refused PIN keeps the lock", false, true, false, {ZAZ_KEY_LEFT, 530}, 0, 1, false, true},
        {"Discard after a change stores nothing", true, true, true, {ZAZ_KEY_LEFT, 529}, 0, 0, true, true},
    };
    for (const Case& c : cases) {
        AppScreenRun run;
        ASSERT_TRUE(run.started);
        DetailsRun details(run, c.deletable, c.freeToView);
        details.dialog->pinGiven = c.pinGiven;
        appscreen::AppModalRun m(run, [&] { return details.dialog->doModal(); }, [&] { return details.dialog->isRunning(); });
        ASSERT_TRUE(m.opened) << c.what;
        if (&c == &cases[2]) {
            run.run([&] { EXPECT_STREQ("3072 MBytes (3% of disk)", details.dialog->sizeShown().charArray()); });
            std::string shot = AppScreenRun::shot("recording_details");
            ASSERT_TRUE(osdplanes::savePng(shot));
            // The title band and the focused "Delete" row.
            EXPECT_TRUE(AppScreenRun::check(shot, {"0,0,1280,720~22477a", "0,0,1280,720~f0a830"})) << shot;
        }
        for (int k : c.keys) m.key(k);
        EXPECT_EQ(c.result, m.end()) << c.what;
        run.run([&] {
            EXPECT_EQ(c.pins, details.dialog->pinsAsked) << c.what;
            // The result is 1 after a save and 0 without one, so the same number serves as the
            // expected count of saves.
            EXPECT_EQ(c.result, details.dvr.saves) << c.what;
            EXPECT_EQ(c.deletableAfter, details.dvr.stored.isDeletable()) << c.what;
            EXPECT_EQ(c.freeToViewAfter, details.dvr.stored.isFreeToView()) << c.what;
            EXPECT_EQ(42, details.dvr.stored.resumePosition()) << c.what << ": the rest of the record is kept";
            EXPECT_TRUE(details.dvr.stored.isWatched()) << c.what;
        });
    }
}

TEST(PlayListEditDialog, BelowOnePercentAndKeysPassedOn) {
    AppScreenRun run;
    ASSERT_TRUE(run.started);
    DetailsRun details(run, true, true, 2047);
    appscreen::AppModalRun m(run, [&] { return details.dialog->doModal(); }, [&] { return details.dialog->isRunning(); });
    ASSERT_TRUE(m.opened);
    run.run([&] { EXPECT_STREQ("1 MBytes (below 1% of disk)", details.dialog->sizeShown().charArray()); });
    m.key(AppKeys::PLAYLIST);
    EXPECT_EQ(0, m.end());
    EXPECT_TRUE(m.appSawKey(AppKeys::PLAYLIST)) << "the library key goes on to the library";
}

// These results also fix the order of the buttons: two steps down from CREATE reach
// START_OF_CHAPTER, and PREVIOUS is the last.
TEST(BookmarkSelectionDialog, FourButtonsWrapOkAndTheWaysOut) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        int result;
    } cases[] = {
        {"OK on the first", {ZAZ_KEY_SELECT}, BookmarkSelectionDialog::CREATE},
        {"down twice", {ZAZ_KEY_DOWN, ZAZ_KEY_DOWN, ZAZ_KEY_SELECT}, BookmarkSelectionDialog::START_OF_CHAPTER},
        {"up wraps to the last", {ZAZ_KEY_UP, ZAZ_KEY_SELECT}, BookmarkSelectionDialog::PREVIOUS},
        {"menu", {AppKeys::MENU}, BookmarkSelectionDialog::CLOSED},
        {"exit", {AppKeys::EXIT}, BookmarkSelectionDialog::CLOSED},
    };
    DemoApp app;
    for (const Case& c : cases) {
        AppScreenRun run;
        ASSERT_TRUE(run.started);
        std::unique_ptr<BookmarkSelectionDialog> dialog;
        run.run([&] { dialog.reset(new BookmarkSelectionDialog(run.ui(), *run.context, app)); });
        EXPECT_EQ(c.result, recordingsscreens::runWithKeys(run, *dialog, c.keys, &c == &cases[0] ? "chapter_options" : "", {"0,0,1280,720~f0a830"}))
            << c.what;
        run.run([&] { dialog.reset(); });
    }
}

// The dialog ends with 0 and leaves an action and an index for its caller to carry out. The index
// is the mark's place in the array of 20 and not the row: three marks take 17 to 19, so the second
// row gives 18. Without an action both the result and the index are -1. In the question after red,
// Yes is selected first and left moves to No.
TEST(BookmarkManagementDialog, RowsPlayDeleteAndTheWaysOut) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        int result;
        int action, index;
        bool passedOn;
    } cases[] = {
        {"OK plays from the selected", {ZAZ_KEY_DOWN, ZAZ_KEY_SELECT}, 0, BookmarkManagementDialog::ACTION_PLAY, 18, false},
        {"red and Yes delete the selected", {529, ZAZ_KEY_SELECT}, 0, BookmarkManagementDialog::ACTION_DELETE, 17, false},
        {"red and No change nothing", {529, ZAZ_KEY_LEFT, ZAZ_KEY_SELECT, AppKeys::MENU}, -1, BookmarkManagementDialog::ACTION_NONE, -1, false},
        {"back", {620}, -1, BookmarkManagementDialog::ACTION_NONE, -1, false},
        {"exit goes on", {AppKeys::EXIT}, -1, BookmarkManagementDialog::ACTION_NONE, -1, true},
    };
    for (const Case& c : cases) {
        AppScreenRun run;
        ASSERT_TRUE(run.started);
        std::unique_ptr<BookmarkManagementDialog> dialog;
        int marks[ChapterMarks::COUNT];
        marksOf({600, 3725, 7200}, marks);
        run.run([&] {
            dialog.reset(new BookmarkManagementDialog(run.ui(), *run.context));
            // The rows have to be there before the dialog runs. The 17 unused zeros are skipped,
            // which leaves three.
            dialog->appendItems(marks);
            EXPECT_EQ(3, dialog->rows());
        });
        bool passedOn = false;
        EXPECT_EQ(c.result, recordingsscreens::runWithKeys(run, *dialog, c.keys, &c == &cases[0] ? "chapter_list" : "", {"0,0,1280,720~f0a830"},
                                                           [&](appscreen::AppModalRun& m) { passedOn = m.appSawKey(AppKeys::EXIT); }))
            << c.what;
        EXPECT_EQ(c.passedOn, passedOn) << c.what;
        run.run([&] {
            // Read after the dialog has ended and before reset() below destroys it.
            EXPECT_EQ(c.action, dialog->getBookmarkManagementData().first) << c.what;
            EXPECT_EQ(c.index, dialog->getBookmarkManagementData().second) << c.what;
        });
        run.run([&] { dialog.reset(); });
    }
}

}  // namespace

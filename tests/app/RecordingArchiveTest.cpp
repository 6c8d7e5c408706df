// The recording archive's screens on the 1280 x 720 OSD: the archive player's steps on the held
// UI timer clock (2 s to the first step, the title screens for their durations, 500 ms gaps, a
// span that ends before its recording's end stopped after its length, the end of a recording
// waited for, 2 s of blank at the end), the front panel's elapsed "hhmm", stop, power and a
// playback failure; the archive management's rows (skipped titles passed over), the total
// length, removal to the last recording, the moves, the PIN asked once for the play-out; the
// title components and the span editors (choices among the chapter marks, typed positions, the
// prompts for a position past the end and a stop not after the start). Screens read with PIL.
#include "app/AnyDvrHelper.h"
#include "app/AppKeys.h"
#include "app/ArchiveDialogs.h"
#include "app/ArchivePlayer.h"
#include "app/DemoApp.h"
#include "app/RecordingArchive.h"
#include "app/UserPreferences.h"
#include "dvr/DvrStatus.h"
#include "porting/media/dorevo.h"
#include "slx/guide/IVRAReminder.h"
#include "tests/app/AppModalRun.h"
#include "tests/app/RecordingsScreensSupport.h"
#include "tests/support/HeldTimerClock.h"
#include "ui_framework_src/UIDvrMessage.h"
#include "utilities/QuoltTimer.h"

#include <gtest/gtest.h>

#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

using appscreen::AppScreenRun;

namespace {

// Records each request as text, so a test compares plain strings: a start of recording 9 at second
// 60 reads "play 9 60". The panel text and the light have fields of their own and stay out of
// events, which keeps last() on the latest request however often the panel is redrawn.
class Host : public AnyArchiveHost {
public:
    void deselectMainService() override { events.push_back("deselect"); }
    void requestPlaybackStart(int id, int seconds) override { events.push_back("play " + std::to_string(id) + " " + std::to_string(seconds)); }
    void requestPlaybackStop(CompletionAction action) override { events.push_back("stop " + std::to_string(int(action))); }
    void setPlaybackStopActionPlayList() override { events.push_back("then the play list"); }
    void pushFrontKeyPress(int key) override { events.push_back("key " + std::to_string(key)); }
    void showPanelText(const UString& text) override { panel = text.charArray(); }
    void blankPanel() override { panel = "blank"; }
    void setPlaybackLight(bool on) override { light = on; }
    // The held timer clock of the test; the first reading (the player's start) is kept.
    long long timerClockMs() const override {
        long long ms = 0;
        EXPECT_TRUE(QuoltTimerReadClock(&ms));
        // -1 stands for no reading yet. Later readings leave the first alone, since a test works
        // out from it how far to move the clock for a given elapsed time. The field is mutable
        // because this method is const.
        if (firstClockMs < 0) firstClockMs = ms;
        return ms;
    }
    std::string last() const { return events.empty() ? std::string() : events.back(); }
    std::vector<std::string> events;
    std::string panel;
    bool light = false;
    mutable long long firstClockMs = -1;
};

// An item for the span from start to stop, in seconds, of a recording that is length seconds long;
// a stop of -1 means up to the recording's end.
std::unique_ptr<RecordingArchiveItem> archiveItem(int id, const char* name, int length, int start, int stop) {
    std::unique_ptr<RecordingArchiveItem> item(new RecordingArchiveItem);
    item->name = name;
    item->recordingId = id;
    // Month and day count from zero: 2 and 4 are 5 March, which the recording's title screen is
    // expected to show as "Tue 05/03/2024, 09:07".
    item->recordedOn = DateTime(2024, 2, 4, 9, 7, 0);
    item->length = length;
    item->startPosition = start;
    item->stopPosition = stop;
    return item;
}

// A play-out of two recordings: 7 whole (0 to 3600 of 3600 s) and 9 in part (60 to 660 of 1800 s).
// The constructor only fills the archive, so a test can still change it before open() builds the
// player on it.
struct PlayerRun {
    explicit PlayerRun(AppScreenRun& run) : run(run) {
        archive.mainTitle = "Archive: Antiques";
        archive.items.push_back(archiveItem(7, "Antiques", 3600, 0, 3600));
        archive.items.push_back(archiveItem(9, "News", 1800, 60, 660));
    }
    void open() {
        run.run([&] { player.reset(new ArchivePlayer(run.ui(), *run.context, host, archive)); });
        modal.reset(new appscreen::AppModalRun(run, [&] { return player->doModal(); }, [&] { return player->isRunning(); }));
        modal->stop = [this] { player->endDialog(-5); };
    }
    void advance(unsigned ms) {
        // First the clock, then settle(), so that a check after advance() sees what the timers
        // that came due have done.
        timers.advance(ms);
        modal->settle();
    }
    int step() {
        int s = -1;
        run.run([&] { s = player->step(); });
        return s;
    }
    std::string caption(int i) {
        std::string c;
        run.run([&] { c = player->caption(i).charArray(); });
        return c;
    }
    void notify(int id, DvrStatus status) {
        bool consumed = false;
        IVRAReminder event;
        // Hands the player a DVR message about recording id, in place of a real DVR. The answer
        // goes to consumed_, where a test reads whether the player took the message as its own.
        run.run([&] { consumed = player->onDvrMessage(UIDvrMessage(&event, id, 0, DOREVO_MODE_PLAYING, status)); });
        consumed_ = consumed;
        modal->settle();
    }
    ~PlayerRun() {
        // The modal run goes first: its lambdas use player, which must live until they can no
        // longer be called. The player then goes inside run.run, as it was made, while the host
        // and archive it was built on still exist.
        modal.reset();
        run.run([&] { player.reset(); });
    }
    AppScreenRun& run;
    HeldTimerClock timers;
    Host host;
    RecordingArchive archive;
    std::unique_ptr<ArchivePlayer> player;
    std::unique_ptr<appscreen::AppModalRun> modal;
    bool consumed_ = false;
};

// The clock moves only in advance(), so a wait can be checked to the millisecond. Counted from the
// start, the main title comes at 2000 ms, the first gap at 7000, the recording title at 7500, the
// second gap at 15500 and the playback at 16000.
TEST(ArchivePlayer, StepsTitlesSpansAndTheEnd) {
    AppScreenRun run;
    ASSERT_TRUE(run.started);
    PlayerRun p(run);
    p.open();
    ASSERT_TRUE(p.modal->opened);
    EXPECT_EQ("deselect", p.host.last());
    EXPECT_EQ(ArchivePlayer::STARTING, p.step());
    p.advance(1999);
    EXPECT_EQ(ArchivePlayer::STARTING, p.step());
    p.advance(1);
    EXPECT_EQ(ArchivePlayer::MAIN_TITLE, p.step());
    EXPECT_EQ("Archive: Antiques", p.caption(0));
    EXPECT_EQ("0000", p.host.panel);
    EXPECT_TRUE(p.host.light);
    {
        std::string shot = AppScreenRun::shot("archive_main_title");
        ASSERT_TRUE(osdplanes::savePng(shot));
        EXPECT_TRUE(AppScreenRun::check(shot, {"0,0,1280,720~f2f2f2"})) << shot;
    }
    p.advance(5000);
    EXPECT_EQ(ArchivePlayer::NEXT_TITLE, p.step());
    EXPECT_EQ("", p.caption(0)) << "the main title goes with its screen";
    p.advance(500);
    EXPECT_EQ(ArchivePlayer::RECORDING_TITLE, p.step());
    EXPECT_EQ("Antiques", p.caption(0));
    EXPECT_EQ("Broadcast on Tue 05/03/2024, 09:07", p.caption(1));
    EXPECT_EQ("Length: 1h 0m", p.caption(2));
    {
        std::string shot = AppScreenRun::shot("archive_recording_title");
        ASSERT_TRUE(osdplanes::savePng(shot));
        EXPECT_TRUE(AppScreenRun::check(shot, {"0,0,1280,720~f2f2f2"})) << shot;
    }
    p.advance(8000);
    EXPECT_EQ(ArchivePlayer::NEXT_PLAY, p.step());
    p.advance(500);
    EXPECT_EQ(ArchivePlayer::PLAYING, p.step());
    EXPECT_EQ("play 7 0", p.host.last());
    // A span to the recording's end waits for the end, however long; the front panel counts
    // the archiving time meanwhile (1 h 25 min).
    long long now = 0;
    ASSERT_TRUE(QuoltTimerReadClock(&now));
    ASSERT_GE(p.host.firstClockMs, 0);
    // 5100000 ms are 85 minutes, counted from the player's own first reading; the time already
    // passed is taken off, so the clock lands there wherever it stood at the start. That is far
    // past the span's 3600 s and the step is still PLAYING: a span that reaches the end is closed
    // by the DVR's message and not by a timer.
    p.advance(unsigned(p.host.firstClockMs + 5100000 - now));
    EXPECT_EQ("0125", p.host.panel);
    EXPECT_EQ(ArchivePlayer::PLAYING, p.step());
    p.notify(8, DVR_PLAYBACK_END);
    EXPECT_FALSE(p.consumed_) << "another recording's news";
    p.notify(7, DVR_PLAYBACK_STARTED);
    EXPECT_TRUE(p.consumed_);
    EXPECT_EQ(ArchivePlayer::PLAYING, p.step());
    // The end of playback only leads to a stop request. The next title waits for
    // DVR_PLAYBACK_STOPPED, so STOPPING lies between the two messages.
    p.notify(7, DVR_PLAYBACK_END);
    EXPECT_TRUE(p.consumed_);
    EXPECT_EQ("stop 0", p.host.last());
    EXPECT_EQ(ArchivePlayer::STOPPING, p.step());
    p.notify(7, DVR_PLAYBACK_STOPPED);
    EXPECT_EQ(ArchivePlayer::NEXT_TITLE, p.step());
    EXPECT_EQ(1, p.player->itemIndex());
    for (unsigned ms : {500u, 8000u, 500u}) p.advance(ms);
    EXPECT_EQ(ArchivePlayer::PLAYING, p.step());
    EXPECT_EQ("play 9 60", p.host.last());
    // A span that ends before the recording's end: stopped after its 600 s.
    p.advance(599999);
    EXPECT_EQ(ArchivePlayer::PLAYING, p.step());
    p.advance(1);
    EXPECT_EQ("stop 0", p.host.last());
    // Recording 9 was the last item, so its stop leads to the closing blank instead of another
    // title.
    p.notify(9, DVR_PLAYBACK_STOPPED);
    EXPECT_EQ(ArchivePlayer::FINAL_BLANK, p.step());
    p.advance(1999);
    EXPECT_FALSE(p.modal->ended());
    p.advance(1);
    EXPECT_EQ(ArchivePlayer::RESULT_DONE, p.modal->end());
    EXPECT_EQ("blank", p.host.panel);
    EXPECT_FALSE(p.host.light);
}

// The player left by a key or a failure. With both kinds of title off, the first 2 s lead straight
// to playback; with them on, to the main title. The request to the host depends on that: during
// playback the player asks for a stop with an action, while during a title nothing is playing and
// it pushes a key instead.
TEST(ArchivePlayer, NoTitlesStopPowerAndFailure) {
    struct Case {
        const char* what;
        bool titles;
        unsigned before;  // ms after the start
        // A 0 sends DVR_PLAYBACK_ERROR for recording 7 in place of a key.
        int key;          // or a failure status when 0
        int result;
        std::string last;
    } cases[] = {
        {"no titles: playback 2 s after the start, stop then", false, 2000, 533, ArchivePlayer::RESULT_STOPPED, "stop 0"},
        {"stop during a title screen: the play list key", true, 2000, 533, ArchivePlayer::RESULT_STOPPED, "key 581"},
        {"power during playback: the stop brings standby", false, 2000, 543, ArchivePlayer::RESULT_POWER, "stop 1"},
        {"power during a title screen: power passed on", true, 2000, 543, ArchivePlayer::RESULT_POWER, "key 543"},
        {"a playback failure aborts after 669", false, 2000, 0, ArchivePlayer::RESULT_DONE, "play 7 0"},
    };
    for (const Case& c : cases) {
        AppScreenRun run;
        ASSERT_TRUE(run.started);
        PlayerRun p(run);
        p.archive.mainTitleIncluded = c.titles;
        p.archive.recordingTitlesIncluded = c.titles;
        p.open();
        ASSERT_TRUE(p.modal->opened) << c.what;
        p.advance(c.before);
        if (!c.titles) {
            EXPECT_EQ(ArchivePlayer::PLAYING, p.step()) << c.what;
        }
        if (c.key != 0) {
            p.modal->key(c.key);
        } else {
            // The failure's prompt runs modally inside the notification: handed over from a
            // thread of its own, which returns once the prompt has timed out.
            std::future<void> failed = std::async(std::launch::async, [&] { p.notify(7, DVR_PLAYBACK_ERROR); });
            // The held clock moves on in steps of the prompt's 8 s until the prompt has been up
            // for them (it may take a while to open on a loaded machine).
            for (int i = 0; i < 2000 && failed.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready; ++i) p.timers.advance(8000);
            // Once the future is ready, notify() has written consumed_ and it can be read here. A
            // future from std::async also waits in its destructor, so the thread cannot outlive p
            // even when this assertion leaves the test.
            ASSERT_EQ(std::future_status::ready, failed.wait_for(std::chrono::milliseconds(uiframeworktestsupport::kLongWaitMs))) << c.what;
            EXPECT_TRUE(p.consumed_) << c.what;
        }
        EXPECT_EQ(c.result, p.modal->end()) << c.what;
        // After a failure "play 7 0" is still the last request: no stop is asked for a playback
        // that has already failed, and recording 9 is not tried.
        EXPECT_EQ(c.last, p.host.last()) << c.what;
        // What follows the stop is set before the stop is requested, so it is the entry just
        // before the last one.
        if (c.last == "stop 0" && c.key == 533) {
            EXPECT_EQ("then the play list", p.host.events[p.host.events.size() - 2]) << c.what;
        }
    }
}

// The helper as the archive screens see it: recordings 7 and 9, 9 needing the PIN.
class ArchiveDvr : public recordingsscreens::BookingsAnsweredNo {
public:
    AppRecordingData getRecordingData(int id) override {
        AppRecordingData data;
        data.setFreeToView(id != 9 || !protectNine);
        if (id == 7) {
            data.setBookmark(17, 600);
            data.setBookmark(18, 1200);
            data.setBookmark(19, 4000);  // beyond the end: not offered
        }
        return data;
    }
    bool protectNine = true;
};

// The dialog with its three questions answered by the test. None of them opens a window, so the
// keys a test sends reach the management dialog itself, and the fields show what was asked.
class Management : public ArchiveManagementDialog {
public:
    using ArchiveManagementDialog::ArchiveManagementDialog;
    int askPin() override {
        ++pins;
        return pinAnswer;
    }
    int runPrompt(int stringId, int, int) override {
        prompts.push_back(stringId);
        return promptAnswer;
    }
    // given keeps the text the editor was opened with; typed goes back as if the user had entered
    // it, and 1 reports it as accepted.
    int editMainTitle(UString& text) override {
        given = text.charArray();
        text = UString(typed.c_str());
        return 1;
    }
    int pins = 0;
    int pinAnswer = 1;
    int promptAnswer = 1;
    std::vector<int> prompts;
    std::string given, typed;
};

// The dialog over an archive of three recordings. It edits archive in place, so a test presses
// keys and then reads the items and flags there. The stop of -1 counts as the end of recording 9:
// 1800 - 60 = 1740 s.
struct ManagementRun {
    explicit ManagementRun(AppScreenRun& run) : run(run), preferences(*run.screen.facade) {
        archive.mainTitle = "Archive: Antiques";
        archive.items.push_back(archiveItem(7, "Antiques", 3600, 0, 3600));
        archive.items.push_back(archiveItem(9, "News", 1800, 60, -1));
        archive.items.push_back(archiveItem(11, "Weather", 300, 0, 300));
        run.run([&] { dialog.reset(new Management(run.ui(), *run.context, app, dvr, nullptr, archive, preferences)); });
    }
    ~ManagementRun() {
        run.run([&] { dialog.reset(); });
    }
    AppScreenRun& run;
    UserPreferences preferences;
    DemoApp app;
    ArchiveDvr dvr;
    RecordingArchive archive;
    std::unique_ptr<Management> dialog;
};

// componentsText reads its number as bits: 1 is the name, 2 the start, 4 the length, so 6 leaves
// out the name and 0 gives no text. titleForEditing brings a title to 45 characters, cutting a
// longer one and filling a shorter one with blanks.
TEST(ArchiveManagementDialog, RowsTotalsAndTheTitleTexts) {
    EXPECT_EQ("Name, Start, Length", ArchiveManagementDialog::componentsText(7, "Name", "Start", "Length"));
    EXPECT_EQ("Start, Length", ArchiveManagementDialog::componentsText(6, "Name", "Start", "Length"));
    EXPECT_EQ("", ArchiveManagementDialog::componentsText(0, "Name", "Start", "Length"));
    const std::string longTitle(50, 'x');
    EXPECT_EQ(std::string(45, 'x'), ArchiveManagementDialog::titleForEditing(longTitle));
    EXPECT_EQ("ab" + std::string(43, ' '), ArchiveManagementDialog::titleForEditing("ab"));
    AppScreenRun run;
    ASSERT_TRUE(run.started);
    ManagementRun m(run);
    appscreen::AppModalRun modal(run, [&] { return m.dialog->doModal(); }, [&] { return m.dialog->isRunning(); });
    ASSERT_TRUE(modal.opened);
    // 5 s + 3 x 8 s of titles and 3600 + 1740 (to the end) + 300 s of spans.
    run.run([&] { EXPECT_STREQ("1h 34m", m.dialog->totalLengthText().charArray()); });
    {
        std::string shot = AppScreenRun::shot("archive_management");
        ASSERT_TRUE(osdplanes::savePng(shot));
        EXPECT_TRUE(AppScreenRun::check(shot, {"0,0,1280,720~22477a", "0,0,1280,720~f0a830"})) << shot;
    }
    // Down to the text, OK: the editor gets 45 characters; trailing blanks never reach the title.
    m.dialog->typed = "Holiday films      ";
    modal.key(ZAZ_KEY_DOWN);
    modal.key(ZAZ_KEY_DOWN);
    modal.key(ZAZ_KEY_SELECT);
    modal.settle();
    // "Archive: Antiques" has 17 characters and reaches the editor with 28 blanks behind it.
    EXPECT_EQ(45u, m.dialog->given.size());
    EXPECT_EQ("Holiday films", m.archive.mainTitle);
    // Up to "Main title", right: "Skip"; rows 2 and 3 are passed over and the total loses 5 s.
    modal.key(ZAZ_KEY_UP);
    modal.key(ZAZ_KEY_RIGHT);
    modal.settle();
    EXPECT_FALSE(m.archive.mainTitleIncluded);
    modal.key(ZAZ_KEY_DOWN);
    modal.settle();
    run.run([&] {
        EXPECT_EQ(4, m.dialog->focus());
        EXPECT_STREQ("1h 34m", m.dialog->totalLengthText().charArray());
    });
    // Skip the recording titles too: 5640 s of spans alone.
    modal.key(ZAZ_KEY_RIGHT);
    modal.settle();
    run.run([&] {
        EXPECT_FALSE(m.archive.recordingTitlesIncluded);
        EXPECT_EQ((std::vector<int>{0, 1, 4}), m.dialog->reachableRows());
        EXPECT_STREQ("1h 34m", m.dialog->totalLengthText().charArray());
        // The total went from 5669 s over 5664 to 5640, which is exactly 94 minutes. The text
        // drops the seconds and reads "1h 34m" in all three states, so this number is what tells
        // the last one apart.
        EXPECT_EQ(5640, m.archive.totalLength());
    });
    modal.key(AppKeys::MENU);
    EXPECT_EQ(0, modal.end());
}

TEST(ArchiveManagementDialog, ListMovesRemovalAndThePlayOut) {
    AppScreenRun run;
    ASSERT_TRUE(run.started);
    {
        // Each block runs a dialog of its own on the same screen: leaving the first takes its
        // modal run and then its dialog down before the second pair is built.
        ManagementRun m(run);
        appscreen::AppModalRun modal(run, [&] { return m.dialog->doModal(); }, [&] { return m.dialog->isRunning(); });
        ASSERT_TRUE(modal.opened);
        modal.key(ZAZ_KEY_RIGHT);  // into the list
        modal.key(530);            // green on the first: nothing
        modal.key(531);            // yellow: the first moves down
        modal.settle();
        ASSERT_EQ(3u, m.archive.items.size());
        EXPECT_EQ(9, m.archive.items[0]->recordingId);
        EXPECT_EQ(7, m.archive.items[1]->recordingId);
        modal.key(ZAZ_KEY_DOWN);
        modal.key(531);  // yellow on the last: nothing
        modal.settle();
        // This also shows that the selection went along with the moved item. After the first
        // yellow it stands on 7 at index 1, so down reaches 11, which cannot move. Had it stayed
        // at index 0, down would have reached 7 and yellow would have put 7 behind 11.
        EXPECT_EQ(11, m.archive.items[2]->recordingId);
        // Play: 9 needs the PIN, asked once; then 579 and the play-out starts.
        modal.key(534);
        EXPECT_EQ(1, modal.end());
        // The order is now 9, 7, 11 and only 9 is not free to view, so one question is enough.
        EXPECT_EQ(1, m.dialog->pins);
        EXPECT_EQ(std::vector<int>{579}, m.dialog->prompts);
    }
    {
        ManagementRun m(run);
        m.dialog->pinAnswer = 0;
        appscreen::AppModalRun modal(run, [&] { return m.dialog->doModal(); }, [&] { return m.dialog->isRunning(); });
        ASSERT_TRUE(modal.opened);
        modal.key(534);  // a refused PIN keeps the dialog open
        modal.settle();
        EXPECT_FALSE(modal.ended());
        // Without the PIN the dialog stops before prompt 579, and the list is still whole for the
        // removals that follow.
        EXPECT_TRUE(m.dialog->prompts.empty());
        modal.key(ZAZ_KEY_RIGHT);
        for (int i = 0; i < 3; ++i) modal.key(529);  // red three times: the last removal ends it
        EXPECT_EQ(0, modal.end());
        EXPECT_TRUE(m.archive.items.empty());
        EXPECT_EQ(std::vector<int>{382}, m.dialog->prompts);
    }
}

// The dialog changes the bits that componentsText reads: 7 without the name (1) is 6, 7 without
// the length (4) is 3, and 1 with the start (2) added is 3. Either arrow flips the selected part,
// so right omits the name in the first case and includes the start in the third.
TEST(ArchiveEditTitleDialog, ComponentsIncludedAndOmitted) {
    struct Case {
        const char* what;
        int components;
        std::vector<int> keys;
        int result, after;
        bool menuRelayed;
    } cases[] = {
        {"omit the name", 7, {ZAZ_KEY_RIGHT, ZAZ_KEY_SELECT}, 1, 6, false},
        {"omit the length (up wraps), back", 7, {ZAZ_KEY_UP, ZAZ_KEY_LEFT, 620}, 1, 3, false},
        {"include the start, exit closes the management too", 1, {ZAZ_KEY_DOWN, ZAZ_KEY_RIGHT, AppKeys::EXIT}, 1, 3, true},
    };
    for (const Case& c : cases) {
        AppScreenRun run;
        ASSERT_TRUE(run.started);
        // A copy, since the dialog writes its result back into this variable and c is const.
        int components = c.components;
        std::unique_ptr<ArchiveEditTitleDialog> dialog;
        run.run([&] { dialog.reset(new ArchiveEditTitleDialog(run.ui(), *run.context, components)); });
        bool menuRelayed = false;
        // c is a reference into cases, so comparing addresses picks out the first case, the only
        // one that names a screenshot; a copy in the loop would not match. The lambda asks the
        // modal run whether the application got the menu key.
        EXPECT_EQ(c.result, recordingsscreens::runWithKeys(run, *dialog, c.keys, &c == &cases[0] ? "archive_edit_title" : "", {"0,0,1280,720~f0a830"},
                                                           [&](appscreen::AppModalRun& m) { menuRelayed = m.appSawKey(AppKeys::MENU); }))
            << c.what;
        EXPECT_EQ(c.after, components) << c.what;
        EXPECT_EQ(c.menuRelayed, menuRelayed) << c.what;
        run.run([&] { dialog.reset(); });
    }
}

// Starts begin with 0 and stops close with the recording's end; a mark of 0 is an unused place.
// The item's own positions are merged in order and only once: 900 goes between 600 and 1200 and is
// selected at index 2, while 600 is already a mark and adds nothing. A stop of -1 selects the last
// choice.
TEST(ArchiveEditTimingDialog, ChoicesAmongTheChapterMarks) {
    int marks[AppRecordingData::BOOKMARKS] = {};
    marks[16] = 0;
    marks[17] = 600;
    marks[18] = 1200;
    marks[19] = 4000;  // beyond the end
    struct Case {
        const char* what;
        int start, stop;
        std::vector<int> starts, stops;  // seconds
        int startSelected, stopSelected;
    } cases[] = {
        {"the whole recording", 0, 3600, {0, 600, 1200}, {600, 1200, 3600}, 0, 2},
        {"on marks", 600, 1200, {0, 600, 1200}, {600, 1200, 3600}, 1, 1},
        {"between marks: offered once in their place", 900, 1500, {0, 600, 900, 1200}, {600, 1200, 1500, 3600}, 2, 2},
        {"to the end (-1)", 100, -1, {0, 100, 600, 1200}, {600, 1200, 3600}, 1, 2},
    };
    for (const Case& c : cases) {
        // Copied out of the unique_ptr, which is a temporary and deletes its item at the end of
        // this line.
        RecordingArchiveItem item = *archiveItem(7, "Antiques", 3600, c.start, c.stop);
        std::vector<ArchiveEditTimingDialog::Choice> starts, stops;
        int startSelected = -1, stopSelected = -1;
        ArchiveEditTimingDialog::buildChoices(marks, item, starts, startSelected, stops, stopSelected);
        std::vector<int> s, t;
        for (const auto& x : starts) s.push_back(x.seconds);
        for (const auto& x : stops) t.push_back(x.seconds);
        EXPECT_EQ(c.starts, s) << c.what;
        EXPECT_EQ(c.stops, t) << c.what;
        EXPECT_EQ(c.startSelected, startSelected) << c.what;
        EXPECT_EQ(c.stopSelected, stopSelected) << c.what;
    }
    int none[AppRecordingData::BOOKMARKS] = {};
    RecordingArchiveItem item = *archiveItem(7, "Antiques", 3600, 300, 900);
    std::vector<ArchiveEditTimingDialog::Choice> starts, stops;
    int a = -1, b = -1;
    ArchiveEditTimingDialog::buildChoices(none, item, starts, a, stops, b);
    EXPECT_EQ(2u, starts.size()) << "the beginning and the item's own start";
    EXPECT_EQ(2u, stops.size()) << "the item's own stop and the end";
    // Minutes above 59 are accepted and counted as they stand: 90 x 60 = 5400. The round trip uses
    // 3725 = 1 x 3600 + 2 x 60 + 5.
    EXPECT_EQ(5400, ArchiveEditTimingDialog::typedSeconds("00h 90m 00s"));
    EXPECT_EQ(3725, ArchiveEditTimingDialog::typedSeconds(ArchiveEditTimingDialog::typedText(3725)));
    EXPECT_EQ("01h 02m 05s", ArchiveEditTimingDialog::typedText(3725));
}

class Timing : public ArchiveEditTimingDialog {
public:
    using ArchiveEditTimingDialog::ArchiveEditTimingDialog;
    int runPrompt(const UString& text) override {
        prompts.push_back(text.charArray());
        return 1;
    }
    std::vector<std::string> prompts;
};

// Key 531 starts a typed entry for the selected position and select takes it; 530 accepts the
// dialog, 529 discards it. A position past the end is refused as soon as it is entered, and the
// old value stays. The order of start and stop is checked on 530, which then leaves the dialog
// open, so the last case needs 529 to end it.
TEST(ArchiveEditTimingDialog, TypedPositionsAndTheAcceptance) {
    struct Case {
        const char* what;
        // Digits count up from 512 for 0, two each for hours, minutes and seconds. 512 512 517 512
        // 512 512 reads 00h 50m 00s, 3000 s. With 514 as the second digit it is 02h, 7200 s
        // against an end at 3600; with 513 there it is 01h, a start of 3600 that equals the stop.
        std::vector<int> keys;
        int result;
        int start, stop;
        std::vector<std::string> prompts;
    } cases[] = {
        {"the start on the first mark", {ZAZ_KEY_RIGHT, 530}, 1, 600, 3600, {}},
        {"red discards, also after a typed position", {531, 512, 512, 513, 512, 512, 512, ZAZ_KEY_SELECT, 529}, 0, 0, 3600, {}},
        {"a typed stop of 00h 50m 00s", {ZAZ_KEY_DOWN, 531, 512, 512, 517, 512, 512, 512, ZAZ_KEY_SELECT, 530}, 1, 0, 3000, {}},
        {"typed past the end: refused", {ZAZ_KEY_DOWN, 531, 512, 514, 512, 512, 512, 512, ZAZ_KEY_SELECT, 530}, 1, 0, 3600,
         {"Entered time is after the end of the recording. The recording finishes at 1h 0m."}},
        {"a stop not after the start", {531, 512, 513, 512, 512, 512, 512, ZAZ_KEY_SELECT, 530, 529}, 0, 0, 3600,
         {"The stop position must be after the start position"}},
    };
    for (const Case& c : cases) {
        AppScreenRun run;
        ASSERT_TRUE(run.started);
        ArchiveDvr dvr;
        RecordingArchiveItem item = *archiveItem(7, "Antiques", 3600, 0, 3600);
        std::unique_ptr<Timing> dialog;
        run.run([&] { dialog.reset(new Timing(run.ui(), *run.context, item, nullptr, dvr)); });
        EXPECT_EQ(c.result, recordingsscreens::runWithKeys(run, *dialog, c.keys, &c == &cases[0] ? "archive_edit_timing" : "", {"0,0,1280,720~f0a830"}))
            << c.what;
        // The dialog works on item itself; after a discard it still has 0 and 3600.
        EXPECT_EQ(c.start, item.startPosition) << c.what;
        EXPECT_EQ(c.stop, item.stopPosition) << c.what;
        run.run([&] { EXPECT_EQ(c.prompts, dialog->prompts) << c.what; });
        run.run([&] { dialog.reset(); });
    }
}

}  // namespace

// The guide search set-up run modally on the application screen over the scanned test broadcast
// (channel numbers 1, 50, 60, 100, 704, 705), keys handled on the UI thread and the two 2 s timers
// run on the UI timers' clock, held and moved on by the test: the rows with and without the
// channel row, channel numbers and the nearest number a viewer may select, the day check, empty
// text, an empty channel set, multi-tap letters, the genre pop-up's answer, and what the results
// dialog is given and its answers do.
#include "app/AppKeys.h"
#include "app/DemoApp.h"
#include "app/GenreHelper.h"
#include "app/UserPreferences.h"
#include "app/scheduletimeline/ScheduleSearchDialog.h"
#include "app/servicelistviews/FilterServiceListView.h"
#include "svg_widgets_src/BasicTextEditHelper.h"
#include "tests/app/AppModalRun.h"
#include "tests/app/ScannedScreenRun.h"
#include "tests/slx/av/support/OsdPlaneSupport.h"
#include "tests/support/HeldTimerClock.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UITimerMessage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using appscreen::AppScreenRun;

const int kSearchUp = ZAZ_KEY_UP, kSearchDown = ZAZ_KEY_DOWN, kSearchLeft = ZAZ_KEY_LEFT, kSearchRight = ZAZ_KEY_RIGHT, kSearchSelect = ZAZ_KEY_SELECT;

int searchDigit(int d) { return int(ZAZ_KEY_ZERO) + d; }

// What the dialog asked of the dialogs it opens.
struct SearchResultsCall {
    int channelSet;
    ServiceListView* view;
    int startChannel;
    int fromDay;
    int untilDay;
    int kind;
    GenreCode genre;
    std::string text;
};

class SearchDialogUnderTest : public ScheduleSearchDialog {
public:
    using ScheduleSearchDialog::ScheduleSearchDialog;

    std::vector<int> prompts;
    std::vector<bool> activeDuringPrompt;
    GenreCode genreAnswer = GENRE_UNCLASSIFIED;
    int genreMenus = 0;
    std::vector<SearchResultsCall> results;
    int resultsAnswer = 1;
    std::set<int> notSelectable;  // channel numbers
    std::map<int, ServiceListView*> views;

protected:
    void runPrompt(int stringId) override {
        prompts.push_back(stringId);
        activeDuringPrompt.push_back(startButton().isActive());
    }
    GenreCode runGenreMenu() override {
        ++genreMenus;
        return genreAnswer;
    }
    int runResults(int channelSet, ServiceListView* view, int startChannel, int fromDay, int untilDay, int kind, GenreCode genre, UString* text) override {
        results.push_back({channelSet, view, startChannel, fromDay, untilDay, kind, genre, text != nullptr ? text->charArray() : "(none)"});
        return resultsAnswer;
    }
    ServiceListView* viewForChannelSet(int channelSet) override {
        auto at = views.find(channelSet);
        return at != views.end() ? at->second : ScheduleSearchDialog::viewForChannelSet(channelSet);
    }
    bool isNumericallySelectable(int viewIndex) override {
        ServiceListView* view = views[SEARCH_CURRENT_LIST];
        return notSelectable.count(view->serviceRsn(viewIndex)) == 0;
    }
};

// The scanned broadcast, its view, a context with the multi-tap letters and the dialog run modally.
struct SearchWorld {
    explicit SearchWorld(int currentRsn = 50) {
        if (!s.ready) return;
        view.reset(new FilterServiceListView(s.box->services));
        view->refresh();
        radio.reset(new FilterServiceListView(s.box->services));
        for (int i = 0; i < view->size(); ++i) {
            if (view->serviceRsn(i) == currentRsn) s.preferences->setCurrentService(view->getUIServiceListIndex(i));
        }
        s.run.run([&] {
            dialog.reset(new SearchDialogUnderTest(s.run.ui(), context, app, *s.preferences, view.get()));
            dialog->views[ScheduleSearchDialog::SEARCH_CURRENT_LIST] = view.get();
            dialog->views[ScheduleSearchDialog::SEARCH_SINGLE_CHANNEL] = view.get();
            dialog->views[ScheduleSearchDialog::SEARCH_ALL] = view.get();
            dialog->views[ScheduleSearchDialog::SEARCH_ALL_TV] = view.get();
            dialog->views[ScheduleSearchDialog::SEARCH_ALL_RADIO] = radio.get();
        });
        modal.reset(new appscreen::AppModalRun(s.run, [this] { return dialog->doModal(); }, [this] { return dialog->isRunning(); }));
        opened = modal->opened;
    }
    ~SearchWorld() {
        modal.reset();
        if (dialog) s.run.run([&] { dialog.reset(); });
    }
    // Runs f on the UI thread: keys given there and the checks after them see no timer between.
    template <typename F>
    void onUI(F f) {
        s.run.run([&] { f(*dialog); });
    }
    static void keys(SearchDialogUnderTest& d, const std::vector<int>& ks) {
        for (int k : ks) d.handleMessage(UIKeyPressMessage(ZAZ_keypressId(k)));
    }
    static void fire(SearchDialogUnderTest& d, int timerId) { d.handleMessage(UITimerMessage(d.targetHandle(), timerId, nullptr)); }
    // The view index of a channel number; -1 when none has it.
    int indexOfRsn(int rsn) const {
        for (int i = 0; i < view->size(); ++i) {
            if (view->serviceRsn(i) == rsn) return i;
        }
        return -1;
    }

    appscreen::ScannedScreenRun s;
    BasicTextEditHelper letters{false, true};
    SVGContext context{&s.run.layouts, &s.run.renderer, s.run.palette.get(), &s.run.images, s.run.fonts.get(), &letters};
    std::unique_ptr<FilterServiceListView> view;
    std::unique_ptr<FilterServiceListView> radio;  // never refreshed: no services
    DemoApp app;
    std::unique_ptr<SearchDialogUnderTest> dialog;
    std::unique_ptr<appscreen::AppModalRun> modal;
    bool opened = false;
};

// The focused control of the control column and the label column's position beside it.
UIMessageTarget* searchFocused(SearchDialogUnderTest& d) { return d.controlGroup().getFocusTarget(); }

TEST(ScheduleSearchDialog, UpAndDownMoveBothColumnsTogetherWithAndWithoutTheChannelRowAndWrap) {
    SearchWorld w;
    ASSERT_TRUE(w.s.ready);
    ASSERT_TRUE(w.opened);
    w.onUI([&](SearchDialogUnderTest& d) {
        UIMessageTarget* without[] = {&d.searchBox(), &d.fromBox(), &d.untilBox(), &d.searchByBox(), &d.matchOnBox(), &d.startButton()};
        EXPECT_EQ(6u, d.controlGroup().numChildTargets());
        EXPECT_EQ(6u, d.labelGroup().numChildTargets());
        EXPECT_EQ(UString(""), d.channelBox().getText()) << "the channel row is drawn empty";
        for (int step = 0; step <= 6; ++step) {
            EXPECT_EQ(without[step % 6], searchFocused(d)) << "down " << step;
            EXPECT_EQ(d.controlGroup().getSelectedTargetIndex(), d.labelGroup().getSelectedTargetIndex()) << step;
            if (step < 6) SearchWorld::keys(d, {kSearchDown});
        }
        // From the first row up goes round to the start button.
        SearchWorld::keys(d, {kSearchUp});
        EXPECT_EQ(&d.startButton(), searchFocused(d));
        EXPECT_EQ(5, d.labelGroup().getSelectedTargetIndex());
        SearchWorld::keys(d, {kSearchDown});
        EXPECT_EQ(&d.searchBox(), searchFocused(d));

        // "Single channel": the channel row joins, showing the current channel.
        SearchWorld::keys(d, {kSearchRight});
        EXPECT_EQ(ScheduleSearchDialog::SEARCH_SINGLE_CHANNEL, d.searchBox().getSelectedItemId());
        EXPECT_EQ(7u, d.controlGroup().numChildTargets());
        EXPECT_EQ(7u, d.labelGroup().numChildTargets());
        EXPECT_EQ(UString("50 - HD One"), d.channelBox().getText());
        UIMessageTarget* with[] = {&d.searchBox(), &d.channelBox(), &d.fromBox(), &d.untilBox(), &d.searchByBox(), &d.matchOnBox(), &d.startButton()};
        for (int step = 0; step <= 7; ++step) {
            EXPECT_EQ(with[step % 7], searchFocused(d)) << "single channel, down " << step;
            EXPECT_EQ(d.controlGroup().getSelectedTargetIndex(), d.labelGroup().getSelectedTargetIndex()) << step;
            if (step < 7) SearchWorld::keys(d, {kSearchDown});
        }
        // "All channels": the row leaves again, drawn empty.
        SearchWorld::keys(d, {kSearchRight});
        EXPECT_EQ(ScheduleSearchDialog::SEARCH_ALL, d.searchBox().getSelectedItemId());
        EXPECT_EQ(6u, d.controlGroup().numChildTargets());
        EXPECT_EQ(UString(""), d.channelBox().getText());
        EXPECT_EQ(&d.searchBox(), searchFocused(d));
    });
}

TEST(ScheduleSearchDialog, LeftAndRightStepTheChannelRoundTheView) {
    SearchWorld w(1);
    ASSERT_TRUE(w.s.ready);
    ASSERT_TRUE(w.opened);
    w.onUI([&](SearchDialogUnderTest& d) {
        SearchWorld::keys(d, {kSearchRight, kSearchDown});
        ASSERT_EQ(&d.channelBox(), searchFocused(d));
        EXPECT_EQ(UString("1 - BBC ONE"), d.channelBox().getText());
        SearchWorld::keys(d, {kSearchLeft});
        EXPECT_EQ(w.view->size() - 1, d.channelIndex()) << "from the first back to the last";
        SearchWorld::keys(d, {kSearchRight});
        EXPECT_EQ(0, d.channelIndex()) << "from the last on to the first";
        SearchWorld::keys(d, {kSearchRight});
        EXPECT_EQ(1, d.channelIndex());
        EXPECT_EQ(UString("50 - HD One"), d.channelBox().getText());
    });
}

// A typed number is taken 2 s of the UI timers' clock after its last digit (each digit starts the
// wait again), or at once on "select": the nearest number a viewer may select.
TEST(ScheduleSearchDialog, TypedChannelNumbersTakeTheNearestNumberAViewerMaySelect) {
    const unsigned shortOfIt = 100;
    struct Case {
        const char* what;
        std::vector<int> digits;
        std::set<int> notSelectable;
        bool bySelect;  // select instead of the wait
        int expectedRsn;  // -1: no channel
    } cases[] = {
        {"exact", {1, 0, 0}, {}, false, 100},
        {"exact, taken by select", {7, 0, 4}, {}, true, 704},
        {"nearest below", {1, 0}, {}, false, 1},
        {"nearest above", {6, 9}, {}, false, 60},
        {"a tie: the earlier in the view", {5, 5}, {}, false, 50},
        {"the exact one may not be selected", {1, 0, 0}, {100}, false, 60},
        {"past the highest", {9, 9, 9, 9}, {}, false, 705},
        {"none may be selected", {5, 0}, {1, 50, 60, 100, 704, 705}, false, -1},
    };
    for (const Case& c : cases) {
        SearchWorld w(1);
        ASSERT_TRUE(w.s.ready);
        ASSERT_TRUE(w.opened) << c.what;
        HeldTimerClock timers;
        const int before = w.indexOfRsn(1);
        w.onUI([&](SearchDialogUnderTest& d) {
            d.notSelectable = c.notSelectable;
            SearchWorld::keys(d, {kSearchRight, kSearchDown});
            ASSERT_EQ(&d.channelBox(), searchFocused(d));
        });
        int typed = 0;
        for (size_t i = 0; i < c.digits.size(); ++i) {
            // Just short of the wait since the digit before: the next digit starts it again.
            if (i > 0) timers.advance(ScheduleSearchDialog::CHANNEL_WAIT_MS - shortOfIt);
            typed = typed * 10 + c.digits[i];
            w.onUI([&](SearchDialogUnderTest& d) {
                SearchWorld::keys(d, {searchDigit(c.digits[i])});
                EXPECT_TRUE(d.isNumberEntryShown()) << c.what;
                EXPECT_TRUE(d.isChannelTimerRunning()) << c.what;
                EXPECT_EQ(typed, d.typedChannelNumber()) << c.what;
                EXPECT_TRUE(d.channelNumberBox().isVisible()) << c.what;
                EXPECT_FALSE(d.channelBox().isVisible()) << c.what;
                EXPECT_EQ(before, d.channelIndex()) << c.what;
            });
        }
        if (c.bySelect) {
            w.onUI([&](SearchDialogUnderTest& d) { SearchWorld::keys(d, {kSearchSelect}); });
        } else {
            timers.advance(ScheduleSearchDialog::CHANNEL_WAIT_MS - shortOfIt);
            w.onUI([&](SearchDialogUnderTest& d) {
                EXPECT_TRUE(d.isNumberEntryShown()) << c.what << ": not taken before the wait is over";
                EXPECT_EQ(typed, d.typedChannelNumber()) << c.what;
                EXPECT_EQ(before, d.channelIndex()) << c.what;
            });
            timers.advance(shortOfIt);
        }
        w.onUI([&](SearchDialogUnderTest& d) {
            EXPECT_EQ(c.expectedRsn < 0 ? -1 : w.indexOfRsn(c.expectedRsn), d.channelIndex()) << c.what;
            EXPECT_FALSE(d.isNumberEntryShown()) << c.what;
            EXPECT_FALSE(d.isChannelTimerRunning()) << c.what;
            EXPECT_EQ(0, d.typedChannelNumber()) << c.what;
            EXPECT_TRUE(d.channelBox().isVisible()) << c.what;
            EXPECT_FALSE(d.channelNumberBox().isVisible()) << c.what;
            if (c.expectedRsn < 0) {
                EXPECT_EQ(UString(""), d.channelBox().getText()) << c.what;
                // Starting a single-channel search without a channel: the prompt and no search.
                SearchWorld::keys(d, {kSearchUp, kSearchUp});
                ASSERT_EQ(&d.startButton(), searchFocused(d));
                SearchWorld::keys(d, {kSearchSelect});
                EXPECT_EQ(std::vector<int>{ScheduleSearchDialog::NO_CHANNELS_PROMPT_STRING}, d.prompts) << c.what;
                EXPECT_TRUE(d.results.empty()) << c.what;
            } else {
                std::string shown = std::to_string(c.expectedRsn) + " - ";
                EXPECT_EQ(0u, std::string(d.channelBox().getText().charArray()).find(shown)) << c.what;
            }
        });
    }
}

TEST(ScheduleSearchDialog, ASecondNumberStartsEmptyAndUpOrDownDropsANumberBeingTyped) {
    SearchWorld w(1);
    ASSERT_TRUE(w.s.ready);
    ASSERT_TRUE(w.opened);
    HeldTimerClock timers;
    w.onUI([&](SearchDialogUnderTest& d) { SearchWorld::keys(d, {kSearchRight, kSearchDown, searchDigit(6), searchDigit(0)}); });
    timers.advance(ScheduleSearchDialog::CHANNEL_WAIT_MS);
    w.onUI([&](SearchDialogUnderTest& d) {
        ASSERT_EQ(w.indexOfRsn(60), d.channelIndex());
        SearchWorld::keys(d, {searchDigit(5)});
        EXPECT_EQ(5, d.typedChannelNumber()) << "not 65";
        EXPECT_EQ(UString("5"), d.channelNumberBox().getText());
    });
    timers.advance(ScheduleSearchDialog::CHANNEL_WAIT_MS);
    w.onUI([&](SearchDialogUnderTest& d) {
        EXPECT_EQ(w.indexOfRsn(1), d.channelIndex());

        // Down while typing: the number is dropped, the channel stays, the focus moves on.
        SearchWorld::keys(d, {searchDigit(7), kSearchDown});
        EXPECT_EQ(w.indexOfRsn(1), d.channelIndex());
        EXPECT_FALSE(d.isNumberEntryShown());
        EXPECT_FALSE(d.isChannelTimerRunning());
        EXPECT_EQ(0, d.typedChannelNumber());
        EXPECT_TRUE(d.channelBox().isVisible());
        EXPECT_EQ(UString("1 - BBC ONE"), d.channelBox().getText());
        EXPECT_EQ(&d.fromBox(), searchFocused(d));
        // A timer message of the dropped number already on its way does nothing.
        SearchWorld::fire(d, ScheduleSearchDialog::CHANNEL_TIMER_ID);
        EXPECT_EQ(w.indexOfRsn(1), d.channelIndex());
        // Digits on a row without entry do nothing.
        SearchWorld::keys(d, {searchDigit(3)});
        EXPECT_FALSE(d.isNumberEntryShown());
        EXPECT_EQ(0u, d.prompts.size());
    });
    // The dropped number's wait passes with nothing taken.
    timers.advance(ScheduleSearchDialog::CHANNEL_WAIT_MS);
    w.onUI([&](SearchDialogUnderTest& d) {
        EXPECT_EQ(w.indexOfRsn(1), d.channelIndex());
        EXPECT_EQ(&d.fromBox(), searchFocused(d));
    });
}

TEST(ScheduleSearchDialog, TheStartChecksDaysChannelsAndTextBeforeRunningTheResults) {
    // Keys from the first row: from is 2 rows down, until 3, search by 4, start 6 (no channel row).
    struct Case {
        const char* what;
        int searchSet;  // steps right on the search row
        int fromSteps;
        int untilSteps;
        bool byName;
        std::vector<int> prompts;
        bool runs;
    } cases[] = {
        {"today to today, genre", 0, 0, 0, false, {}, true},
        {"a later first day than the last", 0, 2, 0, false, {ScheduleSearchDialog::DAYS_PROMPT_STRING}, false},
        {"first and last the same later day", 0, 3, 3, false, {}, true},
        {"today to the seventh day", 0, 0, 7, false, {}, true},
        {"by name without text", 0, 0, 0, true, {ScheduleSearchDialog::NO_TEXT_PROMPT_STRING}, false},
        {"all radio channels without radio services", 4, 0, 0, false, {ScheduleSearchDialog::NO_CHANNELS_PROMPT_STRING}, false},
        {"all TV channels", 3, 0, 7, false, {}, true},
    };
    for (const Case& c : cases) {
        SearchWorld w;
        ASSERT_TRUE(w.s.ready);
        ASSERT_TRUE(w.opened) << c.what;
        w.onUI([&](SearchDialogUnderTest& d) {
            for (int i = 0; i < c.searchSet; ++i) SearchWorld::keys(d, {kSearchRight});
            SearchWorld::keys(d, {kSearchDown});
            for (int i = 0; i < c.fromSteps; ++i) SearchWorld::keys(d, {kSearchRight});
            SearchWorld::keys(d, {kSearchDown});
            for (int i = 0; i < c.untilSteps; ++i) SearchWorld::keys(d, {kSearchRight});
            SearchWorld::keys(d, {kSearchDown});
            if (c.byName) SearchWorld::keys(d, {kSearchRight});
            SearchWorld::keys(d, {kSearchDown, kSearchDown});
            ASSERT_EQ(&d.startButton(), searchFocused(d)) << c.what;
            SearchWorld::keys(d, {kSearchSelect});
            EXPECT_EQ(c.prompts, d.prompts) << c.what;
            ASSERT_EQ(c.runs ? 1u : 0u, d.results.size()) << c.what;
            // Checks leave the criteria and the focus as they were.
            EXPECT_EQ(c.fromSteps, d.fromBox().getSelectedItemId()) << c.what;
            EXPECT_EQ(c.untilSteps, d.untilBox().getSelectedItemId()) << c.what;
            if (!c.runs) {
                EXPECT_EQ(&d.startButton(), searchFocused(d)) << c.what;
                // The day and text prompts open over inactive widgets; the empty set's over active ones.
                ASSERT_EQ(1u, d.activeDuringPrompt.size());
                EXPECT_EQ(c.prompts[0] == ScheduleSearchDialog::NO_CHANNELS_PROMPT_STRING, d.activeDuringPrompt[0]) << c.what;
                return;
            }
            const SearchResultsCall& call = d.results[0];
            EXPECT_EQ(c.searchSet, call.channelSet) << c.what;
            EXPECT_EQ(-1, call.startChannel) << c.what;
            EXPECT_EQ(c.fromSteps, call.fromDay) << c.what;
            EXPECT_EQ(c.untilSteps, call.untilDay) << c.what;
            EXPECT_EQ(ScheduleSearchDialog::SEARCH_BY_GENRE, call.kind) << c.what;
            EXPECT_EQ(GENRE_UNCLASSIFIED, call.genre) << c.what;
            EXPECT_EQ("(none)", call.text) << c.what;
            EXPECT_EQ(w.view.get(), call.view) << c.what;
        });
    }
}

TEST(ScheduleSearchDialog, MultiTapLettersFillTheNameAndASingleChannelSearchGetsItsChannelAndText) {
    SearchWorld w(60);
    ASSERT_TRUE(w.s.ready);
    ASSERT_TRUE(w.opened);
    HeldTimerClock timers;
    w.onUI([&](SearchDialogUnderTest& d) {
        // Single channel, then down to search by (name) and match on.
        SearchWorld::keys(d, {kSearchRight, kSearchDown, kSearchDown, kSearchDown, kSearchDown, kSearchRight, kSearchDown});
        ASSERT_EQ(&d.matchOnBox(), searchFocused(d));
        EXPECT_FALSE(d.matchingOnGenre());
        EXPECT_FALSE(d.matchOnBox().isDisabled());
        // The same digit again cycles the letter; another digit takes the waiting one first.
        SearchWorld::keys(d, {searchDigit(6)});
        EXPECT_EQ(0u, std::string(d.matchText().charArray()).find("M"));
        EXPECT_TRUE(d.isMultiTapTimerRunning());
        SearchWorld::keys(d, {searchDigit(6)});
        EXPECT_EQ(0u, std::string(d.matchText().charArray()).find("N "));
        SearchWorld::keys(d, {searchDigit(3)});
        EXPECT_EQ(0u, std::string(d.matchText().charArray()).find("ND "));
    });
    // The wait of 2 s on the UI timers' clock accepts the letter: the same digit then starts a new
    // letter.
    timers.advance(ScheduleSearchDialog::MULTITAP_WAIT_MS - 100);
    w.onUI([&](SearchDialogUnderTest& d) { EXPECT_TRUE(d.isMultiTapTimerRunning()); });
    timers.advance(100);
    w.onUI([&](SearchDialogUnderTest& d) {
        EXPECT_FALSE(d.isMultiTapTimerRunning());
        SearchWorld::keys(d, {searchDigit(3)});
        EXPECT_EQ(0u, std::string(d.matchText().charArray()).find("NDD "));
        EXPECT_EQ(size_t(ScheduleSearchDialog::MATCH_LENGTH), d.matchText().length());
        // Up and down forget the last key: the same digit after coming back starts a new letter.
        SearchWorld::keys(d, {kSearchDown});
        EXPECT_FALSE(d.isMultiTapTimerRunning());
        EXPECT_EQ(&d.startButton(), searchFocused(d));
        SearchWorld::keys(d, {kSearchSelect});
        ASSERT_EQ(1u, d.results.size());
        const SearchResultsCall& call = d.results[0];
        EXPECT_EQ(ScheduleSearchDialog::SEARCH_SINGLE_CHANNEL, call.channelSet);
        EXPECT_EQ(w.indexOfRsn(60), call.startChannel);
        EXPECT_EQ(ScheduleSearchDialog::SEARCH_BY_NAME, call.kind);
        EXPECT_EQ(GENRE_UNCLASSIFIED, call.genre);
        EXPECT_EQ("NDD", call.text) << "trailing blanks stripped";
        EXPECT_TRUE(d.prompts.empty());
    });
}

TEST(ScheduleSearchDialog, TheGenreComesFromThePopUpAndACancelledOneIsUnclassified) {
    SearchWorld w;
    ASSERT_TRUE(w.s.ready);
    ASSERT_TRUE(w.opened);
    GenreHelper genres(w.s.run.ui(), w.context);
    UString news, unclassified;
    w.s.run.run([&] {
        news = genres.genreToVerboseString(GENRE_NEWS);
        unclassified = genres.genreToVerboseString(GENRE_UNCLASSIFIED);
    });
    w.onUI([&](SearchDialogUnderTest& d) {
        SearchWorld::keys(d, {kSearchDown, kSearchDown, kSearchDown, kSearchDown});
        ASSERT_EQ(&d.matchOnBox(), searchFocused(d));
        EXPECT_TRUE(d.matchOnBox().isDisabled());
        EXPECT_EQ(unclassified, d.matchOnBox().getText());
        // Digits and left/right do nothing in genre mode.
        SearchWorld::keys(d, {searchDigit(2), kSearchRight});
        EXPECT_EQ(unclassified, d.matchOnBox().getText());
        d.genreAnswer = GENRE_NEWS;
        SearchWorld::keys(d, {kSearchSelect});
        EXPECT_EQ(1, d.genreMenus);
        EXPECT_EQ(GENRE_NEWS, d.chosenGenre());
        EXPECT_EQ(news, d.matchOnBox().getText());
        d.genreAnswer = GENRE_UNCLASSIFIED;  // the pop-up left without a choice
        SearchWorld::keys(d, {kSearchSelect});
        EXPECT_EQ(2, d.genreMenus);
        EXPECT_EQ(GENRE_UNCLASSIFIED, d.chosenGenre());
        EXPECT_EQ(unclassified, d.matchOnBox().getText());
        // Name mode shows the text, genre mode the genre again.
        SearchWorld::keys(d, {kSearchUp, kSearchRight});
        EXPECT_FALSE(d.matchOnBox().isDisabled());
        EXPECT_EQ(size_t(ScheduleSearchDialog::MATCH_LENGTH), d.matchOnBox().getText().length());
        SearchWorld::keys(d, {kSearchLeft});
        EXPECT_EQ(unclassified, d.matchOnBox().getText());
    });
}

TEST(ScheduleSearchDialog, ANewSearchComesBackToTheFirstRowWithTheCriteriaKeptAndALeaveEndsWithZero) {
    SearchWorld w;
    ASSERT_TRUE(w.s.ready);
    ASSERT_TRUE(w.opened);
    w.onUI([&](SearchDialogUnderTest& d) {
        SearchWorld::keys(d, {kSearchRight, kSearchRight, kSearchDown, kSearchRight, kSearchDown, kSearchRight, kSearchRight, kSearchUp, kSearchUp, kSearchUp});
        ASSERT_EQ(&d.startButton(), searchFocused(d));
        d.resultsAnswer = 1;
        SearchWorld::keys(d, {kSearchSelect});
        ASSERT_EQ(1u, d.results.size());
        EXPECT_TRUE(d.isRunning());
        EXPECT_EQ(&d.searchBox(), searchFocused(d));
        EXPECT_EQ(0, d.labelGroup().getSelectedTargetIndex());
        EXPECT_EQ(ScheduleSearchDialog::SEARCH_ALL, d.searchBox().getSelectedItemId());
        EXPECT_EQ(1, d.fromBox().getSelectedItemId());
        EXPECT_EQ(2, d.untilBox().getSelectedItemId());
    });
    std::string shot = AppScreenRun::shot("schedule_search_criteria");
    mkdir(QUOLT_APP_SCREENS, 0755);
    ASSERT_TRUE(osdplanes::savePng(shot));
    // Light label and box texts on the dark panel; the focused first row is highlighted.
    EXPECT_TRUE(AppScreenRun::check(shot, {"40,144,500,172~f2f2f2", "515,194,1200,222~f2f2f2"})) << shot;
    w.onUI([&](SearchDialogUnderTest& d) {
        d.resultsAnswer = 0;
        SearchWorld::keys(d, {kSearchUp, kSearchSelect});
        EXPECT_EQ(2u, d.results.size());
    });
    EXPECT_EQ(0, w.modal->end());
}

TEST(ScheduleSearchDialog, MenuExitAndPowerEndWithZeroAndOnlyPowerIsPassedOn) {
    const int keys[] = {int(AppKeys::MENU), int(AppKeys::EXIT), int(AppKeys::POWER)};
    for (int key : keys) {
        SearchWorld w;
        ASSERT_TRUE(w.s.ready);
        ASSERT_TRUE(w.opened) << key;
        w.modal->key(key);
        EXPECT_EQ(0, w.modal->end()) << key;
        EXPECT_EQ(key == int(AppKeys::POWER), w.modal->appSawKey(key)) << key;
    }
}

}  // namespace

// The channel search pieces over the scanned test broadcast: the channel name list box (rows,
// the empty message, a filter change), the automatic search screen's keys while scanning and not
// (with the cancel question answered at the remote), its found lines and animation, and the
// one-channel scan's results 1 and 0 with the scan messages the framework delivers. The UI timers'
// clock is held: the animation and the pause after a scan move on only as the test moves it.
#include "app/AutoSearchDialog.h"
#include "app/ChannelNameListBox.h"
#include "app/FoundServicesListing.h"
#include "app/ManualSearchServiceDialog.h"
#include "app/SVGHelpBar.h"
#include "app/UserPreferences.h"
#include "app/servicelistviews/BuiltServiceListView.h"
#include "svg_widgets_src/SVGBasicListBoxRow.h"

#include "tests/app/AppModalRun.h"
#include "tests/app/AppScreenRun.h"
#include "tests/app/HelpBarLayoutCheck.h"
#include "tests/app/ScannedScreenRun.h"
#include "tests/app/servicelistviews/ServiceListViewsTestBox.h"
#include "tests/support/HeldTimerClock.h"
#include "tests/support/WaitFor.h"
#include "tests/ui_framework_src/DrawnTexts.h"
#include "tests/ui_framework_src/UIFrameworkTestSupport.h"
#include "ui_framework_src/UIChannelScanMessage.h"
#include "ui_framework_src/UIRemoteKeyPressMessage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace {

using appscreen::AppScreenRun;
using servicelistviewstest::ScannedBox;

const int kSearchKeyMenu = 557, kSearchKeyEpg = 560;

// The screen and, beside it, the scanned test broadcast with the application's list over it.
struct SearchRun : public appscreen::ScannedScreenRun {
    // Runs a dialog that ends by itself to its end on the UI thread.
    void screenRunModal(SVGDialog& dialog, int& result) {
        run.screen.app->onUIThread([&] { result = dialog.doModal(); });
    }
};

// A dialog run modally on the UI thread; a run still open at the end is ended with -100.
struct SearchModal : public appscreen::AppModalRun {
    SearchModal(AppScreenRun& run, SVGDialog& dialog)
        : AppModalRun(run, [&dialog] { return dialog.doModal(); }, [&dialog] { return dialog.isRunning(); }) {
        stop = [&dialog] { dialog.endDialog(-100); };
    }
    // Moves the UI timers' clock on by ms and waits until the UI thread has handled what fired.
    void timePasses(HeldTimerClock& timers, unsigned ms) {
        timers.advance(ms);
        settle();
    }
};

class SearchListBoxShowingEmpty : public ChannelNameListBox {
public:
    using ChannelNameListBox::ChannelNameListBox;
    bool displayMessageIfListEmpty() const override { return true; }
};

TEST(ChannelNameListBox, RowsEmptyMessageAndFilterChange) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    SearchRun s;
    ASSERT_TRUE(s.ready);
    BuiltServiceListView view(s.box->services);
    for (int i = 0; i < 6; ++i) view.appendService(i);
    BuiltServiceListView empty(s.box->services);
    std::unique_ptr<SearchListBoxShowingEmpty> list;
    s.run.run([&] {
        list.reset(new SearchListBoxShowingEmpty(s.run.ui(), *s.run.context));
        list->setView(&view);
        EXPECT_EQ(&view, list->getServiceListView());
        list->create(1, IVRARect(100, 100, 700, 400), nullptr);
        EXPECT_EQ(6, list->totalNumberOfItems());
        for (int i = 0; i < 6; ++i) {
            std::string expected = std::to_string(view.serviceRsn(i)) + ". " + view.serviceName(i).charArray();
            EXPECT_STREQ(expected.c_str(), list->rowText(i).charArray());
        }
        ASSERT_GT(list->numberOfRows(), 0);
        auto* first = static_cast<SVGBasicListBoxRow*>(list->getItem(0));
        ASSERT_NE(nullptr, first);
        // The rows in view are drawn with their texts, from the first.
        std::vector<std::string> rows;
        for (int i = 0; i < std::min(6, list->numberOfRows()); ++i) rows.push_back(list->rowText(i).charArray());
        EXPECT_EQ(rows, drawntexts::of(*list));
        EXPECT_EQ(std::vector<std::string>{rows[0]}, drawntexts::of(first->textBox()));
        list->setFirstVisibleItem(2);
    });
    std::string shot = AppScreenRun::shot("channel_name_list");
    ASSERT_TRUE(osdplanes::savePng(shot));
    // The framed list where it was placed, its first row focused; the rows' texts are drawn: dark
    // ink on the focused row, light ink on the others (the row's text place holds the UI font).
    EXPECT_TRUE(AppScreenRun::check(shot, {"120,118,655,150~f0a830", "120,160,655,350!f0a830", "100,100,700,372~14233a", "0,0,95,720!14233a",
                                           "150,122,400,148~1a1a1a", "150,162,400,188~f2f2f2", "150,322,400,348~f2f2f2", "400,162,630,348!f2f2f2"}))
        << shot;
    s.run.run([&] {
        // The filter changes under the list: it starts at its first item again.
        list->filterViewWillChange();
        list->setView(&empty);
        list->filterViewHasChanged();
        EXPECT_EQ(0, list->getFirstVisibleItem());
        EXPECT_EQ(0, list->totalNumberOfItems());
        ASSERT_GT(list->rowManager().getTotalNumberOfRows(), 0u);
        auto* first = static_cast<SVGBasicListBoxRow*>(list->rowManager().getRowInternal(0));
        EXPECT_TRUE(first->isVisible()) << "the empty list keeps its first row for the message";
        EXPECT_EQ(std::vector<std::string>{"No channels match filter"}, drawntexts::of(*list)) << "the message alone";
        list->destroy();
        list.reset();
    });
}

// The search screen with the cancel question's answers recorded and allScansDone counted.
class SearchDialogRecording : public AutoSearchDialog {
public:
    using AutoSearchDialog::AutoSearchDialog;
    void allScansDone() override { ++done; }
    bool confirmCancel() override {
        bool yes = AutoSearchDialog::confirmCancel();
        answers.push_back(yes);
        return yes;
    }
    int done = 0;
    std::vector<bool> answers;
};

TEST(AutoSearchDialog, KeysScanningOrNot) {
    struct Case {
        const char* what;
        bool scanning;
        std::vector<int> keys;  // 0: the scan stops here (scanStopped)
        std::vector<bool> answers;
        int result;  // -100: still running after the keys
        int done;
        bool byPower;
    } cases[] = {
        {"not scanning: exit finishes with 1", false, {ZAZ_KEY_EXIT}, {}, 1, 1, false},
        {"not scanning: menu finishes with 1", false, {kSearchKeyMenu}, {}, 1, 1, false},
        {"not scanning: power gives 0", false, {ZAZ_KEY_POWER}, {}, 0, 0, false},
        {"not scanning: epg is ignored", false, {kSearchKeyEpg}, {}, -100, 0, false},
        {"scanning: exit asks, Yes (focused) stops", true, {ZAZ_KEY_EXIT, ZAZ_KEY_SELECT}, {true}, -100, 0, false},
        {"scanning: exit asks, No keeps scanning", true, {ZAZ_KEY_EXIT, ZAZ_KEY_LEFT, ZAZ_KEY_SELECT}, {false}, -100, 0, false},
        {"scanning: power asks, Yes marks power", true, {ZAZ_KEY_POWER, ZAZ_KEY_SELECT}, {true}, -100, 0, true},
        {"scanning: epg and previous are ignored", true, {kSearchKeyEpg, 561}, {}, -100, 0, false},
        {"scanning, then stopped: exit finishes", true, {0, ZAZ_KEY_EXIT}, {}, 1, 1, false},
    };
    for (const Case& c : cases) {
        SearchRun s;
        ASSERT_TRUE(s.ready);
        HeldTimerClock timers;
        std::unique_ptr<SearchDialogRecording> dialog;
        s.run.run([&] { dialog.reset(new SearchDialogRecording(s.run.ui(), *s.run.context, *s.preferences, s.box->services, 3)); });
        {
            SearchModal modal(s.run, *dialog);
            ASSERT_TRUE(modal.opened) << c.what;
            if (c.scanning) s.run.run([&] { dialog->scanStarted(); });
            for (int k : c.keys) {
                if (k == 0) {
                    s.run.run([&] { dialog->scanStopped(); });
                } else {
                    modal.key(k);
                }
            }
            if (c.result == -100) {
                // The answers (if any) came back and the screen still runs.
                ASSERT_TRUE(testsupport::waitFor([&] {
                    size_t n = 0;
                    s.run.run([&] { n = dialog->answers.size(); });
                    return n == c.answers.size();
                })) << c.what;
                modal.settle();
                EXPECT_FALSE(modal.ended()) << c.what;
                s.run.run([&] {
                    EXPECT_EQ(c.answers, dialog->answers) << c.what;
                    EXPECT_EQ(c.scanning, dialog->isScanning()) << c.what << ": the scan's own end message stops it";
                    EXPECT_EQ(c.byPower, dialog->cancelledByPower()) << c.what;
                });
            } else {
                EXPECT_EQ(c.result, modal.end()) << c.what;
                EXPECT_EQ(c.answers, dialog->answers) << c.what;
            }
            EXPECT_EQ(c.done, dialog->done) << c.what;
        }
        s.run.run([&] { dialog.reset(); });
    }
}

TEST(AutoSearchDialog, FoundLinesBatchesScrollingAndAnimation) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    SearchRun s;
    ASSERT_TRUE(s.ready);
    HeldTimerClock timers;
    std::unique_ptr<SearchDialogRecording> dialog;
    s.run.run([&] { dialog.reset(new SearchDialogRecording(s.run.ui(), *s.run.context, *s.preferences, s.box->services, 3)); });
    SearchModal modal(s.run, *dialog);
    ASSERT_TRUE(modal.opened);
    s.run.run([&] {
        EXPECT_EQ((std::vector<std::string>{"Automatic channel scan", "Scanning UHF channel: ", "0%", "100%", "Cancel scan"}), drawntexts::of(*dialog));
        SVGHelpBar* bar = dialog->getHelpBar();
        ASSERT_NE(nullptr, bar);
        EXPECT_EQ("", helpbarcheck::panesSideBySide(*bar, 1));
        EXPECT_EQ(0, dialog->visibleAnimationImage()) << "no animation before the scan";
        EXPECT_STREQ("", dialog->waitLabel().getText().charArray());
        dialog->scanStarted();
        EXPECT_TRUE(dialog->isAnimating());
        EXPECT_STREQ("Please wait...", dialog->waitLabel().getText().charArray());
        EXPECT_EQ(182, dialog->visibleAnimationImage());
        // Lines show at once until three are shown, then three at a time.
        struct Step {
            int shown;
        } steps[] = {{1}, {2}, {3}, {3}, {3}, {6}, {6}};
        int n = 0;
        for (const Step& step : steps) {
            dialog->appendFoundChannel(UString(("Net: Service " + std::to_string(++n)).c_str()));
            EXPECT_EQ(step.shown, dialog->numberOfShownLines()) << n;
            EXPECT_EQ(step.shown, dialog->foundList().totalNumberOfItems()) << n;
        }
        EXPECT_EQ(5, dialog->foundList().getSelectedItem()) << "the list follows the newest shown line";
        dialog->setSearchMessage(UString("Scanning UHF channel: 35"));
        dialog->setSearchPercentage(40);
        EXPECT_EQ(40u, dialog->progressBar().getPercentage());
    });
    // Every 300 ms of the clock the animation shows its next image, the fourth wrapping to the
    // first; a millisecond before, the image is still the one before.
    const int images[] = {182, 181, 180, 220, 182, 181};
    for (int step = 1; step < 6; ++step) {
        modal.timePasses(timers, AutoSearchDialog::ANIMATION_PERIOD_MS - 1);
        s.run.run([&] { EXPECT_EQ(images[step - 1], dialog->visibleAnimationImage()) << "before tick " << step; });
        modal.timePasses(timers, 1);
        s.run.run([&] { EXPECT_EQ(images[step], dialog->visibleAnimationImage()) << "tick " << step; });
    }
    s.run.run([&] {
        EXPECT_EQ(1, dialog->animationStep());
        EXPECT_STREQ("Please wait...", dialog->waitLabel().getText().charArray());
        EXPECT_TRUE(dialog->isAnimating());
        // The title, the six lines shown (the seventh waits for its batch), the message, both ends of
        // the bar, the wait text and the help.
        EXPECT_EQ((std::vector<std::string>{"Automatic channel scan", "Net: Service 1", "Net: Service 2", "Net: Service 3", "Net: Service 4", "Net: Service 5",
                                            "Net: Service 6", "Scanning UHF channel: 35", "0%", "100%", "Please wait...", "Cancel scan"}),
                  drawntexts::of(*dialog));
    });
    std::string shot = AppScreenRun::shot("auto_search");
    ASSERT_TRUE(osdplanes::savePng(shot));
    // Title, the newest found line focused, the search message, the bar 40 % along between its
    // "0%" and "100%" (centred on their row: its fill reaches the row's lower half), the wait text
    // after the animation's image, and the help bar's text.
    EXPECT_TRUE(AppScreenRun::check(shot, {"64,310,1160,342~f0a830", "64,110,1160,300!f0a830", "40,466,1240,498~f2f2f2", "165,512,540,524~4fa3e0",
                                           "165,528,540,532~4fa3e0*1000",
                                           "555,512,1115,524!4fa3e0", "40,508,150,540~f2f2f2", "1130,508,1240,540~f2f2f2",
                                           "84,554,400,586~f2f2f2", "40,642,400,682~f2f2f2"}))
        << shot;
    modal.key(ZAZ_KEY_UP);
    modal.settle();
    s.run.run([&] {
        EXPECT_FALSE(dialog->isAutoScrolling());
        EXPECT_EQ(4, dialog->foundList().getSelectedItem()) << "up moves one line";
        dialog->appendFoundChannel(UString("Net: Service 8"));
        dialog->scanStopped();
        EXPECT_FALSE(dialog->isAnimating());
        EXPECT_EQ(0, dialog->visibleAnimationImage()) << "the animation's images go with the scan";
        EXPECT_STREQ("", dialog->waitLabel().getText().charArray());
        EXPECT_FALSE(drawntexts::has(drawntexts::of(*dialog), "Please wait...")) << "the wait text goes with the scan";
        EXPECT_EQ(8, dialog->numberOfShownLines()) << "the collected lines show when the scan stops";
        EXPECT_EQ(4, dialog->foundList().getSelectedItem()) << "no automatic scrolling after a hand scroll";
    });
    modal.key(ZAZ_KEY_EXIT);
    EXPECT_EQ(1, modal.end());
    s.run.run([&] { dialog.reset(); });
}

// The one-channel scan with the middleware's start answered here: started, or not.
class SearchManualStarting : public ManualSearchServiceDialog {
public:
    SearchManualStarting(UIFramework& framework, SVGContext& context, UserPreferences& preferences, DemoServiceList& list, int channel, bool starts)
        : ManualSearchServiceDialog(framework, context, preferences, list, channel), starts(starts) {}
    bool startScan() override {
        ++startCalls;
        return starts;
    }
    bool starts;
    int startCalls = 0;
};

int* searchHandles(const std::vector<int>& handles) {
    if (handles.empty()) return nullptr;
    int* array = new int[handles.size()];
    for (size_t i = 0; i < handles.size(); ++i) array[i] = handles[i];
    return array;
}

TEST(ManualSearchServiceDialog, ResultsOneAndZero) {
    struct Case {
        const char* what;
        std::vector<int> found;  // indexes into the box's handles
        UIChannelScanMessage::MessageReason end;
        int result;
        int tv, radio, services;
    } cases[] = {
        {"services found", {0, 1, 2, 4}, UIChannelScanMessage::SCAN_FINISHED, 1, 2, 1, 3},
        {"nothing found", {}, UIChannelScanMessage::SCAN_FINISHED, 0, 0, 0, 0},
        {"only a data service", {4}, UIChannelScanMessage::SCAN_FINISHED, 0, 0, 0, 0},
        {"the scan failed", {0, 1}, UIChannelScanMessage::SCAN_FAILED, 0, 0, 0, 0},
        {"the scan was aborted", {0}, UIChannelScanMessage::SCAN_ABORTED, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SearchRun s;
        ASSERT_TRUE(s.ready);
        HeldTimerClock timers;
        std::unique_ptr<SearchManualStarting> dialog;
        s.run.run([&] { dialog.reset(new SearchManualStarting(s.run.ui(), *s.run.context, *s.preferences, s.box->services, 35, true)); });
        SearchModal modal(s.run, *dialog);
        ASSERT_TRUE(modal.opened) << c.what;
        s.run.run([&] { EXPECT_EQ(1, dialog->startCalls); });
        std::vector<int> handles;
        for (int i : c.found) handles.push_back(s.box->handles[size_t(i)]);
        RFChannelDetails channel;
        s.run.run([&] {
            UIChannelScanMessage finished(dialog->targetHandle(), searchHandles(handles), int(handles.size()), channel, UIChannelScanMessage::CHANNEL_FINISHED, 100, false);
            dialog->handleMessage(finished);
            EXPECT_EQ(int(handles.size()), dialog->foundList().totalNumberOfItems()) << c.what;
            UIChannelScanMessage end(dialog->targetHandle(), nullptr, 0, channel, c.end, 100, false);
            dialog->handleMessage(end);
            if (c.result == 1) EXPECT_TRUE(dialog->isPausing()) << c.what << ": the list stays up for its pause";
        });
        if (c.result == 1) {
            // The list stays up 2.5 s of the clock, then the screen ends.
            modal.timePasses(timers, ManualSearchServiceDialog::PAUSE_MS - 1);
            EXPECT_FALSE(modal.ended()) << c.what;
            s.run.run([&] { EXPECT_TRUE(dialog->isPausing()) << c.what; });
            modal.timePasses(timers, 1);
        }
        EXPECT_EQ(c.result, modal.end()) << c.what;
        s.run.run([&] {
            const ChannelScanStatistics& st = dialog->getScanStatistics();
            EXPECT_EQ(c.tv, st.tvServices) << c.what;
            EXPECT_EQ(c.radio, st.radioServices) << c.what;
            EXPECT_EQ(c.services, st.services) << c.what;
            EXPECT_EQ(c.result == 1 ? 1 : 0, st.channelsScanned) << c.what;
            dialog.reset();
        });
    }
}

TEST(FoundServicesListing, LinesAndCountsWithEncryptedKeptOrNot) {
    SearchRun s;
    ASSERT_TRUE(s.ready);
    std::vector<int> handles;
    for (int h : s.box->handles) handles.push_back(h);
    RFChannelDetails channel;
    for (bool keep : {true, false}) {
        UIChannelScanMessage message(CountedPointerOfUIMessageTargetPtr(), searchHandles(handles), int(handles.size()), channel,
                                     UIChannelScanMessage::CHANNEL_FINISHED, 50, false);
        ChannelScanStatistics statistics;
        std::vector<std::string> lines;
        s.run.run([&] {
            FoundServicesListing::list(s.run.ui(), *s.box->box.api, s.box->services, keep, message, statistics,
                                       [&](const UString& line) { lines.push_back(line.charArray()); });
        });
        ASSERT_EQ(keep ? 6u : 5u, lines.size()) << keep;
        // Each line ends with the service's name; the scrambled one is marked, or left out.
        const char* names[] = {"BBC ONE", "HD One", "Radio 4", "Radio X", "Text Data"};
        for (size_t i = 0; i < 5; ++i) {
            std::string suffix = std::string(": ") + names[i];
            EXPECT_EQ(lines[i].size() - suffix.size(), lines[i].rfind(suffix)) << lines[i];
        }
        if (keep) EXPECT_NE(std::string::npos, lines[5].find("Pay TV (encrypted)")) << lines[5];
        // Television: BBC ONE, HD One (and Pay TV when kept); radio: Radio 4, Radio X; data: none.
        EXPECT_EQ(keep ? 3 : 2, statistics.tvServices) << keep;
        EXPECT_EQ(2, statistics.radioServices) << keep;
        EXPECT_EQ(keep ? 5 : 4, statistics.services) << keep;
        EXPECT_EQ(0, statistics.channelsScanned);
    }
}

TEST(ManualSearchServiceDialog, AScanThatCannotStartGivesZero) {
    SearchRun s;
    ASSERT_TRUE(s.ready);
    std::unique_ptr<SearchManualStarting> dialog;
    int result = -100;
    s.run.run([&] { dialog.reset(new SearchManualStarting(s.run.ui(), *s.run.context, *s.preferences, s.box->services, 35, false)); });
    s.screenRunModal(*dialog, result);
    EXPECT_EQ(0, result);
    s.run.run([&] {
        EXPECT_TRUE(dialog->getScanStatistics().isClear());
        dialog.reset();
    });
}

}  // namespace

// The installation's terrestrial automatic search and its statistics over the scanned test
// broadcast: the found lines and counts of a scripted sequence of scan messages as one table, the
// endings of the search (finished, failed, aborted, cancelled with "power"), a plan of no channels,
// the start 50 ms after opening and not while a time-shift recording goes on (the UI timers' clock
// held and moved on by the test), and the statistics screen's numbers, keys and drawing.
#include "app/DemoApp.h"
#include "app/ScanStatisticsDialog.h"
#include "app/TerrestrialAutoSearchDialog.h"
#include "app/UserPreferences.h"
#include "app/servicelistviews/STBTunerManager.h"

#include "tests/app/AppModalRun.h"
#include "tests/app/AppScreenRun.h"
#include "tests/app/InstallWorld.h"
#include "tests/app/servicelistviews/ServiceListViewsTestBox.h"
#include "tests/support/HeldTimerClock.h"
#include "tests/support/WaitFor.h"
#include "ui_framework_src/UIChannelScanMessage.h"
#include "ui_framework_src/UITimerMessage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace {

using appscreen::AppScreenRun;

// The search with the scan start answered here and a plan chosen by the test.
class InstallSearchScripted : public TerrestrialAutoSearchDialog {
public:
    using TerrestrialAutoSearchDialog::TerrestrialAutoSearchDialog;
    bool startScan() override {
        ++starts;
        return true;
    }
    int numberOfPlanChannels() override { return planChannels; }
    void readFrequencyPlan() override {
        m_hasVhf = vhf;
        m_vhfFirst = 5;
        m_vhfLast = 12;
        m_uhfFirst = 21;
        m_uhfLast = 68;
    }
    int starts = 0;
    int planChannels = 50;
    bool vhf = true;
};

int* installSearchHandles(const std::vector<int>& handles) {
    if (handles.empty()) return nullptr;
    int* array = new int[handles.size()];
    for (size_t i = 0; i < handles.size(); ++i) array[i] = handles[i];
    return array;
}

const int kInstallUnknownHandle = 0x7ffff;

// Whether the scan runs: started, the screen scanning and the application told.
bool installSearchRuns(installtest::InstallWorld& w, InstallSearchScripted& dialog) {
    bool runs = false;
    w.run.run([&] { runs = dialog.starts == 1 && dialog.isScanning() && w.app.isScanningServices(); });
    return runs;
}

// Moves the UI timers' clock on by ms and waits until the UI thread has handled what fired.
void installTimePasses(HeldTimerClock& timers, installtest::InstallModal& modal, unsigned ms) {
    timers.advance(ms);
    modal.settle();
}

// The initialisation timer starts the scan 50 ms after the screen opened, not a moment sooner.
bool installSearchStarted(installtest::InstallWorld& w, installtest::InstallModal& modal, InstallSearchScripted& dialog, HeldTimerClock& timers) {
    installTimePasses(timers, modal, TerrestrialAutoSearchDialog::INITIALISATION_PERIOD_MS - 1);
    bool early = false;
    w.run.run([&] { early = dialog.starts != 0 || dialog.isScanning() || w.app.isScanningServices(); });
    EXPECT_FALSE(early) << "the scan started before its 50 ms";
    installTimePasses(timers, modal, 1);
    return !early && installSearchRuns(w, dialog);
}

TEST(TerrestrialAutoSearchDialog, ListsAndCountsTheServicesOfEachMessage) {
    // Handles: indexes into the box's services (BBC ONE, HD One, Radio 4, Radio X, Text Data,
    // Pay TV (scrambled)), -1 a service the middleware knows nothing of.
    struct Case {
        const char* what;
        UIChannelScanMessage::MessageReason reason;
        int channel;
        bool vhfPlan;
        bool keepEncrypted;
        std::vector<int> found;
        const char* message;  // the search message afterwards ("" unchanged)
        std::vector<std::string> lineEnds;
        int tv, radio, services, channels;
    } cases[] = {
        {"VHF channel started in a plan with a VHF band", UIChannelScanMessage::CHANNEL_SCAN_STARTED, 5, true, true, {0},
         "Scanning VHF channel: 5", {": BBC ONE"}, 1, 0, 1, 0},
        {"last VHF channel", UIChannelScanMessage::CHANNEL_SCAN_STARTED, 12, true, true, {}, "Scanning VHF channel: 12", {}, 0, 0, 0, 0},
        {"UHF channel", UIChannelScanMessage::CHANNEL_SCAN_STARTED, 21, true, true, {}, "Scanning UHF channel: 21", {}, 0, 0, 0, 0},
        {"a VHF number without a VHF band", UIChannelScanMessage::CHANNEL_SCAN_STARTED, 7, false, true, {}, "Scanning UHF channel: 7", {}, 0, 0, 0, 0},
        {"channel finished: TV, HD and radio", UIChannelScanMessage::CHANNEL_FINISHED, 30, true, true, {0, 1, 2, 3}, "",
         {": BBC ONE", ": HD One", ": Radio 4", ": Radio X"}, 2, 2, 4, 1},
        {"a data service is listed, not counted", UIChannelScanMessage::CHANNEL_FINISHED, 30, true, true, {4}, "", {": Text Data"}, 0, 0, 0, 1},
        {"encrypted and kept", UIChannelScanMessage::CHANNEL_FINISHED, 30, true, true, {5}, "", {": Pay TV (encrypted)"}, 1, 0, 1, 1},
        {"encrypted and not kept", UIChannelScanMessage::CHANNEL_FINISHED, 30, true, false, {5, 0}, "", {": BBC ONE"}, 1, 0, 1, 1},
        {"no name", UIChannelScanMessage::CHANNEL_FINISHED, 30, true, true, {-1}, "", {"No information"}, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        installtest::InstallWorld w;
        ASSERT_TRUE(w.ready);
        HeldTimerClock timers;
        w.run.run([&] { w.preferences->setScanEncrypted(c.keepEncrypted); });
        std::unique_ptr<InstallSearchScripted> dialog;
        w.run.run([&] {
            dialog.reset(new InstallSearchScripted(w.run.ui(), *w.run.context, *w.preferences, w.box->services, *w.manager, w.app));
            dialog->vhf = c.vhfPlan;
        });
        installtest::InstallModal modal(w.run, *dialog);
        ASSERT_TRUE(modal.opened) << c.what;
        ASSERT_TRUE(installSearchStarted(w, modal, *dialog, timers)) << c.what;
        std::vector<int> handles;
        for (int i : c.found) handles.push_back(i < 0 ? kInstallUnknownHandle : w.box->handles[size_t(i)]);
        w.run.run([&] {
            EXPECT_EQ(1, dialog->starts) << c.what;
            EXPECT_TRUE(w.app.isScanningServices()) << c.what;
            std::string before = dialog->searchMessage().getText().charArray();
            UIChannelScanMessage m(dialog->targetHandle(), installSearchHandles(handles), int(handles.size()), RFChannelDetails(c.channel), c.reason, 0, false);
            dialog->handleMessage(m);
            std::string after = dialog->searchMessage().getText().charArray();
            EXPECT_EQ(std::string(*c.message ? c.message : before.c_str()), after) << c.what;
            ASSERT_EQ(int(c.lineEnds.size()), dialog->foundList().totalNumberOfItems()) << c.what;
            for (size_t i = 0; i < c.lineEnds.size(); ++i) {
                std::string line = dialog->foundList().getItemById(int(i)).charArray();
                EXPECT_EQ(line.size() - c.lineEnds[i].size(), line.rfind(c.lineEnds[i])) << c.what << ": " << line;
                if (c.lineEnds[i][0] == ':') EXPECT_GT(line.size(), c.lineEnds[i].size()) << c.what << ": the network name leads";
            }
            const ChannelScanStatistics& st = dialog->getScanStatistics();
            EXPECT_EQ(c.tv, st.tvServices) << c.what;
            EXPECT_EQ(c.radio, st.radioServices) << c.what;
            EXPECT_EQ(c.services, st.services) << c.what;
            EXPECT_EQ(c.channels, st.channelsScanned) << c.what;
            EXPECT_EQ(c.channels ? 2u : 0u, dialog->progressBar().getPercentage()) << c.what << ": 1 of 50 channels";
        });
    }
}

TEST(TerrestrialAutoSearchDialog, EndingsOfTheScan) {
    struct Case {
        const char* what;
        UIChannelScanMessage::MessageReason end;
        bool cancelByPower;
        int result;
        bool statisticsKept;
    } cases[] = {
        {"finished", UIChannelScanMessage::SCAN_FINISHED, false, 1, true},
        {"failed", UIChannelScanMessage::SCAN_FAILED, false, 0, false},
        {"aborted", UIChannelScanMessage::SCAN_ABORTED, false, 0, false},
        {"aborted after power was confirmed", UIChannelScanMessage::SCAN_ABORTED, true, -1, false},
    };
    for (const Case& c : cases) {
        installtest::InstallWorld w;
        ASSERT_TRUE(w.ready);
        HeldTimerClock timers;
        std::unique_ptr<InstallSearchScripted> dialog;
        w.run.run([&] { dialog.reset(new InstallSearchScripted(w.run.ui(), *w.run.context, *w.preferences, w.box->services, *w.manager, w.app)); });
        installtest::InstallModal modal(w.run, *dialog);
        ASSERT_TRUE(modal.opened) << c.what;
        ASSERT_TRUE(installSearchStarted(w, modal, *dialog, timers)) << c.what;
        std::vector<int> handles = {w.box->handles[0], w.box->handles[2]};
        w.run.run([&] {
            UIChannelScanMessage m(dialog->targetHandle(), installSearchHandles(handles), 2, RFChannelDetails(30), UIChannelScanMessage::CHANNEL_FINISHED, 0, false);
            dialog->handleMessage(m);
        });
        if (c.cancelByPower) {
            modal.key(ZAZ_KEY_POWER);
            modal.key(ZAZ_KEY_SELECT);  // "Yes" of the cancel question
            ASSERT_TRUE(testsupport::waitFor([&] {
                bool by = false;
                w.run.run([&] { by = dialog->cancelledByPower(); });
                return by;
            })) << c.what;
        }
        w.run.run([&] {
            UIChannelScanMessage m(dialog->targetHandle(), nullptr, 0, RFChannelDetails(-1), c.end, 100, false);
            dialog->handleMessage(m);
        });
        EXPECT_EQ(c.result, modal.end()) << c.what;
        w.run.run([&] {
            EXPECT_FALSE(w.app.isScanningServices()) << c.what;
            EXPECT_FALSE(dialog->isScanning()) << c.what;
            const ChannelScanStatistics& st = dialog->getScanStatistics();
            if (c.statisticsKept) {
                EXPECT_EQ(1, st.channelsScanned);
                EXPECT_EQ(1, st.tvServices);
                EXPECT_EQ(1, st.radioServices);
                EXPECT_EQ(2, st.services);
                EXPECT_STREQ("Scan complete.", dialog->searchMessage().getText().charArray());
                EXPECT_EQ(100u, dialog->progressBar().getPercentage());
            } else {
                EXPECT_TRUE(st.isClear()) << c.what << ": a failed or aborted scan shows zeros";
            }
            dialog.reset();
        });
    }
}

TEST(TerrestrialAutoSearchDialog, APlanOfNoChannelsNeverDivides) {
    installtest::InstallWorld w;
    ASSERT_TRUE(w.ready);
    HeldTimerClock timers;
    std::unique_ptr<InstallSearchScripted> dialog;
    w.run.run([&] {
        dialog.reset(new InstallSearchScripted(w.run.ui(), *w.run.context, *w.preferences, w.box->services, *w.manager, w.app));
        dialog->planChannels = 0;
    });
    installtest::InstallModal modal(w.run, *dialog);
    ASSERT_TRUE(modal.opened);
    ASSERT_TRUE(installSearchStarted(w, modal, *dialog, timers));
    w.run.run([&] {
        for (int i = 0; i < 3; ++i) {
            UIChannelScanMessage m(dialog->targetHandle(), nullptr, 0, RFChannelDetails(21 + i), UIChannelScanMessage::CHANNEL_FINISHED, 0, false);
            dialog->handleMessage(m);
        }
        EXPECT_EQ(0u, dialog->progressBar().getPercentage());
        EXPECT_EQ(3, dialog->getScanStatistics().channelsScanned);
        UIChannelScanMessage end(dialog->targetHandle(), nullptr, 0, RFChannelDetails(-1), UIChannelScanMessage::SCAN_FINISHED, 100, false);
        dialog->handleMessage(end);
        EXPECT_EQ(100u, dialog->progressBar().getPercentage());
    });
    EXPECT_EQ(1, modal.end());
    w.run.run([&] { dialog.reset(); });
}

// The tuner manager with a time-shift recording that stops when the test says; it counts the stop
// requests.
class InstallTimeshiftRecording : public servicelistviewstest::FakeTunerManager {
public:
    bool isRecordingForTimeshift() const override { return recording.load(); }
    bool requestReviewBufferRecordStop(CompletionAction action) override {
        ++stopRequests;
        lastAction = int(action);
        return true;
    }
    std::atomic<bool> recording{true};
    std::atomic<int> stopRequests{0};
    std::atomic<int> lastAction{-1};
};

// While the time-shift recording goes on the search asks it once to stop and looks again every
// 50 ms without starting the scan; the first look after it stopped starts the scan.
TEST(TerrestrialAutoSearchDialog, WaitsForTheTimeshiftRecordingToStop) {
    installtest::InstallWorld w;
    ASSERT_TRUE(w.ready);
    HeldTimerClock timers;
    InstallTimeshiftRecording recording;
    std::unique_ptr<InstallSearchScripted> dialog;
    w.run.run([&] { dialog.reset(new InstallSearchScripted(w.run.ui(), *w.run.context, *w.preferences, w.box->services, recording, w.app)); });
    {
        installtest::InstallModal modal(w.run, *dialog);
        ASSERT_TRUE(modal.opened);
        EXPECT_EQ(1, recording.stopRequests.load());
        EXPECT_EQ(0, recording.lastAction.load());
        for (int look = 1; look <= 4; ++look) {
            installTimePasses(timers, modal, TerrestrialAutoSearchDialog::INITIALISATION_PERIOD_MS);
            w.run.run([&] {
                EXPECT_TRUE(dialog->isWaitingForTimeshiftStop()) << look;
                EXPECT_EQ(0, dialog->starts) << look;
                EXPECT_FALSE(dialog->isScanning()) << look;
            });
        }
        EXPECT_EQ(1, recording.stopRequests.load()) << "asked once";
        recording.recording = false;
        installTimePasses(timers, modal, TerrestrialAutoSearchDialog::INITIALISATION_PERIOD_MS - 1);
        w.run.run([&] { EXPECT_EQ(0, dialog->starts); });
        installTimePasses(timers, modal, 1);
        EXPECT_TRUE(installSearchRuns(w, *dialog));
        w.run.run([&] { EXPECT_FALSE(dialog->isWaitingForTimeshiftStop()); });
    }
    w.run.run([&] { dialog.reset(); });
}

TEST(TerrestrialAutoSearchDialog, ReadsTheCountrysPlan) {
    installtest::InstallWorld w;
    ASSERT_TRUE(w.ready);
    // The scan does not start meanwhile.
    HeldTimerClock timers;
    IVRAControlInterface& api = *w.box->box.api;
    std::unique_ptr<TerrestrialAutoSearchDialog> dialog;
    w.run.run([&] { dialog.reset(new TerrestrialAutoSearchDialog(w.run.ui(), *w.run.context, *w.preferences, w.box->services, *w.manager, w.app)); });
    installtest::InstallModal modal(w.run, *dialog);
    ASSERT_TRUE(modal.opened);
    w.run.run([&] {
        RFChannelDetails first, last;
        bool vhf = api.getFirstVhfChannel(first);
        EXPECT_EQ(vhf, dialog->hasVhfBand());
        if (vhf) EXPECT_EQ(first.channelNumber(), dialog->firstVhfChannel());
        if (api.getFirstUhfChannel(first)) EXPECT_EQ(first.channelNumber(), dialog->firstUhfChannel());
        if (api.getLastUhfChannel(last)) EXPECT_EQ(last.channelNumber(), dialog->lastUhfChannel());
    });
}

// The statistics screen over a record of the caller's.
TEST(TerrestrialCableScanStatisticsDialog, ShowsTheCountsAndFinishesOnSelect) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    AppScreenRun run;
    ASSERT_TRUE(run.started);
    UserPreferences preferences(*run.screen.facade);
    ChannelScanStatistics statistics;
    statistics.channelsScanned = 49;
    statistics.tvServices = 7;
    statistics.radioServices = 3;
    statistics.services = 10;
    statistics.reserved3 = 5;  // never shown
    std::unique_ptr<TerrestrialCableScanStatisticsDialog> dialog;
    run.run([&] { dialog.reset(new TerrestrialCableScanStatisticsDialog(run.ui(), *run.context, preferences, statistics)); });
    {
        installtest::InstallModal modal(run, *dialog);
        ASSERT_TRUE(modal.opened);
        run.run([&] {
            EXPECT_STREQ("Scan Statistics", dialog->getTitle()->getText().charArray());
            EXPECT_STREQ("49", dialog->channelsScanned().getText().charArray());
            EXPECT_STREQ("10", dialog->totalServices().getText().charArray());
            EXPECT_STREQ("7", dialog->tvServices().getText().charArray());
            EXPECT_STREQ("3", dialog->radioServices().getText().charArray());
        });
        std::string shot = AppScreenRun::shot("scan_statistics");
        ASSERT_TRUE(osdplanes::savePng(shot));
        // A full-screen dialog: each label at the left of its row and its number in the middle of
        // the value box beside it (whole, its bottom edge drawn), nothing drawn below the rows, and
        // the help bar's "Finish" along the bottom.
        EXPECT_TRUE(AppScreenRun::check(shot, {"840,96,900,128~f2f2f2", "840,144,900,176~f2f2f2", "840,192,900,224~f2f2f2", "840,240,900,272~f2f2f2",
                                               "60,100,300,126~f2f2f2", "60,244,300,270~f2f2f2", "600,272,1100,276~6f8fc4*300", "40,290,1240,620!f2f2f2",
                                               "600,112=1e3352", "100,650,180,676~f2f2f2"}))
            << shot;
        // Ignored keys leave it open; "select" finishes with 1.
        modal.key(560);
        modal.key(580);
        modal.key(581);
        modal.settle();
        EXPECT_FALSE(modal.ended());
        modal.key(ZAZ_KEY_SELECT);
        EXPECT_EQ(1, modal.end());
    }
    // "exit" leaves with 0.
    ChannelScanStatistics zeros;
    run.run([&] { dialog.reset(new TerrestrialCableScanStatisticsDialog(run.ui(), *run.context, preferences, zeros)); });
    {
        installtest::InstallModal modal(run, *dialog);
        ASSERT_TRUE(modal.opened);
        run.run([&] {
            for (SVGButton* b : {&dialog->channelsScanned(), &dialog->totalServices(), &dialog->tvServices(), &dialog->radioServices()})
                EXPECT_STREQ("0", b->getText().charArray());
        });
        modal.key(ZAZ_KEY_EXIT);
        EXPECT_EQ(0, modal.end());
    }
    run.run([&] { dialog.reset(); });
}

// The search is the list's region selector: it asks the viewer with the region chooser; leaving it
// with "exit" counts as asked and leaves the region as it was, a choice writes it.
TEST(TerrestrialAutoSearchDialog, AsksForTheRegionWithTheChooser) {
    installtest::InstallWorld w;
    ASSERT_TRUE(w.ready);
    ArrayOfTargetRegion regions;
    CountryCode gbr = CountryIF::getCountryCode("gbr");
    regions.push_back(TargetRegion(1, gbr, 1, 0, 0));
    regions.push_back(TargetRegion(1, gbr, 3, 0, 0));
    std::unique_ptr<InstallSearchScripted> dialog;
    w.run.run([&] { dialog.reset(new InstallSearchScripted(w.run.ui(), *w.run.context, *w.preferences, w.box->services, *w.manager, w.app)); });
    struct Case {
        const char* what;
        std::vector<int> keys;
        bool written;
    } cases[] = {
        {"exit", {ZAZ_KEY_EXIT}, false},
        {"OK on the chooser's button (select steps down to it)", {ZAZ_KEY_SELECT, ZAZ_KEY_SELECT, ZAZ_KEY_SELECT, ZAZ_KEY_SELECT, ZAZ_KEY_SELECT}, true},
    };
    for (const Case& c : cases) {
        TargetRegion region(3, CountryIF::getCountryCode("fra"), 9, 9, 9);
        const TargetRegion untouched = region;
        // Once the question is under way, what the screen runs is the chooser's loop.
        bool asking = false;
        appscreen::AppModalRun modal(
            w.run,
            [&] {
                asking = true;
                return dialog->getTargetRegionPreference(regions, region) ? 1 : 0;
            },
            [&] { return asking; });
        ASSERT_TRUE(modal.opened) << c.what;
        for (int k : c.keys) modal.key(k);
        EXPECT_EQ(1, modal.end()) << c.what;
        EXPECT_EQ(c.written, !(region == untouched)) << c.what;
    }
    w.run.run([&] { dialog.reset(); });
}

}  // namespace

// Software update control: progress reports turned into update finder events (over air and
// internet), searches with and without an update monitor, the search tuner held while a search
// runs, what is kept of a found update, and the activation of a written image.
#include "ivra/AnyUpdateMonitor.h"
#include "ivra/AnyWebUpdateMonitor.h"
#include "ivra/DoWebUpdateFinderMessage.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRAControlTask.h"
#include "ivra/IVRASoftwareVersionInfo.h"
#include "ivra/UpdateFinderMessage.h"
#include "ivra/WebUpdateFinderMessage.h"
#include "ivra/WebUpdateMonitorMessage.h"
#include "ivra/publishers/IVRASoftwareUpdateIdentifiers.h"
#include "ivra/publishers/VectorOfIVRASoftwareUpdateMessageText.h"
#include "platform/kernel/plat_block.h"
#include "porting/system/zaz_flashburner.h"
#include "slx/acquisition/NITHub.h"
#include "slx/servicelist/CommonServiceList.h"
#include "tests/ivra/ControlTaskTestSupport.h"
#include "update/DiruSoftwareUpdate.h"
#include "update/UpdateMonitor.h"
#include "utilities/QuoltTimer.h"
#include "utilities/AppNotify.h"
#include "utilities/TimeoutWithHandlerMessage.h"
#include "utilities/os/quolt_root.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace updatecontroltest {

namespace {

// What the listeners heard, in order; any thread.
class EventLog {
public:
    void add(const std::string& event) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_events.push_back(event);
    }
    std::vector<std::string> take() {
        std::lock_guard<std::mutex> guard(m_lock);
        std::vector<std::string> taken;
        taken.swap(m_events);
        return taken;
    }

private:
    std::mutex m_lock;
    std::vector<std::string> m_events;
};

class FinderListener : public AnyUpdateFinderListener {
public:
    explicit FinderListener(EventLog& log) : m_log(log) {}
    void updateFinding(int percent) override { m_log.add("finding " + std::to_string(percent)); }
    void updateLoading(int percent) override { m_log.add("loading " + std::to_string(percent)); }
    void updateComplete() override { m_log.add("complete"); }
    void updateAuthenticationError() override { m_log.add("authentication error"); }
    void updateWriteError() override { m_log.add("write error"); }
    void webUpdateFinding(int percent) override { m_log.add("web finding " + std::to_string(percent)); }
    void webUpdateLoading(int percent) override { m_log.add("web loading " + std::to_string(percent)); }
    void webUpdateComplete() override { m_log.add("web complete"); }
    void webUpdateAuthenticationError() override { m_log.add("web authentication error"); }
    void webUpdateWriteError() override { m_log.add("web write error"); }

private:
    EventLog& m_log;
};

// The announcements heard, one line each: "web" or "air", update type, the five identifiers,
// the permission hint and each text as language:text.
class AnnouncementListener : public AnyUpdateMonitorListener {
public:
    explicit AnnouncementListener(EventLog& log) : m_log(log) {}
    void updateMonitor(UpdateType type, const IVRASoftwareUpdateIdentifiers& identifiers, const RFChannelDetails&,
                       IVRASoftwareUpdateDownloadType hint, const VectorOfIVRASoftwareUpdateMessageText& texts,
                       const VectorOfIVRASoftwareUpdateSchedule&, const IVRASoftwareUpdateProprietaryData&, unsigned, unsigned, bool,
                       unsigned) override {
        m_log.add(line("air", type, identifiers, hint, texts));
    }
    void webUpdateMonitor(UpdateType type, const IVRASoftwareUpdateIdentifiers& identifiers, IVRASoftwareUpdateDownloadType hint,
                          const VectorOfIVRASoftwareUpdateMessageText& texts) override {
        m_log.add(line("web", type, identifiers, hint, texts));
    }

private:
    static std::string line(const char* road, UpdateType type, const IVRASoftwareUpdateIdentifiers& identifiers,
                            IVRASoftwareUpdateDownloadType hint, const VectorOfIVRASoftwareUpdateMessageText& texts) {
        std::string text = std::string(road) + " " + std::to_string(static_cast<int>(type));
        for (uint32_t value : identifiers.values) text += " " + std::to_string(value);
        text += " hint " + std::to_string(static_cast<int>(hint));
        for (const IVRASoftwareUpdateMessageText& t : texts) text += std::string(" ") + t.language.charArray() + ":" + t.text.charArray();
        return text;
    }

    EventLog& m_log;
};

// The names reported to the notify hook, from any thread.
std::mutex s_reportsLock;
std::vector<std::string> s_reports;
void recordReport(const char* name) {
    std::lock_guard<std::mutex> guard(s_reportsLock);
    s_reports.push_back(name);
}

// Calls recorded from any thread, taken in order.
class CallLog {
public:
    void record(const std::string& call) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_calls.push_back(call);
    }
    std::vector<std::string> calls() {
        std::lock_guard<std::mutex> guard(m_lock);
        std::vector<std::string> taken;
        taken.swap(m_calls);
        return taken;
    }

private:
    std::mutex m_lock;
    std::vector<std::string> m_calls;
};

// An update monitor of the test's own: it records what the task asks and runs a search until
// it is stopped (or refuses to start one).
class RecordingUpdateMonitor : public AnyUpdateMonitor, public CallLog {
public:
    void startMonitoring(AnyTuner& tuner, unsigned) override { record("monitor tuner " + std::to_string(tuner.tunerId())); }
    bool startOadScan(const ServiceList&, AnyTuner& tuner, unsigned index, NITHub&, CountryCode, unsigned pid, unsigned long) override {
        record("scan tuner " + std::to_string(tuner.tunerId()) + " index " + std::to_string(index) + " pid " + std::to_string(pid));
        if (refuse) return false;
        running = true;
        return true;
    }
    void stopOadScan() override {
        record("stop");
        running = false;
    }
    bool isOadScanInProgress() const override { return running.load(); }

    std::atomic<bool> running{false};
    std::atomic<bool> refuse{false};
};

class RecordingWebUpdateMonitor : public AnyWebUpdateMonitor, public CallLog {
public:
    bool startWebScan(WebUpdateTriggerType trigger, WebSearchType type) override {
        record("web scan " + std::to_string(trigger) + " " + std::to_string(type));
        running = true;
        return true;
    }
    void stopWebScan() override {
        record("web stop");
        running = false;
    }
    bool isWebScanInProgress() const override { return running.load(); }
    bool isAnyWebUpdateServerAvailable() const override { return true; }
    bool isWebAutoUpdateSuccess() const override { return false; }
    void clearWebAutoUpdateSuccessFlag() override { record("clear flag"); }

    std::atomic<bool> running{false};
};

// Two tuners and a service list; no selection (there is no SDT hub).
class ListSetTop : public TestSetTop {
public:
    explicit ListSetTop(std::vector<AnyTuner*> tuners) : TestSetTop(tuners) { list.initialise(); }
    ServiceList* serviceList() override { return &list; }
    CommonServiceList list{0x9000};
};

class Flag : public AnyTimeoutHandler {
public:
    void timeout(int) override { reached = true; }
    std::atomic<bool> reached{false};
};

MultiLanguageString description(const char* language, const char* text) {
    MultiLanguageString string;
    string.initialise(reinterpret_cast<const unsigned char*>(text), static_cast<unsigned>(std::string(text).size()),
                      reinterpret_cast<const unsigned char*>(language));
    return string;
}

class UpdateControl : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QuoltTimerInitialise()); }
    void TearDown() override {
        if (task != nullptr) {
            task->getUpdateFinderPublisher()->deregisterListener(&listener);
            task->getWebUpdateFinderPublisher()->deregisterListener(&listener);
        }
        facade.reset();
        task.reset();
        QuoltTimerTerminate();
    }

    void start(bool withMonitors) {
        ControlTaskCollaborators collaborators;
        collaborators.timeKeeper = &timeKeeper;
        collaborators.eitCacheController = &eit;
        collaborators.nitHub = &nitHub;
        if (withMonitors) {
            collaborators.updateMonitor = &monitor;
            collaborators.webUpdateMonitor = &webMonitor;
        }
        task.reset(new IVRAControlTask(setTop, collaborators));
        ASSERT_TRUE(task->initialise());
        facade.reset(new IVRAControlInterface(*task));
        task->getUpdateFinderPublisher()->registerListener(&listener);
        task->getWebUpdateFinderPublisher()->registerListener(&listener);
    }
    // Waits until the task thread has handled everything posted so far.
    void flush() {
        Flag flag;
        ASSERT_TRUE(task->postMessage(new TimeoutWithHandlerMessage(-1, &flag)));
        ASSERT_TRUE(eventually([&] { return flag.reached.load(); }));
    }
    void handle(AnyMessage* message) {
        ASSERT_TRUE(task->postMessage(message));
        flush();
    }

    TestTuner tuner0{0};
    TestTuner tuner1{1};
    ListSetTop setTop{{&tuner0, &tuner1}};
    IdleFilterBank bank;
    NITHub nitHub{bank};
    TestTimeKeeper timeKeeper;
    TestEITCacheController eit;
    RecordingUpdateMonitor monitor;
    RecordingWebUpdateMonitor webMonitor;
    EventLog log;
    FinderListener listener{log};
    std::unique_ptr<IVRAControlTask> task;
    std::unique_ptr<IVRAControlInterface> facade;
};

}  // namespace

// An update a server announced (message 41) reaches the internet update monitor publisher, and
// only that one, with its identifiers, its texts and its download type as the permission hint
// (0, 1 and 2 keep their number, any other becomes 0).
TEST_F(UpdateControl, AnAnnouncedInternetUpdateReachesTheWebUpdateMonitorPublisher) {
    start(false);
    EventLog heard;
    AnnouncementListener announcements(heard);
    task->getWebUpdateMonitorPublisher()->registerListener(&announcements);
    task->getUpdateMonitorPublisher()->registerListener(&announcements);
    struct Row {
        int downloadType;
        int hint;
    };
    for (const Row& row : {Row{0, 0}, Row{1, 1}, Row{2, 2}, Row{3, 0}, Row{-1, 0}}) {
        handle(new WebUpdateMonitorMessage(5, 0x0009E5, 298, row.downloadType,
                                           {description("eng", "Faster guide"), description("wel", "Canllaw cyflymach")}));
        EXPECT_EQ(std::vector<std::string>{"web 5 2533 0 0 0 298 hint " + std::to_string(row.hint) +
                                           " eng:Faster guide wel:Canllaw cyflymach"},
                  heard.take())
            << "download type " << row.downloadType;
    }
    handle(new WebUpdateMonitorMessage(5, 1, 2, 1, {}));
    EXPECT_EQ(std::vector<std::string>{"web 5 1 0 0 0 2 hint 1"}, heard.take());
    EXPECT_TRUE(log.take().empty()) << "no finder event";
    task->getWebUpdateMonitorPublisher()->deregisterListener(&announcements);
    task->getUpdateMonitorPublisher()->deregisterListener(&announcements);
}

// The request of an internet search reports its names to the notify hook as the control API's
// operations do: the facade's call, the message made, and its getters read on the task thread.
TEST_F(UpdateControl, AnInternetSearchRequestReportsItsNames) {
    start(true);
    {
        std::lock_guard<std::mutex> guard(s_reportsLock);
        s_reports.clear();
    }
    quolt::app_notify.setNotifyFunction(recordReport);
    ASSERT_TRUE(facade->searchForWebUpdate(static_cast<WebUpdateTriggerType>(3), static_cast<WebSearchType>(1)));
    flush();
    quolt::app_notify.setNotifyFunction(nullptr);
    EXPECT_EQ(std::vector<std::string>{"web scan 3 1"}, webMonitor.calls());
    std::vector<std::string> reports;
    {
        std::lock_guard<std::mutex> guard(s_reportsLock);
        reports = s_reports;
    }
    // The names in this order, others (the task's own reports) between them; the trigger and the
    // search type are read together, in either order.
    auto at = reports.begin();
    for (const char* name : {"searchForWebUpdate", "DoWebUpdateFinderMessage", "start"}) {
        at = std::find(at, reports.end(), name);
        ASSERT_NE(reports.end(), at) << name << " not reported in order";
    }
    EXPECT_NE(reports.end(), std::find(at, reports.end(), "triggerReason"));
    EXPECT_NE(reports.end(), std::find(at, reports.end(), "searchType"));
}

// Each progress report publishes exactly one event, the first row that applies. A report both
// complete and in error (1 or 2) shows the error: a failed update is never shown as a success.
TEST_F(UpdateControl, EachProgressReportPublishesTheFirstEventThatApplies) {
    start(false);
    struct Row {
        const char* name;
        int searched;
        int loaded;
        bool complete;
        int error;
        bool descriptions;
        const char* event;
    };
    const Row rows[] = {
        {"complete", 100, 100, true, 0, false, "complete"},
        {"complete but not authenticated", 100, 100, true, 1, false, "authentication error"},
        {"complete but not written", 100, 100, true, 2, false, "write error"},
        {"authentication error", 40, 10, false, 1, false, "authentication error"},
        {"write error", 40, 10, false, 2, false, "write error"},
        {"loading", 100, 35, false, 0, false, "loading 35"},
        {"descriptions found, nothing loaded", 60, 0, false, 0, true, "loading 0"},
        {"loading with an unnamed error", 70, 20, false, 7, false, "loading 20"},
        {"unnamed error, nothing loaded", 70, 0, false, 7, false, "write error"},
        {"complete with an unnamed error", 100, 100, true, 7, false, "complete"},
        {"finding", 45, 0, false, 0, false, "finding 45"},
        {"nothing found", 100, 0, false, 0, false, "finding 100"},
    };
    for (const Row& row : rows) {
        for (bool web : {false, true}) {
            task->clearUpdateInformation();
            task->clearWebUpdateInformation();
            std::vector<MultiLanguageString> texts;
            if (row.descriptions) texts.push_back(description("eng", "New software"));
            if (web) {
                handle(new WebUpdateFinderMessage(row.searched, row.loaded, 300, row.complete, row.error, texts));
            } else {
                handle(new UpdateFinderMessage(row.searched, row.loaded, 300, row.complete, row.error, texts));
            }
            std::string expected = std::string(web ? "web " : "") + row.event;
            EXPECT_EQ(std::vector<std::string>{expected}, log.take()) << row.name << (web ? " (internet)" : " (over air)");
        }
    }
}

// Without an update monitor of the collaborators the task makes its own, which begins no search
// while the receiver runs no DSM-CC engine (the over-air download engine needs it). A search request still runs its steps on
// the task thread: the tuner's idle processing stops, the update information is cleared; the
// search that cannot begin is reported as finding at 100 % so that the UI closes its progress,
// and the tuner is free again.
TEST_F(UpdateControl, WithoutAMonitorASearchRunsItsStepsAndStartsNoScan) {
    start(false);
    handle(new UpdateFinderMessage(50, 0, 301, false, 0, {description("eng", "Old news")}));
    log.take();
    ASSERT_EQ(1u, facade->getUpdateDescriptionCount());
    eit.taken();

    EXPECT_FALSE(facade->searchForUpdate(2, false)) << "no third tuner";
    ASSERT_TRUE(facade->searchForUpdate(1, true));
    flush();
    EXPECT_EQ(std::vector<std::string>{"finding 100"}, log.take());
    EXPECT_EQ(0u, facade->getUpdateDescriptionCount());
    std::vector<std::pair<bool, int>> idle = eit.taken();
    ASSERT_FALSE(idle.empty());
    EXPECT_EQ(std::make_pair(false, 1), idle.front());
    EXPECT_EQ(std::make_pair(true, 1), idle.back()) << "no search holds the tuner";
    EXPECT_FALSE(facade->isOadScanInProgress(1));
    EXPECT_FALSE(facade->stopSearchForUpdate());

    ASSERT_TRUE(facade->searchForWebUpdate(static_cast<WebUpdateTriggerType>(1), static_cast<WebSearchType>(0)));
    // The search of no server posts its end while the start is handled, so behind the first
    // flush's marker; the second flush waits for that end too.
    flush();
    flush();
    EXPECT_EQ(std::vector<std::string>{"web finding 100"}, log.take());
    EXPECT_FALSE(facade->isWebScanInProgress());
    EXPECT_FALSE(facade->stopSearchForWebUpdate());
}

// With a monitor: the task watches tuner 0 from its start; a search runs on its tuner, which
// stays busy, and a second search is refused; the found update is readable while the search
// runs; a report of 100 % searched ends the search and monitoring starts again.
TEST_F(UpdateControl, ASearchHoldsItsTunerAndItsFindingsUntilItEnds) {
    start(true);
    EXPECT_EQ(std::vector<std::string>{"monitor tuner 0"}, monitor.calls());
    eit.taken();

    ASSERT_TRUE(facade->searchForUpdate(1, false));
    flush();
    EXPECT_EQ(std::vector<std::string>{"scan tuner 1 index 1 pid 8192"}, monitor.calls());
    EXPECT_TRUE(log.take().empty()) << "the monitor reports the progress";
    EXPECT_TRUE(facade->isOadScanInProgress(1));
    EXPECT_FALSE(facade->isOadScanInProgress(0));
    for (const std::pair<bool, int>& call : eit.taken()) EXPECT_FALSE(call.first && call.second == 1) << "tuner 1 offered while searched";
    EXPECT_FALSE(facade->searchForUpdate(0, false));
    EXPECT_FALSE(facade->searchForWebUpdate(WEB_UPDATE_TRIGGER_MENU, static_cast<WebSearchType>(0)));

    LanguageCode language;
    UString text;
    int version = 0;
    EXPECT_FALSE(facade->getUpdateSoftwareVersion(version)) << "nothing found yet";
    handle(new UpdateFinderMessage(60, 0, 302, false, 0, {description("eng", "New guide"), description("wel", "Canllaw newydd")}));
    EXPECT_EQ(std::vector<std::string>{"loading 0"}, log.take());
    ASSERT_EQ(2u, facade->getUpdateDescriptionCount());
    ASSERT_TRUE(facade->getUpdateDescription(1, language, text));
    EXPECT_STREQ("wel", language.charArray());
    EXPECT_STREQ("Canllaw newydd", text.charArray());
    EXPECT_FALSE(facade->getUpdateDescription(2, language, text));
    ASSERT_TRUE(facade->getUpdateSoftwareVersion(version));
    EXPECT_EQ(302, version);

    handle(new UpdateFinderMessage(100, 0, 0, false, 0));
    EXPECT_EQ(std::vector<std::string>{"loading 0"}, log.take()) << "descriptions are stored";
    EXPECT_EQ((std::vector<std::string>{"stop", "monitor tuner 0"}), monitor.calls());
    EXPECT_FALSE(facade->isOadScanInProgress(1));
    EXPECT_FALSE(facade->getUpdateDescription(0, language, text)) << "readable only while the search runs";
    EXPECT_FALSE(facade->getUpdateSoftwareVersion(version));
    std::vector<std::pair<bool, int>> idle = eit.taken();
    EXPECT_NE(idle.end(), std::find(idle.begin(), idle.end(), std::make_pair(true, 1))) << "tuner 1 is free again";
}

TEST_F(UpdateControl, AStopEndsTheSearchAndARefusedStartIsFindingAtHundred) {
    start(true);
    monitor.calls();
    ASSERT_TRUE(facade->searchForUpdate(0, false));
    flush();
    monitor.calls();
    ASSERT_TRUE(facade->stopSearchForUpdate());
    flush();
    EXPECT_EQ((std::vector<std::string>{"stop", "monitor tuner 0"}), monitor.calls());
    EXPECT_FALSE(facade->stopSearchForUpdate());

    monitor.refuse = true;
    ASSERT_TRUE(facade->searchForUpdate(1, false));
    flush();
    EXPECT_EQ(std::vector<std::string>{"scan tuner 1 index 1 pid 8192"}, monitor.calls());
    EXPECT_EQ(std::vector<std::string>{"finding 100"}, log.take());
}

// The UI may stop a search at once, before the task has taken the start: the stop is not lost,
// the search starts and ends, and a second start is refused meanwhile.
TEST_F(UpdateControl, AStopAskedBeforeTheTaskTookTheStartEndsTheSearch) {
    start(true);
    monitor.calls();
    ASSERT_TRUE(facade->searchForUpdate(1, false));
    EXPECT_FALSE(facade->searchForUpdate(0, false)) << "a start is already on its way";
    ASSERT_TRUE(facade->stopSearchForUpdate());
    flush();
    EXPECT_EQ((std::vector<std::string>{"scan tuner 1 index 1 pid 8192", "stop", "monitor tuner 0"}), monitor.calls());
    EXPECT_FALSE(facade->isOadScanInProgress(1));
    EXPECT_FALSE(facade->stopSearchForUpdate());
    ASSERT_TRUE(facade->searchForUpdate(0, false)) << "the next search may start";
    flush();
    EXPECT_TRUE(facade->isOadScanInProgress(0));
}

// An internet search: a second request is refused; one from the menu (trigger 2) also stops the
// running search. Over-air and internet searches exclude each other.
TEST_F(UpdateControl, AMenuRequestStopsARunningInternetSearch) {
    start(true);
    monitor.calls();
    ASSERT_TRUE(facade->searchForWebUpdate(static_cast<WebUpdateTriggerType>(1), static_cast<WebSearchType>(3)));
    flush();
    EXPECT_EQ(std::vector<std::string>{"web scan 1 3"}, webMonitor.calls());
    EXPECT_TRUE(facade->isWebScanInProgress());
    EXPECT_FALSE(facade->searchForUpdate(0, false));

    EXPECT_FALSE(facade->searchForWebUpdate(static_cast<WebUpdateTriggerType>(1), static_cast<WebSearchType>(0)));
    flush();
    EXPECT_TRUE(webMonitor.calls().empty());
    EXPECT_FALSE(facade->searchForWebUpdate(WEB_UPDATE_TRIGGER_MENU, static_cast<WebSearchType>(0)));
    flush();
    EXPECT_EQ(std::vector<std::string>{"web stop"}, webMonitor.calls());
    EXPECT_TRUE(monitor.calls().empty());

    // A completed internet update ends its search.
    ASSERT_TRUE(facade->searchForWebUpdate(static_cast<WebUpdateTriggerType>(0), static_cast<WebSearchType>(0)));
    flush();
    webMonitor.calls();
    handle(new WebUpdateFinderMessage(100, 100, 303, true, 0, {description("eng", "Web update")}));
    EXPECT_EQ(std::vector<std::string>{"web complete"}, log.take());
    EXPECT_EQ(std::vector<std::string>{"web stop"}, webMonitor.calls());
    facade->clearWebAutoUpdateSuccessFlag();
    EXPECT_EQ(std::vector<std::string>{"clear flag"}, webMonitor.calls());
}

// Activation hands the written image to the porting layer, which writes it to the image
// partition and sets the flag the boot loader reads; without an image it fails.
TEST_F(UpdateControl, ActivationWritesTheImageThroughThePortingLayer) {
    start(false);
    const char* path = getenv("PATH");
    std::string oldPath = path != nullptr ? path : "/usr/bin:/bin";
    setenv("PATH", (std::string(QUOLT_STANDIN_TOOLS) + ":" + oldPath).c_str(), 1);
    ASSERT_TRUE(plat_add_flash_image(1, "kernel", 0x10000));
    ASSERT_TRUE(plat_add_flash_image(3, "oadflag", 0x20000));

    EXPECT_FALSE(facade->activateUpdate()) << "nothing written";
    std::string image(3000, '\0');
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i % 251);
    ASSERT_EQ(1, ZAZ_WriteSoftwareToFlash(reinterpret_cast<const uint8_t*>(image.data()), static_cast<uint32_t>(image.size()), 0, 1));
    EXPECT_TRUE(facade->activateUpdate());
    setenv("PATH", oldPath.c_str(), 1);

    std::ifstream flash(quoltRootPath("/dev/mtd1"), std::ios::binary);
    std::string written((std::istreambuf_iterator<char>(flash)), std::istreambuf_iterator<char>());
    EXPECT_EQ(image, written.substr(0, image.size()));
    std::ifstream flag(quoltRootPath("/dev/mtd3"), std::ios::binary);
    EXPECT_EQ('\x55', flag.get());
}

// The versions; the upgrader from removable storage is made by the first search, and a search of
// a folder without images finds nothing.
TEST_F(UpdateControl, VersionsAndTheUpgraderMadeByTheFirstSearch) {
    start(false);
    IVRASoftwareVersionInfo info;
    ASSERT_TRUE(facade->getSoftwareVersionInfo(info));
    EXPECT_EQ(1, info.first);
    EXPECT_EQ(29, info.second);
    EXPECT_EQ(ZAZ_SoftwareVersion(), info.softwareVersion);
    EXPECT_FALSE(info.buildId.isEmpty());
    unsigned char postfix = 0;
    ASSERT_TRUE(facade->getSoftwareVersionPostfix(postfix));
    EXPECT_EQ(' ', postfix);
    bool found = true;
    long result = 0;
    unsigned percent = 0;
    EXPECT_FALSE(facade->cancelUpgradeSoftwareOperation());
    EXPECT_FALSE(facade->stopUpgradeSoftwareOperation());
    EXPECT_FALSE(facade->searchForSoftwareUpgrade("/mnt/usb0", 0, "image.bin", nullptr, &result));
    EXPECT_FALSE(facade->searchForSoftwareUpgrade("/mnt/usb0", 0, "image.bin", &found, &result));
    EXPECT_FALSE(facade->upgradeSoftware(&percent));
    EXPECT_TRUE(facade->cancelUpgradeSoftwareOperation());
    EXPECT_TRUE(facade->stopUpgradeSoftwareOperation());
}

// The task's own over-air update monitor watches tuner 0: an update the DSM-CC sessions announce
// on its locked multiplex becomes message 15 and reaches the update monitor publisher with the
// receiver's OUI, the version, the permission hint and the texts.
TEST_F(UpdateControl, AnUpdateAnnouncedOnTheWatchedMultiplexReachesTheUpdateMonitorPublisher) {
    start(false);
    EventLog heard;
    AnnouncementListener announcements(heard);
    task->getUpdateMonitorPublisher()->registerListener(&announcements);
    UpdateMonitor* watching = nullptr;
    for (AnyTunerObserver* observer : tuner0.observers) {
        if (UpdateMonitor* m = dynamic_cast<UpdateMonitor*>(observer)) watching = m;
    }
    ASSERT_NE(nullptr, watching) << "the task's monitor watches tuner 0";
    const char text[] = "New menus";
    DIRU_SoftwareUpdateMessageText texts[1] = {};
    std::memcpy(texts[0].language, "eng", 4);
    texts[0].length = sizeof text - 1;
    texts[0].text = reinterpret_cast<const unsigned char*>(text);
    watching->lockSucceeded(TransportStreamAddress(25, ZAZ_NETWORK_TERRESTRIAL), VectorRazidud_uint8(), tuner0);
    DIRU_SoftwareUpdateDetected(1, 2, 301, 1, texts, 0, nullptr);  // another tuner: not watched
    DIRU_SoftwareUpdateDetected(0, 2, 301, 1, texts, 0, nullptr);
    flush();
    EXPECT_EQ(std::vector<std::string>{"air 1 " + std::to_string(ZAZ_SoftwareUpdateGetOUI()) + " 0 0 0 301 hint 2 eng:New menus"},
              heard.take());
    task->getUpdateMonitorPublisher()->deregisterListener(&announcements);
}

}  // namespace updatecontroltest

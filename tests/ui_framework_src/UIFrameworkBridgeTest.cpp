// The bridge between the middleware and the UI: events of the control task's real publishers (and
// the calls of the HbbTV glue) become UI messages for the target that asked or for the
// application; the UI's requests register on demand and reach the control facade; nothing it does
// waits for the UI thread while a publisher's mutex is held.
#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRAControlTask.h"
#include "ivra/publishers/MediaPlayerPublisher.h"
#include "ivra/publishers/MHEGAvailabilityPublisher.h"
#include "ivra/publishers/NowNextUpdatePublisher.h"
#include "ivra/publishers/RemovableDeviceStatePublisher.h"
#include "ivra/publishers/ScanPublisher.h"
#include "ivra/publishers/ServiceStatusPublisher.h"
#include "ivra/AnyDlnaStack.h"
#include "ivra/publishers/DlnaPublisher.h"
#include "ivra/publishers/TransportStreamMessagePublisher.h"
#include "ivra/publishers/TuningUpdatePublisher.h"
#include "ivra/publishers/UpdateFinderPublisher.h"
#include "ivra/publishers/VideoEventPublisher.h"
#include "ivra/relatedcontent/TrailerBookingPublisher.h"
#include "slx/core/TransportStreamAddress.h"
#include "slx/servicelist/ChannelServices.h"
#include "slx/servicelist/RFChannelDetails.h"
#include "slx/tables/RelatedContent.h"
#include "tests/ui_framework_src/UIFrameworkTestSupport.h"
#include "ui_framework_src/UIAudioFilePlaybackCompleteMessage.h"
#include "ui_framework_src/UIChannelScanMessage.h"
#include "ui_framework_src/UIDlnaDiscoveryMessage.h"
#include "ui_framework_src/UIFrameworkControlInterface.h"
#include "ui_framework_src/UIHbbtvAppChannelChangeMessage.h"
#include "ui_framework_src/UIHbbtvAppCreatedMessage.h"
#include "ui_framework_src/UIHbbtvAppPvrMessage.h"
#include "ui_framework_src/UIIPSettingsMessage.h"
#include "ui_framework_src/UIImageDecodedNotificationMessage.h"
#include "ui_framework_src/UIInternetStatusMessage.h"
#include "ui_framework_src/UIMHEGAvailabilityMessage.h"
#include "ui_framework_src/UIMediaFileDetailsMessage.h"
#include "ui_framework_src/UIRemovableDeviceStateMessage.h"
#include "ui_framework_src/UIServiceEventUpdateMessage.h"
#include "ui_framework_src/UIServiceInfoUpdateMessage.h"
#include "ui_framework_src/UIServiceStatusMessage.h"
#include "ui_framework_src/UITestMenuUpdateMessage.h"
#include "ui_framework_src/UITrailerBookingMessage.h"
#include "ui_framework_src/UITransportStreamMessage.h"
#include "ui_framework_src/UIUpdateFinderMessage.h"
#include "ui_framework_src/UIUsbMouseDetectedMessage.h"
#include "ui_framework_src/UIVideoDecodingErrorMessage.h"
#include "ui_framework_src/UIWebUpdateFinderMessage.h"
#include "ivra/IPParams.h"
#include "ivra/IVRAIPSettingsChangerInterface.h"
#include "ivra/IVRATestMenu.h"
#include "ivra/InternetParams.h"
#include "ivra/publishers/InternetMonitorEventsPublisher.h"
#include "porting/system/zaz_test_menu.h"
#include "tests/support/TempRoot.h"
#include "ui_framework_src/AnyUIHbbTvListener.h"
#include "ui_framework_src/UIHbbtvTextEntryMessage.h"
#include "utilities/AppNotify.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace uiframeworkbridgetest {

using uiframeworktestsupport::ControlFacade;
using uiframeworktestsupport::CountingKeyResult;
using uiframeworktestsupport::kLongWaitMs;
using uiframeworktestsupport::RecordingClient;
using uiframeworktestsupport::TestApp;

// What a message carries, as one line: type, then the payload fields the bridge fills.
std::string describe(const UIAnyMessage& m) {
    std::ostringstream out;
    out << std::hex << "0x" << m.type() << std::dec;
    if (auto* s = dynamic_cast<const UIChannelScanMessage*>(&m)) {
        out << " r" << s->reason() << " ch" << s->channel().channelNumber() << " n" << s->numberOfServices();
        for (int i = 0; i < s->numberOfServices(); ++i) out << (i == 0 ? "[" : ",") << s->handle(i) << (i + 1 == s->numberOfServices() ? "]" : "");
        out << " p" << s->percentage();
    } else if (auto* s = dynamic_cast<const UIServiceStatusMessage*>(&m)) {
        out << " s" << s->serviceHandle() << " a" << s->actualServiceHandle() << " t" << s->tunerDeviceId() << " attr" << s->id();
    } else if (auto* s = dynamic_cast<const UIMHEGAvailabilityMessage*>(&m)) {
        out << " s" << s->serviceHandle() << " t" << s->tunerDeviceId() << " " << s->isAvailable();
    } else if (auto* s = dynamic_cast<const UIUpdateFinderMessage*>(&m)) {
        out << " st" << s->state() << " p" << s->progressPercentage();
    } else if (auto* s = dynamic_cast<const UIWebUpdateFinderMessage*>(&m)) {
        out << " st" << s->state() << " p" << s->progressPercentage();
    } else if (auto* s = dynamic_cast<const UIServiceEventUpdateMessage*>(&m)) {
        out << " s" << s->serviceHandle() << " e" << s->eventType();
    } else if (auto* s = dynamic_cast<const UIRemovableDeviceStateMessage*>(&m)) {
        out << " st" << s->state() << " " << s->name() << " f" << s->file_system_type();
    } else if (auto* s = dynamic_cast<const UITransportStreamMessage*>(&m)) {
        out << " st" << s->status();
    } else if (auto* s = dynamic_cast<const UIImageDecodedNotificationMessage*>(&m)) {
        out << " res" << s->result() << " " << s->imagePath().charArray();
    } else if (auto* s = dynamic_cast<const UIHbbtvAppChannelChangeMessage*>(&m)) {
        out << " ch" << s->getTargetChannel();
    } else if (auto* s = dynamic_cast<const UIHbbtvAppPvrMessage*>(&m)) {
        out << " op" << s->getTargetOperation();
    } else if (auto* s = dynamic_cast<const UIHbbtvAppCreatedMessage*>(&m)) {
        out << " " << s->getUrl().charArray() << " app" << s->getAppType();
    } else if (auto* s = dynamic_cast<const UITestMenuUpdateMessage*>(&m)) {
        out << " act" << s->action() << " i" << s->index() << " p" << s->param();
    } else if (auto* s = dynamic_cast<const UITrailerBookingMessage*>(&m)) {
        out << " " << s->relatedContent().uri().charArray();
    } else if (auto* s = dynamic_cast<const UIMediaFileDetailsMessage*>(&m)) {
        out << " d" << s->getFileDetails().duration();
    } else if (auto* s = dynamic_cast<const UIServiceInfoUpdateMessage*>(&m)) {
        out << " t" << s->tunerDeviceId() << " d" << int(s->decoderSet()) << " v" << s->videoComponent() << " pcr" << s->pcrComponent();
        for (const MultiLanguageComponent* c : {&s->audioComponent(), &s->subtitlesComponent(), &s->teletextComponent()}) {
            out << " [";
            for (unsigned i = 0; i < c->numberOfEntries(); ++i) out << (i ? "," : "") << c->pid(i) << c->language(i).charArray();
            out << "]";
        }
    } else if (auto* s = dynamic_cast<const UIHbbtvTextEntryMessage*>(&m)) {
        out << " e" << s->entryType() << " " << s->text().charArray() << " max" << s->maxLength();
    }
    return out.str();
}

// The lines every receiver logged ("receiver: description"), in order of arrival.
class Log {
public:
    void add(const std::string& line) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_lines.push_back(line);
    }
    // Waits until a line contains marker, then returns and forgets every line up to it, the
    // marker's line left out.
    std::vector<std::string> takeUntil(const std::string& marker) {
        std::vector<std::string> taken;
        bool found = testsupport::waitFor(
            [&] {
                std::lock_guard<std::mutex> guard(m_lock);
                for (auto& l : m_lines) if (l.find(marker) != std::string::npos) return true;
                return false;
            },
            kLongWaitMs);
        EXPECT_TRUE(found) << "marker " << marker;
        std::lock_guard<std::mutex> guard(m_lock);
        while (!m_lines.empty()) {
            std::string line = m_lines.front();
            m_lines.erase(m_lines.begin());
            if (line.find(marker) != std::string::npos) break;
            taken.push_back(line);
        }
        return taken;
    }

private:
    std::mutex m_lock;
    std::vector<std::string> m_lines;
};

// A target that logs every message it receives and consumes it.
class Recorder : public UIMessageTarget {
public:
    Recorder(UIFramework& framework, std::string name, Log& log) : UIMessageTarget(framework), m_name(std::move(name)), m_log(log) {
        enableTargetSlot();
    }
    bool handleMessage(const UIAnyMessage& message) override {
        m_log.add(m_name + ": " + describe(message));
        return true;
    }
    void makeDeaf() { clearTargetSlot(); }

private:
    std::string m_name;
    Log& m_log;
};

// The application logs what reaches it, apart from quit.
class BridgeApp : public TestApp {
public:
    explicit BridgeApp(Log& log) : m_log(log) {}
    ~BridgeApp() override { exitRunningApplication(); }
    bool handleMessage(const UIAnyMessage& message) override {
        if (message.type() != 1) m_log.add("app: " + describe(message));
        return TestApp::handleMessage(message);
    }

private:
    Log& m_log;
};

// The marker posted after the events of a case: everything before it has been dispatched once it
// arrives, so a case that posts nothing shows as no line.
const char* const kMarker = "0x1019";

template <class Concrete, class Abstract>
Concrete& concrete(Abstract* publisher) {
    return *dynamic_cast<Concrete*>(publisher);
}

std::vector<std::string> gReports;
std::mutex gReportsLock;
void recordReport(const char* name) {
    std::lock_guard<std::mutex> guard(gReportsLock);
    gReports.push_back(name);
}
std::vector<std::string> takeReports() {
    std::lock_guard<std::mutex> guard(gReportsLock);
    std::vector<std::string> taken;
    taken.swap(gReports);
    return taken;
}

// The networking glue's changer as the bridge sees it: each call logged with its device, each
// answer the one the test set.
class BridgeTestChanger : public IVRAIPSettingsChangerInterface {
public:
    bool startDevice(IPDevice d) override { return note("start", d); }
    bool ipStatic(const IPParams& p) override { return note("static", p.device); }
    bool ipDynamic(IPDevice d) override { return note("dynamic", d); }
    bool ipDynamic(IPDevice d, const IPParams& p) override { return note("dynamic with", d * 10 + p.device); }
    bool ipDisable(IPDevice d) override { return note("disable", d); }
    bool stopDevice(IPDevice d) override { return note("stop", d); }
    bool isDeviceAlive(IPDevice d) override { return note("alive", d); }
    const IPParams* getIPSettings(IPDevice d) const override {
        const_cast<BridgeTestChanger*>(this)->note("settings", d);
        return &settings[d == 1 ? 1 : 0];
    }
    int getNumberOfDevices() const override { return 2; }
    bool getMACAddress(IPDevice, quolt::String&) const override { return false; }

    std::vector<std::string> take() {
        std::lock_guard<std::mutex> guard(lock);
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }
    bool answer = true;
    IPParams settings[2];

private:
    bool note(const char* what, unsigned device) {
        std::lock_guard<std::mutex> guard(lock);
        calls.push_back(std::string(what) + " " + std::to_string(device));
        return answer;
    }
    std::mutex lock;
    std::vector<std::string> calls;
};

BridgeTestChanger gBridgeChanger;

ControlTaskCollaborators bridgeCollaborators() {
    ControlTaskCollaborators collaborators;
    collaborators.ipSettingsChanger = &gBridgeChanger;
    return collaborators;
}

class Bridge : public ::testing::Test {
protected:
    void SetUp() override {
        app.setClientFaces(&client, &client);
        SolvaneUser& user = app;
        user.startApplication(&control.facade, true, nullptr);
        ASSERT_TRUE(testsupport::waitFor([this] { return app.inits.load() == 1; }, kLongWaitMs));
        ASSERT_NE(nullptr, app.framework().uiFrameworkControlInterface());
    }
    void TearDown() override {
        quolt::app_notify.setNotifyFunction(nullptr);
        app.exitApplication();
        targets.clear();
    }

    UIFrameworkControlInterface& bridge() { return *app.framework().uiFrameworkControlInterface(); }
    IVRAControlTask& task() { return control.task; }
    Recorder& target(const std::string& name) {
        targets.emplace_back(new Recorder(app.framework(), name, log));
        return *targets.back();
    }
    // Runs a request on the UI thread.
    void onUI(std::function<void()> f) { app.onUIThread(std::move(f)); }
    std::vector<std::string> settle() {
        concrete<VideoEventPublisher>(task().getVideoEventPublisher()).videoDecodingErrorEvent();
        return log.takeUntil(kMarker);
    }

    Log log;
    ControlFacade control{bridgeCollaborators()};
    RecordingClient client;
    BridgeApp app{log};
    std::vector<std::unique_ptr<Recorder>> targets;
};

ChannelServices servicesOn(int channel, std::vector<int> handles) {
    VectorOfint h;
    for (int v : handles) h.push_back(v);
    return ChannelServices(h, RFChannelDetails(channel));
}

// Every event of the table through its publisher (the HbbTV glue's calls, playbackComplete and
// the test menu's action called directly): the message's type, payload and receiver.
TEST_F(Bridge, EventsBecomeOneMessageForTheRightReceiver) {
    Recorder& scan = target("scan");
    Recorder& tuner0 = target("tuner0");
    Recorder& tuner1 = target("tuner1");
    Recorder& update = target("update");
    Recorder& web = target("web");
    Recorder& nowNext = target("nownext");
    Recorder& menu = target("menu");
    Recorder& media = target("media");
    ArrayOfRFChannelDetails none;
    onUI([&] {
        bridge().startRFChannelScan(scan.targetHandle(), none, false);
        bridge().registerForAllServiceStatusMessages(tuner0.targetHandle());
        bridge().selectService(tuner0.targetHandle(), 17, false);
        bridge().searchForUpdate(update.targetHandle(), 0, false);
        bridge().searchForWebUpdate(web.targetHandle());
        bridge().setNowNextUpdateFilter(nowNext.targetHandle(), 9);
        bridge().setTestMenuTarget(menu.targetHandle());
        bridge().registerForMediaDetailsMessages(media.targetHandle());
    });
    // The second tuner's target, set for both and then moved on the first.
    onUI([&] { bridge().registerForAllServiceStatusMessages(tuner1.targetHandle()); });
    onUI([&] { bridge().selectService(tuner0.targetHandle(), 17, false); });
    ASSERT_EQ(0, task().getSelectedTuner());

    ScanPublisher& scans = concrete<ScanPublisher>(task().getScanPublisher());
    ServiceStatusPublisher& status = concrete<ServiceStatusPublisher>(task().getServiceStatusPublisher());
    UpdateFinderPublisher& updates = concrete<UpdateFinderPublisher>(task().getUpdateFinderPublisher());
    UpdateFinderPublisher& webUpdates = concrete<UpdateFinderPublisher>(task().getWebUpdateFinderPublisher());
    VideoEventPublisher& video = concrete<VideoEventPublisher>(task().getVideoEventPublisher());
    RemovableDeviceStatePublisher& devices = concrete<RemovableDeviceStatePublisher>(task().getRemovableDeviceStatePublisher());
    TransportStreamMessagePublisher& streams = concrete<TransportStreamMessagePublisher>(task().getTransportStreamMessagePublisher());
    MHEGAvailabilityPublisher& mheg = concrete<MHEGAvailabilityPublisher>(task().getMHEGAvailabilityPublisher());
    NowNextUpdatePublisher& nn = concrete<NowNextUpdatePublisher>(task().getNowNextUpdatePublisher());
    MediaPlayerPublisher& player = *task().getMediaPlayerPublisher();
    ChannelServices found = servicesOn(22, {5, 6});
    MediaFileDetails details;
    details.setDuration(93);
    ZAZ_TestMenuActionData actionData{3, 4};
    TransportStreamAddress address;
    MultiLanguageComponent audio, subtitles, teletext;
    audio.allocateComponentData(2);
    audio.addComponentEntry(0x101, LanguageCode("eng"), 3, false, ISO639_AUDIO_UNDEFINED);
    audio.addComponentEntry(0x102, LanguageCode("fre"), 3, false, ISO639_AUDIO_UNDEFINED);
    subtitles.allocateComponentData(1);
    subtitles.addComponentEntry(0x201, LanguageCode("ger"), 6, false, ISO639_AUDIO_UNDEFINED);

    struct Case {
        const char* name;
        std::function<void()> fire;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"channel started", [&] { scans.scanChannelStarted(RFChannelDetails(21)); }, {"scan: 0x1011 r0 ch21 n0 p0"}},
        {"channel finished", [&] { scans.scanChannelFinished(found, true); }, {"scan: 0x1011 r1 ch22 n2[5,6] p0"}},
        {"scan aborted", [&] { scans.scanAborted(); }, {"scan: 0x1011 r4 ch-1 n0 p0"}},
        {"scan finished", [&] { scans.scanFinished(); }, {"scan: 0x1011 r2 ch-1 n0 p0"}},
        {"scan failed", [&] { scans.scanFailed(); }, {"scan: 0x1011 r3 ch-1 n0 p0"}},
        {"tuning updated goes to the application", [&] { concrete<TuningUpdatePublisher>(task().getTuningUpdatePublisher()).tuningUpdated(0, found); },
         {"app: 0x1011 r5 ch22 n2[5,6] p0"}},
        {"status of tuner 0", [&] { status.serviceStatus(17, 18, 0, DECODER_SET_MAIN, static_cast<IVRAServiceStatus>(0)); },
         {"tuner0: 0x100b s17 a18 t0 attr1"}},
        {"status of tuner 1", [&] { status.serviceStatus(17, 17, 1, DECODER_SET_MAIN, static_cast<IVRAServiceStatus>(7)); },
         {"tuner1: 0x100b s17 a17 t1 attr0"}},
        {"status 6 posts nothing", [&] { status.serviceStatus(17, 17, 0, DECODER_SET_MAIN, static_cast<IVRAServiceStatus>(6)); }, {}},
        {"status 14 posts nothing", [&] { status.serviceStatus(17, 17, 0, DECODER_SET_MAIN, static_cast<IVRAServiceStatus>(14)); }, {}},
        {"a tuner past the targets goes to the application",
         [&] { status.serviceStatus(17, 17, 2, DECODER_SET_MAIN, static_cast<IVRAServiceStatus>(1)); }, {"app: 0x100b s17 a17 t2 attr2"}},
        {"negative tuner", [&] { mheg.mhegAvailability(17, -1, DECODER_SET_MAIN, true); }, {"app: 0x1020 s17 t-1 1"}},
        {"MHEG of tuner 1", [&] { mheg.mhegAvailability(17, 1, DECODER_SET_MAIN, true); }, {"tuner1: 0x1020 s17 t1 1"}},
        {"update finding", [&] { updates.updateFinding(40); }, {"update: 0x1001 st0 p40"}},
        {"update write error", [&] { updates.updateWriteError(); }, {"update: 0x1001 st4 p0"}},
        {"web update loading", [&] { webUpdates.webUpdateLoading(30); }, {"web: 0x1043 st1 p30"}},
        {"web update complete", [&] { webUpdates.webUpdateComplete(); }, {"web: 0x1043 st2 p0"}},
        {"now/next of another service", [&] { nn.nowNextUpdated(7, static_cast<IVRAEventType>(0)); }, {}},
        {"now/next of the filtered service", [&] { nn.nowNextUpdated(9, static_cast<IVRAEventType>(1)); }, {"nownext: 0x1012 s9 e1"}},
        {"video showing", [&] { video.videoShowingEvent(true); }, {"app: 0x1014"}},
        {"video stopped", [&] { video.videoDecodingStoppedEvent(); }, {"app: 0x101b"}},
        {"disconnection carries format 4",
         [&] { devices.deviceDisconnected("usb1", 1, static_cast<RemovableDeviceType>(0)); }, {"app: 0x1024 st2 usb1 f4"}},
        {"read-write connection",
         [&] { devices.deviceConnectedReadWrite("usb2", 2, static_cast<RemovableDeviceType>(0), static_cast<FileSystemFormatType>(1)); },
         {"app: 0x1024 st1 usb2 f1"}},
        {"lost lock", [&] { streams.transportStreamLostLock(address); }, {"app: 0x1072 st2"}},
        {"media details while wanted", [&] { player.mediaFileDetails(details); }, {"media: 0x1042 d93"}},
        {"playback complete", [&] { bridge().playbackComplete(); }, {"app: 0x1025"}},
        // The service info of a decoder path: the stream type is not carried, the components are
        // the message's own copies.
        {"service info",
         [&] { task().getServiceInfoUpdatePublisher()->serviceInfoUpdate(1, DECODER_SET_MAIN, 0x100, 2, 0x1ff, audio, subtitles, teletext); },
         {"app: 0x1022 t1 d0 v256 pcr511 [257eng,258fre] [513ger] []"}},
        {"test menu action", [&] { bridge().menuExecuteAction(2, &actionData); }, {"menu: 0x106e act2 i3 p4"}},
        {"HbbTV next channel", [&] { bridge().hbbtvSelectNextChannel(); }, {"app: 0x1059 ch-2"}},
        {"HbbTV channel", [&] { bridge().hbbtvSelectChannel(55); }, {"app: 0x1059 ch55"}},
        {"HbbTV record now", [&] { bridge().hbbtvRecordNow(5); }, {"app: 0x1061 op5"}},
        {"HbbTV pause", [&] { bridge().hbbtvPause(); }, {"app: 0x1061 op-3"}},
        {"HbbTV speed", [&] { bridge().hbbtvNotifySpeedChanged(); }, {"app: 0x1061 op-6"}},
        {"HbbTV application", [&] { bridge().hbbtvNotifyAppCreated(quolt::String("http://a/"), 3); }, {"app: 0x1054 http://a/ app3"}},
        {"ACI selection does nothing", [&] { bridge().teletextAciSelectMenuItem(2); }, {}},
        {"DVR status without a reminder", [&] { bridge().dvrStatus(nullptr, 1, 0, static_cast<DOREVO_RecordingsMode>(0), static_cast<DvrStatus>(0)); }, {}},
    };
    settle();
    for (const Case& c : cases) {
        c.fire();
        EXPECT_EQ(c.expected, settle()) << c.name;
    }
}

// Every publisher status maps as the table says; the unmapped ones post nothing.
TEST_F(Bridge, ServiceStatusesMapToAttributes) {
    Recorder& tuner = target("t");
    onUI([&] { bridge().registerForAllServiceStatusMessages(tuner.targetHandle()); });
    ServiceStatusPublisher& status = concrete<ServiceStatusPublisher>(task().getServiceStatusPublisher());
    const int attributes[] = {1, 2, 3, 4, 5, 6, -1, 0, 7, 8, 9, 10, 11, 12, -1, -1};
    for (int s = 0; s < 16; ++s) {
        status.serviceStatus(3, 3, 0, DECODER_SET_MAIN, static_cast<IVRAServiceStatus>(s));
        std::vector<std::string> expected;
        if (attributes[s] >= 0) expected.push_back("t: 0x100b s3 a3 t0 attr" + std::to_string(attributes[s]));
        EXPECT_EQ(expected, settle()) << "status " << s;
    }
}

// A target whose slot is cleared, or a request with an empty handle, sends the messages to the
// application; a message built before the target moved keeps its target.
TEST_F(Bridge, AnAbsentOrClearedTargetMeansTheApplication) {
    Recorder& a = target("a");
    UpdateFinderPublisher& updates = concrete<UpdateFinderPublisher>(task().getUpdateFinderPublisher());
    updates.updateFinding(1);
    EXPECT_EQ(std::vector<std::string>{}, settle()) << "not registered before the request";
    onUI([&] { bridge().searchForUpdate(a.targetHandle(), 0, false); });
    updates.updateFinding(2);
    EXPECT_EQ(std::vector<std::string>{"a: 0x1001 st0 p2"}, settle());
    onUI([&] { a.makeDeaf(); });
    updates.updateFinding(3);
    EXPECT_EQ(std::vector<std::string>{"app: 0x1001 st0 p3"}, settle());
    onUI([&] { bridge().searchForUpdate(CountedPointerOfUIMessageTargetPtr(), 0, false); });
    updates.updateFinding(4);
    EXPECT_EQ(std::vector<std::string>{"app: 0x1001 st0 p4"}, settle());
}

// Requests: registration on demand, the target moved, the facade called (seen through the notify
// hook).
TEST_F(Bridge, RequestsRegisterOnceMoveTheTargetAndCallTheFacade) {
    Recorder& first = target("first");
    Recorder& second = target("second");
    ScanPublisher& scans = concrete<ScanPublisher>(task().getScanPublisher());
    ArrayOfRFChannelDetails none;
    quolt::app_notify.setNotifyFunction(recordReport);
    takeReports();
    onUI([&] { bridge().startRFChannelScan(first.targetHandle(), none, false); });
    onUI([&] { bridge().startRFChannelScan(second.targetHandle(), none, false); });
    std::vector<std::string> reports = takeReports();
    EXPECT_EQ(2, std::count(reports.begin(), reports.end(), std::string("startRFChannelScan")));
    scans.scanFailed();
    EXPECT_EQ(std::vector<std::string>{"second: 0x1011 r3 ch-1 n0 p0"}, settle()) << "one registration, the new target";
    onUI([&] { bridge().scanFinishedWithPercentage(70); });
    EXPECT_EQ(std::vector<std::string>{"second: 0x1011 r2 ch-1 n0 p70"}, settle());
    bool finished = false;
    onUI([&] { finished = bridge().finishedRFChannelScan(); });
    EXPECT_TRUE(finished);
    onUI([&] { finished = bridge().finishedRFChannelScan(); });
    EXPECT_FALSE(finished) << "no registration left";
    scans.scanFailed();
    EXPECT_EQ(std::vector<std::string>{}, settle());

    // prepareService does not register for MHEG availability; selectService does.
    MHEGAvailabilityPublisher& mheg = concrete<MHEGAvailabilityPublisher>(task().getMHEGAvailabilityPublisher());
    takeReports();
    onUI([&] { bridge().prepareService(first.targetHandle(), 4); });
    mheg.mhegAvailability(4, 0, DECODER_SET_MAIN, true);
    EXPECT_EQ(std::vector<std::string>{}, settle());
    onUI([&] { bridge().selectService(first.targetHandle(), 4, false); });
    mheg.mhegAvailability(4, 0, DECODER_SET_MAIN, false);
    EXPECT_EQ(std::vector<std::string>{"first: 0x1020 s4 t0 0"}, settle());
    reports = takeReports();
    auto at = [&](const char* name) { return std::find(reports.begin(), reports.end(), std::string(name)) - reports.begin(); };
    EXPECT_LT(at("getSelectedTuner"), at("selectService")) << "the tuner is asked for first";
    EXPECT_LT(at("prepareService"), static_cast<long>(reports.size()));

    // Now/next: one entry per target with its latest service; the facade's filter follows the
    // newest entry, and cancelling the only entry leaves it alone.
    NowNextUpdatePublisher& nn = concrete<NowNextUpdatePublisher>(task().getNowNextUpdatePublisher());
    takeReports();
    onUI([&] {
        bridge().setNowNextUpdateFilter(first.targetHandle(), 5);
        bridge().setNowNextUpdateFilter(first.targetHandle(), 6);
    });
    nn.nowNextUpdated(5, static_cast<IVRAEventType>(0));
    nn.nowNextUpdated(6, static_cast<IVRAEventType>(0));
    EXPECT_EQ(std::vector<std::string>{"first: 0x1012 s6 e0"}, settle());
    reports = takeReports();
    EXPECT_EQ(2, std::count(reports.begin(), reports.end(), std::string("setNowNextUpdateFilter")));
    onUI([&] { bridge().cancelNowNextUpdateFilter(first.targetHandle()); });
    reports = takeReports();
    EXPECT_EQ(0, std::count(reports.begin(), reports.end(), std::string("setNowNextUpdateFilter")));
    nn.nowNextUpdated(6, static_cast<IVRAEventType>(0));
    EXPECT_EQ(std::vector<std::string>{}, settle());

    // The searches and forwards reach the facade.
    onUI([&] {
        bridge().searchForWebUpdate(first.targetHandle());
        bridge().stopRFChannelScan();
        bridge().isDvrEnabled();
    });
    reports = takeReports();
    for (const char* name : {"searchForWebUpdate", "stopRFChannelScan", "isDvrEnabled"})
        EXPECT_NE(reports.end(), std::find(reports.begin(), reports.end(), std::string(name))) << name;
}

// Internet status messages stop at once when deregistered and start again with the new target.
TEST_F(Bridge, InternetStatusFollowsItsWantedFlag) {
    Recorder& a = target("a");
    Recorder& b = target("b");
    InternetParams params;
    bridge().internetStatusUpdatedEvent(params);
    EXPECT_EQ(std::vector<std::string>{}, settle());
    onUI([&] { bridge().registerForInternetStatusMessages(a.targetHandle()); });
    bridge().internetStatusUpdatedEvent(params);
    EXPECT_EQ(std::vector<std::string>{"a: 0x103c"}, settle());
    onUI([&] { bridge().deregisterFromInternetStatusMessages(a.targetHandle()); });
    bridge().internetStatusUpdatedEvent(params);
    EXPECT_EQ(std::vector<std::string>{}, settle());
    onUI([&] { bridge().registerForInternetStatusMessages(b.targetHandle()); });
    bridge().internetStatusUpdatedEvent(params);
    EXPECT_EQ(std::vector<std::string>{"b: 0x103c"}, settle());
}

// Deregistering the IP settings or USB mouse messages of one target leaves another target's in
// place; deregistering the target in place clears it.
TEST_F(Bridge, DeregistrationsClearOnlyTheirOwnTarget) {
    Recorder& a = target("a");
    Recorder& b = target("b");
    IPParams ip{};
    onUI([&] {
        bridge().registerForIPSettingsMessages(a.targetHandle());
        bridge().registerForUsbMouseMessages(a.targetHandle());
        bridge().deregisterForIPSettingsMessages(b.targetHandle());
        bridge().deregisterForUsbMouseMessages(b.targetHandle());
    });
    bridge().ipSettingsUpdated(ip);
    bridge().usbMouseDetected();
    EXPECT_EQ((std::vector<std::string>{"a: 0x103b", "a: 0x104d"}), settle());
    onUI([&] {
        bridge().deregisterForIPSettingsMessages(a.targetHandle());
        bridge().deregisterForUsbMouseMessages(a.targetHandle());
    });
    bridge().ipSettingsUpdated(ip);
    bridge().usbMouseDetected();
    EXPECT_EQ((std::vector<std::string>{"app: 0x103b", "app: 0x104d"}), settle());
}

RelatedContent booking(const char* uri) {
    return RelatedContent(UString("event"), ArrayOfRCTPromoText(), false, UString(uri), 1, 2);
}

// Trailer booking targets: each slot once, the held bookings replayed on a new target to every
// target, one message per target in registration order; the publisher registration lasts while
// the list is not empty.
TEST_F(Bridge, TrailerBookingsFanOutToEveryTargetInOrder) {
    Recorder& a = target("a");
    Recorder& b = target("b");
    Recorder& c = target("c");
    TrailerBookingPublisher& trailers = concrete<TrailerBookingPublisher>(task().getTrailerBookingPublisher());
    trailers.trailerBooking(booking("crid://one"));
    onUI([&] { bridge().registerForTrailerBookingMessages(a.targetHandle()); });
    EXPECT_EQ(std::vector<std::string>{"a: 0x106f crid://one"}, settle());
    onUI([&] { bridge().registerForTrailerBookingMessages(a.targetHandle()); });
    EXPECT_EQ(std::vector<std::string>{}, settle()) << "the same target adds nothing and replays nothing";
    onUI([&] {
        bridge().registerForTrailerBookingMessages(b.targetHandle());
        bridge().registerForTrailerBookingMessages(c.targetHandle());
    });
    settle();
    EXPECT_EQ(3u, bridge().trailerBookingTargets());
    trailers.trailerBooking(booking("crid://two"));
    EXPECT_EQ((std::vector<std::string>{"a: 0x106f crid://two", "b: 0x106f crid://two", "c: 0x106f crid://two"}), settle());
    onUI([&] { bridge().deregisterForTrailerBookingMessages(b.targetHandle()); });
    EXPECT_TRUE(bridge().isTrailerBookingRegistered());
    trailers.trailerBookingFinished();
    EXPECT_EQ((std::vector<std::string>{"a: 0x1070", "c: 0x1070"}), settle());
    onUI([&] {
        bridge().deregisterForTrailerBookingMessages(a.targetHandle());
        bridge().deregisterForTrailerBookingMessages(c.targetHandle());
    });
    EXPECT_FALSE(bridge().isTrailerBookingRegistered());
    trailers.trailerBooking(booking("crid://three"));
    EXPECT_EQ(std::vector<std::string>{}, settle());
}

// While the UI thread is busy, events beyond a full queue return at once and all arrive later, in
// order; a remote key meeting the full queue is answered "not handled" at once; a trailer replay
// from the UI thread into the full queue does not stall.
TEST_F(Bridge, NothingWaitsForTheUIThreadWhileAPublisherIsHeld) {
    Recorder& a = target("a");
    onUI([&] { bridge().searchForUpdate(a.targetHandle(), 0, false); });
    TrailerBookingPublisher& trailers = concrete<TrailerBookingPublisher>(task().getTrailerBookingPublisher());
    for (const char* uri : {"crid://1", "crid://2", "crid://3"}) trailers.trailerBooking(booking(uri));
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> busy{false};
    std::atomic<bool> replayed{false};
    app.framework().commandThread()->enqueueCommand(new FunctionCommand([&] {
        busy = true;
        released.wait();
        // The queue is full now: the replay into it must come back.
        bridge().registerForTrailerBookingMessages(a.targetHandle());
        replayed = true;
    }));
    ASSERT_TRUE(testsupport::waitFor([&] { return busy.load(); }, kLongWaitMs));
    UpdateFinderPublisher& updates = concrete<UpdateFinderPublisher>(task().getUpdateFinderPublisher());
    const int events = UIFrameworkTask::QueueCapacity + 100;
    for (int i = 0; i < events; ++i) updates.updateFinding(i);
    CountingKeyResult key;
    bridge().remoteKeyPress(ZAZ_KEY_ZERO, key);
    EXPECT_EQ(1, key.answers.load());
    EXPECT_FALSE(key.last.load());
    release.set_value();
    ASSERT_TRUE(testsupport::waitFor([&] { return replayed.load(); }, kLongWaitMs));
    std::vector<std::string> lines = settle();
    ASSERT_EQ(static_cast<size_t>(events + 3), lines.size());
    for (int i = 0; i < events; ++i) ASSERT_EQ("a: 0x1001 st0 p" + std::to_string(i), lines[i]);
    EXPECT_EQ("a: 0x106f crid://3", lines.back());
}

// The now/next list is changed on the UI thread while a publisher thread reads it (the thread
// sanitizer run shows the guard); what the churn leaves is the last entry set.
TEST_F(Bridge, NowNextListChangesWhileEventsArrive) {
    Recorder& a = target("a");
    Recorder& b = target("b");
    NowNextUpdatePublisher& nn = concrete<NowNextUpdatePublisher>(task().getNowNextUpdatePublisher());
    onUI([&] { bridge().setNowNextUpdateFilter(a.targetHandle(), -1); });
    // A bounded number of events: those meeting a full queue are kept until the UI thread reads.
    std::thread events([&] {
        for (int i = 0; i < 2000; ++i) nn.nowNextUpdated(1, static_cast<IVRAEventType>(0));
    });
    for (int i = 0; i < 200; ++i) {
        onUI([&] {
            bridge().setNowNextUpdateFilter(b.targetHandle(), -1);
            bridge().cancelNowNextUpdateFilter(b.targetHandle());
            if (i % 50 == 0) bridge().cancelNowNextUpdateFilter();
            bridge().setNowNextUpdateFilter(a.targetHandle(), -1);
        });
    }
    events.join();
    settle();
    // After the churn the list holds a's entry alone, once: one more event reaches a only.
    nn.nowNextUpdated(1, static_cast<IVRAEventType>(0));
    EXPECT_EQ(std::vector<std::string>{"a: 0x1012 s1 e0"}, settle());
}

// With the media details cleared, the bridge still leaves the media player publisher when it
// goes; the player's status keeps coming meanwhile.
TEST_F(Bridge, ClearedMediaDetailsLeaveNoListenerBehind) {
    Recorder& a = target("a");
    MediaPlayerPublisher& player = *task().getMediaPlayerPublisher();
    ASSERT_EQ(1u, player.listenerCount());
    onUI([&] { bridge().registerForMediaDetailsMessages(a.targetHandle()); });
    onUI([&] { bridge().deregisterForMediaDetailsMessages(a.targetHandle()); });
    MediaFileDetails details;
    player.mediaFileDetails(details);
    player.mediaPlayerStatusEvent(static_cast<MediaPlayerStatus>(1), static_cast<ZAZ_MediaPlayerStreamType>(0));
    EXPECT_EQ(std::vector<std::string>{"app: 0x1028"}, settle());
    app.exitApplication();
    EXPECT_EQ(nullptr, app.framework().uiFrameworkControlInterface());
    EXPECT_EQ(0u, player.listenerCount());
    // Under the address sanitizer: nothing calls the deleted bridge.
    player.mediaPlayerStatusEvent(static_cast<MediaPlayerStatus>(1), static_cast<ZAZ_MediaPlayerStreamType>(0));
}

// The HbbTV deselection waits for the UI thread's answer; a message nobody answers releases it
// when deleted.
TEST_F(Bridge, HbbtvDeselectionWaitsForItsAnswer) {
    std::thread glue([&] { bridge().hbbtvDeselectService(); });
    glue.join();
    EXPECT_EQ(std::vector<std::string>{"app: 0x1059 ch-3"}, settle());
}

// The IP settings requests reach the facade's changer with their device and parameters and
// return its answer; a facade without a changer answers false, none and 0.
TEST_F(Bridge, IPSettingsRequestsReachTheChanger) {
    gBridgeChanger.take();
    IPParams wifi{};
    wifi.device = 1;
    gBridgeChanger.settings[1].status = 7;
    struct Case {
        const char* name;
        std::function<bool()> request;
        std::string call;
    };
    const std::vector<Case> cases = {
        {"static", [&] { return bridge().staticIPSettings(wifi); }, "static 1"},
        {"dynamic", [&] { return bridge().dynamicIPSettings(IPDevice(0)); }, "dynamic 0"},
        {"dynamic with parameters", [&] { return bridge().dynamicIPSettings(IPDevice(2), wifi); }, "dynamic with 21"},
        {"disable", [&] { return bridge().disableIPDevice(1); }, "disable 1"},
    };
    for (bool answer : {true, false}) {
        gBridgeChanger.answer = answer;
        for (const Case& c : cases) {
            bool result = !answer;
            onUI([&] { result = c.request(); });
            EXPECT_EQ(answer, result) << c.name;
            EXPECT_EQ(std::vector<std::string>{c.call}, gBridgeChanger.take()) << c.name;
        }
    }
    gBridgeChanger.answer = true;
    const IPParams* settings = nullptr;
    int devices = 0;
    onUI([&] {
        settings = bridge().getIPSettings(1);
        devices = bridge().getNumberOfDevices();
    });
    ASSERT_EQ(&gBridgeChanger.settings[1], settings);
    EXPECT_EQ(7, settings->status);
    EXPECT_EQ(2, devices);

    // Without a changer.
    struct Dropping : AnyUIMessageDispatcher {
        void postMessage(AnyMessage* message, bool) override { delete message; }
    } dropping;
    ControlFacade bare;
    UIFrameworkControlInterface alone(bare.facade, dropping);
    EXPECT_FALSE(alone.staticIPSettings(wifi));
    EXPECT_FALSE(alone.dynamicIPSettings(IPDevice(0)));
    EXPECT_FALSE(alone.dynamicIPSettings(IPDevice(0), wifi));
    EXPECT_FALSE(alone.disableIPDevice(0));
    EXPECT_EQ(nullptr, alone.getIPSettings(0));
    EXPECT_EQ(0, alone.getNumberOfDevices());
}

// The control task's test menu opened through the bridge: the menu's notifications become
// messages for the target that opened it; once the application has exited, the menu is closed
// and its notifications reach nobody.
TEST_F(Bridge, TheTestMenuReportsToTheTargetThatOpenedIt) {
    TempRoot root;
    IVRATestMenu never;
    EXPECT_FALSE(never.close()) << "nothing to close before an open";
    EXPECT_EQ(nullptr, never.title());
    Recorder& menu = target("menu");
    bool opened = false;
    onUI([&] { opened = bridge().testMenuOpen(menu.targetHandle(), *task().getTestMenu()); });
    ASSERT_TRUE(opened);
    EXPECT_TRUE(task().getTestMenu()->isOpen());
    EXPECT_NE(0u, task().getTestMenu()->size());
    zaz_test_menu_send_action(ZAZ_TEST_MENU_HIDE, 3, 40);
    zaz_test_menu_send_action(ZAZ_TEST_MENU_MOVE_CURSOR, 5, 0);
    EXPECT_EQ((std::vector<std::string>{"menu: 0x106e act2 i3 p40", "menu: 0x106e act5 i5 p0"}), settle());
    app.exitApplication();
    EXPECT_FALSE(task().getTestMenu()->isOpen());
    // The bridge is gone: the address sanitizer would see a call to it.
    zaz_test_menu_send_action(ZAZ_TEST_MENU_REDRAW, 1, 0);
    zaz_test_menu_reset();
}

// The task's internet monitor publisher holds the bridge while the application runs: a report is
// posted to the target once one asked for it; the registration itself replays the last report
// to the bridge (posted nothing while no target wants it).
TEST_F(Bridge, InternetMonitorReportsReachTheAskingTarget) {
    InternetMonitorEventsPublisher& internet = *task().getInternetMonitorEventsPublisher();
    EXPECT_EQ(1u, internet.listenerCount());
    EXPECT_FALSE(internet.registerListener(&bridge()));
    Recorder& a = target("a");
    InternetParams params;
    params.flags[0] = 1;
    internet.internetStatusUpdatedEvent(params);
    EXPECT_EQ(std::vector<std::string>{}, settle());
    onUI([&] { bridge().registerForInternetStatusMessages(a.targetHandle()); });
    internet.internetStatusUpdatedEvent(params);
    EXPECT_EQ(std::vector<std::string>{"a: 0x103c"}, settle());
    app.exitApplication();
    EXPECT_EQ(0u, internet.listenerCount());
}

// A newly registered listener hears the last report at once, then every later one; a second
// registration of the same listener is refused.
TEST(InternetMonitorEventsPublisherTest, ANewListenerHearsTheLastReportAtOnce) {
    struct Heard : AnyInternetMonitorEventsListener {
        void internetStatusUpdatedEvent(const InternetParams& p) override { flags.push_back(p.flags[0]); }
        std::vector<int> flags;
    } heard;
    InternetMonitorEventsPublisher publisher;
    InternetParams params;
    params.flags[0] = 3;
    publisher.internetStatusUpdatedEvent(params);
    EXPECT_TRUE(publisher.registerListener(&heard));
    EXPECT_FALSE(publisher.registerListener(&heard));
    params.flags[0] = 4;
    publisher.internetStatusUpdatedEvent(params);
    EXPECT_EQ((std::vector<int>{3, 4}), heard.flags);
    EXPECT_TRUE(publisher.deregisterListener(&heard));
    EXPECT_FALSE(publisher.deregisterListener(&heard));
    publisher.internetStatusUpdatedEvent(params);
    EXPECT_EQ(2u, heard.flags.size());
}

// The HbbTV glue's text entry through the bridge's listener face: one message to the
// application with the entry type, the text and the maximum length.
TEST_F(Bridge, TheHbbTvListenerFacePostsTheTextEntry) {
    struct HbbTvGlue {
        AnyUIHbbTvListener* listener = nullptr;
        void askForText(const char* text) {
            char buffer[32];
            snprintf(buffer, sizeof buffer, "%s", text);
            if (listener != nullptr) listener->hbbtvTextEntry(2, buffer, 12, nullptr, nullptr);
        }
    } glue;
    glue.listener = &bridge().hbbTvListener();
    glue.askForText("abc");
    EXPECT_EQ(std::vector<std::string>{"app: 0x1052 e2 abc max12"}, settle());
}

// A DLNA stack that only has its publisher.
class PublisherOnlyDlnaStack : public AnyDlnaStack {
public:
    DlnaPublisher* getDlnaPublisher() override { return &publisher; }
    bool getMediaPlaybackUrl(const IVRADlnaMediaObjectPtr&, UString&, UString&, int) override { return false; }
    bool getDuration(const IVRADlnaMediaObjectPtr&, unsigned*) override { return false; }
    bool getFileDetails(const IVRADlnaMediaObjectPtr&, MediaFileDetails&) override { return false; }
    bool downloadImage(const IVRADlnaMediaObjectPtr&, unsigned, unsigned, char**, unsigned*) override { return false; }
    bool downloadDmrImage(const IVRADlnaDmrSessionPtr&, unsigned, unsigned, char**, unsigned*) override { return false; }
    UString getDlnaUserAgent() override { return UString(); }
    DlnaPublisher publisher;
};

// The stack's reports (a renderer's requests, devices found and gone, browses ended) reach the
// UI as messages while the bridge lives, and nobody once it is gone.
TEST(BridgeDlna, TheStacksPublisherIsHeardWhileTheBridgeLives) {
    struct Counting : AnyUIMessageDispatcher {
        void postMessage(AnyMessage* message, bool) override {
            if (dynamic_cast<UIDlnaDiscoveryMessage*>(message) != nullptr) ++discoveries;
            delete message;
        }
        int discoveries = 0;
    } counting;
    PublisherOnlyDlnaStack stack;
    ControlTaskCollaborators collaborators;
    collaborators.dlnaStack = &stack;
    ControlFacade withDlna(collaborators);
    {
        UIFrameworkControlInterface bridge(withDlna.facade, counting);
        stack.publisher.dlnaDeviceDetected();
        stack.publisher.dlnaDeviceRemoved();
        EXPECT_EQ(2, counting.discoveries);
    }
    stack.publisher.dlnaDeviceDetected();
    EXPECT_EQ(2, counting.discoveries);
}

}  // namespace uiframeworkbridgetest

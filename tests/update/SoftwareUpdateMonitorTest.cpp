// The software update monitor of a DSM-CC session: PMTs that announce a UK over-air download, a
// simple SSU or an SSU with an update notification table set the filters; DSI and UNT sections
// of the python writer reach the UK OAD detector and the notifier once per section version. The
// UK OAD detector announces only structures for this receiver.
#include "SsuTestSupport.h"
#include "UpdateTestSupport.h"
#include "tests/porting/system/NetworkTestSupport.h"
#include "tests/slx/dsmcc/FakeDiruHost.h"
#include "update/DownloadServerInitiateUK.h"
#include "update/SoftwareUpdateMonitor.h"
#include "update/ZephrinOadFactory.h"
#include "update/ZephrinUkOadDetector.h"

namespace {

using namespace ssutest;

struct MonitorDetectorRecord : AnyUkOadDetector {
    std::vector<unsigned> versions;
    bool sendDetected(const DownloadServerInitiateUK& dsi, unsigned index) override {
        versions.push_back(dsi.GetVersionId(index));
        return true;
    }
};

struct MonitorFixture {
    dsmccfake::FakeDiruHost diruHost;
    SsuTestHost compatibility;
    SsuRecordingNotifier notifier;
    SsuFilterSource source;
    MonitorDetectorRecord detector;
    SoftwareUpdateMonitor monitor{detector, notifier, source, diruHost, &compatibility};
    MonitorFixture() { EXPECT_TRUE(monitor.initialise()); }

    bool pmt(const std::string& name, bool scan = false) {
        SsuBytes section = ssuCase(name).at(0);
        unsigned pid = 0;
        bool found = monitor.processChangedPmt(section.data(), static_cast<unsigned>(section.size()), scan, pid);
        lastPid = pid;
        return found;
    }
    bool section(const std::string& name, unsigned pid) { return monitor.processSectionFor(ssuCase(name).at(0).data(), pid); }
    unsigned lastPid = 0;
};

TEST(SoftwareUpdateMonitor, PmtSignallingSetsTheFilterOfItsKind) {
    MonitorFixture f;
    EXPECT_FALSE(f.pmt("pmt-none"));
    EXPECT_EQ(0, f.source.requests);

    ASSERT_TRUE(f.pmt("pmt-ssu"));
    EXPECT_EQ(0x0500u, f.lastPid);
    EXPECT_EQ(SoftwareUpdateMonitor::KIND_SIMPLE_SSU, f.monitor.kind());
    ASSERT_EQ(1, f.source.requests);
    EXPECT_EQ(0x0500u, f.source.last.pid);
    EXPECT_EQ(0x3Bu, f.source.last.tableId);
    // The same PID and kind again change nothing; a moved PID is filtered instead.
    ASSERT_TRUE(f.pmt("pmt-ssu"));
    EXPECT_EQ(1, f.source.requests);
    EXPECT_EQ(0, f.source.cancels);
    ASSERT_TRUE(f.pmt("pmt-ssu-moved"));
    EXPECT_EQ(1, f.source.cancels);
    EXPECT_EQ(2, f.source.requests);
    EXPECT_EQ(0x0502u, f.source.last.pid);

    // An enhanced SSU filters its UNT.
    ASSERT_TRUE(f.pmt("pmt-unt"));
    EXPECT_EQ(SoftwareUpdateMonitor::KIND_ENHANCED_SSU, f.monitor.kind());
    EXPECT_EQ(3, f.source.requests);
    EXPECT_EQ(kUntPid, f.source.last.pid);
    EXPECT_EQ(0x4Bu, f.source.last.tableId);
}

TEST(SoftwareUpdateMonitor, DuringAnOadScanThePmtIsKeptButNotFiltered) {
    MonitorFixture f;
    ASSERT_TRUE(f.pmt("pmt-ukoad", true));
    EXPECT_EQ(SoftwareUpdateMonitor::KIND_UK_OAD, f.monitor.kind());
    EXPECT_EQ(0x0500u, f.monitor.signallingPid());
    EXPECT_EQ(0, f.source.requests);
    f.monitor.resumeSoftwareUpdateFilters();
    EXPECT_EQ(1, f.source.requests);
    f.monitor.suspendSoftwareUpdateFilters();
    EXPECT_EQ(1, f.source.cancels);
    EXPECT_FALSE(f.monitor.hasFilter());
}

TEST(SoftwareUpdateMonitor, UkOadDsiIsEvaluatedOncePerSectionVersion) {
    MonitorFixture f;
    ASSERT_TRUE(f.pmt("pmt-ukoad"));
    EXPECT_FALSE(f.section("ukdsi-receiver", 0x0500));  // not monitoring yet
    f.monitor.startMonitoring();
    EXPECT_TRUE(f.section("ukdsi-receiver", 0x0500));
    EXPECT_EQ((std::vector<unsigned>{300, 200, 301}), f.detector.versions);
    EXPECT_FALSE(f.section("ukdsi-receiver", 0x0500));
    EXPECT_FALSE(f.section("dii-modules", 0x0500));  // a DII on the same PID
    EXPECT_FALSE(f.section("ukdsi-receiver-v1", 0x0777));
    EXPECT_TRUE(f.section("ukdsi-receiver-v1", 0x0500));
    EXPECT_EQ(4u, f.detector.versions.size());
}

TEST(SoftwareUpdateMonitor, SimpleSsuDsiAnnouncesItsGroupVersion) {
    MonitorFixture f;
    ASSERT_TRUE(f.pmt("pmt-ssu"));
    f.monitor.startMonitoring();
    EXPECT_TRUE(f.section("dsi-accepted", 0x0500));
    ASSERT_EQ(1u, f.notifier.notifications.size());
    EXPECT_EQ(0, f.notifier.notifications[0].downloadType);
    EXPECT_EQ(0x0105u, f.notifier.notifications[0].version);
    EXPECT_FALSE(f.section("dsi-accepted", 0x0500));
    // A transaction id ending 0x0002 is not a DSI and leaves the version as it was.
    EXPECT_FALSE(f.section("dsi-accepted-v1-tid2", 0x0500));
    EXPECT_TRUE(f.section("dsi-accepted-v1", 0x0500));
    EXPECT_EQ(2u, f.notifier.notifications.size());
    f.monitor.stopMonitoring();
    EXPECT_EQ(SoftwareUpdateMonitor::KIND_NONE, f.monitor.kind());
    EXPECT_FALSE(f.section("dsi-accepted", 0x0500));
}

TEST(SoftwareUpdateMonitor, UntSectionsReachTheTableOfItsPid) {
    MonitorFixture f;
    ASSERT_TRUE(f.pmt("pmt-unt"));
    f.monitor.startMonitoring();
    EXPECT_TRUE(f.section("unt-location-subgroup", kUntPid));
    EXPECT_EQ(1, f.monitor.getUntStatus(kUntPid));
    EXPECT_EQ(0, f.monitor.getUntStatus(0x0500));
    unsigned tag = 0;
    EXPECT_TRUE(f.monitor.getSsuLocationAssociationTag(kUntPid, tag));
    EXPECT_EQ(0x42u, tag);
    EXPECT_NE(nullptr, f.monitor.getUpdateNotificationTable(kUntPid));
    EXPECT_EQ(1u, f.notifier.notifications.size());
    f.monitor.clear();
    EXPECT_EQ(0, f.monitor.getUntStatus(kUntPid));
}

TEST(ZephrinUkOadDetector, AnnouncesOnlyNewerSoftwareNamedForThisReceiver) {
    SoftwareProfile profile;
    profile.builder().setText("Oad/DcfName", "Name", "quolt_box.dcf");
    profile.builder().setText("Oad/Oui", "Id", "0009E5");
    profile.attach();
    SsuBytes section = ssuCase("ukdsi-receiver").at(0);
    DownloadServerInitiateUK dsi;
    ASSERT_TRUE(dsi.LoadsFromStream(ssuBody(section), ssuBodyLength(section, true)));
    SsuRecordingNotifier notifier;
    ZephrinUkOadDetector detector(notifier);
    zaz_flashburner_reset();  // the DCF name is kept from the first look: made again from this profile
    // Version 300 for this receiver; 200 comes from another maker's OUI; 301 names another box.
    EXPECT_TRUE(detector.sendDetected(dsi, 0));
    EXPECT_FALSE(detector.sendDetected(dsi, 1));
    EXPECT_FALSE(detector.sendDetected(dsi, 2));
    EXPECT_FALSE(detector.sendDetected(dsi, 3));
    ASSERT_EQ(1u, notifier.notifications.size());
    EXPECT_EQ(300u, notifier.notifications[0].version);
    EXPECT_EQ(0, notifier.notifications[0].downloadType);
    SoftwareProfile::detach();
}

}  // namespace

namespace {

TEST(ZephrinOadFactory, RegisteredMakerGivesTheEngineTheReceiversFactory) {
    dsmccfake::FakeDiruHost host;
    ssutest::SsuRecordingNotifier notifier;
    std::unique_ptr<AnyOadFactory> idle = createOadFactory(host);
    ASSERT_TRUE(idle);
    std::unique_ptr<AnyUkOadDetector> idleDetector(idle->createUkOadDetector(notifier));
    EXPECT_EQ(nullptr, dynamic_cast<ZephrinUkOadDetector*>(idleDetector.get()));
    setOadFactoryMaker(&createZephrinOadFactory);
    std::unique_ptr<AnyOadFactory> factory = createOadFactory(host);
    setOadFactoryMaker(nullptr);
    ASSERT_NE(nullptr, dynamic_cast<ZephrinOadFactory*>(factory.get()));
    std::unique_ptr<AnyUkOadDetector> detector(factory->createUkOadDetector(notifier));
    EXPECT_NE(nullptr, dynamic_cast<ZephrinUkOadDetector*>(detector.get()));
}

}  // namespace

// The over-air update monitor: the search over the known transport streams with its progress
// reports, the download engine's results, announced updates on the watched multiplex, and the
// host functions' entry points.
#include "porting/system/zaz_flashburner.h"
#include "slx/acquisition/AnyNITHub.h"
#include "slx/acquisition/AnyTuner.h"
#include "slx/servicelist/CommonServiceList.h"
#include "slx/tables/RawSection.h"
#include "tests/support/SectionBuilder.h"
#include "update/DiruSoftwareUpdate.h"
#include "update/DiruZephrin.h"
#include "update/UpdateMonitor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// A tuner that knows a list of streams and accepts tunes to all but the refused ones.
class MonitorTuner : public AnyTuner {
public:
    std::vector<TransportStreamAddress> known;
    std::vector<TransportStreamAddress> refused;
    std::vector<int> tunes;  // channel numbers asked for, in order
    int attached = 0;

    void attach(AnyTunerObserver&) override { ++attached; }
    void detach(AnyTunerObserver&) override { --attached; }
    unsigned tunerId() const override { return 0; }
    void currentTransportStreamAddress(TransportStreamAddress&) const override {}
    bool getSignalInfo(const TransportStreamAddress&, ZAZ_SignalParams&, ZAZ_TuneToParams&) const override { return false; }
    bool setCurrentTunerChannel(const TransportStreamAddress& address, bool) override {
        {
            std::lock_guard<std::mutex> guard(m_tunesLock);
            tunes.push_back(address.channelNumber());
        }
        for (const TransportStreamAddress& r : refused) {
            if (r == address) return false;
        }
        return true;
    }
    bool getKnownTransportStreams(ArrayOfTransportStreamAddress& out) const override {
        for (const TransportStreamAddress& a : known) out.push_back(a);
        return true;
    }

private:
    std::mutex m_tunesLock;  // the engine's thread tunes too
};

class MonitorNitHub : public AnyNITHub {
public:
    int registered = 0;
    void registerForUpdates(NITClient&) override { ++registered; }
    void deregisterFromUpdates(NITClient&) override { --registered; }
};

// The download engine: accepts or refuses a search and hands out an image handle on finish.
class MonitorEngine : public AnyZephrinOadEngine {
public:
    bool accept = true;
    void* image = nullptr;
    std::atomic<int> commenced{0};
    std::atomic<int> locked{0};
    std::atomic<int> finished{0};
    std::atomic<int> freed{0};
    bool commenceOadScan(int) override {
        ++commenced;
        return accept;
    }
    bool tsLocked() override {
        ++locked;
        return true;
    }
    void* finishOadScan(DIRU_ZephrinDcfInfo*) override {
        ++finished;
        return image;
    }
    void free(void* handle) override {
        if (handle == image) ++freed;
    }
};

class MonitorSink : public AnyUpdateMonitorSink {
public:
    void postFinderReport(UpdateFinderReport report) override {
        std::lock_guard<std::mutex> guard(m_lock);
        reports.push_back(std::move(report));
    }
    void postAnnouncement(UpdateAnnouncement announcement) override {
        std::lock_guard<std::mutex> guard(m_lock);
        announcements.push_back(std::move(announcement));
    }
    bool terrestrialTunerEnabled() override { return true; }
    // The searched percentages of the reports so far, then forgets them.
    std::vector<int> searched() {
        std::vector<int> out;
        for (const UpdateFinderReport& r : reports) out.push_back(r.percentageSearched);
        reports.clear();
        return out;
    }
    std::vector<UpdateFinderReport> reports;
    std::vector<UpdateAnnouncement> announcements;

private:
    std::mutex m_lock;
};

TransportStreamAddress monitorStream(int channel) { return TransportStreamAddress(channel, ZAZ_NETWORK_TERRESTRIAL); }

DIRU_SoftwareUpdateMessageText monitorText(const char* language, const char* text) {
    DIRU_SoftwareUpdateMessageText t{};
    std::memcpy(t.language, language, 4);
    t.length = static_cast<uint32_t>(std::strlen(text));
    t.text = reinterpret_cast<const unsigned char*>(text);
    return t;
}

using testsection::operator+;

// A NIT actual of one section: the network loop and the transport streams given.
CountedPointerOfNIT monitorNit(const testsection::Bytes& networkLoop, const std::vector<testsection::TransportStream>& streams) {
    testsection::Header h;
    h.tid = 0x40;
    h.tidxt = 0x3001;
    testsection::Bytes bytes = testsection::make(h, testsection::networkBody(networkLoop, streams));
    CountedPointerOfNIT nit(new NIT(0x10, 0x3001, true));
    EXPECT_TRUE(nit->insert(RawSection(0x10, bytes.data(), static_cast<unsigned>(bytes.size()))));
    return nit;
}

// An SSU service linkage (0x09) to the stream with the OUI; an SSU scan linkage (0x0A) to the
// stream of an update NIT (table type 1).
testsection::Bytes monitorServiceLinkage(unsigned tsid, unsigned onid, unsigned oui) {
    return testsection::descriptor(0x4A, {static_cast<unsigned char>(tsid >> 8), static_cast<unsigned char>(tsid), static_cast<unsigned char>(onid >> 8),
                                          static_cast<unsigned char>(onid), 0, 0, 0x09, 4, static_cast<unsigned char>(oui >> 16),
                                          static_cast<unsigned char>(oui >> 8), static_cast<unsigned char>(oui), 0});
}
testsection::Bytes monitorScanLinkage(unsigned tsid, unsigned onid, unsigned tableType) {
    return testsection::descriptor(0x4A, {static_cast<unsigned char>(tsid >> 8), static_cast<unsigned char>(tsid), static_cast<unsigned char>(onid >> 8),
                                          static_cast<unsigned char>(onid), 0, 0, 0x0A, static_cast<unsigned char>(tableType)});
}
// A terrestrial delivery descriptor at the frequency (kHz).
testsection::Bytes monitorTerrestrial(unsigned kHz) {
    unsigned f = kHz * 100;
    testsection::Bytes body = {static_cast<unsigned char>(f >> 24), static_cast<unsigned char>(f >> 16), static_cast<unsigned char>(f >> 8),
                               static_cast<unsigned char>(f)};
    body.resize(11, 0);
    return testsection::descriptor(0x5A, body);
}

class UpdateMonitorFixture : public ::testing::Test {
protected:
    UpdateMonitorFixture() : services(0x9000), monitor(services, sink) {}
    void SetUp() override {
        ASSERT_TRUE(services.initialise());
        DIRU_ZephrinSetOadEngine(&engine);
        ASSERT_TRUE(monitor.initialise());
    }
    void TearDown() override { DIRU_ZephrinSetOadEngine(nullptr); }

    bool start(std::vector<int> channels, unsigned tunerId = 0) {
        for (int c : channels) tuner.known.push_back(monitorStream(c));
        return monitor.startOadScan(services, tuner, tunerId, hub, 0, 8192, 0);
    }
    void lock(int channel) { monitor.lockSucceeded(monitorStream(channel), VectorRazidud_uint8(), tuner); }

    CommonServiceList services;
    MonitorSink sink;
    MonitorTuner tuner;
    MonitorNitHub hub;
    MonitorEngine engine;
    UpdateMonitor monitor;
};

}  // namespace

TEST_F(UpdateMonitorFixture, ASearchWithNothingToSearchOrARefusingEngineDoesNotBegin) {
    EXPECT_FALSE(start({}));
    EXPECT_FALSE(monitor.isOadScanInProgress());
    EXPECT_EQ(0, engine.commenced) << "the engine is not asked when the list is empty";
    EXPECT_TRUE(tuner.tunes.empty());
    EXPECT_TRUE(sink.reports.empty());

    engine.accept = false;
    EXPECT_FALSE(start({21}));
    EXPECT_FALSE(monitor.isOadScanInProgress());
    EXPECT_TRUE(tuner.tunes.empty());
    EXPECT_EQ(0, hub.registered);

    // Without any engine (the receiver as built today) no search begins either.
    DIRU_ZephrinSetOadEngine(nullptr);
    EXPECT_FALSE(start({22}));
}

// Each stream is counted as searched when its search ends, its lock fails or its tune is refused;
// a refused tune goes on to the next stream at once. At the list's end the last report says 100.
TEST_F(UpdateMonitorFixture, TheSearchWalksTheStreamsAndReportsRisingPercentages) {
    tuner.refused.push_back(monitorStream(22));
    ASSERT_TRUE(start({21, 22, 23}));
    EXPECT_TRUE(monitor.isOadScanInProgress());
    EXPECT_EQ(1, hub.registered);
    EXPECT_EQ(std::vector<int>{21}, tuner.tunes);
    lock(21);
    EXPECT_EQ(1, engine.locked);

    UpdateMonitor::tsSearchComplete(1);  // nothing on 21
    EXPECT_EQ((std::vector<int>{21, 22, 23}), tuner.tunes);
    EXPECT_EQ((std::vector<int>{33, 66}), sink.searched());

    monitor.lockFailed(monitorStream(23), tuner);
    EXPECT_EQ((std::vector<int>{100}), sink.searched());
    EXPECT_EQ((std::vector<int>{21, 22, 23}), tuner.tunes) << "nothing is tuned past the list's end";
    EXPECT_TRUE(monitor.isOadScanInProgress()) << "the control task ends the search";

    monitor.stopOadScan();
    EXPECT_FALSE(monitor.isOadScanInProgress());
    EXPECT_EQ(0, hub.registered);
    EXPECT_EQ(0, tuner.attached);
    EXPECT_EQ(1, engine.finished);
}

TEST_F(UpdateMonitorFixture, AStreamOfTheTunerAndOfTheServiceListIsTunedOnce) {
    Service service(quolt::String("One"), quolt::String(), 0x101, -1, -1, -1, -1, 0x233A, 0x1004, 1, 256, -1, 13, 1,
                    NETWORK_TERRESTRIAL, 7);
    ASSERT_TRUE(services.addDownloadedService(monitorStream(21), service, UString("N")));
    Service other(quolt::String("Two"), quolt::String(), 0x102, -1, -1, -1, -1, 0x233A, 0x1005, 1, 256, -1, 13, 1,
                  NETWORK_TERRESTRIAL, 7);
    ASSERT_TRUE(services.addDownloadedService(monitorStream(30), other, UString("N")));
    ASSERT_TRUE(start({21}));
    UpdateMonitor::tsSearchComplete(1);
    UpdateMonitor::tsSearchComplete(1);
    EXPECT_EQ((std::vector<int>{21, 30}), tuner.tunes);
    EXPECT_EQ((std::vector<int>{50, 100}), sink.searched());
}

// The engine's code at the end of a stream's search.
TEST_F(UpdateMonitorFixture, TheEndOfAStreamsSearchReportsAsItsCodeSays) {
    struct Case {
        const char* name;
        signed char code;
        bool image;
        std::vector<int> errors;  // the errors of the reports, in order
        bool complete;
        std::vector<int> tunes;
    };
    int handle = 0;
    const Case cases[] = {
        {"image written", 0, true, {0}, true, {21}},
        {"0 without an image goes on", 0, false, {0}, false, {21, 22}},
        {"authentication", 5, false, {1, 0}, false, {21, 22}},
        {"digest", 3, false, {1, 0}, false, {21, 22}},
        {"write failed", 14, false, {2, 0}, false, {21, 22}},
        {"not applicable posts nothing of its own", 7, false, {0}, false, {21, 22}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        monitor.stopOadScan();
        tuner.known.clear();
        tuner.tunes.clear();
        sink.reports.clear();
        engine.image = c.image ? &handle : nullptr;
        engine.freed = 0;
        ASSERT_TRUE(start({21, 22}));
        UpdateMonitor::tsSearchComplete(c.code);
        std::vector<int> errors;
        for (const UpdateFinderReport& r : sink.reports) errors.push_back(r.error);
        EXPECT_EQ(c.errors, errors);
        ASSERT_FALSE(sink.reports.empty());
        EXPECT_EQ(c.complete, sink.reports.front().complete);
        if (c.complete) {
            EXPECT_EQ(100, sink.reports.front().percentageLoaded);
            EXPECT_EQ(1, engine.freed) << "the image handle is given back";
        }
        EXPECT_EQ(c.tunes, tuner.tunes);
    }
}

TEST_F(UpdateMonitorFixture, ASecondLockOnTheSameStreamDoesNothing) {
    ASSERT_TRUE(start({21, 22}));
    lock(21);
    lock(21);
    EXPECT_EQ(1, engine.locked);
    lock(22);
    EXPECT_EQ(2, engine.locked);
}

// An update announced on the watched, locked multiplex reaches the control task with its texts
// and download windows; during a search it also becomes the found update, unless its download
// type is 0.
TEST_F(UpdateMonitorFixture, AnAnnouncedUpdateBecomesAnAnnouncementWithItsTextsAndSchedules) {
    DIRU_SoftwareUpdateMessageText texts[] = {monitorText("eng", "New menus"), monitorText("fra", "Menus neufs")};
    DIRU_SoftwareUpdateSchedule schedule{};
    const unsigned char start[5] = {0xE9, 0x3C, 0x12, 0x30, 0x00};  // MJD 59708 (2022-05-09) 12:30:00; month and day count from 0
    const unsigned char end[5] = {0xE9, 0x3D, 0x01, 0x00, 0x59};
    std::memcpy(schedule.startDateTime, start, 5);
    std::memcpy(schedule.endDateTime, end, 5);
    schedule.finalAvailability = 1;
    schedule.periodicityFlag = 0;
    schedule.period = 7;
    schedule.periodUnit = DIRU_TIME_UNIT_DAYS;
    schedule.duration = 30;
    schedule.durationUnit = static_cast<DIRU_SoftwareUpdateTimeUnit>(4);
    schedule.estimatedCycleTime = 9;
    schedule.estimatedCycleTimeUnit = static_cast<DIRU_SoftwareUpdateTimeUnit>(200);

    monitor.startMonitoring(tuner, 1);
    EXPECT_TRUE(monitor.isMonitoring(1));
    EXPECT_FALSE(monitor.isMonitoring(0));
    UpdateMonitor::softwareUpdateFound(1, 2, 77, 2, texts, 1, &schedule);
    EXPECT_TRUE(sink.announcements.empty()) << "not locked yet";
    lock(40);
    UpdateMonitor::softwareUpdateFound(0, 2, 77, 2, texts, 1, &schedule);
    EXPECT_TRUE(sink.announcements.empty()) << "another tuner";
    // The host function of the DSM-CC sessions' notifier leads to the same place.
    DIRU_SoftwareUpdateDetected(1, 2, 77, 2, texts, 1, &schedule);
    ASSERT_EQ(1u, sink.announcements.size());
    const UpdateAnnouncement& a = sink.announcements[0];
    EXPECT_EQ(1, a.updateType);
    EXPECT_EQ(ZAZ_SoftwareUpdateGetOUI(), a.identifiers[0]);
    EXPECT_EQ(0u, a.identifiers[1]);
    EXPECT_EQ(77u, a.identifiers[4]);
    EXPECT_EQ(40, a.channel.channelNumber());
    EXPECT_EQ(2, a.permissionHint);
    ASSERT_EQ(2u, a.texts.size());
    EXPECT_STREQ("fra", reinterpret_cast<const char*>(a.texts[1].getLanguageCode()));
    ASSERT_EQ(1u, a.schedules.size());
    const UpdateAnnouncementSchedule& s = a.schedules[0];
    EXPECT_EQ((std::vector<unsigned>{2022, 4, 8, 12, 30, 0}),
              (std::vector<unsigned>{s.start.year(), s.start.month(), s.start.day(), s.start.hour(), s.start.minutes(), s.start.seconds()}));
    EXPECT_EQ((std::vector<unsigned>{2022, 4, 9, 1, 0, 59}),
              (std::vector<unsigned>{s.end.year(), s.end.month(), s.end.day(), s.end.hour(), s.end.minutes(), s.end.seconds()}));
    EXPECT_TRUE(s.finalAvailability);
    EXPECT_FALSE(s.periodic);
    EXPECT_EQ(7u, s.period);
    EXPECT_EQ(3u, s.periodUnit);
    EXPECT_EQ(30u, s.duration);
    EXPECT_EQ(0u, s.durationUnit) << "unit 4 becomes seconds";
    EXPECT_EQ(0u, s.cycleTimeUnit);
    EXPECT_TRUE(a.proprietaryData.empty());
    EXPECT_EQ(0u, a.updatePid);

    // Download type 0 outside a search: still announced, the hint 0; an unknown type becomes 0.
    UpdateMonitor::softwareUpdateFound(1, 0, 78, 0, nullptr, 0, nullptr);
    UpdateMonitor::softwareUpdateFound(1, 9, 79, 0, nullptr, 0, nullptr);
    ASSERT_EQ(3u, sink.announcements.size());
    EXPECT_EQ(0, sink.announcements[1].permissionHint);
    EXPECT_EQ(0, sink.announcements[2].permissionHint);
}

TEST_F(UpdateMonitorFixture, DuringASearchAnUpdateOfDownloadTypeZeroChangesNothing) {
    DIRU_SoftwareUpdateMessageText text = monitorText("eng", "Faster");
    ASSERT_TRUE(start({21, 22}));
    lock(21);
    UpdateMonitor::softwareUpdateFound(0, 0, 90, 1, &text, 0, nullptr);
    EXPECT_EQ(1u, sink.announcements.size()) << "locked: announced all the same";
    ASSERT_TRUE(UpdateMonitor::zephrinGetPermissionCalled());
    ASSERT_EQ(1u, sink.reports.size());
    EXPECT_EQ(0, sink.reports[0].softwareVersion);
    EXPECT_TRUE(sink.reports[0].descriptions.empty());

    UpdateMonitor::softwareUpdateFound(0, 1, 91, 1, &text, 0, nullptr);
    ASSERT_TRUE(UpdateMonitor::zephrinGetPermissionCalled());
    ASSERT_EQ(2u, sink.reports.size());
    EXPECT_EQ(91, sink.reports[1].softwareVersion);
    EXPECT_EQ(1, sink.reports[1].downloadType);
    ASSERT_EQ(1u, sink.reports[1].descriptions.size()) << "the permission report carries the texts";

    UpdateMonitor::percentageComplete(40);
    ASSERT_EQ(3u, sink.reports.size());
    EXPECT_EQ(40, sink.reports[2].percentageLoaded);
    EXPECT_FALSE(sink.reports[2].complete);

    // After a failed lock nothing is locked: progress is not reported.
    monitor.lockFailed(monitorStream(21), tuner);
    sink.reports.clear();
    UpdateMonitor::percentageComplete(60);
    EXPECT_TRUE(sink.reports.empty());
}

TEST_F(UpdateMonitorFixture, ProprietaryFindingsTakeTheLockedStreamAndOnlyTheFirstTheOui) {
    UpdateAnnouncement found;
    found.updateType = 3;
    found.identifiers[0] = 0x123456;
    found.updatePid = 0x1FF;
    UpdateMonitor::proprietarySoftwareUpdateFound(found);
    EXPECT_TRUE(sink.announcements.empty()) << "dropped when nothing is locked";
    monitor.startMonitoring(tuner, 0);
    lock(50);
    UpdateMonitor::proprietarySoftwareUpdateFound(found);
    UpdateMonitor::postUpdateMonitorMessage(found);
    ASSERT_EQ(2u, sink.announcements.size());
    EXPECT_EQ(ZAZ_SoftwareUpdateGetOUI(), sink.announcements[0].identifiers[0]);
    EXPECT_EQ(0x123456u, sink.announcements[1].identifiers[0]);
    for (const UpdateAnnouncement& a : sink.announcements) {
        EXPECT_EQ(50, a.channel.channelNumber());
        EXPECT_EQ(0x1FFu, a.updatePid);
    }
}

TEST_F(UpdateMonitorFixture, MonitoringStopsOnlyOutsideASearch) {
    EXPECT_FALSE(monitor.stopMonitoring()) << "nothing watched";
    monitor.startMonitoring(tuner, 0);
    EXPECT_EQ(1, tuner.attached);
    ASSERT_TRUE(start({21}));
    EXPECT_EQ(1, tuner.attached) << "the watched tuner is the search's";
    EXPECT_TRUE(monitor.stopMonitoring());
    EXPECT_EQ(1, tuner.attached) << "kept during the search";
    monitor.stopOadScan();
    monitor.startMonitoring(tuner, 0);
    EXPECT_TRUE(monitor.stopMonitoring());
    EXPECT_EQ(0, tuner.attached);
}

TEST(UpdateMonitorEntryPoints, WithoutAMonitorTheHostFunctionsDoNothing) {
    MonitorSink sink;
    {
        CommonServiceList services(0x9000);
        UpdateMonitor monitor(services, sink);
        ASSERT_TRUE(monitor.initialise());
    }
    DIRU_SoftwareUpdateMessageText text = monitorText("eng", "x");
    UpdateMonitor::softwareUpdateFound(0, 1, 1, 1, &text, 0, nullptr);
    UpdateMonitor::percentageComplete(10);
    UpdateMonitor::tsSearchComplete(0);
    EXPECT_TRUE(UpdateMonitor::zephrinGetPermissionCalled());
    EXPECT_TRUE(DIRU_ZephrinGetPermission(nullptr, DIRU_DOWNLOAD_TYPE_PERMISSION));
    EXPECT_TRUE(sink.reports.empty());
    EXPECT_TRUE(sink.announcements.empty());
}

// An SSU service linkage with the receiver's OUI leads to the terrestrial stream the NIT gives for
// it (its frequency-search step; 490 MHz is step 1551), tuned before the next stream of the list
// and not counted as one of them; named again it is not tuned again.
TEST_F(UpdateMonitorFixture, AnSsuServiceLinkageIsFollowedOnce) {
    const unsigned oui = ZAZ_SoftwareUpdateGetOUI();
    CountedPointerOfNIT nit = monitorNit(monitorServiceLinkage(0x1010, 0x233A, oui) + monitorServiceLinkage(0x1011, 0x233A, oui + 1),
                                         {{0x1010, 0x233A, monitorTerrestrial(490000)}, {0x1011, 0x233A, monitorTerrestrial(506000)}});
    monitor.update(nit, true);
    ASSERT_TRUE(start({21, 22}));
    monitor.update(nit, false);
    UpdateMonitor::tsSearchComplete(1);
    EXPECT_EQ((std::vector<int>{21, 22}), tuner.tunes) << "neither before the search nor from an incomplete NIT";
    tuner.tunes.clear();
    sink.reports.clear();

    monitor.update(nit, true);
    UpdateMonitor::tsSearchComplete(1);  // the end of 22's search
    EXPECT_EQ((std::vector<int>{1551}), tuner.tunes) << "the other OUI's stream is not followed";
    EXPECT_TRUE(sink.reports.empty());
    monitor.update(nit, true);
    UpdateMonitor::tsSearchComplete(1);  // the end of 1551's search
    EXPECT_EQ((std::vector<int>{1551}), tuner.tunes) << "a visited target is not tuned again";
    EXPECT_EQ((std::vector<int>{100}), sink.searched());
}

// The stream an SSU service linkage names is tuned at the address the service list knows it by
// (channel 21, not the frequency-search step of 490 MHz), so that the list does not tune it a
// second time; and a later search follows the same linkage again.
TEST_F(UpdateMonitorFixture, AnSsuServiceLinkageToAKnownStreamTakesItsAddressInEverySearch) {
    Service service(quolt::String("Updates"), quolt::String(), 0x301, -1, -1, -1, -1, 0x233A, 0x1010, 1, 256, -1, 13, 1,
                    NETWORK_TERRESTRIAL, 7);
    ASSERT_TRUE(services.addDownloadedService(monitorStream(21), service, UString("N")));
    CountedPointerOfNIT nit = monitorNit(monitorServiceLinkage(0x1010, 0x233A, ZAZ_SoftwareUpdateGetOUI()),
                                         {{0x1010, 0x233A, monitorTerrestrial(490000)}});
    tuner.known = {monitorStream(22), monitorStream(23)};
    for (int search = 1; search <= 2; ++search) {
        SCOPED_TRACE(search);
        tuner.tunes.clear();
        ASSERT_TRUE(monitor.startOadScan(services, tuner, 0, hub, 0, 8192, 0));  // 22, 23 and 21 of the service list
        lock(22);
        monitor.update(nit, true);
        UpdateMonitor::tsSearchComplete(1);
        lock(21);
        UpdateMonitor::tsSearchComplete(1);
        lock(23);
        UpdateMonitor::tsSearchComplete(1);
        EXPECT_EQ((std::vector<int>{22, 21, 23}), tuner.tunes);
        monitor.stopOadScan();
    }
}

// An SSU scan linkage names the stream of an update NIT: the first service on it is tuned after
// the current stream's search, unless the tuner is locked on it already. The same stream met
// again on the list is not tuned again.
TEST_F(UpdateMonitorFixture, AnSsuScanLinkageLeadsToTheFirstServiceOfItsStream) {
    Service service(quolt::String("Updates"), quolt::String(), 0x301, -1, -1, -1, -1, 0x233A, 0x1020, 1, 256, -1, 13, 1,
                    NETWORK_TERRESTRIAL, 7);
    ASSERT_TRUE(services.addDownloadedService(monitorStream(44), service, UString("N")));
    CountedPointerOfNIT nit = monitorNit(monitorScanLinkage(0x1020, 0x233A, 1) + monitorScanLinkage(0x1021, 0x233A, 3), {});
    ASSERT_TRUE(start({21, 22}));  // and 44 of the service list
    lock(21);
    monitor.update(nit, true);
    UpdateMonitor::tsSearchComplete(1);
    EXPECT_EQ((std::vector<int>{21, 44}), tuner.tunes);
    EXPECT_TRUE(sink.reports.empty());
    lock(44);
    monitor.update(nit, true);  // the same pattern: nothing pending
    UpdateMonitor::tsSearchComplete(1);
    EXPECT_EQ((std::vector<int>{21, 44, 22}), tuner.tunes);
    EXPECT_EQ((std::vector<int>{33}), sink.searched());
    UpdateMonitor::tsSearchComplete(1);
    EXPECT_EQ((std::vector<int>{21, 44, 22}), tuner.tunes) << "44 was visited";
    EXPECT_EQ((std::vector<int>{66, 100}), sink.searched());
}

// The engine's thread reports while the control task starts and stops searches and the tuner
// reports locks: every report reaches the sink whole and nothing races.
TEST_F(UpdateMonitorFixture, EngineReportsWhileSearchesStartAndStop) {
    std::atomic<bool> stop{false};
    std::thread engineThread([&] {
        DIRU_SoftwareUpdateMessageText text = monitorText("eng", "Threads");
        while (!stop.load()) {
            UpdateMonitor::softwareUpdateFound(0, 1, 5, 1, &text, 0, nullptr);
            UpdateMonitor::percentageComplete(10);
            UpdateMonitor::zephrinGetPermissionCalled();
            UpdateMonitor::tsSearchComplete(1);
        }
    });
    for (int round = 0; round < 50; ++round) {
        tuner.known.clear();
        ASSERT_TRUE(start({21, 22, 23}));
        lock(21 + round % 3);
        monitor.stopOadScan();
        monitor.startMonitoring(tuner, 0);
        lock(30);
    }
    stop.store(true);
    engineThread.join();
    EXPECT_FALSE(monitor.isOadScanInProgress());
}

// Scan control through the facade of a whole set-top root on the simulated broadcast: an abort
// that restores the stored list; a start while a scan runs; selection refused during a scan;
// finder reports racing the end of scans; list scans and the whole plan; the network of the
// current multiplex; no numbering from the NITs after a satellite scan; the search's tuner kept
// from the EIT cache.
#include "slx/acquisition/SDTVersionKeeper.h"
#include "slx/guide/EITCache.h"
#include "slx/selection/TerrestrialTunerCache.h"
#include "slx/selection/VhfUhfRange.h"
#include "slx/servicelist/AnyServiceList.h"
#include "slx/servicelist/ServiceList.h"
#include "slx/servicelist/ServiceListMessage.h"
#include "tests/ivra/ScanControlTestSupport.h"
#include "tests/slx/acquisition/SiHubTestSupport.h"
#include "tests/slx/scan/NitInjection.h"

namespace scancontroltest {

using namespace scancontrol;

// Stopped with false, the scan is aborted: the service list holds what storage held (nothing
// before the first save) by the time scanAborted is heard. Stopped with true, it finishes.
TEST_F(ScanControl, AbortRestoresTheStoredListAndStopTrueFinishes) {
    silentMultiplexOnAir();
    Box box;
    ASSERT_TRUE(box.started);
    UIList ui;
    ASSERT_TRUE(ui.initialise(*box.api, IVRAServiceUserDataInfo{1, 4}));
    ServiceList* list = box.setTop->serviceList();
    // A service the scan will have added by the time it is aborted.
    box.api->addServiceToCommonServiceList(TransportStreamAddress(22, ZAZ_Network(NETWORK_DVB_T)), 0x55, quolt::String("Found"), 0x233A,
                                           0x1002);
    ASSERT_EQ(1, list->size());
    int atAbort = -1;
    box.log.onAborted = [&] { atAbort = list->size(); };
    box.log.clear();
    ASSERT_TRUE(box.api->startRFChannelScan(21, 68, false, NETWORK_TERRESTRIAL));
    ASSERT_TRUE(box.waitFor("started 21"));
    EXPECT_TRUE(box.api->stopRFChannelScan(false));
    ASSERT_TRUE(box.waitFor("aborted"));
    EXPECT_EQ(0, atAbort);
    EXPECT_FALSE(box.log.has("scan finished"));
    EXPECT_FALSE(box.api->stopRFChannelScan(false));

    box.log.clear();
    ASSERT_TRUE(eventually([&] { return box.api->startRFChannelScan(21, 68, false, NETWORK_TERRESTRIAL); }));
    ASSERT_TRUE(box.waitFor("started 21"));
    EXPECT_TRUE(box.api->stopRFChannelScan(true));
    ASSERT_TRUE(box.waitFor("scan finished"));
    EXPECT_FALSE(box.log.has("aborted"));
}

// A start while a scan runs waits for it without the task mutex: other callers are served
// meanwhile, and the start fails when the scan is still there. A selection on tuner 0 during the
// scan is refused with status 5.
TEST_F(ScanControl, AStartWhileAScanRunsWaitsWithoutTheTaskMutex) {
    silentMultiplexOnAir();
    Box box;
    ASSERT_TRUE(box.started);
    StatusLog statuses;
    box.api->getServiceStatusPublisher()->registerListener(&statuses);
    int handle = box.api->addServiceToCommonServiceList(TransportStreamAddress(22, ZAZ_Network(NETWORK_DVB_T)), 0x55,
                                                        quolt::String("Elsewhere"), 0x233A, 0x1002);
    ASSERT_TRUE(box.api->startRFChannelScan(21, 68, false, NETWORK_TERRESTRIAL));
    ASSERT_TRUE(box.waitFor("started 21"));

    std::atomic<bool> secondReturned(false), secondResult(true);
    std::thread second([&] {
        secondResult = box.api->startRFChannelScan(21, 68, false, NETWORK_TERRESTRIAL);
        secondReturned = true;
    });
    // Calls that take the task mutex are answered while the second start waits.
    int served = 0;
    while (!secondReturned.load() && served < 20) {
        box.api->queryServiceStatus();
        box.api->setTuning(true, false, false);
        ++served;
    }
    bool servedDuringWait = !secondReturned.load();
    second.join();
    EXPECT_TRUE(servedDuringWait) << "the second start held the task mutex while it waited";
    EXPECT_FALSE(secondResult.load());

    ASSERT_TRUE(box.api->selectService(handle, false));
    ASSERT_TRUE(eventually([&] { return statuses.has(handle, 0, 5); }));

    EXPECT_TRUE(box.api->stopRFChannelScan(true));
    ASSERT_TRUE(box.waitFor("scan finished"));
    box.api->getServiceStatusPublisher()->deregisterListener(&statuses);
}

// The finder's reports arrive on its thread while the task thread creates and deletes scans:
// outside a scan they are published as tuning updates, during one ignored; the race is clean under
// the sanitizers.
TEST_F(ScanControl, FinderReportsRacingTheEndOfScans) {
    silentMultiplexOnAir();
    Box box;
    ASSERT_TRUE(box.started);
    std::atomic<bool> done(false);
    std::thread finder([&] {
        CountedPointerOfSolvaneServices none(new ArrayOfService);
        while (!done.load()) {
            box.task->foundServices(0, TransportStreamAddress(21, ZAZ_Network(NETWORK_DVB_T)), none, UString("N"));
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    ArrayOfRFChannelDetails notOnAir;
    notOnAir.push_back(RFChannelDetails(60));
    for (int i = 1; i <= 20; ++i) {
        ASSERT_TRUE(eventually([&] { return box.api->startRFChannelScan(notOnAir, false); }));
        ASSERT_TRUE(eventually([&] { return box.log.count("scan finished") == i; }));
    }
    done = true;
    finder.join();
    EXPECT_TRUE(box.log.has("tuning 0: 0"));
}

// A background update's end that was queued before a range search started is not the search's
// end: the search goes on until it is stopped, and finishes once. (The report of the search
// itself, posted after it, proves the first was handled: the queue keeps their order.)
TEST_F(ScanControl, ABackgroundUpdatesEndQueuedBeforeARangeSearchDoesNotEndIt) {
    silentMultiplexOnAir();
    Box box;
    ASSERT_TRUE(box.started);
    ASSERT_TRUE(box.api->startRFChannelScan(21, 68, false, NETWORK_TERRESTRIAL));
    ASSERT_TRUE(box.waitFor("started 21"));
    box.task->postReport(new ServiceListMessage(CountedPointerOfSolvaneServices(), TransportStreamAddress(), UString(), 0,
                                                ServiceListMessage::FINISHED, false, false, true));
    box.task->postReport(new ServiceListMessage(CountedPointerOfSolvaneServices(), TransportStreamAddress(), UString(), 0,
                                                ServiceListMessage::CHANNEL_STARTED, false, false));
    const std::string marker = "started " + std::to_string(RFChannelDetails().channelNumber());
    ASSERT_TRUE(box.waitFor(marker));
    EXPECT_FALSE(box.log.has("scan finished"));
    EXPECT_TRUE(box.api->stopRFChannelScan(true));
    ASSERT_TRUE(box.waitFor("scan finished"));
    EXPECT_EQ(1, box.log.count("scan finished"));
}

// A range search holds tuner 0 until it ends: the EIT cache, which tunes idle tuners to other
// multiplexes for their events, is not given it back by the messages the task handles meanwhile
// (its tuning would move the tuner off the channel searched), and has it again once the search
// has finished.
TEST_F(ScanControl, ARangeSearchKeepsItsTunerFromTheEITCache) {
    silentMultiplexOnAir();
    Box box;
    ASSERT_TRUE(box.started);
    EITCache* cache = static_cast<EITCache*>(box.setTop->eitCache());
    ASSERT_NE(nullptr, cache);
    // Before the search the idle tuner is the cache's.
    box.api->setTunerIdleProcessingEnabled(true);
    ASSERT_TRUE(cache->tuningAllowed(0));
    ASSERT_TRUE(box.api->startRFChannelScan(21, 68, false, NETWORK_TERRESTRIAL));
    ASSERT_TRUE(box.waitFor("started 21"));
    EXPECT_FALSE(cache->tuningAllowed(0));
    // Two reports of the search: once the second is published, the task has handled the first
    // and offered the idle tuners after it (one thread, the queue's order).
    const std::string marker = "started " + std::to_string(RFChannelDetails().channelNumber());
    for (int i = 0; i < 2; ++i) {
        box.task->postReport(new ServiceListMessage(CountedPointerOfSolvaneServices(), TransportStreamAddress(), UString(), 0,
                                                    ServiceListMessage::CHANNEL_STARTED, false, false));
    }
    ASSERT_TRUE(eventually([&] { return box.log.count(marker) == 2; }));
    EXPECT_FALSE(cache->tuningAllowed(0)) << "the search's tuner was offered to the EIT cache";
    EXPECT_TRUE(box.api->stopRFChannelScan(true));
    ASSERT_TRUE(box.waitFor("scan finished"));
    EXPECT_TRUE(eventually([&] { return cache->tuningAllowed(0); })) << "the tuner is the EIT cache's again";
}

// A list whose channels all lack an address still makes a scan, over nothing; an empty list
// makes none. A range of -1 to -1 is the country's whole plan.
TEST_F(ScanControl, ListScansAndTheWholePlan) {
    silentMultiplexOnAir();
    Box box;
    ASSERT_TRUE(box.started);
    ArrayOfRFChannelDetails cable;
    RFChannelDetails c;
    c.setNetworkType(NETWORK_DVB_C);
    c.setFrequency(346000);
    cable.push_back(c);
    ASSERT_TRUE(box.api->startRFChannelScan(cable, false));
    ASSERT_TRUE(box.waitFor("scan finished"));
    EXPECT_EQ(std::vector<std::string>({"scan finished"}), box.log.lines());
    EXPECT_FALSE(box.api->startRFChannelScan(ArrayOfRFChannelDetails(), false));

    box.api->setCountry(13);
    box.log.clear();
    ASSERT_TRUE(eventually([&] { return box.api->startRFChannelScan(-1, -1, false, NETWORK_TERRESTRIAL); }));
    VhfUhfRange range = box.task->getVhfUhfRange();
    ASSERT_TRUE(box.waitFor("started " + std::to_string(range.firstValidChannel())));
    EXPECT_EQ("started " + std::to_string(range.firstValidChannel()), box.log.lines().front());
    box.api->stopRFChannelScan(true);
    ASSERT_TRUE(box.waitFor("scan finished"));
}

namespace {

// Channel 21 (474 MHz) carries multiplex 0x1001 of network 0x233A with one service, "Quolt
// News", its SDT and the NIT given.
void newsMultiplexOnAir(const TempRoot& root, const testsection::Bytes& nit) {
    testsection::Bytes sdt =
        sihubtest::sdtSection(0x42, 0x1001, 0x233A, 3, 0, 0, {{1, sihubtest::serviceDescriptor(1, "Quolt", "Quolt News")}});
    testsection::Bytes ts =
        scantest::withSection(scantest::withNit(hubtest::multiplex(0x1001, 0, hubtest::programmes(1, 1)), nit), 0x11, sdt);
    ASSERT_TRUE(hubtest::writeFile(root.at("/broadcast/a.ts"), ts));
    std::ofstream(root.at("/broadcast/headend.txt")) << "lock-delay-ms 0\nT 474000 bandwidth=8 bitrate=1000000 file=a.ts\n";
    ASSERT_TRUE(SimulatedBroadcast::instance().loadHeadend(root.at("/broadcast/headend.txt"))) << SimulatedBroadcast::instance().lastError();
}

}  // namespace

// A scan's end numbers the list from every NIT the hub holds, unless the network in use is a
// satellite one: a service of another multiplex, which the scanned multiplex's NIT numbers 7,
// takes that number after a terrestrial scan and keeps none after a satellite one.
TEST_F(ScanControl, AtTheEndOfASatelliteScanTheNitsDoNotNumberTheList) {
    using testsection::operator+;
    using testsection::Bytes;
    Bytes lcn = testsection::specifier(0x233A) + testsection::descriptor(0x83, {0x00, 0x55, 0xFC, 0x07});
    Bytes nit = sihubtest::nitSection(0x40, 0x3001, 1, 0, 0, testsection::descriptor(0x40, testsection::text("Quolt Net")),
                                      {{0x1001, 0x233A, Bytes()}, {0x1002, 0x233A, lcn}});
    ASSERT_NO_FATAL_FAILURE(newsMultiplexOnAir(root, nit));
    struct Case {
        NetworkType network;
        bool numbered;
    } cases[] = {{NETWORK_TERRESTRIAL, true}, {NETWORK_DVB_S, false}, {NETWORK_DVB_S2, false}};
    for (const Case& c : cases) {
        TempRoot ownStore;  // each box starts with an empty list
        Box box;
        ASSERT_TRUE(box.started);
        box.api->setCountry(13);
        box.api->setCurrentNetwork(c.network);
        int handle = box.api->addServiceToCommonServiceList(TransportStreamAddress(22, ZAZ_Network(NETWORK_DVB_T)), 0x55,
                                                            quolt::String("Elsewhere"), 0x233A, 0x1002);
        box.log.clear();
        ASSERT_TRUE(box.api->startRFChannelScan(21, 21, false, NETWORK_TERRESTRIAL));
        ASSERT_TRUE(box.waitFor("scan finished"));
        int number = -1;
        bool known = box.api->queryServiceLogicalChannelNumber(handle, number);
        EXPECT_EQ(c.numbered, known && number == 7) << c.network << ": " << number;
    }
}

// The network of the current multiplex, from the NIT that the scan of channel 21 received: its
// network's name for the selected service, and tuner 0's satellite position from the satellite
// delivery descriptor of its entry (30.0 degrees west: 300, not east). The finder's SDT version
// record and the SDT hub's refresh pass through the facade.
TEST_F(ScanControl, NetworkNameAndSatellitePositionOfTheCurrentMultiplex) {
    using testsection::operator+;
    using testsection::Bytes;
    Bytes satellite = testsection::descriptor(0x43, {0x01, 0x17, 0x21, 0x50, 0x03, 0x00, 0x01, 0x02, 0x75, 0x00, 0x03});
    Bytes nit = sihubtest::nitSection(0x40, 0x3001, 1, 0, 0, testsection::descriptor(0x40, testsection::text("Quolt Net")),
                                      {{0x1001, 0x233A, satellite}});
    ASSERT_NO_FATAL_FAILURE(newsMultiplexOnAir(root, nit));
    Box box;
    ASSERT_TRUE(box.started);
    box.api->setCountry(13);
    UString name;
    int position = -1;
    bool east = true;
    EXPECT_FALSE(box.api->getCurrentNetworkName(name));
    EXPECT_FALSE(box.api->getCurrentSatellitePosition(position, east));

    ASSERT_TRUE(box.api->startRFChannelScan(21, 21, false, NETWORK_TERRESTRIAL));
    ASSERT_TRUE(box.waitFor("scan finished"));
    // The service the scan found (no UI view has taken it in yet).
    ASSERT_EQ(1u, box.log.handles().size());
    int handle = box.log.handles()[0];
    ASSERT_TRUE(box.api->selectService(handle, false));
    // The name comes with the selected service; the position once tuner 0 is on its multiplex.
    ASSERT_TRUE(eventually([&] { return box.api->getCurrentNetworkName(name) && box.api->getCurrentSatellitePosition(position, east); }));
    EXPECT_STREQ("Quolt Net", name.charArray());
    EXPECT_EQ(300, position);
    EXPECT_FALSE(east);

    EXPECT_TRUE(box.api->setSDTVersion(0x1001, 0x233A, 4));
    const std::vector<SDTVersionKeeper::Record>& versions = box.setTop->sdtVersionKeeper()->records();
    ASSERT_FALSE(versions.empty());
    EXPECT_EQ(4u, versions.back().version);
    box.api->sdtRefresh();
}

// A finished scan is saved: the tuner settings it found are written, so that the next start is
// no first-time installation and knows the tuning of the multiplex it found.
TEST_F(ScanControl, AFinishedScanWritesTheTunerSettingsItFound) {
    using testsection::Bytes;
    Bytes nit = sihubtest::nitSection(0x40, 0x3001, 1, 0, 0, testsection::descriptor(0x40, testsection::text("Quolt Net")),
                                      {{0x1001, 0x233A, Bytes()}});
    ASSERT_NO_FATAL_FAILURE(newsMultiplexOnAir(root, nit));
    {
        Box box;
        ASSERT_TRUE(box.started);
        EXPECT_TRUE(box.setTop->firstTimeStart());
        box.api->setCountry(13);
        ASSERT_TRUE(box.api->startRFChannelScan(21, 21, false, NETWORK_TERRESTRIAL));
        ASSERT_TRUE(box.waitFor("scan finished"));
    }
    Box again;
    ASSERT_TRUE(again.started);
    EXPECT_FALSE(again.setTop->firstTimeStart());
    ASSERT_NE(nullptr, again.setTop->terrestrialTunerCache());
    EXPECT_EQ(1, again.setTop->terrestrialTunerCache()->size());
}

}  // namespace scancontroltest

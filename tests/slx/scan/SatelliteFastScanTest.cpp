// The satellite fast scan over hand-made NITs and SDTs of the fast-scan network (preferred network
// 5, original network id 0x46): transponders of the searched LNB from the NIT, their services
// completed by SDTs, the services no SDT describes reported as "New program" once the finder's
// clock has moved 20 s past the NIT; and the orbital position read from the Astra capture's NIT,
// packetised through the simulated demux into the real NIT hub.
#include "slx/acquisition/FilterBank.h"
#include "slx/acquisition/NITHub.h"
#include "slx/scan/SatelliteFastScanServiceFinder.h"
#include "slx/scan/SatellitePositionExtractor.h"
#include "slx/servicelist/CommonServiceList.h"
#include "tests/slx/acquisition/SiHubTestSupport.h"
#include "tests/slx/scan/ScanTestSupport.h"
#include "tests/support/SectionReassembler.h"
#include "utilities/QuoltTimer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace satellitefastscantest {

namespace {

using scantest::Bytes;
using scantest::Report;
using testsection::operator+;

const unsigned FAST_ONID = 0x46;
const int LNB = 3;

// A satellite delivery system descriptor: frequency and symbol rate as BCD words, position in
// BCD tenths of a degree, horizontal, DVB-S2 or DVB-S, 8PSK, FEC 3/4.
Bytes satellite(unsigned frequencyBcd, unsigned positionBcd, bool east, bool s2 = true) {
    return testsection::descriptor(0x43, {static_cast<unsigned char>(frequencyBcd >> 24), static_cast<unsigned char>(frequencyBcd >> 16),
                                          static_cast<unsigned char>(frequencyBcd >> 8), static_cast<unsigned char>(frequencyBcd),
                                          static_cast<unsigned char>(positionBcd >> 8), static_cast<unsigned char>(positionBcd),
                                          static_cast<unsigned char>((east ? 0x80 : 0) | (s2 ? 0x04 : 0) | 0x02), 0x02, 0x75, 0x00, 0x04});
}

Bytes serviceList(const std::vector<unsigned>& ids) {
    Bytes p;
    for (unsigned id : ids) p = p + Bytes{static_cast<unsigned char>(id >> 8), static_cast<unsigned char>(id), 0x01};
    return testsection::descriptor(0x41, p);
}

testsection::TransportStream transponder(unsigned tsid, unsigned positionBcd, bool east, const std::vector<unsigned>& services,
                                         const std::vector<scantest::Lcn>& numbers = {}) {
    Bytes d = satellite(0x01174375 + tsid, positionBcd, east) + serviceList(services);
    if (!numbers.empty()) d = d + testsection::specifier(0x28) + scantest::lcnDescriptor(numbers);
    return testsection::TransportStream{tsid, FAST_ONID, d};
}

CountedPointerOfSDT sdt(unsigned tsid, const std::vector<unsigned>& ids, unsigned version = 1) {
    std::vector<testsection::Service> services;
    for (unsigned id : ids) services.push_back(testsection::Service{id, scantest::serviceDescriptor(1, "Prov", "S" + std::to_string(id))});
    return scantest::sdtOf(tsid, FAST_ONID, version, services);
}

class FastScan : public ::testing::Test {
protected:
    void SetUp() override {
        finder.reset(new SatelliteFastScanServiceFinder(primary, nitHub, sdtHub, nullptr));
        ASSERT_TRUE(finder->initialise());
        finder->attach(attached);
        ArrayOfLNBInfoWithOrbitalPosition positions;
        positions.push_back(LNBInfoWithOrbitalPosition(LNB, 192));
        positions.push_back(LNBInfoWithOrbitalPosition(7, -50));
        finder->setListOfLNBInfoWithOrbitalPosition(positions);
        finder->setSearchedLNBId(LNB);
        finder->setSatellitePreferredNetwork(SatelliteFastScanServiceFinder::FAST_SCAN_NETWORK);
        finder->setCountry(4);
    }
    void TearDown() override {
        finder.reset();
        ZIDAD_TimeSetTestOffset(0);
    }
    void lock() {
        int before = nitHub.registrations.load();
        finder->lockSucceeded(TransportStreamAddress(11000000, true, 27500, LNB, static_cast<CodeRate>(0), static_cast<ModulationType>(0),
                                                     static_cast<ZAZ_Network>(32)),
                              VectorRazidud_uint8(), tuner);
        ASSERT_TRUE(scantest::waitFor([&] { return nitHub.registrations.load() > before; }));
    }
    // The NIT as the hub hands it over; waits until the finder has taken it (it registers with
    // the SDT hub again) unless it is expected to be ignored.
    void nit(const CountedPointerOfNIT& table, bool taken = true) {
        int before = sdtHub.registrations();
        finder->update(table, true);
        if (taken) {
            ASSERT_TRUE(scantest::waitFor([&] { return sdtHub.registrations() > before; }));
        }
    }
    CountedPointerOfNIT fastScanNit(unsigned version = 1) {
        return scantest::rawNit(0x0041, version, testsection::descriptor(0x40, testsection::text("Fast")),
                                {transponder(10, 0x0192, true, {101, 102}, {{101, true, 1}, {102, false, 0}}),
                                 transponder(11, 0x0192, true, {111}, {{111, true, 7}}),
                                 transponder(12, 0x0130, true, {121}),   // another LNB
                                 transponder(13, 0x0050, false, {131}),  // 5.0 west: LNB 7, not searched
                                 testsection::TransportStream{14, FAST_ONID, serviceList({141})}});  // no delivery descriptor
    }

    scantest::FakeNITHub nitHub;
    scantest::FakeSDTHub sdtHub;
    scantest::RecordingFinderObserver primary;
    scantest::RecordingFinderObserver attached;
    scantest::StillTuner tuner;
    std::unique_ptr<SatelliteFastScanServiceFinder> finder;
};

TEST_F(FastScan, LnbOfAnOrbitalPosition) {
    EXPECT_EQ(LNB, finder->getLNBIDWithCorrespondingOrbitalPosition(192, true));
    EXPECT_EQ(7, finder->getLNBIDWithCorrespondingOrbitalPosition(50, false));
    EXPECT_EQ(-1, finder->getLNBIDWithCorrespondingOrbitalPosition(50, true));
    EXPECT_EQ(-1, finder->getLNBIDWithCorrespondingOrbitalPosition(192, false));
}

// Two transponders of the searched LNB: each is complete at the SDT that describes all its
// services, and findComplete follows the last one at once. The names, providers, numbers and
// flags come from the SDT and the NIT; the attached observer hears what the primary hears.
TEST_F(FastScan, TranspondersFromTheNitCompletedBySdts) {
    lock();
    nit(fastScanNit());
    finder->update(sdt(10, {101, 102, 999}), true);
    ASSERT_TRUE(primary.waitForReports(1));
    Report r = primary.last();
    EXPECT_EQ('f', r.kind);
    EXPECT_EQ("Fast", r.networkName);
    ASSERT_EQ(2u, r.services.size());
    EXPECT_EQ(101u, r.services[0].id());
    EXPECT_EQ("S101", std::string(r.services[0].rawName().charArray()));
    EXPECT_EQ(1, r.services[0].logicalChannel());
    EXPECT_EQ(7u, r.services[0].flags() & 7);
    EXPECT_EQ(4u, r.services[1].flags() & 7) << "channel number 0";
    EXPECT_EQ(0x0041, r.services[0].nid());
    EXPECT_EQ(LNB, r.address.getLNBConfigID());
    EXPECT_EQ(NETWORK_DVB_S2, r.address.getNetworkType());
    // The attached observer hears each report after the primary one.
    ASSERT_TRUE(attached.waitForReports(1));
    EXPECT_EQ("f", attached.kinds());
    finder->update(sdt(11, {111}), true);
    ASSERT_TRUE(attached.waitForReports(3));
    EXPECT_EQ("ffc", attached.kinds()) << "the last transponder completes the find";
    EXPECT_EQ("ff", primary.kinds()) << "findComplete goes to the attached observers only";
    // The same SDT again: reported again, and findComplete again.
    finder->update(sdt(11, {111}, 2), true);
    ASSERT_TRUE(attached.waitForReports(5));
    EXPECT_EQ("ffcfc", attached.kinds());
}

// Services that no SDT describes are reported with default details 20 s after the NIT, by the
// finder's clock.
TEST_F(FastScan, NewProgramsAfterTwentySeconds) {
    lock();
    nit(fastScanNit());
    finder->update(sdt(10, {101}), true);
    ASSERT_TRUE(primary.waitForReports(1));
    ZIDAD_TimeSetTestOffset(19000);
    finder->update(sdt(99, {1}), true);  // wakes the thread; no transponder of it
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ("f", primary.kinds()) << "not before 20 s";
    ZIDAD_TimeSetTestOffset(20500);
    finder->update(sdt(99, {1}), true);
    ASSERT_TRUE(attached.waitForReports(4));
    EXPECT_EQ("fffc", attached.kinds());
    std::vector<Report> reports = primary.reports();
    ASSERT_EQ(3u, reports.size());
    ASSERT_EQ(1u, reports[1].services.size());
    const Service& late = reports[1].services[0];
    EXPECT_EQ(102u, late.id());
    EXPECT_EQ("New program", std::string(late.rawName().charArray()));
    EXPECT_EQ("", std::string(late.rawProvider().charArray()));
    EXPECT_EQ(4u, late.flags() & 7);
    EXPECT_EQ(111u, reports[2].services[0].id());
    EXPECT_EQ(7, reports[2].services[0].logicalChannel());
}

// NorDig descriptors without a specifier carry one country's channel list each: only the
// receiver's country (France here) numbers the services, whatever comes after it.
TEST_F(FastScan, OnlyTheReceiversCountryNumbersFromNordigLists) {
    lock();
    Bytes descriptors = satellite(0x01174385, 0x0192, true) + serviceList({101, 102}) + scantest::nordigDescriptor("FRA", 101, 5) +
                        scantest::nordigDescriptor("nor", 101, 9) + scantest::nordigDescriptor("swe", 102, 3);
    nit(scantest::rawNit(0x0041, 1, testsection::descriptor(0x40, testsection::text("Fast")),
                         {testsection::TransportStream{10, FAST_ONID, descriptors}}));
    finder->update(sdt(10, {101, 102}), true);
    ASSERT_TRUE(primary.waitForReports(1));
    Report r = primary.last();
    ASSERT_EQ(2u, r.services.size());
    EXPECT_EQ(101u, r.services[0].id());
    EXPECT_EQ(5, r.services[0].logicalChannel());
    EXPECT_EQ(102u, r.services[1].id());
    EXPECT_EQ(-1, r.services[1].logicalChannel()) << "listed for Sweden only: no channel number";
}

TEST_F(FastScan, OnlyTheFastScanNetworkAndOnlyAfterTheNit) {
    lock();
    finder->update(sdt(10, {101, 102}), true);  // before the NIT: ignored
    nit(scantest::rawNit(0x0041, 1, {}, {testsection::TransportStream{10, 0x47, satellite(0x01174375, 0x0192, true) + serviceList({101})}}),
        false);
    finder->setSatellitePreferredNetwork(4);
    nit(fastScanNit(), false);
    finder->update(sdt(10, {101, 102}), true);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ("", primary.kinds()) << "no NIT of original network 0x46 with preferred network 5";
    finder->setSatellitePreferredNetwork(SatelliteFastScanServiceFinder::FAST_SCAN_NETWORK);
    nit(fastScanNit());
    finder->update(sdt(10, {101, 102}), true);
    ASSERT_TRUE(primary.waitForReports(1));
    EXPECT_EQ(2u, primary.last().services.size());
}

// A lost and regained lock rebuilds the transponders from the next NIT; a failed lock is
// reported at once without services.
TEST_F(FastScan, LockLostRegainedAndFailed) {
    lock();
    nit(fastScanNit());
    finder->lostLock(TransportStreamAddress(), tuner);
    lock();
    nit(scantest::rawNit(0x0041, 2, {}, {transponder(20, 0x0192, true, {201})}));
    finder->update(sdt(10, {101, 102}), true);
    finder->update(sdt(20, {201}), true);
    ASSERT_TRUE(attached.waitForReports(2));
    EXPECT_EQ("fc", attached.kinds()) << "only the new NIT's transponder";
    EXPECT_EQ(201u, attached.reports()[0].services[0].id());
    finder->lockFailed(TransportStreamAddress(), tuner);
    ASSERT_TRUE(primary.waitForReports(2));
    EXPECT_EQ('n', primary.last().kind);
}

TEST_F(FastScan, Observers) {
    std::vector<std::unique_ptr<scantest::RecordingFinderObserver>> more;
    for (int i = 0; i < 16; ++i) more.emplace_back(new scantest::RecordingFinderObserver);
    for (auto& o : more) finder->attach(*o);  // the 17th of these is not attached
    finder->attach(attached);                // already attached: one entry
    finder->lockFailed(TransportStreamAddress(), tuner);
    ASSERT_TRUE(more[14]->waitForReports(1));
    EXPECT_EQ("n", attached.kinds());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ("", more[15]->kinds());
    finder->detach(attached);
    finder->lockFailed(TransportStreamAddress(), tuner);
    ASSERT_TRUE(more[14]->waitForReports(2));
    EXPECT_EQ("n", attached.kinds());
    finder.reset();  // its thread ends before the observers it reports to go
}

// The Astra capture's NIT, packetised into the NIT hub: an address the service list does not
// know gives the first satellite-delivered entry of the first fresh actual NIT: 19.2 east.
TEST(SatellitePosition, AstraNitGivesNineteenPointTwoEast) {
    ASSERT_TRUE(QuoltTimerInitialise());
    Demux::instance().reset();
    FilterBank bank{ZAZ_SOURCE_TS_FILE_PLAYER};
    ASSERT_TRUE(bank.initialise());
    {
        NITHub hub(bank);
        ASSERT_TRUE(hub.initialise());
        sihubtest::IndexTuner tuner;
        hub.lockSucceeded(TransportStreamAddress(21), VectorRazidud_uint8(), tuner);
        CommonServiceList list(0x9000);
        ASSERT_TRUE(list.initialise(100));
        SatellitePositionExtractor extractor(hub, list);
        int position = 0;
        EXPECT_FALSE(extractor.extractPosition(TransportStreamAddress(21), position)) << "no NIT yet";
        sihubtest::Feeder feeder;
        for (const testsupport::TsSection& s : testsupport::sectionsOfFixture(std::string(QUOLT_FIXTURES_DIR) + "/streams/astra19e-canalplus-sections.bin")) {
            if (!s.bytes.empty() && s.bytes[0] == 0x40) feeder.feed(0x10, s.bytes, hub.sectionPool());
        }
        ASSERT_TRUE(scantest::waitFor([&] {
            ArrayOfNITEntry entries;
            hub.getNITs(entries);
            return entries.size() == 1;
        }));
        ASSERT_TRUE(extractor.extractPosition(TransportStreamAddress(21), position));
        EXPECT_EQ(192, position);
    }
    QuoltTimerTerminate();
}

}  // namespace

}  // namespace satellitefastscantest

// The service finder over stand-in hubs: when a multiplex counts as complete (SDT, PMTs, NIT),
// the 35 s time-out, the NIT filter, PMT news of other multiplexes, country changes, the
// observer table, parsing switched off, and the SDT version change while a multiplex is read.
#include "tests/slx/scan/ScanTestSupport.h"

#include "slx/selection/AnyNITFilter.h"

namespace servicefindertest {

namespace {

using namespace scantest;
using testsection::Service;

const TransportStreamAddress MUX_A(30), MUX_B(31);

CountedPointerOfSDT twoServices(unsigned version = 1, const char* first = "One", const char* second = "Two") {
    return sdtOf(TSID, ONID, version,
                 {Service{1, serviceDescriptor(1, "Prov", first)}, Service{2, serviceDescriptor(2, "Prov", second)}});
}

CountedPointerOfNIT emptyNit(unsigned networkId = 0x3001) { return rawNit(networkId, 1, {}, {}); }

class ServiceFinderTest : public FinderFixture {
protected:
    // Waits until the finder has handled everything posted so far, with the reports that follow:
    // what it has not reported by then it would not report without more news.
    void settle() { ASSERT_TRUE(waitFor([&] { return finder->isIdle(); })); }

    // The whole SI of a multiplex with services 1 and 2: NIT, SDT and both PMTs settled.
    void completeSI(const TransportStreamAddress& address) {
        pmtHub.settle(1);
        pmtHub.settle(2);
        finder->update(emptyNit(), true);
        finder->update(twoServices(), true);
        pmtHub.announce(address);
    }
};

TEST_F(ServiceFinderTest, ACompleteMultiplexIsReportedToTheListAndTheObservers) {
    lock(MUX_A);
    completeSI(MUX_A);
    ASSERT_TRUE(observer.waitForReports(1));
    Report r = observer.reports()[0];
    ASSERT_EQ('f', r.kind);
    EXPECT_TRUE(r.address == MUX_A);
    ASSERT_EQ(2u, r.services.size());
    EXPECT_EQ(1u, r.services[0].id());
    EXPECT_EQ(std::string("One"), std::string(r.services[0].rawName().charArray(), r.services[0].rawName().length()));
    EXPECT_EQ(std::string("Prov"), std::string(r.services[0].rawProvider().charArray(), r.services[0].rawProvider().length()));
    EXPECT_EQ(2u, r.services[1].id());
    for (const ::Service& s : r.services) {
        EXPECT_EQ(-1, s.logicalChannel());
        EXPECT_EQ(7u, s.flags());
        EXPECT_EQ(static_cast<int>(TSID), s.tsid());
        EXPECT_EQ(static_cast<int>(ONID), s.onid());
        EXPECT_EQ(0x3001, s.nid());
    }
    // The primary observer, the service list, took them first.
    EXPECT_EQ(2, list.size());
}

// An SDT whose version changes while the PMTs are still awaited: the multiplex completes with
// the newest SDT, once the PMTs of every SDT received since the lock have settled.
TEST_F(ServiceFinderTest, AnSdtVersionChangeDuringTheWaitStillCompletesTheMultiplex) {
    lock(MUX_A);
    finder->update(emptyNit(), true);
    finder->update(sdtOf(TSID, ONID, 1,
                         {Service{1, serviceDescriptor(1, "P", "Old one")}, Service{2, serviceDescriptor(1, "P", "Two")},
                          Service{3, serviceDescriptor(1, "P", "Three")}}),
                   true);
    pmtHub.settle(1);
    finder->update(twoServices(2, "New one"), true);
    pmtHub.settle(2);
    pmtHub.announce(MUX_A);
    settle();
    // Service 3 of the first version is still awaited.
    EXPECT_EQ("", observer.kinds());
    pmtHub.settle(3);
    pmtHub.announce(MUX_A);
    // Well inside the finder's 35 s time-out, so the report is the completion, not the time-out.
    ASSERT_TRUE(observer.waitForReports(1, 20000));
    Report r = observer.reports()[0];
    ASSERT_EQ('f', r.kind);
    ASSERT_EQ(2u, r.services.size());
    EXPECT_EQ(std::string("New one"), std::string(r.services[0].rawName().charArray(), r.services[0].rawName().length()));
}

// The cases of the finder's edge list.
TEST_F(ServiceFinderTest, AnSdtArrivingAfterTheTimeOutIsReportedOnTheNextPass) {
    lock(MUX_A);
    finder->update(emptyNit(), true);
    passTimeout(MUX_A);
    ASSERT_TRUE(observer.waitForReports(1));
    EXPECT_EQ('n', observer.last().kind);
    // After the time-out no PMT is waited for any more. (Each pass while the multiplex stays
    // incomplete reports again: the time-out's own wake-up and the PMT news may both do.)
    finder->update(twoServices(), true);
    ASSERT_TRUE(waitFor([&] { return observer.last().kind == 'f'; })) << observer.kinds();
    std::string kinds = observer.kinds();
    EXPECT_EQ(std::string(kinds.size() - 1, 'n') + "f", kinds);
}

class RejectNetwork : public AnyNITFilter {
public:
    explicit RejectNetwork(unsigned id) : m_id(id) {}
    bool isAllowedNIT(const NIT& nit, const TransportStreamAddress&) const override { return nit.networkId() != m_id; }
    bool isSearchByNetworkIdForFastScan(const TransportStreamAddress&) const override { return false; }

private:
    unsigned m_id;
};

TEST_F(ServiceFinderTest, ARejectedNitEndsTheWaitWithOneFoundNoServices) {
    RejectNetwork filter(0x3001);
    finder->setNITFilter(filter);
    lock(MUX_A);
    pmtHub.settle(1);
    pmtHub.settle(2);
    finder->update(emptyNit(0x3001), true);
    finder->update(twoServices(), true);
    pmtHub.announce(MUX_A);
    // The next multiplex, whose NIT passes, is the next report.
    lock(MUX_B);
    finder->update(emptyNit(0x3002), true);
    finder->update(twoServices(), true);
    pmtHub.announce(MUX_B);
    ASSERT_TRUE(observer.waitForReports(2));
    std::vector<Report> r = observer.reports();
    EXPECT_EQ("nf", observer.kinds());
    EXPECT_TRUE(r[0].address == MUX_A);
    EXPECT_TRUE(r[1].address == MUX_B);
}

TEST_F(ServiceFinderTest, PmtNewsOfAnotherMultiplexIsDropped) {
    lock(MUX_A);
    finder->update(emptyNit(), true);
    finder->update(twoServices(), true);
    // The SDT's check has asked for the PMTs (both still awaited).
    ASSERT_TRUE(waitFor([&] { return pmtHub.queries() > 0; }));
    pmtHub.settle(1);
    pmtHub.settle(2);
    pmtHub.announce(MUX_B);
    settle();
    EXPECT_EQ("", observer.kinds());
    pmtHub.announce(MUX_A);
    ASSERT_TRUE(observer.waitForReports(1));
    EXPECT_EQ("f", observer.kinds());
}

// The hub giving up on the last awaited PMT completes the multiplex at once.
TEST_F(ServiceFinderTest, APmtGivenUpAsMissingSettlesItsService) {
    lock(MUX_A);
    pmtHub.settle(1);
    finder->update(emptyNit(), true);
    finder->update(twoServices(), true);
    ASSERT_TRUE(waitFor([&] { return pmtHub.queries() > 0; }));
    pmtHub.giveUp(MUX_B, 2);  // another multiplex's news: no wake-up
    settle();
    EXPECT_EQ("", observer.kinds());
    pmtHub.giveUp(MUX_A, 2);
    ASSERT_TRUE(observer.waitForReports(1, 20000));
    EXPECT_EQ("f", observer.kinds());
}

TEST_F(ServiceFinderTest, ACountryChangeReportsAgainOnlyForAnotherCountry) {
    lock(MUX_A);
    completeSI(MUX_A);
    ASSERT_TRUE(observer.waitForReports(1));
    finder->setCountry(CountryIF::OTHER);
    finder->setCountry(13);
    ASSERT_TRUE(observer.waitForReports(2));
    settle();
    EXPECT_EQ("ff", observer.kinds());
}

TEST_F(ServiceFinderTest, TheObserverTableKeepsOneEntryEachAndSixteenAtMost) {
    finder->attach(observer);  // a second time
    std::vector<std::unique_ptr<RecordingFinderObserver>> more;
    for (int i = 0; i < 16; ++i) {
        more.emplace_back(new RecordingFinderObserver);
        finder->attach(*more.back());
    }
    lock(MUX_A);
    completeSI(MUX_A);
    ASSERT_TRUE(more[14]->waitForReports(1));
    settle();
    EXPECT_EQ("f", observer.kinds());
    EXPECT_EQ("f", more[0]->kinds());
    EXPECT_EQ("", more[15]->kinds());  // the seventeenth
    for (auto& o : more) finder->detach(*o);
}

TEST_F(ServiceFinderTest, WithParsingOffACompleteMultiplexIsNotReported) {
    finder->setParsingServiceDetailsEnabled(false);
    lock(MUX_A);
    completeSI(MUX_A);
    settle();
    EXPECT_EQ("", observer.kinds());
    EXPECT_EQ(0, list.size());
}

TEST_F(ServiceFinderTest, WithoutANitTheMultiplexWaitsUntilTheNitIsNoLongerRequired) {
    lock(MUX_A);
    pmtHub.settle(1);
    pmtHub.settle(2);
    finder->update(twoServices(), true);
    pmtHub.announce(MUX_A);
    settle();
    EXPECT_EQ("", observer.kinds());
    finder->clearNitRequiredFlag();
    pmtHub.announce(MUX_A);
    ASSERT_TRUE(observer.waitForReports(1));
    EXPECT_EQ('f', observer.last().kind);
    EXPECT_EQ(0, observer.last().services[0].nid());
}

TEST_F(ServiceFinderTest, OnlyFreshSdtActualsAreTaken) {
    lock(MUX_A);
    pmtHub.settle(1);
    pmtHub.settle(2);
    finder->update(emptyNit(), true);
    finder->update(twoServices(), false);
    finder->update(sdtOf(TSID, ONID, 1, {Service{1, serviceDescriptor(1, "P", "Other")}}, 0x46), true);
    pmtHub.announce(MUX_A);
    settle();
    EXPECT_EQ("", observer.kinds());
}

TEST_F(ServiceFinderTest, TheDestructorLeavesTheHubs) {
    lock(MUX_A);
    ASSERT_TRUE(sdtHub.registered(*finder));
    SDTClient* client = finder.get();
    finder.reset();
    EXPECT_FALSE(sdtHub.registered(*client));
    EXPECT_FALSE(pmtHub.registered());
}

TEST_F(ServiceFinderTest, ForwardsToAbsentKeepersAnswerFalse) {
    ArrayOfInt alternatives;
    int frequency = 474000;
    EXPECT_FALSE(finder->getAlternativesForFrequency(alternatives, frequency));
    EXPECT_FALSE(finder->deleteAlternativeFrequencyList());
    EXPECT_FALSE(finder->clearNitVersionList(NETWORK_TERRESTRIAL));
    EXPECT_FALSE(finder->findAlternativeFrequencies(*emptyNit()));
    EXPECT_TRUE(finder->setSDTVersion(1, 2, 3));
    EXPECT_FALSE(finder->isServiceListUpdateFromNITRequired());
    EXPECT_FALSE(finder->isServiceListUpdateFromNITCompleted());
}

}  // namespace

}  // namespace servicefindertest

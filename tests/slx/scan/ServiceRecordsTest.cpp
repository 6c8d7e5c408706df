// The service records the finder builds: from the SDT of a complete multiplex (types, names,
// numbering from the NIT, scrambling, NorDig rules), from the transport-stream entries of a
// Norwegian NIT with later SDTs, and from a service list file.
#include "tests/slx/scan/ScanTestSupport.h"

#include "slx/tables/PMT.h"
#include "tests/support/TestCountries.h"

#include <chrono>
#include <thread>

namespace servicerecordstest {

namespace {

using namespace scantest;
using testsection::Service;
using testsection::TransportStream;
using testsection::descriptor;
using testsection::specifier;

const TransportStreamAddress MUX(30);
using testcountry::NORWAY, testcountry::SWEDEN, testcountry::UK;

// Built from pointer and length, so the comparison doesn't rely on a closing zero byte.
std::string nameOf(const ::Service& s) { return std::string(s.rawName().charArray(), s.rawName().length()); }

// The tests here share one path: any PMT that needs special content is settled first, then
// reportOf() supplies the rest of the SI and hands back the finder's report. Call reportOf() once
// per test, because it waits for a total of one report and a second call would be satisfied by the
// first one's.
class ServiceRecordsTest : public FinderFixture {
protected:
    // Locks, gives the NIT (an empty one when null) and the SDT with every service's PMT
    // settled, and waits for the report.
    Report reportOf(const CountedPointerOfSDT& sdt, CountedPointerOfNIT nit = CountedPointerOfNIT(),
                    const TransportStreamAddress& address = MUX) {
        lock(address);
        // Settles only what the hub doesn't know yet. A PMT the test has settled beforehand, such
        // as the scrambled one of service 3 below, therefore keeps its content, and a service id
        // listed twice in the SDT is settled once.
        for (SDTSubtableConstIterator it = sdt->begin(); it != sdt->end(); ++it) {
            PMTEntry e;
            pmtHub.getPMT(address, it.id(), e);
            if (e.state == PMTEntry::UNKNOWN) pmtHub.settle(it.id());
        }
        // A multiplex without a NIT isn't complete while the NIT is required, so a null argument
        // is replaced by an empty NIT of network 0x3001 instead of being left out.
        finder->update(nit.isNull() ? rawNit(0x3001, 1, {}, {}) : nit, true);
        finder->update(sdt, true);
        // Settling a PMT only changes what the hub answers; the announcement is the news that
        // makes the finder look again.
        pmtHub.announce(address);
        // EXPECT and not ASSERT, since a fatal assertion can't be used in a function that returns
        // a value.
        EXPECT_TRUE(observer.waitForReports(1));
        return observer.last();
    }
};

TEST_F(ServiceRecordsTest, TypesAndNamesOfTheSdtServices) {
    // Tag 0x64 is the data broadcast descriptor. Its first two bytes, 0x01 and 0x11, form the
    // broadcast id 0x0111; with it a service of type 0x0F is expected as 0xFE, while the same type
    // without it gives 0.
    Bytes dataBroadcast = descriptor(0x64, {0x01, 0x11, 0x00});
    // The string of the Blue case is split after \x86 because B is a hexadecimal digit and would
    // otherwise be read as part of the escape. In the two rows that are left out, the type column
    // isn't compared.
    struct Case {
        const char* what;
        Bytes descriptors;
        bool reported;
        unsigned type;
    } cases[] = {
        {"television", serviceDescriptor(0x01, "P", "TV"), true, 0x01},
        {"H.264 HD", serviceDescriptor(0x19, "P", "HD"), true, 0x19},
        {"a type the receiver does not know", serviceDescriptor(0x0F, "P", "Odd"), true, 0},
        {"Sky, a space and a word is television", serviceDescriptor(0x00, "P", "Sky News"), true, 1},
        {"only the four bytes of Sky and a space", serviceDescriptor(0x00, "P", "Sky "), true, 0},
        {"Blue between the emphasis codes", serviceDescriptor(0x00, "P", "\x86" "Blue\x87 X"), true, 1},
        {"a data service with broadcast id 0x111", serviceDescriptor(0x0F, "P", "Data") + dataBroadcast, true, 0xFE},
        {"type 0x81 is left out", serviceDescriptor(0x81, "P", "Private"), false, 0},
        {"type 0x82 is left out", serviceDescriptor(0x82, "P", "Private"), false, 0},
    };
    std::vector<Service> services;
    // Ids follow the table rows from 1, so "Sky News" is service 4 and type 0x81 is service 8. The
    // checking loop restarts at 1 and must walk the rows in the same order.
    unsigned id = 1;
    for (const Case& c : cases) services.push_back(Service{id++, c.descriptors});
    Report r = reportOf(sdtOf(TSID, ONID, 1, services));
    ASSERT_EQ('f', r.kind);
    // Keyed by id, so a row is found whatever its place in the report, and a service left out
    // shows as a count of 0.
    std::map<unsigned, ::Service> byId;
    for (const ::Service& s : r.services) byId[s.id()] = s;
    id = 1;
    for (const Case& c : cases) {
        unsigned sid = id++;
        // Must be fatal and come before byId[sid], which would insert a default service for an id
        // that wasn't reported.
        ASSERT_EQ(c.reported, byId.count(sid) == 1) << c.what;
        if (c.reported) {
            EXPECT_EQ(c.type, byId[sid].type()) << c.what;
        }
    }
}

TEST_F(ServiceRecordsTest, TwoEntriesOfOneServiceGiveTheFirst) {
    Report r = reportOf(sdtOf(TSID, ONID, 1, {Service{5, serviceDescriptor(1, "P", "First")}, Service{5, serviceDescriptor(1, "P", "Second")}}));
    ASSERT_EQ(1u, r.services.size());
    EXPECT_EQ("First", nameOf(r.services[0]));
}

TEST_F(ServiceRecordsTest, NumberingScramblingCountryAndNetworkName) {
    // CA system id 0x0B00, announced in the SDT. It adds bit 0x8 to service 1's flags: 7 becomes
    // 15.
    Bytes caIdentifier = descriptor(0x53, {0x0B, 0x00});
    // The top bit of 0x80 marks the listed countries as available. The service's country comes
    // from this descriptor and is expected to be fra although the finder is set to the UK.
    Bytes countryAvailability = descriptor(0x49, {0x80, 'f', 'r', 'a'});
    // The numbers follow specifier 0x233A and the finder's country is the UK: service 1 gets 4 and
    // service 2 gets 5. Service 3 is absent on purpose, to show -1 for a service without a number.
    CountedPointerOfNIT nit = rawNit(0x3001, 1, descriptor(0x40, testsection::text("Freeview")),
                                     {TransportStream{TSID, ONID, specifier(0x233A) + lcnDescriptor({{1, true, 4}, {2, true, 5}})}});
    pmtHub.settle(3, CountedPointerOfPMT());
    // Service 3's PMT carries a CA descriptor on its elementary stream.
    testsection::Header h;
    h.tid = 0x02;
    h.tidxt = 3;
    // The CA descriptor (tag 0x09) names system 0x0B00 and, in the low 13 bits of 0xE100, PID
    // 0x100. It sits on the stream and not at programme level, and service 3 has no CA identifier
    // in the SDT, so its bit 0x8 can only come from here.
    Bytes section = testsection::make(h, testsection::pmtBody(0x100, {}, {testsection::Stream{0x02, 0x100, descriptor(0x09, {0x0B, 0x00, 0xE1, 0x00})}}));
    CountedPointerOfPMT pmt(new PMT(0x100, 3));
    ASSERT_TRUE(pmt->insert(RawSection(0x100, section.data(), static_cast<unsigned>(section.size()))));
    // Has to precede reportOf(), which would otherwise settle service 3 without this PMT.
    pmtHub.settle(3, pmt);
    finder->setCountry(UK);
    Report r = reportOf(sdtOf(TSID, ONID, 1,
                              {Service{1, serviceDescriptor(1, "P", "One") + caIdentifier}, Service{2, serviceDescriptor(1, "P", "Two") + countryAvailability},
                               Service{3, serviceDescriptor(1, "P", "Three")}}),
                        nit);
    ASSERT_EQ('f', r.kind);
    ASSERT_EQ(3u, r.services.size());
    EXPECT_EQ("Freeview", r.networkName);
    EXPECT_EQ(4, r.services[0].logicalChannel());
    EXPECT_EQ(0x1u | 0x2u | 0x4u | 0x8u, r.services[0].flags());  // numbered by the NIT, CA identifier
    EXPECT_EQ(5, r.services[1].logicalChannel());
    EXPECT_EQ(7u, r.services[1].flags());
    EXPECT_EQ(CountryIF::getCountryCode("fra"), r.services[1].country());
    EXPECT_EQ(-1, r.services[2].logicalChannel());
    EXPECT_EQ(7u | 8u, r.services[2].flags());  // not in the NIT; scrambled by its PMT
    EXPECT_EQ(0x3001, r.services[2].nid());
    // A PLP id on air has eight bits, 0 to 255, so 256 can't be mistaken for a real one.
    EXPECT_EQ(256, r.services[2].plpId());
}

// DVB keeps original network ids 0xFF00 to 0xFFFF for temporary private use, and 0xFF10 lies
// inside. The SI is complete and lists a service, yet the report is 'n'.
TEST_F(ServiceRecordsTest, InSwedenANetworkOfTheTemporaryRangeHasNoServices) {
    finder->setCountry(SWEDEN);
    Report r = reportOf(sdtOf(TSID, 0xFF10, 1, {Service{1, serviceDescriptor(1, "P", "One")}}));
    EXPECT_EQ('n', r.kind);
}

TEST_F(ServiceRecordsTest, NordigReplacementServiceFromTheLinkage) {
    finder->setCountry(NORWAY);
    // Read in pairs, the linkage gives transport stream 0x1001, original network 0x2242 and
    // service 0x0009, followed by linkage type 0x82. Service 9 isn't in this SDT, so the expected
    // 9 comes from the linkage alone.
    Bytes linkage = descriptor(0x4A, {0x10, 0x01, 0x22, 0x42, 0x00, 0x09, 0x82});
    Report r = reportOf(sdtOf(TSID, 0x2242, 1, {Service{1, serviceDescriptor(1, "P", "One") + linkage}}));
    ASSERT_EQ('f', r.kind);
    EXPECT_EQ(9, r.services[0].nordigSimulcastReplacementSid());
}

// A Norwegian NIT whose version is new: its entries are reported service by service as their
// SDTs come. The EACEM numbers bring services the service list descriptor did not list.
class NorwayEntries : public ServiceRecordsTest {
protected:
    // Replaces the fixture's own SetUp rather than extending it, because the keeper has to be
    // handed over when the finder is started. Without a keeper the finder doesn't ask for an
    // update from the NIT.
    void SetUp() override { start(&keeper); }
    FakeNITVersionKeeper keeper;
};

TEST_F(NorwayEntries, EacemNumbersAddUnlistedServicesThatTakeTheirTypeFromTheSdt) {
    finder->setCountry(NORWAY);
    lock(MUX);
    // Lists service 1 with type 1 and nothing else. Service 2 appears only among the numbers
    // below, so the NIT has no type for it.
    Bytes list = descriptor(0x41, {0x00, 0x01, 0x01});
    CountedPointerOfNIT nit = rawNit(0x3001, 3, descriptor(0x40, testsection::text("Telenor")),
                                     {TransportStream{0x0101, 0x2242, terrestrial(474000) + list + specifier(0x28) +
                                                                          lcnDescriptor({{1, true, 5}, {2, false, 6}})}});
    finder->update(nit, true);
    // The SDT must not come before the finder has taken the NIT and opened the update, or it would
    // not be matched with the NIT's entry.
    ASSERT_TRUE(waitFor([&] { return finder->isServiceListUpdateFromNITRequired(); }));
    // Stream 0x0101 and network 0x2242 match the NIT's entry. Both listed services carry type 0x19
    // here, which tells the sources apart: service 1 keeps type 1 from the NIT, service 2 takes
    // 0x19. No PMT is settled in this test, so these reports don't wait for one.
    finder->update(sdtOf(0x0101, 0x2242, 1,
                         {Service{1, serviceDescriptor(0x19, "P", "NRK1")}, Service{2, serviceDescriptor(0x19, "P", "NRK2")},
                          Service{3, serviceDescriptor(1, "P", "Not in the entry")}}),
                   true);
    // One report for the single entry, then the closing 'c'.
    ASSERT_TRUE(observer.waitForReports(2));
    std::vector<Report> r = observer.reports();
    ASSERT_EQ('f', r[0].kind);
    EXPECT_EQ("Telenor", r[0].networkName);
    ASSERT_EQ(2u, r[0].services.size());
    EXPECT_EQ(1u, r[0].services[0].id());
    EXPECT_EQ(5, r[0].services[0].logicalChannel());
    EXPECT_EQ(1u, r[0].services[0].type());  // from the service list descriptor
    EXPECT_EQ(0x2007u, r[0].services[0].flags());
    EXPECT_EQ(2u, r[0].services[1].id());
    EXPECT_EQ(6, r[0].services[1].logicalChannel());
    EXPECT_EQ(0x19u, r[0].services[1].type());  // from the SDT
    EXPECT_EQ(0x2005u, r[0].services[1].flags());  // not visible
    EXPECT_EQ('c', r[1].kind);
    EXPECT_TRUE(finder->isServiceListUpdateFromNITCompleted());
    EXPECT_TRUE(finder->isServiceListFindCompleteMessageSent());
}

TEST_F(ServiceRecordsTest, AServiceListFileGivesOneReportPerEntryThenTheEnd) {
    // Puts an old service straight into the list, past the finder. Were the list not emptied, the
    // final size would be 3 and not 2.
    list.foundServices(0, TransportStreamAddress(40), [] {
        CountedPointerOfSolvaneServices p(new ArrayOfService);
        p->push_back(::Service(quolt::String("Old"), quolt::String("P"), 9, -1, -1, 0, -1, 1, 1, 0, 256, 0, 0, 1, NETWORK_TERRESTRIAL, 7));
        return p;
    }(), UString("N"));
    ASSERT_EQ(1, list.size());
    CountedPointerOfVectorOfServiceListFileData entries(new VectorOfServiceListFileData);
    ServiceListFileData ip;
    ip.serviceName = "IP one";
    ip.domainName = "Provider";
    ip.ipAddress = "239.1.1.1";
    ip.port = 1234;
    ip.serviceId = 11;
    ip.logicalChannelNumber = 101;
    ip.networkType = NETWORK_IP;
    ip.locked = true;
    // Differs from the IP entry in network type alone. The kinds "ffc" show that it yields no
    // report: two for the IP and terrestrial entries, then the end.
    ServiceListFileData analogue = ip;
    analogue.networkType = NETWORK_ANALOGUE;
    // Still carries the copied address and number 101; the report is told apart by its id 12, its
    // frequency and the cleared lock.
    ServiceListFileData terrestrialEntry = ip;
    terrestrialEntry.serviceId = 12;
    terrestrialEntry.networkType = NETWORK_TERRESTRIAL;
    terrestrialEntry.frequency = 474000;
    terrestrialEntry.locked = false;
    entries->push_back(ip);
    entries->push_back(analogue);
    entries->push_back(terrestrialEntry);
    finder->serviceListFileUpdated(entries);
    ASSERT_TRUE(observer.waitForReports(3));
    std::vector<Report> r = observer.reports();
    EXPECT_EQ("ffc", observer.kinds());
    EXPECT_EQ(NETWORK_IP, r[0].address.getNetworkType());
    EXPECT_EQ("Provider", r[0].networkName);
    ASSERT_EQ(1u, r[0].services.size());
    EXPECT_EQ(101, r[0].services[0].logicalChannel());
    EXPECT_EQ(101, r[0].services[0].hdSimulcastLogicalChannelLcn());
    EXPECT_TRUE(r[0].services[0].XMLProtectedService());
    EXPECT_EQ(474000u, r[1].address.getFrequency());
    EXPECT_EQ(12u, r[1].services[0].id());
    EXPECT_FALSE(r[1].services[0].XMLProtectedService());
    // The list was emptied first; it now holds the two reported services.
    EXPECT_EQ(2, list.size());
}

}  // namespace

}  // namespace servicerecordstest

// The NIT numbering look-up: which broadcaster's logical channel descriptor counts in which
// country and delivery system (on NITs made by libdvbpsi, and by hand where it has no
// generator), the UK service attributes, HD simulcast numbers and PLPs, the NorDig lists by
// country, the two Australian networks and the French multiplex of the captures; and the list
// updater that gives unnumbered services of the service list their numbers.
#include "tests/slx/scan/ScanTestSupport.h"

#include "slx/scan/DynamicNITServiceInfo.h"
#include "slx/scan/ServiceListUpdater.h"
#include "tests/support/SectionReassembler.h"
#include "tests/support/TestCountries.h"

namespace dynamicnitserviceinfotest {

namespace {

using namespace scantest;
using testsection::TransportStream;
using testsection::specifier;
using testsection::descriptor;

using testcountry::AUSTRALIA, testcountry::FRANCE, testcountry::NORWAY, testcountry::UK;

// A NIT made by libdvbpsi: service 1 numbered 5 under EACEM's private data specifier 0x28.
CountedPointerOfNIT eacemNit() {
    // The entries with a flag are service id, visible flag and number: service 1 is visible at 5
    // and service 2 is hidden at 6. The hidden one shows later that the flag is really read.
    dvbpsipeer::GeneratedStream stream{TSID, ONID, {{1, 1}, {2, 1}}, {{1, true, 5}, {2, false, 6}}, {}, {}};
    return nitOf(0x3001, dvbpsipeer::generateNit(true, 0x3001, 1, "Net", {stream}));
}

// Keeps the return value beside the result, so a test can check a miss as well as a hit. r has a
// meaning only when found is true.
struct Extracted {
    bool found;
    AnyNITServiceInfo::Result r;
};
// The parameter order differs from that of the call inside: here the service id comes before the
// network and transport stream ids, which default to the common test multiplex, while the look-up
// takes onid, tsid and then serviceId.
Extracted extract(const NIT& nit, NetworkType type, CountryCode country, unsigned serviceId, unsigned onid = ONID,
                  unsigned tsid = TSID) {
    Extracted e{false, AnyNITServiceInfo::Result()};
    e.found = DynamicNITServiceInfo(nit, type, country).extract(onid, tsid, serviceId, e.r);
    return e;
}

// A UK LCN under 0x233A is taken everywhere; one under EACEM's 0x28 only outside the UK and on
// cable.
TEST(DynamicNITServiceInfo, TheUkTakesEacemNumbersOnlyOnCable) {
    CountedPointerOfNIT eacem = eacemNit();
    // The visible flag of this entry is false, yet the table below expects visible to be true:
    // under the UK specifier that flag does not hide a service.
    CountedPointerOfNIT uk = rawNit(0x3001, 1, {}, {TransportStream{TSID, ONID, specifier(0x233A) + lcnDescriptor({{1, false, 7}})}});
    // The rows hold bare pointers, so the two counted pointers above must live as long as the
    // table. The same EACEM NIT is used in four rows, where only the network type and country
    // change the outcome.
    struct Case {
        const char* what;
        const NIT* nit;
        NetworkType type;
        CountryCode country;
        bool found;
        int lcn;
        bool visible;
    } cases[] = {
        {"EACEM on UK terrestrial", eacem.get(), NETWORK_TERRESTRIAL, UK, false, -1, false},
        {"EACEM on UK DVB-T2", eacem.get(), NETWORK_DVB_T2, UK, false, -1, false},
        {"EACEM on UK cable", eacem.get(), NETWORK_DVB_C, UK, true, 5, true},
        {"EACEM in France", eacem.get(), NETWORK_TERRESTRIAL, FRANCE, true, 5, true},
        {"UK LCN on UK terrestrial, every service visible", uk.get(), NETWORK_TERRESTRIAL, UK, true, 7, true},
        {"UK LCN in France", uk.get(), NETWORK_TERRESTRIAL, FRANCE, true, 7, true},
    };
    for (const Case& c : cases) {
        Extracted e = extract(*c.nit, c.type, c.country, 1);
        EXPECT_EQ(c.found, e.found) << c.what;
        // After an expected miss the remaining fields have no meaning, so they are not compared.
        if (!c.found) continue;
        EXPECT_EQ(c.lcn, e.r.logicalChannelNumber) << c.what;
        EXPECT_EQ(c.visible, e.r.visible) << c.what;
        EXPECT_TRUE(e.r.numericSelection) << c.what;
        // This multiplex has no T2 descriptor, and 256 is the value for no PLP. It lies outside
        // the range of a one-byte id, so it cannot be mistaken for a real one.
        EXPECT_EQ(256, e.r.plpId) << c.what;
    }
    // EACEM's visible flag is read: service 2 is hidden.
    Extracted hidden = extract(*eacem, NETWORK_TERRESTRIAL, FRANCE, 2);
    ASSERT_TRUE(hidden.found);
    EXPECT_EQ(6, hidden.r.logicalChannelNumber);
    EXPECT_FALSE(hidden.r.visible);
    // Another multiplex, or the same with wildcards.
    EXPECT_FALSE(extract(*eacem, NETWORK_TERRESTRIAL, FRANCE, 1, ONID, TSID + 1).found);
    // The wildcards stand in for both ids, so service 1 is found without naming its multiplex. The
    // check before shows that a wrong transport stream id alone is enough for a miss.
    EXPECT_TRUE(extract(*eacem, NETWORK_TERRESTRIAL, FRANCE, 1, AnyNITServiceInfo::ANY_ID, AnyNITServiceInfo::ANY_ID).found);
}

TEST(DynamicNITServiceInfo, ServiceAttributesHdSimulcastAndPlp) {
    // Each entry is three bytes: a two-byte service id and a byte of flags.
    Bytes attributes = descriptor(0x86, {0x00, 0x07, 0x00, 0x00, 0x08, 0x03});  // 7: neither flag; 8: both
    // The top bit of the third byte is the visible flag, and the number's high bits share that
    // byte. They are 0 here, so the number is just the last byte, 101.
    Bytes hd = descriptor(0x88, {0x00, 0x08, 0x80 | 0x00, 101});                 // 8: visible, HD number 101
    Bytes t2 = testsection::extension(0x04, {0x03, 0x00, 0x01});                 // PLP 3
    // The private descriptors 0x86 and 0x88 get their meaning from the specifier before them, so
    // it must come first. The T2 extension is a standard descriptor and can stand ahead of it.
    CountedPointerOfNIT nit = rawNit(0x3001, 1, {}, {TransportStream{TSID, ONID, t2 + specifier(0x233A) + attributes + hd}});

    Extracted onlyAttributes = extract(*nit, NETWORK_TERRESTRIAL, UK, 7);
    ASSERT_TRUE(onlyAttributes.found);
    // An attribute entry alone is enough for a service to be found. It brings no number, so the
    // number stays at -1.
    EXPECT_EQ(-1, onlyAttributes.r.logicalChannelNumber);
    EXPECT_FALSE(onlyAttributes.r.visible);
    EXPECT_FALSE(onlyAttributes.r.numericSelection);
    // The PLP belongs to the multiplex, not to one service, so service 7 gets 3 although the T2
    // descriptor does not name it.
    EXPECT_EQ(3, onlyAttributes.r.plpId);

    Extracted simulcast = extract(*nit, NETWORK_TERRESTRIAL, UK, 8);
    ASSERT_TRUE(simulcast.found);
    EXPECT_TRUE(simulcast.r.visible);
    EXPECT_TRUE(simulcast.r.numericSelection);
    EXPECT_TRUE(simulcast.r.hdSimulcastPresent);
    EXPECT_TRUE(simulcast.r.hdSimulcastVisible);
    EXPECT_EQ(101, simulcast.r.hdSimulcastLogicalChannelNumber);

    // Service 9 is in neither descriptor, and the PLP of its multiplex is not enough to make it
    // found.
    EXPECT_FALSE(extract(*nit, NETWORK_TERRESTRIAL, UK, 9).found);
}

// The UK service attribute descriptor's two flags are read apart: numeric selection (bit 1) and
// visible service (bit 0), each combination on a service of its own.
TEST(DynamicNITServiceInfo, TheServiceAttributeFlagsAreReadApart) {
    Bytes attributes = descriptor(0x86, {0x00, 0x10, 0x00, 0x00, 0x11, 0x01, 0x00, 0x12, 0x02, 0x00, 0x13, 0x03});
    CountedPointerOfNIT nit = rawNit(0x3001, 1, {}, {TransportStream{TSID, ONID, specifier(0x233A) + attributes}});
    // The values 0 and 3 would pass even if the two bits were swapped. Services 0x11 (flags 1,
    // visible only) and 0x12 (flags 2, numeric only) tell them apart.
    struct Case {
        unsigned serviceId;
        bool numeric;
        bool visible;
    } cases[] = {{0x10, false, false}, {0x11, false, true}, {0x12, true, false}, {0x13, true, true}};
    for (const Case& c : cases) {
        Extracted e = extract(*nit, NETWORK_TERRESTRIAL, UK, c.serviceId);
        ASSERT_TRUE(e.found) << c.serviceId;
        EXPECT_EQ(c.numeric, e.r.numericSelection) << c.serviceId;
        EXPECT_EQ(c.visible, e.r.visible) << c.serviceId;
    }
}

TEST(DynamicNITServiceInfo, NordigListsCountOnlyForTheReceiversCountry) {
    // The two NITs differ only in the country code, so the miss at the end can come from nothing
    // else. Their original network id is 0x2242, which must be passed to extract in place of its
    // default.
    CountedPointerOfNIT norwegian = rawNit(0x3001, 1, {}, {TransportStream{TSID, 0x2242, specifier(0x29) + scantest::nordigDescriptor("NOR", 1, 12)}});
    CountedPointerOfNIT swedish = rawNit(0x3001, 1, {}, {TransportStream{TSID, 0x2242, specifier(0x29) + scantest::nordigDescriptor("swe", 1, 12)}});
    Extracted e = extract(*norwegian, NETWORK_TERRESTRIAL, NORWAY, 1, 0x2242);
    ASSERT_TRUE(e.found);
    EXPECT_EQ(12, e.r.logicalChannelNumber);
    EXPECT_TRUE(e.r.visible);
    EXPECT_FALSE(extract(*swedish, NETWORK_TERRESTRIAL, NORWAY, 1, 0x2242).found);
}

// The NITs of a capture, one per network id.
std::map<unsigned, CountedPointerOfNIT> nitsOfFixture(const char* name) {
    std::map<unsigned, CountedPointerOfNIT> nits;
    for (const testsupport::TsSection& s : testsupport::sectionsOfFixture(std::string(QUOLT_FIXTURES_DIR) + "/streams/" + name)) {
        // Keeps sections on PID 0x10 with table id 0x40, the NIT of the actual network. The check
        // for empty bytes must come before the first byte is read.
        if (s.pid != 0x10 || s.bytes.empty() || s.bytes[0] != 0x40) continue;
        RawSection raw(s.pid, s.bytes.data(), static_cast<unsigned>(s.bytes.size()));
        unsigned id = NIT::networkId(raw);
        // The NIT is created at the first section of its network id, and later sections go into
        // the same object, so a table spread over several sections is put together here.
        if (nits.count(id) == 0) nits[id] = CountedPointerOfNIT(new NIT(0x10, id, true));
        nits[id]->insert(raw);
    }
    return nits;
}

TEST(DynamicNITServiceInfo, TheTwoAustralianNetworksOfTheCapture) {
    std::map<unsigned, CountedPointerOfNIT> nits = nitsOfFixture("au-dvbt-nit-lcn.ts");
    ASSERT_EQ(2u, nits.size());
    struct Network {
        unsigned networkId, tsid, onid;
        // Pairs of service id and expected channel number: in network 0x321D, service 1072 is
        // number 9.
        std::vector<std::pair<unsigned, int>> numbers;
    } networks[] = {
        {0x321D, 1072, 0x1012, {{1072, 9}, {1073, 90}, {1077, 91}, {1078, 92}, {1074, 93}, {1075, 94}, {1076, 95}, {1080, 96}, {1081, 97}, {1079, 99}}},
        {0x321B, 561, 0x1010, {{560, 24}, {561, 2},   {562, 22},  {563, 21},  {564, 23},  {565, 20},  {566, 200}, {567, 201},
                               {568, 202}, {569, 28}, {570, 29}, {571, 27}, {572, 203}, {573, 25}, {574, 26}, {575, 204}}},
    };
    for (const Network& n : networks) {
        // Checked before nits[...] is used, because operator[] on a map would add a null pointer
        // for a missing id and the next lines would follow it.
        ASSERT_EQ(1u, nits.count(n.networkId));
        for (const auto& number : n.numbers) {
            Extracted e = extract(*nits[n.networkId], NETWORK_TERRESTRIAL, AUSTRALIA, number.first, n.onid, n.tsid);
            ASSERT_TRUE(e.found) << number.first;
            EXPECT_EQ(number.second, e.r.logicalChannelNumber) << number.first;
        }
    }
}

TEST(DynamicNITServiceInfo, TheFrenchMultiplexOfTheCapture) {
    std::map<unsigned, CountedPointerOfNIT> nits = nitsOfFixture("fr-dvbt-r4-si-epg.ts");
    // 0x20FA serves below both as the network id that picks the NIT and as the original network id
    // of the look-up; 4 is the transport stream id.
    ASSERT_EQ(1u, nits.count(0x20FA));
    const std::pair<unsigned, int> numbers[] = {{1025, 6}, {1026, 9}, {1031, 7}, {1045, 5}, {1046, 22}};
    for (const auto& number : numbers) {
        Extracted e = extract(*nits[0x20FA], NETWORK_TERRESTRIAL, FRANCE, number.first, 0x20FA, 4);
        ASSERT_TRUE(e.found) << number.first;
        EXPECT_EQ(number.second, e.r.logicalChannelNumber) << number.first;
    }
    // In the UK the same EACEM numbers do not count.
    EXPECT_FALSE(extract(*nits[0x20FA], NETWORK_TERRESTRIAL, UK, 1025, 0x20FA, 4).found);
}

// The service list updater over a real service list.
class ServiceListUpdaterTest : public ::testing::Test {
protected:
    ServiceListUpdaterTest() : list(0x9000) {}
    void SetUp() override { ASSERT_TRUE(list.initialise(100)); }
    // Puts one batch of services into the list under a single address, handing them over in a
    // counted array.
    void add(const TransportStreamAddress& address, std::vector<::Service> services) {
        CountedPointerOfSolvaneServices p(new ArrayOfService);
        for (const ::Service& s : services) p->push_back(s);
        list.foundServices(0, address, p, UString("N"));
    }
    // Builds a service on the common test multiplex. An lcn of -1 means no number yet, and the
    // final 4 is the starting flags value, chosen so that a test can see whether an update keeps
    // it.
    static ::Service unnumbered(unsigned id, int onid, int lcn = -1) {
        return ::Service(quolt::String("S"), quolt::String("P"), id, -1, lcn, 0, -1, onid, TSID, 0x3001, 256, 0, UK, 1,
                         NETWORK_TERRESTRIAL, 4);
    }
    // Copies the list into a map keyed by service id alone. Two services with the same id on
    // different multiplexes would leave only the later one, so tests using it need distinct ids.
    std::map<unsigned, ::Service> byId() const {
        std::map<unsigned, ::Service> out;
        for (ServiceListConstIterator it = list.begin(); it != list.end(); ++it) out[it->id()] = *it;
        return out;
    }
    CommonServiceList list;
};

TEST_F(ServiceListUpdaterTest, UnnumberedServicesTakeTheNitsNumbers) {
    // One service for each outcome: 1 has no number and is in the NIT, 2 is in the NIT but already
    // has 9, and 3 has no number and no entry in the NIT.
    add(TransportStreamAddress(30), {unnumbered(1, ONID), unnumbered(2, ONID, 9), unnumbered(3, ONID)});
    CountedPointerOfNIT nit = rawNit(0x3001, 1, {}, {TransportStream{TSID, ONID, specifier(0x233A) + lcnDescriptor({{1, true, 5}, {2, true, 6}})}});
    ServiceListUpdater(list).updateFromNIT(DynamicNITServiceInfo(*nit, NETWORK_TERRESTRIAL, UK));
    std::map<unsigned, ::Service> services = byId();
    EXPECT_EQ(5, services[1].logicalChannel());
    // The starting flag 4 is kept and 1 and 2 are added, 7 in total.
    EXPECT_EQ(4u | 1u | 2u, services[1].flags());
    // The name must come through the update unchanged.
    EXPECT_EQ(std::string("S"), std::string(services[1].rawName().charArray(), services[1].rawName().length()));
    EXPECT_EQ(9, services[2].logicalChannel());  // numbered already
    EXPECT_EQ(-1, services[3].logicalChannel());  // not in the NIT
}

TEST_F(ServiceListUpdaterTest, AServiceOfNetwork70StopsTheWholeUpdate) {
    add(TransportStreamAddress(29), {unnumbered(7, 70)});
    add(TransportStreamAddress(30), {unnumbered(1, ONID)});
    // The service of network 70 must stand first in the list, so that the update meets it before
    // service 1. This confirms the order the test depends on.
    ASSERT_EQ(70, list.begin()->onid());
    CountedPointerOfNIT nit = rawNit(0x3001, 1, {}, {TransportStream{TSID, ONID, specifier(0x233A) + lcnDescriptor({{1, true, 5}})}});
    ServiceListUpdater(list).updateFromNIT(DynamicNITServiceInfo(*nit, NETWORK_TERRESTRIAL, UK));
    // Service 1 has an entry with number 5 in this NIT and would take it as in the test before. It
    // stays at -1 because the update ended at the earlier service, not just skipped it.
    EXPECT_EQ(-1, byId()[1].logicalChannel());
}

}  // namespace

}  // namespace dynamicnitserviceinfotest

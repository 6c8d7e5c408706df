// The service finder behind the finder proxy on tuner 0 of the PC product, with the SDT, PMT and
// NIT hubs on the simulated broadcast: multiplexes made by ffmpeg (tools/make-scan-test-streams.sh)
// with NITs added (one made by libdvbpsi, one by hand where libdvbpsi has no UK descriptor), and
// the French capture. The services found carry the names and ids ffprobe reads in the streams.
#include "platform/chip/Demux.h"
#include "slx/acquisition/NITHub.h"
#include "slx/scan/ServiceFinder.h"
#include "slx/scan/ServiceFinderProxy.h"
#include "slx/servicelist/CommonServiceList.h"
#include "tests/slx/scan/ScanTestSupport.h"
#include "tests/slx/scan/tuners/RangeSearchOnAir.h"
#include "tests/slx/selection/tuners/TunerControlTestSupport.h"
#include "tests/slx/selection/tuners/TunerWithHubs.h"
#include "tests/support/MediaStreams.h"
#include "tests/support/TestCountries.h"

#include <filesystem>
#include <fstream>

namespace finderonairtest {

namespace {

using scantest::Report;
using scantest::RecordingFinderObserver;
using testsection::TransportStream;
using testsection::operator+;

// UHF channels in 8 MHz steps: 21 is 474000 kHz, 22 is 482000 and 23 is 490000. They must agree
// with the headend lines written in SetUp().
const int TWO_CHANNEL = 21, ONE_CHANNEL = 22, FRENCH_CHANNEL = 23;
using testcountry::FRANCE, testcountry::UK;

// The services ffprobe reads in a stream: id, name and provider.
struct Probed {
    unsigned id;
    std::string name, provider;
};
// Reads the stored probe output beside the stream, whose keys number the programmes from 0, and
// stops at the first number without an id. A missing name or provider gives an empty string. Tests
// check the size of the result before they index it.
std::vector<Probed> probed(const std::string& path) {
    std::map<std::string, std::string> v = mediatest::keyValues("cat '" + path + ".probe'");
    std::vector<Probed> out;
    for (int i = 0; v.count("programs_program_" + std::to_string(i) + "_program_id") != 0; ++i) {
        std::string prefix = "programs_program_" + std::to_string(i) + "_";
        out.push_back(Probed{static_cast<unsigned>(std::stoul(v[prefix + "program_id"])), v[prefix + "tags_service_name"],
                             v[prefix + "tags_service_provider"]});
    }
    return out;
}

std::string text(const quolt::String& s) { return std::string(s.charArray(), s.length()); }

// Each test sets the country through the proxy, tunes with scan() and compares the one report with
// what was put on air. SetUp() writes the streams before the headend that names them is loaded,
// and attaches the observer before anything is tuned.
class FinderOnAir : public tunertest::TunerControlTest {
protected:
    void SetUp() override {
        TunerControlTest::SetUp();
        // The demultiplexer is one instance for the whole process, so it is reset before and after
        // each test to keep one test's state out of the next.
        Demux::instance().reset();
        made = mediatest::madeFolder("make-scan-test-streams.sh", "scan-streams");
        ASSERT_FALSE(made.empty());
        // two.ts: the UK's own numbers (private data specifier 0x233A), written by hand.
        testsection::Header h;
        // Table id 0x40 is the NIT of the actual network; the extension 0x3001 is the network id
        // expected later in each service's nid().
        h.tid = 0x40;
        h.tidxt = 0x3001;
        // Service 257 gets number 1 and service 258 number 2, under stream 0x1001 and network
        // 0x233A. These ids must be those of two.ts, or the numbers would belong to no service
        // found.
        std::vector<unsigned char> ukNit = testsection::make(
            h, testsection::networkBody(testsection::descriptor(0x40, testsection::text("Quolt UK")),
                                        {TransportStream{0x1001, 0x233A,
                                                         testsection::specifier(0x233A) + scantest::lcnDescriptor({{257, true, 1}, {258, true, 2}})}}));
        ASSERT_TRUE(hubtest::writeFile(root.broadcast("two.ts"), scantest::withNit(mediatest::readFile(made + "/two.ts"), ukNit)));
        // one.ts: EACEM numbers (private data specifier 0x28), made by libdvbpsi.
        dvbpsipeer::GeneratedStream stream{0x2002, 0x233A, {{514, 1}}, {{514, true, 7}}, {}, {}};
        // Service 514 is given number 7. The result is a list of sections, and since only the
        // first is put into the stream, exactly one is required.
        std::vector<dvbpsipeer::Bytes> eacemNit = dvbpsipeer::generateNit(true, 0x3002, 1, "Quolt EACEM", {stream});
        ASSERT_EQ(1u, eacemNit.size());
        ASSERT_TRUE(hubtest::writeFile(root.broadcast("one.ts"), scantest::withNit(mediatest::readFile(made + "/one.ts"), eacemNit[0])));
        // Copied as it is: the capture has its own numbering, so no NIT is added.
        ASSERT_TRUE(std::filesystem::copy_file(std::string(QUOLT_FIXTURES_DIR) + "/streams/fr-dvbt-r4-si-epg.ts", root.broadcast("fr.ts")));
        std::string headend = root.writeHeadend(
            "lock-delay-ms 0\n"
            "T 474000 bandwidth=8 bitrate=1000000 file=two.ts\n"
            "T 482000 bandwidth=8 bitrate=1000000 file=one.ts\n"
            "T 490000 bandwidth=8 bitrate=4000000 file=fr.ts\n");
        ASSERT_TRUE(SimulatedBroadcast::instance().loadHeadend(headend)) << SimulatedBroadcast::instance().lastError();
        ASSERT_TRUE(chain.start(traits, CountryIF::OTHER, nullptr, 100));
        air.pmtHub->setPmtTimeoutForTest(100);  // the capture's PMTs are absent: settle them as missing soon
        proxy.attach(observer);
    }
    // Goes backwards through SetUp(): the chain stops before the demultiplexer it reads from is
    // reset, and the base class comes last.
    void TearDown() override {
        chain.stop();
        Demux::instance().reset();
        TunerControlTest::TearDown();
    }
    // Tunes tuner 0 to the channel and returns the finder's first report for it.
    Report scan(int channel) {
        EXPECT_TRUE(air.tuner->setCurrentTunerChannel(TransportStreamAddress(channel), false));
        // 30 s is shorter than the finder's 35 s time-out, so a report that arrives in time comes
        // from the SI received and not from the wait running out. The count starts with the test,
        // which makes this good for one scan per test.
        EXPECT_TRUE(observer.waitForReports(1, 30000));
        return observer.last();
    }

    std::string made;
    // Declared before the references below because members are initialised in declaration order
    // and these bind to parts of the chain.
    rangesearchtest::ScanChain chain;
    CommonServiceList& list = chain.list;
    TunerWithHubs& air = chain.air;
    ServiceFinderProxy& proxy = chain.proxy;
    RecordingFinderObserver observer;
};

TEST_F(FinderOnAir, AnFfmpegMultiplexWithTheUksOwnNumbers) {
    proxy.setCountry(UK);
    Report r = scan(TWO_CHANNEL);
    ASSERT_EQ('f', r.kind);
    EXPECT_EQ(TWO_CHANNEL, r.address.channelNumber());
    EXPECT_EQ("Quolt UK", r.networkName);
    std::vector<Probed> expected = probed(made + "/two.ts");
    ASSERT_EQ(2u, expected.size());
    ASSERT_EQ(expected.size(), r.services.size());
    // Compares by position: the report is expected in the order of the probe output. That order
    // also gives the number, i + 1, matching 257 to 1 and 258 to 2 in the NIT.
    for (size_t i = 0; i < expected.size(); ++i) {
        const ::Service& s = r.services[i];
        EXPECT_EQ(expected[i].id, s.id());
        EXPECT_EQ(expected[i].name, text(s.rawName()));
        EXPECT_EQ(expected[i].provider, text(s.rawProvider()));
        EXPECT_EQ(0x1001, s.tsid());
        EXPECT_EQ(0x233A, s.onid());
        EXPECT_EQ(0x3001, s.nid());
        EXPECT_EQ(static_cast<int>(i + 1), s.logicalChannel());
        EXPECT_EQ(7u, s.flags());
    }
    EXPECT_EQ(2, list.size());
}

// The NIT on this channel offers number 7 for service 514, but under private data specifier 0x28.
// With the country set to the UK the service is still found, with its name and provider, and its
// number stays -1.
TEST_F(FinderOnAir, EacemNumbersDoNotCountOnUkTerrestrial) {
    proxy.setCountry(UK);
    Report r = scan(ONE_CHANNEL);
    ASSERT_EQ('f', r.kind);
    std::vector<Probed> expected = probed(made + "/one.ts");
    ASSERT_EQ(1u, expected.size());
    ASSERT_EQ(1u, r.services.size());
    EXPECT_EQ(514u, r.services[0].id());
    EXPECT_EQ(expected[0].id, r.services[0].id());
    // A fixed name, so that the comparison below can't pass with two empty strings.
    EXPECT_EQ("Gamma", expected[0].name);
    EXPECT_EQ(expected[0].name, text(r.services[0].rawName()));
    EXPECT_EQ(expected[0].provider, text(r.services[0].rawProvider()));
    EXPECT_EQ(0x2002, r.services[0].tsid());
    EXPECT_EQ(-1, r.services[0].logicalChannel());
    EXPECT_EQ(7u, r.services[0].flags());
}

TEST_F(FinderOnAir, TheFrenchCaptureWithCountryFrance) {
    proxy.setCountry(FRANCE);
    Report r = scan(FRENCH_CHANNEL);
    ASSERT_EQ('f', r.kind);
    // Names and numbers are written out here instead of being read from a probe file. The order is
    // that of the report and not of the numbers: Arte, 7, follows W9, 9.
    const std::pair<const char*, int> expected[] = {{"M6", 6}, {"W9", 9}, {"Arte", 7}, {"France 5", 5}, {"6ter", 22}};
    // Fatal, because the loop below indexes five services.
    ASSERT_EQ(5u, r.services.size());
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(expected[i].first, text(r.services[i].rawName()));
        EXPECT_EQ(expected[i].second, r.services[i].logicalChannel()) << expected[i].first;
        EXPECT_EQ(4, r.services[i].tsid());
        EXPECT_EQ(0x20FA, r.services[i].onid());
        EXPECT_EQ(0x19u, r.services[i].type());
        EXPECT_EQ("Multi4", text(r.services[i].rawProvider()));
    }
}

}  // namespace

}  // namespace finderonairtest

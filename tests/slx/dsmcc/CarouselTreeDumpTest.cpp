// The tree of a mounted carousel as a client reads it through the file interface, against the
// developers' own reader (tools/dsmcc-extract.py --files) of the same capture: every file of a
// complete module present with the same bytes, nothing of an incomplete module, the same folders;
// and the second carousel of the UK capture, mounted by its component tag.
#include "DsmccCaptures.h"
#include "DsmccEngineFixture.h"

#include "slx/dsmcc/CarouselTreeDump.h"
#include "slx/dsmcc/DsmccCarouselSelectionOptions.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/SectionBuilder.h"
#include "tests/support/TestRootFolder.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace treedumptest {

using Bytes = std::vector<unsigned char>;
using dsmcccaptures::capture;
using dsmcccaptures::pmtOf;

// Requests of objects whose module never completes are given up after this; cached objects
// complete inside fileOpen.
const unsigned kLevelWaitMs = 300;

class CarouselTreeDumpTest : public dsmccfake::DsmccEngineFixture {
protected:
    // The reader's files of one PID of a fixture, under folder.
    void readerTree(const char* fixture, unsigned pid, const std::string& folder) {
        std::filesystem::remove_all(folder);
        std::string arguments = "--manifest /dev/null --files " + folder + " " + std::string(QUOLT_FIXTURES_DIR) +
                                "/streams/" + fixture + " " + std::to_string(pid);
        ASSERT_TRUE(runPythonPeer(std::string(QUOLT_TOOLS_DIR) + "/dsmcc-extract.py", arguments));
    }
    bool sameTrees(const std::string& a, const std::string& b) {
        return std::system(("diff -r '" + a + "' '" + b + "'").c_str()) == 0;
    }
    static unsigned long fileSize(const std::string& path) {
        std::error_code error;
        auto size = std::filesystem::file_size(path, error);
        return error ? 0 : static_cast<unsigned long>(size);
    }
    std::string root = testRootFolder();
};

TEST(CarouselTreeDumpNames, AreWrittenAsTheReaderWritesThem) {
    struct Case {
        std::string name, written;
    } cases[] = {{"index.html", "index.html"}, {"a b", "a%20b"}, {"50%", "50%25"}, {"x,y", "x%2Cy"},
                 {std::string("\x7F\xC3", 2), "%7F%C3"}};
    for (const Case& c : cases) EXPECT_EQ(c.written, CarouselTreeDump::escapeName(c.name)) << c.name;
}

TEST_F(CarouselTreeDumpTest, ACompleteObjectCarouselDumpsAsTheReaderExtractsIt) {
    Bytes ts = capture("dsmcc-object-carousel-complete.ts");
    engine.serviceChanging(0, 7, nullptr, false);
    deliverPmt(dsmcccaptures::objectCarouselPmt());
    ASSERT_TRUE(testsupport::waitFor([&] { return filteredPids() == std::set<unsigned>{0x076A}; }, kWaitMs));
    feed(testsupport::reassembleSections(ts, {0x076A}), 2);
    quiesce();

    CarouselTreeDump dump(engine, kLevelWaitMs);
    CarouselTreeDump::Counts counts;
    ASSERT_TRUE(dump.dump("/", root + "/dsmcc", counts));
    EXPECT_EQ(3u, counts.files);
    EXPECT_EQ(0u, counts.failed);
    EXPECT_EQ(756072ul + 2497ul + 29367ul, counts.bytes);
    readerTree("dsmcc-object-carousel-complete.ts", 0x076A, root + "/reader");
    EXPECT_TRUE(sameTrees(root + "/reader", root + "/dsmcc"));
}

TEST_F(CarouselTreeDumpTest, TheUkCaptureDumpsItsCompleteFilesAndTheSecondCarouselMountsByItsTag) {
    Bytes ts = capture("uk-dvbt-bbcnews-mheg-hbbtv.ts");
    Bytes pmt = pmtOf(ts, 4352);
    engine.serviceChanging(0, 7, nullptr, false);
    deliverPmt(pmt);
    ASSERT_TRUE(testsupport::waitFor([&] { return filteredPids().count(0x1C21) > 0; }, kWaitMs));
    feed(testsupport::reassembleSections(ts, {0x1C21, 0x1C33}), 2);
    quiesce();

    CarouselTreeDump dump(engine, kLevelWaitMs);
    std::vector<std::string> names;
    ASSERT_TRUE(dump.list("/", names));
    EXPECT_FALSE(names.empty());
    CarouselTreeDump::Counts counts;
    ASSERT_TRUE(dump.dump("/", root + "/dsmcc", counts));
    EXPECT_EQ(455u, counts.files);
    EXPECT_EQ(23207ul, fileSize(root + "/dsmcc/a"));
    readerTree("uk-dvbt-bbcnews-mheg-hbbtv.ts", 0x1C21, root + "/reader");
    EXPECT_TRUE(sameTrees(root + "/reader", root + "/dsmcc"));

    // The carousel of component tag 0x77 of the same service: the PMT is asked for again.
    size_t pmtRequests = host.pmtRequests.size();
    ASSERT_TRUE(engine.mountNewCarousel(DIRU_DVBService{0, 0, 0, 4352},
                                        DsmccCarouselSelectionOptions(DsmccCarouselSelectionOptions::kComponentTag, 0x77,
                                                                      true, false, 0)));
    ASSERT_EQ(pmtRequests + 1, host.pmtRequests.size());
    EXPECT_EQ(4352, host.pmtRequests.back().second);
    deliverPmt(pmt);
    ASSERT_TRUE(testsupport::waitFor([&] { return filteredPids().count(0x1C33) > 0; }, kWaitMs));
    feed(testsupport::reassembleSections(ts, {0x1C33}), 2);
    quiesce();
    unsigned boot = 0;
    ASSERT_TRUE(engine.getMhegBootPid(boot));
    EXPECT_EQ(0x1C33u, boot);
    CarouselTreeDump::Counts second;
    ASSERT_TRUE(dump.dump("/", root + "/dsmcc", second));
    EXPECT_EQ(2u, second.files);
    readerTree("uk-dvbt-bbcnews-mheg-hbbtv.ts", 0x1C33, root + "/reader");
    EXPECT_TRUE(sameTrees(root + "/reader", root + "/dsmcc"));
}

}  // namespace treedumptest

// The tree of a mounted carousel as a client reads it through the file interface, against the
// developers' own reader (tools/dsmcc-extract.py --files) of the same capture: every file of a
// complete module present with the same bytes, nothing of an incomplete module, the same folders;
// and the second carousel of the UK capture, mounted by its component tag.
#include "DsmccCaptures.h"
#include "DsmccEngineFixture.h"

#include "slx/dsmcc/CarouselTreeDump.h"
#include "slx/dsmcc/DsmccCarouselSelectionOptions.h"
#include "tests/dsmcc_src/DsmccTestCarousel.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/SectionBuilder.h"
#include "tests/support/TestRootFolder.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace treedumptest {

using Bytes = std::vector<unsigned char>;
using testsection::operator+;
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
    // A hand-made carousel of one module on PID 0x0100 (association tag 0x0A) of service 4352,
    // broadcast until cached.
    void broadcastHandMade(const Bytes& module) {
        const unsigned pid = 0x0100, tag = 0x0A;
        testsection::Header h;
        h.tid = 0x02;
        h.tidxt = 4352;
        Bytes carousel = testsection::descriptor(0x52, {tag}) + testsection::descriptor(0x13, {0, 0, 0, 1}) +
                         testsection::descriptor(0x66, {0x00, 0x07});
        engine.serviceChanging(0, 7, nullptr, false);
        deliverPmt(testsection::make(h, testsection::pmtBody(0x1FFF, {}, {{0x0B, pid, carousel}})));
        ASSERT_TRUE(testsupport::waitFor([&] { return filteredPids().count(pid) > 0; }, kWaitMs));
        for (const Bytes& s : dsmcctest::carouselSections(tag, {{1, module, false, 0}}, 1, {0, 0, 0, 1}))
            ASSERT_TRUE(testsupport::waitFor([&] { return host.deliver(pid, s) > 0; }, kWaitMs));
        quiesce();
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

// One module holding a good file and a file whose length is false: the dump opens both together;
// the good one is written whole (its bytes still in place when copied), the false one fails.
TEST_F(CarouselTreeDumpTest, AFileWithAFalseLengthFailsAloneAndTheGoodFileBesideItIsWritten) {
    broadcastHandMade(dsmcctest::goodAndFalseFileModule(0x0A));
    CarouselTreeDump dump(engine, kLevelWaitMs);
    CarouselTreeDump::Counts counts;
    ASSERT_TRUE(dump.dump("/", root + "/dsmcc", counts));
    EXPECT_EQ(1u, counts.files);
    EXPECT_EQ(1u, counts.failed);
    EXPECT_EQ(21ul, counts.bytes);
    EXPECT_EQ(21ul, fileSize(root + "/dsmcc/ok"));
}

// A directory that binds itself and one that binds the gateway: the dump ends, with the paths
// through them failed and the rest written.
TEST_F(CarouselTreeDumpTest, ALoopingDirectoryIsDumpedInBoundedTime) {
    using namespace dsmcctest;
    Bytes module = directoryMessage({0, 0, 0, 1},
                                    {binding("d", "dir", ior(1, 1, {0, 0, 0, 4}, 0x0A, 0xFFFFFFFF, "dir")),
                                     binding("f", "fil", ior(1, 1, {0, 0, 0, 2}, 0x0A))},
                                    "srg") +
                   directoryMessage({0, 0, 0, 4}, {binding("self", "dir", ior(1, 1, {0, 0, 0, 4}, 0x0A, 0xFFFFFFFF, "dir")),
                                                   binding("top", "dir", ior(1, 1, {0, 0, 0, 1}, 0x0A, 0xFFFFFFFF, "dir"))}) +
                   fileMessage({0, 0, 0, 2}, "file");
    broadcastHandMade(module);
    CarouselTreeDump dump(engine, kLevelWaitMs);
    CarouselTreeDump::Counts counts;
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(dump.dump("/", root + "/dsmcc", counts));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    EXPECT_EQ(2u, counts.directories);
    EXPECT_EQ(1u, counts.files);
    EXPECT_EQ(2u, counts.failed);
    std::vector<std::string> names;
    EXPECT_FALSE(dump.list("/d/self", names));
    EXPECT_TRUE(dump.list("/d", names));
}

}  // namespace treedumptest

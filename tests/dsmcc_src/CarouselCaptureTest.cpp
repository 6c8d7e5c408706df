// The carousels of real captures, fed section by section to the module assemblers over a test
// carousel, against the developers' own reader (tools/dsmcc-extract.py): the modules each
// describes and completes, their inflated bytes, and every path of the reader's tree.
#include "DsmccTestCarousel.h"

#include "dsmcc_src/Basic_Section.h"
#include "dsmcc_src/BIOP_Directory.h"
#include "dsmcc_src/DownloadInfoIndicationUK.h"
#include "dsmcc_src/DownloadServerInitiate.h"
#include "dsmcc_src/Download_Data_Block.h"
#include "tests/support/DsmccReaderManifest.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/SectionReassembler.h"
#include "tests/support/TestRootFolder.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <openssl/sha.h>
#include <sstream>

namespace capturetest {

using dsmcctest::Bytes;
using dsmcctest::TestCarousel;

using testsupport::readerManifest;
using testsupport::sha256;
using testsupport::split;
using testsupport::unescape;

struct Capture {
    const char* file;
    unsigned pid;
    unsigned described;
    unsigned complete;
    unsigned files;
    unsigned tag;         // the association tag of the carousel's component
    unsigned carouselId;  // as the PMT's carousel identifier would give it
};

// The stream of a capture; for "crafted" the carousel of the MHEG on-air test, written by our
// carousel writer (tests/support/mheg_carousel.py) into the test's root folder.
inline std::string capturePath(const Capture& capture) {
    if (std::string(capture.file) != "crafted") return std::string(QUOLT_FIXTURES_DIR) + "/streams/" + capture.file;
    static std::string made;
    if (made.empty()) {
        std::string root = testRootFolder(), tools = QUOLT_TOOLS_DIR;
        if (root.empty() || !runPythonPeer(tools + "/../tests/mheg/engine/onair_apps.py", "'" + tools + "' '" + root + "/tree'") ||
            !runPythonPeer(tools + "/../tests/support/mheg_carousel.py", "--zlib '" + root + "/tree' '" + root + "/crafted.ts'"))
            return std::string();
        made = root + "/crafted.ts";
    }
    return made;
}

class CarouselCaptureTest : public ::testing::TestWithParam<Capture> {
protected:
    std::vector<testsupport::TsSection> sections() {
        return testsupport::reassembleSections(testsupport::readFile(capturePath(GetParam())), {GetParam().pid});
    }
    // Feeds every section twice, as the looping broadcast repeats them (a capture is a few seconds
    // of a carousel: some DIIs come after the blocks they describe). Returns the sections dropped.
    unsigned feed(TestCarousel& carousel, const std::vector<testsupport::TsSection>& all) {
        carousel.assembler(GetParam().pid).setBootPid(true);
        unsigned dropped = 0;
        for (int pass = 0; pass < 2; ++pass) {
            for (const auto& s : all) {
                unsigned status = carousel.feed(s.pid, s.bytes.data(), unsigned(s.bytes.size()));
                if (status == ModuleAssembler::STATUS_NOT_LOADABLE) ++dropped;
            }
        }
        return dropped;
    }
};

TEST_P(CarouselCaptureTest, ModulesAndPathsMatchTheReader) {
    const Capture& capture = GetParam();
    std::string fixture = capturePath(capture);
    ASSERT_FALSE(fixture.empty());
    auto rows = readerManifest(fixture, capture.pid);
    ASSERT_FALSE(rows.empty());

    CacheManager cache;
    cache.Reset();
    TestCarousel carousel(cache, 6, capture.carouselId);
    auto all = sections();
    carousel.associations[capture.tag] = capture.pid;
    EXPECT_EQ(0u, feed(carousel, all));

    unsigned described = 0, complete = 0, files = 0;
    for (const auto& row : rows) {
        if (row[0] == "module") {
            ++described;
            unsigned pid = std::stoul(row[1]), id = std::stoul(row[2]);
            Module* module = carousel.findModule(id, pid);
            ASSERT_NE(nullptr, module) << "module " << id;
            EXPECT_EQ(std::stoul(row[3]), module->GetModuleVersion());
            EXPECT_EQ(std::stoul(row[4]), module->GetModuleSize());
            EXPECT_EQ(row[6] == "1", module->IsCompressed());
            EXPECT_EQ(row[7] == "1", module->GetPercentageComplete() == 100) << "module " << id;
            if (row[7] == "1") {
                ++complete;
                ASSERT_TRUE(module->UncompressModule());
                EXPECT_EQ(row[8], sha256(module->inflatedBytes(), module->GetInflatedSize())) << "module " << id;
            }
        } else if (row[0] == "file" || row[0] == "dir" || row[0] == "missing" || row[0] == "ste" || row[0] == "str") {
            FileRequest request(unescape(row[1]).c_str(), FileRequest::URGENT, -1, nullptr, nullptr, 0, false);
            bool opened = carousel.open(request);
            if (row[0] == "file") {
                ++files;
                ASSERT_TRUE(opened) << row[1] << " error " << request.GetErrorCode();
                EXPECT_EQ(FileRequest::OBJECT_FILE, request.GetObjectType());
                EXPECT_EQ(std::stoul(row[2]), request.GetFileSize()) << row[1];
                EXPECT_EQ(row[3], sha256(request.GetDataPtr(), request.GetFileSize())) << row[1];
                TestCarousel::close(request);
            } else if (row[0] == "dir") {
                ASSERT_TRUE(opened) << row[1];
                EXPECT_EQ(FileRequest::OBJECT_DIRECTORY, request.GetObjectType());
                std::vector<std::string> names =
                    split(std::string(reinterpret_cast<const char*>(request.GetDataPtr()), request.GetFileSize()), ',');
                std::sort(names.begin(), names.end());
                std::vector<std::string> expected = split(row.size() > 3 ? row[3] : "", ',');
                for (std::string& n : expected) n = unescape(n);
                std::sort(expected.begin(), expected.end());
                EXPECT_EQ(expected, names) << row[1];
            } else if (row[0] == "missing") {
                // Bound, but its module is not complete: the request waits for it, with no error.
                EXPECT_TRUE(!opened || request.isLiteOptionsProfileBody()) << row[1];
                EXPECT_EQ(DSMCC_NO_ERROR, request.GetErrorCode()) << row[1];
            } else {
                EXPECT_TRUE(opened) << row[1];
                EXPECT_EQ(row[0] == "ste" ? FileRequest::OBJECT_STREAM_EVENT : FileRequest::OBJECT_STREAM,
                          request.GetObjectType())
                    << row[1];
            }
        }
    }
    EXPECT_EQ(capture.described, described);
    EXPECT_EQ(capture.complete, complete);
    EXPECT_EQ(capture.files, files);
}

INSTANTIATE_TEST_SUITE_P(Captures, CarouselCaptureTest,
                         ::testing::Values(Capture{"uk-dvbt-bbcnews-mheg-hbbtv.ts", 0x1C21, 128, 49, 455, 0x65, 1},
                                           Capture{"uk-dvbt-bbcnews-mheg-hbbtv.ts", 0x1C33, 1, 1, 2, 0x77, 1},
                                           Capture{"dsmcc-object-carousel-complete.ts", 0x076A, 3, 3, 3, 10, 10},
                                           Capture{"crafted", 0x200, 4, 4, 3, 0x42, 7}));

class CarouselCaptureFacts : public ::testing::Test {
protected:
    void load(TestCarousel& carousel, const char* file, unsigned pid, unsigned tag) {
        carousel.associations[tag] = pid;
        std::string path = std::string(QUOLT_FIXTURES_DIR) + "/streams/" + file;
        auto all = testsupport::reassembleSections(testsupport::readFile(path), {pid});
        carousel.assembler(pid).setBootPid(true);
        for (int pass = 0; pass < 2; ++pass) {
            for (const auto& s : all) carousel.feed(s.pid, s.bytes.data(), unsigned(s.bytes.size()));
        }
    }
};

TEST_F(CarouselCaptureFacts, TheMhegStartUpObjectIsThere) {
    CacheManager cache;
    cache.Reset();
    TestCarousel carousel(cache);
    load(carousel, "uk-dvbt-bbcnews-mheg-hbbtv.ts", 0x1C21, 0x65);
    FileRequest request("/a", FileRequest::URGENT, -1, nullptr, nullptr, 0, false);
    ASSERT_TRUE(carousel.open(request));
    EXPECT_EQ(23207u, request.GetFileSize());
    EXPECT_EQ(0xA0, request.GetDataPtr()[0]);
    EXPECT_EQ(100u, request.GetPercentageComplete());
    TestCarousel::close(request);
}

// "/c", the folder of the UK application's "/c/boot", is the object of module 137: its DII
// describes it (version 216, one block of 1,661 bytes, a time-out of 60 s), but the capture
// carries no block of it (tools/dsmcc-extract.py finds none of any version), so the file waits,
// with no error, until its module's time-out.
TEST_F(CarouselCaptureFacts, TheUkApplicationsBootConfigurationIsInAModuleTheCaptureNeverCarries) {
    CacheManager cache;
    cache.Reset();
    TestCarousel carousel(cache);
    load(carousel, "uk-dvbt-bbcnews-mheg-hbbtv.ts", 0x1C21, 0x65);
    Module* module = carousel.findModule(137, 0x1C21);
    ASSERT_NE(nullptr, module);
    EXPECT_EQ(216u, module->GetModuleVersion());
    EXPECT_EQ(1661u, module->GetModuleSize());
    EXPECT_EQ(60000u, module->GetTimeout());
    EXPECT_EQ(0u, module->GetPercentageComplete());
    FileRequest request("/c/boot", FileRequest::URGENT, -1, nullptr, nullptr, 0, false);
    EXPECT_FALSE(carousel.open(request));
    EXPECT_EQ(DSMCC_NO_ERROR, request.GetErrorCode());
}

// The pictures of the UK application: "/a" and its scenes (as the developers' reader extracts them
// and tools/mhegdump shows them) name nine PNG files of "/g" as their bitmaps' content, and the
// capture completes none of them (their modules stay incomplete however long it loops), so none
// of those bitmaps ever shows on this capture. The three pictures of "/g" it does complete are named by no scene.
TEST_F(CarouselCaptureFacts, NoPictureTheUkApplicationNamesIsCompleteInTheCapture) {
    CacheManager cache;
    cache.Reset();
    TestCarousel carousel(cache);
    load(carousel, "uk-dvbt-bbcnews-mheg-hbbtv.ts", 0x1C21, 0x65);
    for (const char* named : {"/g/redbutton.png", "/g/fasttext.png", "/g/bbc.png", "/g/blue_icon.png", "/g/bridge_arrows.png",
                              "/g/qc_left.png", "/g/qc_right.png", "/g/z.png", "/g/green_trigger.png"}) {
        FileRequest request(named, FileRequest::URGENT, -1, nullptr, nullptr, 0, false);
        EXPECT_FALSE(carousel.open(request)) << named;
        EXPECT_EQ(DSMCC_NO_ERROR, request.GetErrorCode()) << named << ": waits, no error";
    }
    for (const char* complete : {"/g/we.png", "/g/ne.png", "/g/sp.png"}) {
        FileRequest request(complete, FileRequest::URGENT, -1, nullptr, nullptr, 0, false);
        ASSERT_TRUE(carousel.open(request)) << complete;
        EXPECT_EQ(100u, request.GetPercentageComplete()) << complete;
        EXPECT_EQ(0x89, request.GetDataPtr()[0]) << complete << ": a PNG";
        TestCarousel::close(request);
    }
}

TEST_F(CarouselCaptureFacts, ADumpWritesTheFilesOfTheTree) {
    CacheManager cache;
    cache.Reset();
    TestCarousel carousel(cache, 6, 10);
    load(carousel, "dsmcc-object-carousel-complete.ts", 0x076A, 10);
    std::string folder = testRootFolder() + "/dump";
    ASSERT_NE(nullptr, carousel.getServiceGateway());
    BIOP_ID gateway = *carousel.getServiceGateway();
    EXPECT_TRUE(gateway.DumpAllObjectsToFile(folder));
    std::ifstream in(folder + "/index.html", std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ("9799d659ee548357ad6b2b5ea59debfab39474581c4b49e548399bc60efeb48b",
              sha256(reinterpret_cast<const unsigned char*>(content.data()), content.size()));
}

// The sections of pid as a reassembly that ignores continuity counters gives them: a section left
// open when packets are missing takes the bytes of the next packets as its own.
std::vector<Bytes> sectionsIgnoringContinuity(const Bytes& ts, unsigned pid) {
    std::vector<Bytes> sections;
    Bytes open;
    for (size_t at = 0; at + 188 <= ts.size(); at += 188) {
        const unsigned char* p = ts.data() + at;
        if (p[0] != 0x47 || (((p[1] & 0x1F) << 8) | p[2]) != pid || (p[3] & 0x10) == 0) continue;
        size_t start = (p[3] & 0x20) != 0 ? 5 + p[4] : 4;
        if (start >= 188) continue;
        if ((p[1] & 0x40) != 0) start += open.empty() ? 1 + p[start] : 1;
        if (start < 188) open.insert(open.end(), p + start, p + 188);
        while (open.size() >= 3 && open[0] != 0xFF) {
            size_t length = (((open[1] & 0x0F) << 8) | open[2]) + 3u;
            if (open.size() < length) break;
            sections.push_back(Bytes(open.begin(), open.begin() + length));
            open.erase(open.begin(), open.begin() + length);
        }
        if (!open.empty() && open[0] == 0xFF) open.clear();
    }
    return sections;
}

// The complete carousel skips packets (continuity jumps): a reassembly that ignores them glues a
// block left open to the bytes that follow, a section failing its CRC-32. Given after the DIIs and
// before the good blocks, it is dropped: it stores no block, and every file reads as the reader's.
TEST_F(CarouselCaptureFacts, ASectionFailingItsCrcIsDropped) {
    std::string path = std::string(QUOLT_FIXTURES_DIR) + "/streams/dsmcc-object-carousel-complete.ts";
    Bytes ts = testsupport::readFile(path);
    Bytes glued;
    for (const Bytes& s : sectionsIgnoringContinuity(ts, 0x076A)) {
        if (Quolt_CalculateCrcValue(0xFFFFFFFFul, s.data(), unsigned(s.size())) != 0) {
            glued = s;
            break;
        }
    }
    ASSERT_FALSE(glued.empty());
    ASSERT_EQ(0x3C, glued[0]);  // a block

    CacheManager cache;
    cache.Reset();
    TestCarousel carousel(cache, 6, 10);
    carousel.associations[10] = 0x076A;
    carousel.assembler(0x076A).setBootPid(true);
    auto all = testsupport::reassembleSections(ts, {0x076A});
    for (const auto& s : all) {
        if (s.bytes[0] == 0x3B) carousel.feed(s.pid, s.bytes.data(), unsigned(s.bytes.size()));
    }
    EXPECT_EQ(unsigned(ModuleAssembler::STATUS_NOT_LOADABLE), carousel.feed(0x076A, glued));
    for (unsigned id = 1; id <= 3; ++id) {
        Module* module = carousel.findModule(id, 0x076A);
        ASSERT_NE(nullptr, module) << id;
        EXPECT_EQ(0u, module->GetPercentageComplete()) << id;
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& s : all) carousel.feed(s.pid, s.bytes.data(), unsigned(s.bytes.size()));
    }
    const std::pair<const char*, const char*> files[] = {
        {"/deja.ttf", "ca99b2cf461feebc1551ad87cd8dce21c46f81ba56d1e986c8faefa56bf35a79"},
        {"/index.html", "9799d659ee548357ad6b2b5ea59debfab39474581c4b49e548399bc60efeb48b"},
        {"/rj45.gif", "8ed878aa62945fc467c6f7df0ab1152cefc7f525b49dd82b854d091e7d32a039"},
    };
    for (const auto& f : files) {
        FileRequest request(f.first, FileRequest::URGENT, -1, nullptr, nullptr, 0, false);
        ASSERT_TRUE(carousel.open(request)) << f.first;
        EXPECT_EQ(f.second, sha256(request.GetDataPtr(), request.GetFileSize())) << f.first;
        TestCarousel::close(request);
    }
}

// With a small cache the captures' modules never push it over its limit, and the service gateway's
// module stays while others are evicted.
TEST_F(CarouselCaptureFacts, ASmallCacheStaysWithinItsLimitAndKeepsTheGateway) {
    const unsigned limit = 256 * 1024;
    CacheManager cache(limit);
    cache.Reset();
    TestCarousel carousel(cache);
    std::string path = std::string(QUOLT_FIXTURES_DIR) + "/streams/uk-dvbt-bbcnews-mheg-hbbtv.ts";
    auto rows = readerManifest(path, 0x1C21);
    auto all = testsupport::reassembleSections(testsupport::readFile(path), {0x1C21, 0x1C33});
    carousel.associations[0x65] = 0x1C21;
    carousel.associations[0x77] = 0x1C33;
    carousel.assembler(0x1C21).setBootPid(true);
    carousel.assembler(0x1C33);
    unsigned highest = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& s : all) {
            carousel.feed(s.pid, s.bytes.data(), unsigned(s.bytes.size()));
            highest = std::max(highest, cache.currentCacheSize());
        }
    }
    // Opening every path inflates modules, which evicts others.
    for (const auto& row : rows) {
        if (row[0] != "file") continue;
        FileRequest request(unescape(row[1]).c_str(), FileRequest::URGENT, -1, nullptr, nullptr, 0, false);
        if (carousel.open(request)) {
            EXPECT_EQ(row[3], sha256(request.GetDataPtr(), request.GetFileSize())) << row[1];
            TestCarousel::close(request);
        }
        highest = std::max(highest, cache.currentCacheSize());
    }
    EXPECT_LE(highest, limit);
    EXPECT_TRUE(cache.HasCacheExceededLimit());
    const BIOP_ID* gateway = carousel.getServiceGateway();
    ASSERT_NE(nullptr, gateway);
    Module* module = carousel.findModule(gateway->GetModuleID(), gateway->GetPid());
    ASSERT_NE(nullptr, module);
    EXPECT_EQ(100u, module->GetPercentageComplete());
    FileRequest root("/", FileRequest::URGENT, -1, nullptr, nullptr, 0, false);
    EXPECT_TRUE(carousel.open(root));
}

// Each message of the complete carousel, cut short at every byte, in a buffer of exactly that
// size: the parsers read nothing past it (ASan) and reject what they cannot read whole.
TEST_F(CarouselCaptureFacts, MessagesCutAtEveryByteAreRejectedWithoutReadingPast) {
    std::string path = std::string(QUOLT_FIXTURES_DIR) + "/streams/dsmcc-object-carousel-complete.ts";
    auto all = testsupport::reassembleSections(testsupport::readFile(path), {0x076A});
    Bytes dsi, dii, ddb;
    for (const auto& s : all) {
        Basic_Section parsed;
        if (!parsed.LoadsFromStream(s.bytes.data(), unsigned(s.bytes.size()))) continue;
        Bytes body(s.bytes.begin() + parsed.GetPayloadStart(), s.bytes.begin() + parsed.GetPayloadStart() + parsed.GetPayloadLength());
        if (parsed.GetMessageType() == Basic_Section::DSI) dsi = body;
        if (parsed.GetMessageType() == Basic_Section::DII) dii = body;
        if (parsed.GetMessageType() == Basic_Section::DDB && ddb.empty()) ddb = Bytes(s.bytes.begin(), s.bytes.end());
    }
    ASSERT_FALSE(dsi.empty());
    ASSERT_FALSE(dii.empty());
    ASSERT_FALSE(ddb.empty());
    // The DSI's private data is its last field: any cut loses part of it.
    EXPECT_EQ(-1, dsmcctest::firstCutThatLoads(dsi, [](const unsigned char* bytes, unsigned length) {
                  DownloadServerInitiate parser;
                  return parser.LoadsFromStream(bytes, length);
              }));
    EXPECT_EQ(-1, dsmcctest::firstCutThatLoads(dii, [](const unsigned char* bytes, unsigned length) {
                  DownloadInfoIndicationUK parser(0);
                  return parser.LoadsFromStream(bytes, length);
              }));
    EXPECT_EQ(-1, dsmcctest::firstCutThatLoads(ddb, [](const unsigned char* bytes, unsigned length) {
                  Basic_Section parser;
                  return parser.LoadsFromStream(bytes, length);
              }));

    // The service gateway directory, from the inflated gateway module.
    CacheManager cache;
    cache.Reset();
    TestCarousel carousel(cache, 6, 10);
    carousel.associations[10] = 0x076A;
    carousel.assembler(0x076A).setBootPid(true);
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& s : all) carousel.feed(s.pid, s.bytes.data(), unsigned(s.bytes.size()));
    }
    Module* gateway = carousel.findModule(1, 0x076A);
    ASSERT_NE(nullptr, gateway);
    ASSERT_TRUE(gateway->UncompressModule());
    Bytes directory(gateway->inflatedBytes(), gateway->inflatedBytes() + gateway->GetInflatedSize());
    BIOP_Directory whole(&carousel, nullptr);
    ASSERT_TRUE(whole.LoadsFromStream(directory.data(), unsigned(directory.size())));
    unsigned length = whole.header().GetMessageLength();
    EXPECT_EQ(-1, dsmcctest::firstCutThatLoads(
                      directory,
                      [&carousel](const unsigned char* bytes, unsigned length) {
                          BIOP_Directory parser(&carousel, nullptr);
                          return parser.LoadsFromStream(bytes, length);
                      },
                      length));
}

}  // namespace capturetest

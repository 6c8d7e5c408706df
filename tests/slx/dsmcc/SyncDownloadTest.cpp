// The synchronous opens of the software-update download engines on the download session's
// carousel: nothing (error 0) before the PMT is processed, the files of the complete object
// carousel capture with the reader's bytes by their "DSM:/" names, and the module of a file of
// 131,072 bytes or more deleted as soon as the file is closed.
#include "DsmccCaptures.h"
#include "DsmccEngineFixture.h"

#include "dsmcc_src/BIOP_File.h"
#include "dsmcc_src/Module.h"
#include "slx/dsmcc/DsmccSession.h"
#include "slx/dsmcc/DsmccTransportStream.h"
#include "tests/dsmcc_src/DsmccTestCarousel.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/SectionBuilder.h"
#include "tests/support/TestRootFolder.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace syncdownloadtest {

using Bytes = std::vector<unsigned char>;
using testsection::operator+;

class SyncDownloadTest : public dsmccfake::DsmccEngineFixture {
protected:
    // A download session caching the UK over-air download carousel on pid with tag 10.
    void startDownload(unsigned pid) {
        ASSERT_TRUE(engine.startOadScan(0, nullptr));
        testsection::Header h;
        h.tid = 0x02;
        h.tidxt = 4352;
        Bytes oad = testsection::descriptor(0x52, {10}) + testsection::descriptor(0x66, {0x01, 0x11});
        Bytes pmt = testsection::make(h, testsection::pmtBody(0x1FFF, {}, {{0x0B, pid, oad}}));
        engine.startOadCaching(pmt.data(), unsigned(pmt.size()), int(pid));
        ASSERT_TRUE(testsupport::waitFor([&] { return filteredPids().count(pid) > 0; }, kWaitMs));
    }
    // The carousel broadcast twice, then once more each time a file is asked for and not there.
    void broadcast(const std::vector<testsupport::TsSection>& sections) {
        m_carousel = sections;
        feed(m_carousel, 2);
    }
    // Polls as a download engine does until the file is there.
    const void* open(const std::string& name, const unsigned char*& data, unsigned& size, DsmccError& error) {
        const void* handle = nullptr;
        unsigned percent = 0;
        bool ssu = true;
        testsupport::waitFor([&] {
            handle = engine.syncDownloadFileOpen(name.c_str(), &data, &size, &error, &percent, &ssu, nullptr);
            // The carousel comes round again while the file is not there, as a broadcast's does: a
            // module whose blocks went by before the engine asked for them is caught next time.
            if (handle == nullptr) feed(m_carousel, 1);
            return handle != nullptr;
        }, kWaitMs);
        EXPECT_FALSE(ssu);
        return handle;
    }
    // The module that holds an open file: (module id, PID).
    std::pair<unsigned, unsigned> moduleOf(const void* handle) {
        ZidadMutexLock lock(engine.mainMutex());
        const FileRequest* request = static_cast<const FileRequest*>(static_cast<const CacheRequestBase*>(handle));
        Module* module = request->GetFilePtr()->GetModule();
        return {module->GetModuleId(), module->GetPid()};
    }
    bool moduleCached(std::pair<unsigned, unsigned> module) {
        ZidadMutexLock lock(engine.mainMutex());
        return engine.downloadSession()->transportStream().findModule(module.first, module.second) != nullptr;
    }

    std::vector<testsupport::TsSection> m_carousel;
};

TEST_F(SyncDownloadTest, NothingBeforeThePmtIsProcessed) {
    const unsigned char* data = reinterpret_cast<const unsigned char*>(1);
    unsigned size = 5, percent = 5;
    DsmccError error = DSMCC_ERROR_GENERAL;
    bool ssu = true;
    EXPECT_EQ(nullptr, engine.syncDownloadFileOpen("DSM:/a", &data, &size, &error, &percent, &ssu, nullptr));
    ASSERT_TRUE(engine.startOadScan(0, nullptr));
    EXPECT_EQ(nullptr, engine.syncDownloadFileOpen("DSM:/a", &data, &size, &error, &percent, &ssu, nullptr));
    EXPECT_EQ(DSMCC_NO_ERROR, error);
    EXPECT_EQ(nullptr, data);
    EXPECT_EQ(0u, size);
    EXPECT_EQ(0u, percent);
    EXPECT_FALSE(ssu);
    EXPECT_EQ(nullptr, engine.syncDownloadFileOpen(nullptr, &data, &size, &error, &percent, &ssu, nullptr));
    engine.syncDownloadFileClose(nullptr);
}

TEST_F(SyncDownloadTest, TheCaptureFilesOpenWithTheReadersBytesAndTheLargeOnesModuleGoesOnClose) {
    std::string reader = testRootFolder() + "/reader";
    ASSERT_TRUE(runPythonPeer(std::string(QUOLT_TOOLS_DIR) + "/dsmcc-extract.py",
                              "--manifest /dev/null --files " + reader + " " + std::string(QUOLT_FIXTURES_DIR) +
                                  "/streams/dsmcc-object-carousel-complete.ts 0x076A"));
    startDownload(0x076A);
    broadcast(testsupport::reassembleSections(dsmcccaptures::capture("dsmcc-object-carousel-complete.ts"), {0x076A}));
    quiesce();
    std::vector<unsigned long> sizes;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(reader)) {
        if (!entry.is_regular_file()) continue;
        std::string name = "DSM:/" + std::filesystem::relative(entry.path(), reader).string();
        std::ifstream in(entry.path(), std::ios::binary);
        std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const unsigned char* data = nullptr;
        unsigned size = 0;
        DsmccError error = DSMCC_ERROR_GENERAL;
        const void* handle = open(name, data, size, error);
        ASSERT_NE(nullptr, handle) << name;
        EXPECT_EQ(DSMCC_NO_ERROR, error);
        ASSERT_EQ(expected.size(), size) << name;
        EXPECT_EQ(expected, std::string(reinterpret_cast<const char*>(data), size)) << name;
        sizes.push_back(size);
        std::pair<unsigned, unsigned> module = moduleOf(handle);
        engine.syncDownloadFileClose(handle);
        EXPECT_EQ(size < QuoltDsmcc::kLargeFileBytes, moduleCached(module)) << name;
    }
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ((std::vector<unsigned long>{2497, 29367, 756072}), sizes);
}

TEST_F(SyncDownloadTest, AFileOf131072BytesHasItsModuleDeletedAndOneByteLessKeepsIt) {
    using namespace dsmcctest;
    const Bytes gatewayKey{1}, smallKey{2}, largeKey{3};
    Bytes gateway = directoryMessage(gatewayKey,
                                     {binding("small", "fil", ior(1, 2, smallKey, 10)),
                                      binding("large", "fil", ior(1, 3, largeKey, 10))},
                                     "srg");
    std::vector<Bytes> built = carouselSections(
        10, {{1, gateway, false, 0}, {2, fileMessage(smallKey, std::string(131071, 's')), false, 0},
             {3, fileMessage(largeKey, std::string(131072, 'l')), false, 0}},
        1, gatewayKey);
    std::vector<testsupport::TsSection> sections;
    for (const Bytes& s : built) sections.push_back({0x0300, s});
    startDownload(0x0300);
    broadcast(sections);
    quiesce();
    struct Case {
        const char* name;
        unsigned size;
        bool kept;
    } cases[] = {{"DSM:/small", 131071, true}, {"/large", 131072, false}};
    for (const Case& c : cases) {
        const unsigned char* data = nullptr;
        unsigned size = 0;
        DsmccError error = DSMCC_ERROR_GENERAL;
        const void* handle = open(c.name, data, size, error);
        ASSERT_NE(nullptr, handle) << c.name;
        EXPECT_EQ(c.size, size);
        std::pair<unsigned, unsigned> module = moduleOf(handle);
        engine.syncDownloadFileClose(handle);
        EXPECT_EQ(c.kept, moduleCached(module)) << c.name;
    }
}

}  // namespace syncdownloadtest

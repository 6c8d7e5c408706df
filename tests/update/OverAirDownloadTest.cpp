// The over-air download engine over a DSM-CC stand-in: the synchronous open's attempts, the
// worker's queue and desist, a signed DCF and its image fetched from the carousel of an announced
// PMT and written, the image of the highest version kept, the watch that ends a quiet transport
// stream's search with the last download error, and the end of a search with and without an image.
#include "RecordingOadHost.h"
#include "UpdateTestSupport.h"
#include "porting/system/zaz_filesystem.h"
#include "slx/dsmcc/QuoltDsmcc.h"
#include "slx/dsmcc/MhegPostRecorder.h"
#include "tests/porting/system/NetworkTestSupport.h"
#include "tests/slx/dsmcc/FakeDiruHost.h"
#include "tests/support/WaitFor.h"
#include "update/AnyOadDownloadHost.h"
#include "update/AnyOadDsmccEngine.h"
#include "update/DownloadServiceProcessor.h"
#include "update/FileBody.h"
#include "update/OADownload.h"
#include "update/ZephrinOadFactory.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace oadenginetest {

using namespace updatetest;

const char kEngineDcfName[] = "/0009E5/quolt_box.dcf";

// A DSM-CC engine whose download session serves, once a boot PID is cached, that PID's named
// files; before any caching (or with scripted answers) it answers as its script says.
class StandInDsmcc : public AnyOadDsmccEngine {
public:
    // One answer of a scripted open: the error, or the file when error is 0 and file is set.
    struct Answer {
        unsigned error;
        bool file;
    };

    bool startOadScan(int sourceId, DsmccOadClient*) override {
        std::lock_guard<std::mutex> guard(m_lock);
        scans.push_back(sourceId);
        downloadInProgress = true;
        return true;
    }
    void stopOadScan() override {
        std::lock_guard<std::mutex> guard(m_lock);
        ++scanStops;
        downloadInProgress = false;
    }
    bool isDownloadInProgress() override {
        std::lock_guard<std::mutex> guard(m_lock);
        return downloadInProgress;
    }
    bool isEnhancedCarouselMounted() override { return false; }
    // As the real engine, the PMTs of the locked stream may announce carousels before it returns.
    bool startOadPmtScan() override {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            ++pmtScans;
        }
        if (onPmtScan) onPmtScan();
        return true;
    }
    void startOadCaching(const unsigned char*, unsigned, int bootPid) override {
        std::lock_guard<std::mutex> guard(m_lock);
        cached.push_back(bootPid);
        m_cachedPid = bootPid;
    }
    void stopOadCaching() override {
        std::lock_guard<std::mutex> guard(m_lock);
        ++cachingStops;
        m_cachedPid = -1;
    }
    void* syncDownloadFileOpen(const char* name, const unsigned char** data, unsigned* size, unsigned* error,
                               unsigned* percent, bool* isSsuModule, AnyModuleBlockReceiver*) override {
        std::lock_guard<std::mutex> guard(m_lock);
        ++attempts;
        *error = 0;
        *percent = 0;
        *isSsuModule = false;
        const Bytes* bytes = nullptr;
        if (!script.empty()) {
            Answer answer = script[std::min(attempts, script.size()) - 1];
            *error = answer.error;
            if (answer.file) bytes = &scriptedFile;
        } else {
            auto carousel = carousels.find(m_cachedPid);
            if (carousel != carousels.end()) {
                auto file = carousel->second.find(name);
                if (file != carousel->second.end()) bytes = &file->second;
                // A file the carousel does not bind: "path component not bound".
                if (bytes == nullptr) *error = 1000;
            }
        }
        if (bytes == nullptr) return nullptr;
        *data = bytes->data();
        *size = unsigned(bytes->size());
        ++openHandles;
        return &openHandles;
    }
    void syncDownloadFileClose(const void* handle) override {
        std::lock_guard<std::mutex> guard(m_lock);
        if (handle == &openHandles) --openHandles;
    }

    template <typename T>
    T read(const T& field) {
        std::lock_guard<std::mutex> guard(m_lock);
        return field;
    }

    // Written before the engine runs.
    std::function<void()> onPmtScan;
    std::map<int, std::map<std::string, Bytes>> carousels;
    std::vector<Answer> script;
    Bytes scriptedFile;
    // Read through read().
    std::vector<int> scans;
    std::vector<int> cached;
    size_t attempts = 0;
    int scanStops = 0;
    int cachingStops = 0;
    int pmtScans = 0;
    int openHandles = 0;
    bool downloadInProgress = false;

private:
    std::mutex m_lock;
    int m_cachedPid = -1;
};

// A PMT section of the given length field (the stand-in engine does not read it).
Bytes pmtSection(unsigned programNumber) {
    Bytes pmt = {0x02, 0xB0, 0x0D, static_cast<unsigned char>(programNumber >> 8), static_cast<unsigned char>(programNumber),
                 0xC1, 0x00, 0x00, 0xE1, 0x00, 0xF0, 0x00, 0, 0, 0, 0};
    return pmt;
}

class OverAirDownload : public ::testing::Test {
protected:
    void SetUp() override {
        zaz_fs_set_initialised(true);
        zaz_flashburner_reset();
        FileBody::setAttemptIntervalMs(0);
        m_profile.builder().setText("Oad/DcfName", "Name", "quolt_box.dcf");
        m_profile.builder().setText("Oad/Oui", "Id", "0009E5");
        m_profile.attach();
    }
    void TearDown() override {
        m_engine.reset();
        FileBody::setAttemptIntervalMs(FileBody::ATTEMPT_MS);
        zaz_fs_set_initialised(false);
        SoftwareProfile::detach();
    }

    // The engine over the stand-in; started unless asked not to.
    OADownload& engine(bool started = true) {
        m_engine.reset(new OADownload(m_dsmcc, m_host));
        m_engine->setWatchStepMs(1);
        if (started) {
            EXPECT_TRUE(m_engine->start());
        }
        return *m_engine;
    }

    // A signed DCF of version that loads image from "/images/<version>.bin" and writes it whole.
    void carry(int bootPid, unsigned version, const Bytes& image) {
        std::string name = "/images/" + std::to_string(version) + ".bin";
        Bytes dcf = makeDcf(oadDcfText(kEngineDcfName, version, name, image), {"sign:1:" + privateKey("maker")},
                            "dcf" + std::to_string(version));
        ASSERT_FALSE(dcf.empty());
        m_dsmcc.carousels[bootPid][kEngineDcfName] = dcf;
        m_dsmcc.carousels[bootPid][name] = image;
    }

    Bytes writtenImage() { return readBytes(rootPath("/root/oad/tmp.bin")); }
    bool imageWritten() { return access(rootPath("/root/oad/tmp.bin").c_str(), F_OK) == 0; }

    SoftwareProfile m_profile;
    StandInDsmcc m_dsmcc;
    RecordingOadHost m_host;
    std::unique_ptr<OADownload> m_engine;
};

TEST_F(OverAirDownload, TheOpenPollsUntilTheFileIsThereAnErrorOrTheBudgetIsSpent) {
    using A = StandInDsmcc::Answer;
    const A arriving{0, false}, noGateway{7000, false}, failed{4000, false}, file{0, true};
    struct Row {
        const char* name;
        std::vector<A> script;
        unsigned budget;
        size_t attempts;
        bool body;
    } rows[] = {
        {"still arriving: one attempt per 3 s of the budget", {arriving}, 120, 40, false},
        {"no service gateway: the 11th attempt gives up", {noGateway}, 120, 11, false},
        {"no service gateway, then the file", {noGateway, noGateway, noGateway, noGateway, noGateway, file}, 120, 6, true},
        {"arriving twice, then the file", {arriving, arriving, file}, 120, 3, true},
        {"any other error ends at once", {arriving, failed, file}, 120, 2, false},
        {"a budget under 3 s makes no attempt", {file}, 2, 0, false},
    };
    m_dsmcc.scriptedFile = {1, 2, 3, 4, 5};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_dsmcc.script = row.script;
        m_dsmcc.attempts = 0;
        bool ssu = true;
        CountedPointerOfFileBody body = FileBody::open(nullptr, &m_dsmcc, kEngineDcfName, row.budget, ssu, nullptr);
        EXPECT_EQ(row.attempts, m_dsmcc.read(m_dsmcc.attempts));
        ASSERT_EQ(row.body, !body.isNull());
        if (row.attempts > 0) {
            EXPECT_FALSE(ssu);
        }
        if (!row.body) continue;
        EXPECT_EQ(m_dsmcc.scriptedFile, Bytes(body->body(), body->body() + body->length()));
        EXPECT_EQ(1, m_dsmcc.read(m_dsmcc.openHandles));
        body.reset();
        EXPECT_EQ(0, m_dsmcc.read(m_dsmcc.openHandles)) << "the last release closes the carousel handle";
    }
}

// The worker names no engine for its DCF: the body still closes its handle through the worker's.
TEST_F(OverAirDownload, ABodyOpenedThroughTheWorkerClosesItsHandleThroughTheWorkersEngine) {
    m_dsmcc.script = {{0, true}};
    m_dsmcc.scriptedFile = {9};
    OADownload& oad = engine(false);
    bool ssu = false;
    CountedPointerOfFileBody body = oad.worker().open(kEngineDcfName, 120, ssu, nullptr);
    ASSERT_FALSE(body.isNull());
    EXPECT_EQ(1, m_dsmcc.read(m_dsmcc.openHandles));
    body.reset();
    EXPECT_EQ(0, m_dsmcc.read(m_dsmcc.openHandles));
}

TEST_F(OverAirDownload, AnAbortEndsTheOpenInProgress) {
    FileBody::setAttemptIntervalMs(FileBody::ATTEMPT_MS);
    m_dsmcc.script = {{0, false}};
    bool ended = false;
    std::thread opener([&] {
        bool ssu = false;
        CountedPointerOfFileBody body = FileBody::open(nullptr, &m_dsmcc, kEngineDcfName, 14400, ssu, nullptr);
        EXPECT_TRUE(body.isNull());
        ended = true;
    });
    // The open is in progress from its first attempt on; the abort ends its wait for the next.
    ASSERT_TRUE(testsupport::waitFor([&] { return m_dsmcc.read(m_dsmcc.attempts) >= 1; }));
    FileBody::abortOpen();
    opener.join();
    EXPECT_TRUE(ended);
    EXPECT_EQ(1u, m_dsmcc.read(m_dsmcc.attempts));
}

TEST_F(OverAirDownload, PotentialServicesPostedBeforeADesistAreDropped) {
    OADownload& oad = engine(false);
    oad.potentialService(0x100, pmtSection(1));
    oad.potentialService(0x101, pmtSection(2));
    oad.worker().desist();
    EXPECT_FALSE(oad.worker().quiescent()) << "three messages wait";
    oad.potentialService(0x102, pmtSection(3));
    ASSERT_TRUE(oad.start());
    ASSERT_TRUE(testsupport::waitFor([&] { return m_dsmcc.read(m_dsmcc.cachingStops) == 1 && oad.worker().quiescent(); }));
    EXPECT_EQ(std::vector<int>{0x102}, m_dsmcc.read(m_dsmcc.cached)) << "only the service posted after the desist";
    EXPECT_EQ(2, oad.downloadError()) << "its carousel has no DCF";
}

TEST_F(OverAirDownload, AnEmptyOrShortPmtOrBootPidZeroStartsNoCaching) {
    OADownload& oad = engine();
    Bytes empty = pmtSection(1);
    empty[1] = 0xB0;
    empty[2] = 0x00;
    Bytes cut = pmtSection(2);
    cut.resize(8);
    oad.potentialService(0x100, empty);
    oad.potentialService(0x100, cut);
    oad.potentialService(0, pmtSection(3));
    ASSERT_TRUE(testsupport::waitFor([&] { return oad.worker().quiescent(); }));
    EXPECT_TRUE(m_dsmcc.read(m_dsmcc.cached).empty());
}

TEST_F(OverAirDownload, AnAnnouncedCarouselsImageIsWrittenAndEndsTheSearch) {
    ASSERT_TRUE(makeKey("maker", 1, 1));
    Bytes image = oadPattern(5000, 5);
    carry(0x200, 5, image);
    OADownload& oad = engine();
    m_dsmcc.onPmtScan = [&oad] { oad.potentialService(0x200, pmtSection(1)); };
    ASSERT_TRUE(oad.zephrinCommenceOadScan(3));
    EXPECT_EQ(std::vector<int>{3}, m_dsmcc.read(m_dsmcc.scans));
    ASSERT_TRUE(oad.zephrinTSLocked());
    EXPECT_EQ(1, m_dsmcc.read(m_dsmcc.pmtScans));
    ASSERT_TRUE(testsupport::waitFor([&] { return !m_host.taken().empty(); }));
    EXPECT_EQ(std::vector<int>{0}, m_host.taken());
    EXPECT_EQ(image, writtenImage());
    ASSERT_TRUE(testsupport::waitFor([&] { return oad.worker().quiescent(); }));
    EXPECT_EQ(0, m_dsmcc.read(m_dsmcc.openHandles)) << "the DCF's and the image's handles are closed";

    DIRU_ZephrinDcfInfo info{0, 0};
    void* handle = oad.zephrinFinishOadScan(&info);
    ASSERT_NE(nullptr, handle);
    EXPECT_EQ(5ul, info.version);
    EXPECT_EQ(0, m_dsmcc.read(m_dsmcc.scanStops)) << "the download session stays until the handle is freed";
    EXPECT_EQ(nullptr, oad.zephrinFinishOadScan(nullptr)) << "the image went with the handle";
    EXPECT_EQ(1, m_dsmcc.read(m_dsmcc.scanStops));
    oad.zephrinFree(handle);
    EXPECT_EQ(2, m_dsmcc.read(m_dsmcc.scanStops));
}

// Three carousels of one multiplex announce versions 5, 6 and 4: 6 replaces 5, and the DCF of 4
// is dropped before anything is written, so the temporary image stays 6's.
TEST_F(OverAirDownload, TheImageOfTheHighestVersionIsKeptAndALowerOneWritesNothing) {
    ASSERT_TRUE(makeKey("maker", 1, 1));
    Bytes five = oadPattern(4000, 5), six = oadPattern(4200, 6), four = oadPattern(3800, 4);
    carry(0x205, 5, five);
    carry(0x206, 6, six);
    carry(0x204, 4, four);
    OADownload& oad = engine();
    m_dsmcc.onPmtScan = [&oad] {
        oad.potentialService(0x205, pmtSection(1));
        oad.potentialService(0x206, pmtSection(2));
        oad.potentialService(0x204, pmtSection(3));
    };
    ASSERT_TRUE(oad.zephrinCommenceOadScan(0));
    ASSERT_TRUE(oad.zephrinTSLocked());
    ASSERT_TRUE(testsupport::waitFor([&] { return m_dsmcc.read(m_dsmcc.cachingStops) >= 4 && oad.worker().quiescent(); }));
    EXPECT_EQ((std::vector<int>{0, 0}), m_host.taken()) << "5, then 6 ended the search";
    EXPECT_EQ(7, oad.downloadError()) << "not newer than the image held";
    EXPECT_EQ(six, writtenImage());
    unsigned long kept = 0;
    ASSERT_TRUE(oad.keptImageVersion(kept));
    EXPECT_EQ(6ul, kept);
    DIRU_ZephrinDcfInfo info{0, 0};
    void* handle = oad.zephrinFinishOadScan(&info);
    ASSERT_NE(nullptr, handle);
    EXPECT_EQ(6ul, info.version);
    oad.zephrinFree(handle);

    // A later search meets 4 alone: the temporary image still holds 6, and 4 writes nothing.
    m_dsmcc.onPmtScan = [&oad] { oad.potentialService(0x204, pmtSection(3)); };
    int cachingStops = m_dsmcc.read(m_dsmcc.cachingStops);
    ASSERT_TRUE(oad.zephrinCommenceOadScan(0));
    ASSERT_TRUE(oad.zephrinTSLocked());
    // Stopped by the lock and by the worker after the DCF.
    ASSERT_TRUE(testsupport::waitFor([&] { return m_dsmcc.read(m_dsmcc.cachingStops) >= cachingStops + 2 && oad.worker().quiescent(); }));
    EXPECT_EQ(7, oad.downloadError());
    EXPECT_EQ(six, writtenImage());
    EXPECT_EQ(nullptr, oad.zephrinFinishOadScan(nullptr));
}

// An image that only knows its version.
class VersionOnlyImage : public Burner {
public:
    explicit VersionOnlyImage(unsigned long version) : Burner(version) {}
    bool burn(const unsigned char*, unsigned int, unsigned long, bool, const unsigned char*,
              const CountedPointerOfDCFProcessorBuffer&, bool) override {
        return true;
    }
    bool userPermissionRequested(DIRU_SoftwareUpdateDownloadType) override { return true; }
    bool iUserPermissionRequested(DIRU_SoftwareUpdateDownloadType) override { return true; }
    bool doAnyQueuedBurns() override { return true; }
};

TEST_F(OverAirDownload, AnImageReplacesTheOneHeldOnlyWithAHigherVersion) {
    OADownload& oad = engine(false);
    struct Row {
        long offered;  // -1: a null image
        unsigned long held;
        size_t reports;
    } rows[] = {
        {5, 5, 1}, {5, 5, 1}, {4, 5, 1}, {-1, 5, 1}, {6, 6, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.offered);
        oad.result(row.offered < 0 ? CountedPointerOfBurner()
                                   : CountedPointerOfBurner(new VersionOnlyImage(static_cast<unsigned long>(row.offered))));
        unsigned long held = 0;
        ASSERT_TRUE(oad.keptImageVersion(held));
        EXPECT_EQ(row.held, held);
        EXPECT_EQ(row.reports, m_host.taken().size()) << "a kept image ends the search with 0";
    }
    // The held image goes with the search; the version written stays, for the temporary image
    // still holds that image.
    oad.reset();
    unsigned long written = 0;
    ASSERT_TRUE(oad.keptImageVersion(written));
    EXPECT_EQ(6ul, written);
}

TEST_F(OverAirDownload, AQuietTransportStreamEndsItsSearchWithTheLastDownloadError) {
    ASSERT_TRUE(makeKey("maker", 1, 1));
    OADownload& oad = engine();
    EXPECT_FALSE(oad.zephrinTSLocked()) << "no download session yet";
    ASSERT_TRUE(oad.zephrinCommenceOadScan(0));
    ASSERT_TRUE(oad.zephrinTSLocked());
    ASSERT_TRUE(testsupport::waitFor([&] { return !m_host.taken().empty(); }));
    EXPECT_EQ(std::vector<int>{1}, m_host.taken()) << "nothing announced: the stream was only locked";
    EXPECT_FALSE(oad.scanActive());

    // The next stream's carousel has no DCF.
    m_dsmcc.carousels[0x300]["/other"] = {1};
    m_dsmcc.onPmtScan = [&oad] { oad.potentialService(0x300, pmtSection(1)); };
    ASSERT_TRUE(oad.zephrinTSLocked());
    ASSERT_TRUE(testsupport::waitFor([&] { return m_host.taken().size() == 2; }));
    EXPECT_EQ((std::vector<int>{1, 2}), m_host.taken());
    EXPECT_EQ(nullptr, oad.zephrinFinishOadScan(nullptr));
    EXPECT_EQ(1, m_dsmcc.read(m_dsmcc.scanStops));
}

TEST_F(OverAirDownload, AnnouncementsCarryTheScannedSource) {
    OADownload& oad = engine(false);
    ASSERT_TRUE(oad.zephrinCommenceOadScan(2));
    oad.notifySoftwareUpdateDetected(1, 77, 0, nullptr, 0, nullptr);
    EXPECT_EQ((std::vector<std::vector<int>>{{2, 1, 77}}), m_host.announced());
    oad.notifyDownloadError(9);
    EXPECT_EQ(9, oad.downloadError());
}

TEST(OverAirDownloadEntryPoints, WithoutTheDsmccEngineASearchDoesNotBeginAndNothingIsMade) {
    ASSERT_EQ(nullptr, QuoltDsmcc::instance());
    EXPECT_FALSE(DIRU_ZephrinCommenceOadScan(0));
    EXPECT_EQ(nullptr, OADownload::instance());
    EXPECT_FALSE(DIRU_ZephrinTSLocked());
    EXPECT_FALSE(DIRU_ZephrinEnhancedSSUEnabled());
    DIRU_ZephrinDcfInfo info{1, 2};
    EXPECT_EQ(nullptr, DIRU_ZephrinFinishOadScan(&info));
    EXPECT_EQ(1ul, info.codeSize);
    DIRU_ZephrinFree(nullptr);
}

// The receiver's way: the first search makes the engine over the running DSM-CC engine, which
// opens its download session on the source; the DSM-CC engine's end ends the download engine.
TEST(OverAirDownloadEntryPoints, TheFirstSearchMakesTheEngineOverTheRunningDsmccEngine) {
    dsmccfake::FakeDiruHost host;
    MhegPostRecorder mheg;
    std::unique_ptr<QuoltDsmcc> dsmcc(
        new QuoltDsmcc(host, mheg, true, std::unique_ptr<AnyOadFactory>(createZephrinOadFactory(host))));
    ASSERT_TRUE(dsmcc->initialise());
    ASSERT_TRUE(DIRU_ZephrinCommenceOadScan(0));
    ASSERT_NE(nullptr, OADownload::instance());
    EXPECT_NE(0u, dsmcc->downloadSessionId());
    EXPECT_TRUE(DIRU_ZephrinTSLocked()) << "the download session watches the stream's PMTs";
    EXPECT_FALSE(DIRU_ZephrinEnhancedSSUEnabled());
    EXPECT_EQ(nullptr, DIRU_ZephrinFinishOadScan(nullptr));
    EXPECT_EQ(0u, dsmcc->downloadSessionId()) << "a search without an image ends the download session";
    EXPECT_FALSE(DIRU_ZephrinTSLocked());
    dsmcc.reset();
    EXPECT_EQ(nullptr, OADownload::instance());
    EXPECT_FALSE(DIRU_ZephrinCommenceOadScan(0));
}

}  // namespace oadenginetest

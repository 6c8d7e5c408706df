// A simple SSU data carousel written by the python writer (tests/support/ssu_carousel.py), looping
// on its PID, through the running DSM-CC engine's download session with the receiver's over-air
// download factory: the stream keeps the SSU DII of the DSI meant for this receiver, and the
// synchronous opens get, through the SSU part-image open strategy, the DCF (the smallest module
// that begins "Target=" and this receiver's DCF name) and then every other module once, byte for
// byte, until every module has been served (6000); the same for a carousel that the update
// notification table locates (an enhanced SSU). Over it, the over-air download engine finds
// the announcing PMT, fetches the signed DCF and the image and writes the image.
#include "RecordingOadHost.h"
#include "UpdateTestSupport.h"
#include "porting/system/zaz_filesystem.h"
#include "slx/dsmcc/IdleOadFactory.h"
#include "tests/slx/dsmcc/DsmccEngineFixture.h"
#include "slx/dsmcc/DsmccSession.h"
#include "slx/dsmcc/Carousel.h"
#include "slx/dsmcc/DsmccTransportStream.h"
#include <chrono>
#include "tests/support/SectionBuilder.h"
#include "update/OADownload.h"
#include "update/QuoltDsmccOadEngine.h"
#include "update/ZephrinOadFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <thread>

namespace ssudownloadtest {

using namespace updatetest;
using testsection::operator+;

const unsigned kSsuPid = 0x0500;
const unsigned kUntPid = 0x0501;
const char kDcfName[] = "/0009E5/quolt_box.dcf";

// One carousel: its modules in DII order, the module the polled DCF open gives and what the
// opens of further modules give in turn (the module's index; -1 for none, every module served).
// Another receiver's DCF, smaller than this receiver's, is tried first: its open fails with 0, so
// the caller polls on, and it counts as served.
struct CarouselCase {
    const char* name;
    const char* kind;  // the writer's: "ssu" simple, "unt" with an update notification table
    std::vector<std::string> modules;  // "dcf", "other" (another receiver's DCF), "image", "part"
    std::vector<int> dcfOpens;
    std::vector<int> moduleOpens;
};

void PrintTo(const CarouselCase& c, std::ostream* out) { *out << c.name; }

class SsuDownload : public dsmccfake::DsmccEngineFixture {
protected:
    // The engine the fixture makes gets the receiver's over-air download factory.
    static void SetUpTestSuite() { setOadFactoryMaker(&createZephrinOadFactory); }
    static void TearDownTestSuite() { setOadFactoryMaker(nullptr); }

    void SetUp() override {
        m_profile.builder().setText("Oad/DcfName", "Name", "quolt_box.dcf");
        m_profile.builder().setText("Oad/Oui", "Id", "0009E5");
        m_profile.attach();
        dsmccfake::DsmccEngineFixture::SetUp();
    }
    void TearDown() override {
        stopFeeding();
        dsmccfake::DsmccEngineFixture::TearDown();
        SoftwareProfile::detach();
    }

    // The writer's carousel of the modules for this receiver (OUI 0009E5, any model, software
    // 0x0200, newer than the receiver's), as sections of kSsuPid.
    std::vector<testsupport::TsSection> writeCarousel(const std::vector<Bytes>& modules, const std::string& kind = "ssu") {
        std::string folder = rootPath("/ssu-carousel");
        EXPECT_TRUE(run("mkdir -p '" + folder + "'"));
        std::string command = "/usr/bin/python3 " + std::string(QUOLT_TEST_SUPPORT) +
                              "/ssu_carousel.py carousel --receiver 0009E5 0 0200 " + kind + " '" + folder + "/sections'";
        for (size_t i = 0; i < modules.size(); ++i) {
            std::string path = folder + "/module" + std::to_string(i);
            writeBytes(path, modules[i]);
            command += " '" + path + "'";
        }
        EXPECT_TRUE(run(command));
        std::vector<testsupport::TsSection> sections;
        Bytes all = readBytes(folder + "/sections");
        for (size_t at = 0; at + 4 <= all.size();) {
            unsigned pid = (all[at] << 8) | all[at + 1];
            size_t length = (all[at + 2] << 8) | all[at + 3];
            if (at + 4 + length > all.size()) break;
            sections.push_back({pid, Bytes(all.begin() + at + 4, all.begin() + at + 4 + length)});
            at += 4 + length;
        }
        return sections;
    }
    // The PMT of service 4352 announcing an SSU carousel (DVB OUI) on kSsuPid: simple (update
    // type 1), or located by the update notification table (update type 2) on kUntPid, whose SSU
    // location names the carousel's component tag 1.
    static Bytes announcingPmt(const std::string& kind = "ssu") {
        testsection::Header h;
        h.tid = 0x02;
        h.tidxt = 4352;
        if (kind == "unt") {
            Bytes unt = testsection::descriptor(0x66, {0x00, 0x0A, 0x06, 0x00, 0x01, 0x5A, 0xF2, 0xC0, 0x00});
            Bytes tag = testsection::descriptor(0x52, {0x01});
            return testsection::make(h, testsection::pmtBody(0x1FFF, {}, {{0x0B, kUntPid, unt}, {0x0B, kSsuPid, tag}}));
        }
        Bytes ssu = testsection::descriptor(0x66, {0x00, 0x0A, 0x06, 0x00, 0x01, 0x5A, 0xF1, 0xC0, 0x00});
        return testsection::make(h, testsection::pmtBody(0x1FFF, {}, {{0x0B, kSsuPid, ssu}}));
    }
    // A download session caching the announced SSU carousel.
    void startDownload(const std::string& kind = "ssu") {
        ASSERT_TRUE(engine.startOadScan(0, nullptr));
        Bytes pmt = announcingPmt(kind);
        // The session's software update monitor watches the UNT the PMT announces.
        ASSERT_TRUE(engine.startOadPmtScan());
        deliverPmt(pmt);
        engine.startOadCaching(pmt.data(), unsigned(pmt.size()), int(kind == "unt" ? kUntPid : kSsuPid));
        ASSERT_TRUE(testsupport::waitFor([&] { return filteredPids().count(kSsuPid) > 0; }, kWaitMs));
    }
    // The carousel loops on air until the test ends.
    void startFeeding(std::vector<testsupport::TsSection> sections) {
        m_feeder = std::thread([this, sections] {
            while (!m_stop.load()) {
                for (const auto& s : sections) {
                    while (!m_stop.load() && host.deliver(s.pid, s.bytes) == 0 && filteredPids().count(s.pid) > 0)
                        std::this_thread::yield();
                }
            }
        });
    }
    void stopFeeding() {
        m_stop.store(true);
        if (m_feeder.joinable()) m_feeder.join();
    }
    // Polls one open as the download engine does: until it gives a handle or an error other than 0.
    const void* open(const char* name, Bytes& bytes, DsmccError& error) {
        const void* handle = nullptr;
        EXPECT_TRUE(testsupport::waitFor([&] {
            const unsigned char* data = nullptr;
            unsigned size = 0, percent = 0;
            bool ssu = false;
            handle = engine.syncDownloadFileOpen(name, &data, &size, &error, &percent, &ssu, nullptr);
            if (handle != nullptr) {
                EXPECT_TRUE(ssu);
                EXPECT_EQ(100u, percent);
                bytes.assign(data, data + size);
            }
            return handle != nullptr || error != DSMCC_NO_ERROR;
        }, kWaitMs));
        return handle;
    }

    SoftwareProfile m_profile;
    std::thread m_feeder;
    std::atomic<bool> m_stop{false};
};

class SsuDataCarousel : public SsuDownload, public ::testing::WithParamInterface<CarouselCase> {};

TEST_P(SsuDataCarousel, TheDcfAndThenEveryModuleAreServedOnceByteForByte) {
    const CarouselCase& c = GetParam();
    auto text = [](const std::string& t) { return Bytes(t.begin(), t.end()); };
    std::map<std::string, Bytes> kinds = {
        {"dcf", text(std::string("Target=") + kDcfName + "\r\nVersion=300\r\nEnd\r\n")},
        {"other", text("Target=/0009E5/other.dcf\r\nEnd\r\n")},
        {"image", oadPattern(20000, 3)},
        {"part", oadPattern(9000, 4)},
    };
    std::vector<Bytes> modules;
    for (const std::string& kind : c.modules) modules.push_back(kinds.at(kind));
    std::vector<testsupport::TsSection> sections = writeCarousel(modules, c.kind);
    ASSERT_FALSE(sections.empty());
    startDownload(c.kind);
    startFeeding(sections);

    struct Open {
        const char* name;
        const std::vector<int>& expected;
    } opens[] = {{kDcfName, c.dcfOpens}, {"ssu-module", c.moduleOpens}};
    for (const Open& o : opens) {
        for (size_t n = 0; n < o.expected.size(); ++n) {
            SCOPED_TRACE(std::string(o.name) + " open " + std::to_string(n + 1));
            Bytes bytes;
            DsmccError error = DSMCC_ERROR_ARGUMENT;
            const void* handle = open(o.name, bytes, error);
            if (o.expected[n] < 0) {
                EXPECT_EQ(nullptr, handle);
                EXPECT_EQ(DSMCC_ERROR_HEADER, error) << "every module has been served";
                continue;
            }
            ASSERT_NE(nullptr, handle);
            EXPECT_EQ(DSMCC_NO_ERROR, error);
            EXPECT_TRUE(bytes == modules.at(size_t(o.expected[n])));
            engine.syncDownloadFileClose(handle);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Carousels, SsuDataCarousel,
    ::testing::Values(CarouselCase{"DcfAndImage", "ssu", {"dcf", "image"}, {0}, {1, -1}},
                      CarouselCase{"AnotherReceiversSmallerDcfFirst", "ssu", {"dcf", "image", "other", "part"}, {0},
                                   {1, 3, -1}},
                      CarouselCase{"LocatedByTheUpdateNotificationTable", "unt", {"dcf", "image"}, {0}, {1, -1}}),
    [](const ::testing::TestParamInfo<CarouselCase>& info) { return std::string(info.param.name); });

// The receiver's over-air download over the running DSM-CC engine: a locked stream whose PMT
// announces the SSU carousel, the signed DCF found as the smallest module naming this receiver,
// the image module matched by its digest and written: the temporary image equals it.
TEST_F(SsuDownload, TheOverAirDownloadWritesTheCarouselsImage) {
    zaz_fs_set_initialised(true);
    zaz_flashburner_reset();
    ASSERT_TRUE(makeKey("maker", 1, 1));
    Bytes image = oadPattern(30000, 6);
    Bytes dcf = makeDcf(oadDcfText(kDcfName, 6, "/image.bin", image), {"sign:1:" + privateKey("maker")});
    ASSERT_FALSE(dcf.empty());
    startFeeding(writeCarousel({dcf, image}));
    QuoltDsmccOadEngine adapter(engine);
    RecordingOadHost reports;
    {
        OADownload oad(adapter, reports);
        ASSERT_TRUE(oad.start());
        ASSERT_TRUE(oad.zephrinCommenceOadScan(0));
        ASSERT_TRUE(oad.zephrinTSLocked());
        deliverPmt(announcingPmt());
        std::string written = rootPath("/root/oad/tmp.bin");
        ASSERT_TRUE(testsupport::waitFor([&] {
            std::vector<int> codes = reports.taken();
            return std::find(codes.begin(), codes.end(), 0) != codes.end();
        }, kWaitMs));
        EXPECT_TRUE(readBytes(written) == image) << "the temporary image is the carousel's";
        DIRU_ZephrinDcfInfo info{0, 0};
        void* handle = oad.zephrinFinishOadScan(&info);
        ASSERT_NE(nullptr, handle);
        EXPECT_EQ(6ul, info.version);
        oad.zephrinFree(handle);
    }
    zaz_fs_set_initialised(false);
}

}  // namespace ssudownloadtest

// The add-on's carousel hooks over the running DSM-CC engine fed with the UK capture's service
// 4352: "/index.html" of the carousel of component tag 0x65, asked for before its module has
// come, arrives with event 5 and reads as the developers' reader extracts it.
#include "tests/hbb_src/FakeHbbObjects.h"
#include "tests/slx/dsmcc/DsmccCaptures.h"
#include "tests/slx/dsmcc/DsmccEngineFixture.h"

#include "daved/DavedAddOnHooks.h"
#include "daved/DavedDsmccHandler.h"
#include "hbb_src/HbbDvbGlobals.h"
#include "hbb_src/HbbQuoltDsmccEngine.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/TestRootFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>

namespace davedcapturetest {

// Runs the hooks over HbbQuoltDsmccEngine, fed with sections from a recorded stream, and compares
// the page read with the one a Python tool extracts from the same recording. The test delivers the
// PMT, waits for the carousel's PID to be filtered, asks for the file, feeds the sections and
// waits for the event before reading. The listener's count takes the lock because it is polled
// while the engine may still be reporting.
class CaptureListener : public AnyDavedDSMCCFileStatusListener {
public:
    bool fileStatusChangedEvent(int event, void* data) override {
        std::lock_guard<std::mutex> lock(mutex);
        events.emplace_back(event, data);
        return true;
    }
    size_t count() {
        std::lock_guard<std::mutex> lock(mutex);
        return events.size();
    }
    std::mutex mutex;
    std::vector<std::pair<int, void*>> events;
};

class DavedDsmccOnCaptureTest : public dsmccfake::DsmccEngineFixture {
protected:
    void SetUp() override {
        // The base fixture comes up first and goes down last, around all that is installed on top
        // of it.
        DsmccEngineFixture::SetUp();
        // Service 0x1100 is 4352 in decimal, the number the test looks up the PMT with; channel 7
        // is also the one passed to serviceChanging.
        client.channels[7] = {0x233A, 0x1004, 0x1100};
        client.current = 7;
        ASSERT_TRUE(hbb::InitialiseChannelInfo(&client));
        ASSERT_TRUE(hbb::InitialiseDsmccInterface(&dsmcc));
        ASSERT_TRUE(handler.initialise());
        handler.registerDSMCCFileStatusListener(&listener);
        InitialiseDavedDsmccHandler(&handler);
    }
    void TearDown() override {
        InitialiseDavedDsmccHandler(nullptr);
        hbb::DeinitialiseAll();
        DsmccEngineFixture::TearDown();
    }
    static std::string readAll(void* handle) {
        std::string all;
        // Has no limit on reads: it ends only on length 0 or on a failed read.
        for (;;) {
            void* data = nullptr;
            int length = 0;
            if (dsmcc_read(handle, &data, &length) != 0) return all + "!";
            if (length == 0) return all;
            all.append(static_cast<char*>(data), size_t(length));
            std::free(data);
        }
    }

    hbbfake::FakeBroadcastClient client;
    HbbQuoltDsmccEngine dsmcc;
    CaptureListener listener;
    DavedDsmccHandler handler;
};

TEST_F(DavedDsmccOnCaptureTest, IndexHtmlOfTheTag0x65CarouselArrivesWithEvent5AsTheReaderExtractsIt) {
    const std::vector<unsigned char> ts = dsmcccaptures::capture("uk-dvbt-bbcnews-mheg-hbbtv.ts");
    const std::vector<unsigned char> pmt = dsmcccaptures::pmtOf(ts, 4352);
    engine.serviceChanging(0, 7, nullptr, false);
    deliverPmt(pmt);
    // PID 0x1C21 must be filtered before its sections are fed, so the test waits for it here and
    // again after the mount.
    ASSERT_TRUE(testsupport::waitFor([&] { return filteredPids().count(0x1C21) > 0; }, kWaitMs));

    int index = 0;
    int flag = 0;
    char indexPath[] = "233a.1004.1100.65/index.html";
    const int status = dsmcc_get_file(indexPath, &index);
    // Must be 2: no section of the carousel has been fed yet, so the file cannot be there.
    ASSERT_EQ(2, status);
    // Mounting by the tag may ask for the PMT again.
    deliverPmt(pmt);
    ASSERT_TRUE(testsupport::waitFor([&] { return filteredPids().count(0x1C21) > 0; }, kWaitMs));
    feed(testsupport::reassembleSections(ts, {0x1C21}), 2);
    quiesce();
    ASSERT_TRUE(testsupport::waitFor([&] { return listener.count() > 0; }, kWaitMs));
    EXPECT_EQ(5, listener.events[0].first);
    EXPECT_EQ(&index, listener.events[0].second);
    const std::string page = readAll(&index);
    EXPECT_EQ(119476u, page.size());
    EXPECT_EQ(0, dsmcc_close_file(&index));

    // A file of the cached service gateway's module is there at once.
    char flagPath[] = "233a.1004.1100.65/boot_state.flg";
    // Nothing more is fed before this request, so 0 shows that the file comes from what the first
    // one brought in. The event count below stays at 1 for the same reason.
    ASSERT_EQ(0, dsmcc_get_file(flagPath, &flag));
    EXPECT_EQ(26u, readAll(&flag).size());
    EXPECT_EQ(0, dsmcc_close_file(&flag));
    EXPECT_EQ(1u, listener.count());

    const std::string folder = testRootFolder() + "/reader";
    // The tool gets the PID in decimal, 7201 for 0x1C21, and writes the files it extracts below
    // the test's root folder.
    ASSERT_TRUE(runPythonPeer(std::string(QUOLT_TOOLS_DIR) + "/dsmcc-extract.py",
                              "--manifest /dev/null --files " + folder + " " + std::string(QUOLT_FIXTURES_DIR) +
                                  "/streams/uk-dvbt-bbcnews-mheg-hbbtv.ts " + std::to_string(0x1C21)));
    // Binary mode keeps the bytes as they were written, since the comparison is exact.
    std::ifstream in(folder + "/index.html", std::ios::binary);
    const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The sizes are compared apart so that a mismatch shows two numbers; the contents go through
    // EXPECT_TRUE, which keeps both pages of over 100,000 bytes out of the failure message.
    EXPECT_EQ(expected.size(), page.size());
    EXPECT_TRUE(expected == page);
}

}  // namespace davedcapturetest

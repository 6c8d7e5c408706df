// The image interface on a plane of pictures of the simulated chip: decodes reported to the
// observers (failures too, aborts not), the picture drawn centred through the image client, the
// quarter turns of rotate, the DLNA paths through a stand-in stack.
#include "ivra/AnyDlnaStack.h"
#include "ivra/AnyImageIFEventsObserver.h"
#include "media/ImageClient.h"
#include "media/ImageIF.h"
#include "media/JPEGWrapper.h"
#include "porting/system/zaz_filesystem.h"
#include "slx/av/OSDDevice.h"
#include "slx/av/OSDResourceManager.h"
#include "slx/av/ResourceAccess.h"
#include "slx/av/ResourceArbitrator.h"
#include "slx/av/ZazOsd.h"
#include "hal/zaze/Factory.h"
#include "tests/slx/av/support/OsdPlaneSupport.h"
#include "tests/slx/av/support/SurfacePixel.h"
#include "tests/support/PythonPeer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Keeps each report as one line of text in order of arrival. The list grows for the whole test and
// nothing empties it, so counts passed to waitFor are totals since the start, not reports since
// the last call.
class Events : public AnyImageIFEventsObserver {
public:
    void imageDecodedEvent(bool success, UString path, void* data) override {
        std::lock_guard<std::mutex> hold(m_lock);
        // Only whether data is null is recorded. A report with an empty path therefore reads
        // "decoded " or "failed " with its trailing space, which is what the DLNA test compares.
        m_events.push_back(std::string(success ? "decoded " : "failed ") + path.charArray() + (data != nullptr ? " with data" : ""));
        m_changed.notify_all();
    }
    bool waitFor(size_t count) {
        std::unique_lock<std::mutex> hold(m_lock);
        // The condition is checked before sleeping, so reports that came in earlier count at once.
        // False means 60 seconds passed with too few.
        return m_changed.wait_for(hold, std::chrono::seconds(60), [&] { return m_events.size() >= count; });
    }
    // Returns a copy made under the lock, so a test can index it while further reports arrive.
    std::vector<std::string> events() {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_events;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::string> m_events;
};

// A DLNA stack that serves one picture file's bytes for every object and session.
class StandInDlna : public AnyDlnaStack {
public:
    explicit StandInDlna(std::vector<unsigned char> bytes) : m_bytes(std::move(bytes)) {}
    bool getMediaPlaybackUrl(const IVRADlnaMediaObjectPtr&, UString&, UString&, int) override { return false; }
    UString getDlnaUserAgent() override { return "stand-in"; }
    bool getFileDetails(const IVRADlnaMediaObjectPtr&, MediaFileDetails&) override { return false; }
    bool getDuration(const IVRADlnaMediaObjectPtr&, unsigned*) override { return false; }
    bool downloadImage(const IVRADlnaMediaObjectPtr&, unsigned, unsigned, char** bytes, unsigned* length) override { return serve(bytes, length); }
    bool downloadDmrImage(const IVRADlnaDmrSessionPtr&, unsigned, unsigned, char** bytes, unsigned* length) override { return serve(bytes, length); }
    // The test sets this once its earlier requests have been reported, so only the requests after
    // that fail.
    bool failing = false;

private:
    bool serve(char** bytes, unsigned* length) {
        if (failing) return false;
        *bytes = new char[m_bytes.size()];
        std::memcpy(*bytes, m_bytes.data(), m_bytes.size());
        *length = unsigned(m_bytes.size());
        return true;
    }
    std::vector<unsigned char> m_bytes;
};

class Session : public IVRADlnaDmrSession {
public:
    UString getUrl() const override { return "http://192.0.2.9/picture.jpg"; }
    UString getProtocolInfo() const override { return "http-get:*:image/jpeg:*"; }
};

const unsigned kWidth = 1280, kHeight = 720;

class PicturePlane : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id keeps test runs going on side by side out of each other's folders. The
        // pictures are made once for the whole suite, so a test must not change them.
        s_folder = "/tmp/quolt-media-plane-" + std::to_string(getpid());
        ASSERT_TRUE(runPythonPeer(std::string(QUOLT_MEDIA_PEERS) + "/make_jpegs.py", s_folder));
    }
    static void TearDownTestSuite() { std::system(("rm -rf '" + s_folder + "'").c_str()); }
    // The client comes last because it is built on the arbitrator, the access and the manager, the
    // latter two of which must be initialised by then.
    void SetUp() override {
        zaz_fs_set_initialised(true);
        osdplanes::start();
        ASSERT_TRUE(factory.initialise());
        ASSERT_TRUE(manager.initialise(0, osdplanes::capability(1, osdplanes::ARGB8888, kWidth, kHeight, osdplanes::PICTURES)));
        ASSERT_TRUE(access.initialise());
        client.reset(new ImageClient(arbitrator, access, manager));
        for (auto& b : buffers) b.assign(kWidth * kHeight, 0);
    }
    void TearDown() override {
        // The client is released while the simulated planes still run; stopping them first would
        // leave it holding a plane of a stopped chip.
        client.reset();
        osdplanes::stop();
        zaz_fs_set_initialised(false);
    }
    // Each interface made in one test gets the same four buffers, the same client and the same
    // observer. The buffer size is in bytes: 1280 x 720 x 4 = 3,686,400.
    std::unique_ptr<ImageIF> image(AnyDlnaStack* dlna = nullptr) {
        uint32_t* const frames[4] = {buffers[0].data(), buffers[1].data(), buffers[2].data(), buffers[3].data()};
        std::unique_ptr<ImageIF> made(new ImageIF(*client, frames, kWidth * kHeight * 4, Ratio(1, 1), false, dlna));
        // EXPECT is used since ASSERT cannot return from a function that has a result.
        EXPECT_TRUE(made->initialise());
        EXPECT_TRUE(made->attach(events));
        return made;
    }
    // Reads the surface of the plane itself, not a decode buffer; the top eight bits of the word
    // are alpha.
    uint32_t pixel(int x, int y) { return osdplanes::surfacePixel(*manager.device(0)->surface(), x, y); }
    std::string path(const char* name) { return s_folder + "/" + name; }
    std::vector<unsigned char> bytes(const char* name) {
        std::ifstream in(path(name), std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
    }

    static std::string s_folder;
    // The order of these members matters: the factory refers to osd, and the manager to the
    // arbitrator and the factory, so each must be declared after what it uses.
    ZazOsd osd;
    zaze::Factory factory{osd};
    ResourceArbitrator arbitrator;
    OSDResourceManager manager{arbitrator, factory};
    ResourceAccess access;
    std::unique_ptr<ImageClient> client;
    std::vector<uint32_t> buffers[4];
    // Interfaces are locals of the test bodies, so they are gone before this observer and the
    // buffers are destroyed.
    Events events;
};

std::string PicturePlane::s_folder;

TEST_F(PicturePlane, DecodesAreReportedAndThePictureIsDrawnCentred) {
    auto img = image();
    EXPECT_TRUE(client->hasOSD());
    EXPECT_EQ(kWidth, img->planeWidth());
    EXPECT_EQ(kHeight, img->planeHeight());
    int data = 0;
    ASSERT_TRUE(img->decode(path("photo.jpg").c_str(), kWidth, kHeight, false, &data, false));
    // True only means that the request was taken; that the file is absent shows later, in the
    // report.
    ASSERT_TRUE(img->decode(path("absent.jpg").c_str(), kWidth, kHeight, false, nullptr, false));
    ASSERT_TRUE(events.waitFor(2));
    EXPECT_EQ("decoded " + path("photo.jpg") + " with data", events.events()[0]);
    EXPECT_EQ("failed " + path("absent.jpg"), events.events()[1]);
    // The failure left the pictures as they were: photo.jpg, 640 x 480, centred in the plane.
    ASSERT_TRUE(img->display(0, 0, kWidth, kHeight, true));
    // The margins are (1280 - 640) / 2 = 320 and (720 - 480) / 2 = 120, so the picture covers x
    // 320 to 959 and y 120 to 599. The pixels just outside two opposite corners must be
    // transparent.
    EXPECT_EQ(0u, pixel(319, 119) >> 24);
    EXPECT_EQ(0xFFu, pixel(320, 120) >> 24);
    EXPECT_EQ(img->wrapper()->bitmapBuffer()[0], pixel(320, 120));
    EXPECT_EQ(img->wrapper()->bitmapBuffer()[640 * 480 - 1], pixel(959, 599));
    EXPECT_EQ(0u, pixel(960, 600) >> 24);
    // Clearing a rectangle leaves the rest of the picture.
    ASSERT_TRUE(img->clear(300, 100, 340, 260));
    // The rectangle covers x 300 to 639 and y 100 to 359, so (639, 359) is the last pixel it
    // clears.
    EXPECT_EQ(0u, pixel(320, 120));
    EXPECT_EQ(0u, pixel(639, 359));
    EXPECT_EQ(img->wrapper()->bitmapBuffer()[640 * 480 - 1], pixel(959, 599));
    // Clearing the plane leaves it transparent.
    ASSERT_TRUE(img->clear());
    // This pixel lies in the picture and just outside the rectangle cleared before, so its zero
    // comes from clearing the whole plane.
    EXPECT_EQ(0u, pixel(640, 360));
}

TEST_F(PicturePlane, RotateTurnsByTheLowTwoBitsOfTheCount) {
    auto img = image();
    ASSERT_TRUE(img->decode(path("photo.jpg").c_str(), kWidth, kHeight, false, nullptr, false));
    ASSERT_TRUE(events.waitFor(1));
    const uint32_t topLeft = img->wrapper()->bitmapBuffer()[0];
    const uint32_t bottomRight = img->wrapper()->bitmapBuffer()[640 * 480 - 1];
    // 6 is two quarter turns: a half turn.
    ASSERT_TRUE(img->rotate(6, false));
    // A half turn keeps the width, as no turn at all would, so the swapped corners are what prove
    // it.
    EXPECT_EQ(640u, img->wrapper()->width());
    EXPECT_EQ(bottomRight, img->wrapper()->bitmapBuffer()[0]);
    EXPECT_EQ(topLeft, img->wrapper()->bitmapBuffer()[640 * 480 - 1]);
    // Three quarter turns swap the sides, 640 x 480 to 480 x 640. The count of 4 that follows has
    // its low two bits zero and changes nothing.
    ASSERT_TRUE(img->rotate(3, false));
    EXPECT_EQ(480u, img->wrapper()->width());
    ASSERT_TRUE(img->rotate(4, false));
    EXPECT_EQ(480u, img->wrapper()->width());
    // A turned picture larger than the area is fitted to it.
    ASSERT_TRUE(img->rotateClockwiseAndDisplay(0, 0, 400, 400, false));
    // The upright 480 x 640 picture turns to 640 x 480, and the 400-pixel width limits it: 480 x
    // 400 / 640 = 300 rows.
    EXPECT_EQ(400u, img->wrapper()->width());
    EXPECT_EQ(300u, img->wrapper()->height());
    EXPECT_EQ(ZOOM_MODE_1, img->getZoom());
    ASSERT_TRUE(img->zoomImage(ZOOM_MODE_3, 400, 300));
    EXPECT_EQ(ZOOM_MODE_3, img->getZoom());
    // The chain stops at the first move refused, so this asks only that the top edge is reached
    // within six moves, whatever the step.
    EXPECT_FALSE(img->moveZoom(ZOOM_MOVE_UP, 400, 300) && img->moveZoom(ZOOM_MOVE_UP, 400, 300) && img->moveZoom(ZOOM_MOVE_UP, 400, 300) &&
                 img->moveZoom(ZOOM_MOVE_UP, 400, 300) && img->moveZoom(ZOOM_MOVE_UP, 400, 300) && img->moveZoom(ZOOM_MOVE_UP, 400, 300));
    ASSERT_TRUE(img->resetZoom(400, 300, false));
    EXPECT_EQ(ZOOM_MODE_1, img->getZoom());
}

TEST_F(PicturePlane, AnAbortedDecodeIsNotReported) {
    auto img = image();
    // Each new request aborts the running one; of many large decodes at least the last reports.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(img->decode(path("large.jpg").c_str(), kWidth, kHeight, false, nullptr, false));
        // A decode that finishes before this call is still reported, so the number of reports
        // varies from run to run and the test cannot wait for a fixed count.
        img->abortDecode();
    }
    ASSERT_TRUE(img->decode(path("photo.jpg").c_str(), kWidth, kHeight, false, nullptr, false));
    // At least one report must exist before the loop below calls back(), which is undefined on an
    // empty vector.
    ASSERT_TRUE(events.waitFor(1));
    // Wait for the last request's report: the queue is empty once photo.jpg has been reported.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (events.events().back() != "decoded " + path("photo.jpg") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::vector<std::string> seen = events.events();
    EXPECT_EQ("decoded " + path("photo.jpg"), seen.back());
    // Any report of a large picture must be a success; an abort reported as a failure would show
    // here.
    for (const std::string& e : seen) EXPECT_EQ(0u, e.find("decoded ")) << e;
}

TEST_F(PicturePlane, DlnaPicturesThroughTheStack) {
    StandInDlna dlna(bytes("photo.jpg"));
    auto img = image(&dlna);
    IVRADlnaMediaObjectPtr object(new IVRADlnaMediaObject);
    IVRADlnaDmrSessionPtr session(new Session);
    ASSERT_TRUE(img->startDecodeDlna(object, kWidth, kHeight, nullptr));
    ASSERT_TRUE(events.waitFor(1));
    ASSERT_TRUE(img->startDecodeDlnaDmr(session, kWidth, kHeight, nullptr));
    ASSERT_TRUE(events.waitFor(2));
    dlna.failing = true;
    ASSERT_TRUE(img->startDecodeDlna(object, kWidth, kHeight, nullptr));
    ASSERT_TRUE(events.waitFor(3));
    // DLNA requests carry no file path, so the reports hold the outcome alone.
    EXPECT_EQ((std::vector<std::string>{"decoded ", "decoded ", "failed "}), events.events());
    // The failed download left the picture of the request before it in place.
    EXPECT_EQ(640u, img->wrapper()->width());
    // Without a stack a DLNA request fails.
    auto alone = image(nullptr);
    ASSERT_TRUE(alone->startDecodeDlna(object, kWidth, kHeight, nullptr));
    ASSERT_TRUE(events.waitFor(4));
    EXPECT_EQ("failed ", events.events()[3]);
}

}  // namespace

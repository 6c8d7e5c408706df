// Backward play through the engine: a film of key frames only (a parser of the test's own, whose
// seeker steps from key frame to key frame), a decoder and a video renderer that presents each
// picture as the test lets it. At -2000 the path steps back a key frame at a time, presenting each
// picture 500 ms before the last, and when there is none before the first the engine tells the
// porting layer the start was reached (event 2), not the end, and stands still.
#include "media/framework/AnyDecoder.h"
#include "media/framework/AnyMemoryAllocator.h"
#include "media/framework/AnyParser.h"
#include "media/framework/AnyRenderer.h"
#include "media/framework/MediaPlayer.h"
#include "media/framework/MediaPlayerImpl.h"
#include "media/framework/TextSubtitlePacket.h"
#include "tests/media/framework/FrameworkTestSupport.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

using namespace Media;
using frameworktest::EngineRecorder;

namespace {

const char kMagic[] = "KEYFRAMES";
const unsigned kFrames = 20;
const uint32_t kFrameMs = 500;

// A picture of the film: a packet of packet memory, of the video stream, always a key frame.
class KeyFrame : public SrtPacket {
public:
    int streamType() override { return STREAM_VIDEO; }
    int codec() override { return 1; }

protected:
    uint32_t recordSize() const override { return sizeof(KeyFrame); }
    TextSubtitlePacket* construct(void* memory) const override { return new (memory) KeyFrame(); }
};

// The film's parser: kFrames pictures kFrameMs apart. Stepping forwards to a key frame keeps the
// next picture (each is one); stepping backwards goes to the picture before the one read last,
// and fails before the first.
class KeyFrameParser : public AnyParser, public AnySeeker {
public:
    bool canParse(const char*, const uint8_t* header) override { return std::memcmp(header, kMagic, sizeof kMagic - 1) == 0; }
    AnyParser* clone(AnySource*) override { return new KeyFrameParser(); }
    AnyRawPacket* readPacket(AnyParseParams*, AnyMemoryAllocator* allocator) override {
        if (m_next >= kFrames) return nullptr;
        uint32_t time = m_next * kFrameMs;
        ++m_next;
        return TextSubtitlePacket::make<KeyFrame>(allocator, reinterpret_cast<const uint8_t*>("I"), 1, time, time + kFrameMs);
    }
    AnySeeker* seeker() override { return this; }
    AnyDecoder* embeddedDecoder(int) override { return nullptr; }
    bool isEmbeddedParser() override { return false; }
    ZAZ_MediaPlayerFileDetails* getFileDetails(bool) override { return nullptr; }
    void byteOffsetChanged(uint32_t, uint32_t, bool) override {}
    uint32_t packetBufferSize() override { return 4096; }

    int seekCapability() override { return CAN_SEEK_TIME | CAN_STEP_KEY_FRAMES; }
    bool seekTimeOffset(uint32_t ms) override {
        m_next = ms / kFrameMs;
        return true;
    }
    bool seekNextKeyFrame(bool forward) override {
        if (forward) return m_next < kFrames;
        if (m_next < 2) return false;
        m_next -= 2;
        return true;
    }

private:
    unsigned m_next = 0;
};

class Picture : public AnyDecodedPacket {
public:
    int streamType() override { return STREAM_VIDEO; }
    uint32_t presentationTime() override { return time; }
    bool hasRenderableData() override { return true; }
    uint32_t time = 0;
};

class PictureDecoder : public AnyDecoder {
public:
    bool canDecode(AnyRawPacket* packet) override { return packet->streamType() == STREAM_VIDEO; }
    AnyDecoder* clone() override { return new PictureDecoder(); }
    AnyDecodedPacket* decodePacket(AnyRawPacket* packet) override {
        m_picture.time = packet->presentationTime();
        return &m_picture;
    }
    AnyDecodedPacket* getNextDecodedPacket() override { return nullptr; }
    bool reset() override { return true; }
    AnyRenderer* embeddedRenderer(int) override { return nullptr; }
    bool isEmbeddedDecoder() override { return false; }
    bool getThreadDetails(ThreadDetails&) override { return false; }

private:
    Picture m_picture;
};

// Presents pictures while the test allows more; a picture waiting for leave is abandoned by a
// cancel (the path's reconfiguration), as a renderer waiting for its time is.
class GatedVideoRenderer : public AnyRenderer {
public:
    bool canRender(int streamType) override { return streamType == STREAM_VIDEO; }
    bool openRenderer(AnyReferenceClock*) override { return true; }
    void closeRenderer() override {}
    bool cancel() override {
        std::lock_guard<std::mutex> hold(m_mutex);
        ++m_cancels;
        m_changed.notify_all();
        return true;
    }
    bool resetRenderer() override { return true; }
    bool pause(bool) override { return true; }
    bool render(AnyDecodedPacket* packet) override {
        std::unique_lock<std::mutex> hold(m_mutex);
        unsigned cancels = m_cancels;
        ++m_waiting;
        m_changed.wait(hold, [&] { return m_shown.size() < m_allowed || m_cancels != cancels; });
        --m_waiting;
        if (m_cancels != cancels) return false;
        m_shown.push_back(packet->presentationTime());
        return true;
    }
    void waitForLastPacket() override {}
    AnyClock* clock() override { return nullptr; }
    bool isEmbeddedRenderer() override { return false; }

    void allow(size_t pictures) {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_allowed = pictures;
        m_changed.notify_all();
    }
    std::vector<uint32_t> shown() {
        std::lock_guard<std::mutex> hold(m_mutex);
        return m_shown;
    }
    // True while a picture waits for leave.
    bool waiting() {
        std::lock_guard<std::mutex> hold(m_mutex);
        return m_waiting > 0 && m_shown.size() >= m_allowed;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    size_t m_allowed = 0;
    unsigned m_cancels = 0;
    unsigned m_waiting = 0;
    std::vector<uint32_t> m_shown;
};

TEST(BackwardPlay, KeyFramesStepBackToTheFirstAndTheStartIsReported) {
    std::string film(kMagic);
    film.resize(64, '.');
    MediaPlayer engine;
    GatedVideoRenderer* renderer = new GatedVideoRenderer();
    ASSERT_TRUE(engine.registerSource(new frameworktest::MemorySource(film, false, "0,a:/film.key")));
    ASSERT_TRUE(engine.registerParser(new KeyFrameParser()));
    ASSERT_TRUE(engine.registerDecoder(new PictureDecoder()));
    ASSERT_TRUE(engine.registerRenderer(renderer));
    ASSERT_TRUE(engine.initialise());
    EngineRecorder recorder;
    recorder.start();

    // Forwards, six pictures (0 to 2500 ms) are presented; the seventh waits.
    renderer->allow(6);
    ASSERT_TRUE(engine.selectStream("0,a:/film.key", STREAM_VIDEO, 0));
    ASSERT_TRUE(engine.play(EngineRecorder::onEvent, EngineRecorder::onSubtitle, &recorder));
    ASSERT_TRUE(testsupport::waitFor([&] { return renderer->waiting(); }, 30000));
    ASSERT_EQ(6u, renderer->shown().size());
    ASSERT_TRUE(testsupport::waitFor([&] { return recorder.heardEvent(ZAZ_MP_EVENT_STARTED, STREAM_VIDEO); }, 30000));

    // Backwards at twice the speed: the waiting picture is abandoned, and the path steps back from
    // the picture before it, one key frame at a time, to the first.
    ASSERT_TRUE(engine.setSpeed(-2000));
    EXPECT_EQ(-2000, engine.getSpeed());
    renderer->allow(1000);
    ASSERT_TRUE(testsupport::waitFor([&] { return recorder.heardEvent(ZAZ_MP_EVENT_BEGINNING, STREAM_NONE); }, 30000));
    std::vector<uint32_t> shown = renderer->shown();
    EXPECT_EQ((std::vector<uint32_t>{0, 500, 1000, 1500, 2000, 2500, 2500, 2000, 1500, 1000, 500, 0}), shown);
    EXPECT_FALSE(recorder.heardEvent(ZAZ_MP_EVENT_END, STREAM_NONE)) << "the start, not the end";
    EXPECT_EQ(0, engine.getSpeed());

    engine.stop();
    ASSERT_TRUE(testsupport::waitFor([&] { return recorder.heardEvent(ZAZ_MP_EVENT_STOPPED, STREAM_NONE); }, 30000));
}

}  // namespace

// The PNG decoder against PIL (python3-pil): every picture of tests/hal/peers/image_fixtures.py
// decodes to what PIL decodes it to, as ARGB8888 byte for byte and as CLUT8 through its palette,
// and through the factories of ARGB4444 and CLUT8 screens to the top nibbles or the screen
// palette's nearest entry of PIL's colours; the row decoder's states; animated pictures frame by
// frame on a stopped step clock.
#include "hal/CLUT8ColourAPI.h"
#include "hal/MemoryBufferSource.h"
#include "hal/MutableImage.h"
#include "hal/PngImageDecoder.h"
#include "hal/PngImageDecoderImpl.h"
#include "tests/hal/HalTestSupport.h"
#include "tests/hal/ImageTestSupport.h"
#include "tests/support/WaitFor.h"
#include "utilities/StepClock.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <atomic>
#include <mutex>
#include <thread>

namespace pngdecodertest {

using imagetest::Bytes;
using zaze::ColourModel;

int decodePng(const Bytes& data, hal::MutableImage& image, ColourModel::Model model) {
    hal::PngImageDecoder decoder(false);
    hal::MemoryBufferSource source(data.data(), unsigned(data.size()));
    hal::ImageProperties requested(0, 0, 0, 0, model, false);
    return decoder.decodeImage(source, image, &requested, nullptr, nullptr, nullptr);
}

// Greyscale (colour type 0) and palette (3) pictures, by the colour type in their IHDR.
bool paletteOutput(const Bytes& png) { return png.size() > 25 && (png[25] == 0 || png[25] == 3); }

class HalPngDecoder : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(imagetest::FixtureFolder::instance().path().empty()) << "the picture peer failed"; }
};

// Requested as ARGB8888, every picture is PIL's RGBA byte for byte (blue, green, red, alpha in
// memory); requested as CLUT8, palette and grey pictures are indexes whose palette gives PIL's
// colours, and the others ARGB8888 still.
TEST_F(HalPngDecoder, EveryPictureIsWhatPilDecodes) {
    for (const imagetest::Picture& p : imagetest::pictures("png")) {
        SCOPED_TRACE(p.name);
        Bytes data = imagetest::readFile(imagetest::fileOf(p));
        Bytes expected = imagetest::readFile(imagetest::fixture(p.name + ".rgba"));
        hal::MutableImage argb;
        ASSERT_EQ(0, decodePng(data, argb, ColourModel::ARGB8888));
        EXPECT_EQ(ColourModel::ARGB8888, argb.colourModel().model());
        EXPECT_EQ(p.width, argb.width());
        EXPECT_EQ(p.height, argb.height());
        for (int y = 0; y < argb.height(); ++y) {
            const unsigned char* row = argb.getPixels(0, y);
            for (int x = 0; x < argb.width(); ++x) {
                const unsigned char* want = &expected[(size_t(y) * size_t(argb.width()) + size_t(x)) * 4];
                const unsigned char bgra[4] = {want[2], want[1], want[0], want[3]};
                ASSERT_EQ(0, std::memcmp(bgra, row + 4 * x, 4)) << "pixel (" << x << ", " << y << ")";
            }
        }
        hal::MutableImage indexed;
        ASSERT_EQ(0, decodePng(data, indexed, ColourModel::CLUT8));
        EXPECT_EQ(paletteOutput(data) ? ColourModel::CLUT8 : ColourModel::ARGB8888, indexed.colourModel().model());
        EXPECT_EQ("", imagetest::compareWithRgba(indexed, expected, imagetest::same));
        bool translucent = false;
        for (size_t i = 0; i < expected.size() / 4; ++i) translucent = translucent || expected[4 * i + 3] != 255;
        if (translucent) {
            EXPECT_TRUE(indexed.isTransparent());
        }
    }
}

// Through the factory of an ARGB4444 screen every pixel is the top nibbles of PIL's colour; of a
// CLUT8 screen, the screen palette's nearest entry to it.
TEST_F(HalPngDecoder, ThroughTheFactoryEachScreenModelGetsPilsColours) {
    haltest::Screen argb4444(ColourModel::ARGB4444), clut8(ColourModel::CLUT8);
    for (const imagetest::Picture& p : imagetest::pictures("png")) {
        SCOPED_TRACE(p.name);
        Bytes data = imagetest::readFile(imagetest::fileOf(p));
        Bytes expected = imagetest::readFile(imagetest::fixture(p.name + ".rgba"));
        std::unique_ptr<hal::AnyMutableImage> small(argb4444.factory->createPngImage(data.data(), unsigned(data.size())));
        ASSERT_NE(nullptr, small);
        EXPECT_EQ(ColourModel::ARGB4444, small->colourModel().model());
        EXPECT_EQ("", imagetest::compareWithRgba(*small, expected, [](const zaze::Colour& c) {
                      return zaze::Colour(uint8_t((c.alpha >> 4) * 17), uint8_t((c.red >> 4) * 17),
                                          uint8_t((c.green >> 4) * 17), uint8_t((c.blue >> 4) * 17));
                  }));
        std::unique_ptr<hal::AnyMutableImage> indexed(clut8.factory->createPngImage(data.data(), unsigned(data.size())));
        ASSERT_NE(nullptr, indexed);
        EXPECT_EQ(ColourModel::CLUT8, indexed->colourModel().model());
        const hal::AnyPaletteAPI& screen = clut8.palette;
        EXPECT_EQ("", imagetest::compareWithRgba(*indexed, expected, [&](const zaze::Colour& c) {
                      zaze::Colour chosen;
                      screen.getNearestColour(c, &chosen);
                      return chosen;
                  }));
    }
}

TEST_F(HalPngDecoder, PaletteWithTrnsCarriesItsAlphasAsClut8) {
    Bytes data = imagetest::readFile(imagetest::fixture("p8_trns.png"));
    hal::MutableImage image;
    ASSERT_EQ(0, decodePng(data, image, ColourModel::CLUT8));
    ASSERT_EQ(ColourModel::CLUT8, image.colourModel().model());
    EXPECT_TRUE(image.isTransparent());
    ASSERT_NE(nullptr, image.palette());
    EXPECT_TRUE(image.properties().ownsPalette());
    for (unsigned i = 0; i < 200 && i < image.palette()->size(); ++i)
        EXPECT_EQ(uint8_t(i * 7), (*image.palette())[uint8_t(i)].alpha) << i;
}

TEST_F(HalPngDecoder, TwoBitGreyWithTrnsGreyTwoMakesEntryTwoTransparent) {
    Bytes data = imagetest::readFile(imagetest::fixture("g2_trns.png"));
    hal::MutableImage image;
    ASSERT_EQ(0, decodePng(data, image, ColourModel::CLUT8));
    ASSERT_NE(nullptr, image.palette());
    ASSERT_EQ(4u, image.palette()->size());
    const zaze::Colour want[4] = {zaze::Colour(255, 0, 0, 0), zaze::Colour(255, 0x55, 0x55, 0x55),
                                  zaze::Colour(0, 0xAA, 0xAA, 0xAA), zaze::Colour(255, 0xFF, 0xFF, 0xFF)};
    for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(want[i], (*image.palette())[uint8_t(i)]) << i;
    EXPECT_TRUE(image.isTransparent());
}

// A grey tRNS value beyond 2^depth - 1 names no entry of the grey ramp: nothing is marked (its
// low byte, 6, would have named none of the 4 entries only by luck of the value).
TEST_F(HalPngDecoder, GreyTrnsBeyondTheDepthMarksNoEntry) {
    Bytes data = imagetest::readFile(imagetest::fixture("g2_trns_beyond.png"));
    hal::MutableImage image;
    ASSERT_EQ(0, decodePng(data, image, ColourModel::CLUT8));
    ASSERT_EQ(4u, image.palette()->size());
    for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(255, (*image.palette())[uint8_t(i)].alpha) << i;
    // The same for a value whose low byte would name an entry.
    Bytes patched = data;
    for (size_t i = 8; i + 8 < patched.size(); ++i) {
        if (std::memcmp(&patched[i], "tRNS", 4) == 0) {
            patched[i + 4] = 0x01;  // 0x0106
            uint32_t crc = uint32_t(crc32(crc32(0L, Z_NULL, 0), &patched[i], 6));
            for (int k = 0; k < 4; ++k) patched[i + 6 + size_t(k)] = uint8_t(crc >> (24 - 8 * k));
        }
    }
    hal::MutableImage again;
    ASSERT_EQ(0, decodePng(patched, again, ColourModel::CLUT8));
    for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(255, (*again.palette())[uint8_t(i)].alpha) << i;
}

TEST_F(HalPngDecoder, ResolutionComesFromPhysInMetresOnly) {
    struct Case {
        const char* name;
        int dpm;
    } cases[] = {{"phys_720p", 3543}, {"phys_1080p", 5315}, {"phys_unknown", 0}, {"rgb", 0}};
    for (const Case& c : cases) {
        hal::MutableImage image;
        ASSERT_EQ(0, decodePng(imagetest::readFile(imagetest::fixture(std::string(c.name) + ".png")), image,
                               ColourModel::ARGB8888));
        EXPECT_EQ(c.dpm, image.horizontalResDpm()) << c.name;
        EXPECT_EQ(c.dpm, image.verticalResDpm()) << c.name;
    }
}

TEST_F(HalPngDecoder, NotAPngGivesStatusTwoAndNoImage) {
    haltest::Screen screen;
    Bytes jpeg = imagetest::readFile(imagetest::fixture("photo.jpg"));
    hal::MutableImage image;
    EXPECT_EQ(2, decodePng(jpeg, image, ColourModel::ARGB8888));
    EXPECT_FALSE(image.isValid());
    EXPECT_EQ(nullptr, screen.factory->createPngImage(jpeg.data(), unsigned(jpeg.size())));
    EXPECT_EQ(1, decodePng(Bytes(), image, ColourModel::ARGB8888)) << "nothing to read";
    EXPECT_EQ(1, decodePng(Bytes{0x89, 'P', 'N'}, image, ColourModel::ARGB8888)) << "a short signature";
}

// The row decoder step by step on an interlaced picture: 7 passes, each of every row, into the
// same rows; steps out of turn give 6, a missing row buffer 4.
TEST_F(HalPngDecoder, RowDecoderRunsSevenPassesOverTheSameRows) {
    Bytes data = imagetest::readFile(imagetest::fixture("adam7_rgba.png"));
    hal::MemoryBufferSource source(data.data(), unsigned(data.size()));
    hal::ImageProperties requested(0, 0, 0, 0, ColourModel::ARGB8888, false);
    hal::PngImageDecoderImpl impl;
    ASSERT_EQ(0, impl.initialize());
    EXPECT_EQ(6, impl.readHeader()) << "not started";
    EXPECT_EQ(0, impl.finish()) << "idle";
    ASSERT_EQ(0, impl.startDecoding(source, &requested));
    EXPECT_EQ(6, impl.startPass()) << "no header yet";
    ASSERT_EQ(0, impl.readHeader());
    EXPECT_EQ(hal::PngImageDecoderImpl::HEADER_READ, impl.state());
    ASSERT_NE(nullptr, impl.imageProperties());
    EXPECT_EQ(37, impl.imageProperties()->width());
    EXPECT_EQ(7, impl.remainingPasses());
    hal::MutableImage image;
    ASSERT_TRUE(image.create(37, 23, 0, 0, ColourModel::ARGB8888, true));
    int passes = 0;
    while (impl.remainingPasses() > 0) {
        ASSERT_EQ(0, impl.startPass());
        ++passes;
        EXPECT_EQ(23, impl.remainingRows());
        for (int row = 0; row < 23; ++row) ASSERT_EQ(0, impl.decodeRow(image.writePixels(0, row)));
        EXPECT_EQ(passes < 7 ? hal::PngImageDecoderImpl::PASS_COMPLETE : hal::PngImageDecoderImpl::IMAGE_COMPLETE,
                  impl.state());
    }
    EXPECT_EQ(7, passes);
    EXPECT_EQ(6, impl.decodeRow(image.writePixels(0, 0))) << "no pass";
    ASSERT_EQ(0, impl.finish());
    EXPECT_EQ(hal::PngImageDecoderImpl::IDLE, impl.state());
    Bytes expected = imagetest::readFile(imagetest::fixture("adam7_rgba.rgba"));
    EXPECT_EQ("", imagetest::compareWithRgba(image, expected, imagetest::same));

    hal::MemoryBufferSource again(data.data(), unsigned(data.size()));
    hal::PngImageDecoderImpl second;
    ASSERT_EQ(0, second.initialize());
    ASSERT_EQ(0, second.startDecoding(again, &requested));
    ASSERT_EQ(0, second.readHeader());
    ASSERT_EQ(0, second.startPass());
    EXPECT_EQ(4, second.decodeRow(nullptr));
    EXPECT_EQ(hal::PngImageDecoderImpl::FAILED, second.state());
    second.abort();
    EXPECT_EQ(hal::PngImageDecoderImpl::IDLE, second.state());
}

// A source that fails while the library reads is a library error: 6, with the source's status
// text as the error.
TEST_F(HalPngDecoder, ASourceFailingInsideTheLibraryEndsInStatusSix) {
    Bytes data = imagetest::readFile(imagetest::fixture("rgb.png"));
    hal::MemoryBufferSource source(data.data(), 20);
    hal::ImageProperties requested(0, 0, 0, 0, ColourModel::ARGB8888, false);
    hal::PngImageDecoderImpl impl;
    ASSERT_EQ(0, impl.initialize());
    ASSERT_EQ(0, impl.startDecoding(source, &requested));
    EXPECT_EQ(6, impl.readHeader());
    EXPECT_EQ(hal::PngImageDecoderImpl::FAILED, impl.state());
    EXPECT_STREQ("EndOfData. End of data was reached.", impl.lastError());
    impl.abort();
}

// ---- Animation ----

// What the frame call-backs saw: the frame's colours as RGBA, in order.
struct Recorder {
    std::mutex lock;
    std::vector<Bytes> frames;
    std::vector<uint32_t> times;

    static void frame(hal::AnyMutableImage* image, void* first, void* second) {
        Recorder* self = static_cast<Recorder*>(second);
        ASSERT_NE(nullptr, first);
        Bytes rgba;
        for (int y = 0; y < image->height(); ++y) {
            for (int x = 0; x < image->width(); ++x) {
                zaze::Colour c = imagetest::colourAt(*image, x, y);
                rgba.insert(rgba.end(), {c.red, c.green, c.blue, c.alpha});
            }
        }
        std::lock_guard<std::mutex> hold(self->lock);
        self->frames.push_back(rgba);
        self->times.push_back(StepClock::instance().now());
    }
    size_t count() {
        std::lock_guard<std::mutex> hold(lock);
        return frames.size();
    }
    Bytes at(size_t i) {
        std::lock_guard<std::mutex> hold(lock);
        return frames.at(i);
    }
    uint32_t timeAt(size_t i) {
        std::lock_guard<std::mutex> hold(lock);
        return times.at(i);
    }
};

std::string compareRgba(const Bytes& got, const Bytes& want, int tolerance) {
    if (got.size() != want.size()) return "sizes differ";
    for (size_t i = 0; i < got.size(); ++i) {
        if (std::abs(int(got[i]) - int(want[i])) > tolerance) {
            std::ostringstream out;
            out << "byte " << i << " (pixel " << i / 4 << ", channel " << i % 4 << ") is " << int(got[i]) << ", expected "
                << int(want[i]);
            return out.str();
        }
    }
    return "";
}

Bytes rgbaOf(const hal::AnyImage& image) {
    Bytes rgba;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            zaze::Colour c = imagetest::colourAt(image, x, y);
            rgba.insert(rgba.end(), {c.red, c.green, c.blue, c.alpha});
        }
    }
    return rgba;
}

// The step clock stopped for the test: frames fall due only when the test moves it. Whether a
// frame came or not is asked after the decoder's thread has looked at its animations twice more.
class HalPngAnimation : public HalPngDecoder {
protected:
    void SetUp() override {
        HalPngDecoder::SetUp();
        StepClock::instance().setManual(true);
    }
    void TearDown() override { StepClock::instance().setManual(false); }

    // Two whole rounds of the decoder's thread from now.
    static bool settle(hal::PngImageDecoder& decoder) {
        unsigned from = decoder.rounds();
        return testsupport::waitFor([&] { return decoder.rounds() >= from + 2; }, 60000);
    }
    static void advance(unsigned ms) { StepClock::instance().advance(ms); }
};

// PIL's three palette frames of 100, 100 and 0 ms: frame 2 once 100 ms have passed, frame 3 after
// another 100, none before its time, then frame 3 for good: two call-backs, each frame PIL's.
TEST_F(HalPngAnimation, ThreePaletteFramesAsPilComposesThem) {
    for (ColourModel::Model model : {ColourModel::CLUT8, ColourModel::ARGB8888}) {
        SCOPED_TRACE(model);
        Bytes data = imagetest::readFile(imagetest::fixture("apng_p.png"));
        hal::PngImageDecoder decoder(true);
        ASSERT_TRUE(decoder.started());
        Recorder recorder;
        hal::MutableImage image;
        hal::MemoryBufferSource source(data.data(), unsigned(data.size()));
        hal::ImageProperties requested(0, 0, 0, 0, model, false);
        uint32_t start = StepClock::instance().now();
        ASSERT_EQ(0, decoder.decodeImage(source, image, &requested, Recorder::frame, &decoder, &recorder));
        EXPECT_EQ(model, image.colourModel().model());
        EXPECT_EQ(1u, decoder.runningAnimations());
        EXPECT_EQ("", compareRgba(rgbaOf(image), imagetest::readFile(imagetest::fixture("apng_p.f0.rgba")), 0));

        ASSERT_TRUE(settle(decoder));
        advance(99);
        ASSERT_TRUE(settle(decoder));
        EXPECT_EQ(0u, recorder.count()) << "not before its 100 ms";
        advance(1);
        ASSERT_TRUE(testsupport::waitFor([&] { return recorder.count() == 1; }, 60000));
        EXPECT_EQ("", compareRgba(recorder.at(0), imagetest::readFile(imagetest::fixture("apng_p.f1.rgba")), 0));
        advance(99);
        ASSERT_TRUE(settle(decoder));
        EXPECT_EQ(1u, recorder.count());
        advance(1);
        ASSERT_TRUE(testsupport::waitFor([&] { return recorder.count() == 2; }, 60000));
        EXPECT_EQ("", compareRgba(recorder.at(1), imagetest::readFile(imagetest::fixture("apng_p.f2.rgba")), 0));
        EXPECT_EQ(start + 200, recorder.timeAt(1));
        advance(100000);
        ASSERT_TRUE(settle(decoder));
        EXPECT_EQ(2u, recorder.count()) << "the last frame stays";
        EXPECT_EQ("", compareRgba(rgbaOf(image), imagetest::readFile(imagetest::fixture("apng_p.f2.rgba")), 0));
        decoder.stopDecoding(&decoder);
        EXPECT_EQ(0u, decoder.runningAnimations());
    }
}

// With the step clock running the decoder's thread sleeps until the next frame is due, and with
// no frame left to come until a new animation wakes it: each of two animations, the second
// started once the first has ended, shows its frames as PIL composes them, none before its time.
TEST_F(HalPngDecoder, WithTheClockRunningEachAnimationWakesTheThreadForItsFrames) {
    ASSERT_FALSE(StepClock::instance().isManual());
    Bytes data = imagetest::readFile(imagetest::fixture("apng_p.png"));
    // Declared before the decoder, whose thread calls into them until it ends.
    Recorder recorders[2];
    hal::MutableImage images[2];
    hal::PngImageDecoder decoder(true);
    ASSERT_TRUE(decoder.started());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Recorder& recorder = recorders[round];
        hal::MutableImage& image = images[round];
        hal::MemoryBufferSource source(data.data(), unsigned(data.size()));
        hal::ImageProperties requested(0, 0, 0, 0, ColourModel::ARGB8888, false);
        uint32_t start = StepClock::instance().now();
        ASSERT_EQ(0, decoder.decodeImage(source, image, &requested, Recorder::frame, &decoder, &recorder));
        ASSERT_TRUE(testsupport::waitFor([&] { return recorder.count() == 2; }, 60000));
        EXPECT_EQ("", compareRgba(recorder.at(0), imagetest::readFile(imagetest::fixture("apng_p.f1.rgba")), 0));
        EXPECT_EQ("", compareRgba(recorder.at(1), imagetest::readFile(imagetest::fixture("apng_p.f2.rgba")), 0));
        EXPECT_LE(start + 100, recorder.timeAt(0));
        EXPECT_LE(start + 200, recorder.timeAt(1));
        decoder.stopDecoding(&decoder);
        EXPECT_EQ(0u, decoder.runningAnimations());
    }
}

// Colour frames animate too, blended over and disposed to the background and to the previous
// frame as PIL composes them (within 1 a channel: the two blends round differently); a default
// image that is not a frame is not shown.
TEST_F(HalPngAnimation, ColourFramesBlendAndDisposeAsPilComposesThem) {
    struct Case {
        const char* name;
        unsigned frames;
        unsigned delays[4];
    } cases[] = {{"apng_rgba", 4, {50, 60, 70, 80}}, {"apng_default", 2, {40, 40, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes data = imagetest::readFile(imagetest::fixture(std::string(c.name) + ".png"));
        hal::PngImageDecoder decoder(true);
        Recorder recorder;
        hal::MutableImage image;
        hal::MemoryBufferSource source(data.data(), unsigned(data.size()));
        hal::ImageProperties requested(0, 0, 0, 0, ColourModel::ARGB8888, false);
        ASSERT_EQ(0, decoder.decodeImage(source, image, &requested, Recorder::frame, &decoder, &recorder));
        EXPECT_TRUE(image.isTransparent());
        std::string base = imagetest::fixture(std::string(c.name) + ".f");
        EXPECT_EQ("", compareRgba(rgbaOf(image), imagetest::readFile(base + "0.rgba"), 1));
        for (unsigned k = 1; k < c.frames; ++k) {
            advance(c.delays[k - 1]);
            ASSERT_TRUE(testsupport::waitFor([&] { return recorder.count() == k; }, 60000)) << "frame " << k;
            EXPECT_EQ("", compareRgba(recorder.at(k - 1), imagetest::readFile(base + std::to_string(k) + ".rgba"), 1))
                << "frame " << k;
        }
        advance(1000);
        ASSERT_TRUE(settle(decoder));
        EXPECT_EQ(c.frames - 1, recorder.count());
        decoder.stopDecoding(&decoder);
    }
}

// destroyPngImage stops every animation of its context, two sharing one included; an image made
// without a call-back is not animated (nobody could stop it before deleting the image).
TEST_F(HalPngAnimation, DestroyStopsEveryAnimationOfTheContext) {
    Bytes data = imagetest::readFile(imagetest::fixture("apng_p.png"));
    haltest::Screen screen(ColourModel::CLUT8);
    Recorder recorder;
    int context = 0, other = 0;
    std::unique_ptr<hal::AnyMutableImage> a(
        screen.factory->createPngImage(data.data(), unsigned(data.size()), Recorder::frame, &context, &recorder));
    std::unique_ptr<hal::AnyMutableImage> b(
        screen.factory->createPngImage(data.data(), unsigned(data.size()), Recorder::frame, &context, &recorder));
    Recorder otherRecorder;
    std::unique_ptr<hal::AnyMutableImage> c(
        screen.factory->createPngImage(data.data(), unsigned(data.size()), Recorder::frame, &other, &otherRecorder));
    std::unique_ptr<hal::AnyMutableImage> still(screen.factory->createPngImage(data.data(), unsigned(data.size())));
    ASSERT_TRUE(a && b && c && still);
    Bytes first = rgbaOf(*still);
    screen.factory->destroyPngImage(&context);
    a.reset();
    b.reset();
    advance(100);
    ASSERT_TRUE(testsupport::waitFor([&] { return otherRecorder.count() == 1; }, 60000)) << "the other one runs on";
    advance(1000);
    ASSERT_TRUE(testsupport::waitFor([&] { return otherRecorder.count() == 2; }, 60000));
    EXPECT_EQ(0u, recorder.count());
    EXPECT_EQ(first, rgbaOf(*still)) << "never animated";
    screen.factory->destroyPngImage(&other);
}

// The factory converts an animation's first frame before the decoder's thread may decode the next
// one into the same image: with the step clock moving all the time, later frames fall due while
// the first is still being converted (the thread sanitizer saw both threads write the image).
TEST_F(HalPngAnimation, FirstFrameIsConvertedBeforeTheNextIsDecodedIntoTheImage) {
    Bytes data = imagetest::readFile(imagetest::fixture("apng_rgba.png"));
    std::atomic<bool> stop(false);
    std::thread clock([&] {
        while (!stop.load()) {
            advance(50);
            std::this_thread::yield();
        }
    });
    for (ColourModel::Model model : {ColourModel::CLUT8, ColourModel::ARGB4444}) {
        haltest::Screen screen(model);
        for (int i = 0; i < 60; ++i) {
            Recorder recorder;
            int context = 0;
            std::unique_ptr<hal::AnyMutableImage> image(
                screen.factory->createPngImage(data.data(), unsigned(data.size()), Recorder::frame, &context, &recorder));
            ASSERT_TRUE(image);
            screen.factory->destroyPngImage(&context);
        }
    }
    stop = true;
    clock.join();
}

// A still picture leaves nothing running and never calls back.
TEST_F(HalPngAnimation, StillPictureLeavesNoAnimation) {
    Bytes data = imagetest::readFile(imagetest::fixture("rgba.png"));
    hal::PngImageDecoder decoder(true);
    Recorder recorder;
    hal::MutableImage image;
    hal::MemoryBufferSource source(data.data(), unsigned(data.size()));
    ASSERT_EQ(0, decoder.decodeImage(source, image, nullptr, Recorder::frame, &decoder, &recorder));
    EXPECT_EQ(0u, decoder.runningAnimations());
    advance(10000);
    ASSERT_TRUE(settle(decoder));
    EXPECT_EQ(0u, recorder.count());
}

// The delay is numerator / denominator seconds, a denominator of 0 counting as 100: a standard
// tenth of a second lasts 100 ms, not 1.
TEST(HalApngFrames, DelayIsNumeratorOverDenominatorSeconds) {
    struct Case {
        uint16_t numerator, denominator;
        uint32_t ms;
    } cases[] = {{1, 10, 100}, {100, 1000, 100}, {0, 10, 0}, {3, 0, 30}, {1, 3, 333}, {65535, 1, 65535000}};
    for (const Case& c : cases) {
        hal::ApngDemuxer::Frame frame;
        frame.delayNumerator = c.numerator;
        frame.delayDenominator = c.denominator;
        EXPECT_EQ(c.ms, frame.delayMs()) << c.numerator << "/" << c.denominator;
    }
}

}  // namespace pngdecodertest

// Damaged pictures: every fixture of tests/hal/peers/image_fixtures.py cut at every chunk or marker
// (and a few bytes either side), and with bytes flipped, decoded through the factory of an
// ARGB8888 and of an ARGB4444 screen: each gives a status (no image) or a whole image, never reads past
// its data (each copy is a heap block of its exact size, which ASan watches) and leaves nothing
// behind (no running animation; LSan sees the rest). Animated pictures are also driven through
// every later frame.
#include "hal/MemoryBufferSource.h"
#include "hal/MutableImage.h"
#include "hal/PngImageDecoderImpl.h"
#include "tests/hal/HalTestSupport.h"
#include "tests/hal/ImageTestSupport.h"
#include "utilities/StepClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace imagedamagetest {

using imagetest::Bytes;
using zaze::ColourModel;

// Where a picture may be cut: the start of every PNG chunk, or every JPEG marker.
std::set<size_t> cutPoints(const imagetest::Picture& p, const Bytes& data) {
    std::set<size_t> cuts = {0, 1, 7, 8, 9};
    if (p.kind == "jpeg") {
        for (size_t i = 0; i + 1 < data.size(); ++i) {
            if (data[i] == 0xFF && data[i + 1] != 0 && data[i + 1] != 0xFF) cuts.insert(i);
        }
    } else if (p.kind == "offline") {
        for (size_t i = 0; i <= data.size(); ++i) cuts.insert(i);
    } else {
        for (size_t pos = 8; pos + 8 <= data.size();) {
            cuts.insert(pos);
            uint32_t length = uint32_t(data[pos]) << 24 | uint32_t(data[pos + 1]) << 16 | uint32_t(data[pos + 2]) << 8 | data[pos + 3];
            pos += 12 + size_t(length);
        }
    }
    std::set<size_t> around;
    for (size_t c : cuts) {
        for (size_t d : {size_t(0), size_t(1), size_t(5)}) {
            if (c + d < data.size()) around.insert(c + d);
            if (c >= d + 1) around.insert(c - d - 1);
        }
    }
    return around;
}

// The flips: every byte of the first 64 (the signature, the header and the first chunks), its
// bits all and its lowest bit alone, then about 60 bytes spread over the rest, all bits. The high
// bytes of an offline header are left alone: flipped, they ask for pictures of gigabytes, whose
// limits HalImageModel.ByteCountsBeyondAnIntAreRefused holds.
struct Flip {
    size_t at;
    unsigned char mask;
};

std::vector<Flip> flips(const imagetest::Picture& p, const Bytes& data) {
    std::vector<Flip> list;
    size_t step = data.size() > 64 ? (data.size() - 64) / 60 + 1 : 1;
    for (size_t i = 0; i < data.size(); i += i < 64 ? 1 : step) {
        if (p.kind == "offline" && i < 8 && i % 4 != 3) continue;
        list.push_back({i, 0xFF});
        if (i < 64) list.push_back({i, 0x01});
    }
    return list;
}

class HalDamagedImages : public ::testing::Test {
protected:
    // The step clock stands still: an animation's later frames, which its decoder's thread would
    // decode into the image the test reads, never fall due there (driveFrames decodes them here).
    void SetUp() override {
        ASSERT_FALSE(imagetest::FixtureFolder::instance().path().empty()) << "the picture peer failed";
        StepClock::instance().setManual(true);
    }
    void TearDown() override { StepClock::instance().setManual(false); }

    // Decodes a damaged copy through both factories; false when the outcome is neither a status
    // nor a whole image.
    bool decode(const imagetest::Picture& p, const Bytes& damaged, const std::string& what) {
        for (haltest::Screen* screen : {&argb, &small}) {
            // A heap block of exactly the picture's size: any read past it is seen.
            std::unique_ptr<unsigned char[]> copy(new unsigned char[damaged.size() + (damaged.empty() ? 1 : 0)]);
            std::copy(damaged.begin(), damaged.end(), copy.get());
            unsigned length = unsigned(damaged.size());
            std::unique_ptr<hal::AnyMutableImage> image;
            int context = 0;
            if (p.kind == "jpeg")
                image.reset(screen->factory->createJpegImage(copy.get(), length));
            else if (p.kind == "offline")
                image.reset(screen->factory->createOfflineImage(copy.get(), length));
            else
                image.reset(screen->factory->createPngImage(copy.get(), length, frameSeen, &context, nullptr));
            if (image && (!image->isValid() || image->width() <= 0 || image->height() <= 0 ||
                          image->colourModel() != screen->api().colourModel())) {
                ADD_FAILURE() << p.name << " " << what << ": a broken image";
                return false;
            }
            screen->factory->destroyPngImage(&context);
            if (p.kind == "apng") driveFrames(copy.get(), length);
        }
        return true;
    }

    // Every later frame of an animated picture, on this thread.
    static void driveFrames(const unsigned char* data, unsigned length) {
        hal::MemoryBufferSource source(data, length);
        hal::PngImageDecoderImpl impl;
        hal::MutableImage image;
        hal::ImageProperties requested(0, 0, 0, 0, ColourModel::CLUT8, false);
        if (impl.initialize() != 0 || impl.decodeImage(source, image, &requested, frameSeen, nullptr, nullptr) != 0) return;
        uint32_t now = 0;
        for (unsigned k = 0; k < 8 && impl.frameDelay() != 0; ++k) {
            now += 100000;
            impl.decodeNextFrame(now);
        }
    }
    static void frameSeen(hal::AnyMutableImage* image, void*, void*) { EXPECT_TRUE(image->isValid()); }

    // A screen that takes ARGB8888 pictures, and one whose decodings ask for another model (palette
    // output from the PNG decoder, ARGB4444 from the JPEG decoder).
    haltest::Screen argb{ColourModel::ARGB8888};
    haltest::Screen small{ColourModel::ARGB4444};
};

TEST_F(HalDamagedImages, CutAtEveryChunkOrMarker) {
    unsigned cuts = 0;
    for (const imagetest::Picture& p : imagetest::pictures()) {
        if (p.name == "photo_hd" || p.name == "overlay") continue;  // large: the others have every kind of chunk
        Bytes data = imagetest::readFile(imagetest::fileOf(p));
        ASSERT_FALSE(data.empty()) << p.name;
        for (size_t cut : cutPoints(p, data)) {
            ++cuts;
            ASSERT_TRUE(decode(p, Bytes(data.begin(), data.begin() + long(cut)), "cut at " + std::to_string(cut)));
        }
    }
    EXPECT_GT(cuts, 500u);
    EXPECT_EQ(0u, argb.factory->runningPngAnimations());
}

TEST_F(HalDamagedImages, BytesFlipped) {
    unsigned count = 0;
    for (const imagetest::Picture& p : imagetest::pictures()) {
        if (p.name == "photo_hd" || p.name == "overlay" || p.name == "off_huge" || p.name == "off_negative") continue;
        Bytes data = imagetest::readFile(imagetest::fileOf(p));
        for (const Flip& flip : flips(p, data)) {
            Bytes damaged = data;
            damaged[flip.at] ^= flip.mask;
            ++count;
            ASSERT_TRUE(decode(p, damaged, "flipped at " + std::to_string(flip.at)));
        }
    }
    EXPECT_GT(count, 3000u);
    EXPECT_EQ(0u, small.factory->runningPngAnimations());
}

}  // namespace imagedamagetest

// The JPEG decoder against djpeg (libjpeg-turbo-progs) with the same settings (-dct fast -nosmooth
// -dither none): at scales 1, 1/2, 1/4 and 1/8 every pixel within the decoder's rounded-down size
// equals djpeg's, a picture cut short included; the scaling denominator, resolution and failures.
#include "hal/JpegImageDecoder.h"
#include "hal/JpegMemory.h"
#include "hal/MemoryBufferSource.h"
#include "hal/MutableImage.h"
#include "tests/hal/HalTestSupport.h"
#include "tests/hal/ImageTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace jpegdecodertest {

using imagetest::Bytes;
using zaze::ColourModel;

class HalJpegDecoder : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(imagetest::FixtureFolder::instance().path().empty()) << "the picture peer failed"; }

    static int decode(const Bytes& data, hal::MutableImage& image, const hal::ImageProperties* requested) {
        hal::MemoryBufferSource source(data.data(), unsigned(data.size()));
        hal::JpegImageDecoder decoder;
        EXPECT_EQ(0, decoder.initialize());
        return decoder.decodeImage(source, image, requested, nullptr, nullptr, nullptr);
    }
};

// The image's pixels against djpeg's within the image's size; the first difference or "".
std::string compareWithPpm(const hal::AnyImage& image, const imagetest::Ppm& ppm, bool nibbles) {
    if (ppm.width < image.width() || ppm.height < image.height()) return "djpeg's picture is smaller";
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const unsigned char* rgb = &ppm.rgb[(size_t(y) * size_t(ppm.width) + size_t(x)) * 3];
            zaze::Colour want(255, rgb[0], rgb[1], rgb[2]);
            if (nibbles) want = zaze::Colour(255, uint8_t((rgb[0] >> 4) * 17), uint8_t((rgb[1] >> 4) * 17), uint8_t((rgb[2] >> 4) * 17));
            zaze::Colour got = imagetest::colourAt(image, x, y);
            if (got != want) {
                std::ostringstream out;
                out << "pixel (" << x << ", " << y << ") is " << imagetest::describe(got) << ", djpeg "
                    << imagetest::describe(want);
                return out.str();
            }
        }
    }
    return "";
}

TEST_F(HalJpegDecoder, EveryScaleIsWhatDjpegDecodes) {
    for (const imagetest::Picture& p : imagetest::pictures("jpeg")) {
        if (p.name == "photo_hd") continue;  // scales of the full HD picture: below
        Bytes data = imagetest::readFile(imagetest::fileOf(p));
        for (unsigned n : {1u, 2u, 4u, 8u}) {
            SCOPED_TRACE(p.name + " at 1/" + std::to_string(n));
            // A requested size the picture halved n times just fits.
            hal::ImageProperties requested(int(p.width / n), int(p.height / n), 0, 0, ColourModel::ARGB8888, false);
            hal::MutableImage image;
            ASSERT_EQ(0, decode(data, image, &requested));
            EXPECT_EQ(p.width / n, image.width());
            EXPECT_EQ(p.height / n, image.height());
            EXPECT_EQ(ColourModel::ARGB8888, image.colourModel().model());
            EXPECT_FALSE(image.isTransparent());
            imagetest::Ppm ppm = imagetest::readPpm(imagetest::fixture(p.name + ".s" + std::to_string(n) + ".ppm"));
            ASSERT_GT(ppm.width, 0);
            EXPECT_EQ("", compareWithPpm(image, ppm, false));
        }
    }
}

TEST_F(HalJpegDecoder, ArgB4444IsTheTopNibblesOfDjpegsPixels) {
    Bytes data = imagetest::readFile(imagetest::fixture("photo.jpg"));
    hal::ImageProperties requested(0, 0, 0, 0, ColourModel::ARGB4444, false);
    hal::MutableImage image;
    ASSERT_EQ(0, decode(data, image, &requested));
    EXPECT_EQ(ColourModel::ARGB4444, image.colourModel().model());
    EXPECT_EQ(203, image.width());
    EXPECT_EQ("", compareWithPpm(image, imagetest::readPpm(imagetest::fixture("photo.s1.ppm")), true));
}

// The denominator of a 1920 x 1080 picture for 720 x 576 is 4 (1920 / 2 = 960 is still wider):
// a 480 x 270 image, djpeg's at 1/4.
TEST_F(HalJpegDecoder, FullHdForStandardDefinitionIsDecodedAtAQuarter) {
    Bytes data = imagetest::readFile(imagetest::fixture("photo_hd.jpg"));
    hal::ImageProperties requested(720, 576, 0, 0, ColourModel::ARGB8888, false);
    hal::MutableImage image;
    ASSERT_EQ(0, decode(data, image, &requested));
    EXPECT_EQ(480, image.width());
    EXPECT_EQ(270, image.height());
    EXPECT_EQ("", compareWithPpm(image, imagetest::readPpm(imagetest::fixture("photo_hd.s4.ppm")), false));
}

TEST(HalJpegScaling, DenominatorIsTheSmallestThatFits) {
    struct Case {
        unsigned pw, ph, rw, rh, denominator;
    } cases[] = {{1920, 1080, 720, 576, 4}, {1920, 1080, 1920, 1080, 1}, {1920, 1080, 960, 540, 2},
                 {1920, 1080, 959, 540, 4},  {1920, 1080, 100, 100, 8},   {1920, 1080, 1, 1, 8},
                 {203, 101, 101, 50, 2},     {203, 101, 203, 50, 2},      {640, 480, 4000, 4000, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(c.denominator, hal::JpegImageDecoder::scalingDenominator(c.pw, c.ph, c.rw, c.rh))
            << c.pw << "x" << c.ph << " for " << c.rw << "x" << c.rh;
}

// 101 lines at 1/2: 50 lines are kept, the 51st djpeg gives is not stored (the image has 50).
TEST_F(HalJpegDecoder, OddLineCountAtHalfKeepsTheRoundedDownLines) {
    Bytes data = imagetest::readFile(imagetest::fixture("photo.jpg"));
    hal::ImageProperties requested(101, 50, 0, 0, ColourModel::ARGB8888, false);
    hal::MutableImage image;
    ASSERT_EQ(0, decode(data, image, &requested));
    EXPECT_EQ(101, image.width());
    EXPECT_EQ(50, image.height());
    imagetest::Ppm ppm = imagetest::readPpm(imagetest::fixture("photo.s2.ppm"));
    EXPECT_EQ(51, ppm.height);
    EXPECT_EQ(102, ppm.width);
}

TEST_F(HalJpegDecoder, JfifAt72DotsPerInchIs2835DotsPerMetre) {
    hal::MutableImage image;
    ASSERT_EQ(0, decode(imagetest::readFile(imagetest::fixture("photo.jpg")), image, nullptr));
    EXPECT_EQ(2835, image.horizontalResDpm());
    EXPECT_EQ(2835, image.verticalResDpm());
    hal::MutableImage other;
    ASSERT_EQ(0, decode(imagetest::readFile(imagetest::fixture("photo_grey.jpg")), other, nullptr));
    EXPECT_EQ(0, other.horizontalResDpm()) << "PIL writes no density unit by default";
}

TEST_F(HalJpegDecoder, WithoutRequestedPropertiesFullSizeOpaqueArgb8888) {
    hal::MutableImage image;
    ASSERT_EQ(0, decode(imagetest::readFile(imagetest::fixture("photo_444.jpg")), image, nullptr));
    EXPECT_EQ(203, image.width());
    EXPECT_EQ(101, image.height());
    EXPECT_EQ(ColourModel::ARGB8888, image.colourModel().model());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ASSERT_EQ(255, imagetest::colourAt(image, x, y).alpha);
}

// A source that counts its init and done calls, and can fail its init.
class CountingSource : public hal::MemoryBufferSource {
public:
    CountingSource(const Bytes& data, bool failInit) : hal::MemoryBufferSource(data.data(), unsigned(data.size())), m_fail(failInit) {}
    Status init() override {
        ++inits;
        return m_fail ? ReadError : Success;
    }
    Status done() override {
        ++dones;
        return Success;
    }
    int inits = 0;
    int dones = 0;

private:
    bool m_fail;
};

TEST_F(HalJpegDecoder, RandomBytesAndFailingSourcesGiveSixAndReleaseTheSource) {
    std::mt19937 random(54);
    Bytes noise(5000);
    for (unsigned char& b : noise) b = uint8_t(random());
    hal::MutableImage image;
    CountingSource junk(noise, false);
    hal::JpegImageDecoder decoder;
    EXPECT_EQ(6, decoder.decodeImage(junk, image, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(image.isValid());
    EXPECT_EQ(1, junk.dones);
    CountingSource refusing(imagetest::readFile(imagetest::fixture("photo.jpg")), true);
    EXPECT_EQ(6, decoder.decodeImage(refusing, image, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(1, refusing.inits);
    EXPECT_EQ(1, refusing.dones);
    Bytes photo = imagetest::readFile(imagetest::fixture("photo.jpg"));
    CountingSource good(photo, false);
    EXPECT_EQ(0, decoder.decodeImage(good, image, nullptr, nullptr, nullptr, nullptr)) << "the decoder is usable again";
    EXPECT_EQ(1, good.dones);
    haltest::Screen screen;
    EXPECT_EQ(nullptr, screen.factory->createJpegImage(noise.data(), unsigned(noise.size())));
    EXPECT_TRUE(screen.factory->isJpegSupported());
    EXPECT_EQ(nullptr, screen.factory->createGifImage(photo.data(), unsigned(photo.size()), nullptr, nullptr, nullptr));
}

// The picture with the size its frame header declares replaced (the first baseline or
// progressive frame header).
Bytes declaringSize(Bytes jpeg, unsigned width, unsigned height) {
    for (size_t at = 2; at + 9 < jpeg.size(); ++at) {
        if (jpeg[at] == 0xFF && (jpeg[at + 1] == 0xC0 || jpeg[at + 1] == 0xC2)) {
            jpeg[at + 5] = uint8_t(height >> 8);
            jpeg[at + 6] = uint8_t(height);
            jpeg[at + 7] = uint8_t(width >> 8);
            jpeg[at + 8] = uint8_t(width);
            return jpeg;
        }
    }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

// An image that records whether anything asked it for pixels.
class WatchedImage : public hal::MutableImage {
public:
    bool create(int width, int height, int horizontal, int vertical, zaze::ColourModel model, bool transparent) override {
        ++creates;
        return hal::MutableImage::create(width, height, horizontal, vertical, model, transparent);
    }
    int creates = 0;
};

// A small picture declaring 8990 x 8990 pixels (323 MB of ARGB8888) is refused once its header is
// read, before any image is created: above the decoder's budget, and through the factory above
// four of its screens; a picture within the budget decodes.
TEST_F(HalJpegDecoder, APictureAboveThePixelBudgetIsRefusedBeforeAnyImageIsMade) {
    Bytes photo = imagetest::readFile(imagetest::fixture("photo.jpg"));
    Bytes huge = declaringSize(photo, 8990, 8990);
    WatchedImage image;
    hal::MemoryBufferSource source(huge.data(), unsigned(huge.size()));
    hal::JpegImageDecoder decoder;
    EXPECT_EQ(5, decoder.decodeImage(source, image, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(0, image.creates);
    hal::JpegImageDecoder small(203 * 101 - 1);
    hal::MemoryBufferSource again(photo.data(), unsigned(photo.size()));
    EXPECT_EQ(5, small.decodeImage(again, image, nullptr, nullptr, nullptr, nullptr)) << "one pixel above its budget";
    EXPECT_EQ(0, image.creates);
    hal::JpegImageDecoder exact(203 * 101);
    hal::MemoryBufferSource once(photo.data(), unsigned(photo.size()));
    EXPECT_EQ(0, exact.decodeImage(once, image, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(1, image.creates);

    haltest::Screen screen(ColourModel::ARGB8888, 720, 576);  // four of its screens hold the photo, not the declared picture
    EXPECT_EQ(nullptr, screen.factory->createJpegImage(huge.data(), unsigned(huge.size())));
    std::unique_ptr<hal::AnyMutableImage> decoded(screen.factory->createJpegImage(photo.data(), unsigned(photo.size())));
    EXPECT_NE(nullptr, decoded);
}

// libjpeg's own blocks come through the system's allocation hooks.
TEST_F(HalJpegDecoder, TheLibrarysMemoryComesThroughTheHooks) {
    Bytes photo = imagetest::readFile(imagetest::fixture("photo_progressive.jpg"));
    unsigned long before = hal::jpegBlocksAllocated();
    hal::MutableImage image;
    ASSERT_EQ(0, decode(photo, image, nullptr));
    EXPECT_GT(hal::jpegBlocksAllocated(), before);
    void* block = quolt_malloc(16);
    EXPECT_NE(nullptr, block);
    quolt_free(block);
    quolt_free(nullptr);
    EXPECT_EQ(nullptr, quolt_malloc(0));
}

// A source that starts another decoding on the same decoder while the first reads: that one is
// refused with 6, the first goes on.
class ReentrantSource : public hal::MemoryBufferSource {
public:
    ReentrantSource(const Bytes& data, hal::JpegImageDecoder& decoder)
        : hal::MemoryBufferSource(data.data(), unsigned(data.size())), m_data(data), m_decoder(decoder) {}
    Status read(void* destination, unsigned int wanted, unsigned int& got) override {
        if (inner == -1) {
            hal::MemoryBufferSource other(m_data.data(), unsigned(m_data.size()));
            hal::MutableImage image;
            inner = m_decoder.decodeImage(other, image, nullptr, nullptr, nullptr, nullptr);
        }
        return hal::MemoryBufferSource::read(destination, wanted, got);
    }
    int inner = -1;

private:
    const Bytes& m_data;
    hal::JpegImageDecoder& m_decoder;
};

TEST_F(HalJpegDecoder, ADecompressionInProgressRefusesAnother) {
    Bytes photo = imagetest::readFile(imagetest::fixture("photo.jpg"));
    hal::JpegImageDecoder decoder;
    ReentrantSource source(photo, decoder);
    hal::MutableImage image;
    EXPECT_EQ(0, decoder.decodeImage(source, image, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(6, source.inner);
    EXPECT_EQ(203, image.width());
}

// Through the factory of a CLUT8 screen: the screen palette's nearest entry of each of djpeg's
// pixels. (A screen four of which hold the photo: the factory's budget.)
TEST_F(HalJpegDecoder, ThroughAClut8FactoryEachPixelIsTheNearestEntry) {
    haltest::Screen screen(ColourModel::CLUT8, 720, 576);
    Bytes data = imagetest::readFile(imagetest::fixture("photo.jpg"));
    std::unique_ptr<hal::AnyMutableImage> image(screen.factory->createJpegImage(data.data(), unsigned(data.size())));
    ASSERT_NE(nullptr, image);
    ASSERT_EQ(ColourModel::CLUT8, image->colourModel().model());
    EXPECT_FALSE(image->isTransparent());
    imagetest::Ppm ppm = imagetest::readPpm(imagetest::fixture("photo.s1.ppm"));
    for (int y = 0; y < image->height(); ++y) {
        for (int x = 0; x < image->width(); ++x) {
            const unsigned char* rgb = &ppm.rgb[(size_t(y) * size_t(ppm.width) + size_t(x)) * 3];
            zaze::Colour chosen;
            screen.palette.getNearestColour(zaze::Colour(255, rgb[0], rgb[1], rgb[2]), &chosen);
            ASSERT_EQ(chosen, imagetest::colourAt(*image, x, y)) << x << ", " << y;
        }
    }
}

}  // namespace jpegdecodertest

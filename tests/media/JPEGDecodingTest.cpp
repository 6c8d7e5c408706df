// JPEG decoding, fitting, turning and zooming: pictures that PIL made, decoded as djpeg decodes
// them at the scale the buffer and area rules choose; truncated files and blocks, aborts, the
// size rules and the zoom region rules.
#include "media/DecodedJPEGTools.h"
#include "media/JPEGDecoder.h"
#include "media/JPEGWrapper.h"
#include "porting/system/zaz_filesystem.h"
#include "tests/support/PythonPeer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Holds three bytes a pixel, red, green and blue, row by row without padding.
struct Ppm {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<unsigned char> rgb;
};

bool readPpm(const std::string& path, Ppm& out) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    unsigned maximum = 0;
    // Only binary files with 255 as the highest value pass. A comment line in the header makes
    // reading a number fail, and so the whole read.
    if (!(in >> magic >> out.width >> out.height >> maximum) || magic != "P6" || maximum != 255) return false;
    // Exactly one whitespace byte parts the header from the pixels. Skipping whitespace with >>
    // instead could swallow first pixels whose values look like spaces or line ends.
    in.get();
    out.rgb.resize(size_t(out.width) * out.height * 3);
    in.read(reinterpret_cast<char*>(out.rgb.data()), std::streamsize(out.rgb.size()));
    // A file with fewer pixel bytes than its header promises ends the read early and gives false.
    return bool(in);
}

// The mean absolute difference per channel of a picture and a PPM of the same size; -1 when the
// sizes differ.
double meanDifference(const uint32_t* pixels, unsigned width, unsigned height, const Ppm& ppm) {
    // A mean of absolute values cannot be negative, so a caller can tell a mismatch of sizes from
    // a poor likeness. A zero width is refused too, as it would divide by zero below.
    if (width != ppm.width || height != ppm.height || width == 0) return -1;
    double total = 0;
    for (size_t i = 0; i < size_t(width) * height; ++i) {
        uint32_t p = pixels[i];
        // The word holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; alpha is left
        // out. For 0xFF102030 beside the bytes 0x12, 0x20, 0x2D the sum grows by 2 + 0 + 3 = 5.
        total += std::abs(int((p >> 16) & 0xFF) - ppm.rgb[3 * i]) + std::abs(int((p >> 8) & 0xFF) - ppm.rgb[3 * i + 1]) +
                 std::abs(int(p & 0xFF) - ppm.rgb[3 * i + 2]);
    }
    return total / (3.0 * width * height);
}

const unsigned kPlaneWidth = 1280, kPlaneHeight = 720;
// In bytes, 3,686,400, while the vectors below hold four-byte words; hence the division by 4 in
// SetUp.
const unsigned kBufferSize = kPlaneWidth * kPlaneHeight * 4;

class Pictures : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_folder = "/tmp/quolt-media-jpegs-" + std::to_string(getpid());
        // The script writes the JPEG files and also the PPM files they are compared with, so a
        // failure here leaves the suite nothing to work on.
        ASSERT_TRUE(runPythonPeer(std::string(QUOLT_MEDIA_PEERS) + "/make_jpegs.py", s_folder));
    }
    static void TearDownTestSuite() { std::system(("rm -rf '" + s_folder + "'").c_str()); }
    void SetUp() override {
        zaz_fs_set_initialised(true);
        for (auto& b : m_buffers) b.assign(kBufferSize / 4, 0);
    }
    void TearDown() override { zaz_fs_set_initialised(false); }

    // The result is 0 for a decoded picture, 1 for a refusal or failure and 2 for an abort. Every
    // wrapper of a test writes to the same four buffers, so finish checking one picture before
    // decoding with another wrapper.
    int decode(JPEGWrapper& jpeg, const std::string& name, unsigned areaWidth, unsigned areaHeight) {
        std::string path = s_folder + "/" + name;
        return jpeg.readAndDecode(path.c_str(), m_buffers[0].data(), m_buffers[1].data(), m_buffers[2].data(), m_buffers[3].data(), kBufferSize,
                                  USize(int(areaWidth), int(areaHeight)));
    }
    Ppm ppm(const std::string& name) {
        Ppm p;
        EXPECT_TRUE(readPpm(s_folder + "/" + name, p)) << name;
        return p;
    }
    std::vector<unsigned char> bytes(const std::string& name) {
        std::ifstream in(s_folder + "/" + name, std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
    }

    static std::string s_folder;
    std::vector<uint32_t> m_buffers[4];
};

std::string Pictures::s_folder;

TEST_F(Pictures, DecodedAsDjpegDecodesThemAtTheChosenScale) {
    struct Case {
        const char* name;
        unsigned areaWidth, areaHeight;
        // The scale expected, 1/denominator. Both sides must fit: photo.jpg, 640 x 480, in 160 x
        // 240 would fit in height at 1/2, but its width needs 640 / 4 = 160.
        unsigned denominator;
        // The mean difference must stay below this, in steps of a channel's 0 to 255; the CMYK
        // pictures are allowed more than the others.
        double limit;
    };
    const Case cases[] = {
        {"photo", 640, 480, 1, 1.0},     {"photo", 320, 240, 2, 1.0},       {"photo", 160, 240, 4, 1.0},
        {"photo", 80, 60, 8, 1.0},       {"progressive", 640, 480, 1, 1.0}, {"progressive", 200, 200, 4, 1.0},
        {"grey", 640, 480, 1, 1.0},      {"grey", 300, 300, 4, 1.0},        {"exif_rotated", 640, 480, 1, 1.0},
        {"cmyk", 640, 480, 1, 3.0},      {"cmyk", 320, 240, 2, 4.0},
        // Memory alone allows 1/4 here; 3000 / 4 = 750 rows exceed the 720-row area: 1/8.
        {"large", 1280, 720, 8, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(c.areaWidth) + "x" + std::to_string(c.areaHeight));
        JPEGWrapper jpeg;
        ASSERT_EQ(0, decode(jpeg, std::string(c.name) + ".jpg", c.areaWidth, c.areaHeight));
        EXPECT_EQ(c.denominator, jpeg.scaleDenominator());
        // The peer is named after the scale, as in "photo.2.ppm", so each scale is compared with a
        // decode at that same scale.
        Ppm peer = ppm(std::string(c.name) + "." + std::to_string(c.denominator) + ".ppm");
        double difference = meanDifference(jpeg.bitmapBuffer(), jpeg.width(), jpeg.height(), peer);
        // Catches the -1 for differing sizes, which the upper limit alone would let through.
        EXPECT_GE(difference, 0) << jpeg.width() << "x" << jpeg.height() << " beside " << peer.width << "x" << peer.height;
        EXPECT_LT(difference, c.limit);
        // Every pixel is opaque.
        EXPECT_EQ(0xFF000000u, jpeg.bitmapBuffer()[0] & 0xFF000000u);
    }
    JPEGWrapper large;
    ASSERT_EQ(0, decode(large, "large.jpg", 1280, 720));
    // 4000 / 8 = 500 and 3000 / 8 = 375.
    EXPECT_EQ(500u, large.width());
    EXPECT_EQ(375u, large.height());
}

TEST_F(Pictures, FittedAsPilFitsDjpegsPicture) {
    JPEGWrapper jpeg;
    ASSERT_EQ(0, decode(jpeg, "large.jpg", 1280, 720));
    // The result 0 means the picture was resized. Height limits it: 720 / 375 = 1.92, and 500 x
    // 1.92 = 960.
    EXPECT_EQ(0, jpeg.resizeToFit(1280, 720, Ratio(1, 1), false, true));
    ASSERT_EQ(960u, jpeg.width());
    ASSERT_EQ(720u, jpeg.height());
    EXPECT_LT(meanDifference(jpeg.bitmapBuffer(), jpeg.width(), jpeg.height(), ppm("large.fit.ppm")), 2.0);
    // A picture decoded at its full size into a larger area stays as it is.
    JPEGWrapper photo;
    ASSERT_EQ(0, decode(photo, "photo.jpg", 1280, 720));
    // Here 1 says that the picture was left alone, not that something failed. Enlarging it to the
    // area would have given 960 x 720.
    EXPECT_EQ(1, photo.resizeToFit(1280, 720, Ratio(1, 1), false, true));
    EXPECT_EQ(640u, photo.width());
}

TEST_F(Pictures, ATruncatedFileShowsWhatItHoldsAndATruncatedBlockFails) {
    JPEGWrapper jpeg;
    ASSERT_EQ(0, decode(jpeg, "truncated.jpg", 640, 480));
    EXPECT_LT(meanDifference(jpeg.bitmapBuffer(), jpeg.width(), jpeg.height(), ppm("truncated.1.ppm")), 1.0);
    std::vector<unsigned char> block = bytes("truncated.jpg");
    // The same truncated bytes that decode from a file are refused from memory.
    EXPECT_EQ(1, jpeg.readAndDecodeMemory(block.data(), unsigned(block.size()), m_buffers[0].data(), m_buffers[1].data(), m_buffers[2].data(),
                                          m_buffers[3].data(), kBufferSize, USize(640, 480)));
    std::vector<unsigned char> whole = bytes("photo.jpg");
    // The wrapper that has just failed is used again, so this also shows that a failure does not
    // spoil the next decode.
    EXPECT_EQ(0, jpeg.readAndDecodeMemory(whole.data(), unsigned(whole.size()), m_buffers[0].data(), m_buffers[1].data(), m_buffers[2].data(),
                                          m_buffers[3].data(), kBufferSize, USize(640, 480)));
    EXPECT_LT(meanDifference(jpeg.bitmapBuffer(), jpeg.width(), jpeg.height(), ppm("photo.1.ppm")), 1.0);
}

TEST_F(Pictures, RefusedArgumentsAndPicturesTooLarge) {
    JPEGWrapper jpeg;
    // Not a JPEG, no file, an empty area, a buffer smaller than the area.
    EXPECT_EQ(1, decode(jpeg, "photo.1.ppm", 640, 480));
    EXPECT_EQ(1, decode(jpeg, "absent.jpg", 640, 480));
    EXPECT_EQ(1, decode(jpeg, "photo.jpg", 0, 480));
    // The area needs 2000 x 2000 x 4 = 16,000,000 bytes and the buffer has 3,686,400.
    EXPECT_EQ(1, decode(jpeg, "photo.jpg", 2000, 2000));
    // More than 64 times the buffer's pixels: 4000 x 3000 into a buffer of 160 x 90.
    JPEGDecoder decoder;
    DecodedJPEG picture;
    // The smallest scale, 1/8, divides the pixels by 64. The 14,400 pixels here times 64 are
    // 921,600, far below the picture's 12,000,000.
    ASSERT_TRUE(picture.initialise(m_buffers[0].data(), 160 * 90 * 4));
    unsigned denominator = 0;
    std::string path = s_folder + "/large.jpg";
    EXPECT_EQ(1, decoder.readAndDecode(path.c_str(), picture, 160 * 90 * 4, USize(160, 90), denominator));
    EXPECT_FALSE(picture.initialise(nullptr, 100));
    EXPECT_FALSE(picture.initialise(m_buffers[0].data(), 0));
}

TEST_F(Pictures, RowsStayInsideTheBufferWhenTheRoundedSizeExceedsIt) {
    // 801 x 601 at 1/8 is rounded up to 101 x 76 = 7,676 pixels; a buffer of 30,088 bytes (7,522
    // pixels) passes the memory rule (64 x 30,088 >= 801 x 601 x 4) but cannot hold them all.
    const unsigned bytes = 30088, pixels = bytes / 4;
    // The 64 words past the end carry a known pattern, so a row written too far shows as a changed
    // word instead of silent damage.
    std::vector<uint32_t> buffer(pixels + 64, 0x12345678u);
    DecodedJPEG picture;
    ASSERT_TRUE(picture.initialise(buffer.data(), bytes));
    JPEGDecoder decoder;
    unsigned denominator = 0;
    std::string path = s_folder + "/odd.jpg";
    // The area's 80 x 90 = 7,200 pixels are within the buffer's 7,522, so the rule against a
    // buffer smaller than the area does not refuse it.
    ASSERT_EQ(0, decoder.readAndDecode(path.c_str(), picture, bytes, USize(80, 90), denominator));
    EXPECT_EQ(8u, denominator);
    EXPECT_EQ(101u, picture.width);
    // Only whole rows are kept: 7,522 / 101 gives 74 of the 76 rows, and the picture's height is
    // lowered to match.
    EXPECT_EQ(pixels / 101, picture.height);
    for (unsigned i = pixels; i < pixels + 64; ++i) EXPECT_EQ(0x12345678u, buffer[i]);
}

TEST_F(Pictures, AnAbortEndsTheDecodeAndTheNextDecodesNormally) {
    JPEGWrapper jpeg;
    int aborted = 0;
    // An abort takes effect only if it falls within a running decode, which depends on timing, so
    // up to twenty attempts are made until one does.
    for (int attempt = 0; attempt < 20 && aborted == 0; ++attempt) {
        std::atomic<bool> decoding{true};
        // The thread asks again and again, as a single request could come before the decode has
        // begun.
        std::thread aborter([&] {
            while (decoding) jpeg.abortDecompress();
        });
        int result = decode(jpeg, "large.jpg", 1280, 720);
        decoding = false;
        // The thread uses the wrapper and the flag by reference, so it must have ended before
        // either is used again or goes out of scope.
        aborter.join();
        if (result == 2) ++aborted;
        else EXPECT_EQ(0, result);
    }
    EXPECT_EQ(1, aborted);
    // The thread may have asked for an abort once more after the last decode returned; such a
    // leftover request must not stop this one.
    ASSERT_EQ(0, decode(jpeg, "photo.jpg", 640, 480));
    EXPECT_LT(meanDifference(jpeg.bitmapBuffer(), jpeg.width(), jpeg.height(), ppm("photo.1.ppm")), 1.0);
}

// ---- Size, turn and zoom rules on made pictures ----

struct Made {
    // The capacity must be at least width x height, or the loop writes past the vector. Each pixel
    // holds its own index under an opaque alpha, so a test can read where a pixel came from. A
    // size of 0 x 0 makes an empty destination with room for capacityPixels.
    Made(unsigned width, unsigned height, unsigned capacityPixels) : buffer(capacityPixels) {
        picture.initialise(buffer.data(), capacityPixels * 4);
        picture.width = width;
        picture.height = height;
        for (unsigned i = 0; i < width * height; ++i) buffer[i] = 0xFF000000u | i;
    }
    std::vector<uint32_t> buffer;
    // The picture works directly on the storage of buffer, so a Made must not be copied nor its
    // buffer resized.
    DecodedJPEG picture;
};

TEST(JPEGRules, FittedSizes) {
    struct Case {
        unsigned w, h, tw, th;
        Ratio target;
        unsigned ew, eh;
    };
    // The narrow ones show rounding down: 3 x 720 / 2000 = 1.08 gives 1, and 1 x 720 / 2000 = 0.36
    // gives 0, which is not raised to 1. The last has wide target pixels: 480 rows grow to 576,
    // the width to 768 square pixels, and 768 x 11 / 12 = 704.
    const Case cases[] = {
        {500, 375, 1280, 720, Ratio(1, 1), 960, 720},
        {3, 2000, 1280, 720, Ratio(1, 1), 1, 720},
        {1, 2000, 1280, 720, Ratio(1, 1), 0, 720},
        {1920, 1080, 1280, 720, Ratio(1, 1), 1280, 720},
        {640, 480, 720, 576, Ratio(12, 11), 704, 576},
    };
    for (const Case& c : cases) {
        unsigned w = 0, h = 0;
        DecodedJPEGTools::scaledSize(c.w, c.h, Ratio(1, 1), c.tw, c.th, c.target, false, w, h);
        EXPECT_EQ(c.ew, w) << c.w << "x" << c.h;
        EXPECT_EQ(c.eh, h) << c.w << "x" << c.h;
    }
}

TEST(JPEGRules, TurnsMovePixelsAsQuarterTurnsDo) {
    // The rows are 0 1 2 and 3 4 5. Clockwise they become 3 0, 4 1, 5 2; anticlockwise 2 5, 1 4, 0
    // 3.
    Made source(3, 2, 16);
    Made turned(0, 0, 16);
    ASSERT_TRUE(DecodedJPEGTools::rotate(source.picture, turned.picture, JPEG_ROTATE_CLOCKWISE));
    EXPECT_EQ(2u, turned.picture.width);
    EXPECT_EQ(3u, turned.picture.height);
    // Clockwise: the source's bottom-left pixel (index 3) is now at the top left.
    EXPECT_EQ(0xFF000003u, turned.buffer[0]);
    EXPECT_EQ(0xFF000000u, turned.buffer[1]);
    ASSERT_TRUE(DecodedJPEGTools::rotate(source.picture, turned.picture, JPEG_ROTATE_ANTICLOCKWISE));
    // Anticlockwise: the source's top-right pixel (index 2) is now at the top left.
    EXPECT_EQ(0xFF000002u, turned.buffer[0]);
    // A destination too small is refused.
    Made small(0, 0, 4);
    // The turned picture needs 6 pixels and this destination has room for 4.
    EXPECT_FALSE(DecodedJPEGTools::rotate(source.picture, small.picture, JPEG_ROTATE_CLOCKWISE));
}

TEST(JPEGRules, ResamplingKeepsCornersAndMixesBetween) {
    Made source(2, 1, 4);
    source.buffer[0] = 0xFF000000u;
    source.buffer[1] = 0xFF0000FFu;
    Made out(0, 0, 8);
    ASSERT_TRUE(DecodedJPEGTools::resizeJpeg(source.picture, out.picture, 3, 1));
    EXPECT_EQ(0xFF000000u, out.buffer[0]);
    // The middle column lies halfway between the two source columns: 255 / 2 = 127.5, cut to 127,
    // which is 0x7F.
    EXPECT_EQ(0xFF00007Fu, out.buffer[1]);
    EXPECT_EQ(0xFF0000FFu, out.buffer[2]);
    // A one-column destination takes column 0.
    ASSERT_TRUE(DecodedJPEGTools::resizeJpeg(source.picture, out.picture, 1, 1));
    EXPECT_EQ(0xFF000000u, out.buffer[0]);
    // Nine pixels do not fit the destination's eight.
    EXPECT_FALSE(DecodedJPEGTools::resizeJpeg(source.picture, out.picture, 9, 1));
}

TEST_F(Pictures, ZoomAndMoves) {
    JPEGWrapper jpeg;
    // photo.jpg, 640 x 480: factor 2 (mode 3) in a 640 x 480 area gives a 320 x 240 region.
    ASSERT_EQ(0, decode(jpeg, "photo.jpg", 640, 480));
    ASSERT_TRUE(jpeg.zoom(2, 640, 480));
    EXPECT_EQ(640u, jpeg.destinationWidth());
    EXPECT_EQ(480u, jpeg.destinationHeight());
    EXPECT_EQ(320u, jpeg.regionWidth());
    EXPECT_EQ(240u, jpeg.regionHeight());
    // The region starts in the middle: (640 - 320) / 2 = 160.
    EXPECT_EQ(160u, jpeg.regionX());
    // Steps of 64: 96, 32, then the last 32 to the edge; a fourth move fails.
    EXPECT_TRUE(jpeg.moveZoom(ZOOM_MOVE_LEFT));
    EXPECT_EQ(96u, jpeg.regionX());
    EXPECT_TRUE(jpeg.moveZoom(ZOOM_MOVE_LEFT));
    EXPECT_TRUE(jpeg.moveZoom(ZOOM_MOVE_LEFT));
    // The third move had only 32 columns left and was shortened, yet counts as done; a move is
    // refused only when the region already touches the edge.
    EXPECT_EQ(0u, jpeg.regionX());
    EXPECT_FALSE(jpeg.moveZoom(ZOOM_MOVE_LEFT));
    // Zooming again in the same mode: -3 x 64 + 160 = -32, limited to 0.
    ASSERT_TRUE(jpeg.zoom(2, 640, 480));
    EXPECT_EQ(0u, jpeg.regionX());
    // The view shows the region's top-left pixel at its top left.
    EXPECT_EQ(jpeg.decoded().pixels[size_t(jpeg.regionY()) * 640], jpeg.bitmapBuffer()[0]);
    // Factor 1 in a larger area shows the whole picture at its size.
    ASSERT_TRUE(jpeg.zoom(1, 1280, 720));
    EXPECT_EQ(640u, jpeg.destinationWidth());
    EXPECT_EQ(640u, jpeg.regionWidth());
    jpeg.resetZoom();
    // Only the view is dropped: its size goes to zero while the decoded picture keeps its 640
    // columns.
    EXPECT_EQ(0u, jpeg.destinationWidth());
    EXPECT_EQ(640u, jpeg.width());
}

TEST_F(Pictures, TwoClockwiseTurnsMakeAHalfTurn) {
    JPEGWrapper jpeg;
    ASSERT_EQ(0, decode(jpeg, "photo.jpg", 640, 480));
    uint32_t topLeft = jpeg.bitmapBuffer()[0];
    uint32_t bottomRight = jpeg.bitmapBuffer()[640 * 480 - 1];
    ASSERT_TRUE(jpeg.rotate(JPEG_ROTATE_CLOCKWISE, true));
    EXPECT_EQ(480u, jpeg.width());
    EXPECT_EQ(640u, jpeg.height());
    // Square pixels stay square after a quarter turn.
    EXPECT_EQ(Ratio(1, 1).numerator(), jpeg.aspect().denominator());
    ASSERT_TRUE(jpeg.rotate(JPEG_ROTATE_CLOCKWISE, true));
    EXPECT_EQ(640u, jpeg.width());
    // A half turn reverses the order of the pixels: index i goes to 640 x 480 - 1 - i, so the
    // first and the last change places.
    EXPECT_EQ(bottomRight, jpeg.bitmapBuffer()[0]);
    EXPECT_EQ(topLeft, jpeg.bitmapBuffer()[640 * 480 - 1]);
}

}  // namespace

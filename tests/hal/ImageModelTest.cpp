// The image model: properties and their palettes, the mutable image, the memory source, and the
// offline picture decoder on pictures made with python's struct (tests/hal/peers/image_fixtures.py).
#include "hal/MemoryBufferSource.h"
#include "hal/MutableImage.h"
#include "hal/OffScreenPixelBuffer.h"
#include "hal/OfflineImageDecoder.h"
#include "hal/OsdPixelBuffer.h"
#include "hal/StaticPalette.h"
#include "tests/hal/HalTestSupport.h"
#include "tests/hal/ImageTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace imagemodeltest {

using zaze::ColourModel;

// 16 colours: opaque but entry 9, which is half transparent.
struct SmallPalette {
    // The palette member is built over the array before this body fills it, and a test later
    // changes an entry's alpha in place, so lookups must reach this array and not a copy. Entry 9
    // comes out as alpha 128, red 9 * 16 = 144.
    SmallPalette() {
        for (unsigned i = 0; i < 16; ++i) colours[i] = zaze::Colour(i == 9 ? 128 : 255, uint8_t(i * 16), 0, 0);
    }
    zaze::Colour colours[16];
    hal::StaticPalette palette{colours, 16};
};

// A palette that counts its deletions.
class CountedPalette : public hal::StaticPalette {
public:
    // The counter is held by reference, so it must outlive every palette that reports to it.
    explicit CountedPalette(int& deleted) : m_deleted(deleted) {}
    ~CountedPalette() override { ++m_deleted; }

private:
    int& m_deleted;
};

// Returns the decoder's status: 0 for a picture, otherwise the reason there is none. The file's
// bytes and the source end with this call, while the image goes on pointing at the caller's
// palette, so the palette must outlive the image.
int decodeOffline(const std::string& name, const hal::AnyPalette& palette, hal::MutableImage& image) {
    imagetest::Bytes data = imagetest::readFile(imagetest::fixture(name + ".off"));
    hal::MemoryBufferSource source(data.data(), unsigned(data.size()));
    hal::OfflineImageDecoder decoder(palette);
    EXPECT_EQ(0, decoder.initialize());
    return decoder.decodeImage(source, image, nullptr, nullptr, nullptr, nullptr);
}

// The cases the image model is known by, one a row.
TEST(HalImageModel, CaseTable) {
    ASSERT_FALSE(imagetest::FixtureFolder::instance().path().empty()) << "the picture peer failed";
    SmallPalette small;
    // The checks capture the shared palette by reference and run in the loop below while it still
    // exists. A failed ASSERT inside a check returns from that check alone, so the later rows
    // still run.
    struct Case {
        const char* what;
        std::function<void()> check;
    } cases[] = {
        {"an offline picture of width 0 or height 0 cannot be created: status 5",
         [&] {
             for (const char* name : {"off_width0", "off_height0"}) {
                 hal::MutableImage image;
                 EXPECT_EQ(5, decodeOffline(name, small.palette, image)) << name;
                 EXPECT_FALSE(image.isValid()) << name;
             }
         }},
        {"data shorter than 8 bytes: status 6",
         [&] {
             hal::MutableImage image;
             EXPECT_EQ(6, decodeOffline("off_header_short", small.palette, image));
             EXPECT_FALSE(image.isValid());
         }},
        {"only opaque colours used: not transparent",
         [&] {
             // A palette of its own: the next row needs entry 9 of the shared one to stay
             // translucent.
             SmallPalette opaque;
             opaque.colours[9].alpha = 255;
             hal::MutableImage image;
             ASSERT_EQ(0, decodeOffline("off_opaque", opaque.palette, image));
             EXPECT_FALSE(image.isTransparent());
             EXPECT_EQ(ColourModel::CLUT8, image.colourModel().model());
             EXPECT_EQ(&opaque.palette, image.palette()) << "borrowed";
             EXPECT_EQ(7, *image.getPixels(2, 1));
         }},
        {"one translucent index anywhere marks the picture transparent",
         [&] {
             hal::MutableImage image;
             // The same picture as in the row above, decoded with entry 9 at alpha 128. Only the
             // palette differs, so the flag must come from looking up the indices the pixels use.
             ASSERT_EQ(0, decodeOffline("off_opaque", small.palette, image));
             EXPECT_TRUE(image.isTransparent()) << "index 9";
         }},
        {"reading exactly the bytes left succeeds; the next read ends the data with nothing",
         [&] {
             unsigned char data[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, out[10];
             hal::MemoryBufferSource source(data, 10);
             unsigned got = 0;
             // The position moves 0, 4, 10. Taking the last 6 bytes is still a success, because
             // the end is reported only when a read asks for more than is left.
             EXPECT_EQ(hal::AnySource::Success, source.read(out, 4, got));
             EXPECT_EQ(hal::AnySource::Success, source.read(out, 6, got));
             EXPECT_EQ(6u, got);
             EXPECT_EQ(hal::AnySource::EndOfData, source.read(out, 1, got));
             EXPECT_EQ(0u, got);
         }},
        {"getSize after reading 8 of 100 bytes is 92",
         [&] {
             unsigned char data[100] = {}, out[8];
             hal::MemoryBufferSource source(data, 100);
             unsigned got = 0;
             EXPECT_EQ(100u, source.getSize());
             source.read(out, 8, got);
             // The size is what is left to read, 100 - 8, and the buffer pointer moves along with
             // it; a caller that wants the total must ask before the first read.
             EXPECT_EQ(92u, source.getSize());
             EXPECT_EQ(data + 8, source.getBuffer());
         }},
        {"copyTo an ARGB8888 target from CLUT8 makes the target CLUT8 with its own palette copy",
         [&] {
             hal::MutableImage from, to;
             ASSERT_TRUE(from.create(3, 2, 10, 20, ColourModel::CLUT8, true));
             from.usePalette(&small.palette);
             *from.writePixels(2, 1) = 9;
             // The target is already valid, with another size and model. When the models differ,
             // copyTo has to replace it instead of refusing, so its 8 x 8 becomes the source's 3 x
             // 2.
             ASSERT_TRUE(to.create(8, 8, 0, 0, ColourModel::ARGB8888, false));
             ASSERT_TRUE(from.copyTo(&to));
             EXPECT_EQ(ColourModel::CLUT8, to.colourModel().model());
             EXPECT_EQ(3, to.width());
             EXPECT_EQ(2, to.height());
             EXPECT_EQ(10, to.horizontalResDpm());
             EXPECT_TRUE(to.isTransparent());
             EXPECT_EQ(9, *to.getPixels(2, 1));
             ASSERT_NE(nullptr, to.palette());
             // The source only borrows its palette. The target gets a copy that it owns, so it
             // does not depend on how long the source's palette lives.
             EXPECT_NE(&small.palette, to.palette()) << "a copy";
             EXPECT_TRUE(to.properties().ownsPalette());
             EXPECT_EQ(small.colours[9], (*to.palette())[9]);
         }},
        {"usePalette of the palette held keeps the ownership; adopting a new one deletes an owned old one only",
         [&] {
             int deleted = 0;
             hal::ImageProperties properties;
             CountedPalette* owned = new CountedPalette(deleted);
             properties.adoptPalette(owned);
             // Handing back the pointer already held must neither delete it, which would leave it
             // dangling, nor drop the ownership, which would leak it.
             properties.usePalette(owned);
             EXPECT_TRUE(properties.ownsPalette());
             EXPECT_EQ(0, deleted);
             // This one lives on the stack, so the properties must never delete it. The count runs
             // 1 when the second palette replaces the first, 2 when the borrowed one replaces the
             // second, still 2 when the third replaces the borrowed one, and 3 on freePalette. The
             // borrowed palette's own end adds to it only after the checks.
             CountedPalette borrowed(deleted);
             properties.adoptPalette(new CountedPalette(deleted));
             EXPECT_EQ(1, deleted) << "the owned one";
             properties.usePalette(&borrowed);
             EXPECT_EQ(2, deleted);
             properties.adoptPalette(new CountedPalette(deleted));
             EXPECT_EQ(2, deleted) << "not the borrowed one";
             properties.freePalette();
             EXPECT_EQ(3, deleted);
         }},
        {"an OSD pixel buffer locked twice refuses the second lock and keeps the first",
         [&] {
             MemoryBlit blit(4, 4, 4);
             hal::OsdPixelBuffer buffer(blit, 4);
             ASSERT_TRUE(buffer.lockBuffer());
             EXPECT_FALSE(buffer.lockBuffer());
             int pitch = 0;
             // The refused lock must not have released the first one: the pixels are still
             // reachable, and a single unlock ends it.
             EXPECT_NE(nullptr, buffer.getBuffer(0, 0, &pitch));
             buffer.unlockBuffer(URect());
         }},
        {"an off-screen pixel buffer not locked refuses to resize and keeps its pixels",
         [&] {
             hal::OffScreenPixelBuffer buffer(4, 4, 1);
             ASSERT_TRUE(buffer.lockBuffer());
             int pitch = 0;
             // The mark is written under one lock and read back under another, with the refused
             // resize between them, so a resize that had reallocated or cleared the buffer would
             // show.
             buffer.getBuffer(1, 1, &pitch)[0] = 77;
             buffer.unlockBuffer(URect());
             EXPECT_FALSE(buffer.resize(8, 8));
             ASSERT_TRUE(buffer.lockBuffer());
             EXPECT_EQ(77, buffer.getBuffer(1, 1, &pitch)[0]);
             buffer.unlockBuffer(URect());
         }},
    };
    for (const Case& c : cases) {
        // Adds the row's description to any failure reported inside its check, which would
        // otherwise give only a line.
        SCOPED_TRACE(c.what);
        c.check();
    }
}

// An image goes from empty to valid by create and back by destroy. A second create in between is
// refused and leaves the first picture's size as it was.
TEST(HalImageModel, ImagesStartZeroedAndRefuseASecondCreate) {
    hal::MutableImage image;
    EXPECT_FALSE(image.isValid());
    EXPECT_EQ(nullptr, image.getPixels(0, 0));
    ASSERT_TRUE(image.create(7, 5, 3543, 3543, ColourModel::ARGB4444, false));
    // The row length is in bytes, 7 pixels * 2. Pixel (3, 2) therefore lies 3 * 2 + 2 * 14 = 34
    // bytes after the first.
    EXPECT_EQ(14, image.rowlen());
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 14; ++x) EXPECT_EQ(0, image.getPixels(0, y)[x]);
    EXPECT_EQ(image.getPixels(0, 0) + 3 * 2 + 2 * 14, image.getPixels(3, 2));
    EXPECT_FALSE(image.create(1, 1, 0, 0, ColourModel::CLUT8, false)) << "already valid";
    EXPECT_EQ(7, image.width());
    image.destroy();
    EXPECT_FALSE(image.isValid());
    EXPECT_EQ(0, image.width());
    EXPECT_EQ(ColourModel::ARGB8888, image.colourModel().model()) << "the defaults again";
    ASSERT_TRUE(image.create(1, 1, 0, 0, ColourModel::CLUT8, false));
}

// Sizes come from picture headers; height x rowlen is an int: a byte count beyond it is refused as
// an allocation failure, and the properties are back at their defaults.
TEST(HalImageModel, ByteCountsBeyondAnIntAreRefused) {
    // The first row is 2^31 bytes, one more than an int holds; 46341 squared and 23171 * 23171 * 4
    // are the first squares past the limit for their pixel sizes. In the fourth the row length
    // alone is 2^32, which would wrap to 0 in 32 bits, so it must be checked before the product
    // with the height. The last two have a negative side.
    struct Size {
        int width, height;
        ColourModel::Model model;
    } sizes[] = {{65536, 32768, ColourModel::CLUT8},  {46341, 46341, ColourModel::CLUT8},
                 {23171, 23171, ColourModel::ARGB8888}, {0x40000000, 1, ColourModel::ARGB8888},
                 {-5, 10, ColourModel::CLUT8},          {10, -5, ColourModel::ARGB4444}};
    for (const Size& s : sizes) {
        hal::MutableImage image;
        EXPECT_FALSE(image.create(s.width, s.height, 1, 1, s.model, true)) << s.width << " x " << s.height;
        EXPECT_FALSE(image.isValid());
        EXPECT_EQ(0, image.width());
        // The resolution was passed as 1, so 0 shows that the refused create kept none of its
        // arguments.
        EXPECT_EQ(0, image.horizontalResDpm());
    }
    SmallPalette small;
    for (const char* name : {"off_huge", "off_negative"}) {
        hal::MutableImage image;
        // The same status as for a width or height of 0: the decoder reports any refused create in
        // one way.
        EXPECT_EQ(5, decodeOffline(name, small.palette, image)) << name;
    }
}

// copyTo into a valid target of the same model but smaller would write past it: refused, nothing
// copied; a larger one takes the rows from its top-left corner.
TEST(HalImageModel, CopyToASmallerTargetOfTheSameModelIsRefused) {
    hal::MutableImage from;
    ASSERT_TRUE(from.create(4, 3, 0, 0, ColourModel::ARGB8888, false));
    // All four bytes of a pixel carry its row and column, from 0x10 up. None is 0, so a copied
    // pixel cannot be mistaken for the target's zeroed memory.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) std::memset(from.writePixels(x, y), 0x10 * (y + 1) + x, 4);
    // One target is a column too narrow, the other a row too short, so each dimension has to be
    // checked by itself.
    for (auto size : {std::make_pair(3, 3), std::make_pair(4, 2)}) {
        hal::MutableImage to;
        ASSERT_TRUE(to.create(size.first, size.second, 0, 0, ColourModel::ARGB8888, false));
        EXPECT_FALSE(from.copyTo(&to));
        for (int y = 0; y < to.height(); ++y)
            for (int x = 0; x < to.rowlen(); ++x) EXPECT_EQ(0, to.getPixels(0, y)[x]) << "nothing copied";
    }
    hal::MutableImage larger;
    ASSERT_TRUE(larger.create(6, 5, 0, 0, ColourModel::ARGB8888, false));
    ASSERT_TRUE(from.copyTo(&larger));
    // Row 1, column 3 holds 0x10 * 2 + 3. The next two checks look at the first column right of
    // the copied area and the first row below it, which must stay 0.
    EXPECT_EQ(0x23, *larger.getPixels(3, 1));
    EXPECT_EQ(0, *larger.getPixels(4, 1));
    EXPECT_EQ(0, *larger.getPixels(0, 3));
}

// Copying properties, by constructor or by assignment, always ends in an owned palette, even when
// the source only borrowed its own.
TEST(HalImageModel, PropertiesCopyDeepAndAdoptOrBorrowPalettes) {
    SmallPalette small;
    hal::ImageProperties a(10, 4, 5315, 5300, ColourModel::CLUT8, true);
    EXPECT_EQ(10, a.rowlen());
    EXPECT_EQ(1, a.pixelSize());
    EXPECT_FALSE(a.directColour());
    a.usePalette(&small.palette);
    EXPECT_FALSE(a.ownsPalette());
    hal::ImageProperties b(a);
    EXPECT_NE(&small.palette, b.palette());
    EXPECT_TRUE(b.ownsPalette());
    EXPECT_EQ(16u, b.palette()->size());
    EXPECT_EQ(5300, b.verticalResDpm());
    EXPECT_TRUE(b.transparent());
    const hal::AnyPalette* copied = b.palette();
    // Copying from the palette already held must not free it first, since it is also the source;
    // the pointer stays the same.
    EXPECT_TRUE(b.copyPalette(*copied)) << "the palette owned already";
    EXPECT_EQ(copied, b.palette());
    b = b;
    EXPECT_EQ(copied, b.palette()) << "self-assignment does nothing";
    hal::ImageProperties c;
    c = a;
    EXPECT_EQ(16u, c.palette()->size());
    hal::ImageProperties plain;
    EXPECT_TRUE(plain.copy(hal::ImageProperties(3, 3, 0, 0, ColourModel::ARGB8888, false)));
    // 3 pixels * 4 bytes. A source without a palette copies successfully and leaves the palette
    // null.
    EXPECT_EQ(12, plain.rowlen());
    EXPECT_EQ(nullptr, plain.palette());
}

TEST(HalImageModel, MemoryBufferSourceRefusesMissingDataAndDestination) {
    unsigned char out[4];
    // Starts at a value no read here would give, so the 0 below shows that a failed read sets the
    // count as well.
    unsigned got = 9;
    hal::MemoryBufferSource none(nullptr, 10);
    EXPECT_EQ(hal::AnySource::ReadError, none.read(out, 4, got));
    EXPECT_EQ(0u, got);
    // Without data the length given, 10, does not count.
    EXPECT_EQ(0u, none.getSize());
    unsigned char data[3] = {1, 2, 3};
    hal::MemoryBufferSource source(data, 3);
    got = 9;
    EXPECT_EQ(hal::AnySource::BadParameter, source.read(nullptr, 4, got));
    EXPECT_EQ(0u, got);
    // The refused read consumed nothing, so all 3 bytes are still there. A read for 4 delivers
    // those 3 and reports the end, so a caller must look at the count even when the status is not
    // Success.
    EXPECT_EQ(hal::AnySource::EndOfData, source.read(out, 4, got));
    EXPECT_EQ(3u, got);
    EXPECT_EQ(3, out[2]);
    EXPECT_STREQ("EndOfData. End of data was reached.", hal::AnySource::statusText(2));
    EXPECT_STREQ("unknown AnySource::Status value", hal::AnySource::statusText(9));
}

// A picture cut short still decodes; its missing rows are 0, not what the memory held before.
TEST(HalImageModel, OfflinePictureCutShortKeepsZeroRows) {
    ASSERT_FALSE(imagetest::FixtureFolder::instance().path().empty());
    SmallPalette small;
    hal::MutableImage image;
    ASSERT_EQ(0, decodeOffline("off_short", small.palette, image));
    ASSERT_TRUE(image.isValid());
    EXPECT_EQ(5, image.width());
    EXPECT_EQ(3, image.height());
    // The file holds 7 pixels of the 5 x 3 = 15: the whole first row and two of the second. Pixel
    // (2, 1) is the first one left at 0.
    const unsigned char expected[15] = {7, 7, 7, 7, 7, 7, 7, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 15; ++i) EXPECT_EQ(expected[i], *image.getPixels(i % 5, i / 5)) << i;
    EXPECT_FALSE(image.isTransparent()) << "entries 7 and 0 are opaque";
}

// The decoder looks each index up in its palette: an index beyond it has no colour, counts as
// translucent, and nothing past the palette is read (ASan).
TEST(HalImageModel, OfflineIndexBeyondThePaletteCountsAsTranslucent) {
    ASSERT_FALSE(imagetest::FixtureFolder::instance().path().empty());
    SmallPalette small;
    // Makes all 16 entries opaque, so only the index 255, far past the last entry 15, can mark the
    // picture transparent.
    small.colours[9].alpha = 255;
    hal::MutableImage image;
    ASSERT_EQ(0, decodeOffline("off_translucent", small.palette, image));
    EXPECT_EQ(255, *image.getPixels(4, 2));
    EXPECT_TRUE(image.isTransparent());
}

}  // namespace imagemodeltest

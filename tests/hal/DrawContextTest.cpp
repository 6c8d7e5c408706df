// Draw contexts and the command base: command trees and their coordinates and clipping, runs,
// the thick pen, the plain rectangle, glyphs and pixmaps; and every fill, run, glyph, pixmap and
// merge kept within an off-screen context smaller than the screen.
#include "hal/DrawContext.h"
#include "hal/RectCommand.h"
#include "tests/hal/HalTestSupport.h"

#include <gtest/gtest.h>

namespace {

using haltest::ProbeCommand;
using haltest::rect;

// Forwards to a real context and counts fills.
class CountingContext : public hal::AnyDrawContext {
public:
    // The inner context is kept by reference, so it must outlive this wrapper; size, lock state
    // and pixels all stay with it.
    explicit CountingContext(hal::AnyDrawContext& inner) : m_inner(inner) {}
    bool lockOsd() override { return m_inner.lockOsd(); }
    void unlockOsd(const URect& r) override { m_inner.unlockOsd(r); }
    const hal::AnyColourAPI& getColourAPI() const override { return m_inner.getColourAPI(); }
    int getWidth() const override { return m_inner.getWidth(); }
    int getHeight() const override { return m_inner.getHeight(); }
    int getFullScreenWidth() const override { return m_inner.getFullScreenWidth(); }
    int getFullScreenHeight() const override { return m_inner.getFullScreenHeight(); }
    void mergeWithDrawContext(hal::AnyDrawContext& s, const URect& p, const URect& a) override { m_inner.mergeWithDrawContext(s, p, a); }
    void mergeWithPixelBuffer(hal::AnyPixelBuffer& t, const URect& p, const URect& a) override { m_inner.mergeWithPixelBuffer(t, p, a); }
    bool resize(int w, int h) override { return m_inner.resize(w, h); }
    // Counts calls that arrive through the wrapper. What the inner context calls on itself while
    // it draws goes past the counter, and a fill that is clipped away to nothing still counts.
    void fillRegion(const URect& r, const zaze::ColourData& c, bool b) override {
        ++fills;
        m_inner.fillRegion(r, c, b);
    }
    void fillRegionNoBlending(const URect& r, const zaze::ColourData& c) override { m_inner.fillRegionNoBlending(r, c); }
    void drawGlyph(const UPoint& p, const hal::GlyphDimensions& g, int n, const unsigned char* b, const zaze::ColourData& c,
                   const URect* clip) override {
        m_inner.drawGlyph(p, g, n, b, c, clip);
    }
    void drawGreyScaleGlyph(const UPoint& p, const hal::GlyphDimensions& g, const unsigned char* b, const zaze::ColourData& c,
                            const URect* clip) override {
        m_inner.drawGreyScaleGlyph(p, g, b, c, clip);
    }
    void drawPixmap(const unsigned char* p, const URect& d, unsigned s, bool t) override { m_inner.drawPixmap(p, d, s, t); }
    void plotAcross(int x, int y, int l, const zaze::ColourData& c, const URect& clip, bool b) override {
        m_inner.plotAcross(x, y, l, c, clip, b);
    }
    void plotDown(int x, int y, int l, const zaze::ColourData& c, const URect& clip, bool b) override {
        m_inner.plotDown(x, y, l, c, clip, b);
    }
    void plotStepPoint(const UPoint& o, unsigned t, const zaze::ColourData& c, const hal::StepPoint& s, const URect& clip,
                       bool w) override {
        m_inner.plotStepPoint(o, t, c, s, clip, w);
    }
    unsigned fills = 0;

private:
    hal::AnyDrawContext& m_inner;
};

// The tests draw on the fixture's context without a lock of their own; a context that a test makes
// for itself is locked by that test before it is drawn on.
class HalDrawContext : public haltest::LockedScreenTest {
protected:
    hal::AnyDrawContext& context() { return *screen.context; }
    uint32_t red() { return screen.colour(255, 0, 0).value(); }
    unsigned redIn(const URect& r, unsigned* outside = nullptr) { return screen.count(red(), r, outside); }
};

TEST_F(HalDrawContext, CommandTreesWorkInTheirParentsCoordinatesAndSkipWhatMissesTheClip) {
    ProbeCommand parent(rect(10, 10, 20, 20));
    ProbeCommand* child = new ProbeCommand(rect(5, 5, 4, 4));
    // From here on the child is left to the parent: the test never deletes it, and does not read
    // it again once removeChildren() has run.
    ASSERT_TRUE(parent.addChild(*child));
    EXPECT_FALSE(parent.addChild(*child)) << "a child already";
    EXPECT_TRUE(parent.hasChild());
    URect surface = rect(100, 100, 50, 50);
    // A command's rectangle is relative to the one handed to execute(), so the parent lands at 100
    // + 10 = 110 in both directions and covers 110 to 129.
    parent.execute(context(), surface, rect(100, 100, 50, 50));
    ASSERT_EQ(1u, child->parents.size());
    // The probe records the rectangle it is given as its parent, before its own offset of 5 is
    // added; that is why 110 is expected and not 115.
    EXPECT_TRUE(child->parents[0] == rect(110, 110, 20, 20)) << "drawn at (115, 115)";
    // The clip ends at 50 and the parent starts at 110, so the whole tree is skipped and both
    // records keep their single entry.
    parent.execute(context(), surface, rect(0, 0, 50, 50));
    EXPECT_EQ(1u, parent.parents.size()) << "missing the clip: not drawn";
    EXPECT_EQ(1u, child->parents.size()) << "nor its children";
    // The parent ends where this clip begins, at 130, so they share an edge but no pixel. The
    // parent is still executed; a stricter test for overlap would leave its count at 1.
    parent.execute(context(), surface, rect(130, 130, 10, 10));
    EXPECT_EQ(2u, parent.parents.size()) << "touching the clip counts as meeting it";
    parent.removeChildren();
    EXPECT_FALSE(parent.hasChild());
}

TEST_F(HalDrawContext, RunsAreClippedAndTheThickPenPaintsWhatAStepUncovers) {
    URect clip = rect(0, 0, 64, 48);
    // The run covers x from -3 to 6, and the clip leaves 0 to 6, which is 7 pixels.
    context().plotAcross(-3, 5, 10, screen.colour(255, 0, 0), clip, false);
    EXPECT_EQ(7u, redIn(rect(0, 5, 7, 1)));
    // The same 7 over the whole area show that the cut part did not turn up elsewhere, such as at
    // the end of the row above.
    EXPECT_EQ(7u, redIn(rect(0, 0, 64, 48)));
    // A run of length 0 must paint nothing. The total of 7 + 8 = 15 below would be exceeded if it
    // painted even its starting pixel.
    context().plotDown(20, 5, 0, screen.colour(255, 0, 0), clip, false);
    context().plotDown(20, 40, 20, screen.colour(255, 0, 0), clip, false);
    EXPECT_EQ(8u, redIn(rect(20, 40, 1, 8))) << "cut at the clip's bottom";
    EXPECT_EQ(15u, redIn(clip));

    // A second screen starts without red pixels, so the pen's counts are not mixed with the runs
    // above. It needs its own lock and unlock.
    haltest::Screen pen;
    ASSERT_TRUE(pen.context->lockOsd());
    zaze::ColourData red = pen.colour(255, 0, 0);
    // The start step paints the full square of the pen: with thickness 4 around (10, 10) that is 8
    // to 11 both ways, 16 pixels. Later steps paint just what they add to it.
    pen.context->plotStepPoint(UPoint(10, 10), 4, red, hal::StepPoint(0, 0, hal::DIRECTION_START), clip, false);
    EXPECT_EQ(16u, pen.count(red.value(), rect(8, 8, 4, 4))) << "centre - 2 to centre + 1";
    // Step offsets count from the origin, so the pen is now centred on (11, 10) and covers columns
    // 9 to 12. Column 12 is new, which makes 16 + 4 = 20.
    pen.context->plotStepPoint(UPoint(10, 10), 4, red, hal::StepPoint(1, 0, hal::DIRECTION_EAST), clip, false);
    unsigned outside = 0;
    EXPECT_EQ(20u, pen.count(red.value(), rect(8, 8, 5, 4), &outside)) << "one new column";
    EXPECT_EQ(0u, outside);
    // The centre moves to (12, 11), and the square to columns 10 to 13 and rows 9 to 12. New are 4
    // pixels in column 13 and 3 more in row 12, the corner being shared: 20 + 7 = 27.
    pen.context->plotStepPoint(UPoint(10, 10), 4, red, hal::StepPoint(2, 1, hal::DIRECTION_SOUTH_EAST), clip, false);
    EXPECT_EQ(27u, pen.count(red.value(), rect(8, 8, 6, 5))) << "a diagonal step: a column and a row";
    pen.context->plotStepPoint(UPoint(30, 30), 1, red, hal::StepPoint(0, 0, hal::DIRECTION_START), clip, false);
    pen.context->plotStepPoint(UPoint(30, 30), 1, red, hal::StepPoint(1, 1, hal::DIRECTION_SOUTH_EAST), clip, false);
    EXPECT_EQ(2u, pen.count(red.value(), rect(30, 30, 2, 2))) << "thickness 1: one pixel a step";
    pen.context->unlockOsd(URect());
}

TEST_F(HalDrawContext, RectangleBorderLiesInsideAndAFillOfTheLineColourIsOneFill) {
    zaze::ColourData line = screen.colour(255, 255, 0), fill = screen.colour(0, 0, 255);
    hal::RectCommand bordered(hal::Pen(line, fill, 2, true, 1), rect(10, 10, 10, 10));
    bordered.execute(context(), rect(0, 0, 64, 48), rect(0, 0, 64, 48));
    // A border of width 2 on each side of a 10 x 10 rectangle leaves 6 x 6 = 36 pixels for the
    // fill, and 100 - 36 = 64 for the line.
    EXPECT_EQ(36u, screen.count(fill.value(), rect(12, 12, 6, 6)));
    unsigned outside = 0;
    EXPECT_EQ(64u, screen.count(line.value(), rect(10, 10, 10, 10), &outside));
    // No line colour beyond the rectangle means that the border does not straddle its edge.
    EXPECT_EQ(0u, outside);

    CountingContext counting(context());
    // Line and fill have the same colour here, so the border needs no fills of its own and one
    // call covers the whole rectangle.
    hal::RectCommand plain(hal::Pen(fill, fill, 2, true, 1), rect(30, 10, 10, 10));
    plain.execute(counting, rect(0, 0, 64, 48), rect(0, 0, 64, 48));
    EXPECT_EQ(1u, counting.fills);
    hal::RectCommand clipped(hal::Pen(line, fill, 2, true, 1), rect(30, 30, 10, 10));
    // The rectangle spans x 30 to 39 and the clip ends before 35, so columns 35 to 39 must hold
    // neither colour. The sum of two unsigned counts is 0 only if both are.
    clipped.execute(context(), rect(0, 0, 64, 48), rect(0, 0, 35, 48));
    EXPECT_EQ(0u, screen.count(line.value(), rect(35, 30, 5, 10)) + screen.count(fill.value(), rect(35, 30, 5, 10)));
}

TEST_F(HalDrawContext, GlyphsReadTheirRowsAndPaintTheBoxWithoutBits) {
    // 10 pixels wide, 2 bytes a row: the second byte's 6 low bits are never read.
    const unsigned char bits[4] = {0xFF, 0xFF, 0x80, 0x3F};
    // The values are top, left, bottom, right and advance, with bottom and right exclusive: 2 rows
    // of 10 columns.
    hal::GlyphDimensions glyph = {0, 0, 2, 10, 10, 0};
    // Bits are read from the highest down. The first row has its 10 bits set; in the second, 0x80
    // sets the leftmost pixel and the two bits taken from 0x3F are 0.
    context().drawGlyph(UPoint(5, 5), glyph, 2, bits, screen.colour(255, 0, 0), nullptr);
    EXPECT_EQ(10u, redIn(rect(5, 5, 10, 1)));
    EXPECT_EQ(1u, redIn(rect(5, 6, 10, 1)));
    EXPECT_EQ(red(), screen.pixel(5, 6));
    // Packed rows: the second row starts at bit 10.
    const unsigned char packed[3] = {0xC0, 0x3F, 0xF0};
    // A pitch of 0 means rows follow each other without padding. Bits 0 to 9 are 11 and eight
    // zeros, so 2 pixels; bits 10 to 19 are the last six of 0x3F and the first four of 0xF0, so 10
    // pixels.
    context().drawGlyph(UPoint(5, 20), glyph, 0, packed, screen.colour(255, 0, 0), nullptr);
    EXPECT_EQ(2u, redIn(rect(5, 20, 10, 1)));
    EXPECT_EQ(10u, redIn(rect(5, 21, 10, 1)));
    // Top -2 and left 1 are offsets from the pen, so at (40, 30) the box starts at (41, 28) and is
    // 3 wide and 4 high. With no bitmap all 12 pixels are painted.
    hal::GlyphDimensions box = {-2, 1, 2, 4, 4, 0};
    context().drawGlyph(UPoint(40, 30), box, 0, nullptr, screen.colour(255, 0, 0), nullptr);
    EXPECT_EQ(12u, redIn(rect(41, 28, 3, 4)));
    URect clip = rect(0, 0, 42, 48);
    // The box covers columns 41 to 43 and the clip ends before 42, which leaves one column of 4
    // pixels.
    context().drawGlyph(UPoint(40, 40), box, 0, nullptr, screen.colour(255, 0, 0), &clip);
    EXPECT_EQ(4u, redIn(rect(41, 38, 3, 4))) << "only inside the clip";

    const unsigned char coverage[4] = {0, 255, 128, 0};
    hal::GlyphDimensions grey = {0, 0, 2, 2, 2, 0};
    // Coverage is one byte a pixel and no pitch is passed, so the rows lie one box width apart: 0
    // and 255 above, 128 and 0 below.
    context().drawGreyScaleGlyph(UPoint(50, 5), grey, coverage, screen.colour(0, 255, 0), nullptr);
    EXPECT_EQ(0u, screen.pixel(50, 5));
    EXPECT_EQ(screen.colour(0, 255, 0).value(), screen.pixel(51, 5));
    // Over a transparent pixel the coverage of 128 becomes the alpha, 0x80, while the green stays
    // at full strength.
    EXPECT_EQ(0x8000FF00u, screen.pixel(50, 6)) << "half coverage over transparent";
}

TEST_F(HalDrawContext, PixmapsWithTransparencySkipOrBlendByTheBlendingFlag) {
    // One red at alpha 0, 0x80 and 0xFF, which takes in the skipped, the translucent and the
    // opaque case.
    const uint32_t pixmap[3] = {0x00FF0000, 0x80FF0000, 0xFFFF0000};
    std::unique_ptr<hal::AnyDrawContext> offScreen(screen.factory->createOffScreenDrawContext(3, 1));
    ASSERT_TRUE(offScreen->lockOsd());
    offScreen->fillRegion(rect(0, 0, 3, 1), zaze::ColourData(0xFF0000FF), false);
    offScreen->drawPixmap(reinterpret_cast<const unsigned char*>(pixmap), rect(0, 0, 3, 1), 12, true);
    int stride = 0;
    // The pixels are read before unlockOsd(), because an off-screen buffer gives out addresses
    // only while it is locked.
    const uint32_t* p = reinterpret_cast<const uint32_t*>(static_cast<hal::DrawContext&>(*offScreen).getBuffer(0, 0, &stride));
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(0xFF0000FFu, p[0]) << "fully transparent: skipped";
    EXPECT_EQ(0x80FF0000u, p[1]) << "translucent: replaced";
    EXPECT_EQ(0xFFFF0000u, p[2]);
    offScreen->unlockOsd(URect());

    context().fillRegion(rect(0, 0, 3, 1), zaze::ColourData(0xFF0000FF), false);
    // The same pixmap and stride, 3 pixels of 4 bytes, as off screen; here the translucent pixel
    // is mixed with the blue beneath it.
    context().drawPixmap(reinterpret_cast<const unsigned char*>(pixmap), rect(0, 0, 3, 1), 12, true);
    EXPECT_EQ(0xFF0000FFu, screen.pixel(0, 0));
    // Alpha 128 of 255 takes 128 parts of red, 0x80, and leaves 127 of blue, 0x7F; the result is
    // opaque.
    EXPECT_EQ(0xFF80007Fu, screen.pixel(1, 0)) << "blended on screen";
}

// An off-screen context of 16 x 12 on a 64 x 48 screen: whatever rectangles and clips callers
// pass, nothing is written outside its own pixels (ASan reports any such write).
TEST_F(HalDrawContext, OffScreenContextIsNeverWrittenPast) {
    std::unique_ptr<hal::AnyDrawContext> small(screen.factory->createOffScreenDrawContext(16, 12));
    hal::DrawContext& c = static_cast<hal::DrawContext&>(*small);
    ASSERT_TRUE(c.lockOsd());
    // This clip is larger than the context on purpose: cutting at the caller's clip is not enough,
    // and the context must also cut at its own 16 x 12.
    URect screenClip = rect(0, 0, 64, 48);
    zaze::ColourData red(0xFFFF0000), green(0xFF00FF00);
    // Valid for coordinates within the context and while it is locked, since the address is
    // dereferenced unchecked.
    auto at = [&](int x, int y) {
        int stride = 0;
        return *reinterpret_cast<const uint32_t*>(c.getBuffer(x, y, &stride));
    };
    auto count = [&](uint32_t value) {
        unsigned n = 0;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x) n += at(x, y) == value;
        return n;
    };
    // Columns 10 to 15 and rows 8 to 11 are inside.
    c.fillRegion(rect(10, 8, 40, 40), red, false);
    EXPECT_EQ(24u, count(0xFFFF0000)) << "a fill: 6 x 4 inside";
    // Sets the pixels back to 0, as each group of counts below starts from an empty context.
    c.fillRegion(rect(0, 0, 16, 12), zaze::ColourData(0), false);
    c.plotAcross(5, 11, 50, red, screenClip, false);
    // Row 12 is the first one below the context, so this run must leave no trace in the count.
    c.plotAcross(5, 12, 50, red, screenClip, false);
    c.plotDown(15, 0, 40, red, screenClip, false);
    // The pen's square covers columns 13 to 16 and rows 9 to 12, of which 3 x 3 lie inside. Row 11
    // and column 15 have already painted 5 of those, so it adds 4.
    c.plotStepPoint(UPoint(15, 11), 4, red, hal::StepPoint(0, 0, hal::DIRECTION_START), screenClip, false);
    EXPECT_EQ(at(15, 11), 0xFFFF0000u);
    EXPECT_EQ(11u + 11u + 4u, count(0xFFFF0000)) << "row 11, column 15 and the pen's square within the context";

    c.fillRegion(rect(0, 0, 16, 12), zaze::ColourData(0), false);
    hal::GlyphDimensions box = {0, 0, 6, 6, 6, 0};
    c.drawGlyph(UPoint(13, 9), box, 0, nullptr, green, nullptr);
    EXPECT_EQ(9u, count(0xFF00FF00)) << "a glyph: 3 x 3 inside, no wrap into the next row";
    // A row holds 16 pixels, so a glyph pixel written at x = 16 of row 9 would land here.
    EXPECT_EQ(0u, at(0, 10));
    const unsigned char coverage[36] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                        255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    // Full coverage replaces the green of the glyph before, so the same 9 pixels turn red.
    c.drawGreyScaleGlyph(UPoint(13, 9), box, coverage, red, &screenClip);
    EXPECT_EQ(9u, count(0xFFFF0000));

    c.fillRegion(rect(0, 0, 16, 12), zaze::ColourData(0), false);
    std::vector<uint32_t> pixmap(20 * 20);
    // Each pixel carries its own index, so a value found in the context tells which source pixel
    // was copied there.
    for (int i = 0; i < 400; ++i) pixmap[i] = 0xFF000000u | uint32_t(i);
    // At x = -2 the first two source columns are cut off, so (0, 10) takes index 2 and (15, 11)
    // takes row 1, column 17. The stride is 20 pixels of 4 bytes.
    c.drawPixmap(reinterpret_cast<const unsigned char*>(pixmap.data()), rect(-2, 10, 20, 20), 80, false);
    EXPECT_EQ(0xFF000002u, at(0, 10)) << "a pixmap: from its matching source pixel";
    EXPECT_EQ(0xFF000000u | (20 + 17), at(15, 11));
    // Rows 10 and 11 across 16 columns are 32 of the 192 pixels; no source pixel is 0, so
    // everything copied is counted.
    EXPECT_EQ(32u, 192u - count(0));

    // Merging a 16 x 12 source into a 20 x 10 target placed partly outside both.
    std::unique_ptr<hal::AnyDrawContext> target(screen.factory->createOffScreenDrawContext(20, 10));
    ASSERT_TRUE(target->lockOsd());
    c.fillRegion(rect(0, 0, 16, 12), red, false);
    // The source is placed at (10, 5), so columns 10 to 19 and rows 5 to 9 of the target receive
    // it. The clip exceeds both contexts and cuts nothing. Both stay locked during the merge.
    target->mergeWithDrawContext(c, rect(10, 5, 16, 12), rect(0, 0, 64, 48));
    hal::DrawContext& t = static_cast<hal::DrawContext&>(*target);
    unsigned merged = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            int stride = 0;
            merged += *reinterpret_cast<const uint32_t*>(t.getBuffer(x, y, &stride)) == 0xFF0000u + 0xFF000000u;
        }
    EXPECT_EQ(50u, merged) << "10 x 5 of the target";
    target->unlockOsd(URect());
    c.unlockOsd(URect());
}

}  // namespace

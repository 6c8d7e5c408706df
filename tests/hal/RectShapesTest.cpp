// Rounded, bevelled and shadow rectangles.
#include "hal/BevelledRectCommand.h"
#include "hal/BevelledRoundedRectCommand.h"
#include "hal/RectDropShadowCommand.h"
#include "hal/RoundedDropShadowCommand.h"
#include "hal/RoundedRectCommand.h"
#include "tests/hal/HalTestSupport.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

using haltest::rect;

// The fixture runs draw commands straight against the screen's context, without a renderer or
// surface in between. A test builds a command, passes it to draw() and reads single pixels or
// counts pixels of one colour. Untouched pixels read 0, so a 0 means that nothing was painted
// there. Tests that draw several times call clear() or repaint the background in between, because
// leftovers would be counted with the next shape.
class HalRectShapes : public haltest::LockedScreenTest {
protected:
    // The first rectangle is the 64 x 48 area the command belongs to and the second limits what
    // may be painted, so a test of clipping narrows the second alone.
    void draw(hal::DrawCommand& command, const URect& clip = rect(0, 0, 64, 48)) {
        command.execute(*screen.context, rect(0, 0, 64, 48), clip);
    }

    zaze::ColourData line = screen.colour(255, 255, 255), fill = screen.colour(0, 0, 160);
};

// The rectangle is 20 rows high, so a radius of 100 must come out as 10. The test draws both radii
// and compares whole snapshots, which also catches differences away from the probed pixels. The
// first snapshot has to be taken before clear() wipes the screen.
TEST_F(HalRectShapes, RoundedRadiusIsLimitedToHalfTheHeightAndNegativeGivesSquareCorners) {
    hal::RoundedRectCommand huge(hal::Pen(fill, fill, 0, true, 1), rect(4, 4, 40, 20), 100);
    draw(huge);
    std::vector<uint32_t> limited = snapshot();
    EXPECT_EQ(0u, screen.pixel(4, 4)) << "the corner is cut";
    EXPECT_EQ(fill.value(), screen.pixel(24, 4));
    // With radius 10 the upper corners use rows 4 to 13, so row 14 is the first to reach the left
    // edge at x = 4.
    EXPECT_EQ(fill.value(), screen.pixel(4, 14)) << "a half-height radius leaves one full middle row";
    clear();
    hal::RoundedRectCommand half(hal::Pen(fill, fill, 0, true, 1), rect(4, 4, 40, 20), 10);
    draw(half);
    EXPECT_TRUE(limited == snapshot());
    clear();
    hal::RoundedRectCommand square(hal::Pen(fill, fill, 0, true, 1), rect(4, 4, 40, 20), -5);
    draw(square);
    // A negative radius leaves the corners uncut: 40 x 20 = 800 pixels, the corner pixel (4, 4)
    // among them.
    EXPECT_EQ(800u, screen.count(fill.value(), rect(4, 4, 40, 20)));
    EXPECT_EQ(fill.value(), screen.pixel(4, 4));
}

// A line of width 0, or one in the fill colour, cannot be told from the fill, so the shape must
// hold no line pixel. A visible line has to form a ring that lies within the rectangle and follows
// its cut corners.
TEST_F(HalRectShapes, RoundedRectangleIsOneFilledShapeWithoutItsOwnLine) {
    struct Case {
        const char* what;
        hal::Pen pen;
    } cases[] = {{"width 0", hal::Pen(line, fill, 0, false, 1)}, {"line colour = fill colour", hal::Pen(fill, fill, 3, false, 1)}};
    for (const Case& c : cases) {
        clear();
        hal::RoundedRectCommand shape(c.pen, rect(2, 2, 30, 30), 8);
        draw(shape);
        EXPECT_EQ(0u, screen.count(line.value(), rect(0, 0, 64, 48))) << c.what;
        // The square has 30 x 30 = 900 pixels and four corners of radius 8 remove about (4 - pi) x
        // 64 = 55 of them, so 800 is a loose lower bound that still proves a filled interior.
        EXPECT_GT(screen.count(fill.value(), rect(2, 2, 30, 30)), 800u) << c.what;
    }
    clear();
    // The rectangle covers x = 2 to 41 and y = 2 to 31. A line of width 2 grows inwards, so at the
    // middle column 22 rows 2 and 3 are line and row 4 is already fill.
    hal::RoundedRectCommand ring(hal::Pen(line, fill, 2, false, 1), rect(2, 2, 40, 30), 8);
    draw(ring);
    unsigned outside = 0;
    EXPECT_GT(screen.count(line.value(), rect(2, 2, 40, 30), &outside), 100u);
    EXPECT_EQ(0u, outside);
    EXPECT_EQ(line.value(), screen.pixel(22, 2)) << "the top edge";
    EXPECT_EQ(line.value(), screen.pixel(22, 3));
    EXPECT_EQ(fill.value(), screen.pixel(22, 4)) << "inside the ring";
    EXPECT_EQ(line.value(), screen.pixel(2, 17)) << "the left edge";
    EXPECT_EQ(line.value(), screen.pixel(41, 17)) << "the right edge";
    EXPECT_EQ(0u, screen.pixel(2, 2)) << "outside the corner";
}

// The bevel's two shades come from the pen's first colour and the interior is the pen's second.
// The rectangle covers x = 10 to 39 and y = 10 to 29, so a bevel of 4 leaves x = 14 to 35 and y =
// 14 to 25 as the interior.
TEST_F(HalRectShapes, RaisedBevelOnGreyIsLightTopLeftAndDarkBottomRight) {
    zaze::ColourData grey = screen.colour(128, 128, 128);
    hal::BevelledRectCommand raised(hal::Pen(grey, fill, 1, true, 1), rect(10, 10, 30, 20), 4, true);
    draw(raised);
    // Grey 128 gives 0xA6 = 166 on the lit sides and 0x4A = 74 on the shaded ones, both opaque.
    // Another base colour in this test would need other values here.
    uint32_t light = 0xFFA6A6A6, dark = 0xFF4A4A4A;
    struct Probe {
        const char* where;
        int x, y;
        // Where a light and a dark side meet, the nearer edge decides. (37, 11) is 1 row from the
        // top and 2 columns from the right, so it is light; (39, 13) is 3 rows from the top and on
        // the right edge, so it is dark. At the bottom left, (11, 26) is nearer the left edge and
        // (12, 29) lies on the bottom one.
        uint32_t expected;
    } probes[] = {{"top", 20, 10, light},
                  {"left", 10, 20, light},
                  {"bottom", 20, 29, dark},
                  {"right", 39, 20, dark},
                  {"inside", 20, 20, fill.value()},
                  {"top-right mitre, above the diagonal", 37, 11, light},
                  {"top-right mitre, below", 39, 13, dark},
                  {"bottom-left mitre, above", 11, 26, light},
                  {"bottom-left mitre, below", 12, 29, dark}};
    for (const Probe& p : probes) EXPECT_EQ(p.expected, screen.pixel(p.x, p.y)) << p.where;
    clear();
    // The last argument set to false swaps the two shades and leaves the geometry alone, so one
    // probe on the top and one on the right are enough.
    hal::BevelledRectCommand sunken(hal::Pen(grey, fill, 1, true, 1), rect(10, 10, 30, 20), 4, false);
    draw(sunken);
    EXPECT_EQ(dark, screen.pixel(20, 10));
    EXPECT_EQ(light, screen.pixel(39, 20));
}

TEST_F(HalRectShapes, BevelOfZeroIsTheInteriorAndNothingIsDrawnOutsideTheClip) {
    zaze::ColourData grey = screen.colour(128, 128, 128);
    // A negative bevel must act like 0: the interior fills all 20 x 10 = 200 pixels, neither
    // shrunk nor grown past the rectangle.
    for (int bevel : {0, -3}) {
        clear();
        hal::BevelledRectCommand flat(hal::Pen(grey, fill, 1, true, 1), rect(10, 10, 20, 10), bevel, true);
        draw(flat);
        unsigned outside = 0;
        EXPECT_EQ(200u, screen.count(fill.value(), rect(10, 10, 20, 10), &outside)) << bevel;
        EXPECT_EQ(0u, outside) << bevel;
    }
    clear();
    hal::BevelledRectCommand partly(hal::Pen(grey, fill, 1, true, 1), rect(10, 10, 20, 10), 3, true);
    // The clip ends before x = 20 and y = 15, cutting through a shape that covers x = 10 to 29 and
    // y = 10 to 19. Both the bevel and the interior therefore cross the clip's edge.
    draw(partly, rect(0, 0, 20, 15));
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            if (x >= 20 || y >= 15) {
                // The assertion ends the test at the first stray pixel, rather than reporting a
                // long list of them.
                ASSERT_EQ(0u, screen.pixel(x, y)) << x << "," << y;
            }
    // This is the last pixel inside the clip, and with a bevel of 3 it belongs to the interior,
    // which shows that clipping does not cut one pixel too many.
    EXPECT_EQ(fill.value(), screen.pixel(19, 14));
}

// The bevel comes before the raised flag and the radius after it. With both 0 a plain rectangle is
// enough, with one of them set the command for that feature alone, and with both the combined one.
TEST_F(HalRectShapes, BevelledRoundedCreatorPicksThePlainestCommand) {
    haltest::RecordingSurface surface;
    hal::Pen pen(line, fill, 2, true, 1);
    ASSERT_TRUE(hal::BevelledRoundedRectCommand::drawBevelledRoundedRect(surface, pen, rect(0, 0, 10, 10), 0, true, 0));
    ASSERT_TRUE(hal::BevelledRoundedRectCommand::drawBevelledRoundedRect(surface, pen, rect(0, 0, 10, 10), 3, true, 0));
    ASSERT_TRUE(hal::BevelledRoundedRectCommand::drawBevelledRoundedRect(surface, pen, rect(0, 0, 10, 10), 0, true, 4));
    ASSERT_TRUE(hal::BevelledRoundedRectCommand::drawBevelledRoundedRect(surface, pen, rect(0, 0, 10, 10), 3, true, 4));
    ASSERT_EQ(4u, surface.commands.size());
    // typeid of the dereferenced pointer gives the exact dynamic type, so a class derived from the
    // expected one would not pass. The size check above keeps these indexes valid.
    EXPECT_EQ(typeid(hal::RectCommand), typeid(*surface.commands[0]));
    EXPECT_EQ(typeid(hal::BevelledRectCommand), typeid(*surface.commands[1]));
    EXPECT_EQ(typeid(hal::RoundedRectCommand), typeid(*surface.commands[2]));
    EXPECT_EQ(typeid(hal::BevelledRoundedRectCommand), typeid(*surface.commands[3]));

    hal::BevelledRoundedRectCommand bevelled(hal::Pen(screen.colour(128, 128, 128), fill, 2, true, 1), rect(4, 4, 40, 30), 2,
                                             true, 8);
    draw(bevelled);
    EXPECT_EQ(0xFFA6A6A6u, screen.pixel(24, 4)) << "top in the light colour";
    EXPECT_EQ(0xFF4A4A4Au, screen.pixel(24, 33)) << "bottom in the dark colour";
    EXPECT_EQ(fill.value(), screen.pixel(24, 18));
}

// The shadow colour is black with alpha 0x80, so its result depends on what lies below. Each part
// therefore starts by laying an opaque grey with fillRegionNoBlending; otherwise shadows of the
// part before would darken the next.
TEST_F(HalRectShapes, ShadowsBlendSoOverlapsDarken) {
    zaze::ColourData shadow(0x80000000);
    screen.context->fillRegionNoBlending(rect(0, 0, 64, 48), screen.colour(200, 200, 200));
    hal::RectDropShadowCommand outside(rect(10, 10, 20, 10), 4, true, shadow);
    EXPECT_TRUE(outside.getBounds() == rect(14, 14, 20, 10)) << "its bounds are what it draws";
    draw(outside);
    // The blended value is read back instead of calculated, which keeps the test free of rounding
    // details. It serves as the reference for a single layer in all the parts below, since they
    // use the same grey.
    uint32_t once = screen.pixel(14, 14);
    EXPECT_NE(screen.colour(200, 200, 200).value(), once);
    EXPECT_EQ(200u, screen.count(once, rect(14, 14, 20, 10)));
    // The first shadow covers x = 14 to 33 and this one x = 24 to 43. Column 25 is in both and so
    // blended twice, while column 38 is in the second alone and must equal one layer.
    hal::RectDropShadowCommand second(rect(20, 10, 20, 10), 4, true, shadow);
    draw(second);
    EXPECT_NE(once, screen.pixel(25, 16)) << "darker where they overlap";
    EXPECT_EQ(once, screen.pixel(38, 16));

    screen.context->fillRegionNoBlending(rect(0, 0, 64, 48), screen.colour(200, 200, 200));
    // An inner shadow stays within the rectangle, so its bounds are not moved. With depth 3 it
    // covers rows 10 to 12 and columns 10 to 12; (29, 12) and (12, 19) are the far ends of those
    // bands and (15, 15) is past both.
    hal::RectDropShadowCommand inner(rect(10, 10, 20, 10), 3, false, shadow);
    EXPECT_TRUE(inner.getBounds() == rect(10, 10, 20, 10));
    draw(inner);
    EXPECT_EQ(once, screen.pixel(29, 12)) << "the top band";
    EXPECT_EQ(once, screen.pixel(12, 19)) << "the left band";
    EXPECT_EQ(screen.colour(200, 200, 200).value(), screen.pixel(15, 15));

    screen.context->fillRegionNoBlending(rect(0, 0, 64, 48), screen.colour(200, 200, 200));
    hal::RoundedDropShadowCommand rounded(rect(10, 10, 20, 20), 6, 4, true, shadow);
    draw(rounded);
    EXPECT_EQ(once, screen.pixel(20, 20));
    EXPECT_EQ(screen.colour(200, 200, 200).value(), screen.pixel(10, 10)) << "a rounded corner";
}

// The outside shadow's bounds are the area it draws: added to a surface already on screen, the
// whole shadow is drawn at the next render, not only the part within the shadowed rectangle.
TEST(HalShadowBounds, OutsideShadowAddedToAShownSurfaceIsDrawnWhole) {
    // Rendering takes the buffer's lock itself, so this test goes through a Screen of its own and
    // a surface instead of executing commands directly.
    haltest::Screen screen;
    hal::AnySurface* surface = screen.surface(0, 0, 64, 48);
    ASSERT_TRUE(hal::RectCommand::drawRect(*surface, hal::Pen(screen.colour(200, 200, 200), screen.colour(200, 200, 200), 0, true, 1),
                                           rect(0, 0, 64, 48)));
    // This render uses up the first full redraw. Without it the next render would cover the whole
    // screen and lastDirty() would say nothing about the shadow's bounds.
    screen.renderer->render(false);
    ASSERT_TRUE(hal::RectDropShadowCommand::drawRectDropShadow(*surface, rect(10, 10, 20, 10), 6, true, zaze::ColourData(0x80000000)));
    screen.renderer->render(false);
    // The shadow is the rectangle moved by 6, x = 16 to 35 and y = 16 to 25. Bounds equal to the
    // rectangle itself would let through 14 x 4 = 56 of its 200 pixels.
    EXPECT_TRUE(screen.blit.lastDirty() == rect(16, 16, 20, 10));
    uint32_t shadow = screen.pixel(16, 16);
    EXPECT_NE(screen.colour(200, 200, 200).value(), shadow);
    EXPECT_EQ(200u, screen.count(shadow, rect(16, 16, 20, 10)));
}

}  // namespace

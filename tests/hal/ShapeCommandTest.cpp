// Lines, polygons, circles, ellipses, sectors and arcs.
#include "hal/ArcCommand.h"
#include "hal/BorderedCircleCommand.h"
#include "hal/EllipseCommand.h"
#include "hal/LineCommand.h"
#include "hal/PlainCircleCommand.h"
#include "hal/PolygonCommand.h"
#include "hal/RasterGeometry.h"
#include "hal/SectorCommand.h"
#include "hal/SectorShape.h"
#include "tests/hal/HalTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <typeinfo>

namespace {

using haltest::rect;

// The fixture initialises a command and executes it on the locked 64 x 48 screen, and the tests
// then judge the raster by counts and by probes next to the expected edges. Shapes are given by
// centre, diameters and surface size, and angles count in 1/64 degree, so 5760 is a quarter turn
// and 23040 a full one. clear() separates shapes drawn in one test.
class HalShapes : public haltest::LockedScreenTest {
protected:
    void draw(hal::DrawCommand& command) {
        // Initialising has to come before executing. A failure here leaves draw() but not the test
        // that called it, so the checks that follow would then also fail on an empty screen.
        ASSERT_TRUE(command.initialise());
        command.execute(*screen.context, rect(0, 0, 64, 48), rect(0, 0, 64, 48));
    }

    // Pixels of the colour in each quarter about the centre: upper right, upper left, lower left,
    // lower right (those on the centre's row or column count in none).
    std::vector<unsigned> quarters(uint32_t value, int cx, int cy) const {
        std::vector<unsigned> counts(4, 0);
        // Rows grow downwards, so y < cy is the upper half. About the centre (30, 24) the pixel
        // (35, 19) counts in 0, (25, 19) in 1, (25, 29) in 2 and (35, 29) in 3.
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                if (x != cx && y != cy && screen.pixel(x, y) == value) counts[y < cy ? (x > cx ? 0 : 1) : (x > cx ? 3 : 2)] += 1;
        return counts;
    }

    zaze::ColourData line = screen.colour(255, 255, 0), fill = screen.colour(0, 0, 200);
    // The width is narrowed to an unsigned char, so it has to stay within 0 to 255.
    hal::Pen pen(int width, bool filled = true) const { return hal::Pen(line, fill, static_cast<unsigned char>(width), filled, 1); }
};

TEST_F(HalShapes, ThickLinePaintsRowsAroundItAndItsBoundsHoldIt) {
    hal::LineCommand thick(pen(3), UPoint(10, 10), UPoint(20, 10));
    // The bounds are the end points widened by the full width on each side, 10 - 3 = 7 and 20 + 3
    // = 23. That is more than the line paints, which is allowed; painting outside them is not.
    EXPECT_TRUE(thick.getBounds() == URect(UPoint(7, 7), UPoint(23, 13)));
    draw(thick);
    unsigned outside = 0;
    // Width 3 adds one row on either side and one pixel beyond either end: 13 columns x 3 rows =
    // 39.
    EXPECT_EQ(39u, screen.count(line.value(), rect(9, 9, 13, 3), &outside)) << "rows 9 to 11 from x = 9 to 21";
    EXPECT_EQ(0u, outside);
    clear();
    // The end points differ, so it is the width of 0 alone that makes the line draw nothing.
    hal::LineCommand none(pen(0), UPoint(0, 0), UPoint(30, 30));
    draw(none);
    EXPECT_EQ(0u, screen.count(line.value(), rect(0, 0, 64, 48)));
    for (int width = 1; width <= 4; ++width) {
        clear();
        hal::LineCommand steep(pen(width), UPoint(40, 5), UPoint(30, 40));
        draw(steep);
        URect bounds = steep.getBounds();
        // From y = 5 to 40 the line crosses 36 rows. With about width pixels in each, the total
        // must exceed 35 x width; for width 1 that means at least one pixel in each row.
        EXPECT_GT(screen.count(line.value(), bounds, &outside), 35u * unsigned(width)) << width;
        EXPECT_EQ(0u, outside) << width;
    }
}

// The filled triangle leaves out its right and bottom edges: row r holds 10 - r pixels, from 10 in
// row 0 down to 1 in row 9, and row 10 has none.
TEST_F(HalShapes, FilledPolygonIsClosedAndFilledRowByRowAnOpenOneIsAPolyline) {
    const UPoint triangle[3] = {UPoint(0, 0), UPoint(10, 0), UPoint(0, 10)};
    hal::PolygonCommand filled(hal::Pen(fill, fill, 0, true, 1), triangle, 3, true);
    draw(filled);
    EXPECT_EQ(4, filled.pointCount()) << "closed with the first point";
    for (int row = 0; row < 10; ++row)
        EXPECT_EQ(unsigned(10 - row), screen.count(fill.value(), rect(0, row, 64, 1))) << "row " << row;
    EXPECT_EQ(0u, screen.count(fill.value(), rect(0, 10, 64, 1)));

    clear();
    const UPoint open[3] = {UPoint(5, 5), UPoint(30, 5), UPoint(30, 30)};
    hal::PolygonCommand polyline(hal::Pen(line, fill, 1, false, 1), open, 3, false);
    draw(polyline);
    EXPECT_EQ(3, polyline.pointCount());
    EXPECT_EQ(26u, screen.count(line.value(), rect(5, 5, 26, 1)));
    EXPECT_EQ(26u, screen.count(line.value(), rect(30, 5, 1, 26)));
    // Each edge has 26 pixels, 5 to 30 inclusive, and they share the corner (30, 5), so 26 + 26 -
    // 1 = 51. The pixel (17, 17) lies on the diagonal that a third edge would follow.
    EXPECT_EQ(51u, screen.count(line.value(), rect(0, 0, 64, 48))) << "two edges, not three";
    EXPECT_EQ(0u, screen.pixel(17, 17)) << "no closing edge";

    haltest::RecordingSurface surface;
    EXPECT_TRUE(hal::PolygonCommand::drawPolygon(surface, pen(1), triangle, 3, true));
    ASSERT_EQ(1u, surface.commands.size());
    // The points span 0 to 10, and a pen of width 1 widens the bounds by 1 on each side.
    EXPECT_TRUE(surface.commands[0]->getBounds() == URect(UPoint(-1, -1), UPoint(11, 11)));
}

// A full turn with equal diameters becomes a circle, bordered only if the line has a width and a
// colour of its own. Unequal diameters give an ellipse, and less than a full turn a sector or an
// arc, depending on the flag.
TEST_F(HalShapes, SectorShapeCreatorPicksTheCommandForTheShape) {
    haltest::RecordingSurface surface;
    zaze::ColourData other = screen.colour(9, 9, 9);
    struct Case {
        const char* what;
        hal::Pen pen;
        // A difference of one pixel still counts as a circle: 20 x 19 picks the bordered circle,
        // 20 x 10 the ellipse.
        int width, height;
        unsigned short extent;
        bool sector;
        // Keeping a reference is sound because type_info objects live until the program ends.
        const std::type_info& type;
    } cases[] = {
        {"circle, no width", hal::Pen(line, fill, 0, true, 1), 20, 20, 23040, true, typeid(hal::PlainCircleCommand)},
        {"circle, width 2 in its own colour", hal::Pen(line, fill, 2, true, 1), 20, 19, 23040, true,
         typeid(hal::BorderedCircleCommand)},
        {"circle, width 2 in the fill colour", hal::Pen(other, other, 2, true, 1), 20, 20, 23040, false,
         typeid(hal::PlainCircleCommand)},
        {"ellipse", hal::Pen(line, fill, 2, true, 1), 20, 10, 23040, true, typeid(hal::EllipseCommand)},
        {"sector", hal::Pen(line, fill, 2, true, 1), 20, 20, 5760, true, typeid(hal::SectorCommand)},
        {"arc", hal::Pen(line, fill, 2, true, 1), 20, 20, 5760, false, typeid(hal::ArcCommand)},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(hal::drawSectorShape(surface, c.pen, 50, 40, c.width, c.height, 0, c.extent, c.sector)) << c.what;
        EXPECT_EQ(c.type, typeid(*surface.commands.back())) << c.what;
    }
    EXPECT_TRUE(surface.commands[0]->getBounds() == URect(UPoint(40, 30), UPoint(60, 50)));
    // The centre is (50, 40). Radius 10 plus width 2 gives 12 on each side: x = 38 to 62 and y =
    // 28 to 52, the height of 19 making no difference.
    EXPECT_TRUE(surface.commands[1]->getBounds() == URect(UPoint(38, 28), UPoint(62, 52))) << "radius 10 and the width";
    // Centre (95, 5) and radius 10 would reach from (85, -5) to (105, 15). The surface is 100 x
    // 80, so the top is cut to 0 and the right to 100.
    hal::PlainCircleCommand edge(pen(0), 95, 5, 20, 100, 80);
    EXPECT_TRUE(edge.getBounds() == URect(UPoint(85, 0), UPoint(100, 15))) << "limited to the surface";
}

TEST_F(HalShapes, CirclesAndEllipses) {
    hal::PlainCircleCommand dot(pen(0), 10, 10, 1, 64, 48);
    draw(dot);
    unsigned outside = 0;
    EXPECT_EQ(4u, screen.count(fill.value(), rect(9, 9, 2, 2), &outside)) << "diameter 1: a 2 x 2 block";
    EXPECT_EQ(0u, outside);

    clear();
    // With diameter 20 and centre row 24 the disc fills rows 14 to 33: ten above the centre row,
    // and ten from it downwards. Row 13 is the first one outside.
    hal::PlainCircleCommand disc(pen(0), 30, 24, 20, 64, 48);
    draw(disc);
    EXPECT_EQ(20u, screen.count(fill.value(), rect(0, 24, 64, 1))) << "2R wide";
    EXPECT_EQ(20u, screen.count(fill.value(), rect(30, 0, 1, 48))) << "rows cy - R to cy + R - 1";
    EXPECT_EQ(fill.value(), screen.pixel(30, 14));
    EXPECT_EQ(0u, screen.pixel(30, 13));

    clear();
    hal::BorderedCircleCommand ring(pen(2), 30, 24, 30, 64, 48);
    draw(ring);
    EXPECT_EQ(fill.value(), screen.pixel(30, 24));
    // The radius is 15 and the border lies around it, so 16 from the centre is line and 18 is past
    // radius plus width, 17.
    EXPECT_EQ(line.value(), screen.pixel(30, 24 - 16)) << "top of the ring";
    EXPECT_EQ(line.value(), screen.pixel(30 - 16, 24));
    EXPECT_EQ(0u, screen.pixel(30, 24 - 18));
    std::vector<unsigned> lines = quarters(line.value(), 30, 24);
    EXPECT_GT(lines[0], 20u);
    // Opposite quarters may differ a little, as the raster need not be symmetric about the centre
    // pixel.
    EXPECT_NEAR(double(lines[0]), double(lines[2]), 6.0) << "a ring all round";

    clear();
    // The pen is not marked as filled, yet width 0 still gives a solid ellipse. The half axes are
    // 20 and 10, so 19 left of the centre is inside and 22 is outside.
    hal::EllipseCommand solid(hal::Pen(line, fill, 0, false, 1), 30, 24, 40, 20, 64, 48);
    draw(solid);
    EXPECT_EQ(0u, screen.count(line.value(), rect(0, 0, 64, 48))) << "width 0: all in the fill colour";
    EXPECT_EQ(fill.value(), screen.pixel(30, 24));
    EXPECT_EQ(fill.value(), screen.pixel(11, 24));
    EXPECT_EQ(0u, screen.pixel(8, 24));
    // This pixel is 19 left and 9 up. 0.90 + 0.81 is above 1, so it lies outside the ellipse
    // although it is inside the bounding box.
    EXPECT_EQ(0u, screen.pixel(11, 15));
    EXPECT_EQ(screen.count(fill.value(), rect(0, 0, 64, 24)), screen.count(fill.value(), rect(0, 24, 64, 24)))
        << "as much above the centre as below";
    EXPECT_EQ(20u, screen.count(fill.value(), rect(30, 0, 1, 48))) << "2 x ry rows";

    clear();
    hal::EllipseCommand outlined(pen(2), 30, 24, 40, 24, 64, 48);
    draw(outlined);
    EXPECT_EQ(fill.value(), screen.pixel(30, 24));
    EXPECT_EQ(line.value(), screen.pixel(30, 24 - 12));
    unsigned beyond = 0;
    screen.count(line.value(), outlined.getBounds(), &beyond);
    EXPECT_EQ(0u, beyond);
}

// The quarter of a circle of radius 11 the walk stores ends at (10, 0): its rightmost point.
TEST_F(HalShapes, ArcsRunCounterClockwiseFromStartToEnd) {
    hal::StepPoint* stored = nullptr;
    // The call allocates the array and returns it through its first argument; the unique_ptr takes
    // it over at once so that it is freed even when an assertion ends the test. The last point's x
    // then gives the horizontal reach, which keeps the checks tied to the walk itself.
    int n = hal::StoreEllipsePoints(stored, 11, 11);
    std::unique_ptr<hal::StepPoint[]> quarter(stored);
    ASSERT_GT(n, 0);
    int side = quarter[n - 1].x;
    EXPECT_EQ(0, quarter[n - 1].y);
    // Starting at 0 with an extent of 5760, the arc runs from the rightmost point up to the top.
    // Both ends lie on the centre's row or column, which quarters() skips, so the three other
    // quarters must be exactly empty.
    hal::ArcCommand upperRight(hal::Pen(line, fill, 1, false, 1), 30, 24, 21, 21, 64, 48, 0, 5760);
    draw(upperRight);
    EXPECT_EQ(line.value(), screen.pixel(30 + side, 24)) << "from the rightmost point";
    EXPECT_EQ(line.value(), screen.pixel(30, 24 - 11)) << "to the topmost point";
    std::vector<unsigned> q = quarters(line.value(), 30, 24);
    EXPECT_GT(q[0], 10u);
    EXPECT_EQ(0u, q[1] + q[2] + q[3]) << "upper right only";

    // From the top to the left: the end angle's tangent is not exactly 0 (pi is taken in single
    // precision), so the arc ends one point past the leftmost.
    clear();
    hal::ArcCommand upperLeft(hal::Pen(line, fill, 1, false, 1), 30, 24, 21, 21, 64, 48, 5760, 5760);
    draw(upperLeft);
    EXPECT_EQ(line.value(), screen.pixel(30, 24 - 11)) << "starts at the top";
    EXPECT_EQ(line.value(), screen.pixel(30 - side, 24));
    q = quarters(line.value(), 30, 24);
    EXPECT_GT(q[1], 10u);
    EXPECT_LE(q[2], 1u);
    EXPECT_EQ(0u, q[0] + q[3]);

    clear();
    // 1000 / 64 is about 15.6 degrees and the end, 4000 / 64, is 62.5. The arc therefore lies well
    // inside the upper right quarter, and the two boxes below cover the places it would reach if
    // it ran on to 90 or started from 0.
    hal::ArcCommand within(hal::Pen(line, fill, 1, false, 1), 30, 24, 41, 41, 64, 48, 1000, 3000);
    draw(within);
    q = quarters(line.value(), 30, 24);
    EXPECT_EQ(0u, q[1] + q[2] + q[3]);
    EXPECT_GT(q[0], 3u);
    EXPECT_EQ(0u, screen.count(line.value(), rect(30, 24 - 21, 6, 3))) << "not near the top";
    EXPECT_EQ(0u, screen.count(line.value(), rect(30 + 18, 22, 4, 3))) << "not near angle 0";
}

TEST_F(HalShapes, SectorsFillTheirSliceAndOutlineItsEdges) {
    // The straight edges lie on the centre's row and column, so quarters() leaves them out and
    // what it counts of the fill is the slice itself.
    hal::SectorCommand quarter(pen(1), 30, 24, 31, 31, 64, 48, 0, 5760);
    draw(quarter);
    EXPECT_EQ(fill.value(), screen.pixel(30 + 5, 24 - 5)) << "inside the upper right quarter";
    EXPECT_EQ(line.value(), screen.pixel(30 + 10, 24)) << "the radius at angle 0";
    EXPECT_EQ(line.value(), screen.pixel(30, 24 - 10)) << "the radius at 90 degrees";
    std::vector<unsigned> f = quarters(fill.value(), 30, 24);
    // A quarter of a disc of radius 15 has about 177 pixels, so 100 allows for the outline and
    // rounding.
    EXPECT_GT(f[0], 100u);
    EXPECT_EQ(0u, f[1] + f[2] + f[3]);

    for (int size : {1, 2}) {
        clear();
        // With diameters of 1 or 2 no slice is left to fill. The sector shrinks to a block as wide
        // as the pen, 3 x 3 about (20, 20), in the line colour, whatever its extent.
        hal::SectorCommand point(pen(3), 20, 20, size, size, 64, 48, 0, 1000);
        draw(point);
        unsigned outside = 0;
        EXPECT_EQ(9u, screen.count(line.value(), rect(19, 19, 3, 3), &outside)) << size;
        EXPECT_EQ(0u, outside + screen.count(fill.value(), rect(0, 0, 64, 48)));
    }
}

// Extents above a full turn are drawn as a full turn: the outline list is sized for one turn of
// the rim and two radii and is never written past (ASan reports any such write).
TEST_F(HalShapes, SectorExtentsAboveAFullTurnAreAFullTurn) {
    hal::SectorCommand full(pen(2), 30, 24, 41, 41, 64, 48, 3000, 23040);
    draw(full);
    std::vector<uint32_t> oneTurn = snapshot();
    // 23041 is one step above a full turn and 65535 is the largest value an unsigned short holds,
    // so the limit is tried at its edge and at the end of the type's range.
    for (unsigned short extent : {23041, 40000, 65535}) {
        clear();
        hal::SectorCommand more(pen(2), 30, 24, 41, 41, 64, 48, 3000, extent);
        // The extent is read before draw(), so it must already be limited once the command is
        // constructed. The arc below is checked in the same way without being drawn.
        EXPECT_EQ(23040, more.extent());
        draw(more);
        EXPECT_TRUE(oneTurn == snapshot()) << extent;
        clear();
        hal::ArcCommand arc(pen(2), 30, 24, 41, 41, 64, 48, 3000, extent);
        EXPECT_EQ(23040, arc.extent());
    }
    // The loop leaves the screen cleared, so the fill pixels come from the saved snapshot. They
    // show that the images compared were not empty: a disc of radius 20 has about 1257 pixels,
    // well above 800.
    EXPECT_GT(screen.count(fill.value(), rect(0, 0, 64, 48)) + std::count(oneTurn.begin(), oneTurn.end(), fill.value()), 800u);
}

}  // namespace

// The raster walks and the geometry helpers of the elliptical shapes.
#include "hal/CirclePoint.h"
#include "hal/CrossPoints.h"
#include "hal/CrossPoints4.h"
#include "hal/EllipsePoint.h"
#include "hal/LinePoint.h"
#include "hal/RasterGeometry.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using hal::Direction;

// One recorded stop of a raster walk: the position after a step and the direction that step
// returned. Comparing all three members lets a test state a whole walk as one vector.
struct Visit {
    int x, y;
    Direction direction;
    bool operator==(const Visit& o) const { return x == o.x && y == o.y && direction == o.direction; }
};

// gtest finds this operator through the namespace of Visit and uses it to print the vectors when a
// comparison fails; the direction appears as its numeric code.
std::ostream& operator<<(std::ostream& out, const Visit& v) {
    return out << "(" << v.x << ", " << v.y << ") " << int(v.direction);
}

// Steps a walk until it reports DIRECTION_FINISHED and keeps that visit too, so the last real
// point is the second entry from the end. The walk is taken by reference: one already under way
// carries on from where it stands, and it is left at its end. The limit stops a walk that never
// finishes, in which case the last entry is not DIRECTION_FINISHED.
template <typename Walk>
std::vector<Visit> walk(Walk& w, int limit = 100) {
    std::vector<Visit> visits;
    for (int i = 0; i < limit; ++i) {
        // The step has to come before x() and y() are read, as they give the position it has just
        // reached.
        Direction d = w.Step();
        visits.push_back(Visit{w.x(), w.y(), d});
        if (d == hal::DIRECTION_FINISHED) break;
    }
    return visits;
}

TEST(HalRasterWalks, LineWalkVisitsBothEndsWithTheDirectionOfEachStep) {
    hal::LinePoint line(UPoint(0, 0), UPoint(3, 1));
    EXPECT_EQ((std::vector<Visit>{{0, 0, hal::DIRECTION_START}, {1, 0, hal::DIRECTION_EAST}, {2, 1, hal::DIRECTION_SOUTH_EAST},
                                  {3, 1, hal::DIRECTION_EAST}, {3, 1, hal::DIRECTION_FINISHED}}),
              walk(line));
    EXPECT_EQ(hal::DIRECTION_FINISHED, line.Step()) << "and for ever after";
    hal::LinePoint still(UPoint(5, 5), UPoint(5, 5));
    EXPECT_EQ((std::vector<Visit>{{5, 5, hal::DIRECTION_START}, {5, 5, hal::DIRECTION_FINISHED}}), walk(still));
    // Here y is the longer axis: each of the two steps moves y by -1, and the single x step joins
    // the second of them.
    hal::LinePoint up(UPoint(0, 0), UPoint(-1, -2));
    EXPECT_EQ((std::vector<Visit>{{0, 0, hal::DIRECTION_START}, {0, -1, hal::DIRECTION_NORTH}, {-1, -2, hal::DIRECTION_NORTH_WEST},
                                  {-1, -2, hal::DIRECTION_FINISHED}}),
              walk(up));
}

TEST(HalRasterWalks, ForcedLineStepsMoveAsAskedAndTheWalkStillEndsAtItsEnd) {
    hal::LinePoint line(UPoint(0, 0), UPoint(4, -2));
    EXPECT_EQ(hal::DIRECTION_START, line.Step());
    // The three forced steps go (1, -1), (2, -1), (2, -2), which uses up the whole y distance and
    // leaves x from 2 to 4 for the ordinary steps.
    EXPECT_EQ(hal::DIRECTION_NORTH_EAST, line.StepXY());
    EXPECT_EQ(hal::DIRECTION_EAST, line.StepX());
    EXPECT_EQ(hal::DIRECTION_NORTH, line.StepY());
    EXPECT_EQ(2, line.x());
    EXPECT_EQ(-2, line.y());
    std::vector<Visit> rest = walk(line);
    ASSERT_GE(rest.size(), 2u);
    EXPECT_EQ(4, rest[rest.size() - 2].x) << "two x steps were left";
    EXPECT_EQ(hal::DIRECTION_FINISHED, rest.back().direction);
}

// The circle's y counts upwards from the centre, so a south-east step lowers it, (2, 5) to (3, 4),
// while on a line the same direction raises y. The plain walk ends once x has passed y, at (4, 3);
// with the flag it turns at (3, 3) and follows the diagonal down to the centre.
TEST(HalRasterWalks, CircleWalkOfOneOctantAndAlongTheDiagonalWithTheFlag) {
    hal::CirclePoint none(0);
    EXPECT_EQ((std::vector<Visit>{{0, 0, hal::DIRECTION_START}, {0, 0, hal::DIRECTION_FINISHED}}), walk(none));
    hal::CirclePoint plain(5);
    EXPECT_EQ((std::vector<Visit>{{0, 5, hal::DIRECTION_START},
                                  {1, 5, hal::DIRECTION_EAST},
                                  {2, 5, hal::DIRECTION_EAST},
                                  {3, 4, hal::DIRECTION_SOUTH_EAST},
                                  {4, 3, hal::DIRECTION_SOUTH_EAST},
                                  {4, 3, hal::DIRECTION_FINISHED}}),
              walk(plain));
    hal::CirclePoint diagonal(5, true);
    EXPECT_EQ((std::vector<Visit>{{0, 5, hal::DIRECTION_START},
                                  {1, 5, hal::DIRECTION_EAST},
                                  {2, 5, hal::DIRECTION_EAST},
                                  {3, 4, hal::DIRECTION_SOUTH_EAST},
                                  {3, 3, hal::DIRECTION_SOUTH},
                                  {2, 2, hal::DIRECTION_SOUTH_WEST},
                                  {1, 1, hal::DIRECTION_SOUTH_WEST},
                                  {0, 0, hal::DIRECTION_SOUTH_WEST},
                                  {0, 0, hal::DIRECTION_FINISHED}}),
              walk(diagonal));
    hal::CirclePoint next(5);
    // The first step only reports the start (0, 5); the question is then about the step to (1, 5),
    // which has not been taken yet.
    next.Step();
    EXPECT_TRUE(next.isNextStepEast());
}

TEST(HalRasterWalks, EllipseQuarterRunsFromTheTopToTheSideAndIsStored) {
    for (int rx : {1, 5, 40, 200}) {
        for (int ry : {1, 7, 40, 3}) {
            hal::EllipsePoint quarter(rx, ry);
            // A quarter may hold up to rx + ry + 2 points, 242 for 200 by 40, so the default limit
            // of 100 could cut it short.
            std::vector<Visit> visits = walk(quarter, 10000);
            ASSERT_EQ(hal::DIRECTION_FINISHED, visits.back().direction);
            EXPECT_EQ(0, visits.front().x);
            EXPECT_EQ(ry, visits.front().y);
            const Visit& last = visits[visits.size() - 2];
            EXPECT_EQ(0, last.y) << rx << "x" << ry;
            EXPECT_LE(last.x, rx + 1) << rx << "x" << ry;
            if (rx == ry) {
                EXPECT_GE(last.x, rx - 1) << rx;
            }
            // The first and last visits are left out, being the start and the finish; the steps
            // between go only right, down or both.
            for (size_t i = 1; i + 1 < visits.size(); ++i) {
                EXPECT_TRUE(visits[i].direction == hal::DIRECTION_EAST || visits[i].direction == hal::DIRECTION_SOUTH_EAST ||
                            visits[i].direction == hal::DIRECTION_SOUTH);
            }
            // StoreEllipsePoints sets the pointer to an array that the caller must release with
            // delete[], hence the unique_ptr. Its count leaves out the finishing visit.
            hal::StepPoint* stored = nullptr;
            int count = hal::StoreEllipsePoints(stored, rx, ry);
            std::unique_ptr<hal::StepPoint[]> owned(stored);
            ASSERT_EQ(int(visits.size()) - 1, count);
            EXPECT_LE(count, rx + ry + 2);
            EXPECT_EQ(last.x, stored[count - 1].x);
            EXPECT_EQ(hal::DIRECTION_START, stored[0].direction);
        }
    }
}

// Codes 2 to 9 run clockwise from north, so reversing moves four places round the ring: 7 becomes
// 3. ReflectNS mirrors in the north-south axis and so swaps east and west, 3 to 9; ReflectWE swaps
// north and south, 3 to 5. Codes 1 and 10 map to themselves, and 11 and -1 give 0.
TEST(HalRasterWalks, DirectionsReverseAndReflect) {
    struct Case {
        int direction;
        int reverse, reflectNS, reflectWE;
        bool north, south, west, east;
    } cases[] = {
        {2, 6, 2, 6, true, false, false, false},  {3, 7, 9, 5, true, false, false, true},
        {5, 9, 7, 3, false, true, false, true},   {7, 3, 5, 9, false, true, true, false},
        {9, 5, 3, 7, true, false, true, false},   {1, 1, 1, 1, false, false, false, false},
        {10, 10, 10, 10, false, false, false, false}, {11, 0, 0, 0, false, false, false, false},
        {-1, 0, 0, 0, false, false, false, false},
    };
    for (const Case& c : cases) {
        Direction d = static_cast<Direction>(c.direction);
        EXPECT_EQ(c.reverse, int(hal::Reverse(d))) << c.direction;
        EXPECT_EQ(c.reflectNS, int(hal::ReflectNS(d))) << c.direction;
        EXPECT_EQ(c.reflectWE, int(hal::ReflectWE(d))) << c.direction;
        EXPECT_EQ(c.north, hal::isNorthwards(d)) << c.direction;
        EXPECT_EQ(c.south, hal::isSouthwards(d)) << c.direction;
        EXPECT_EQ(c.west, hal::isWestwards(d)) << c.direction;
        EXPECT_EQ(c.east, hal::isEastwards(d)) << c.direction;
    }
    hal::StepPoint source(3, 4, hal::DIRECTION_SOUTH_EAST);
    // The source point has y upwards, the results y downwards, so quadrant 0 is the upper right,
    // (3, -4). The directions follow an anticlockwise tour of the four quadrants, which is why
    // quadrant 0 reverses south-east to north-west. A quadrant of 4 leaves the point as it was.
    struct Rotation {
        int q, x, y;
        Direction direction;
    } rotations[] = {{0, 3, -4, hal::DIRECTION_NORTH_WEST}, {1, -3, -4, hal::DIRECTION_SOUTH_WEST},
                     {2, -3, 4, hal::DIRECTION_SOUTH_EAST}, {3, 3, 4, hal::DIRECTION_NORTH_EAST},
                     {4, 3, 4, hal::DIRECTION_SOUTH_EAST}};
    for (const Rotation& r : rotations) {
        hal::StepPoint turned;
        turned.rotateToQuadrant(source, r.q);
        EXPECT_EQ(r.x, turned.x) << r.q;
        EXPECT_EQ(r.y, turned.y) << r.q;
        EXPECT_EQ(r.direction, turned.direction) << r.q;
    }
}

TEST(HalRasterWalks, AnglesTangentsCrossingsAndPolarPoints) {
    for (int vertical : {5760, 17280, 28800, 34560}) EXPECT_EQ(-1, hal::AbsTangent(vertical)) << vertical;
    EXPECT_EQ(0, hal::AbsTangent(0));
    EXPECT_NEAR(1.0, hal::AbsTangent(2880), 1e-6);
    EXPECT_FALSE(hal::Crossed(5, -5, 1, 0, 0.0)) << "another quadrant";
    EXPECT_TRUE(hal::Crossed(10, 0, 0, 0, 0.0)) << "angle 0: the quadrant's first point";
    EXPECT_TRUE(hal::Crossed(3, -1, 0, 0, -1)) << "vertical";
    // With tangent 1 the border is at 45 degrees. Going anticlockwise, |y| / |x| rises through
    // quadrant 0, so 2 / 10 is before the border and 10 / 2 past it; in quadrant 1 the ratio
    // falls, and 2 / 10 is past it.
    EXPECT_FALSE(hal::Crossed(10, -2, 0, 0, 1.0)) << "even quadrant: |x| t <= |y| not yet";
    EXPECT_TRUE(hal::Crossed(2, -10, 0, 0, 1.0));
    EXPECT_TRUE(hal::Crossed(-10, -2, 1, 1, 1.0)) << "odd quadrant: |x| t >= |y|";

    // A quarter turn is 5760, so a degree is 64 units; angles grow anticlockwise with y downwards,
    // and may be negative or exceed a full turn. Coordinates are cut towards zero, not rounded:
    // 1000 is 15.625 degrees, where 100 times the sine is 26.9, and y is -26.
    struct Polar {
        int radius, angle;
        UPoint expected;
    } polar[] = {{10, 2880, UPoint(7, -7)}, {10, -5760, UPoint(0, 10)}, {10, 0, UPoint(10, 0)},
                 {10, 5760, UPoint(0, -10)}, {10, 11520, UPoint(-10, 0)}, {10, 23040 + 17280, UPoint(0, 10)},
                 {100, 1000, UPoint(96, -26)}};
    for (const Polar& p : polar) {
        UPoint point = hal::PointAtPolarCoordinates(p.radius, p.angle);
        EXPECT_EQ(p.expected.x, point.x) << p.angle;
        EXPECT_EQ(p.expected.y, point.y) << p.angle;
    }
    EXPECT_TRUE(hal::PointInEllipse(9, 0, 10, 5));
    EXPECT_FALSE(hal::PointInEllipse(10, 0, 10, 5)) << "strictly inside";
    EXPECT_FALSE(hal::PointInEllipse(0, 0, 0, 5));

    URect box;
    const UPoint points[3] = {UPoint(5, 9), UPoint(-2, 4), UPoint(7, 1)};
    hal::Range(box, points, 3);
    EXPECT_TRUE(box == URect(UPoint(-2, 1), UPoint(7, 9)));
    // No points must empty the box, which still holds the range of the call before.
    hal::Range(box, points, 0);
    EXPECT_TRUE(box.IsEmpty());
    EXPECT_LT(hal::CompareCoords(1, 2), 0);
}

TEST(HalRasterWalks, CrossingListsSortAndKeepTheirCapacity) {
    hal::CrossPoints4 four;
    // The first four values are kept, not the four smallest: 0 comes last and is lost.
    for (int x : {9, 3, 7, 1, 0}) four.add(x);
    int* values = nullptr;
    ASSERT_EQ(4, four.SortedValues(values));
    EXPECT_EQ((std::vector<int>{1, 3, 7, 9}), std::vector<int>(values, values + 4)) << "the fifth is dropped";
    four.reset();
    EXPECT_EQ(0, four.SortedValues(values));
    EXPECT_EQ(nullptr, values);
    // The capacity is given at construction, and initialise() must succeed before values are
    // added. The fourth value, 8, finds the list full.
    hal::CrossPoints list(3);
    ASSERT_TRUE(list.initialise());
    for (int x : {5, -2, 4, 8}) list.add(x);
    ASSERT_EQ(3, list.SortedValues(values));
    EXPECT_EQ((std::vector<int>{-2, 4, 5}), std::vector<int>(values, values + 3));
}

}  // namespace

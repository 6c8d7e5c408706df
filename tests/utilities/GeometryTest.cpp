/*
 * Checks the integer geometry types (rectangle, point, size), the fraction type and the swap
 * helpers, mostly through tables of inputs and expected results. Rectangle expectations are
 * written as stored edges and converted by two helpers, because the four-integer constructor takes
 * them in another order. The tables concentrate on the borders: shared edges, empty or inverted
 * rectangles, negative halves, zero divisors and the limits of int.
 */
#include "utilities/Ratio.h"
#include "utilities/UPoint.h"
#include "utilities/URect.h"
#include "utilities/USize.h"
#include "utilities/USwap.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <ostream>

// Rectangles print as their stored edges in failure messages.
static std::ostream& operator<<(std::ostream& os, const URect& r) {
    // Lives in the global namespace beside URect, so that argument-dependent lookup finds it from
    // within the test library's templates.
    return os << "{l " << r.left << ", t " << r.top << ", r " << r.right << ", b " << r.bottom << "}";
}

namespace {

// Edges as stored: left, top, right, bottom (the constructor takes top, left, bottom, right).
struct Edges {
    int left, top, right, bottom;
};

// The only place that turns the left, top, right, bottom order of the tables into the
// constructor's order; swapping two arguments here would silently transpose the tables.
URect fromEdges(const Edges& e) { return URect(e.top, e.left, e.bottom, e.right); }

// Compares the raw members, since operator== treats differently placed empty rectangles as equal
// and would hide wrong edges.
void expectEdges(const Edges& e, const URect& r) {
    EXPECT_EQ(e.left, r.left) << r;
    EXPECT_EQ(e.top, r.top) << r;
    EXPECT_EQ(e.right, r.right) << r;
    EXPECT_EQ(e.bottom, r.bottom) << r;
}

TEST(URect, TheFourIntegerConstructorTakesTopLeftBottomRight) {
    URect r(10, 20, 30, 40);
    expectEdges({20, 10, 40, 30}, r);
    // Width is right - left = 40 - 20, with no extra 1 for the last column.
    EXPECT_EQ(20, r.Width());
    EXPECT_EQ(20, r.Height());
    EXPECT_EQ(USize(20, 20), r.Size());
    EXPECT_EQ(UPoint(20, 10), r.TopLeft());
    EXPECT_EQ(UPoint(40, 30), r.BottomRight());

    expectEdges({1, 2, 4, 6}, URect(UPoint(1, 2), UPoint(4, 6)));
    // The size is added to the corner: right = 1 + 3, bottom = 2 + 4.
    expectEdges({1, 2, 4, 6}, URect(UPoint(1, 2), USize(3, 4)));
    // Stored as given, even inside out.
    expectEdges({5, 5, 1, 1}, URect(UPoint(5, 5), UPoint(1, 1)));
}

TEST(URect, PointsOnTheRightAndBottomEdgesAreOutside) {
    URect r(0, 0, 10, 10);
    struct Case {
        UPoint p;
        bool inside;
    } cases[] = {
        {UPoint(0, 0), true},   {UPoint(9, 9), true},    {UPoint(10, 0), false},
        {UPoint(0, 10), false}, {UPoint(-1, 5), false},  {UPoint(5, -1), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.inside, r.InRect(c.p)) << c.p.x << "," << c.p.y;

    // A rectangle contains itself: its right and bottom edges may coincide with the outer ones,
    // although a point at (10, 10) would be outside.
    EXPECT_TRUE(r.InRect(URect(0, 0, 10, 10)));
    EXPECT_TRUE(r.InRect(URect(2, 2, 3, 3)));
    EXPECT_FALSE(r.InRect(URect(2, 2, 11, 3)));
    EXPECT_FALSE(r.InRect(URect(-1, 2, 3, 3)));
}

TEST(URect, EmptinessAndEquality) {
    // Either dimension being zero or negative is enough to make a rectangle empty; {3, 0, 2, 10}
    // has left beyond right.
    struct Case {
        Edges e;
        bool empty;
    } cases[] = {
        {{0, 0, 0, 0}, true},   {{5, 5, 5, 5}, true},   {{0, 0, 1, 1}, false},
        {{0, 0, 0, 10}, true},  {{0, 0, 10, 0}, true},  {{3, 0, 2, 10}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.empty, fromEdges(c.e).IsEmpty()) << fromEdges(c.e);

    // Empty rectangles are equal wherever they lie; the others compare by their edges.
    EXPECT_TRUE(URect(5, 5, 5, 5) == URect(0, 0, 0, 0));
    EXPECT_FALSE(URect(5, 5, 5, 5) != URect(0, 0, 0, 0));
    EXPECT_TRUE(URect(0, 0, 10, 10) == URect(0, 0, 10, 10));
    EXPECT_TRUE(URect(0, 0, 10, 10) != URect(0, 0, 10, 11));
    EXPECT_TRUE(URect(0, 0, 10, 10) != URect(0, 0, 0, 0));
}

TEST(URect, IntersectsCountsTouchingEdges) {
    URect a(0, 0, 10, 10);
    // In constructor order this is top 0, left 10, bottom 10, right 20, so the two share x = 10
    // without a common point in the sense of InRect.
    EXPECT_TRUE(a.Intersects(URect(0, 10, 10, 20)));   // shares the right edge
    EXPECT_TRUE(a.Intersects(URect(10, 10, 20, 20)));  // shares a corner
    EXPECT_TRUE(a.Intersects(URect(5, 5, 6, 6)));
    EXPECT_FALSE(a.Intersects(URect(0, 11, 10, 20)));
    EXPECT_FALSE(a.Intersects(URect(11, 0, 20, 10)));
}

TEST(URect, IntersectWith) {
    // The two empty cases differ: an empty other resets the result to zeros, while an empty self
    // keeps its edges, even at 3, 3, 3, 9.
    struct Case {
        const char* what;
        Edges self, other, result;
    } cases[] = {
        {"overlap", {0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}},
        {"contained", {0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
        {"identical", {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"shared edge keeps a zero-width rectangle", {0, 0, 10, 10}, {10, 0, 20, 10}, {10, 0, 10, 10}},
        {"disjoint", {0, 0, 10, 10}, {20, 20, 30, 30}, {0, 0, 0, 0}},
        {"empty other", {0, 0, 10, 10}, {4, 4, 4, 4}, {0, 0, 0, 0}},
        {"empty self is unchanged", {3, 3, 3, 9}, {0, 0, 10, 10}, {3, 3, 3, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        URect r = fromEdges(c.self);
        r.IntersectWith(fromEdges(c.other));
        expectEdges(c.result, r);
    }
    // Intersects() is true for this same pair, yet the intersection has no width. Use IsEmpty() on
    // the result to learn whether any area is shared.
    URect edge(0, 0, 10, 10);
    edge.IntersectWith(URect(0, 10, 10, 20));
    EXPECT_TRUE(edge.IsEmpty());
}

TEST(URect, UniteWith) {
    // An empty operand adds nothing to the bounding box, and uniting two non-empty rectangles also
    // covers the gap between them.
    struct Case {
        const char* what;
        Edges self, other, result;
    } cases[] = {
        {"empty other changes nothing", {0, 0, 10, 10}, {5, 5, 5, 5}, {0, 0, 10, 10}},
        {"empty self becomes the other", {7, 7, 7, 7}, {0, 0, 10, 10}, {0, 0, 10, 10}},
        {"bounding box", {0, 0, 10, 10}, {5, -5, 20, 8}, {0, -5, 20, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        URect r = fromEdges(c.self);
        r.UniteWith(fromEdges(c.other));
        expectEdges(c.result, r);
    }
}

TEST(URect, GrowNormalizeOffsetMoveTo) {
    // Grow moves all four edges outwards by n. With -5 the edges meet at 5; with -6 they would
    // cross at 6 and 4, and the whole rectangle is reset.
    struct Case {
        int n;
        Edges result;
    } cases[] = {
        {2, {-2, -2, 12, 12}},
        {-5, {5, 5, 5, 5}},  // empty, left = right, edges kept
        {-6, {0, 0, 0, 0}},  // inside out: all 0
    };
    for (const Case& c : cases) {
        URect r(0, 0, 10, 10);
        r.Grow(c.n);
        expectEdges(c.result, r);
    }
    URect flat(0, 0, 0, 10);
    // One inverted direction is enough for the reset, even though left 1 and right 9 would still
    // be in order.
    flat.Grow(-1);  // top 1 > bottom -1: inverted
    expectEdges({0, 0, 0, 0}, flat);

    URect r(UPoint(8, 9), UPoint(2, 3));
    r.Normalize();
    expectEdges({2, 3, 8, 9}, r);
    r.Offset(UPoint(1, -1));
    expectEdges({3, 2, 9, 8}, r);
    // Moves the top left corner to the point and keeps the size of 6 by 6.
    r.moveTo(UPoint(100, 200));
    expectEdges({100, 200, 106, 206}, r);
    r.Empty();
    expectEdges({0, 0, 0, 0}, r);
}

TEST(UPointAndUSize, ArithmeticAndComparison) {
    UPoint p(7, -9);
    p /= 2;
    EXPECT_EQ(UPoint(3, -4), p);  // truncation towards zero
    // Division by zero leaves the value as it was instead of faulting; USize does the same below.
    p /= 0;
    EXPECT_EQ(UPoint(3, -4), p);
    p *= 3;
    EXPECT_EQ(UPoint(9, -12), p);
    // A size scales each axis by itself: 9 * 2 and -12 * 3.
    p *= USize(2, 3);
    EXPECT_EQ(UPoint(18, -36), p);
    EXPECT_EQ(UPoint(19, -34), p + UPoint(1, 2));
    EXPECT_EQ(UPoint(17, -38), p - UPoint(1, 2));
    p += UPoint(2, 36);
    p -= UPoint(20, 0);
    EXPECT_EQ(UPoint(0, 0), p);
    EXPECT_FALSE(UPoint(1, 2) != UPoint(1, 2));
    EXPECT_TRUE(UPoint(1, 2) != UPoint(1, 3));

    USize s(3, 4);
    EXPECT_TRUE(USize(3, 4) != USize(3, 5));
    EXPECT_FALSE(USize(3, 4) != s);
    // A single integer is added to both width and height.
    s += 1;
    EXPECT_EQ(USize(4, 5), s);
    s += USize(1, 1);
    s -= USize(3, 0);
    EXPECT_EQ(USize(2, 6), s);
    s *= 3;
    s /= 2;
    EXPECT_EQ(USize(3, 9), s);
    s /= 0;
    EXPECT_EQ(USize(3, 9), s);
    // Assignment from a point takes x as the width and y as the height.
    s = UPoint(11, 12);
    EXPECT_EQ(USize(11, 12), s);
}

TEST(Ratio, ConstructionKeepsTheDenominatorNonNegative) {
    EXPECT_EQ(1, Ratio().numerator());
    EXPECT_EQ(1, Ratio().denominator());
    EXPECT_EQ(Ratio(5, 1), Ratio(5));
    Ratio r(3, -4);
    // A negative denominator passes its sign to the numerator; two negative signs cancel.
    EXPECT_EQ(-3, r.numerator());
    EXPECT_EQ(4, r.denominator());
    EXPECT_EQ(Ratio(3, 4), Ratio(-3, -4));
    // Equality compares the stored terms, not the value, so the tests below can tell 2/4 from 1/2.
    EXPECT_NE(Ratio(1, 2), Ratio(2, 4));
}

TEST(Ratio, RoundsThreeWays) {
    // The results are, in order: nearest with halves away from zero, towards minus infinity, and
    // nearest with halves towards zero. -3/2 shows all the difference with -2, -2, -1. A zero
    // denominator gives 0 in each, and the INT_MIN and INT_MAX rows demand that no intermediate
    // step overflows.
    struct Case {
        int n, d;
        int round, down, halvesToZero;
    } cases[] = {
        {3, 2, 2, 1, 1},    {-3, 2, -2, -2, -1}, {7, 4, 2, 1, 2},    {-7, 4, -2, -2, -2},
        {5, 4, 1, 1, 1},    {-5, 4, -1, -2, -1}, {4, 2, 2, 2, 2},    {-4, 2, -2, -2, -2},
        {1, 3, 0, 0, 0},    {-1, 3, 0, -1, 0},   {2, 3, 1, 0, 1},    {-2, 3, -1, -1, -1},
        {0, 5, 0, 0, 0},    {9, 0, 0, 0, 0},     {-9, 0, 0, 0, 0},   {5, 2, 3, 2, 2},
        {-5, 2, -3, -3, -2}, {INT_MIN, 1, INT_MIN, INT_MIN, INT_MIN}, {INT_MAX, 2, 1073741824, 1073741823, 1073741823},
    };
    for (const Case& c : cases) {
        Ratio r(c.n, c.d);
        EXPECT_EQ(c.round, r.round()) << c.n << "/" << c.d;
        EXPECT_EQ(c.down, r.roundDown()) << c.n << "/" << c.d;
        EXPECT_EQ(c.halvesToZero, r.roundWithHalvesRoundingToZero()) << c.n << "/" << c.d;
    }
}

TEST(Ratio, SimplifyAndCommonFactor) {
    // n/d goes in and sn/sd is expected back. 6/8 has the factor 2 and becomes 3/4, 0/5 becomes
    // 0/1 and 10/0 becomes 1/0. -2/4 is expected to stay as it is, while -6/8 becomes -3/4.
    struct Case {
        int n, d, sn, sd;
    } cases[] = {
        {6, 8, 3, 4}, {-2, 4, -2, 4}, {3, 4, 3, 4}, {0, 5, 0, 1}, {10, 0, 1, 0}, {-6, 8, -3, 4}, {6, -8, -3, 4},
    };
    for (const Case& c : cases) {
        Ratio r(c.n, c.d);
        Ratio s = r.simplify();
        EXPECT_EQ(Ratio(c.sn, c.sd), s) << c.n << "/" << c.d;
        // simplify() changes the object itself as well as returning the result.
        EXPECT_EQ(s, r);
    }
    EXPECT_EQ(6, greatest_common_factor(12, 18));
    // The factor may be negative, so callers cannot take its sign for granted.
    EXPECT_EQ(-2, greatest_common_factor(4, -2));
    EXPECT_EQ(5, greatest_common_factor(0, 5));
    EXPECT_EQ(7, greatest_common_factor(7, 0));
    // INT_MIN % -1 overflows in C++ and traps on some processors, so this pair must be answered
    // without that operation.
    EXPECT_EQ(-1, greatest_common_factor(INT_MIN, -1));
}

TEST(Ratio, Arithmetic) {
    EXPECT_EQ(Ratio(5, 6), Ratio(1, 2) + Ratio(1, 3));
    // Results are not reduced, and equal denominators are kept: 1/4 + 1/4 is 2/4, neither 8/16 nor
    // 1/2.
    EXPECT_EQ(Ratio(2, 4), Ratio(1, 4) + Ratio(1, 4));
    EXPECT_EQ(Ratio(1, 6), Ratio(1, 2) - Ratio(1, 3));
    EXPECT_EQ(Ratio(3, 8), Ratio(1, 2) * Ratio(3, 4));
    // Multiplying crosswise gives 4/-6, and the sign then moves up to the numerator.
    EXPECT_EQ(Ratio(-4, 6), Ratio(1, 2) / Ratio(-3, 4));
    EXPECT_EQ(Ratio(4, -3), Ratio(-3, 4).reciprocal());
    EXPECT_EQ(-4, Ratio(-3, 4).reciprocal().numerator());
    EXPECT_EQ(Ratio(-1, 2), -Ratio(1, 2));
    EXPECT_EQ(Ratio(15, 4), 5 * Ratio(3, 4));
    EXPECT_EQ(Ratio(15, 4), Ratio(3, 4) * 5);
    EXPECT_EQ(Ratio(-20, 3), 5 / Ratio(-3, 4));
    EXPECT_EQ(Ratio(-3, 8), Ratio(3, 4) / -2);
    // Dividing by the integer 0 gives 0/1, not a fraction with a zero denominator.
    EXPECT_EQ(Ratio(0, 1), Ratio(3, 4) / 0);

    Ratio r(1, 2);
    // The unreduced terms carry on from line to line: 2/2, 6/10, 6/20, 5/20.
    r += Ratio(1, 2);
    EXPECT_EQ(Ratio(2, 2), r);
    r *= Ratio(3, 5);
    EXPECT_EQ(Ratio(6, 10), r);
    r /= Ratio(2, 1);
    EXPECT_EQ(Ratio(6, 20), r);
    r -= Ratio(1, 20);
    EXPECT_EQ(Ratio(5, 20), r);

    // Scaling a 720-wide picture to 16:9 on a 4:3 screen.
    EXPECT_EQ(540, (720 * Ratio(3, 4)).round());
    // Zero denominators give no defined result but must not fault.
    Ratio undefined = Ratio(1, 0) + Ratio(2, 0);
    EXPECT_EQ(0, undefined.round());
    EXPECT_EQ(0, (3 / Ratio(0, 4)).round());
}

TEST(USwap, ExchangesValuesAndBlocks) {
    int a = 1, b = 2;
    USwap(a, b);
    EXPECT_EQ(2, a);
    EXPECT_EQ(1, b);
    unsigned long ul1 = 5, ul2 = 6;
    USwap(ul1, ul2);
    EXPECT_EQ(6ul, ul1);
    char c1 = 'x', c2 = 'y';
    USwap(c1, c2);
    EXPECT_EQ('y', c1);
    char text1[] = "one", text2[] = "two";
    char* p = text1;
    char* q = text2;
    // Exchanges the pointers only; the two texts stay where they are.
    USwap(p, q);
    EXPECT_EQ(text2, p);
    EXPECT_EQ(text1, q);

    unsigned char x[4] = {1, 2, 3, 4}, y[4] = {9, 8, 7, 6};
    // With a count, the blocks' contents are exchanged byte by byte; the fourth byte of each lies
    // beyond the count and must stay.
    USwap(x, y, 3);
    const unsigned char ex[4] = {9, 8, 7, 4}, ey[4] = {1, 2, 3, 6};
    EXPECT_EQ(0, memcmp(ex, x, 4));
    EXPECT_EQ(0, memcmp(ey, y, 4));
    USwap(x, y, 0);
    // A negative count has to do nothing; taken as an unsigned length it would run far beyond the
    // arrays.
    USwap(x, y, -3);
    EXPECT_EQ(0, memcmp(ex, x, 4));
}

}  // namespace

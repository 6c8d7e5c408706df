// Clipping of a blit's destination and source rectangles together, scaled pairs included.
#include "hal/zaze/Scissors.h"

#include <gtest/gtest.h>

namespace {

// Tests the clipping that comes before a blit, using rectangles alone. A Scissors object holds the
// bounds of one surface; clipping a pair cuts the destination and the source together, so that a
// cut on one side is carried over to the other in proportion to their sizes. The single-rectangle
// form returns the clipped area instead of changing its argument.
URect rect(int x, int y, int w, int h) { return URect(UPoint(x, y), USize(w, h)); }

TEST(ZazeScissors, PairsAreClippedTogetherAndScaledByTheirSizes) {
    struct Case {
        const char* what;
        URect destinationScissors, sourceScissors;
        URect destination, source;
        bool result;
        // When nothing is left to draw, the result is false and both rectangles come back empty.
        URect expectedDestination, expectedSource;
    } cases[] = {
        {"inside", rect(0, 0, 100, 100), rect(0, 0, 50, 50), rect(10, 10, 20, 20), rect(5, 5, 20, 20), true,
         rect(10, 10, 20, 20), rect(5, 5, 20, 20)},
        {"partly off the destination's left and bottom", rect(0, 0, 100, 100), rect(0, 0, 50, 50), rect(-10, 90, 30, 20),
         rect(0, 0, 30, 20), true, rect(0, 90, 20, 10), rect(10, 0, 20, 10)},
        {"scaled 100 to 200, 20 cut on the destination's left", rect(0, 0, 500, 500), rect(0, 0, 500, 500),
         rect(-20, 0, 200, 200), rect(0, 0, 100, 100), true, rect(0, 0, 180, 200), rect(10, 0, 90, 100)},
        {"scaled, a cut of half a source pixel rounds toward zero", rect(0, 0, 500, 500), rect(0, 0, 500, 500),
         rect(-1, 0, 200, 200), rect(0, 0, 100, 100), true, rect(0, 0, 199, 200), rect(0, 0, 100, 100)},
        {"source partly off its surface", rect(0, 0, 100, 100), rect(0, 0, 50, 50), rect(0, 0, 30, 30), rect(40, 40, 30, 30),
         true, rect(0, 0, 10, 10), rect(40, 40, 10, 10)},
        {"destination outside", rect(0, 0, 100, 100), rect(0, 0, 50, 50), rect(200, 0, 10, 10), rect(0, 0, 10, 10), false,
         URect(), URect()},
        {"empty source", rect(0, 0, 100, 100), rect(0, 0, 50, 50), rect(0, 0, 10, 10), URect(), false, URect(), URect()},
    };
    for (const Case& c : cases) {
        // clip() changes both rectangles in place, so it gets copies. In the scaled case, 20 of
        // 200 destination pixels are cut, which is 20 * 100 / 200 = 10 source pixels, leaving 90.
        // A cut of 1 gives 100 / 200 = 0, and the source keeps its full width.
        URect destination = c.destination, source = c.source;
        zaze::Scissors scissors(c.destinationScissors);
        EXPECT_EQ(c.result, scissors.clip(destination, zaze::Scissors(c.sourceScissors), source)) << c.what;
        EXPECT_TRUE(destination == c.expectedDestination) << c.what << ": " << destination.left << "," << destination.top << " "
                                                          << destination.Width() << "x" << destination.Height();
        EXPECT_TRUE(source == c.expectedSource) << c.what << ": " << source.left << "," << source.top << " " << source.Width()
                                                << "x" << source.Height();
    }
}

TEST(ZazeScissors, ClipOfNoRectangleIsTheScissors) {
    zaze::Scissors scissors(40, 30);
    EXPECT_TRUE(scissors.clip(nullptr) == rect(0, 0, 40, 30));
    // The rectangle would end at (50, 40), beyond the 40 by 30 bounds, so 10 by 10 pixels remain.
    URect partly = rect(30, 20, 20, 20);
    EXPECT_TRUE(scissors.clip(&partly) == rect(30, 20, 10, 10));
}

}  // namespace

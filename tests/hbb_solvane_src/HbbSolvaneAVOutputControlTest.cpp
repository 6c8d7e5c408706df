// The A/V output control: the 5:4 box fitted into the window asked for, a window without width
// refused, the count of A/V resource holders.
#include "hbb_solvane_src/HbbSolvaneAVOutputControl.h"

#include "tests/app/PreferencesControl.h"

#include <gtest/gtest.h>

namespace hbbavoutputtest {

TEST(HbbSolvaneAVOutputControlTest, TheWindowBecomesTheCentredFiveByFourBox) {
    struct Case {
        HBB_DisplayWindow window;
        int left, top, width, height;
    };
    const Case cases[] = {
        {{0, 0, 720, 576}, 0, 0, 720, 576},       // already 5:4
        {{0, 0, 1280, 576}, 280, 0, 720, 576},    // too wide
        {{100, 100, 360, 400}, 100, 156, 360, 288},  // too tall
        {{10, 20, 100, 10}, 55, 21, 10, 8},         // too wide, to a multiple of 4 high
        {{0, 0, 0, 100}, 0, 50, 0, 0},              // no width: nothing
    };
    for (const Case& c : cases) {
        const IVRARect box = HbbSolvaneAVOutputControl::fitFiveByFour(c.window);
        EXPECT_EQ(c.left, box.topLeft().x) << c.window.width << "x" << c.window.height;
        EXPECT_EQ(c.top, box.topLeft().y) << c.window.width << "x" << c.window.height;
        EXPECT_EQ(c.width, box.width()) << c.window.width << "x" << c.window.height;
        EXPECT_EQ(c.height, box.height()) << c.window.width << "x" << c.window.height;
    }
}

TEST(HbbSolvaneAVOutputControlTest, AWindowWithoutWidthIsRefusedAndTheLastReleaseLeavesTheCountAtNought) {
    apptest::PreferencesControl control;
    HbbSolvaneAVOutputControl output(control.facade);
    ASSERT_TRUE(output.initialise());
    EXPECT_FALSE(output.setVideoPosition(HBB_DisplayWindow{0, 0, 0, 576}));
    output.allocateAvResources();
    output.allocateAvResources();
    output.releaseAvResources();
    EXPECT_EQ(1u, output.resourceCount());
    output.releaseAvResources();
    output.releaseAvResources();
    EXPECT_EQ(0u, output.resourceCount());
}

}  // namespace hbbavoutputtest

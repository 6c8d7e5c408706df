// The A/V output control: the 5:4 box fitted into the window asked for, scaling on for a full
// screen and off for a smaller box, a window without width refused, the count of A/V resource
// holders and full screen once the last has gone.
#include "hbb_solvane_src/HbbSolvaneAVOutputControl.h"

#include "ivra/ControlTaskCollaborators.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRAControlTask.h"
#include "tests/app/PreferencesControl.h"
#include "tests/ivra/RecordingUiAppClient.h"
#include "tests/support/NullSetTop.h"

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

// The output control over the control task with a UI application that records the window and
// the scaling set.
struct RecordedOutput {
    RecordedOutput() : task(setTop, collaborators()), facade(task), output(facade) {}
    ControlTaskCollaborators collaborators() {
        ControlTaskCollaborators c;
        c.uiAppClient = &ui;
        return c;
    }
    ivratest::RecordingUi ui;
    NullSetTop setTop;
    IVRAControlTask task;
    IVRAControlInterface facade;
    HbbSolvaneAVOutputControl output;
};

TEST(HbbSolvaneAVOutputControlTest, AFullScreenWindowScalesAndASmallerBoxDoesNot) {
    struct Case {
        HBB_DisplayWindow window;
        bool scaling;
        int left, top, width, height;
    };
    const Case cases[] = {
        {{0, 0, 720, 576}, true, 0, 0, 720, 576},        // full screen, unchanged
        {{0, 0, 1280, 576}, true, 280, 0, 720, 576},     // as high as the screen
        {{100, 100, 360, 400}, false, 100, 156, 360, 288},
    };
    for (const Case& c : cases) {
        RecordedOutput recorded;
        ASSERT_TRUE(recorded.output.initialise());
        recorded.ui.scaling = !c.scaling;
        EXPECT_TRUE(recorded.output.setVideoPosition(c.window)) << c.window.width << "x" << c.window.height;
        EXPECT_EQ(c.scaling, recorded.ui.scaling) << c.window.width << "x" << c.window.height;
        EXPECT_EQ(IVRARect(c.left, c.top, c.left + c.width, c.top + c.height), recorded.ui.output) << c.window.width << "x" << c.window.height;
    }
}

TEST(HbbSolvaneAVOutputControlTest, AReleaseAtACountOfNoughtStillSetsFullScreen) {
    RecordedOutput recorded;
    ASSERT_TRUE(recorded.output.initialise());
    ASSERT_TRUE(recorded.output.setVideoPosition(HBB_DisplayWindow{100, 100, 360, 400}));
    ASSERT_FALSE(recorded.ui.scaling);
    recorded.output.releaseAvResources();
    EXPECT_EQ(0u, recorded.output.resourceCount());
    EXPECT_EQ(IVRARect(0, 0, 720, 576), recorded.ui.output);
    EXPECT_TRUE(recorded.ui.scaling);

    // With two holders the first release leaves the window; the last sets full screen.
    ASSERT_TRUE(recorded.output.setVideoPosition(HBB_DisplayWindow{100, 100, 360, 400}));
    recorded.output.allocateAvResources();
    recorded.output.allocateAvResources();
    recorded.output.releaseAvResources();
    EXPECT_EQ(IVRARect(100, 156, 460, 444), recorded.ui.output);
    recorded.output.releaseAvResources();
    EXPECT_EQ(IVRARect(0, 0, 720, 576), recorded.ui.output);
}

}  // namespace hbbavoutputtest

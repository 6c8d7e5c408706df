// The display settings of a video output: the values it starts with, setters that report a change,
// the video position pair, and the shift of the picture in steps.
#include "slx/av/ApplicationDisplaySettings.h"

#include <gtest/gtest.h>

namespace {

// Each test gets its own freshly initialised settings object, so no value carries over between
// tests. A failed assertion in SetUp keeps the test body from running on uninitialised settings.
class ApplicationDisplaySettingsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(settings.initialise()); }
    ApplicationDisplaySettings settings;
};

TEST_F(ApplicationDisplaySettingsTest, StartValues) {
    int width = 0, height = 0;
    settings.getScreenSize(width, height);
    EXPECT_EQ(720, width);
    EXPECT_EQ(576, height);
    EXPECT_EQ(0u, settings.getTVAspectRatio());
    EXPECT_EQ(0u, settings.getVideoDisplayFormat());
    EXPECT_EQ(3u, settings.getVideoConversionScheme());
    EXPECT_TRUE(settings.getVideoScalingEnabled());
    EXPECT_TRUE(settings.getAFDEnabled());
    EXPECT_TRUE(settings.getVideoDecoderConversionAndSignalling() == VideoDecoderConversionAndSignalling(0, 8, 12));
    EXPECT_FALSE(settings.getDisplayScaling());
    EXPECT_EQ(0u, settings.getDisplayScalingMode());
    // Both windows begin as ones, a value the getter must not return, so a getter that wrote
    // nothing would fail the comparisons below.
    ZAZ_DisplayWindow input = {1, 1, 1, 1}, output = {1, 1, 1, 1};
    settings.getVideoPosition(input, output);
    EXPECT_TRUE(sameWindow(input, ZAZ_DisplayWindow{0, 0, 720, 576}));
    EXPECT_TRUE(sameWindow(output, ZAZ_DisplayWindow{0, 0, 720, 576}));
    unsigned nativeWidth = 0, nativeHeight = 0;
    settings.getNativeResolution(nativeWidth, nativeHeight);
    EXPECT_EQ(720u, nativeWidth);
    EXPECT_EQ(576u, nativeHeight);
    EXPECT_EQ(1u, settings.getTVZoomMode());
    EXPECT_EQ(5u, settings.getTVDefaultZoomMode());
    EXPECT_EQ(15, settings.getMaxWindowShiftSteps());
    EXPECT_EQ(0, settings.getCurrentVerticalShiftSteps());
    EXPECT_EQ(0, settings.getCurrentHorizontalShiftSteps());
}

// Each setter: the same value reports no change, another value a change and is kept.
TEST_F(ApplicationDisplaySettingsTest, SettersReportAChangeOnlyForANewValue) {
    // The lambdas capture nothing, which lets them convert to plain function pointers. In each row
    // false sends the start value and true a different one, so a changed start value has to be
    // changed in its row too.
    struct Case {
        const char* what;
        bool (*set)(ApplicationDisplaySettings&, bool other);
        bool (*holdsOther)(ApplicationDisplaySettings&);
    } cases[] = {
        {"TV aspect ratio", [](ApplicationDisplaySettings& s, bool o) { return s.setTVAspectRatio(o ? 1 : 0); },
         [](ApplicationDisplaySettings& s) { return s.getTVAspectRatio() == 1; }},
        {"screen size", [](ApplicationDisplaySettings& s, bool o) { return s.setScreenSize(720, o ? 480 : 576); },
         [](ApplicationDisplaySettings& s) {
             int w, h;
             s.getScreenSize(w, h);
             return h == 480;
         }},
        {"display format", [](ApplicationDisplaySettings& s, bool o) { return s.setVideoDisplayFormat(o ? 2 : 0); },
         [](ApplicationDisplaySettings& s) { return s.getVideoDisplayFormat() == 2; }},
        {"conversion", [](ApplicationDisplaySettings& s, bool o) { return s.setVideoConversionScheme(o ? 1 : 3); },
         [](ApplicationDisplaySettings& s) { return s.getVideoConversionScheme() == 1; }},
        {"AFD", [](ApplicationDisplaySettings& s, bool o) { return s.setAFDEnabled(!o); },
         [](ApplicationDisplaySettings& s) { return !s.getAFDEnabled(); }},
        {"conversion and signalling",
         [](ApplicationDisplaySettings& s, bool o) {
             // Only the third number differs, 6 against 12, so a comparison that looked at just
             // the first two would report no change and fail the row.
             return s.setVideoDecoderConversionAndSignalling(VideoDecoderConversionAndSignalling(0, 8, o ? 6 : 12));
         },
         [](ApplicationDisplaySettings& s) { return s.getVideoDecoderConversionAndSignalling().scartAspectRatio == 6; }},
        {"display scaling mode", [](ApplicationDisplaySettings& s, bool o) { return s.setDisplayScalingMode(o ? 4 : 0); },
         [](ApplicationDisplaySettings& s) { return s.getDisplayScalingMode() == 4; }},
        {"display scaling", [](ApplicationDisplaySettings& s, bool o) { return s.setDisplayScaling(o); },
         [](ApplicationDisplaySettings& s) { return s.getDisplayScaling(); }},
        {"zoom mode", [](ApplicationDisplaySettings& s, bool o) { return s.setTVZoomMode(o ? 3 : 1); },
         [](ApplicationDisplaySettings& s) { return s.getTVZoomMode() == 3; }},
        {"default zoom mode", [](ApplicationDisplaySettings& s, bool o) { return s.setTVDefaultZoomMode(o ? 2 : 5); },
         [](ApplicationDisplaySettings& s) { return s.getTVDefaultZoomMode() == 2; }},
    };
    // All rows share one settings object. That works because each row's first call expects its own
    // value still to be the start value, so no row may alter what a later row sets.
    for (const Case& c : cases) {
        EXPECT_FALSE(c.set(settings, false)) << c.what;
        EXPECT_TRUE(c.set(settings, true)) << c.what;
        EXPECT_TRUE(c.holdsOther(settings)) << c.what;
        // Repeating the new value must report nothing, which shows that the setter compares with
        // the stored value and not with the start value.
        EXPECT_FALSE(c.set(settings, true)) << c.what;
    }
}

TEST_F(ApplicationDisplaySettingsTest, VideoPositionComparesAllEightNumbers) {
    const ZAZ_DisplayWindow full = {0, 0, 720, 576};
    // The start position is already full screen for both windows, so this counts as no change.
    EXPECT_FALSE(settings.setVideoPosition(full, full));
    const ZAZ_DisplayWindow quarter = {360, 0, 360, 288};
    EXPECT_TRUE(settings.setVideoPosition(full, quarter));
    EXPECT_FALSE(settings.setVideoPosition(full, quarter));  // the same two windows again
    // Every turn alters one number by one and leaves the other seven equal to the stored pair.
    // With i = 4 the output x becomes 361 against a stored 360; a comparison that skipped that
    // field would return false here.
    for (int i = 0; i < 8; ++i) {
        ZAZ_DisplayWindow windows[2] = {full, quarter};
        // The pointers lead into this turn's own copies, so full and quarter stay intact for the
        // next turn.
        int* numbers[8] = {&windows[0].x, &windows[0].y, &windows[0].width, &windows[0].height,
                           &windows[1].x, &windows[1].y, &windows[1].width, &windows[1].height};
        *numbers[i] += 1;
        EXPECT_TRUE(settings.setVideoPosition(windows[0], windows[1])) << i;
        // Storing the original pair again is itself a change, and it makes the next turn differ in
        // a single number once more.
        EXPECT_TRUE(settings.setVideoPosition(full, quarter)) << i;
    }
    ZAZ_DisplayWindow input, output;
    settings.getVideoPosition(input, output);
    EXPECT_TRUE(sameWindow(quarter, output));
    settings.setNativeResolution(1920, 1080);
    unsigned w = 0, h = 0;
    settings.getNativeResolution(w, h);
    EXPECT_EQ(1920u, w);
    EXPECT_EQ(1080u, h);
}

TEST_F(ApplicationDisplaySettingsTest, WindowShiftStaysWithinTheMaximum) {
    // Fifteen steps lead from 0 to the starting maximum of 15, and the sixteenth is refused
    // without moving the count.
    for (int i = 0; i < 15; ++i) EXPECT_TRUE(settings.setWindowUpDown(true)) << i;
    EXPECT_FALSE(settings.setWindowUpDown(true));
    EXPECT_EQ(15, settings.getCurrentVerticalShiftSteps());
    // From 15 down to -15 takes 30 steps: the maximum bounds both directions, and zero is an
    // ordinary position on the way.
    for (int i = 0; i < 30; ++i) EXPECT_TRUE(settings.setWindowUpDown(false)) << i;
    EXPECT_FALSE(settings.setWindowUpDown(false));
    EXPECT_EQ(-15, settings.getCurrentVerticalShiftSteps());
    // The horizontal count is separate: after all the vertical steps it still stands at 0, so one
    // step gives -1.
    EXPECT_TRUE(settings.setWindowRightLeft(false));
    EXPECT_EQ(-1, settings.getCurrentHorizontalShiftSteps());
    // The limit applies to the size of the shift, so -5 is refused under a maximum of 4. A maximum
    // of -3 is stored as 0, which leaves 0 as the only accepted shift.
    struct Case {
        int maximum;
        int steps;
        bool accepted;
    } cases[] = {{15, 15, true}, {15, -15, true}, {15, 16, false}, {4, -5, false}, {4, 4, true}, {-3, 1, false}, {-3, 0, true}};
    // Steps carry over from row to row. Every accepted row asks for a value other than the one
    // held, for example 4 after -15, so the expected results don't depend on how an unchanged
    // value is answered.
    for (const Case& c : cases) {
        settings.setMaxWindowShiftSteps(c.maximum);
        EXPECT_EQ(c.maximum > 0 ? c.maximum : 0, settings.getMaxWindowShiftSteps());
        EXPECT_EQ(c.accepted, settings.setVerticalShiftSteps(c.steps)) << c.maximum << " " << c.steps;
        EXPECT_EQ(c.accepted, settings.setHorizontalShiftSteps(c.steps)) << c.maximum << " " << c.steps;
    }
    // A lower maximum leaves the steps as they are.
    settings.setMaxWindowShiftSteps(15);
    // The 10 has to be stored while the maximum is still 15; under a maximum of 2 it would be
    // refused.
    settings.setVerticalShiftSteps(10);
    settings.setMaxWindowShiftSteps(2);
    EXPECT_EQ(10, settings.getCurrentVerticalShiftSteps());
    // Although 10 already lies beyond the new maximum, it is not pulled back to 2; only a further
    // step outwards is refused.
    EXPECT_FALSE(settings.setWindowUpDown(true));
    settings.resetShiftSteps();
    EXPECT_EQ(0, settings.getCurrentVerticalShiftSteps());
    EXPECT_EQ(0, settings.getCurrentHorizontalShiftSteps());
}

}  // namespace

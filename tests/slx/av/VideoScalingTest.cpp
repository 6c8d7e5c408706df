// Video scaling: the window arithmetic, the ETR 154 upsampling, the DFC, AFD, display scaling and
// active-region tables row by row, the frame upscaler and the MHEG customiser, and the policy
// combining them over a stand-in porting-layer video interface.
#include "slx/av/AfdVideoScalingPolicy.h"
#include "slx/av/ApplicationDisplaySettings.h"
#include "slx/av/MHEGScalingHelper.h"
#include "slx/av/VideoFrameUpscaler.h"
#include "slx/av/VideoScalingManager.h"
#include "slx/av/VideoScalingPolicy.h"
#include "tests/slx/av/FakeZazVideoIF.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace videoscalingtest {

namespace {

// The text helpers turn windows and signalling into strings, so one EXPECT_EQ compares all the
// numbers and a failure prints them readably. A window reads "x,y,width,height".
std::string text(const ZAZ_DisplayWindow& w) {
    return std::to_string(w.x) + "," + std::to_string(w.y) + "," + std::to_string(w.width) + "," + std::to_string(w.height);
}
// Input window first, then output: "0,72,720,432>0,0,720,576" takes the middle 432 lines and fills
// the whole output with them.
std::string text(const VideoWindowPair& p) { return text(p.inputWindow()) + ">" + text(p.outputWindow()); }
// The order is DFC, WSS code, SCART code, so "3/7/6" is DFC 3 with WSS 7 and SCART 6. The AFD
// table below uses the same form.
std::string text(const VideoDecoderConversionAndSignalling& s) {
    return std::to_string(s.dfc) + "/" + std::to_string(s.wssAspectRatio) + "/" + std::to_string(s.scartAspectRatio);
}

// The two cases fix the rule from both sides: truncation would fail the second, and rounding
// halves up would fail the first.
TEST(VideoWindowPairTest, RoundingIsToNearestWithHalvesTowardsZero) {
    VideoWindowPair p(0, 0, 2, 2, 0, 0, 5, 5);
    int x = 1, y = 1;
    p.scalePoint(&x, &y);  // 2.5 rounds to 2
    EXPECT_EQ(2, x);
    VideoWindowPair q(0, 0, 3, 3, 0, 0, 8, 8);
    x = 1;
    q.scalePoint(&x, &y);  // 2.67 rounds to 3
    EXPECT_EQ(3, x);
}

TEST(VideoWindowPairTest, MergingComposesAxisByAxisAndCollapsesWithoutOverlap) {
    VideoWindowPair a(0, 0, 720, 576, 0, 0, 720, 576);
    // The output of the first pair and the input of the second share one space. There 0..720 and
    // 360..720 overlap in 360..720, which traces back to the right half of the source and forward
    // to the whole 1920 x 1080 output.
    VideoWindowPair b(360, 0, 360, 576, 0, 0, 1920, 1080);
    VideoWindowPair r;
    r.mergeScalings(a, b);
    EXPECT_EQ("360,0,360,576>0,0,1920,1080", text(r));

    VideoWindowPair left(0, 0, 100, 100, 0, 0, 100, 100);
    VideoWindowPair right(200, 0, 100, 100, 0, 0, 100, 100);
    // The first pair's output ends at 100 and the second's input starts at 200, so nothing of the
    // picture survives both steps.
    r.mergeScalings(left, right);
    EXPECT_TRUE(r.isEmpty());

    // The object itself as an argument.
    VideoWindowPair self(0, 0, 720, 576, 0, 0, 1440, 1152);
    // The result overwrites an argument here, so the merge must not lose the old windows before it
    // has used them. Doubling and then halving gives the identity.
    self.mergeScalings(self, VideoWindowPair(0, 0, 1440, 1152, 0, 0, 720, 576));
    EXPECT_EQ("0,0,720,576>0,0,720,576", text(self));
}

TEST(VideoWindowPairTest, NormalisingClipsTheOutputAndShrinksTheInput) {
    // The picture is stretched by 900 / 720 = 1.25 and hangs over by 90 output pixels on each
    // side. Cutting those off costs 90 / 1.25 = 72 input pixels per side, which leaves 576 from x
    // = 72.
    VideoWindowPair p(0, 0, 720, 576, -90, 0, 900, 576);
    p.normaliseOutputWindow(720, 576);
    EXPECT_EQ("72,0,576,576>0,0,720,576", text(p));
    // Clipping must not move the picture: input x = 72 lay at 72 * 1.25 - 90 = 0 before, and still
    // does.
    int x = 72, y = 288;
    p.scalePoint(&x, &y);
    EXPECT_EQ(0, x);
    EXPECT_EQ(288, y);
}

TEST(VideoScalingManagerTest, DfcTableOnTheFullFrame) {
    // Indexed by DFC. Entries either crop the input, shrink the output or do both: DFC 5 keeps the
    // whole picture in 576 * 3/4 = 432 lines with 72 blank above and below, while DFC 4 crops 45
    // pixels from each side and puts the rest into 494 lines starting at 41.
    const char* expected[11] = {
        "0,0,720,576>0,0,720,576",  "90,72,540,432>0,0,720,576", "45,36,630,504>0,0,720,576", "0,72,720,432>0,0,720,576",
        "45,0,630,576>0,41,720,494", "0,0,720,576>0,72,720,432", "90,0,540,576>0,0,720,576", "0,0,720,576>90,0,540,576",
        "0,0,720,576>0,41,720,494", "0,0,720,576>0,56,720,463", "0,0,720,576>0,114,720,348",
    };
    for (unsigned dfc = 0; dfc <= 10; ++dfc) {
        // A fresh full-frame pair for each DFC, so that one conversion doesn't build on the one
        // before.
        VideoWindowPair pair(720, 576, 720, 576);
        VideoScalingManager::getDFCWindows(dfc, pair);
        EXPECT_EQ(expected[dfc], text(pair)) << "DFC " << dfc;
    }
}

TEST(VideoScalingManagerTest, Etr154WindowsBySize) {
    // The frame is the nominal picture that the upsampled video is placed in, and the output
    // window is given in its pixels. 352 wide doubles to 704, centred with 8 pixels on each side;
    // 544 wide times 4/3 gives 725, wider than the 720 frame, hence the negative x of -2. 1088
    // coded lines are cropped to 1080, and an unknown size of 0 x 0 falls back to the full 720 x
    // 576.
    struct Case {
        unsigned w, h;
        const char* frame;
        const char* pair;
    } cases[] = {
        {352, 576, "0,0,720,576", "0,0,352,576>8,0,704,576"},
        {544, 576, "0,0,720,576", "0,0,544,576>-2,0,725,576"},
        {720, 576, "0,0,720,576", "0,0,720,576>0,0,720,576"},
        {176, 144, "0,0,720,576", "0,0,176,144>8,0,704,576"},
        {480, 288, "0,0,720,576", "0,0,480,576>0,0,720,576"},
        {1280, 720, "0,0,1280,720", "0,0,1280,720>0,0,1280,720"},
        {960, 720, "0,0,1280,720", "0,0,960,720>0,0,1280,720"},
        {1440, 1080, "0,0,1920,1080", "0,0,1440,1080>0,0,1920,1080"},
        {1920, 1088, "0,0,1920,1080", "0,0,1920,1080>0,0,1920,1080"},
        {0, 0, "0,0,720,576", "0,0,720,576>0,0,720,576"},
    };
    for (const Case& c : cases) {
        VideoWindowPair pair;
        ZAZ_DisplayWindow frame;
        VideoScalingManager::getETR154Windows(c.w, c.h, &pair, &frame);
        EXPECT_EQ(c.frame, text(frame)) << c.w << "x" << c.h;
        if (c.w == 480) {
            // 480 wide goes to 3/2, 288 lines to twice.
            EXPECT_EQ("0,0,480,288>0,0,720,576", text(pair));
        } else {
            EXPECT_EQ(c.pair, text(pair)) << c.w << "x" << c.h;
        }
    }
    // Either result may be declined with a null pointer; this passes if the call returns.
    VideoScalingManager::getETR154Windows(720, 576, nullptr, nullptr);
}

TEST(AfdVideoScalingPolicyTest, TableRowByRow) {
    // Columns: AFD none, 0 .. 15.
    struct Row {
        // 0 is a 4:3 set and 1 a 16:9 set, here and in the tests below.
        TVAspectRatio tv;
        ZAZ_VideoAspectRatio video;
        // Varied just for 16:9 video on a 4:3 set, where the choice between letterbox and cropping
        // arises; the remaining rows use 0.
        VideoConversion conversion;
        const char* cells[17];
    } rows[] = {
        {1, ZAZ_VIDEO_ASPECT_4_3, 0, {"0/8/12", "0/8/12", "0/8/12", "0/4/12", "0/2/12", "0/13/12", "0/8/12", "0/8/12", "0/8/12", "0/8/12", "0/8/12", "3/7/6", "0/1/12", "0/8/12", "0/14/12", "3/7/6", "3/7/6"}},
        {1, ZAZ_VIDEO_ASPECT_16_9, 0, {"0/7/6", "0/7/6", "0/7/6", "0/7/6", "0/7/6", "0/7/6", "0/7/6", "0/7/6", "0/7/6", "0/7/6", "6/8/12", "0/7/6", "0/7/6", "0/7/6", "6/14/12", "0/7/6", "0/7/6"}},
        {0, ZAZ_VIDEO_ASPECT_4_3, 0, {"0/8/12", "0/8/12", "0/8/12", "0/4/12", "0/2/12", "0/13/12", "0/8/12", "0/8/12", "0/8/12", "0/8/12", "0/8/12", "0/11/12", "0/1/12", "0/8/12", "0/14/12", "2/1/12", "1/8/12"}},
        {0, ZAZ_VIDEO_ASPECT_16_9, 0, {"0/8/12", "0/8/12", "0/8/12", "0/8/12", "0/8/12", "0/8/12", "0/8/12", "0/8/12", "0/8/12", "0/8/12", "0/8/12", "0/8/12", "0/8/12", "0/8/12", "0/8/12", "0/8/12", "0/8/12"}},
        {0, ZAZ_VIDEO_ASPECT_16_9, 1, {"6/8/12", "6/8/12", "6/8/12", "6/8/12", "6/8/12", "6/1/12", "6/8/12", "6/8/12", "6/8/12", "6/8/12", "6/8/12", "6/8/12", "4/1/12", "6/8/12", "6/14/12", "6/8/12", "6/8/12"}},
        {0, ZAZ_VIDEO_ASPECT_16_9, 2, {"6/8/12", "6/8/12", "6/8/12", "6/8/12", "6/8/12", "6/8/12", "6/8/12", "6/8/12", "6/8/12", "6/8/12", "6/8/12", "6/8/12", "6/8/12", "6/8/12", "6/8/12", "6/8/12", "6/8/12"}},
        {0, ZAZ_VIDEO_ASPECT_16_9, 3, {"5/11/12", "5/11/12", "5/11/12", "5/11/12", "4/1/12", "5/13/12", "5/11/12", "5/11/12", "5/11/12", "5/11/12", "6/8/12", "5/11/12", "4/1/12", "5/11/12", "6/14/12", "4/1/12", "6/8/12"}},
        {0, ZAZ_VIDEO_ASPECT_16_9, 4, {"5/11/12", "5/11/12", "5/11/12", "5/11/12", "4/1/12", "5/13/12", "5/11/12", "5/11/12", "5/11/12", "5/11/12", "6/8/12", "5/11/12", "4/1/12", "5/11/12", "6/14/12", "5/11/12", "5/11/12"}},
        {0, ZAZ_VIDEO_ASPECT_16_9, 5, {"4/1/12", "4/1/12", "4/1/12", "4/1/12", "4/1/12", "4/11/12", "4/1/12", "4/1/12", "4/1/12", "4/1/12", "6/8/12", "5/11/12", "4/1/12", "4/1/12", "6/14/12", "4/1/12", "4/1/12"}},
        {0, ZAZ_VIDEO_ASPECT_16_9, 6, {"4/1/12", "4/1/12", "4/1/12", "4/1/12", "4/1/12", "4/1/12", "4/1/12", "4/1/12", "4/1/12", "4/1/12", "6/8/12", "4/1/12", "4/1/12", "4/1/12", "6/14/12", "4/1/12", "4/1/12"}},
    };
    for (const Row& row : rows) {
        // Starts at -1 for "no AFD", so the cell index is afd + 1. AFD 10 for 4:3 video on a 16:9
        // set is cell 11 of the first row, "3/7/6".
        for (int afd = -1; afd <= 15; ++afd) {
            VideoDecoderConversionAndSignalling s;
            AfdVideoScalingPolicy::getVideoDfcAndSignalling(s, row.tv, row.conversion, row.video, static_cast<ZAZ_VideoAFD>(afd));
            EXPECT_EQ(row.cells[afd + 1], text(s)) << "TV " << row.tv << " video " << row.video << " conversion " << row.conversion << " AFD " << afd;
        }
    }
    // Square pixels and 2.21:1 count as not 16:9; a conversion on a 16:9 TV changes nothing.
    VideoDecoderConversionAndSignalling s;
    // The 4:3 row answers here: its last cell is "1/8/12", while the 16:9 row for conversion 3
    // would give "6/8/12".
    AfdVideoScalingPolicy::getVideoDfcAndSignalling(s, 0, 3, ZAZ_VIDEO_ASPECT_221_1, static_cast<ZAZ_VideoAFD>(15));
    EXPECT_EQ("1/8/12", text(s));
    AfdVideoScalingPolicy::getVideoDfcAndSignalling(s, 1, 3, ZAZ_VIDEO_ASPECT_16_9, ZAZ_VIDEO_AFD_NONE);
    EXPECT_EQ("0/7/6", text(s));
}

TEST(VideoScalingManagerTest, DisplayScalingTableAndSignalling) {
    // The columns of the results table; its rows are modes 1 to 5.
    const ZAZ_WSS_AspectRatioCode codes[7] = {1, 2, 4, 8, 11, 13, 14};
    // Each entry is an index into the two ratio arrays below, 0 meaning no scaling. Mode 2 with
    // WSS 8 gives 3, so 7/8 across and 7/6 down.
    const unsigned results[5][7] = {{3, 1, 1, 1, 2, 2, 1}, {3, 3, 3, 3, 2, 2, 3}, {2, 2, 2, 2, 2, 2, 2}, {3, 3, 2, 1, 2, 2, 3}, {0, 0, 0, 0, 2, 2, 0}};
    // Horizontal factors by result: 1 narrows the picture to 3/4, 2 keeps the width and 3 narrows
    // it to 7/8. Entry 0 is a placeholder that the check below skips.
    const Ratio h[4] = {Ratio(1, 1), Ratio(3, 4), Ratio(1, 1), Ratio(7, 8)};
    // Vertical factors by result: 1 keeps the height, 2 stretches by 4/3 and 3 by 7/6.
    const Ratio v[4] = {Ratio(1, 1), Ratio(1, 1), Ratio(4, 3), Ratio(7, 6)};
    for (unsigned mode = 1; mode <= 5; ++mode) {
        for (unsigned i = 0; i < 7; ++i) {
            Ratio rh, rv;
            VideoDecoderConversionAndSignalling s(0, codes[i], 12);
            bool scaled = VideoScalingManager::getDisplayScaling(rh, rv, s, mode);
            unsigned result = results[mode - 1][i];
            EXPECT_EQ(result != 0, scaled) << "mode " << mode << " WSS " << codes[i];
            if (result != 0) {
                // Numerators and denominators are compared separately, so the ratio has to come
                // out in these exact terms and an equal value in other terms would fail.
                EXPECT_TRUE(rh.numerator() == h[result].numerator() && rh.denominator() == h[result].denominator() &&
                            rv.numerator() == v[result].numerator() && rv.denominator() == v[result].denominator()) << "mode " << mode << " WSS " << codes[i];
            }
        }
    }
    Ratio rh, rv;
    // WSS 3 is not among the columns above, yet mode 3 scales it too. With WSS 7 and SCART 6, the
    // 16:9 signalling, the same mode declines.
    EXPECT_TRUE(VideoScalingManager::getDisplayScaling(rh, rv, VideoDecoderConversionAndSignalling(0, 3, 12), 3));
    EXPECT_FALSE(VideoScalingManager::getDisplayScaling(rh, rv, VideoDecoderConversionAndSignalling(0, 7, 6), 3));

    // Mode 2 with WSS 8 on 4:3 signalling: 7/8 and 7/6, and the signalling becomes 16:9.
    VideoWindowPair pair(720, 576, 720, 576);
    VideoDecoderConversionAndSignalling s(0, 8, 12);
    VideoScalingManager::getDisplayScalingWindowsAndSignalling(2, pair, s);
    EXPECT_EQ("0,41,720,494>45,0,630,576", text(pair));
    EXPECT_EQ("0/7/6", text(s));
    // 16:9 signalling is left alone; a code without a result changes only the signalling.
    VideoDecoderConversionAndSignalling wide(0, 7, 6);
    VideoWindowPair untouched(720, 576, 720, 576);
    VideoScalingManager::getDisplayScalingWindowsAndSignalling(2, untouched, wide);
    EXPECT_EQ("0/7/6", text(wide));
    VideoDecoderConversionAndSignalling none(0, 8, 12);
    // Mode 5 has result 0 for WSS 8. The pair can be reused from the call above because that call
    // left it unchanged.
    VideoScalingManager::getDisplayScalingWindowsAndSignalling(5, untouched, none);
    EXPECT_EQ("0,0,720,576>0,0,720,576", text(untouched));
    EXPECT_EQ("0/7/6", text(none));
}

// Only the vertical extent depends on the code. The values are edges, not heights: WSS 11 keeps
// 504 - 72 = 432 lines in the middle and WSS 4 the same number at the top. WSS 7 and 8 keep the
// full height.
TEST(VideoScalingManagerTest, ActiveVideoRegionByWssCode) {
    struct Case {
        ZAZ_WSS_AspectRatioCode code;
        int top, bottom;
    } cases[] = {{1, 41, 534}, {14, 41, 534}, {2, 0, 494}, {4, 0, 432}, {11, 72, 504}, {13, 125, 451}, {8, 0, 576}, {7, 0, 576}};
    for (const Case& c : cases) {
        URect r = VideoScalingManager::getActiveVideoRegion(c.code);
        EXPECT_EQ(c.top, r.top) << c.code;
        EXPECT_EQ(c.bottom, r.bottom) << c.code;
        EXPECT_EQ(0, r.left);
        EXPECT_EQ(720, r.right);
    }
}

// Fixture for the combined policy. The fake video supplies the stream's properties and the
// settings supply the user's; a test changes either and then calls calculate(). The policy is
// initialised once and still sees later changes, so it works on these very objects and not on a
// snapshot.
class PolicyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(settings.initialise());
        settings.setNativeResolution(720, 576);
        // Source and output position are both the full 720 x 576 screen, so a test that leaves
        // them alone sees just the effect of the conversion it asks for.
        settings.setVideoPosition(ZAZ_DisplayWindow{0, 0, 720, 576}, ZAZ_DisplayWindow{0, 0, 720, 576});
        settings.setAFDEnabled(true);
        ASSERT_TRUE(policy.initialise(video, settings));
    }
    // Returns the windows as text and leaves the signalling of the same calculation in the member,
    // so a test reads signalling after calling this. The arguments are the output size in pixels.
    std::string calculate(unsigned w = 720, unsigned h = 576) {
        VideoWindowPair r;
        policy.calculateScalingWindowsAndParameters(r, signalling, w, h);
        return text(r);
    }

    // The policy is declared after the video and the settings it uses, so it is destroyed before
    // them.
    FakeZazVideoIF video;
    ApplicationDisplaySettings settings;
    VideoScalingPolicy policy;
    VideoDecoderConversionAndSignalling signalling;
};

TEST_F(PolicyTest, AfdTenOnA16By9TvCropsAFourByThreeStream) {
    settings.setTVAspectRatio(1);
    video.aspect = ZAZ_VIDEO_ASPECT_4_3;
    video.afd = static_cast<ZAZ_VideoAFD>(10);
    EXPECT_EQ("0,72,720,432>0,0,720,576", calculate());
    EXPECT_EQ("3/7/6", text(signalling));
    EXPECT_TRUE(policy.fullScreenScalingWindows());
}

TEST_F(PolicyTest, LetterboxOnA4By3TvWithoutAfd) {
    settings.setTVAspectRatio(0);
    settings.setVideoConversionScheme(3);
    video.aspect = ZAZ_VIDEO_ASPECT_16_9;
    // Conversion 3 without AFD selects DFC 5, the whole picture in the middle 432 lines. The
    // signalled WSS 11 then yields the active region 72 to 504, matching the window.
    EXPECT_EQ("0,0,720,576>0,72,720,432", calculate());
    EXPECT_EQ("5/11/12", text(signalling));
    URect region = policy.getActiveVideoRegion();
    EXPECT_EQ(72, region.top);
    EXPECT_EQ(504, region.bottom);
}

TEST_F(PolicyTest, ReducedResolutionGoesThroughEtr154ToTheOutput) {
    video.width = 352;
    video.height = 576;
    // Upsampling puts 352 pixels at 8,0,704,576 in the 720 x 576 frame. Going to 1920 wide
    // multiplies by 8/3: x = 21.33 becomes 21 and the width 1877.33 becomes 1877.
    EXPECT_EQ("0,0,352,576>21,0,1877,1080", calculate(1920, 1080));
    video.source = 4;  // not broadcast: the whole picture to the whole output
    EXPECT_EQ("0,0,352,576>0,0,1920,1080", calculate(1920, 1080));
}

TEST_F(PolicyTest, DisplayScalingOnlyOnA16By9TvAndWhenMhegAllows) {
    settings.setTVAspectRatio(1);
    settings.setDisplayScalingMode(2);
    video.aspect = ZAZ_VIDEO_ASPECT_4_3;
    EXPECT_TRUE(policy.performDisplayScaling());
    // Without AFD the stream is signalled as 0/8/12, and mode 2 with WSS 8 asks for 7/8 by 7/6.
    // Once the display does the scaling, the signalling turns to 16:9.
    EXPECT_EQ("0,41,720,494>45,0,630,576", calculate());
    EXPECT_EQ("0/7/6", text(signalling));
    // The display step alone equals the total, since position and decoder conversion change
    // nothing here.
    EXPECT_EQ("0,41,720,494>45,0,630,576", text(policy.getDisplayScalingWindows()));

    MHEGScalingHelper mheg;
    ASSERT_TRUE(mheg.initialise());
    // A disabled helper permits display scaling, so without this the refusal below would not
    // occur.
    mheg.enable(true);
    DIRU_AspectRatio ratio = 0;
    DIRU_DisplayWindow full{0, 0, 720, 576};
    DIRU_DisplayWindow in43 = full, out43 = full, in169 = full, out169 = full;
    // Action 2 is the one that fixes the signalling to the scene's ratio and forbids display
    // scaling.
    DIRU_ReceiverAction action = 2;
    mheg.recalculateMhegVideoScaling(ratio, in43, out43, in169, out169, action);
    policy.attachMhegVideoScalingCustomiser(mheg);
    EXPECT_FALSE(policy.performDisplayScaling());
    EXPECT_EQ("0,0,720,576>0,0,720,576", calculate());
    EXPECT_EQ("0/8/12", text(signalling));  // the scene's 4:3 signalling whatever the AFD says
    // The helper is local to this test while the policy belongs to the fixture and outlives it, so
    // it has to be detached before the test ends. It also leaves the 4:3 set as the reason for the
    // last refusal.
    policy.detachMhegVideoScalingCustomiser();
    settings.setTVAspectRatio(0);
    EXPECT_FALSE(policy.performDisplayScaling());
}

// Whether two window pairs' texts ("x,y,w,h>x,y,w,h") differ by at most a pixel in each number:
// a window's conversion goes through the window's own size, which rounds once more.
bool withinAPixel(const std::string& expected, const std::string& actual) {
    std::vector<long> e, a;
    // Parses both texts with one loop body; comparing the pointer tells which text belongs to
    // which vector.
    for (auto* side : {&e, &a}) {
        const std::string& t = side == &e ? expected : actual;
        for (size_t at = 0; at < t.size();) {
            char* end = nullptr;
            side->push_back(std::strtol(t.c_str() + at, &end, 10));
            // strtol stops at the separator, and the extra 1 steps over the ',' or '>'. After the
            // last number this lands beyond the end of the text and finishes the loop.
            at = size_t(end - t.c_str()) + 1;
        }
    }
    // Texts with different counts of numbers don't match; the check also keeps the indexing below
    // within both vectors.
    if (e.size() != a.size()) return false;
    for (size_t i = 0; i < e.size(); ++i) {
        if (std::labs(e[i] - a[i]) > 1) return false;
    }
    return true;
}

// The picture in a window (a menu's preview on the right half of the top) gets the conversion
// the full-screen picture gets, within its window: the same part of the picture, at the same
// place of the window, half the size.
TEST_F(PolicyTest, DisplayScalingOfAPictureInAWindowStaysInTheWindow) {
    settings.setTVAspectRatio(1);
    settings.setDisplayScalingMode(2);
    video.aspect = ZAZ_VIDEO_ASPECT_4_3;
    // Pins the full-screen result that the windowed expectations are derived from.
    ASSERT_EQ("0,41,720,494>45,0,630,576", calculate());
    settings.setVideoPosition(ZAZ_DisplayWindow{0, 0, 720, 576}, ZAZ_DisplayWindow{360, 0, 360, 288});
    std::string windowed = calculate();
    // Half of 45,0,630,576 is 22.5,0,315,288, and the window starts at 360, so x is 382.5, given
    // here as 383. The input part is the same as for the full screen.
    EXPECT_TRUE(withinAPixel("0,41,720,494>383,0,315,288", windowed)) << windowed;
    EXPECT_FALSE(policy.fullScreenScalingWindows());
    EXPECT_EQ("0/7/6", text(signalling)) << "the panel is driven as 16:9 as for the full screen";
    // In output pixels of a 1920 x 1080 screen the same.
    windowed = calculate(1920, 1080);
    // The window's left edge is 360 * 8/3 = 960, plus 22.5 * 8/3 = 60 for the margin. The width is
    // 315 * 8/3 = 840 and the height 288 * 1080/576 = 540.
    EXPECT_TRUE(withinAPixel("0,41,720,494>1020,0,840,540", windowed)) << windowed;
}

TEST_F(PolicyTest, AfdHandlingOffUsesTheSettingsOwnSignalling) {
    settings.setAFDEnabled(false);
    // A combination that doesn't occur in the AFD table, so the result can only have come from the
    // settings.
    settings.setVideoDecoderConversionAndSignalling(VideoDecoderConversionAndSignalling(7, 8, 12));
    VideoDecoderConversionAndSignalling s;
    policy.getDfcAndSignalling(s);
    EXPECT_EQ("7/8/12", text(s));
}

TEST_F(PolicyTest, AQuarterWindowIsNotFullScreen) {
    settings.setVideoPosition(ZAZ_DisplayWindow{0, 0, 720, 576}, ZAZ_DisplayWindow{360, 0, 360, 288});
    // The whole picture is shown, merely smaller. What counts for full screen is the output
    // window, not whether the input is cropped.
    EXPECT_EQ("0,0,720,576>360,0,360,288", calculate());
    EXPECT_FALSE(policy.fullScreenScalingWindows());
}

TEST(VideoFrameUpscalerTest, FitsBySourceAspectOnSource7Only) {
    FakeZazVideoIF video;
    ApplicationDisplaySettings settings;
    ASSERT_TRUE(settings.initialise());
    VideoFrameUpscaler upscaler;
    upscaler.initialise(settings, video);
    VideoWindowPair p;
    VideoDecoderConversionAndSignalling s;
    // The fake's initial source is not 7, so the upscaler declines both questions and leaves the
    // decision to its caller.
    EXPECT_FALSE(upscaler.getScalingWindows(p));
    EXPECT_FALSE(upscaler.getDfcAndSignalling(s));

    video.source = 7;
    // The output keeps the picture's shape on the given set. 4:3 on a 16:9 set takes 720 * 3/4 =
    // 540 pixels with 90 on each side; 16:9 on a 4:3 set takes 432 lines with 72 above and below.
    // For square pixels the shape comes from the size: 640 x 480 is handled as 4:3 and 1280 x 720
    // as 16:9.
    struct Case {
        TVAspectRatio tv;
        ZAZ_VideoAspectRatio aspect;
        unsigned w, h;
        const char* out;
    } cases[] = {
        {0, ZAZ_VIDEO_ASPECT_4_3, 720, 576, "0,0,720,576"},    {1, ZAZ_VIDEO_ASPECT_4_3, 720, 576, "90,0,540,576"},
        {0, ZAZ_VIDEO_ASPECT_16_9, 720, 576, "0,72,720,432"},  {1, ZAZ_VIDEO_ASPECT_16_9, 720, 576, "0,0,720,576"},
        {0, ZAZ_VIDEO_ASPECT_221_1, 720, 576, "0,114,720,348"}, {1, ZAZ_VIDEO_ASPECT_221_1, 720, 576, "0,56,720,463"},
        {0, ZAZ_VIDEO_ASPECT_SQUARE, 640, 480, "0,0,720,576"},  {0, ZAZ_VIDEO_ASPECT_SQUARE, 1280, 720, "0,72,720,432"},
        {1, ZAZ_VIDEO_ASPECT_SQUARE, 1280, 720, "0,0,720,576"}, {1, ZAZ_VIDEO_ASPECT_SQUARE, 640, 480, "90,0,540,576"},
    };
    for (const Case& c : cases) {
        settings.setTVAspectRatio(c.tv);
        video.aspect = c.aspect;
        video.width = c.w;
        video.height = c.h;
        ASSERT_TRUE(upscaler.getScalingWindows(p));
        EXPECT_EQ("0,0," + std::to_string(c.w) + "," + std::to_string(c.h) + ">" + c.out, text(p)) << c.tv << " " << c.aspect;
    }
    // A picture without width still returns true, but with an empty pair, so a true result alone
    // doesn't promise usable windows.
    video.width = 0;
    ASSERT_TRUE(upscaler.getScalingWindows(p));
    EXPECT_TRUE(p.isEmpty());
    // The signalling follows the set's ratio alone; the picture's width is still 0 here.
    settings.setTVAspectRatio(0);
    ASSERT_TRUE(upscaler.getDfcAndSignalling(s));
    EXPECT_EQ("0/8/12", text(s));
    settings.setTVAspectRatio(1);
    ASSERT_TRUE(upscaler.getDfcAndSignalling(s));
    EXPECT_EQ("0/7/6", text(s));
}

// Fixture for the MHEG customiser, enabled from the start because a disabled one overrides
// nothing.
class MhegHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(helper.initialise());
        helper.enable(true);
    }
    // Feeds one scene's windows for 4:3 and 16:9 video to the helper and returns whether it
    // reports a change. The 4:3 input stays at the full picture; the defaults make the 16:9
    // windows full screen and the scene ratio 0, so a test spells out just what it varies.
    bool recalculate(DIRU_ReceiverAction action, DIRU_DisplayWindow out43, DIRU_DisplayWindow in169 = {0, 0, 720, 576},
                     DIRU_DisplayWindow out169 = {0, 0, 720, 576}, DIRU_AspectRatio ratio = 0) {
        DIRU_DisplayWindow in43{0, 0, 720, 576};
        return helper.recalculateMhegVideoScaling(ratio, in43, out43, in169, out169, action);
    }
    MHEGScalingHelper helper;
};

TEST_F(MhegHelperTest, ActionsZeroAndThreeLeaveTheVideoToTheUi) {
    VideoWindowPair p;
    VideoDecoderConversionAndSignalling s;
    // False from both getters means that the helper has no opinion, so neither result may be used.
    for (DIRU_ReceiverAction action : {0, 3}) {
        recalculate(action, {0, 0, 720, 576});
        EXPECT_FALSE(helper.getScalingWindows(p));
        EXPECT_FALSE(helper.getDfcAndSignalling(s));
        EXPECT_TRUE(helper.allowDisplayScaling());
    }
}

TEST_F(MhegHelperTest, WhatCountsAsAChange) {
    // Each call is compared with the state the previous one left, so the order of these lines
    // matters. The first full-screen request differs from the initial state, and its repeat does
    // not.
    EXPECT_TRUE(recalculate(1, {0, 0, 720, 576}));
    EXPECT_FALSE(recalculate(1, {0, 0, 720, 576}));
    // An adjusted output window never equals the engine's: the same call is a change each time.
    EXPECT_TRUE(recalculate(1, {0, 100, 360, 288}));
    EXPECT_TRUE(recalculate(1, {0, 100, 360, 288}));
    EXPECT_TRUE(recalculate(1, {0, 100, 360, 288}, {10, 0, 700, 576}));
    EXPECT_FALSE(recalculate(3, {0, 0, 720, 576}));  // action 3 after 1: changed, yet false
    EXPECT_TRUE(recalculate(0, {0, 0, 720, 576}));
}

TEST_F(MhegHelperTest, OutputWindowAdjustments) {
    // Near edges move in while far edges stay. 0,100,360,288 for 4:3 video starts 2 further right
    // and down and is 2 smaller each way, so it still ends at 360 and 388; for 16:9 video only the
    // horizontal part is adjusted. The second case moves by 1 for 4:3 and not at all for 16:9, and
    // the last is left alone.
    struct Case {
        DIRU_DisplayWindow out43;
        const char* stored43;
        const char* stored169;
    } cases[] = {
        {{0, 100, 360, 288}, "2,102,358,286", "2,100,358,288"},
        {{145, 50, 55, 40}, "146,52,54,38", "145,50,55,40"},
        {{100, 50, 100, 40}, "102,52,98,38", "102,50,98,40"},
        {{10, 20, 30, 40}, "10,20,30,40", "10,20,30,40"},
    };
    for (const Case& c : cases) {
        recalculate(1, c.out43, {0, 0, 720, 576}, c.out43);
        VideoWindowPair p;
        // The reported stream ratio chooses between the two stored windows; no new calculation is
        // needed when it changes.
        helper.notifyVideoAspectRatio(ZAZ_VIDEO_ASPECT_4_3);
        ASSERT_TRUE(helper.getScalingWindows(p));
        EXPECT_EQ(c.stored43, text(p.outputWindow()));
        helper.notifyVideoAspectRatio(ZAZ_VIDEO_ASPECT_16_9);
        ASSERT_TRUE(helper.getScalingWindows(p));
        EXPECT_EQ(c.stored169, text(p.outputWindow()));
    }
}

TEST_F(MhegHelperTest, ActionTwoFixesSignallingAndForbidsDisplayScaling) {
    VideoDecoderConversionAndSignalling s;
    recalculate(2, {0, 0, 720, 576}, {0, 0, 720, 576}, {0, 0, 720, 576}, 0);
    ASSERT_TRUE(helper.getDfcAndSignalling(s));
    EXPECT_EQ("0/8/12", text(s));
    EXPECT_FALSE(helper.allowDisplayScaling());
    EXPECT_TRUE(helper.overridingWindowsAndDfc());
    // Only the scene's ratio differs from the call before, which is enough to count as a change
    // and switches the signalling to 16:9.
    EXPECT_TRUE(recalculate(2, {0, 0, 720, 576}, {0, 0, 720, 576}, {0, 0, 720, 576}, 1));
    ASSERT_TRUE(helper.getDfcAndSignalling(s));
    EXPECT_EQ("0/7/6", text(s));
    // Disabling takes effect at once, without another calculation: the ban on display scaling is
    // lifted and the windows are no longer offered.
    helper.enable(false);
    EXPECT_TRUE(helper.allowDisplayScaling());
    VideoWindowPair p;
    EXPECT_FALSE(helper.getScalingWindows(p));
}

TEST_F(MhegHelperTest, PointsMapThroughTheReportedWindows) {
    recalculate(1, {0, 0, 720, 576});
    // The reported pair shrinks the screen to half and puts it in the lower right quarter, so
    // 100,100 goes to 360 + 50 and 288 + 50.
    helper.notifyApplicationAndDfcScalingWindows(VideoWindowPair(0, 0, 720, 576, 360, 288, 360, 288));
    int x = 100, y = 100;
    helper.adjustPointToGraphicPosition(&x, &y);
    EXPECT_EQ(410, x);
    EXPECT_EQ(338, y);
    // With action 0 the helper leaves the video to the UI, and points pass through unchanged even
    // though the pair reported above was not withdrawn.
    recalculate(0, {0, 0, 720, 576});
    x = 100;
    helper.adjustPointToGraphicPosition(&x, &y);
    EXPECT_EQ(100, x);
}

}  // namespace

}  // namespace videoscalingtest

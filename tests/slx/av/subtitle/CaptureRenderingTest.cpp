// The subtitle PES of two real captures through the parser and the renderer onto a 720 x 576
// ARGB8888 plane: the segments and display sets they hold, and each display set's screen against
// ffmpeg's rendering of the same stream on black.
#include "tests/slx/av/subtitle/SubtitleTestSupport.h"
#include "tests/support/PythonPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using namespace subtitletest;

namespace capturerenderingtest {

std::string fixturePath(const std::string& name) { return std::string(QUOLT_FIXTURES_DIR) + "/subtitles/" + name; }

TEST(SubtitleCaptures, UkPesHoldsTwelveDisplaySetsOfPageOne) {
    Bytes stream = readFixture("uk-bbcnews-01f9.pes");
    std::vector<Bytes> pes = splitPes(stream);
    ASSERT_EQ(13u, pes.size()) << "the last one cut short by the end of the capture";
    Pipeline pipeline(1, 1);
    pipeline.feed(stream);
    EXPECT_EQ(0, pipeline.errors);
    auto count = [&](unsigned type) { return std::count(pipeline.segmentTypes.begin(), pipeline.segmentTypes.end(), type); };
    EXPECT_EQ(12, count(0x80));
    EXPECT_EQ(0, count(0x14)) << "no display definition";
    EXPECT_GT(count(0x12), 0) << "CLUT definitions";
    EXPECT_EQ(12u, pipeline.drawnPts.size());
    for (size_t i = 0; i < pipeline.drawnPts.size(); ++i) EXPECT_EQ(pesPts(pes[i]), pipeline.drawnPts[i]);
    // ffmpeg finds the same twelve, two regions each.
    EXPECT_TRUE(runPythonPeer(checker(), "rects " + fixturePath("uk-bbcnews-01f9.ts") + " 2 2 2 2 2 2 2 2 2 2 2 2"));
}

TEST(SubtitleCaptures, UkRegionsAre720By36FourBit) {
    Pipeline pipeline(1, 1);
    std::vector<std::pair<unsigned, unsigned>> sizes;
    unsigned depth = 0;
    pipeline.beforeSet = [&]() {
        for (unsigned i = 0; i < pipeline.renderer.displaySet().regionCount(); ++i) {
            const RCS& r = pipeline.renderer.displaySet().region(i);
            sizes.emplace_back(r.width(), r.height());
            depth = r.depth();
        }
    };
    pipeline.feed(readFixture("uk-bbcnews-01f9.pes"));
    ASSERT_FALSE(sizes.empty());
    for (auto s : sizes) EXPECT_EQ(std::make_pair(720u, 36u), s);
    EXPECT_EQ(2u, depth) << "4-bit regions";
}

TEST(SubtitleCaptures, UkDisplaySetsMatchFfmpegOnBlack) {
    SubtitlePlane plane(osdplanes::ARGB8888, 720, 576);
    Pipeline pipeline(1, 1);
    pipeline.renderer.show(plane.proxy.get());
    Bytes stream = readFixture("uk-bbcnews-01f9.pes");
    uint32_t first = pesPts(splitPes(stream)[0]);
    std::ostringstream pairs;
    int index = 0;
    pipeline.afterSet = [&](uint32_t pts) {
        std::string shot = SubtitlePlane::shot("uk-set-" + std::to_string(index++) + ".png");
        ASSERT_TRUE(osdplanes::savePng(shot));
        pairs << " " << double(pts - first) / 90000.0 << " " << shot;
    };
    pipeline.feed(stream, 188);
    ASSERT_EQ(12, index);
    EXPECT_TRUE(runPythonPeer(checker(), "overlay " + fixturePath("uk-bbcnews-01f9.ts") + " 720 576 6" + pairs.str()));
}

TEST(SubtitleCaptures, AstraPagesOneAndThreeHaveA720By576DisplayAndFourRegions) {
    struct Case {
        const char* pes;
        unsigned page;
    } cases[] = {{"astra-canalplus-0282.pes", 1}, {"astra-canalplus-0283.pes", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pes);
        Pipeline pipeline(c.page, c.page);
        std::vector<unsigned> pages;
        Bytes stream = readFixture(c.pes);
        std::vector<Bytes> pes = splitPes(stream);
        ASSERT_EQ(2u, pes.size());
        pipeline.feed(pes[0]);
        // The first display set: a display definition and a normal-case page before any
        // acquisition point, which is ignored.
        EXPECT_EQ((std::vector<unsigned>{0x14, 0x10, 0x80}), pipeline.segmentTypes);
        EXPECT_FALSE(pipeline.renderer.acquired());
        pipeline.segmentTypes.clear();
        pipeline.feed(pes[1]);
        // The second starts an epoch with a page of two regions, four region compositions and
        // two CLUTs, and is cut short in its first object: no end comes.
        EXPECT_TRUE(pipeline.renderer.acquired());
        EXPECT_EQ((std::vector<unsigned>{0x14, 0x10, 0x11, 0x11, 0x11, 0x11, 0x12, 0x12}), pipeline.segmentTypes);
        const DisplaySet& set = pipeline.renderer.displaySet();
        EXPECT_EQ(2u, set.pendingPage().regions());
        EXPECT_EQ(4u, set.regionCount());
        EXPECT_EQ(2u, set.clutCount());
        EXPECT_EQ(720, set.dds().displayWidth() + 1);
        EXPECT_EQ(576, set.dds().displayHeight() + 1);
        EXPECT_EQ(c.page, pipeline.parser.segmentSent() ? c.page : 0u);
        EXPECT_TRUE(pipeline.drawnPts.empty());
    }
}

TEST(SubtitleCaptures, AstraScreensMatchFfmpegOnBlack) {
    for (const char* name : {"astra-canalplus-0282", "astra-canalplus-0283"}) {
        SCOPED_TRACE(name);
        SubtitlePlane plane(osdplanes::ARGB8888, 720, 576);
        Pipeline pipeline(name[19] == '2' ? 1 : 3, name[19] == '2' ? 1 : 3);
        pipeline.renderer.show(plane.proxy.get());
        pipeline.feed(readFixture(std::string(name) + ".pes"));
        std::string shot = SubtitlePlane::shot(std::string(name) + ".png");
        ASSERT_TRUE(osdplanes::savePng(shot));
        // ffmpeg shows nothing either: an empty page, then a display set that never ends.
        EXPECT_TRUE(runPythonPeer(checker(), "overlay " + fixturePath(std::string(name) + ".ts") + " 720 576 6 0.1 " + shot));
    }
}

}  // namespace capturerenderingtest

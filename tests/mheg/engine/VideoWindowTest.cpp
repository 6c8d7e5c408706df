// The video window the engine hands the host for each assumed video aspect: the source part of
// the picture and its place on the 720x576 screen for the video's scale, decode offset, box and
// position, with the UK profile's aspect rules (pillar-box bars for a 4:3 picture in a 16:9
// scene, the centre cut-out or the letterbox of a 16:9 picture on a 4:3 screen); and the counter
// triggers a stream carries to its player.
#include "mheg/engine/MhegStreamCounterTriggers.h"
#include "mheg/engine/Video.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string text(const DIRU_DisplayWindow& w) {
    return std::to_string(w.x) + "," + std::to_string(w.y) + " " + std::to_string(w.width) + "x" + std::to_string(w.height);
}

struct WindowCase {
    const char* what;
    int sceneAspect, videoAspect;
    VideoGeometry geometry;
    int mode;
    int aspect;  // -1: left as it was
    DIRU_DisplayWindow source, destination;
};

VideoGeometry scaled(int sw, int sh, int ox = 0, int oy = 0, int w = 720, int h = 576, int x = 0, int y = 0, int pillarBox = 2,
                     int display = 0, int wam = 0) {
    VideoGeometry g;
    g.scaleWidth = sw;
    g.scaleHeight = sh;
    g.offsetX = ox;
    g.offsetY = oy;
    g.width = w;
    g.height = h;
    g.x = x;
    g.y = y;
    g.pillarBox = pillarBox;
    g.displayAspect = display;
    g.alignmentMode = wam;
    return g;
}

}  // namespace

TEST(MhegVideoWindow, WindowsForScaleOffsetBoxAndAspect) {
    const WindowCase cases[] = {
        {"quarter screen, no scene aspect, 16:9 display", 0, 0, scaled(360, 288, 0, 0, 720, 576, 0, 0, 2, 1), 2, 1, {0, 0, 720, 576}, {0, 0, 360, 288}},
        {"quarter screen, no scene aspect, 4:3 display", 0, 0, scaled(360, 288), 2, 0, {0, 0, 720, 576}, {0, 0, 360, 288}},
        {"361 wide, no scene aspect: the host decides", 0, 0, scaled(361, 288, 0, 0, 720, 576, 0, 0, 2, 1), 1, -1, {0, 0, 720, 576}, {0, 0, 361, 288}},
        {"16:9 scene, 4:3 quarter picture in its own box, pillar-boxed", 2, 0, scaled(360, 288, 0, 0, 360, 288, 0, 0, 1), 2, 1,
         {0, 0, 720, 576}, {45, 0, 270, 288}},
        {"the same without the host's pillar-box", 2, 0, scaled(360, 288, 0, 0, 360, 288, 0, 0, 2), 2, 1, {0, 0, 720, 576}, {0, 0, 360, 288}},
        {"4:3 scene, 16:9 picture full screen, letterbox", 1, 1, scaled(720, 576, 0, 0, 720, 576, 0, 0, 2, 0, 1), 2, 0, {0, 0, 720, 576},
         {0, 72, 720, 432}},
        {"4:3 scene, 16:9 picture full screen, centre cut-out", 1, 1, scaled(720, 576), 2, 0, {90, 0, 540, 576}, {0, 0, 720, 576}},
        {"16:9 scene, 16:9 picture full screen", 2, 1, scaled(720, 576), 2, 1, {0, 0, 720, 576}, {0, 0, 720, 576}},
        {"double size, offset -1,-1: the half pixels", 1, 0, scaled(1440, 1152, -1, -1), 2, 0, {1, 1, 359, 287}, {1, 1, 718, 574}},
        {"scale 0x0: nothing shown, no division fails", 0, 0, scaled(0, 0), 2, 0, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"a positive offset moves the picture", 1, 0, scaled(360, 288, 100, 50), 2, 0, {0, 0, 720, 576}, {100, 50, 360, 288}},
        {"a negative offset cuts into the picture", 1, 0, scaled(720, 576, -90, -72), 2, 0, {90, 72, 630, 504}, {0, 0, 630, 504}},
        {"a 16:9 picture quarter size on a 4:3 scene: the cut-out of the part shown", 1, 1, scaled(360, 288), 2, 0, {90, 0, 540, 576},
         {0, 0, 360, 288}},
    };
    for (const WindowCase& c : cases) {
        DIRU_DisplayWindow source{-7, -7, -7, -7}, destination{-7, -7, -7, -7};
        DIRU_AspectRatio aspect = -1;
        const int mode = Video::positionVideo(c.sceneAspect, c.videoAspect, c.geometry, source, destination, aspect);
        EXPECT_EQ(c.mode, mode) << c.what;
        EXPECT_EQ(c.aspect, aspect) << c.what;
        EXPECT_EQ(text(c.source), text(source)) << c.what;
        EXPECT_EQ(text(c.destination), text(destination)) << c.what;
    }
}

// Without a running engine the host is told to place video itself, with nothing written.
TEST(MhegVideoWindow, TheHostGetsNoWindowsWhileTheEngineIsNotRunning) {
    Video::publishWindows();
    DIRU_DisplayWindow source{-7, -7, -7, -7}, destination{-7, -7, -7, -7};
    DIRU_AspectRatio aspect = -1;
    EXPECT_EQ(0, Video::iframePosition(0, &source, &destination, &aspect));
    EXPECT_EQ(-7, source.x);
    EXPECT_EQ(-7, destination.width);
    EXPECT_EQ(-1, aspect);
}

namespace {

class RecordingMonitor : public AnyMhegCounterTriggerMonitor {
public:
    bool setTrigger(int32_t id, int32_t position) override {
        calls.push_back("set " + std::to_string(id) + "@" + std::to_string(position));
        return answer;
    }
    bool clearTrigger(int32_t id) override {
        calls.push_back("clear " + std::to_string(id));
        return answer;
    }
    bool clearAllTriggers() override {
        calls.push_back("clear all");
        return answer;
    }
    std::vector<std::string> calls;
    bool answer = true;
};

}  // namespace

TEST(MhegStreamCounterTriggers, KeptUntilAMonitorIsAttachedThenCarriedToIt) {
    MhegStreamCounterTriggers triggers;
    // Before the player plays: kept, an id set again keeps its place with the new position, an
    // unknown id cleared changes nothing.
    EXPECT_TRUE(triggers.setTrigger(1, 100));
    EXPECT_TRUE(triggers.setTrigger(2, 200));
    EXPECT_TRUE(triggers.setTrigger(1, 150));
    EXPECT_TRUE(triggers.clearTrigger(9));
    ASSERT_EQ(2u, triggers.triggers().size());
    EXPECT_EQ(std::make_pair(1, 150), triggers.triggers()[0]);

    RecordingMonitor monitor;
    triggers.activate(&monitor);
    EXPECT_EQ((std::vector<std::string>{"clear all", "set 1@150", "set 2@200"}), monitor.calls);
    // While attached, the monitor's answer is the action's.
    monitor.calls.clear();
    monitor.answer = false;
    EXPECT_FALSE(triggers.setTrigger(3, 300));
    EXPECT_FALSE(triggers.clearTrigger(2));
    EXPECT_TRUE(triggers.clearTrigger(2));  // gone: nothing asked
    EXPECT_EQ((std::vector<std::string>{"set 3@300", "clear 2"}), monitor.calls);
    triggers.deactivate();
    monitor.calls.clear();
    EXPECT_TRUE(triggers.clearAllTriggers());
    EXPECT_TRUE(monitor.calls.empty());
    EXPECT_TRUE(triggers.triggers().empty());
}

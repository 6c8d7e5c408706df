// The UI on screen: a window tree (frames of shape types 0 to 7, text in the built-in font and in
// a DejaVu FreeType font, a PNG and an offline image, a text box with its scroll bar, a video
// window) drawn through the UI application client into the porting layer's OSD plane, 1280 x 720
// ARGB8888 and 720 x 576 CLUT8, on a 720p output; each saved screen is kept and read with PIL.
// The video window scales the video through the control facade; remote keys posted to the UI
// queue scroll a text box.
#include "hal/zaze/Factory.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRAControlTask.h"
#include "ivra/UIAppClient.h"
#include "slx/av/ApplicationDisplaySettings.h"
#include "slx/av/AudioResourceManager.h"
#include "slx/av/KeypressManager.h"
#include "slx/av/OSDResourceManager.h"
#include "slx/av/ResourceAccess.h"
#include "slx/av/ResourceArbitrator.h"
#include "slx/av/VideoResourceManager.h"
#include "slx/av/ZazOsd.h"
#include "tests/slx/av/RecordingVideo.h"
#include "tests/slx/av/support/OsdPlaneSupport.h"
#include "tests/support/NullSetTop.h"
#include "tests/ui_framework_src/UIOnOsdPlane.h"
#include "tests/ui_framework_src/UIWidgetsTestSupport.h"
#include "ui_framework_src/UIImage.h"
#include "ui_framework_src/UIRemoteKeyPressMessage.h"
#include "ui_framework_src/UIScrollBar.h"
#include "ui_framework_src/UISurface.h"
#include "ui_framework_src/UITextBox.h"
#include "ui_framework_src/UIVideo.h"
#include "ui_framework_src/UIWindowBuilder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace uiscreentest {

using uiwidgetstest::Black;
using uiwidgetstest::Blue;
using uiwidgetstest::Green;
using uiwidgetstest::Grey;
using uiwidgetstest::Red;
using uiwidgetstest::White;
using uiwidgetstest::Yellow;

struct Plane {
    const char* name;
    unsigned format;
    int width;
    int height;
};

// Twelve lines "Line 1" to "Line 12".
UString twelveLines() {
    std::string text;
    for (int i = 1; i <= 12; ++i) text += (i > 1 ? "\r" : "") + std::string("Line ") + std::to_string(i);
    return UString(text.c_str());
}

UIWindowStyle frame(int shape, unsigned char fill) {
    UIWindowStyle style;
    style.rectStyle.shapeType = shape;
    style.rectStyle.bevelRaised = true;
    style.rectStyle.shadowOffset = 4;
    style.rectStyle.shadowShown = true;
    style.rectStyle.shadowColour = Black;
    style.rectStyle.cornerRadius = 8;
    style.fillColour = fill;
    style.borderColour = White;
    style.borderWidth = 2;
    return style;
}

// A window of the tree: one surface as large as what its frame touches.
class FrameWindow : public UIWindow {
public:
    FrameWindow(UIFramework& framework, int id) : UIWindow(framework, id) {}
    void create(const IVRARect& rect, UIWindowStyle style, UIWindow* parent) {
        setWindowRect(rect);
        setParentWindow(parent);
        IVRARect bounds = UIWindowBuilder::getWindowDrawBounds(rect, style);
        UISurface* s = createSurface(bounds, true, false);
        UIWindow::create();
        m_framework.windowBuilder()->drawWindow(s, style, IVRARect(0, 0, rect.width(), rect.height()));
    }
};

class UIScreen : public ::testing::TestWithParam<Plane> {
protected:
    void SetUp() override {
        const Plane& plane = GetParam();
        mkdir(QUOLT_UI_SCREENS, 0755);
        ASSERT_TRUE(table.addImages());
        table.environment.textBoxStyle = textBoxStyle();
        table.environment.videoStyle.windowStyle = frame(0, Black);
        table.environment.videoStyle.windowStyle.borderWidth = 4;
        table.environment.videoStyle.videoColour = uiwidgetstest::Transparent;
        ASSERT_TRUE(screen.start(plane.format, plane.width, plane.height, table));
        app = screen.app.get();
        client = screen.client.get();
        facade = screen.facade.get();
    }
    void TearDown() override { screen.stop(); }

    static UITextBoxStyle textBoxStyle() {
        UITextBoxStyle style;
        style.windowStyle = frame(0, Black);
        style.textStyle.lineSpacing = 20;
        style.textStyle.textColour = White;
        style.textStyle.leftMargin = 4;
        style.wrap = false;
        style.scrollBarWidth = 12;
        style.scrollBarStyle.backgroundStyle = frame(0, Black);
        style.scrollBarStyle.backgroundStyle.borderWidth = 0;
        style.scrollBarStyle.barStyle = frame(0, Yellow);
        style.scrollBarStyle.barStyle.borderWidth = 0;
        style.verticalScrollBarPlacement = 2;
        style.pageOverlap = 1;
        return style;
    }

    UIFramework& ui() { return screen.ui(); }
    void run(std::function<void()> f) { screen.run(std::move(f)); }
    // The screen point of a plane point: the plane is scaled to the whole 1280 x 720 output.
    std::string at(int x, int y, const char* colour) {
        std::ostringstream s;
        s << x * 1280 / GetParam().width << "," << y * 720 / GetParam().height << "=" << colour;
        return s.str();
    }
    std::string region(int x0, int y0, int x1, int y1, char mark, const char* colour) {
        std::ostringstream s;
        s << x0 * 1280 / GetParam().width << "," << y0 * 720 / GetParam().height << "," << x1 * 1280 / GetParam().width
          << "," << y1 * 720 / GetParam().height << mark << colour;
        return s.str();
    }
    std::string shot(const std::string& name) {
        return std::string(QUOLT_UI_SCREENS) + "/" + GetParam().name + "_" + name + ".png";
    }
    static bool check(const std::string& path, const std::vector<std::string>& checks) {
        std::string arguments = path;
        for (const std::string& c : checks) arguments += " " + c;
        return runPythonPeer(std::string(QUOLT_UI_PEERS) + "/check_screen.py", arguments);
    }

    uiwidgetstest::TestResourceTable table;
    uionosd::UIOnOsdPlane screen;
    uiframeworktestsupport::TestApp* app = nullptr;
    UIAppClient* client = nullptr;
    IVRAControlInterface* facade = nullptr;
    VideoResourceManager& videoManager = screen.videoManager;
};

TEST_P(UIScreen, AWindowTreeDrawnThroughTheClient) {
    FrameWindow root(ui(), 1);
    std::vector<std::unique_ptr<FrameWindow>> shapes;
    UIWindow texts(ui(), 2);
    UIImage png(ui()), offline(ui());
    UITextBox box(ui());
    UIVideo videoWindow(ui());
    const unsigned char fills[8] = {Red, Green, Blue, Red, Green, Blue, Red, Green};
    run([&] {
        root.create(IVRARect(20, 20, 700, 556), frame(0, Grey), nullptr);
        for (int i = 0; i < 8; ++i) {
            shapes.emplace_back(new FrameWindow(ui(), 10 + i));
            shapes.back()->create(IVRARect(40 + i * 80, 40, 104 + i * 80, 80), frame(i, fills[i]), &root);
        }
        texts.setParentWindow(&root);
        UISurface* builtIn = texts.createSurface(IVRARect(40, 120, 340, 170), true, false);
        UISurface* freeType = texts.createSurface(IVRARect(360, 120, 700, 170), true, false);
        texts.create();
        UITextStyle style;
        style.textColour = Yellow;
        // A direct text colour without a direct background: both come from the style.
        IVRAColour red(255, 255, 0, 0);
        EXPECT_TRUE(builtIn->drawText("Quolt", style, false, nullptr, nullptr, -1, &red, nullptr, 0, false));
        style.fontId = 2;
        style.textColour = Green;
        style.clipping = 2;
        EXPECT_TRUE(freeType->drawText("Quolt", style, false, nullptr, nullptr, -1, nullptr, nullptr, 0, false));
        png.create(uiwidgetstest::RedPng, IVRAPoint(20, 180), &root);
        offline.create(uiwidgetstest::BlueOffline, IVRAPoint(100, 180), &root);
        ASSERT_TRUE(box.create(3, twelveLines(), IVRARect(280, 180, 484, 284), &root, nullptr, -1));
        ASSERT_TRUE(videoWindow.create(4, IVRARect(380, 310, 620, 490), &root, true));
    });
    std::string path = shot("window_tree");
    ASSERT_TRUE(osdplanes::savePng(path));
    std::vector<std::string> checks = {at(30, 300, "808080"), at(21, 300, "ffffff")};
    const char* hex[3] = {"ff0000", "00ff00", "0000ff"};
    for (int i = 0; i < 8; ++i) checks.push_back(at(72 + i * 80, 60, hex[i % 3]));
    // The drop shadows of the shadowed frames (types 4 to 7) below and right of them.
    for (int i = 4; i < 8; ++i) checks.push_back(at(72 + i * 80, 82, "000000"));
    checks.push_back(at(72, 82, "808080"));
    checks.push_back(region(40, 120, 340, 170, '~', "ffff00"));
    checks.push_back(region(40, 120, 340, 170, '!', "ff0000"));
    checks.push_back(region(360, 120, 700, 170, '~', "00ff00"));
    checks.push_back(at(60, 215, "ff0000"));
    checks.push_back(at(140, 215, "0000ff"));
    checks.push_back(region(306, 206, 480, 300, '~', "ffffff"));   // the text box's text
    checks.push_back(region(484, 206, 498, 304, '~', "ffff00"));   // its scroll bar's bar
    checks.push_back(at(400, 330, "ffffff"));                      // the video window's frame
    checks.push_back(region(410, 340, 630, 500, '!', "808080"));   // no grey inside: the hole
    checks.push_back(region(410, 340, 630, 500, '!', "ffffff"));
    EXPECT_TRUE(check(path, checks)) << path;
    run([&] {
        videoWindow.destroy();
        root.destroy();
        EXPECT_FALSE(client->renderer()->hasVisibleSurfaces());
    });
    std::string empty = shot("window_tree_destroyed");
    ASSERT_TRUE(osdplanes::savePng(empty));
    EXPECT_TRUE(check(empty, {region(20, 20, 700, 556, '!', "808080")})) << "the OSD was given back and nothing shows";
}

// DejaVu text wider than its box: with clipping 0 the glyph that crosses the box's right edge is
// left out whole and the glyphs before it are drawn; with clipping 2 the text is cut at the edge
// pixel by pixel. The edge is put through the middle of the fifth glyph, found in a reference
// drawn in a box wide enough for the whole text. Columns are compared 1:1, on the plane that is
// not scaled.
TEST_P(UIScreen, AGlyphCrossingTheBoxEdgeIsLeftOutWholeOrCutByPixel) {
    if (GetParam().width != 1280) GTEST_SKIP() << "columns are compared on the plane shown 1:1";
    UIWindow reference(ui(), 5), cuts(ui(), 6);
    UITextStyle style;
    style.fontId = 2;
    style.textColour = Green;
    style.horizontalJustification = 1;
    style.verticalJustification = 1;
    style.clipping = 2;
    const UString text("HHHHHHHH");
    const IVRARect wide(40, 150, 640, 300);
    run([&] {
        UISurface* s = reference.createSurface(wide, true, false);
        reference.create();
        EXPECT_TRUE(s->drawText(text, style, false, nullptr, nullptr, -1, nullptr, nullptr, 0, false));
    });
    std::string first = shot("glyph_clipping_reference");
    ASSERT_TRUE(osdplanes::savePng(first));
    std::string cutFile = std::string(QUOLT_UI_SCREENS) + "/" + GetParam().name + "_glyph_cut.txt";
    ASSERT_TRUE(runPythonPeer(std::string(QUOLT_UI_PEERS) + "/glyph_clipping.py",
                              "cut " + first + " 40,150,640,300 00ff00 5 " + cutFile));
    int width = 0;
    std::ifstream(cutFile) >> width;
    ASSERT_GT(width, 0);
    run([&] {
        UISurface* whole = cuts.createSurface(IVRARect(40, 320, 40 + width, 470), true, false);
        UISurface* pixel = cuts.createSurface(IVRARect(40, 490, 40 + width, 640), true, false);
        cuts.create();
        style.clipping = 0;
        EXPECT_TRUE(whole->drawText(text, style, false, nullptr, nullptr, -1, nullptr, nullptr, 0, false));
        style.clipping = 2;
        EXPECT_TRUE(pixel->drawText(text, style, false, nullptr, nullptr, -1, nullptr, nullptr, 0, false));
    });
    std::string path = shot("glyph_clipping");
    ASSERT_TRUE(osdplanes::savePng(path));
    std::ostringstream boxes;
    boxes << "check " << path << " 40,150,640,300 40,320," << 40 + width << ",470 40,490," << 40 + width << ",640 00ff00";
    EXPECT_TRUE(runPythonPeer(std::string(QUOLT_UI_PEERS) + "/glyph_clipping.py", boxes.str())) << path;
    run([&] {
        cuts.destroy();
        reference.destroy();
    });
}

// (640, 360, 1280, 720) on the 1280 x 720 OSD is (360, 288, 720, 576) of the video; the saved
// full-screen position comes back when the window goes. The client is used from the UI thread
// only, as the UI uses the control facade.
TEST_P(UIScreen, TheVideoWindowScalesTheVideoIntoItsInnerRectangle) {
    const Plane& plane = GetParam();
    IVRARect inner = plane.width == 1280 ? IVRARect(640, 360, 1280, 720) : IVRARect(100, 100, 460, 388);
    IVRARect expected = plane.width == 1280 ? IVRARect(360, 288, 720, 576) : IVRARect(100, 100, 460, 388);
    UIVideo window(ui());
    IVRARect input, output;
    run([&] { ASSERT_TRUE(facade->setVideoPosition(IVRARect(0, 0, 720, 576), IVRARect(0, 0, 720, 576))); });
    run([&] {
        IVRARect outer(inner.topLeft().x - 4, inner.topLeft().y - 4, inner.bottomRight().x + 4, inner.bottomRight().y + 4);
        EXPECT_TRUE(window.create(1, outer, nullptr, true));
        EXPECT_NE(nullptr, window.videoRequest());
    });
    run([&] {
        ASSERT_TRUE(facade->getVideoPosition(input, output));
        EXPECT_EQ(IVRARect(0, 0, 720, 576), input);
        EXPECT_EQ(expected, output);
        EXPECT_EQ(1u, videoManager.getClientProxyCount(*client)) << "one video proxy";
        window.destroy();
        EXPECT_EQ(nullptr, window.videoRequest()) << "released after a full-screen saved position";
    });
    run([&] {
        ASSERT_TRUE(facade->getVideoPosition(input, output));
        EXPECT_EQ(IVRARect(0, 0, 720, 576), output);
        EXPECT_EQ(0u, videoManager.getClientProxyCount(*client));
    });
}

TEST_P(UIScreen, AVideoWindowOverAScaledPictureKeepsItsRequest) {
    UIVideo window(ui());
    IVRARect input, output;
    run([&] {
        ASSERT_TRUE(facade->setVideoPosition(IVRARect(0, 0, 720, 576), IVRARect(0, 0, 360, 288)));
        ASSERT_NE(nullptr, facade->requestVideo());
    });
    run([&] {
        EXPECT_TRUE(window.create(1, IVRARect(96, 96, 464, 392), nullptr, true));
        EXPECT_TRUE(window.setWindowRect(IVRARect(100, 100, 400, 300))) << "each drawing asks again";
        window.destroy();
        EXPECT_NE(nullptr, window.videoRequest()) << "the other picture's request stays";
    });
    run([&] {
        ASSERT_TRUE(facade->getVideoPosition(input, output));
        EXPECT_EQ(IVRARect(0, 0, 360, 288), output) << "the scaled picture is back";
        EXPECT_EQ(1u, videoManager.getClientProxyCount(*client)) << "still the client's one proxy";
        facade->releaseVideo(nullptr);
    });
}

// Remote keys posted to the UI queue as the control-interface bridge posts them: "down" moves the
// text a line, "page down" four, and the next saved screen shows the text moved while the rest
// stays.
TEST_P(UIScreen, RemoteKeysScrollTheTextBoxOnScreen) {
    UITextBox box(ui());
    run([&] {
        ASSERT_TRUE(box.create(3, twelveLines(), IVRARect(100, 100, 304, 204), nullptr, nullptr, -1));
        app->attachChildTarget(box);
    });
    std::string previous = shot("text_box_top");
    ASSERT_TRUE(osdplanes::savePng(previous));
    const struct {
        int key;
        int offset;
        const char* name;
    } steps[] = {{ZAZ_KEY_DOWN, 20, "text_box_line_down"}, {563, 100, "text_box_page_down"}};
    for (const auto& s : steps) {
        uiframeworktestsupport::CountingKeyResult result;
        ui().postMessage(new UIRemoteKeyPressMessage(s.key, &result), true);
        ASSERT_TRUE(testsupport::waitFor([&] { return result.answers.load() == 1; }, uiframeworktestsupport::kLongWaitMs));
        EXPECT_TRUE(result.last.load()) << s.name << ": consumed";
        run([&] { EXPECT_EQ(s.offset, box.scrollOffset().y) << s.name; });
        std::string now = shot(s.name);
        ASSERT_TRUE(osdplanes::savePng(now));
        std::ostringstream text, above;
        text << 104 * 1280 / GetParam().width << "," << 104 * 720 / GetParam().height << "," << 280 * 1280 / GetParam().width
             << "," << 200 * 720 / GetParam().height;
        EXPECT_TRUE(runPythonPeer(std::string(QUOLT_UI_PEERS) + "/compare_screens.py", previous + " " + now + " " + text.str() + " differ"))
            << s.name;
        above << "0,0,1280," << 98 * 720 / GetParam().height;
        EXPECT_TRUE(runPythonPeer(std::string(QUOLT_UI_PEERS) + "/compare_screens.py", previous + " " + now + " " + above.str() + " same"))
            << s.name;
        previous = now;
    }
    EXPECT_TRUE(check(previous, {region(104, 104, 280, 200, '~', "ffffff")})) << "text still shows";
    run([&] {
        app->detachChildTarget(box);
        box.destroy();
    });
}

INSTANTIATE_TEST_SUITE_P(Planes, UIScreen,
                         ::testing::Values(Plane{"argb8888_1280x720", osdplanes::ARGB8888, 1280, 720},
                                           Plane{"clut8_720x576", osdplanes::CLUT8, 720, 576}),
                         [](const ::testing::TestParamInfo<Plane>& info) {
                             return std::string(info.param.name).substr(0, std::string(info.param.name).find('_'));
                         });

}  // namespace uiscreentest

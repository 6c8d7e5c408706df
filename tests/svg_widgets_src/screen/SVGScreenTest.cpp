// The SVG toolkit on screen: a fixture dialog run modally (frames, filled polygons, a path, a
// circle and a PIL-made picture) and nine- and three-slice frames drawn through the mask
// transforms at three sizes, into the porting layer's 1280 x 720 ARGB8888 OSD plane through the
// UI application client. Every saved screen is kept and read with PIL.
#include "svg_widgets_src/BinSVGRenderer.h"
#include "svg_widgets_src/ResourceTableImageSupplier.h"
#include "svg_widgets_src/SVGContext.h"
#include "svg_widgets_src/SVGDialog.h"
#include "svg_widgets_src/StaticUIFrameworkPaletteModel.h"
#include "tests/slx/av/support/OsdPlaneSupport.h"
#include "tests/svg_widgets_src/SVGFixtureLayouts.h"
#include "tests/svg_widgets_src/screen/SVGScreenCanvas.h"
#include "tests/ui_framework_src/UIOnOsdPlane.h"
#include "tests/ui_framework_src/UIWidgetsTestSupport.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIRemoteKeyPressMessage.h"
#include "ui_framework_src/UISurface.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <future>
#include <memory>
#include <sstream>
#include <string>

namespace svgscreentest {

using svgtest::LayoutBuilder;
using svgtest::Slice;

// The UI test table with the pictures of the SVG tests as its images, ids from 0, named.
class SVGImageTable : public uiwidgetstest::TestResourceTable {
public:
    bool addSVGImages() {
        std::string folder = quoltRootPath("/");
        if (!runPythonPeer(std::string(QUOLT_SVG_PEERS) + "/make_svg_images.py", folder)) return false;
        badge = uiwidgetstest::readFile(folder + "/badge.png");
        UIImageResource r;
        r.id = 0;
        r.type = 1;
        r.width = 24;
        r.height = 16;
        r.data = badge.data();
        r.length = unsigned(badge.size());
        r.name = "badge.png";
        images.clear();
        images[0] = r;
        return !badge.empty();
    }
    std::vector<unsigned char> badge;
};

// A dialog that ends with the key it is given.
class KeyEndedDialog : public SVGDialog {
public:
    using SVGDialog::SVGDialog;
    void init() override { initialised = true; }
    bool onKeyPress(const UIKeyPressMessage& key) override {
        endDialog(key.key());
        return true;
    }
    std::atomic<bool> initialised{false};
};

using svgscreen::CanvasWindow;

class SVGScreen : public ::testing::Test {
protected:
    void SetUp() override {
        mkdir(QUOLT_SVG_SCREENS, 0755);
        ASSERT_TRUE(table.addSVGImages());
        ASSERT_TRUE(screen.start(osdplanes::ARGB8888, 1280, 720, table));
        app = screen.app.get();
        images.reset(new ResourceTableImageSupplier(&table));
        renderer.reset(new BinSVGRenderer(*images));
        palette.reset(new StaticUIFrameworkPaletteModel(ui(), false));
        context.reset(new SVGContext(&supplier, renderer.get(), palette.get(), images.get(), nullptr, nullptr));
    }
    void TearDown() override { screen.stop(); }

    UIFramework& ui() { return screen.ui(); }
    void run(std::function<void()> f) { screen.run(std::move(f)); }
    static std::string shot(const std::string& name) { return std::string(QUOLT_SVG_SCREENS) + "/" + name + ".png"; }
    static bool check(const std::string& path, const std::vector<std::string>& checks) { return svgscreen::checkScreen(QUOLT_UI_PEERS, path, checks); }

    SVGImageTable table;
    uionosd::UIOnOsdPlane screen;
    uiframeworktestsupport::TestApp* app = nullptr;
    svgtest::FixtureSupplier supplier;
    std::unique_ptr<ResourceTableImageSupplier> images;
    std::unique_ptr<BinSVGRenderer> renderer;
    std::unique_ptr<StaticUIFrameworkPaletteModel> palette;
    std::unique_ptr<SVGContext> context;
};

TEST_F(SVGScreen, AFixtureDialogDrawnModallyAndClosedByAKey) {
    LayoutBuilder layout;
    svgtest::dialogLayout(layout);
    supplier.add(60, layout);
    KeyEndedDialog dialog(ui(), *context, 60);
    const RectangleDescription* title = nullptr;
    std::future<int> result = std::async(std::launch::async, [&] {
        int r = -100;
        app->onUIThread([&] {
            r = dialog.doModal();
        });
        return r;
    });
    ASSERT_TRUE(testsupport::waitFor([&] { return dialog.initialised.load(); }, uiframeworktestsupport::kLongWaitMs));
    // Commands through the dialog's pump: the pump renders before it waits for the next one.
    run([&] { title = dialog.getDescription("dialogTitle"); });
    ASSERT_NE(nullptr, title);
    EXPECT_EQ(IVRARect(20, 20, 780, 60), title->rect) << "named rects are in the dialog surface's coordinates";
    EXPECT_EQ(IVRARect(200, 100, 1000, 600), dialog.getWindowRect());
    std::string open = shot("dialog_open");
    ASSERT_TRUE(osdplanes::savePng(open));
    std::vector<std::string> checks = {
        "210,300=202060",  // the panel
        "202,300=ffffff",  // its frame, centred on the edge
        "600,140=3050a0",  // the title bar
        "310,230=000000",  // the black triangle is filled
        "300,197,320,203~ffffff",  // with its white outline
        "450,230=ff0000",  // the red triangle is filled
        "590,240=202060",  // the green one is an outline only
        "540,200,641,281~00ff00",
        "780,230=ffff00",  // the closed path
        "600,300=00ffff",  // the line
        "860,420=ff00ff",  // the circle
        "265,328=0000ff",  // the picture's blue half
        "280,328=ffff00",  // and its yellow half
        "100,300,199,301!202060",  // nothing outside the dialog
        "0,0,200,720!ffffff",
    };
    EXPECT_TRUE(check(open, checks)) << open;

    uiframeworktestsupport::CountingKeyResult answer;
    ui().postMessage(new UIRemoteKeyPressMessage(528, &answer), true);
    ASSERT_EQ(std::future_status::ready, result.wait_for(std::chrono::milliseconds(uiframeworktestsupport::kLongWaitMs)));
    EXPECT_EQ(528, result.get()) << "the key that ended the dialog";
    ASSERT_TRUE(testsupport::waitFor([&] { return answer.answers.load() == 1; }, uiframeworktestsupport::kLongWaitMs));
    EXPECT_TRUE(answer.last.load());
    run([] {});
    std::string closed = shot("dialog_closed");
    ASSERT_TRUE(osdplanes::savePng(closed));
    EXPECT_TRUE(check(closed, {"200,100,1000,600!202060", "200,100,1000,600!3050a0"})) << closed;
    EXPECT_FALSE(dialog.isCreated());
}

std::string sliceArgument(const IVRARect& r, const char* colour) {
    std::ostringstream s;
    s << r.topLeft().x << "," << r.topLeft().y << "," << r.bottomRight().x << "," << r.bottomRight().y << "=" << colour;
    return s.str();
}

TEST_F(SVGScreen, SlicedFramesAtThreeSizesEqualPILsFill) {
    LayoutBuilder nine, three;
    svgtest::nineSlices(nine);
    svgtest::threeSlices(three);
    CanvasWindow canvas(ui(), *context, 1);
    SVGSurface surface(palette.get());
    run([&] { surface.setUISurface(canvas.make()); });
    // (x, y, width, height) of each frame; the middles scale by 0.5, 1.5 and 3.75 across and
    // 0.5, 2.25 and 3.25 down.
    const int sizes[3][4] = {{40, 40, 40, 40}, {200, 40, 80, 110}, {400, 40, 170, 150}};
    std::vector<std::vector<std::string>> expected;
    run([&] {
        for (const auto& size : sizes) {
            IVRARect frame(IVRAPoint(size[0], size[1]), size[2], size[3]);
            IVRARect bar(IVRAPoint(size[0], size[1] + size[3] + 20), size[2], 20);
            for (int part = 0; part < 2; ++part) {
                bool isFrame = part == 0;
                const IVRARect& area = isFrame ? frame : bar;
                std::vector<svgtest::SliceTarget> targets = svgtest::drawSlices(*renderer, surface, isFrame ? nine.container() : three.container(),
                                                                                isFrame ? svgtest::nineSliceTable() : svgtest::threeSliceTable(), isFrame ? 3 : 1, area, 10);
                std::vector<std::string> rects;
                for (const svgtest::SliceTarget& t : targets) rects.push_back(sliceArgument(t.rect, t.slice->colour));
                expected.push_back(rects);
            }
        }
    });
    std::string path = shot("sliced_frames");
    ASSERT_TRUE(osdplanes::savePng(path));
    for (size_t f = 0; f < 3; ++f) {
        int x = sizes[f][0], y = sizes[f][1], w = sizes[f][2], h = sizes[f][3];
        std::ostringstream frame, bar;
        frame << x << "," << y << "," << x + w << "," << y + h;
        bar << x << "," << y + h + 20 << "," << x + w << "," << y + h + 40;
        std::string nineArgs = path + " " + frame.str(), threeArgs = path + " " + bar.str();
        for (const std::string& r : expected[2 * f]) nineArgs += " " + r;
        for (const std::string& r : expected[2 * f + 1]) threeArgs += " " + r;
        EXPECT_TRUE(runPythonPeer(std::string(QUOLT_SVG_PEERS) + "/compare_fill.py", nineArgs)) << "nine slices " << frame.str();
        EXPECT_TRUE(runPythonPeer(std::string(QUOLT_SVG_PEERS) + "/compare_fill.py", threeArgs)) << "three slices " << bar.str();
    }
    run([&] { canvas.destroy(); });
}

// The stroke is centred on the layout's edge: a 20 x 20 rectangle at (10, 10) with a stroke of 3
// covers (9, 9) to (32, 32), the stroke inside that.
TEST_F(SVGScreen, ARectangleGrowsByItsStrokeWidth) {
    CanvasWindow canvas(ui(), *context, 1);
    SVGSurface surface(palette.get());
    run([&] {
        surface.setUISurface(canvas.make());
        surface.drawRectangle(3, rgba_drawing_colour(255, 255, 255, 255), rgba_drawing_colour(255, 0, 0, 255), 110, 110, 20, 20);
    });
    std::string path = shot("stroked_rectangle");
    ASSERT_TRUE(osdplanes::savePng(path));
    EXPECT_TRUE(runPythonPeer(std::string(QUOLT_SVG_PEERS) + "/compare_fill.py", path + " 109,109,132,132 109,109,132,132=ffffff 112,112,129,129=ff0000")) << path;
    run([&] { canvas.destroy(); });
}

// Text alignment 0 draws as 4 (middle-left); 5 (middle-centre) differs.
TEST_F(SVGScreen, TextAlignmentZeroDrawsAsMiddleLeft) {
    CanvasWindow canvas(ui(), *context, 1);
    SVGSurface surface(palette.get());
    run([&] { surface.setUISurface(canvas.make()); });
    const int alignments[3] = {0, 4, 5};
    std::string shots[3];
    for (int i = 0; i < 3; ++i) {
        run([&] {
            surface.clearUISurface();
            surface.drawRectangle(0, rgba_drawing_colour(), rgba_drawing_colour(32, 32, 96, 255), 100, 100, 400, 100);
            surface.drawText("Quolt", 0, false, 0, rgba_drawing_colour(255, 255, 0, 255), rgba_drawing_colour(32, 32, 96, 255), false,
                             SVGSurface::TEXT_ALIGN(alignments[i]), 1, 400, 100, -1);
        });
        shots[i] = shot("text_alignment_" + std::to_string(alignments[i]));
        ASSERT_TRUE(osdplanes::savePng(shots[i]));
    }
    EXPECT_TRUE(check(shots[0], {"0,0,1280,720~ffff00"})) << "the text is drawn";
    const std::string box = " 0,0,1280,720 ";
    EXPECT_TRUE(runPythonPeer(std::string(QUOLT_UI_PEERS) + "/compare_screens.py", shots[0] + " " + shots[1] + box + "same"));
    EXPECT_TRUE(runPythonPeer(std::string(QUOLT_UI_PEERS) + "/compare_screens.py", shots[0] + " " + shots[2] + box + "differ"));
    run([&] { canvas.destroy(); });
}

}  // namespace svgscreentest

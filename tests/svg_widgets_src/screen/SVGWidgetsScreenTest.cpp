// The SVG widgets on screen: a full-screen fixture dialog holding a button, a one-line and a
// four-line text box (with its scroll bar), a slide bar, a progress bar, a selection box, an
// image, an overlay and a video preview, drawn from the fixture layouts in each of the four widget
// states into the 1280 x 720 ARGB8888 OSD plane. Each state's screen is kept (QUOLT_SVG_SCREENS)
// and read with PIL: the state's colours, the bars' lengths and the arrows at chosen points.
#include "svg_widgets_src/BinSVGRenderer.h"
#include "svg_widgets_src/ResourceTableImageSupplier.h"
#include "svg_widgets_src/SVGButton.h"
#include "svg_widgets_src/SVGContext.h"
#include "svg_widgets_src/SVGDialog.h"
#include "svg_widgets_src/SVGImage.h"
#include "svg_widgets_src/SVGOverlay.h"
#include "svg_widgets_src/SVGProgressBar.h"
#include "svg_widgets_src/SVGSelectionBox.h"
#include "svg_widgets_src/SVGSlideBar.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "svg_widgets_src/SVGVideoPreview.h"
#include "svg_widgets_src/StaticUIFrameworkPaletteModel.h"
#include "tests/slx/av/support/OsdPlaneSupport.h"
#include "tests/svg_widgets_src/SVGWidgetFixtures.h"
#include "tests/ui_framework_src/UIOnOsdPlane.h"
#include "tests/ui_framework_src/UIWidgetsTestSupport.h"
#include "ui_framework_src/UIKeyPressMessage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>

namespace svgwidgetsscreen {

// The state colours of the fixture layouts (tests/svg_widgets_src/layouts), by widget state.
const char* const kBody[4] = {"505050", "2060c0", "383838", "204070"};
const char* const kCap[4] = {"a0a0a0", "f0c000", "707070", "b08000"};
const char* const kStateNames[4] = {"UFA", "FA", "UFI", "FI"};

// The UI test table with the badge of the SVG tests as image 0 and as the arrows (29, 165) and
// the scrambled-service icon (227).
class WidgetsImageTable : public uiwidgetstest::TestResourceTable {
public:
    bool addBadges() {
        std::string folder = quoltRootPath("/");
        if (!runPythonPeer(std::string(QUOLT_SVG_PEERS) + "/make_svg_images.py", folder)) return false;
        badge = uiwidgetstest::readFile(folder + "/badge.png");
        images.clear();
        for (int id : {0, 29, 165, 227}) {
            UIImageResource r;
            r.id = id;
            r.type = 1;
            r.width = 24;
            r.height = 16;
            r.data = badge.data();
            r.length = unsigned(badge.size());
            r.name = "badge.png";
            images[id] = r;
        }
        return !badge.empty();
    }
    std::vector<unsigned char> badge;
};

class SVGWidgetsScreen : public ::testing::Test {
protected:
    void SetUp() override {
        mkdir(QUOLT_SVG_SCREENS, 0755);
        ASSERT_TRUE(layouts.complete());
        ASSERT_TRUE(table.addBadges());
        ASSERT_TRUE(screen.start(osdplanes::ARGB8888, 1280, 720, table));
        images.reset(new ResourceTableImageSupplier(&table));
        renderer.reset(new BinSVGRenderer(*images));
        palette.reset(new StaticUIFrameworkPaletteModel(screen.ui(), false));
        context.reset(new SVGContext(&layouts, renderer.get(), palette.get(), images.get(), nullptr, nullptr));
    }
    void TearDown() override { screen.stop(); }
    static bool check(const std::string& path, const std::vector<std::string>& checks) {
        std::string arguments = path;
        for (const std::string& c : checks) arguments += " " + c;
        return runPythonPeer(std::string(QUOLT_UI_PEERS) + "/check_screen.py", arguments);
    }
    static std::string at(int x, int y, const std::string& colour) { return std::to_string(x) + "," + std::to_string(y) + "=" + colour; }
    static std::string none(int x0, int y0, int x1, int y1, const std::string& colour) {
        return std::to_string(x0) + "," + std::to_string(y0) + "," + std::to_string(x1) + "," + std::to_string(y1) + "!" + colour;
    }

    svgwidgetfixtures::WidgetLayouts layouts;
    WidgetsImageTable table;
    uionosd::UIOnOsdPlane screen;
    std::unique_ptr<ResourceTableImageSupplier> images;
    std::unique_ptr<BinSVGRenderer> renderer;
    std::unique_ptr<StaticUIFrameworkPaletteModel> palette;
    std::unique_ptr<SVGContext> context;
};

TEST_F(SVGWidgetsScreen, EveryWidgetInItsFourStates) {
    UIFramework& ui = screen.ui();
    SVGDialog dialog(ui, *context, svgwidgetfixtures::kWidgetsDialog);
    SVGButton button(ui, *context);
    SVGTextBox line(ui, *context), lines(ui, *context);
    SVGSlideBar slider(ui, *context);
    SVGProgressBar progress(ui, *context);
    SVGSelectionBox choice(ui, *context);
    SVGImage image(ui, *context);
    SVGOverlay overlay(ui, *context);
    SVGVideoPreview preview(ui, *context, false);
    std::vector<SVGWindow*> widgets = {&button, &line, &lines, &slider, &progress, &choice, &overlay};
    int total = 0;
    screen.run([&] {
        ASSERT_TRUE(dialog.create());
        button.create(1, UString("Button"), IVRARect(40, 40, 240, 80), &dialog);
        line.create(2, UString("One line"), IVRARect(40, 100, 340, 120), 1, &dialog);
        lines.setWrapText(true);
        std::string text;
        for (int i = 0; i < 12; ++i) text += "A sentence of the text box that wraps. ";
        lines.create(3, UString(text.c_str()), IVRARect(40, 150, 440, 310), 4, &dialog);
        total = lines.getNumberOfLinesOfText();
        slider.create(4, 0, 10, IVRARect(500, 40, 616, 60), &dialog);
        slider.setSliderValue(5);
        progress.create(5, IVRARect(500, 100, 700, 120), &dialog);
        progress.setPercentage(50);
        choice.create(6, 29, 165, UString("Choice"), IVRARect(500, 150, 660, 190), &dialog);
        choice.appendItem(1, UString("First"));
        choice.appendItem(2, UString("Second"));
        choice.setSelectedItem(0);
        image.create(0, IVRAPoint(800, 40), &dialog);
        overlay.create(7, IVRARect(40, 400, 240, 440), true, true, &dialog);
        preview.create(IVRARect(800, 200, 1000, 330), &dialog);
        preview.setServiceNumber(7);
        preview.setServiceName(UString("Demo"));
    });
    ASSERT_GT(total, 4) << "the long text takes more lines than the box shows";
    const int barLength = std::max(140 * 4 / total, 8);
    for (int state = 0; state < 4; ++state) {
        screen.run([&] {
            for (SVGWindow* w : widgets) {
                w->setActive(state < 2);
                w->setFocus(state % 2 == 1);
            }
        });
        std::string path = std::string(QUOLT_SVG_SCREENS) + "/widgets_" + kStateNames[state] + ".png";
        ASSERT_TRUE(osdplanes::savePng(path));
        std::string body = kBody[state], cap = kCap[state];
        std::vector<std::string> checks = {
            at(140, 42, body), at(44, 60, cap), at(236, 60, cap),          // the button
            at(310, 110, body), at(330, 110, cap),                          // the one-line text box
            at(200, 152, cap), at(52, 162, body), at(200, 305, cap),        // the four-line text box
            // Its scroll bar keeps its own state (a new scroll bar is focused): the bar from the top.
            at(430, 161, kCap[1]), at(430, 160 + barLength - 2, kCap[1]),
            at(430, 160 + barLength + 2, "404040"), at(430, 298, "303030"),  // then the track
            at(520, 50, "404040"), at(558, 50, cap), at(600, 50, "404040"),  // the slide bar, its knob in the middle
            at(502, 110, "c00000"), at(550, 110, "00c000"), at(598, 110, "0000c0"), at(650, 110, "202020"),  // the progress bar at half
            at(580, 152, body), at(503, 152, cap),                          // the selection box
            at(805, 45, "0000ff"), at(815, 45, "ffff00"),                   // the image
            at(140, 402, body),                                             // the overlay
            at(803, 250, "606060"), at(900, 328, "303030"),                  // the video preview's frame
            none(0, 0, 1280, 720, "ff00ff"),
        };
        // The selection box shows its arrows only while it has the focus; the first item is
        // selected, so only the right arrow (cyclic navigation shows both).
        if (state % 2 == 1) checks.push_back(at(510, 165, "0000ff"));
        else checks.push_back(none(505, 160, 530, 180, "0000ff"));
        EXPECT_TRUE(check(path, checks)) << path;
    }
    screen.run([&] { dialog.destroy(); });
}

TEST_F(SVGWidgetsScreen, ProgressAtZeroAndOnePercentAndTheKnobAtBothEnds) {
    UIFramework& ui = screen.ui();
    SVGProgressBar progress(ui, *context);
    SVGSlideBar slider(ui, *context);
    screen.run([&] {
        progress.create(1, IVRARect(100, 100, 300, 120), nullptr);
        slider.create(2, 0, 10, IVRARect(100, 200, 216, 220), nullptr);
        slider.setSliderValue(-40);
    });
    std::string zero = std::string(QUOLT_SVG_SCREENS) + "/widgets_progress_0_knob_left.png";
    ASSERT_TRUE(osdplanes::savePng(zero));
    EXPECT_TRUE(check(zero, {at(150, 110, "202020"), none(100, 100, 300, 120, "c00000"), none(100, 100, 300, 120, "00c000"),  // only the frame
                             // the knob over the track's left cap; the track's own caps share its colour
                             at(108, 210, kCap[1]), at(121, 210, "404040"), none(117, 200, 210, 220, kCap[1])}))
        << zero << ": the knob at the left end, whatever value was asked for";
    screen.run([&] {
        progress.setPercentage(1);
        slider.setSliderValue(400);
    });
    std::string one = std::string(QUOLT_SVG_SCREENS) + "/widgets_progress_1_knob_right.png";
    ASSERT_TRUE(osdplanes::savePng(one));
    // 1 percent of 200 pixels is below the caps' 8 pixels (4 percent): the bar is drawn at cap width.
    EXPECT_TRUE(check(one, {at(101, 110, "c00000"), at(106, 110, "0000c0"), at(110, 110, "202020"), none(100, 100, 300, 120, "00c000"),
                            at(208, 210, kCap[1]), at(195, 210, "404040"), none(107, 200, 199, 220, kCap[1])}))
        << one << ": the knob at the right end, never past it";
    screen.run([&] {
        progress.destroy();
        slider.destroy();
    });
}

}  // namespace svgwidgetsscreen

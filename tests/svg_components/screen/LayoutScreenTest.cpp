// Every built-in layout drawn whole by the renderer through an SVG surface into the porting
// layer's 1280 x 720 ARGB8888 OSD plane, in layout coordinates. A few screens are kept and read
// with PIL; with QUOLT_LAYOUT_SHEET naming a folder, every screen and a list of its named
// rectangles are written there (tools/svg-layout-sheets.py tiles them into contact sheets).
#include "svg_components/BinarySVGSupplierInterface.h"
#include "svg_widgets_src/BinSVGRenderer.h"
#include "svg_widgets_src/BinSVGSupplier.h"
#include "svg_widgets_src/RectangleContainer.h"
#include "svg_widgets_src/ResourceTableImageSupplier.h"
#include "svg_widgets_src/SVGContext.h"
#include "svg_widgets_src/SVGDialog.h"
#include "svg_widgets_src/SVGSurface.h"
#include "svg_widgets_src/SVGWindow.h"
#include "svg_widgets_src/StaticUIFrameworkPaletteModel.h"
#include "tests/slx/av/support/OsdPlaneSupport.h"
#include "tests/svg_components/screen/LayoutIdsData.h"
#include "tests/svg_widgets_src/screen/SVGScreenCanvas.h"
#include "tests/ui_framework_src/UIOnOsdPlane.h"
#include "tests/ui_framework_src/UIWidgetsTestSupport.h"
#include "ui_framework_src/UISurface.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace layoutscreentest {

class BuiltInLayoutScreens : public ::testing::Test {
protected:
    void SetUp() override {
        mkdir(QUOLT_LAYOUT_SCREENS, 0755);
        ASSERT_TRUE(screen.start(osdplanes::ARGB8888, 1280, 720, table));
        images.reset(new ResourceTableImageSupplier(&table));
        renderer.reset(new BinSVGRenderer(*images));
        palette.reset(new StaticUIFrameworkPaletteModel(screen.ui(), false));
        context.reset(new SVGContext(&supplier, renderer.get(), palette.get(), images.get(), nullptr, nullptr));
    }
    void TearDown() override { screen.stop(); }

    static bool check(const std::string& path, const std::vector<std::string>& checks) { return svgscreen::checkScreen(QUOLT_UI_PEERS, path, checks); }

    uiwidgetstest::TestResourceTable table;
    uionosd::UIOnOsdPlane screen;
    BinSVGSupplier supplier;
    std::unique_ptr<ResourceTableImageSupplier> images;
    std::unique_ptr<BinSVGRenderer> renderer;
    std::unique_ptr<StaticUIFrameworkPaletteModel> palette;
    std::unique_ptr<SVGContext> context;
};

TEST_F(BuiltInLayoutScreens, EveryLayoutDrawnWholeOnTheOsd) {
    const char* sheet = std::getenv("QUOLT_LAYOUT_SHEET");
    std::string folder = sheet != nullptr && *sheet != '\0' ? sheet : "";
    // Kept in every run: a menu, a button, a text box, a list, a full-screen dialog and a popup.
    const std::map<unsigned, std::vector<std::string>> kept = {
        {0, {"70,130=14233a", "200,80=22477a", "600,300,700,400!14233a"}},
        {10, {"200,60=f0a830", "40,40,360,80~ffd27a"}},
        {3, {"200,80=f0a830", "200,130,260,140!f0a830"}},
        {35, {"300,60=14233a"}},
        {195, {"600,380,700,420~14233a", "30,30=22477a"}},
        {89, {"640,360=14233a", "100,100,200,120!14233a"}},
    };
    svgscreen::CanvasWindow canvas(screen.ui(), *context, 1);
    SVGSurface surface(palette.get());
    screen.run([&] { surface.setUISurface(canvas.make()); });
    // Every layout is drawn when the sheets are asked for; otherwise the kept ones (the others
    // are drawn record by record by test_svg_components).
    for (unsigned i = 0; i < BinarySVGSupplierInterface::getMaxFiles(); ++i) {
        std::string name = BinarySVGSupplierInterface::getName(i);
        if (folder.empty() && kept.count(i) == 0) continue;
        RectangleContainer rects;
        bool drawn = false;
        screen.run([&] {
            surface.clearUISurface();
            drawn = renderer->render(&surface, supplier.getSVG(int(i)), rects, nullptr);
        });
        ASSERT_TRUE(drawn) << name;
        auto keep = kept.find(i);
        std::string base = (folder.empty() ? std::string(QUOLT_LAYOUT_SCREENS) : folder) + "/" + std::to_string(i);
        ASSERT_TRUE(osdplanes::savePng(base + ".png")) << name;
        if (keep != kept.end()) EXPECT_TRUE(check(base + ".png", keep->second)) << name << " " << base << ".png";
        if (!folder.empty()) {
            std::ofstream out(base + ".rects");
            out << name << "\n";
            for (unsigned k = 0; k < rects.size(); ++k) {
                const RectangleDescription& d = rects.at(k);
                out << std::string(d.name.charArray(), d.name.byteLength()) << " " << d.rect.topLeft().x << " " << d.rect.topLeft().y << " " << d.rect.bottomRight().x << " " << d.rect.bottomRight().y << "\n";
            }
        }
    }
    screen.run([&] { canvas.destroy(); surface.setCleanUISurface(); });
}

// Every dialog layout opens as a dialog: created from its "main_rectangle", which becomes the
// window, with every id its code needs found by the dialog after drawing.
TEST_F(BuiltInLayoutScreens, EveryDialogLayoutOpensAsADialogWithItsIds) {
    std::map<unsigned, layoutidsdata::LayoutIds> needed = layoutidsdata::read();
    ASSERT_EQ(287u, needed.size());
    int dialogs = 0;
    // All in one command on the UI thread, so that the screen is composed once at its end.
    screen.run([&] {
        for (unsigned i = 0; i < BinarySVGSupplierInterface::getMaxFiles(); ++i) {
            std::string name = BinarySVGSupplierInterface::getName(i);
            if (name.rfind("Dialog", 0) != 0) continue;
            ++dialogs;
            SVGDialog dialog(screen.ui(), *context, int(i));
            std::vector<std::string> missing;
            bool created = dialog.create();
            IVRARect window = dialog.getWindowRect(), main;
            RectangleContainer rects;
            renderer->getNamedRectangles(supplier.getSVG(int(i)), rects, nullptr);
            const RectangleDescription* m = rects.getRectangle("main_rectangle");
            if (m != nullptr) main = m->rect;
            for (const std::string& id : needed[i].needed) {
                bool group = id.size() > 1 && (id[0] == 'g' || id[0] == 'm') && isupper(static_cast<unsigned char>(id[1]));
                if (!group && dialog.getDescription(id.c_str()) == nullptr) missing.push_back(id);
            }
            dialog.destroy();
            EXPECT_TRUE(created) << name;
            EXPECT_EQ(main, window) << name;
            EXPECT_TRUE(missing.empty()) << name << " lacks " << (missing.empty() ? "" : missing[0]);
        }
    });
    EXPECT_EQ(105, dialogs);
}

}  // namespace layoutscreentest

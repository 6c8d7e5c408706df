// What the application's screen tests stand on: a started 1280 x 720 ARGB8888 OSD plane with the
// demo resource table current, a fixed broadcast time, and an SVG context over the built-in layouts
// (and layouts of the test's own), the table's images,
// the framework's palette and the table's fonts. Saved screens go to QUOLT_APP_SCREENS and are
// read with PIL (the UI peers' check_screen.py).
#ifndef TESTS_APP_APPSCREENRUN_H
#define TESTS_APP_APPSCREENRUN_H

#include "app/DemoResourceTable.h"
#include "svg_widgets_src/BinSVGRenderer.h"
#include "svg_widgets_src/BinSVGSupplier.h"
#include "svg_widgets_src/ResourceTableImageSupplier.h"
#include "svg_widgets_src/SVGContext.h"
#include "svg_widgets_src/StaticUIFrameworkPaletteModel.h"
#include "svg_widgets_src/UIFrameworkFontFinder.h"
#include "tests/slx/av/support/OsdPlaneSupport.h"
#include "tests/svg_widgets_src/SVGTestSupport.h"
#include "tests/support/FixedTimeKeeper.h"
#include "tests/support/PythonPeer.h"
#include "utilities/DateTime.h"

#include <sys/stat.h>
#include "tests/ui_framework_src/UIOnOsdPlane.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace appscreen {

// The built-in layouts, with layouts of a test's own at indexes it chooses.
struct AppLayouts : public SVGSupplier {
    SVGContainer* getSVG(int index) override {
        auto own = extra.find(index);
        return own != extra.end() ? &own->second->container() : builtIn.getSVG(index);
    }
    SVGContainer* getSVGXML(const UString&) override { return nullptr; }
    BinSVGSupplier builtIn;
    std::map<int, svgtest::LayoutBuilder*> extra;
};

struct AppScreenRun {
    AppScreenRun() : AppScreenRun(nullptr) {}
    // prepare runs before the screen starts: a test's own collaborators of the control task.
    explicit AppScreenRun(const std::function<void(uionosd::UIOnOsdPlane&)>& prepare) {
        screen.timeKeeper = &clock;
        if (prepare) prepare(screen);
        started = screen.start(osdplanes::ARGB8888, 1280, 720, table);
        if (!started) return;
        palette.reset(new StaticUIFrameworkPaletteModel(screen.ui(), false));
        fonts.reset(new UIFrameworkFontFinder(screen.ui()));
        screen.run([this] {
            for (int i = 0; i < table.numFontResources(); ++i) fonts->addUIFrameworkFont(unsigned(i));
        });
        context.reset(new SVGContext(&layouts, &renderer, palette.get(), &images, fonts.get(), nullptr));
    }
    UIFramework& ui() { return screen.ui(); }
    // Runs f on the UI thread and waits for the render after it.
    void run(std::function<void()> f) { screen.run(std::move(f)); }
    static std::string shot(const std::string& name) {
        mkdir(QUOLT_APP_SCREENS, 0755);
        return std::string(QUOLT_APP_SCREENS) + "/" + name + ".png";
    }
    // The checks of check_screen.py ("x,y=rrggbb", "x0,y0,x1,y1~rrggbb" present, "...!rrggbb" absent).
    static bool check(const std::string& path, const std::vector<std::string>& checks) {
        std::string arguments = path;
        for (const std::string& c : checks) arguments += " " + c;
        return runPythonPeer(std::string(QUOLT_UI_PEERS) + "/check_screen.py", arguments);
    }

    // The broadcast time: known, Wednesday 16 December 2026 18:05:30 (local time is UTC).
    testsupport::FixedTimeKeeper clock{true, DateTime(2026, 11, 15, 18, 5, 30).cTime32()};
    DemoResourceTable table;
    AppLayouts layouts;
    ResourceTableImageSupplier images{&table};
    BinSVGRenderer renderer{images};
    uionosd::UIOnOsdPlane screen;
    std::unique_ptr<StaticUIFrameworkPaletteModel> palette;
    std::unique_ptr<UIFrameworkFontFinder> fonts;
    std::unique_ptr<SVGContext> context;
    bool started = false;
};

}  // namespace appscreen

#endif

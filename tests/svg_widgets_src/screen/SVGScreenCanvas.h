// What the SVG screen tests share: a window with one surface over the whole 1280 x 720 OSD, to
// draw layouts and frames on, and the PIL check of a saved screen (the UI peers' check_screen.py:
// "x,y=rrggbb", "x0,y0,x1,y1~rrggbb" present, "x0,y0,x1,y1!rrggbb" absent).
#pragma once

#include "svg_widgets_src/SVGWindow.h"
#include "tests/support/PythonPeer.h"
#include "ui_framework_src/UISurface.h"

#include <string>
#include <vector>

namespace svgscreen {

class CanvasWindow : public SVGWindow {
public:
    using SVGWindow::SVGWindow;
    UISurface* make() {
        setWindowRect(IVRARect(0, 0, 1280, 720));
        UISurface* s = createSurface(IVRARect(0, 0, 1280, 720), true, false);
        UIWindow::create();
        return s;
    }
};

// The checks hold on the saved screen at path; the peers folder is the UI tests' one.
inline bool checkScreen(const std::string& peers, const std::string& path, const std::vector<std::string>& checks) {
    std::string arguments = path;
    for (const std::string& c : checks) arguments += " " + c;
    return runPythonPeer(peers + "/check_screen.py", arguments);
}

}  // namespace svgscreen

// What the widget tests on the UI thread stand on: a started 1280 x 720 ARGB8888 OSD plane with
// the fixture layouts and an SVG context over them, a parent window that records what its
// widgets hand it, and a key sent straight to a widget.
#ifndef TESTS_SVG_WIDGETS_SRC_SCREEN_SVGWIDGETSRUN_H
#define TESTS_SVG_WIDGETS_SRC_SCREEN_SVGWIDGETSRUN_H

#include "svg_widgets_src/BinSVGRenderer.h"
#include "svg_widgets_src/SVGContext.h"
#include "tests/svg_widgets_src/SVGTestSupport.h"
#include "tests/svg_widgets_src/SVGWidgetFixtures.h"
#include "tests/slx/av/support/OsdPlaneSupport.h"
#include "tests/ui_framework_src/UIOnOsdPlane.h"
#include "tests/ui_framework_src/UIWidgetsTestSupport.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIListItemSelectedNotifyMessage.h"

#include <functional>
#include <vector>

namespace svgwidgetstest {

// A parent window that records what its widgets hand it.
class RecordingParent : public UIWindow {
public:
    using UIWindow::UIWindow;
    bool handleMessage(const UIAnyMessage& message) override {
        int box = message.type() == UIListItemSelectedNotifyMessage::MessageType ? static_cast<const UIListItemSelectedNotifyMessage&>(message).listBoxId() : 0;
        seen.push_back({message.type(), message.id(), box});
        return true;
    }
    void make(const IVRARect& rect) {
        setWindowRect(rect);
        create();
    }
    struct Seen {
        int type, id, box;
    };
    std::vector<Seen> seen;
};

struct WidgetsRun {
    WidgetsRun() { started = screen.start(osdplanes::ARGB8888, 1280, 720, table); }
    svgwidgetfixtures::WidgetLayouts layouts;
    svgtest::NamedImages images{{"select_left.png", "select_right.png"}};
    BinSVGRenderer renderer{images};
    uiwidgetstest::TestResourceTable table;
    uionosd::UIOnOsdPlane screen;
    SVGContext context{&layouts, &renderer, nullptr, &images, nullptr, nullptr};
    bool started = false;
    UIFramework& ui() { return screen.ui(); }
    void onUI(std::function<void()> f) { screen.app->onUIThread(std::move(f)); }
};

inline bool widgetsKey(UIWindow& w, ZAZ_keypressId key) {
    UIKeyPressMessage m(key);
    return w.handleMessage(m);
}

}  // namespace svgwidgetstest

#endif

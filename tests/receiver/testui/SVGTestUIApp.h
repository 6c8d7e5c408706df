// SVGTestUIApp: the UI application of the test receiver program receiver_with_svg_test_ui: the UI
// framework with an SVG context of fixture layouts, and the console command "svgui dialog", which
// runs a fixture dialog modally on the UI thread. The dialog writes
//   "svg test ui: dialog open"             once it is drawn and its modal run has begun,
//   "svg test ui: dialog consumed key <k>" for the key that reaches it, and ends with that key,
//   "svg test ui: dialog result <r>"       when its modal run has returned.
// "svgui preview" shows a video preview (and "svgui preview_end" takes it away); "svgui widgets" runs a dialog of widgets from the widgets' fixture layouts (a button, a text box,
// a slide bar and a selection box; see WidgetsDialog) that writes what each key did to them;
// "svgui menu" runs a menu with a sub-menu (see ReportingMenu), "svgui list" a full-screen dialog
// with a list of 1,000 items (see ListDialog).
// "svgui entries" runs the text entries dialog (SVGEntryTestDialog).
// Keys of the simulated remote reach it as they reach any UI: through the UI framework's bridge.
#ifndef TESTS_RECEIVER_TESTUI_SVGTESTUIAPP_H
#define TESTS_RECEIVER_TESTUI_SVGTESTUIAPP_H

#include "ui_framework_src/UIApp.h"

#include <memory>

class BinSVGRenderer;
class ResourceTableImageSupplier;
class SVGContext;
class StaticUIFrameworkPaletteModel;
class SVGVideoPreview;
namespace svgtest {
class FixtureSupplier;
class LayoutBuilder;
}  // namespace svgtest
namespace svgwidgetfixtures {
class WidgetLayouts;
}  // namespace svgwidgetfixtures

class SVGTestUIApp : public UIApp {
public:
    SVGTestUIApp();
    ~SVGTestUIApp() override;
    bool init(const UIAppInitParams& params) override;
    void close() override;

private:
    static void command(void* argument);
    // UI thread: the fixture dialog's modal run.
    void runDialog();
    // UI thread: the widgets dialog's modal run.
    void runWidgets();
    // UI thread: a menu of three items, the second opening a sub-menu of two, run modally.
    void runMenu();
    // UI thread: the full-screen dialog with a list of 1,000 items, run modally.
    void runList();
    // UI thread: the text entries dialog, run modally.
    void runEntries();
    // UI thread: the video preview of the widgets' fixture layout shown (polling the service
    // status) or taken away.
    void showPreview(bool show);

    std::unique_ptr<svgtest::LayoutBuilder> m_layout;
    std::unique_ptr<svgtest::FixtureSupplier> m_supplier;
    std::unique_ptr<ResourceTableImageSupplier> m_images;
    std::unique_ptr<BinSVGRenderer> m_renderer;
    std::unique_ptr<StaticUIFrameworkPaletteModel> m_palette;
    std::unique_ptr<SVGContext> m_context;
    std::unique_ptr<svgwidgetfixtures::WidgetLayouts> m_widgetLayouts;
    std::unique_ptr<SVGContext> m_widgetContext;
    std::unique_ptr<SVGVideoPreview> m_preview;
};

#endif

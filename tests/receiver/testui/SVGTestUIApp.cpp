#include "tests/receiver/testui/SVGTestUIApp.h"

#include "svg_widgets_src/BinSVGRenderer.h"
#include "svg_widgets_src/ResourceTableImageSupplier.h"
#include "svg_widgets_src/SVGContext.h"
#include "svg_widgets_src/SVGDialog.h"
#include "svg_widgets_src/StaticUIFrameworkPaletteModel.h"
#include "tests/svg_widgets_src/SVGFixtureLayouts.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "utilities/AnyCommandThread.h"
#include "utilities/FunctionCommand.h"
#include "utilities/os/zidad_debug.h"

#include <atomic>
#include <string>

namespace {

std::atomic<SVGTestUIApp*> s_svgApp{nullptr};
const int kFixtureDialog = 60;

// The fixture dialog: says when its run has begun and ends with the first key it gets.
class KeyReportingDialog : public SVGDialog {
public:
    using SVGDialog::SVGDialog;
    void init() override { ZIDAD_DebugPrintf("svg test ui: dialog open\n"); }
    bool onKeyPress(const UIKeyPressMessage& key) override {
        ZIDAD_DebugPrintf("svg test ui: dialog consumed key %d\n", static_cast<int>(key.key()));
        endDialog(key.key());
        return true;
    }
};

}  // namespace

SVGTestUIApp::SVGTestUIApp() = default;

SVGTestUIApp::~SVGTestUIApp() {
    s_svgApp.store(nullptr);
    exitRunningApplication();
}

bool SVGTestUIApp::init(const UIAppInitParams& params) {
    if (!UIApp::init(params)) return false;
    m_layout.reset(new svgtest::LayoutBuilder);
    svgtest::dialogLayout(*m_layout);
    m_supplier.reset(new svgtest::FixtureSupplier);
    m_supplier->add(kFixtureDialog, *m_layout);
    m_images.reset(new ResourceTableImageSupplier(nullptr));
    m_renderer.reset(new BinSVGRenderer(*m_images));
    m_palette.reset(new StaticUIFrameworkPaletteModel(framework(), false));
    m_context.reset(new SVGContext(m_supplier.get(), m_renderer.get(), m_palette.get(), m_images.get(), nullptr, nullptr));
    s_svgApp.store(this);
    ZIDAD_RegisterCommand("svgui", "SVG test UI: svgui dialog", command, ZIDAD_DEBUG_PARAM_STRING);
    ZIDAD_DebugPrintf("svg test ui: started\n");
    return true;
}

void SVGTestUIApp::command(void* argument) {
    const char* text = static_cast<const char*>(argument);
    SVGTestUIApp* app = s_svgApp.load();
    if (app == nullptr || text == nullptr) return;
    std::string what(text);
    while (!what.empty() && (what.back() == ' ' || what.back() == '\r' || what.back() == '\n')) what.pop_back();
    if (what != "dialog") {
        ZIDAD_DebugPrintf("svg test ui: %s: unknown\n", what.c_str());
        return;
    }
    app->framework().commandThread()->enqueueCommand(new FunctionCommand([app] { app->runDialog(); }));
}

void SVGTestUIApp::runDialog() {
    KeyReportingDialog dialog(framework(), *m_context, kFixtureDialog);
    int result = dialog.doModal();
    ZIDAD_DebugPrintf("svg test ui: dialog result %d\n", result);
}

// An SVG dialog to the screen in software: a full-screen fixture dialog (title bar, frames, a
// nine-slice text area drawn through the mask transforms) from create to the rendered 1280 x 720
// ARGB8888 frame of the UI's off-screen client, then destroyed; every built-in dialog layout the
// same way, the slowest named; beside them, a plain fill of the same screen through one
// full-screen surface in the same run. Goal: each dialog within 5 ms.
#include "bench/UIBenchSupport.h"
#include "svg_components/BinarySVGSupplierInterface.h"
#include "svg_widgets_src/BinSVGRenderer.h"
#include "svg_widgets_src/BinSVGSupplier.h"
#include "svg_widgets_src/SVGContext.h"
#include "svg_widgets_src/SVGDialog.h"
#include "svg_widgets_src/StaticUIFrameworkPaletteModel.h"
#include "tests/svg_widgets_src/SVGFixtureLayouts.h"
#include "tests/ui_framework_src/UIWidgetsTestSupport.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UISurface.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

// The full-screen dialog: the fixture's frames and title over the whole screen, and its text area
// drawn as a nine-slice frame once created.
class BenchDialog : public SVGDialog {
public:
    BenchDialog(UIFramework& ui, SVGContext& context, svgtest::LayoutBuilder& nine) : SVGDialog(ui, context, 1), m_nine(nine) {}
    void drawTextArea(const IVRARect& area) {
        svgtest::drawSlices(*m_context.getSVGRenderer(), m_surface, m_nine.container(), svgtest::nineSliceTable(), 3, area, 10);
    }

private:
    svgtest::LayoutBuilder& m_nine;
};

struct SVGBenchSetUp {
    uiwidgetstest::WidgetApp widgets;
    svgtest::LayoutBuilder dialog, nine;
    svgtest::FixtureSupplier supplier;
    svgtest::NamedImages images{{}};
    BinSVGRenderer renderer{images};
    StaticUIFrameworkPaletteModel palette{widgets.framework(), false};
    SVGContext context{&supplier, &renderer, &palette, &images, nullptr, nullptr};
    SVGBenchSetUp() {
        dialog.rect("background", 0, 0, 1280, 720, 0, 10, "", "none")
            .rect("main_rectangle", 0, 0, 1280, 720, 0, 10, "", "none")
            .rect("textArea", 80, 140, 1120, 520, 0, 10, "", "none")
            .rect("", 2, 2, 1276, 716, 4, 10, "#FFFFFF", "#202060")
            .rect("", 40, 40, 1200, 60, 2, 10, "#FFFFFF", "#3050A0")
            .rect("", 60, 120, 1160, 560, 2, 10, "#C0C0C0", "#101040");
        svgtest::nineSlices(nine);
        supplier.add(1, dialog);
    }
    // False, with the benchmark marked skipped, when the UI thread did not start.
    bool startedFor(benchmark::State& state) {
        if (!widgets.started) state.SkipWithError("the UI did not start");
        return widgets.started;
    }
};

void BM_SVGDialogCreateToRenderedFrame(benchmark::State& state) {
    SVGBenchSetUp s;
    if (!s.startedFor(state)) return;
    UIFramework& ui = s.widgets.framework();
    BenchDialog dialog(ui, s.context, s.nine);
    for (auto _ : state) {
        s.widgets.run([&] {
            dialog.create();
            const RectangleDescription* area = dialog.getDescription("textArea");
            if (area != nullptr) dialog.drawTextArea(area->rect);
            ui.updateDisplay();
            dialog.destroy();
        });
    }
}
BENCHMARK(BM_SVGDialogCreateToRenderedFrame)->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseRealTime();

// Every built-in "Dialog" layout from create to the rendered frame, one after the other in each
// iteration; the label names the slowest and the counters give its time and the mean.
void BM_EveryDialogLayoutCreateToRenderedFrame(benchmark::State& state) {
    SVGBenchSetUp s;
    if (!s.startedFor(state)) return;
    UIFramework& ui = s.widgets.framework();
    BinSVGSupplier layouts;
    SVGContext context{&layouts, &s.renderer, &s.palette, &s.images, nullptr, nullptr};
    std::vector<int> dialogs;
    for (unsigned i = 0; i < BinarySVGSupplierInterface::getMaxFiles(); ++i)
        if (std::string(BinarySVGSupplierInterface::getName(i)).rfind("Dialog", 0) == 0) dialogs.push_back(int(i));
    double slowest = 0, total = 0;
    int slowestIndex = -1;
    long drawn = 0;
    for (auto _ : state) {
        for (int index : dialogs) {
            SVGDialog dialog(ui, context, index);
            auto start = std::chrono::steady_clock::now();
            s.widgets.run([&] {
                dialog.create();
                ui.updateDisplay();
                dialog.destroy();
            });
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            total += ms;
            ++drawn;
            if (ms > slowest) {
                slowest = ms;
                slowestIndex = index;
            }
        }
    }
    state.counters["slowest_ms"] = slowest;
    state.counters["mean_ms"] = drawn > 0 ? total / double(drawn) : 0;
    if (slowestIndex >= 0) state.SetLabel(std::string("slowest ") + BinarySVGSupplierInterface::getName(unsigned(slowestIndex)));
}
BENCHMARK(BM_EveryDialogLayoutCreateToRenderedFrame)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PlainFillOfTheSameScreen(benchmark::State& state) {
    SVGBenchSetUp s;
    if (!s.startedFor(state)) return;
    UIFramework& ui = s.widgets.framework();
    UIWindow window(ui, 1);
    for (auto _ : state) {
        s.widgets.run([&] { uibench::plainFillFrame(ui, window, IVRAColour(255, 32, 32, 96)); });
    }
}
BENCHMARK(BM_PlainFillOfTheSameScreen)->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseRealTime();

}  // namespace

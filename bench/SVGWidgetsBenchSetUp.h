// What the SVG widget benchmarks stand on: the UI with its off-screen 1280 x 720 ARGB8888 client,
// a resource table made current, and an SVG context over the widgets' fixture layouts. A
// benchmark that finds it not ready reports so and skips.
#ifndef BENCH_SVGWIDGETSBENCHSETUP_H
#define BENCH_SVGWIDGETSBENCHSETUP_H

#include "svg_widgets_src/BinSVGRenderer.h"
#include "svg_widgets_src/SVGContext.h"
#include "svg_widgets_src/StaticUIFrameworkPaletteModel.h"
#include "tests/svg_widgets_src/SVGTestSupport.h"
#include "tests/svg_widgets_src/SVGWidgetFixtures.h"
#include "tests/ui_framework_src/UIWidgetsTestSupport.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIResourceManager.h"

#include "bench/UIBenchSupport.h"

#include <benchmark/benchmark.h>

#include <functional>

struct SVGWidgetsBenchSetUp {
    uiwidgetstest::WidgetApp widgets;
    uiwidgetstest::TestResourceTable table;
    svgwidgetfixtures::WidgetLayouts layouts;
    svgtest::NamedImages images{{}};
    BinSVGRenderer renderer{images};
    StaticUIFrameworkPaletteModel palette{widgets.framework(), false};
    SVGContext context{&layouts, &renderer, &palette, &images, nullptr, nullptr};
    bool ready = false;
    SVGWidgetsBenchSetUp() {
        if (!widgets.started || !layouts.complete()) return;
        widgets.run([&] { ready = widgets.framework().resourceManager()->setCurrentResourceTable(table); });
    }
    // False, with the benchmark skipped, when the UI did not start.
    bool readyFor(benchmark::State& state) {
        if (!ready) state.SkipWithError("the UI did not start");
        return ready;
    }
};

// Per iteration, on the UI thread: the dialog opened, its frame rendered, the dialog closed.
inline void svgBenchOpenToRenderedFrame(benchmark::State& state, SVGWidgetsBenchSetUp& s, const std::function<void()>& open, const std::function<void()>& close) {
    for (auto _ : state) {
        s.widgets.run([&] {
            open();
            s.widgets.framework().updateDisplay();
            close();
        });
    }
}

// The baseline: the same screen filled plainly through one full-screen surface per iteration.
inline void svgBenchPlainFill(benchmark::State& state) {
    SVGWidgetsBenchSetUp s;
    if (!s.readyFor(state)) return;
    UIFramework& ui = s.widgets.framework();
    UIWindow window(ui, 1);
    for (auto _ : state) {
        s.widgets.run([&] { uibench::plainFillFrame(ui, window, IVRAColour(255, 16, 24, 32)); });
    }
}

#endif

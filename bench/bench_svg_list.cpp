// An SVG list to the screen in software: a full-screen dialog with a basic list of 1,000 items
// (20 row windows, from the widgets' fixture layouts) from create to the rendered 1280 x 720
// ARGB8888 frame of the UI's off-screen client, then destroyed; one "down" on the bottom row that
// scrolls the list a row, from the key to the rendered frame; beside them, a plain fill of the
// same screen through one full-screen surface, all in the same run. Goal: the dialog within 5 ms.
#include "bench/SVGWidgetsBenchSetUp.h"
#include "bench/UIBenchSupport.h"
#include "svg_widgets_src/SVGBasicListBox.h"
#include "svg_widgets_src/SVGDialog.h"
#include "tests/svg_widgets_src/SVGWidgetFixtures.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The full-screen fixture dialog with the list over most of it.
class ListBenchDialog : public SVGDialog {
public:
    ListBenchDialog(UIFramework& ui, SVGContext& context) : SVGDialog(ui, context, svgwidgetfixtures::kWidgetsDialog), list(ui, context, false) {}
    void open() {
        create();
        for (int i = 0; i < 1000; ++i) list.appendItem(i, UString(("Service " + std::to_string(i + 1)).c_str()));
        list.create(5, IVRARect(40, 40, 1240, 680), this);
        list.setFocus(true);
    }
    void close() {
        list.destroy();
        destroy();
    }
    SVGBasicListBox list;
};

void BM_SVGListDialogOfAThousandItemsCreateToRenderedFrame(benchmark::State& state) {
    SVGWidgetsBenchSetUp s;
    if (!s.readyFor(state)) return;
    ListBenchDialog dialog(s.widgets.framework(), s.context);
    svgBenchOpenToRenderedFrame(state, s, [&] { dialog.open(); }, [&] { dialog.close(); });
}
BENCHMARK(BM_SVGListDialogOfAThousandItemsCreateToRenderedFrame)->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseRealTime();

void BM_SVGListDownKeyScrollingARowToRenderedFrame(benchmark::State& state) {
    SVGWidgetsBenchSetUp s;
    if (!s.readyFor(state)) return;
    UIFramework& ui = s.widgets.framework();
    ListBenchDialog dialog(ui, s.context);
    int rows = 0;
    s.widgets.run([&] {
        dialog.open();
        rows = dialog.list.maxNumberOfRows();
        // The bottom row selected: every "down" scrolls the window a row.
        dialog.list.moveSelectionDown(unsigned(rows - 1));
        ui.updateDisplay();
    });
    if (rows <= 0) {
        state.SkipWithError("the list has no rows");
        return;
    }
    int selected = rows - 1;
    for (auto _ : state) {
        // Near the end the list goes back to the top (a full redraw), outside the timing.
        if (selected >= 998) {
            state.PauseTiming();
            s.widgets.run([&] {
                dialog.list.setSelectedItem(0);
                dialog.list.moveSelectionDown(unsigned(rows - 1));
                ui.updateDisplay();
            });
            selected = rows - 1;
            state.ResumeTiming();
        }
        s.widgets.run([&] {
            UIKeyPressMessage message(ZAZ_KEY_DOWN);
            dialog.list.handleMessage(message);
            ui.updateDisplay();
        });
        ++selected;
    }
    s.widgets.run([&] { dialog.close(); });
}
BENCHMARK(BM_SVGListDownKeyScrollingARowToRenderedFrame)->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseRealTime();

void BM_PlainFillOfTheListScreen(benchmark::State& state) { svgBenchPlainFill(state); }
BENCHMARK(BM_PlainFillOfTheListScreen)->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseRealTime();

}  // namespace

// SVG widgets to the screen in software: a full-screen dialog (a title, two buttons and a ten-line
// text box with its scroll bar, from the widgets' fixture layouts) from create to the rendered
// 1280 x 720 ARGB8888 frame of the UI's off-screen client, then destroyed; one "down" that scrolls
// the text box a line, from the key to the rendered frame; beside them, a plain fill of the same
// screen through one full-screen surface, all in the same run. Goal: the dialog within 5 ms.
#include "bench/SVGWidgetsBenchSetUp.h"
#include "bench/UIBenchSupport.h"
#include "svg_widgets_src/SVGButton.h"
#include "svg_widgets_src/SVGDialog.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "tests/svg_widgets_src/SVGWidgetFixtures.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UISurface.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The dialog with its widgets, made in init (as the menus do) and drawn before the frame.
class WidgetsBenchDialog : public SVGDialog {
public:
    WidgetsBenchDialog(UIFramework& ui, SVGContext& context)
        : SVGDialog(ui, context, svgwidgetfixtures::kWidgetsDialog), title(ui, context), ok(ui, context), cancel(ui, context), text(ui, context) {
        for (int i = 0; i < 30; ++i) m_text += "Line of the text box that wraps in the dialog. ";
    }
    void open() {
        create();
        title.create(1, UString("Title of the dialog"), IVRARect(80, 40, 1200, 90), 1, this);
        text.setWrapText(true);
        text.setElipses(false);
        text.create(2, UString(m_text.c_str()), IVRARect(80, 120, 1200, 560), 10, this);
        ok.create(3, UString("OK"), IVRARect(300, 600, 600, 650), this);
        cancel.create(4, UString("Cancel"), IVRARect(680, 600, 980, 650), this);
    }
    SVGTextBox title;
    SVGButton ok, cancel;
    SVGTextBox text;

private:
    std::string m_text;
};

void BM_SVGWidgetsDialogCreateToRenderedFrame(benchmark::State& state) {
    SVGWidgetsBenchSetUp s;
    if (!s.readyFor(state)) return;
    WidgetsBenchDialog dialog(s.widgets.framework(), s.context);
    svgBenchOpenToRenderedFrame(state, s, [&] { dialog.open(); }, [&] { dialog.destroy(); });
}
BENCHMARK(BM_SVGWidgetsDialogCreateToRenderedFrame)->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseRealTime();

void BM_SVGTextBoxDownKeyToRenderedFrame(benchmark::State& state) {
    SVGWidgetsBenchSetUp s;
    if (!s.readyFor(state)) return;
    UIFramework& ui = s.widgets.framework();
    WidgetsBenchDialog dialog(ui, s.context);
    s.widgets.run([&] {
        dialog.open();
        ui.updateDisplay();
    });
    int lines = 0;
    s.widgets.run([&] { lines = dialog.text.getNumberOfLinesOfText(); });
    if (lines <= 10) {
        state.SkipWithError("the text does not scroll");
        return;
    }
    // Down to the last page, then up again: every key moves the text a line.
    int position = 0, step = 1;
    for (auto _ : state) {
        if (position + step < 0 || position + step > lines - 10) step = -step;
        position += step;
        ZAZ_keypressId key = step > 0 ? ZAZ_KEY_DOWN : ZAZ_KEY_UP;
        s.widgets.run([&] {
            UIKeyPressMessage message(key);
            dialog.text.handleMessage(message);
            ui.updateDisplay();
        });
    }
    s.widgets.run([&] { dialog.destroy(); });
}
BENCHMARK(BM_SVGTextBoxDownKeyToRenderedFrame)->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseRealTime();

void BM_PlainFillOfTheWidgetsScreen(benchmark::State& state) { svgBenchPlainFill(state); }
BENCHMARK(BM_PlainFillOfTheWidgetsScreen)->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseRealTime();

}  // namespace

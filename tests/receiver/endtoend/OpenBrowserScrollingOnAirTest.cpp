// The open internet browser's page moving in the running receiver: the pointer, moved by the
// arrows, scrolls the page by 100 at its edges while the document goes on (and stops at its
// end), and a focused text field's keyboard moves the page so that the field shows beside the
// keyboard's panel, whether the field lay under the panel or below the window. The pages log
// their scroll position at each scroll event; the browser logs the position the engine reports.
#include "tests/receiver/endtoend/OpenBrowserOnAir.h"

namespace {

class OpenBrowserScrollingOnAir : public openbrowseronair::OpenBrowserOnAir {
protected:
    // Presses the arrow (the pointer moves) and gives the browser's look at the page's edges:
    // "x,y moving dx,dy: page scrolled sx,sy of width x height, step h,v".
    std::string arrow(int rc) { return pressFor(rc, "daved/operainternetbrowser: pointer at "); }
    static std::string after(const std::string& line, const std::string& label, const std::string& end = "") {
        size_t at = line.find(label);
        if (at == std::string::npos) return "";
        at += label.size();
        return line.substr(at, end.empty() ? std::string::npos : line.find(end, at) - at);
    }
    static std::string stepOf(const std::string& line) { return after(line, ", step "); }
    static std::string scrolledOf(const std::string& line) { return after(line, "page scrolled ", " of "); }
    // The arrow pressed until the pointer reaches an edge where the page scrolls: that press's line.
    std::string arrowToEdge(int rc) {
        std::string line;
        for (int press = 0; press < 300; ++press) {
            line = arrow(rc);
            if (line.empty() || stepOf(line) != "0,0") break;
        }
        return line;
    }
    // The page's own report of a scroll to x,y after `from`.
    bool pageScrolled(const std::string& to, size_t from) { return receiver->waitFor("page: scrolled " + to + "\n", 60, from); }
};

// A document 150 wider and 250 taller than the page window (1280 x 616): a red band at its top,
// a green one at its foot, a blue block at its right end; no scroll bars.
const char* const kLargePage = R"(<!DOCTYPE html>
<html><head><title>The tests' home page</title><style>::-webkit-scrollbar { display: none }</style></head>
<body style="background: #ffffff; margin: 0">
<div style="position: absolute; left: 0; top: 0; width: 1430px; height: 100px; background: #e00000"></div>
<div style="position: absolute; left: 1330px; top: 200px; width: 100px; height: 300px; background: #2040c0"></div>
<div style="position: absolute; left: 0; top: 766px; width: 1430px; height: 100px; background: #00c000"></div>
<script>
window.addEventListener("scroll", function () { console.log("page: scrolled " + Math.round(window.scrollX) + "," + Math.round(window.scrollY)); });
window.addEventListener("load", function () {
  var d = document.documentElement;
  console.log("page: room " + (d.scrollWidth - window.innerWidth) + "," + (d.scrollHeight - window.innerHeight));
  console.log('home page ready');
});
</script>
</body></html>
)";

// The arrows take the pointer down to the page's foot, where each further press scrolls by 100
// (100, 200, then the document's last 50) and the next does nothing; up at the bar's top rows
// back to 0; the same right (by 100, then the last 50) and left.
TEST_F(OpenBrowserScrollingOnAir, thePointerAtThePagesEdgesScrollsItByAHundredWhileTheDocumentGoesOn) {
    receiverroot::TraceLevels levels{"platform/browser/console=3,app/demoappscreens=3,daved/operainternetbrowser=3,daved/msg_processor=3"};
    prepare(kLargePage);
    ASSERT_FALSE(HasFatalFailure());
    size_t from = 0;
    ASSERT_TRUE(openBrowser(from)) << receiver->seen().substr(from);
    ASSERT_EQ("150,250", lineAfter("page: room ", from, 60)) << "the page's document is not the size it was made";
    // (The timers' clock runs: the engine's slices follow it. So the pointer's steps are 5 to 40
    // pixels as the presses come; the edges' rules do not depend on them here.)
    // Each edge: the arrow pressed until the pointer reaches it (the window's last 29 rows, the
    // bar's top 19, the window's last and first 24 columns), then each press's look at the page
    // (the engine's position, the step) and where the page went; the screen at the end.
    struct Press {
        const char* scrolled;  // the engine's position when the key came
        const char* step;
        const char* to;        // where the page went (null: nowhere)
    };
    const struct {
        int rc;
        std::vector<Press> presses;  // the first is the one that reached the edge
        const char* screen;
        const char* checks;
    } edges[] = {
        // Down by 100, 100, then the document's last 50, then no further. The document's foot
        // shows at the window's: the green band above the status bar, the red band gone.
        {pcremote::kDown,
         {{"0,0", "0,100", "0,100"}, {"0,100", "0,100", "0,200"}, {"0,200", "0,100", "0,250"}, {"0,250", "0,0", nullptr}},
         "openbrowser-scrolled-down.png",
         "100,880,1800,1010~00c000*100000 0,100,1920,1015!e00000"},
        // Up back to 0; the red band shows, the blue block beyond the right edge does not.
        {pcremote::kUp,
         {{"0,250", "0,-100", "0,150"}, {"0,150", "0,-100", "0,50"}, {"0,50", "0,-100", "0,0"}},
         "openbrowser-scrolled-up.png",
         "100,100,1800,240~e00000*100000 1500,300,1920,1015!2040c0"},
        // Right by 100, then the last 50, then no further: the blue block shows at the right.
        {pcremote::kRight,
         {{"0,0", "100,0", "100,0"}, {"100,0", "100,0", "150,0"}, {"150,0", "0,0", nullptr}},
         "openbrowser-scrolled-right.png",
         "1780,420,1910,830~2040c0*30000"},
        {pcremote::kLeft, {{"150,0", "-100,0", "50,0"}, {"50,0", "-100,0", "0,0"}}, nullptr, nullptr},
    };
    for (const auto& edge : edges) {
        size_t since = receiver->mark();
        for (size_t i = 0; i < edge.presses.size(); ++i) {
            const Press& press = edge.presses[i];
            size_t pressed = receiver->mark();
            const std::string line = i == 0 ? arrowToEdge(edge.rc) : arrow(edge.rc);
            EXPECT_EQ(press.scrolled, scrolledOf(line)) << line;
            EXPECT_EQ(press.step, stepOf(line)) << line;
            if (press.to) ASSERT_TRUE(pageScrolled(press.to, pressed)) << receiver->seen().substr(pressed);
        }
        if (edge.screen) EXPECT_TRUE(screenShows(edge.screen, edge.checks)) << receiver->seen().substr(since);
    }
}

// A page with a text field where the keyboard's panel comes (x 40, y 336 of the document: 400 of
// the plane), a blue block at its top that focuses a second field far below the window (x 700,
// y 1200) without scrolling to it, and a document 2000 high.
const char* const kFieldsPage = R"(<!DOCTYPE html>
<html><head><title>The tests' home page</title><style>::-webkit-scrollbar { display: none }</style></head>
<body style="background: #ffffff; margin: 0">
<div id="go" style="position: absolute; left: 0; top: 0; width: 1280px; height: 200px; background: #2040c0"></div>
<input id="low" style="position: absolute; left: 40px; top: 336px; width: 400px; height: 30px; padding: 0; border: 0; background: #e0a000">
<input id="far" style="position: absolute; left: 700px; top: 1200px; width: 400px; height: 30px; padding: 0; border: 0; background: #e0a000">
<div style="position: absolute; left: 0; top: 1990px; width: 10px; height: 10px"></div>
<script>
document.getElementById("go").addEventListener("click", function () { document.getElementById("far").focus({preventScroll: true}); });
window.addEventListener("scroll", function () { console.log("page: scrolled " + Math.round(window.scrollX) + "," + Math.round(window.scrollY)); });
window.addEventListener("load", function () { console.log('home page ready'); });
</script>
</body></html>
)";

// A click into the field under the panel: the page scrolls by 152 so that the field ends 8 above
// the panel (at 286 of the plane) and the panel shows below it; Cancel, and the pointer's next
// move reads that position from the engine. The block's click focuses the field below the
// window: the page scrolls to it and the window moves 570 left so that it shows (its x 700).
TEST_F(OpenBrowserScrollingOnAir, aFocusedFieldsKeyboardMovesThePageSoThatTheFieldShows) {
    receiverroot::TraceLevels levels{"platform/browser/console=3,app/demoappscreens=3,daved/operainternetbrowser=3,daved/msg_processor=3,"
                                     "daved/operadialogwindowmanager=3,daved/operakeyboarddialogwindow=3"};
    prepare(kFieldsPage);
    ASSERT_FALSE(HasFatalFailure());
    size_t from = 0;
    ASSERT_TRUE(openBrowser(from)) << receiver->seen().substr(from);
    // Before: the field under where the panel comes (plane 400 to 430, the screen's 600 to 645).
    EXPECT_TRUE(screenShows("openbrowser-field-before.png", "60,602,660,643~e0a000*20000")) << receiver->seen().substr(from);
    ASSERT_TRUE(openMouse()) << "no reader of the mouse device";
    size_t focused = receiver->mark();
    ASSERT_TRUE(clickAt(240, 415));
    ASSERT_TRUE(receiver->waitFor("keyboard shows: text, 47 keys", 120, focused)) << receiver->seen().substr(focused);
    EXPECT_TRUE(receiver->waitFor("daved/operainternetbrowser: keyboard: page scrolled to 152 for the field\n", 60, focused))
        << receiver->seen().substr(focused);
    ASSERT_TRUE(pageScrolled("0,152", focused)) << receiver->seen().substr(focused);
    EXPECT_TRUE(receiver->waitFor("keyboard panel at 286 for the field at 40,248,400,30\n", 60, focused)) << receiver->seen().substr(focused);
    // The field (plane 248 to 278: the screen's 372 to 417) above the panel (from 286: 429).
    EXPECT_TRUE(screenShows("openbrowser-field-above-keyboard.png",
                            "60,375,660,414~e0a000*20000 0,375,1920,414!26344a 440,450,1480,1060~26344a*150000 0,440,1920,1080!e0a000"))
        << receiver->seen().substr(focused);
    // Cancel (left from the first key wraps round to it): the keyboard goes, the page stays
    // where it went, as the engine reports at the pointer's next move.
    size_t cancelled = receiver->mark();
    ASSERT_TRUE(pressTaken(pcremote::kLeft));
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor("daved/operakeyboarddialogwindow: answer 2 for field", 60, cancelled)) << receiver->seen().substr(cancelled);
    ASSERT_TRUE(receiver->waitFor(" closed (0 open)", 60, cancelled)) << receiver->seen().substr(cancelled);
    std::string line;
    for (int tries = 0; tries < 20 && line.empty(); ++tries) line = arrow(pcremote::kDown);  // the dialog's last keys may still come first
    EXPECT_EQ("0,152", scrolledOf(line)) << line << receiver->seen().substr(cancelled);

    // The block (the plane's 64 to 112 still show it) focuses the field far below the window.
    focused = receiver->mark();
    ASSERT_TRUE(clickAt(240, 90));
    ASSERT_TRUE(receiver->waitFor("keyboard shows: text, 47 keys", 120, focused)) << receiver->seen().substr(focused);
    ASSERT_TRUE(pageScrolled("0,1016", focused)) << receiver->seen().substr(focused);
    EXPECT_TRUE(receiver->waitFor("daved/operainternetbrowser: keyboard: page window at -570,64\n", 60, focused)) << receiver->seen().substr(focused);
    EXPECT_TRUE(receiver->waitFor("keyboard panel at 286 for the field at 130,248,400,30\n", 60, focused)) << receiver->seen().substr(focused);
    EXPECT_TRUE(screenShows("openbrowser-far-field-above-keyboard.png",
                            "200,375,790,414~e0a000*20000 0,375,1920,414!26344a 440,450,1480,1060~26344a*150000 0,440,1920,1080!e0a000"))
        << receiver->seen().substr(focused);
}

}  // namespace

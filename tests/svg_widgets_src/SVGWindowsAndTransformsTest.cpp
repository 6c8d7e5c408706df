// SVG windows and dialogs without pixels: widget states, the mask transforms, the modal run of a
// dialog on a started UI thread (its result, init, consumed keys, a layout without
// "main_rectangle"), and the surface's polygon fill rule.
#include "svg_widgets_src/BinSVGRenderer.h"
#include "svg_widgets_src/HorizontalMaskScaleTransform.h"
#include "svg_widgets_src/MaskPositioningTransform.h"
#include "svg_widgets_src/MaskScaleTransform.h"
#include "svg_widgets_src/SVGContext.h"
#include "svg_widgets_src/SVGDialog.h"
#include "svg_widgets_src/SVGSurface.h"
#include "svg_widgets_src/VerticalMaskScaleTransform.h"
#include "tests/svg_widgets_src/SVGTestSupport.h"
#include "tests/ui_framework_src/UIFrameworkTestSupport.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIRemoteKeyPressMessage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace {

using svgtest::LayoutBuilder;

// Holds a single rectangle under the name that transformsSetUp() asks for. The container is
// returned by value, and the caller keeps it in a local because a transform is given its address.
RectangleContainer transformsMask(const IVRARect& r) {
    RectangleContainer c;
    RectangleDescription d;
    d.name = "mask";
    d.rect = r;
    c.addRectangle(d);
    return c;
}

// A template lets one helper serve the positioning and the scaling transforms through their
// setters. The transform receives a pointer to masks, so masks must outlive it.
template <typename T>
void transformsSetUp(T& t, RectangleContainer& masks, const IVRARect& target) {
    t.setSurfaceUIRect(target);
    t.setMaskContainer(&masks);
    t.setMaskName("mask");
}

// The mask is 50 x 20 and the target runs from 100 to 300 and from 100 to 200. Aligned right, x is
// 300 - 50 = 250; aligned to the bottom, y is 200 - 20 = 180. Values 0, 1, 3 and 5 share the top
// left corner, and 9 gives (0, 0).
TEST(SVGMaskTransforms, PositioningByAlignment) {
    RectangleContainer masks = transformsMask(IVRARect(10, 10, 60, 30));
    struct Case {
        int alignment;
        IVRAPoint point;
    } cases[] = {{0, {100, 100}}, {1, {100, 100}}, {3, {100, 100}}, {5, {100, 100}}, {2, {250, 100}}, {6, {250, 100}},
                 {4, {100, 180}}, {7, {100, 180}}, {8, {250, 180}}, {9, {0, 0}}};
    for (const Case& c : cases) {
        // A new transform for each case, because a transform keeps the mask it has looked up.
        MaskPositioningTransform t;
        transformsSetUp(t, masks, IVRARect(100, 100, 300, 200));
        t.setAlignment(MaskPositioningTransform::Alignment_position(c.alignment));
        // The point is the mask's own top left corner, so the result is the corner the alignment
        // chooses for the mask.
        IVRAPoint p(10, 10);
        t.transformPoint(p);
        EXPECT_EQ(c.point, p) << c.alignment;
        IVRARect r(10, 10, 60, 30);
        t.transformRect(r);
        // This constructor takes a corner and a size: the rectangle moves and stays 50 x 20.
        EXPECT_EQ(IVRARect(c.point, 50, 20), r) << c.alignment;
        EXPECT_EQ(7, t.transformWidth(7));
    }
    MaskPositioningTransform lost;
    transformsSetUp(lost, masks, IVRARect(100, 100, 300, 200));
    // The name is changed before the first transform, so the lookup runs with "other" and finds
    // nothing.
    lost.setMaskName("other");
    IVRAPoint p(10, 10);
    lost.transformPoint(p);
    EXPECT_EQ(IVRAPoint(10, 10), p) << "a mask not in the container changes nothing";
    EXPECT_EQ(IVRARect(), lost.getMaskRectangle());
}

TEST(SVGMaskTransforms, Scaling) {
    RectangleContainer masks = transformsMask(IVRARect(0, 0, 100, 50));
    MaskScaleTransform both;
    // The scales are 250 / 100 = 2.5 across and 100 / 50 = 2 down, so (10, 10) goes to (25, 20).
    transformsSetUp(both, masks, IVRARect(0, 0, 250, 100));
    EXPECT_EQ(7, both.transformWidth(3)) << "7.5 truncated";
    IVRAPoint p(10, 10);
    both.transformPoint(p);
    EXPECT_EQ(IVRAPoint(25, 20), p);
    IVRARect r(10, 10, 20, 20);
    both.transformRect(r);
    // Both corners are mapped: (20, 20) goes to (50, 40), which makes the 10 x 10 rectangle 25 x
    // 20.
    EXPECT_EQ(IVRARect(25, 20, 50, 40), r);

    RectangleContainer narrow = transformsMask(IVRARect(0, 0, 20, 10));
    HorizontalMaskScaleTransform h;
    // The target has its left and right edge both at 5, which gives a scale of 0 without a
    // division by zero, as the mask is 20 wide.
    transformsSetUp(h, narrow, IVRARect(5, 5, 5, 25));
    EXPECT_EQ(0, h.transformWidth(17)) << "a target of width 0 scales every width to 0";
    EXPECT_EQ(17, h.transformHeight(17));
    IVRAPoint q(4, 3);
    h.transformPoint(q);
    // x is 4 x 0 + 5 = 5. The horizontal transform leaves y unscaled but still moves it by the
    // target's top: 3 + 5 = 8.
    EXPECT_EQ(IVRAPoint(5, 8), q);

    VerticalMaskScaleTransform v;
    // The mask is 10 high and the target 40, a scale of 4: a height of 3 becomes 12, while x is
    // only moved, 4 + 100 = 104.
    transformsSetUp(v, narrow, IVRARect(100, 0, 110, 40));
    EXPECT_EQ(12, v.transformHeight(3));
    EXPECT_EQ(3, v.transformWidth(3));
    IVRAPoint s(4, 3);
    v.transformPoint(s);
    EXPECT_EQ(IVRAPoint(104, 12), s);

    // The mask is kept until reset; the scales stay after a reset.
    RectangleContainer other = transformsMask(IVRARect(0, 0, 10, 10));
    both.setMaskContainer(&other);
    EXPECT_EQ(IVRARect(0, 0, 100, 50), both.getMaskRectangle());
    both.resetMask();
    EXPECT_EQ(2.5, both.horizontalScale());
    EXPECT_EQ(IVRARect(), both.getMaskRectangle()) << "scaling transforms do not look up here";
    // getMask() does the lookup that getMaskRectangle() leaves out. It finds the 10 wide mask of
    // the new container, and the scale becomes 250 / 10 = 25.
    EXPECT_TRUE(both.getMask());
    EXPECT_EQ(25.0, both.horizontalScale());
}

// A slice stretched from its mask onto a target ends on the target's edges: the mask itself maps
// onto the target exactly, for sizes whose ratio a double does not hold exactly (a one-line text
// box 240 wide stretches its 368 wide middle onto 208).
TEST(SVGMaskTransforms, AMaskMapsExactlyOntoItsTarget) {
    // Results are truncated, so a product a hair under 208 would give 207 and leave a gap of one
    // pixel. 208 / 368 has no exact double, nor have 61 / 7, 788 / 368 and 1000 / 3; 24 / 16 = 1.5
    // and 250 / 100 = 2.5 are exact and serve as a comparison.
    const struct {
        int mask, target;
    } cases[] = {{368, 208}, {7, 61}, {368, 788}, {16, 24}, {100, 250}, {3, 1000}};
    for (const auto& c : cases) {
        // The mask starts at 56 and not at 0, so the mask's origin has to be taken off before
        // scaling and the target's origin added after it.
        RectangleContainer masks = transformsMask(IVRARect(56, 56, 56 + c.mask, 96));
        HorizontalMaskScaleTransform h;
        transformsSetUp(h, masks, IVRARect(8, 0, 8 + c.target, 40));
        EXPECT_EQ(c.target, h.transformWidth(c.mask)) << c.mask << " onto " << c.target;
        IVRARect r(56, 56, 56 + c.mask, 96);
        h.transformRect(r);
        EXPECT_EQ(IVRARect(8, 0, 8 + c.target, 40), r) << c.mask << " onto " << c.target;
        MaskScaleTransform both;
        // The target is a square here, so the vertical scale is a ratio of its own: a mask 40 high
        // onto 208 is 5.2, and the far corner must still land on 208.
        transformsSetUp(both, masks, IVRARect(0, 0, c.target, c.target));
        IVRAPoint corner(56 + c.mask, 96);
        both.transformPoint(corner);
        EXPECT_EQ(IVRAPoint(c.target, c.target), corner) << c.mask << " onto " << c.target;
    }
}

// Focus and activity are two separate flags and the state is their combination, so changing one
// must leave the other alone. The supplier is empty because the window is not created: states need
// no layout.
TEST(SVGWindowStates, ActiveAndFocus) {
    UIFramework framework;
    svgtest::FixtureSupplier supplier;
    svgtest::NamedImages images({});
    BinSVGRenderer renderer(images);
    SVGContext context(&supplier, &renderer, nullptr, &images, nullptr, nullptr);
    SVGWindow w(framework, context, 3);
    EXPECT_EQ(SVGWindow::ACTIVE_UNFOCUSED, w.getState());
    // -1 is the answer for a state that has been given no layout index.
    EXPECT_EQ(-1, w.getSVGName(SVGWindow::ACTIVE_FOCUSED));
    w.setFocus(true);
    EXPECT_EQ(SVGWindow::ACTIVE_FOCUSED, w.getState());
    w.setActive(false);
    EXPECT_EQ(SVGWindow::INACTIVE_FOCUSED, w.getState());
    EXPECT_STREQ("INACTIVE_FOCUSED", w.getStateName());
    w.setFocus(false);
    EXPECT_EQ(SVGWindow::INACTIVE_UNFOCUSED, w.getState());
    EXPECT_FALSE(w.isActive());
    // Focus can be gained while the window is inactive, and it is still there when the window
    // becomes active again a few lines below.
    w.setFocus(true);
    EXPECT_EQ(SVGWindow::INACTIVE_FOCUSED, w.getState());
    w.setFocus(true);
    EXPECT_EQ(SVGWindow::INACTIVE_FOCUSED, w.getState());
    w.setActive(true);
    EXPECT_EQ(SVGWindow::ACTIVE_FOCUSED, w.getState());
    w.setFocus(false);
    // Activating a window that is already active does not bring back the focus it has just lost.
    w.setActive(true);
    EXPECT_EQ(SVGWindow::ACTIVE_UNFOCUSED, w.getState());
    EXPECT_STREQ("ACTIVE_UNFOCUSED", w.getStateName());
    w.setSVGName(SVGWindow::INACTIVE_FOCUSED, 12);
    EXPECT_EQ(12, w.getSVGName(SVGWindow::INACTIVE_FOCUSED));
}

// The alpha decides, not the colour: black with alpha 255 is filled and red with alpha 26 still
// is, while the default colour, which also stands for "no fill", is not.
TEST(SVGSurfaceRules, PolygonsAreFilledUnlessTheirFillIsTransparent) {
    EXPECT_TRUE(SVGSurface::fillsPolygon(rgba_drawing_colour(0, 0, 0, 255))) << "black";
    EXPECT_TRUE(SVGSurface::fillsPolygon(rgba_drawing_colour(255, 0, 0, 26))) << "red, nearly transparent";
    EXPECT_FALSE(SVGSurface::fillsPolygon(rgba_drawing_colour())) << "none, or no fill";
    // Four different channel values, so that a swapped channel would show.
    IVRAColour c = SVGSurface::toIVRAColour(rgba_drawing_colour(1, 2, 3, 4));
    EXPECT_EQ(4, c.alpha);
    EXPECT_EQ(1, c.red);
    EXPECT_EQ(3, c.blue);
    // Without a surface nothing is drawn and the points are still released.
    SVGSurface s(nullptr);
    ArrayOfUIPointPtr points;
    points.add(IVRAPoint(1, 1));
    // The points are handed over with the call, so they have to be released on the path that draws
    // nothing as well.
    s.drawPolygon(1, rgba_drawing_colour(), rgba_drawing_colour(), points);
    EXPECT_TRUE(points.empty());
}

// A dialog that counts init, ends itself in init when told to, and ends with the key it gets.
class CountingDialog : public SVGDialog {
public:
    using SVGDialog::SVGDialog;
    // Counts before ending, so a run that ends itself here still shows one init.
    void init() override {
        ++inits;
        if (endInInit >= 0) endDialog(endInInit);
    }
    // The key code becomes the result of doModal(), and returning true marks the key as consumed.
    bool onKeyPress(const UIKeyPressMessage& key) override {
        endDialog(key.key());
        return true;
    }
    int inits = 0;
    // A negative value leaves the dialog running after init; 0 or more is the result it ends with.
    int endInInit = -1;
};

// The order of the members matters, as they are built from top to bottom and destroyed in reverse:
// the supplier points into the builders, the renderer refers to images, and the context takes the
// addresses of supplier, renderer and images.
struct DialogRun {
    LayoutBuilder dialogLayout;
    LayoutBuilder noMain;
    svgtest::FixtureSupplier supplier;
    svgtest::NamedImages images{{}};
    BinSVGRenderer renderer{images};
    uiframeworktestsupport::StartedApp started;
    SVGContext context{&supplier, &renderer, nullptr, &images, nullptr, nullptr};
    DialogRun() {
        // "main_rectangle" gives the dialog its place: 200 x 100 at (100, 50) is the window (100,
        // 50, 300, 150). Both layouts are finished before supplier.add(), which takes the address
        // and size of their bytes.
        dialogLayout.rect("background", 0, 0, 1280, 720, 0, 10, "", "").rect("main_rectangle", 100, 50, 200, 100, 0, 10, "", "").rect("", 0, 0, 10, 10, 0, 10, "", "#FF0000");
        noMain.rect("background", 0, 0, 1280, 720, 0, 10, "", "").rect("", 0, 0, 10, 10, 0, 10, "", "#FF0000");
        supplier.add(5, dialogLayout);
        supplier.add(6, noMain);
    }
};

TEST(SVGDialogRuns, ResultsOfTheModalRun) {
    DialogRun run;
    ASSERT_TRUE(run.started.started);
    UIFramework& ui = run.started.app.framework();
    // Index 6 is the layout without "main_rectangle", 40 was not added to the supplier, and 5 is
    // the complete layout.
    CountingDialog missing(ui, run.context, 6), absent(ui, run.context, 40), ended(ui, run.context, 5);
    ended.endInInit = 5;
    // The runs in here must end without a key: doModal() holds the UI thread until the dialog
    // ends, so each dialog either fails to be created or ends itself in init.
    run.started.app.onUIThread([&] {
        EXPECT_EQ(-1, missing.doModal()) << "no main_rectangle";
        // init is not reached when the dialog cannot be made.
        EXPECT_EQ(0, missing.inits);
        EXPECT_EQ(-1, absent.doModal()) << "no layout";
        EXPECT_EQ(5, ended.doModal());
        EXPECT_EQ(1, ended.inits);
        EXPECT_FALSE(ended.isCreated()) << "destroyed after the run";
        ui.setUIWidgetsVisibility(false);
        // The same dialog gave 5 a moment ago, so -1 comes from the hidden widgets alone.
        EXPECT_EQ(-1, ended.doModal()) << "UI widgets hidden";
        ui.setUIWidgetsVisibility(true);
    });
    UIFramework bare;
    CountingDialog noApp(bare, run.context, 5);
    // A framework without an application gives 0, not the -1 of a dialog that could not be shown.
    EXPECT_EQ(0, noApp.doModal()) << "no current application";
}

TEST(SVGDialogRuns, AKeyEndsTheRunAndTheDialogIsPlacedByItsMainRectangle) {
    DialogRun run;
    ASSERT_TRUE(run.started.started);
    UIFramework& ui = run.started.app.framework();
    CountingDialog dialog(ui, run.context, 5);
    std::atomic<bool> running{false};
    IVRARect placed;
    // The modal run keeps the UI thread, and the thread that waits for it, busy until a key
    // arrives, so it is started from a second thread and the test's own thread stays free to post
    // that key.
    std::future<int> result = std::async(std::launch::async, [&] {
        int r = -100;
        run.started.app.onUIThread([&] {
            // The dialog's window exists only during the run, so its place is read from a separate
            // create() and destroy(). If create() fails, the assertion leaves the inner lambda and
            // r stays at -100.
            ASSERT_TRUE(dialog.create());
            placed = dialog.getWindowRect();
            dialog.destroy();
            // Set just before doModal(), because nothing after that call runs until the dialog has
            // ended.
            running = true;
            r = dialog.doModal();
        });
        return r;
    });
    ASSERT_TRUE(testsupport::waitFor([&] { return running.load(); }, uiframeworktestsupport::kLongWaitMs));
    uiframeworktestsupport::CountingKeyResult answer;
    ui.postMessage(new UIRemoteKeyPressMessage(ZAZ_KEY_DOWN, &answer), true);
    // The wait has a limit, so a dialog that does not end fails the test here before get() would
    // block.
    ASSERT_EQ(std::future_status::ready, result.wait_for(std::chrono::milliseconds(uiframeworktestsupport::kLongWaitMs)));
    EXPECT_EQ(ZAZ_KEY_DOWN, result.get());
    // The answer to a remote key has its own wait, as it need not have arrived when the run's
    // result is ready.
    ASSERT_TRUE(testsupport::waitFor([&] { return answer.answers.load() == 1; }, uiframeworktestsupport::kLongWaitMs));
    EXPECT_TRUE(answer.last.load()) << "the dialog consumed the key";
    // Written on the UI thread and read only after result.get(), which orders the two, so placed
    // needs no lock.
    EXPECT_EQ(IVRARect(100, 50, 300, 150), placed);
    EXPECT_EQ(0, run.started.app.countSeen(UIKeyPressMessage::MessageType)) << "the application never saw it";

    // A plain dialog consumes a key without ending.
    SVGDialog plain(ui, run.context, 5);
    // The key goes straight to handleMessage() of a dialog that was not created, so consuming it
    // does not depend on a modal run.
    UIKeyPressMessage key(ZAZ_KEY_DOWN);
    EXPECT_TRUE(plain.handleMessage(key));
}

}  // namespace

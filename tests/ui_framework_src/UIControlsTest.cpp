// The basic controls on the UI thread: the scroll bar's geometry as a case table, the text box's
// line counts, scroll percentages and keys (posted as remote keys through the UI queue and
// offered to the application's children, as the key road from the remote ends), its scroll bars,
// the line spacing of 0 or less that once hung the UI thread, and the image control cut to its
// parent's client area.
#include "hal/ImageCommand.h"
#include "tests/ui_framework_src/UIWidgetsTestSupport.h"
#include "ui_framework_src/UIImage.h"
#include "ui_framework_src/UIRemoteKeyPressMessage.h"
#include "ui_framework_src/UIScrollBar.h"
#include "ui_framework_src/UISurface.h"
#include "ui_framework_src/UITextBox.h"

#include <gtest/gtest.h>

namespace uicontrolstest {

using uiwidgetstest::WidgetApp;

// In these tests a text box consumes the line, page, left and right keys, even when it cannot move
// any further, and leaves kOk unconsumed.
const int kLineDown = 523, kLineUp = 522, kPageDown = 563, kPageUp = 562, kLeft = 524, kRight = 525, kOk = 526;

// Twelve lines "Line 1" to "Line 12".
UString twelveLines() {
    std::string text;
    // The separator goes before each line except the first, so the text does not end in an empty
    // thirteenth line. The tests count on 12 lines of 20 pixels: 240 in all, of which 100 are
    // visible, leaving 140 to scroll.
    for (int i = 1; i <= 12; ++i) text += (i > 1 ? "\r" : "") + std::string("Line ") + std::to_string(i);
    return UString(text.c_str());
}

// A text box of 5 visible lines (line spacing 20, a 100-pixel text area inside a 2-pixel
// border) with a vertical scroll bar on the right, paging with one line of overlap.
UITextBoxStyle textBoxStyle() {
    // The expected numbers of the tests follow from these values. A box 104 pixels high less two
    // borders of 2 shows 100 / 20 = 5 lines, and a page moves by 5 - 1 lines, which is 80 pixels.
    // Changing a value here means working out the offsets again.
    UITextBoxStyle style;
    style.windowStyle.borderWidth = 2;
    style.windowStyle.fillColour = uiwidgetstest::Grey;
    style.windowStyle.borderColour = uiwidgetstest::White;
    style.textStyle.lineSpacing = 20;
    style.textStyle.textColour = uiwidgetstest::White;
    style.textStyle.backgroundColour = uiwidgetstest::Transparent;
    // Unwrapped lines keep their full width, which is what lets the sideways scrolling test move
    // at all.
    style.wrap = false;
    style.scrollBarWidth = 10;
    style.scrollBarStyle.backgroundStyle.fillColour = uiwidgetstest::Black;
    style.scrollBarStyle.barStyle.fillColour = uiwidgetstest::Yellow;
    style.verticalScrollBarPlacement = 2;
    style.pageOverlap = 1;
    return style;
}

// Each test gets a fresh fixture with its own started application and resource table. Controls are
// touched inside ui.run, while pressKey and offsetOf are called from the test's thread.
class UIControls : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ui.started);
        // The style has to be in the table before the table becomes current: boxes created without
        // a setStyle call, as in the percentage and remote key tests, are expected to show these
        // values.
        table.environment.textBoxStyle = textBoxStyle();
        ui.run([&] { ASSERT_TRUE(ui.framework().resourceManager()->setCurrentResourceTable(table)); });
    }
    // A remote key through the UI queue; its answer tells whether something consumed it.
    bool pressKey(int key) {
        // The answer arrives from the UI thread, hence the atomic reads, and the wait keeps this
        // local object in scope until then. Calling pressKey from inside ui.run would block the
        // very thread that has to answer.
        uiframeworktestsupport::CountingKeyResult result;
        ui.framework().postMessage(new UIRemoteKeyPressMessage(key, &result), true);
        EXPECT_TRUE(testsupport::waitFor([&] { return result.answers.load() == 1; }, uiframeworktestsupport::kLongWaitMs));
        return result.last.load();
    }
    IVRAPoint offsetOf(UITextBox& box) {
        IVRAPoint offset;
        // The offset is read on the UI thread into a local and returned after the run, so the
        // test's thread does not touch the box while a key is being handled.
        ui.run([&] { offset = box.scrollOffset(); });
        return offset;
    }

    WidgetApp ui;
    uiwidgetstest::TestResourceTable table;
};

TEST_F(UIControls, ScrollBarGeometry) {
    const struct {
        int total, visible, position;
        bool result;
        int size, at;
    } cases[] = {
        {100, 10, 0, true, 20, 0},  {100, 10, 90, true, 20, 180}, {100, 10, 45, true, 20, 90},
        {100, 1, 0, true, 10, 0},   {10, 10, 0, true, 0, 0},      {0, 0, 0, true, 0, 0},
        {10, 5, 11, false, 0, 0},   {20, 19, 0, true, 190, 0},
    };
    // On a track of 200 the bar's size is visible * 200 / total and its place is position * 200 /
    // total: 10 of 100 at 45 gives size 20 at 90. One of 100 would give 2 and is raised to 10.
    // When everything is visible, or there is nothing to show, the size is 0.
    ui.run([&] {
        UIScrollBar bar(ui.framework(), UI_VERTICAL);
        EXPECT_FALSE(bar.setScrollPosition(100, 10, 0)) << "not created";
        // The bar is 204 pixels high; the border of 2 set below takes 4 of them, which leaves the
        // track of 200 that the table is built on.
        bar.create(0, IVRARect(100, 100, 110, 304), nullptr);
        UIScrollBarStyle style = bar.getStyle();
        style.backgroundStyle.borderWidth = 2;
        bar.setStyle(style);
        ASSERT_EQ(200, bar.trackHeight());
        for (const auto& c : cases) {
            // Resetting first keeps one case from showing through in the next. The refused case,
            // position 11 of 10, expects 0 and 0, which are the values left by this reset.
            bar.setScrollPosition(0, 0, 0);
            EXPECT_EQ(c.result, bar.setScrollPosition(c.total, c.visible, c.position)) << c.total << "/" << c.visible << "/" << c.position;
            EXPECT_EQ(c.size, bar.barSize()) << c.total << "/" << c.visible << "/" << c.position;
            EXPECT_EQ(c.at, bar.barPosition()) << c.total << "/" << c.visible << "/" << c.position;
        }
        bar.setMinBarSize(300);
        // The same input gave a bar of 10 in the table; with a minimum of 300, longer than the
        // track of 200, no bar is left.
        bar.setScrollPosition(100, 1, 0);
        EXPECT_EQ(0, bar.barSize()) << "a bar as long as the track is no bar";
        bar.destroy();
    });
}

TEST_F(UIControls, TextBoxLinesAndPercentages) {
    ui.run([&] {
        UITextBox box(ui.framework());
        ASSERT_TRUE(box.create(7, twelveLines(), IVRARect(100, 100, 304, 204), nullptr, nullptr, -1));
        EXPECT_EQ(5, box.getNumberOfVisibleLines());
        EXPECT_EQ(12, box.getNumberOfLinesOfText());
        // Across, 204 pixels less two borders of 2 leave 200, and the scroll bar takes the last
        // 10: the text runs from 102 to 292 and the bar from 292 to 302.
        EXPECT_EQ(IVRARect(102, 102, 292, 202), box.textArea()) << "inside the border, left of the scroll bar";
        ASSERT_NE(nullptr, box.verticalScrollBar());
        EXPECT_EQ(IVRARect(292, 102, 302, 202), box.verticalScrollBar()->getWindowRect());
        EXPECT_EQ(nullptr, box.horizontalScrollBar());

        ASSERT_TRUE(box.setText(twelveLines(), UI_SCROLL_BOTTOM));
        EXPECT_EQ(140, box.scrollOffset().y) << "k = 7 reaches 100 % of 140";
        EXPECT_EQ(100, box.getTextScrollPercentage().y);
        // The scroller moves the text up as the offset grows, so its position is the offset
        // negated.
        EXPECT_EQ(-140, box.textSurface()->implementation()->textScroller()->getYPosition());
        UIScrollBar& bar = *box.verticalScrollBar();
        EXPECT_EQ(bar.trackHeight() - bar.barSize(), bar.barPosition()) << "the bar touches the end";

        // Half of 140 is 70, which is not a whole line: 60 falls short, so the offset becomes 80.
        ASSERT_TRUE(box.setTextScrollPercentage(IVRAPoint(0, 50)));
        EXPECT_EQ(80, box.scrollOffset().y) << "the first multiple of 20 at or past 70";
        ASSERT_TRUE(box.setTextScrollPercentage(IVRAPoint(0, 250)));
        EXPECT_EQ(140, box.scrollOffset().y) << "clamped to 100";

        uiwidgetstest::RecordingSurface& text = *uiwidgetstest::recorded(box.textSurface());
        // The running count is compared and not the length of the command list: a redraw that
        // clears the surface and adds as many commands again would leave the length unchanged,
        // while additions only grows.
        int added = text.additions;
        EXPECT_TRUE(box.setText(twelveLines(), UI_SCROLL_KEEP));
        EXPECT_EQ(added, text.additions) << "the same text at position 0 is not drawn again";
        EXPECT_EQ(140, box.scrollOffset().y);
        EXPECT_TRUE(box.setText(twelveLines(), UI_SCROLL_TOP));
        EXPECT_GT(text.additions, added);
        EXPECT_EQ(0, box.scrollOffset().y);
        // This overload takes a string's number and looks it up in the current resource table,
        // where 1 is "Hello".
        EXPECT_FALSE(box.setText(99, UI_SCROLL_TOP)) << "a string the table does not hold";
        EXPECT_TRUE(box.setText(1, UI_SCROLL_TOP));
        EXPECT_STREQ("Hello", box.getText().charArray());
        box.destroy();
        // The box object is still in scope after destroy(), so it can be asked: it reports no
        // lines and refuses new text.
        EXPECT_EQ(0, box.getNumberOfLinesOfText());
        EXPECT_EQ(nullptr, box.verticalScrollBar()) << "its scroll bars go with it";
        EXPECT_FALSE(box.setText(twelveLines(), UI_SCROLL_TOP));
    });
}

TEST_F(UIControls, RemoteKeysScrollTheTextBoxByLinesAndPages) {
    // The box is declared outside ui.run because it has to live through several runs and the key
    // presses between them.
    UITextBox box(ui.framework());
    ui.run([&] {
        ASSERT_TRUE(box.create(7, twelveLines(), IVRARect(100, 100, 304, 204), nullptr, nullptr, -1));
        // The box has no parent window, so it is attached to the application to be offered the
        // keys.
        ui.app.attachChildTarget(box);
    });
    // The steps build on each other. A line is 20 and a page 80: 20, then 100, then 180 held at
    // 140. On the way back 120, 40, then -40 held at 0. A key at either end is still consumed.
    const struct {
        int key;
        bool consumed;
        int offset;
    } steps[] = {
        {kLineDown, true, 20}, {kPageDown, true, 100}, {kPageDown, true, 140}, {kLineDown, true, 140},
        {kLineUp, true, 120},  {kPageUp, true, 40},    {kPageUp, true, 0},     {kLineUp, true, 0},
        {kOk, false, 0},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(s.consumed, pressKey(s.key)) << "key " << s.key;
        EXPECT_EQ(s.offset, offsetOf(box).y) << "after key " << s.key;
    }
    ui.run([&] {
        // Detached before it is destroyed, so that the application does not go on offering keys to
        // a box that is gone.
        ui.app.detachChildTarget(box);
        box.destroy();
    });
}

TEST_F(UIControls, WrappedTextDoesNotScrollSideways) {
    UITextBoxStyle style = textBoxStyle();
    style.horizontalScrollBarPlacement = 4;
    UITextBox wide(ui.framework()), wrapped(ui.framework());
    const UString longLine("A line much wider than the small text box it is shown in, and then some more words");
    ui.run([&] {
        wide.setStyle(style);
        ASSERT_TRUE(wide.create(1, longLine, IVRARect(0, 0, 204, 124), nullptr, nullptr, -1));
        EXPECT_NE(nullptr, wide.horizontalScrollBar());
        // Only the wrap flag differs between the two boxes, so the missing horizontal bar of the
        // second comes from wrapping alone.
        style.wrap = true;
        wrapped.setStyle(style);
        ASSERT_TRUE(wrapped.create(2, longLine, IVRARect(0, 200, 204, 324), nullptr, nullptr, -1));
        EXPECT_EQ(nullptr, wrapped.horizontalScrollBar()) << "wrapped text gets no horizontal bar";
        ui.app.attachChildTarget(wrapped);
    });
    EXPECT_TRUE(pressKey(kRight)) << "consumed";
    EXPECT_EQ(0, offsetOf(wrapped).x);
    ui.run([&] {
        // One box is attached at a time: the wrapped box consumes kRight without moving, so with
        // both attached it could take the key meant for the wide one.
        ui.app.detachChildTarget(wrapped);
        ui.app.attachChildTarget(wide);
    });
    EXPECT_TRUE(pressKey(kRight));
    EXPECT_EQ(20, offsetOf(wide).x) << "one line spacing sideways";
    EXPECT_TRUE(pressKey(kLeft));
    EXPECT_EQ(0, offsetOf(wide).x);
    ui.run([&] {
        ui.app.detachChildTarget(wide);
        wide.destroy();
        wrapped.destroy();
    });
}

// With a line spacing of 0 or less no multiple of it ever reaches a horizontal target: the
// offsets stay 0 and the call returns (it used to loop for ever on the UI thread).
TEST_F(UIControls, ALineSpacingOfZeroOrLessLeavesTheOffsetsAtZero) {
    for (int spacing : {0, -4}) {
        UITextBoxStyle style = textBoxStyle();
        style.textStyle.lineSpacing = spacing;
        ui.run([&] {
            UITextBox box(ui.framework());
            // Set before create() so that the box does not start with the table's spacing of 20.
            box.setStyle(style);
            ASSERT_TRUE(box.create(1, UString("A line much wider than the small text box it is shown in"),
                                   IVRARect(0, 0, 120, 60), nullptr, nullptr, -1));
            // The text is wider than the box, so 50 % across asks for a real sideways move; the
            // call still reports success although the offsets stay at 0.
            EXPECT_TRUE(box.setTextScrollPercentage(IVRAPoint(50, 100))) << spacing;
            EXPECT_EQ(IVRAPoint(0, 0), box.scrollOffset()) << spacing;
            EXPECT_EQ(0, box.getNumberOfVisibleLines()) << "nothing computed";
            box.destroy();
        });
    }
}

TEST_F(UIControls, AnImageIsCutToItsParentsClientArea) {
    ASSERT_TRUE(table.addImages());
    ui.run([&] {
        UIWindow parent(ui.framework(), 1);
        parent.setWindowRect(IVRARect(100, 100, 130, 120));
        parent.createSurface(IVRARect(100, 100, 130, 120), true, false);
        parent.create();
        UIImage image(ui.framework());
        image.create(uiwidgetstest::RedPng, IVRAPoint(10, 5), &parent);
        ASSERT_TRUE(image.isCreated());
        // The image is 40 by 30 and the client area 30 by 20, so it is cut to 30 by 20. Its place
        // is the parent's corner plus (10, 5), which puts its right edge at 140, beyond the
        // parent's 130.
        EXPECT_EQ(IVRARect(110, 105, 140, 125), image.getWindowRect()) << "as wide and high as the client area, not cut at its edges";
        EXPECT_EQ(1u, uiwidgetstest::recorded(image.imageSurface())->commandsOf<hal::ImageCommand>().size());
        // Without a parent there is no client area to cut to, so the window takes the image's full
        // 40 by 30.
        UIImage alone(ui.framework());
        alone.create(uiwidgetstest::RedPng, IVRAPoint(0, 0), nullptr);
        EXPECT_EQ(IVRARect(0, 0, 40, 30), alone.getWindowRect());
        alone.destroy();
        parent.destroy();
    });
}

}  // namespace uicontrolstest

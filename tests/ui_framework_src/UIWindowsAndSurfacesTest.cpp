// Windows and UI surfaces on the UI thread over a real graphics factory: stacking under parents,
// moving and destroying subtrees, window frames and their bounds, text measuring, and the OSD
// rule: the client's OSD requests and releases leave it held exactly while some surface shows
// something.
#include "hal/RectCommand.h"
#include "hal/TextCommand.h"
#include "tests/ui_framework_src/UIWidgetsTestSupport.h"
#include "ui_framework_src/UIWindow.h"
#include "ui_framework_src/UIWindowBuilder.h"

#include <gtest/gtest.h>

namespace uiwindowsandsurfacestest {

using uiwidgetstest::WidgetApp;

// A message of the test's own addressed to a target.
class AddressedMessage : public UIAnyMessage {
public:
    explicit AddressedMessage(const CountedPointerOfUIMessageTargetPtr& target) : UIAnyMessage(target) {}
    // The same number is checked in RecordingWindow and passed to countSeen(), so the three must
    // change together.
    int type() const override { return 0x7001; }
};

class RecordingWindow : public UIWindow {
public:
    RecordingWindow(UIFramework& framework, int id) : UIWindow(framework, id) {}
    // Reports each message as handled, whatever its type, but counts only the test's own.
    bool handleMessage(const UIAnyMessage& message) override {
        if (message.type() == 0x7001) ++received;
        return true;
    }
    // Atomic because the test's thread polls it in waitFor() while messages are being delivered on
    // another.
    std::atomic<int> received{0};
};

// GoogleTest builds a new fixture for each test, so each starts its own application with its OSD
// counters at 0.
class UIWindows : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running against an application that did not
    // start.
    void SetUp() override { ASSERT_TRUE(ui.started); }
    // The OSD is held exactly while some surface shows something.
    void expectOsdRule(const char* step) {
        // Reads the renderer and the client's flag, which belong to the UI thread, so call it from
        // inside ui.run().
        EXPECT_EQ(ui.client.renderer()->hasVisibleSurfaces(), ui.client.holding) << step;
    }
    WidgetApp ui;
};

// The z-order of the renderer, back to front.
std::vector<hal::AnySurface*> zOrder(hal::Renderer& renderer) {
    std::vector<hal::AnySurface*> order;
    // Walks the renderer's own links, so the result shows the real stacking and not what the
    // windows believe it to be.
    for (hal::AnySurface* s = renderer.zOrder().getFirstSurface(); s != nullptr; s = s->next()) order.push_back(s);
    return order;
}

// The name does not clash with the namespace hal: before :: the compiler considers only namespaces
// and types. The surface must have been created, as the call goes through its implementation.
hal::AnySurface* hal(UISurface* surface) { return surface->implementation()->halSurface(); }

// Windows are created in the order root, first, grandchild, other, later. The last one must not
// simply land on top: as a child of root it goes above grandchild, which ends root's subtree at
// that point, and stays below other.
TEST_F(UIWindows, ALaterChildStacksInFrontOfTheTopSurfaceOfTheParentsLastDescendant) {
    ui.run([&] {
        UIFramework& f = ui.framework();
        UIWindow root(f, 1), first(f, 2), grandchild(f, 3), later(f, 4);
        root.createSurface(IVRARect(0, 0, 100, 100), true, false);
        root.create();
        first.setParentWindow(&root);
        first.createSurface(IVRARect(10, 10, 50, 50), true, false);
        first.create();
        grandchild.setParentWindow(&first);
        grandchild.createSurface(IVRARect(20, 20, 30, 30), true, false);
        grandchild.create();
        // An unrelated surface on top of the display: the later window goes below it.
        UIWindow other(f, 9);
        other.createSurface(IVRARect(0, 0, 5, 5), true, false);
        other.create();
        later.setParentWindow(&root);
        // Two surfaces show that a window's own surfaces keep their order of creation, with b in
        // front of a.
        UISurface* a = later.createSurface(IVRARect(0, 0, 10, 10), true, false);
        UISurface* b = later.createSurface(IVRARect(0, 0, 12, 12), true, false);
        later.create();
        // An ASSERT inside the lambda leaves only the lambda. Code after ui.run() would still
        // execute.
        ASSERT_TRUE(later.isCreated());
        EXPECT_EQ((std::vector<hal::AnySurface*>{hal(root.getTopSurface()), hal(first.getTopSurface()),
                                                 hal(grandchild.getTopSurface()), hal(a), hal(b), hal(other.getTopSurface())}),
                  zOrder(*ui.client.renderer()));
        EXPECT_EQ(&later, root.findChildWindow(4));
        EXPECT_EQ(nullptr, root.findChildWindow(3)) << "a grandchild is not a child";
        // later is root's last child and b its top surface, so the recursive search ends there and
        // not at grandchild.
        EXPECT_EQ(b, root.getTopWindowSurfaceRecursive());

        UIWindow orphan(f, 5);
        UIWindow uncreated(f, 6);
        // Setting the parent is accepted at first. It is create() that finds the parent not
        // created, refuses and drops the link.
        orphan.setParentWindow(&uncreated);
        orphan.create();
        EXPECT_FALSE(orphan.isCreated());
        EXPECT_EQ(nullptr, orphan.parentWindow()) << "a parent that is not created is forgotten";
        other.destroy();
        // Takes first, grandchild and later with it, so they need no destroy() of their own.
        root.destroy();
    });
}

// Window and surface rectangles are kept separately and set to the same numbers here, so the test
// can tell which of them a move changes.
TEST_F(UIWindows, MovingACreatedWindowMovesItsSubtreeAndAnUncreatedOneOnlyItsRectangle) {
    ui.run([&] {
        UIFramework& f = ui.framework();
        UIWindow parent(f, 1), child(f, 2), grandchild(f, 3);
        parent.setWindowRect(IVRARect(100, 100, 300, 300));
        UISurface* ps = parent.createSurface(IVRARect(100, 100, 300, 300), true, false);
        parent.create();
        child.setWindowRect(IVRARect(120, 130, 200, 200));
        child.setParentWindow(&parent);
        UISurface* cs = child.createSurface(IVRARect(120, 130, 200, 200), true, false);
        child.create();
        grandchild.setWindowRect(IVRARect(150, 150, 160, 170));
        grandchild.setParentWindow(&child);
        UISurface* gs = grandchild.createSurface(IVRARect(150, 150, 160, 170), true, false);
        grandchild.create();

        // The top left corner goes from (100, 100) to (105, 97), a shift of +5 and -3. The same
        // shift is applied to each descendant: the child's 120, 130, 200, 200 becomes 125, 127,
        // 205, 197. Sizes do not change.
        parent.setWindowPosition(IVRAPoint(105, 97));
        EXPECT_EQ(IVRARect(105, 97, 305, 297), parent.getWindowRect());
        EXPECT_EQ(IVRARect(125, 127, 205, 197), child.getWindowRect());
        EXPECT_EQ(IVRARect(155, 147, 165, 167), grandchild.getWindowRect());
        EXPECT_EQ(IVRARect(105, 97, 305, 297), ps->getRect());
        EXPECT_EQ(IVRARect(125, 127, 205, 197), cs->getRect());
        EXPECT_EQ(IVRARect(155, 147, 165, 167), gs->getRect());

        UIWindow loose(f, 7);
        loose.setWindowRect(IVRARect(0, 0, 10, 10));
        UISurface* ls = loose.createSurface(IVRARect(0, 0, 10, 10), true, false);
        // The same shift on a window that was never created changes its rectangle at once, while
        // its surface keeps the old one.
        loose.setWindowPosition(IVRAPoint(5, -3));
        EXPECT_EQ(IVRARect(5, -3, 15, 7), loose.getWindowRect());
        EXPECT_EQ(IVRARect(0, 0, 10, 10), ls->getRect()) << "not created: the surfaces stay";
        parent.destroy();
        // The window was never created, so the test destroys and deletes this surface itself.
        ls->destroy();
        delete ls;
    });
}

TEST_F(UIWindows, DestroyingAParentDestroysItsSubtreeAndItsMessagesGoToTheApplication) {
    // Held outside the lambdas because the windows have to live through several ui.run() calls and
    // the messages posted between them.
    std::unique_ptr<RecordingWindow> parent, child;
    CountedPointerOfUIMessageTargetPtr childHandle;
    ui.run([&] {
        parent.reset(new RecordingWindow(ui.framework(), 1));
        child.reset(new RecordingWindow(ui.framework(), 2));
        parent->createSurface(IVRARect(0, 0, 50, 50), true, false);
        parent->create();
        child->setParentWindow(parent.get());
        // The child has no surface of its own yet, and create() gives it an empty one. The check
        // on surfaces() further down relies on this.
        child->create();
        // The handle is kept past the child's destruction, so the second message can be addressed
        // exactly like the first.
        childHandle = child->targetHandle();
    });
    ui.framework().postMessage(new AddressedMessage(childHandle), true);
    // Posting does not wait for delivery, so the count is polled. This first message proves that
    // the handle reaches the window while it exists.
    ASSERT_TRUE(testsupport::waitFor([&] { return child->received.load() == 1; }, uiframeworktestsupport::kLongWaitMs));
    ui.run([&] {
        // Only the parent is destroyed. The checks that follow show that the child goes with it
        // and that the parent's list of children is emptied.
        parent->destroy();
        EXPECT_FALSE(child->isCreated());
        EXPECT_TRUE(child->surfaces().empty()) << "its empty first surface is gone too";
        EXPECT_TRUE(parent->childWindows().empty());
        EXPECT_FALSE(ui.client.renderer()->hasVisibleSurfaces());
    });
    ui.framework().postMessage(new AddressedMessage(childHandle), true);
    // Waiting for the application to see the message comes before the check on the child. Without
    // the wait, the child's count could still be 1 just because nothing had arrived yet.
    ASSERT_TRUE(testsupport::waitFor([&] { return ui.app.countSeen(0x7001) == 1; }, uiframeworktestsupport::kLongWaitMs));
    EXPECT_EQ(1, child->received.load());
    // The window objects are freed on the UI thread, where they were made.
    ui.run([&] {
        parent.reset();
        child.reset();
    });
}

TEST_F(UIWindows, WindowFramesAndTheirBounds) {
    struct Case {
        int shape;
        bool shadowShown;
        int offset;
        IVRARect bounds;
    };
    // In the first and last cases the shadow widens the bounds to the right and downwards: shape 6
    // with offset 4 turns 110, 60 into 114, 64. With the shadow off, or for shape 3 with the same
    // offset, the rectangle comes back unchanged.
    const Case cases[] = {
        {6, true, 4, IVRARect(10, 10, 114, 64)}, {6, false, 4, IVRARect(10, 10, 110, 60)},
        {4, true, -3, IVRARect(10, 10, 110, 60)}, {3, true, 4, IVRARect(10, 10, 110, 60)},
        {7, true, 2, IVRARect(10, 10, 112, 62)},
    };
    for (const Case& c : cases) {
        // A new style for each case keeps values of the previous one from leaking in.
        UIWindowStyle style;
        style.rectStyle.shapeType = c.shape;
        style.rectStyle.shadowShown = c.shadowShown;
        style.rectStyle.shadowOffset = c.offset;
        // This is a static calculation that needs no surface, so it runs on the test's own thread.
        EXPECT_EQ(c.bounds, UIWindowBuilder::getWindowDrawBounds(IVRARect(10, 10, 110, 60), style)) << "shape " << c.shape;
    }
    ui.run([&] {
        UIWindowBuilder& builder = *ui.framework().windowBuilder();
        UISurface surface(ui.framework());
        surface.create(IVRARect(0, 0, 200, 100), true, false);
        surface.insertInDisplayInFrontOf(nullptr);
        // Puts a command on the surface beforehand, so that the count of one rectangle below can
        // only come out if drawWindow() clears first.
        surface.drawRectangle(IVRARect(0, 0, 5, 5), 0, uiwidgetstest::Red, uiwidgetstest::Red);
        UIWindowStyle style;
        // A negative width is corrected to 0 in the caller's own style object, not just in a copy,
        // as the check after the call shows.
        style.borderWidth = -2;
        style.fillColour = uiwidgetstest::Blue;
        builder.drawWindow(&surface, style, IVRARect(10, 10, 110, 60));
        EXPECT_EQ(0, style.borderWidth);
        auto rects = uiwidgetstest::recorded(&surface)->commandsOf<hal::RectCommand>();
        ASSERT_EQ(1u, rects.size()) << "the surface was cleared first";
        EXPECT_EQ(0, rects[0]->pen().getWidth());
        // Left and right are both 10, so the width is 0. The command count stays at 1 and does not
        // drop to 0, which means that the surface is not cleared either.
        builder.drawWindow(&surface, style, IVRARect(10, 10, 10, 60));
        EXPECT_EQ(1u, uiwidgetstest::recorded(&surface)->commands.size()) << "an empty rectangle draws nothing";
        // With no texts to compare, the maximum is 0.
        EXPECT_EQ(0, builder.calculateMaximumTextWidth({}, UITextStyle()));
        surface.destroy();
    });
}

TEST_F(UIWindows, TextIsMeasuredWithoutReachingTheScreen) {
    uiwidgetstest::TestResourceTable table;
    ui.run([&] {
        ASSERT_TRUE(ui.framework().resourceManager()->setCurrentResourceTable(table));
        UIWindowBuilder& builder = *ui.framework().windowBuilder();
        UITextStyle style;
        // Taken before measuring, so the later comparison covers the calls between and does not
        // depend on what happened earlier.
        int requests = ui.client.requests;
        int shortWidth = builder.calculateTextWidth("Hi", style);
        // The widest text decides. The empty string adds nothing, so the result must equal the
        // width of "Hello there" alone.
        int longWidth = builder.calculateMaximumTextWidth({"Hi", "Hello there", ""}, style);
        EXPECT_GT(shortWidth, 0);
        EXPECT_GT(longWidth, shortWidth);
        EXPECT_EQ(longWidth, builder.calculateTextWidth("Hello there", style));
        EXPECT_EQ(requests, ui.client.requests) << "the scratch surface shows nothing";
        EXPECT_FALSE(ui.client.renderer()->hasVisibleSurfaces());
        EXPECT_GT(builder.getMaximumTextHeight(style), 0);
        UITextStyle freeType;
        // Font id 2 leads to the third descriptor of the table, whose font file is the one read
        // from disk.
        freeType.fontId = 2;
        EXPECT_GT(builder.calculateTextWidth("Hi", freeType), 0) << "in the DejaVu FreeType font";
        EXPECT_GT(builder.getMaximumTextHeight(freeType), 0);
        // The table has three fonts, so id 99 is not found. The height is then reported as -1,
        // which callers must not take for a size.
        style.fontId = 99;
        EXPECT_EQ(-1, builder.getMaximumTextHeight(style));
    });
}

// The steps follow one rule through its edges: a surface counts only if it is visible and has
// content. Two overlapping visible surfaces are used so that the OSD can be seen to stay held when
// just one of them stops showing.
TEST_F(UIWindows, TheOsdIsHeldExactlyWhileSomeSurfaceShowsSomething) {
    uiwidgetstest::TestResourceTable table;
    ui.run([&] {
        ASSERT_TRUE(ui.framework().resourceManager()->setCurrentResourceTable(table));
        UIFramework& f = ui.framework();
        UISurface hidden(f), first(f), second(f);
        ASSERT_TRUE(hidden.create(IVRARect(0, 0, 100, 100), false, false));
        hidden.insertInDisplayInFrontOf(nullptr);
        // Drawing on a hidden surface succeeds and is kept. Only the request for the OSD is left
        // out.
        EXPECT_TRUE(hidden.drawRectangle(IVRARect(0, 0, 10, 10), 0, uiwidgetstest::Red, uiwidgetstest::Red));
        EXPECT_FALSE(ui.client.renderer()->hasVisibleSurfaces());
        EXPECT_EQ(0, ui.client.requests) << "a hidden surface's drawing asks for nothing";

        ASSERT_TRUE(first.create(IVRARect(0, 0, 100, 100), true, false));
        ASSERT_TRUE(second.create(IVRARect(50, 50, 150, 150), true, false));
        first.insertInDisplayInFrontOf(nullptr);
        second.insertInDisplayInFrontOf(&first);
        expectOsdRule("empty surfaces inserted");
        // Both surfaces are visible and in the display but still empty, which is not enough to
        // hold the OSD.
        EXPECT_FALSE(ui.client.holding);
        first.drawRectangle(IVRARect(0, 0, 10, 10), 0, uiwidgetstest::Red, uiwidgetstest::Red);
        expectOsdRule("first draws");
        EXPECT_TRUE(ui.client.holding);
        second.drawText("Text", UITextStyle(), false, nullptr, nullptr, -1, nullptr, nullptr, 0, false);
        expectOsdRule("second draws");
        // second still shows its text, so clearing first must not release the OSD.
        first.clear();
        expectOsdRule("first cleared, second still shows");
        EXPECT_TRUE(ui.client.holding);
        // Hiding keeps the content. That is why setVisible(true) below brings the OSD back without
        // any new drawing.
        second.setVisible(false);
        expectOsdRule("last visible hidden");
        EXPECT_FALSE(ui.client.holding);
        second.setVisible(true);
        expectOsdRule("shown again");
        EXPECT_TRUE(ui.client.holding);
        // Even a resize to the same rectangle throws the content away. No surface shows anything
        // after it, so the OSD is released although second is still visible.
        second.resize(second.getRect());
        expectOsdRule("resized to its own rectangle");
        EXPECT_FALSE(second.implementation()->halSurface()->hasVisibleContent()) << "resize clears";
        // Gives the surface content again, so that destroy() has something to take off the screen
        // and the release can be seen.
        second.drawRectangle(IVRARect(0, 0, 10, 10), 0, uiwidgetstest::Red, uiwidgetstest::Red);
        EXPECT_TRUE(ui.client.holding);
        second.destroy();
        expectOsdRule("destroyed");
        EXPECT_FALSE(ui.client.holding);
        // After destroy() the object can still be called: drawing and clearing return false, and
        // the rectangle is the default one.
        EXPECT_FALSE(second.drawRectangle(IVRARect(0, 0, 10, 10), 0, uiwidgetstest::Red, uiwidgetstest::Red))
            << "not created";
        EXPECT_EQ(IVRARect(), second.getRect());
        EXPECT_FALSE(second.clear());
        first.destroy();
        hidden.destroy();
    });
}

TEST_F(UIWindows, InsertingTwiceChangesNothing) {
    ui.run([&] {
        UISurface a(ui.framework()), b(ui.framework());
        a.create(IVRARect(0, 0, 10, 10), true, false);
        b.create(IVRARect(0, 0, 10, 10), true, false);
        a.insertInDisplayInFrontOf(nullptr);
        b.insertInDisplayInFrontOf(nullptr);
        // Taken once both surfaces are in. An equal list afterwards shows that a was neither moved
        // nor entered a second time, even though the call names a different neighbour.
        std::vector<hal::AnySurface*> before = zOrder(*ui.client.renderer());
        a.insertInDisplayInFrontOf(&b);
        EXPECT_EQ(before, zOrder(*ui.client.renderer()));
        a.destroy();
        b.destroy();
    });
}

// Text drawing: its justification, its report and the scroll offset. (The colours of a text
// given one direct colour are read on screen in the screen test.)
TEST_F(UIWindows, TextColoursJustificationAndScrolling) {
    uiwidgetstest::TestResourceTable table;
    ui.run([&] {
        ASSERT_TRUE(ui.framework().resourceManager()->setCurrentResourceTable(table));
        UISurface s(ui.framework());
        s.create(IVRARect(0, 0, 400, 200), true, false);
        s.insertInDisplayInFrontOf(nullptr);
        UITextStyle style;
        style.textColour = uiwidgetstest::Yellow;
        style.backgroundColour = uiwidgetstest::Blue;
        // The recorded block must come out with justify_start for this index.
        style.horizontalJustification = 7;
        IVRAColour direct(255, 1, 2, 3);
        UITextRenderInfo info;
        // The carriage return splits the text, so info must report 2 lines. The recorded commands
        // are read straight after, before another draw can replace them.
        ASSERT_TRUE(s.drawText("One\rTwo", style, false, &info, nullptr, -1, &direct, nullptr, 0, false));
        auto texts = uiwidgetstest::recorded(&s)->commandsOf<hal::TextCommand>();
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(hal::justify_start, texts[0]->block().getHorizontalJustification()) << "index 7";
        EXPECT_EQ(2, info.numberOfLines);
        EXPECT_GT(info.width, 0);
        EXPECT_GT(info.height, 0);

        // Scrolling by 20 moves the text up, so the scroller's position is the negative of the
        // amount given.
        s.scrollText(IVRAPoint(0, 20));
        EXPECT_EQ(-20, s.implementation()->textScroller()->getYPosition());
        s.drawText("Three", style, false, nullptr, nullptr, -1, nullptr, nullptr, 0, false);
        EXPECT_EQ(0, s.implementation()->textScroller()->getYPosition()) << "a new text puts the offset back";
        // Scrolls again because the draw before has already reset the offset. Without this, the
        // check after clear() would pass even if clear() did nothing to it.
        s.scrollText(IVRAPoint(0, 20));
        s.clear();
        EXPECT_EQ(0, s.implementation()->textScroller()->getYPosition());
        // Id 42 is not in the table, and drawText() reports that by returning false.
        style.fontId = 42;
        EXPECT_FALSE(s.drawText("None", style, false, nullptr, nullptr, -1, nullptr, nullptr, 0, false));
        s.destroy();
    });
}

}  // namespace uiwindowsandsurfacestest

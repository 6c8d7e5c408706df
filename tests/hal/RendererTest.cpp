// The renderer over a counting frame buffer: the first render redraws everything, later ones only
// the dirty rectangle (and nothing, not even a lock, when nothing changed); z-order operations and
// what they make dirty; surfaces' commands, enabling, moving and resizing; the video surface's
// hole.
#include "hal/RectCommand.h"
#include "hal/Renderer.h"
#include "hal/SurfaceZOrder.h"
#include "tests/hal/HalTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using haltest::rect;

// Both colours are the same and the width is 0, so a rectangle drawn with this pen is one solid
// area whose pixels can be compared with a single value.
hal::Pen filled(const zaze::ColourData& colour) { return hal::Pen(colour, colour, 0, true, 1); }

// Walks the linked list from the back surface to the front one, following next() until null. The
// vector holds plain pointers for comparison and owns nothing.
std::vector<hal::AnySurface*> order(const hal::Renderer& renderer) {
    std::vector<hal::AnySurface*> surfaces;
    for (hal::AnySurface* s = renderer.zOrder().getFirstSurface(); s != nullptr; s = s->next()) surfaces.push_back(s);
    return surfaces;
}

// The tests change surfaces or the z-order, look at the area that became dirty, and then render
// and look at the pixels and at what the frame buffer was told. The dirty rectangle has to be read
// before render(), which empties it. The screen starts unlocked here, since render() takes the
// lock itself.
class HalRenderer : public ::testing::Test {
protected:
    // The dirty rectangle and the z-order are reached through the concrete class. The cast is not
    // checked at run time, so it holds only while the screen's renderer really is a hal::Renderer.
    hal::Renderer& renderer() { return static_cast<hal::Renderer&>(*screen.renderer); }
    haltest::Screen screen;
};

// locks() counts from the start of the test, so a count that stays the same proves that a render
// did not touch the buffer.
TEST_F(HalRenderer, FirstRenderRedrawsAllAndAnUnchangedScreenIsNotEvenLocked) {
    screen.renderer->setEraseColour(screen.colour(9, 9, 9));
    ASSERT_TRUE(screen.renderer->render(false));
    EXPECT_EQ(1u, screen.blit.locks());
    EXPECT_TRUE(screen.blit.lastDirty() == rect(0, 0, 64, 48));
    EXPECT_EQ(screen.colour(9, 9, 9).value(), screen.pixel(63, 47));
    ASSERT_TRUE(screen.renderer->render(false));
    EXPECT_EQ(1u, screen.blit.locks()) << "nothing changed: no lock";
    screen.renderer->makeDirty(rect(0, 0, 1, 1));
    screen.renderer->render(false);
    EXPECT_EQ(1u, screen.blit.locks()) << "the one pixel at the origin is not redrawn";
    // One pixel further right is enough to count as dirty: (1, 0, 1, 1) causes a lock where (0, 0,
    // 1, 1) did not.
    screen.renderer->makeDirty(rect(1, 0, 1, 1));
    screen.renderer->render(false);
    EXPECT_EQ(2u, screen.blit.locks());
    screen.renderer->requestFullScreenRefresh();
    screen.renderer->render(false);
    EXPECT_TRUE(screen.blit.lastDirty() == rect(0, 0, 64, 48));
    // The area reaches x = 80 and y = 60. Cut to the 64 x 48 screen it leaves 64 - 60 = 4 columns
    // and 48 - 40 = 8 rows.
    screen.renderer->makeDirty(rect(60, 40, 20, 20));
    screen.renderer->render(false);
    EXPECT_TRUE(screen.blit.lastDirty() == rect(60, 40, 4, 8)) << "within the screen";
}

// The surfaces share x and y from 20 to 29, so (25, 25) shows whichever is in front. Command
// rectangles are relative to their surface: the same rect(0, 0, 30, 30) lands at (20, 20) for the
// front one.
TEST_F(HalRenderer, OverlappingSurfacesDrawBackToFrontAndBringToFrontMakesTheMovedBoundsDirty) {
    hal::AnySurface* back = screen.surface(0, 0, 30, 30);
    hal::AnySurface* front = screen.surface(20, 20, 30, 30);
    ASSERT_TRUE(hal::RectCommand::drawRect(*back, filled(screen.colour(255, 0, 0)), rect(0, 0, 30, 30)));
    ASSERT_TRUE(hal::RectCommand::drawRect(*front, filled(screen.colour(0, 0, 255)), rect(0, 0, 30, 30)));
    screen.renderer->render(false);
    EXPECT_EQ(screen.colour(0, 0, 255).value(), screen.pixel(25, 25));
    EXPECT_TRUE(screen.renderer->bringToFront(*back));
    EXPECT_TRUE(renderer().dirtyRect() == rect(0, 0, 30, 30));
    screen.renderer->render(false);
    EXPECT_EQ(screen.colour(255, 0, 0).value(), screen.pixel(25, 25));
    EXPECT_TRUE(screen.blit.lastDirty() == rect(0, 0, 30, 30));
}

// The cases form one sequence: each starts from the order the previous one left, so they cannot be
// moved or dropped alone. Operations that change nothing must return false and leave the dirty
// rectangle empty.
TEST_F(HalRenderer, ZOrderOperationsRefuseWhatChangesNothingAndMakeDirtyWhatMoved) {
    hal::AnySurface* a = screen.surface(0, 0, 10, 10);
    hal::AnySurface* b = screen.surface(10, 0, 10, 10);
    hal::AnySurface* c = screen.surface(20, 0, 10, 10);
    // This surface is never inserted, so no list will delete it and the test has to own it.
    std::unique_ptr<hal::AnySurface> stranger(screen.factory->createSurface(*screen.renderer, 30, 0, 10, 10));
    screen.renderer->render(false);
    using Order = std::vector<hal::AnySurface*>;
    struct Case {
        const char* what;
        // The lambdas capture by reference and run in the loop, not while the table is built. Both
        // put operations move their second argument: putInFrontOf(*b, *c) places c in front of b,
        // and putBehind(*a, *c) places c behind a.
        std::function<bool()> operation;
        bool result;
        Order after;
        // Mostly this is the bounds of the surface that moved. Putting c behind a dirties both, x
        // = 0 to 9 and x = 20 to 29, and a single rectangle around them also takes in b: (0, 0,
        // 30, 10). Inserting a, which has no commands, dirties nothing.
        URect dirty;
    } cases[] = {
        {"insert a member again", [&] { return screen.renderer->insertOnTopOfDisplay(*a); }, false, Order{a, b, c}, URect()},
        {"bring the front to the front", [&] { return screen.renderer->bringToFront(*c); }, false, Order{a, b, c}, URect()},
        {"send the back to the back", [&] { return screen.renderer->sendToBack(*a); }, false, Order{a, b, c}, URect()},
        {"put behind where it is", [&] { return screen.renderer->putBehind(*b, *a); }, false, Order{a, b, c}, URect()},
        {"put in front where it is", [&] { return screen.renderer->putInFrontOf(*a, *b); }, false, Order{a, b, c}, URect()},
        {"a surface before itself", [&] { return screen.renderer->putInFrontOf(*a, *a); }, false, Order{a, b, c}, URect()},
        {"a stranger", [&] { return screen.renderer->bringToFront(*stranger); }, false, Order{a, b, c}, URect()},
        {"send the front back", [&] { return screen.renderer->sendToBack(*c); }, true, Order{c, a, b}, rect(20, 0, 10, 10)},
        {"put the back in front of the front", [&] { return screen.renderer->putInFrontOf(*b, *c); }, true, Order{a, b, c},
         rect(20, 0, 10, 10)},
        {"put the front behind the back", [&] { return screen.renderer->putBehind(*a, *c); }, true, Order{c, a, b},
         rect(0, 0, 30, 10)},
        {"remove the middle", [&] { return screen.renderer->remove(*a); }, true, Order{c, b}, rect(0, 0, 10, 10)},
        {"remove it again", [&] { return screen.renderer->remove(*a); }, false, Order{c, b}, URect()},
        {"insert it on top", [&] { return screen.renderer->insertOnTopOfDisplay(*a); }, true, Order{c, b, a}, URect()},
    };
    // After the removal a belongs to no list until the last case inserts it again, which also
    // hands it back for deletion.
    for (const Case& k : cases) {
        EXPECT_EQ(k.result, k.operation()) << k.what;
        EXPECT_EQ(k.after, order(renderer())) << k.what;
        EXPECT_TRUE(renderer().dirtyRect() == k.dirty) << k.what;
        // The last surface must end the list. A stale link left by a move would make walks such as
        // order() run on or loop.
        EXPECT_EQ(nullptr, renderer().zOrder().getLastSurface()->next()) << k.what;
        // Empties the dirty rectangle, so the next case sees its own changes alone.
        screen.renderer->render(false);
    }
}

TEST_F(HalRenderer, CommandsEnablingMovingAndResizingMakeTheirAreasDirty) {
    // A surface straight from the factory is disabled and not yet in the z-order, which lets the
    // test watch insertion and enabling as separate steps.
    hal::AnySurface* s = screen.factory->createSurface(*screen.renderer, 10, 10, 20, 20);
    ASSERT_TRUE(screen.renderer->insertOnTopOfDisplay(*s));
    screen.renderer->render(false);
    hal::RectCommand* command = new hal::RectCommand(filled(screen.colour(0, 255, 0)), rect(2, 2, 5, 5));
    // The surface takes over the command and deletes it later, so the test must not. Refusing the
    // same pointer twice keeps one command from being held, and later deleted, two times.
    ASSERT_TRUE(s->addCommand(command));
    EXPECT_FALSE(s->addCommand(command)) << "the same command twice";
    EXPECT_FALSE(s->addCommand(nullptr));
    EXPECT_TRUE(renderer().dirtyRect().IsEmpty()) << "a disabled surface adds no dirty area";
    // The whole screen is made dirty by hand, so the empty pixel below is due to the surface being
    // disabled and not to a render that had nothing to do.
    screen.renderer->makeDirty(rect(0, 0, 64, 48));
    screen.renderer->render(false);
    EXPECT_EQ(0u, screen.pixel(13, 13)) << "a disabled surface is not drawn";
    EXPECT_FALSE(screen.renderer->hasVisibleSurfaces());
    s->enable(true);
    // Enabling dirties the full bounds of the surface, not just the 5 x 5 command in it.
    EXPECT_TRUE(renderer().dirtyRect() == rect(10, 10, 20, 20));
    EXPECT_TRUE(screen.renderer->hasVisibleSurfaces());
    screen.renderer->render(false);
    // The surface starts at 10 and the command at 2 within it, so the green covers 12 to 16 in
    // both directions and 13 is inside.
    EXPECT_EQ(screen.colour(0, 255, 0).value(), screen.pixel(13, 13));
    ASSERT_TRUE(hal::RectCommand::drawRect(*s, filled(screen.colour(0, 0, 255)), rect(0, 0, 1, 1)));
    EXPECT_TRUE(renderer().dirtyRect() == rect(10, 10, 1, 1)) << "the command's bounds moved by the surface";
    screen.renderer->render(false);

    // The old bounds are (10, 10) to (30, 30) and the new ones (30, 5) to (50, 25), lower right
    // corners excluded. The dirty area must hold both, or the old picture would stay on the
    // screen. The green moves along to x = 32 to 36 and y = 7 to 11.
    s->move(UPoint(30, 5));
    EXPECT_TRUE(renderer().dirtyRect() == URect(UPoint(10, 5), UPoint(50, 30)));
    screen.renderer->render(false);
    EXPECT_EQ(0u, screen.pixel(13, 13));
    EXPECT_EQ(screen.colour(0, 255, 0).value(), screen.pixel(33, 8));
    // The new 10 x 10 bounds lie within the old 20 x 20 ones, so the union is the old area. It has
    // to be redrawn in full to erase the commands that resizing deleted.
    s->resize(10, 10);
    EXPECT_TRUE(renderer().dirtyRect() == rect(30, 5, 20, 20)) << "the union of old and new bounds";
    EXPECT_FALSE(s->hasVisibleContent()) << "resizing deletes the commands";
    screen.renderer->render(false);
    EXPECT_TRUE(screen.blit.lastDirty() == rect(30, 5, 20, 20));
    EXPECT_EQ(0u, screen.pixel(33, 8));
    EXPECT_FALSE(screen.renderer->hasVisibleSurfaces()) << "enabled, without commands";
}

// The z-order is back, video, front. The video surface clears what lies behind it to 0, and its
// own rectangle command leaves no visible colour, while surfaces in front are drawn over the hole
// as usual.
TEST_F(HalRenderer, VideoSurfaceMakesItsAreaTransparentOverWhatLiesBehind) {
    hal::AnySurface* back = screen.surface(0, 0, 64, 48);
    ASSERT_TRUE(hal::RectCommand::drawRect(*back, filled(screen.colour(200, 100, 0)), rect(0, 0, 64, 48)));
    hal::AnySurface* video = screen.surface(10, 10, 20, 10, true);
    ASSERT_TRUE(hal::RectCommand::drawRect(*video, filled(screen.colour(1, 1, 1)), rect(0, 0, 20, 10)));
    hal::AnySurface* front = screen.surface(25, 15, 10, 10);
    ASSERT_TRUE(hal::RectCommand::drawRect(*front, filled(screen.colour(0, 0, 200)), rect(0, 0, 10, 10)));
    screen.renderer->render(false);
    EXPECT_EQ(0u, screen.pixel(10, 10)) << "the hole";
    // The hole covers x = 10 to 29 and y = 10 to 19, and the front surface starts at (25, 15).
    // (24, 19) is still hole just left of it, (26, 16) lies in both, and (9, 10) and (10, 20) are
    // one pixel outside the hole.
    EXPECT_EQ(0u, screen.pixel(24, 19));
    EXPECT_EQ(screen.colour(0, 0, 200).value(), screen.pixel(26, 16)) << "in front of the hole";
    EXPECT_EQ(screen.colour(200, 100, 0).value(), screen.pixel(9, 10));
    EXPECT_EQ(screen.colour(200, 100, 0).value(), screen.pixel(10, 20));
}

// The test holds the lock itself so that the renderer's own attempt fails. render() still returns
// true and the dirty area is gone, so its result does not tell whether anything was drawn, and the
// lost area appears only after something makes it dirty again.
TEST_F(HalRenderer, AFailedLockDrawsNothingAndStillEmptiesTheDirtyArea) {
    hal::AnySurface* s = screen.surface(0, 0, 10, 10);
    ASSERT_TRUE(screen.context->lockOsd());  // the buffer is held elsewhere
    ASSERT_TRUE(hal::RectCommand::drawRect(*s, filled(screen.colour(0, 255, 0)), rect(0, 0, 10, 10)));
    EXPECT_TRUE(screen.renderer->render(false));
    EXPECT_TRUE(renderer().dirtyRect().IsEmpty());
    // Releases the lock taken above, with an empty rectangle because nothing was drawn under it.
    screen.context->unlockOsd(URect());
    EXPECT_EQ(0u, screen.pixel(5, 5));
}

TEST(HalSurfaceZOrder, DeletesTheSurfacesStillInIt) {
    haltest::Screen screen;
    // Declared after the screen and so destroyed before it: b, still in the list, is deleted while
    // the renderer it was created with exists.
    hal::SurfaceZOrder list;
    hal::AnySurface* a = screen.factory->createSurface(*screen.renderer, 0, 0, 1, 1);
    hal::AnySurface* b = screen.factory->createSurface(*screen.renderer, 0, 0, 1, 1);
    ASSERT_TRUE(list.insertOnTopOfDisplay(*a));
    ASSERT_TRUE(list.insertOnTopOfDisplay(*b));
    hal::AnySurface* before = nullptr;
    // The second argument receives the surface just behind the one found, which is a, as it was
    // inserted first.
    EXPECT_TRUE(list.findSurface(*b, &before));
    EXPECT_EQ(a, before);
    // Removing a surface hands it back to the caller, so a is deleted here by the test. Its next()
    // must be null by then, because b stays in the list without it.
    EXPECT_TRUE(list.remove(*a));
    EXPECT_EQ(nullptr, a->next());
    delete a;
    EXPECT_EQ(b, list.getFirstSurface());
    EXPECT_EQ(b, list.getLastSurface());
}

}  // namespace

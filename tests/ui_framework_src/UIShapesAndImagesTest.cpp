// The shapes and images of a UI surface, read from the commands its graphics-layer surface holds:
// styled rectangles of every shape type, pens from CLUT8 and direct colours, empty shapes; images
// of types 1 to 5 from the resource table, placement by tiling, scaling to the OSD, animated PNG
// frames posted to their target and drawn on the surface they carry, and broken image data that
// draws nothing.
#include "hal/BevelledRectCommand.h"
#include "hal/BevelledRoundedRectCommand.h"
#include "hal/ImageCommand.h"
#include "hal/LineCommand.h"
#include "hal/PolygonCommand.h"
#include "hal/RectCommand.h"
#include "hal/RectDropShadowCommand.h"
#include "hal/RoundedDropShadowCommand.h"
#include "hal/RoundedRectCommand.h"
#include "tests/support/StoppedStepClock.h"
#include "tests/ui_framework_src/UIWidgetsTestSupport.h"
#include "ui_framework_src/UIAnimatedImageDecoderMessage.h"
#include "ui_framework_src/UISurface.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace uishapesandimagestest {

using uiwidgetstest::RecordingSurface;
using uiwidgetstest::WidgetApp;

// Gives each test a running app, a table with images made current and a 400 by 300 surface in the
// display. Tests draw on the surface inside ui.run and then inspect the commands it recorded,
// rather than pixels.
class UIShapes : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ui.started);
        ASSERT_TRUE(table.addImages());
        ui.run([&] {
            // The table is made current before the surface exists, so that tests can draw images
            // by id.
            ASSERT_TRUE(ui.framework().resourceManager()->setCurrentResourceTable(table));
            surface.reset(new UISurface(ui.framework()));
            ASSERT_TRUE(surface->create(IVRARect(0, 0, 400, 300), true, false));
            surface->insertInDisplayInFrontOf(nullptr);
        });
    }
    void TearDown() override {
        ui.run([&] {
            // TearDown also runs when SetUp stopped at a failed ASSERT, and then there may be no
            // surface to destroy.
            if (surface) surface->destroy();
            surface.reset();
        });
    }
    RecordingSurface& recorded() { return *uiwidgetstest::recorded(surface.get()); }
    // Lists the types of the recorded commands in drawing order. The names are
    // implementation-defined, so they are only compared with those from kind(), never read.
    std::vector<std::string> kinds() {
        std::vector<std::string> names;
        for (hal::DrawCommand* c : recorded().commands) names.push_back(typeid(*c).name());
        // typeid on the dereferenced pointer gives the command's actual class, not DrawCommand.
        return names;
    }
    template <typename T>
    static std::string kind() {
        return typeid(T).name();
    }

    WidgetApp ui;
    uiwidgetstest::TestResourceTable table;
    std::unique_ptr<UISurface> surface;
};

TEST_F(UIShapes, StyledRectanglesByShapeType) {
    // Types 0 to 3 are the plain, bevelled, rounded and bevelled rounded forms. Types 4 to 7
    // repeat them with a shadow in front in the list: 5 is type 1 after a square-cornered shadow,
    // 7 is type 3 after a rounded one. Type 9 is unknown and must draw nothing.
    const struct {
        int type;
        std::vector<std::string> commands;
    } cases[] = {
        {0, {kind<hal::RectCommand>()}},
        {1, {kind<hal::BevelledRectCommand>()}},
        {2, {kind<hal::RoundedRectCommand>()}},
        {3, {kind<hal::BevelledRoundedRectCommand>()}},
        {4, {kind<hal::RectDropShadowCommand>(), kind<hal::RectCommand>()}},
        {5, {kind<hal::RectDropShadowCommand>(), kind<hal::BevelledRectCommand>()}},
        {6, {kind<hal::RoundedDropShadowCommand>(), kind<hal::RoundedRectCommand>()}},
        {7, {kind<hal::RoundedDropShadowCommand>(), kind<hal::BevelledRoundedRectCommand>()}},
        {9, {}},
    };
    ui.run([&] {
        for (const auto& c : cases) {
            // Commands pile up on the surface, so without this each case would also list those of
            // the cases before it.
            surface->clear();
            UIRectStyle style;
            style.shapeType = c.type;
            style.shadowOffset = 4;
            style.cornerRadius = 8;
            style.shadowColour = uiwidgetstest::Black;
            bool drawn = surface->drawRectangle(2, uiwidgetstest::Blue, uiwidgetstest::White, IVRARect(10, 10, 110, 60), &style);
            // The return value must agree with the list: false goes with no command, not even a
            // shadow.
            EXPECT_EQ(c.type != 9, drawn) << "type " << c.type;
            EXPECT_EQ(c.commands, kinds()) << "type " << c.type;
        }
    });
}

TEST_F(UIShapes, ARoundedShadowSitsOffsetBehindItsRectangle) {
    ui.run([&] {
        UIRectStyle style;
        style.shapeType = 6;
        style.shadowOffset = 4;
        style.cornerRadius = 8;
        ASSERT_TRUE(surface->drawRectangle(1, uiwidgetstest::Blue, uiwidgetstest::White, IVRARect(10, 10, 110, 60), &style));
        auto shadows = recorded().commandsOf<hal::RoundedDropShadowCommand>();
        ASSERT_EQ(1u, shadows.size());
        // The shadow keeps the rectangle's 100 by 50 size and moves by the offset of 4 on both
        // axes: (10, 10) to (110, 60) becomes (14, 14) to (114, 64).
        EXPECT_EQ(URect(UPoint(14, 14), UPoint(114, 64)), shadows[0]->getBounds());
        EXPECT_EQ(8, shadows[0]->radius());
        EXPECT_EQ(4, shadows[0]->offset());
        auto rects = recorded().commandsOf<hal::RoundedRectCommand>();
        ASSERT_EQ(1u, rects.size());
        EXPECT_EQ(URect(UPoint(10, 10), UPoint(110, 60)), rects[0]->getBounds());
        // Commands are painted in list order, so a shadow added second would cover the rectangle.
        EXPECT_EQ(kind<hal::RoundedDropShadowCommand>(), kinds().front()) << "the shadow first, under the rectangle";
    });
}

TEST_F(UIShapes, PensEmptyShapesAndDirectColours) {
    ui.run([&] {
        // Pens hold colours in the form of the client's factory, so expected values have to go
        // through the same colour API before they are compared.
        const hal::AnyColourAPI& colours = *ui.client.factory()->getColourAPI();
        UIRectStyle rounded;
        rounded.shapeType = 3;
        IVRAColour fill(255, 10, 20, 30), line(255, 40, 50, 60);
        ASSERT_TRUE(surface->drawRectangle(3, fill, line, IVRARect(0, 0, 50, 50), &rounded));
        // Shape type 3 would give a bevelled rounded rectangle in the CLUT8 form; here a plain one
        // is expected.
        ASSERT_EQ(std::vector<std::string>{kind<hal::RectCommand>()}, kinds()) << "the direct-colour form ignores the style";
        const hal::Pen& pen = recorded().commandsOf<hal::RectCommand>()[0]->pen();
        EXPECT_EQ(colours.fromDirectColour(zaze::Colour(255, 10, 20, 30)), pen.fillColour());
        EXPECT_EQ(colours.fromDirectColour(zaze::Colour(255, 40, 50, 60)), pen.lineColour());
        EXPECT_EQ(3, pen.getWidth());

        surface->clear();
        // Left and right are both 20, so the width is zero: the call returns false and records
        // nothing.
        EXPECT_FALSE(surface->drawRectangle(IVRARect(20, 10, 20, 60), 1, uiwidgetstest::Red, uiwidgetstest::Red));
        IVRAPoint triangle[3] = {IVRAPoint(0, 0), IVRAPoint(10, 0), IVRAPoint(5, 8)};
        // The count decides, not the array: with 0 points the polygon is empty although three are
        // at hand.
        EXPECT_FALSE(surface->drawPolygon(triangle, 0, true, 1, uiwidgetstest::Red, uiwidgetstest::Red));
        EXPECT_TRUE(recorded().commands.empty());

        EXPECT_TRUE(surface->drawLine(IVRAPoint(0, 0), IVRAPoint(100, 50), 3, uiwidgetstest::Green));
        auto lines = recorded().commandsOf<hal::LineCommand>();
        ASSERT_EQ(1u, lines.size());
        // A CLUT8 colour is both the line and the fill colour of the pen, the width its width.
        EXPECT_EQ(colours.fromCLUT8(uiwidgetstest::Green), lines[0]->pen().lineColour());
        EXPECT_EQ(colours.fromCLUT8(uiwidgetstest::Green), lines[0]->pen().fillColour());
        EXPECT_EQ(3, lines[0]->pen().getWidth());
        EXPECT_TRUE(surface->drawPolygon(triangle, 3, true, 1, uiwidgetstest::Red, uiwidgetstest::Blue));
        EXPECT_EQ(1u, recorded().commandsOf<hal::PolygonCommand>().size());
        EXPECT_TRUE(surface->drawEllipse(IVRAPoint(50, 50), 40, 20, 1, uiwidgetstest::Red, uiwidgetstest::Blue));
        // Line, polygon and ellipse make three; the two empty shapes since the clear added none.
        EXPECT_EQ(3u, recorded().commands.size());
    });
}

TEST_F(UIShapes, ImagesOfEveryTypeAndWhatBrokenDataDraws) {
    // A drawn image leaves exactly one command and a refused one leaves none, so a decode that
    // fails part way must not leave anything behind on the surface. The id 12345 stands for one
    // the table does not hold.
    const struct {
        int id;
        bool drawn;
    } cases[] = {
        {uiwidgetstest::RedPng, true},
        {uiwidgetstest::GreenJpeg, true},
        {uiwidgetstest::BlueOffline, true},
        {uiwidgetstest::GreenCompressed, true},
        {uiwidgetstest::SomeGif, false},
        {uiwidgetstest::TruncatedPng, false},
        {uiwidgetstest::CorruptPng, false},
        {uiwidgetstest::ShortCompressed, false},
        {uiwidgetstest::LyingCompressed, false},
        {uiwidgetstest::CorruptCompressed, false},
        {uiwidgetstest::TruncatedCompressed, false},
        {uiwidgetstest::UnknownType, false},
        {12345, false},
    };
    ui.run([&] {
        for (const auto& c : cases) {
            surface->clear();
            EXPECT_EQ(c.drawn, surface->drawImage(c.id, IVRAPoint(5, 6), false, TILING_BOTH)) << "image " << c.id;
            EXPECT_EQ(c.drawn ? 1u : 0u, recorded().commands.size()) << "image " << c.id;
        }
        // A truncated JPEG may decode in part; it is never read past its end.
        surface->clear();
        surface->drawImage(uiwidgetstest::TruncatedJpeg, IVRAPoint(0, 0), false, TILING_BOTH);
        UIImageResource offline;
        ASSERT_TRUE(table.lookupImageResource(uiwidgetstest::GreenCompressed, offline));
        surface->clear();
        // This overload takes the resource itself instead of an id, and the image must land at the
        // point given with the size of the decoded picture.
        ASSERT_TRUE(surface->drawImage(offline, IVRAPoint(7, 8), false, TILING_BOTH));
        EXPECT_EQ(URect(UPoint(7, 8), USize(10, 10)), recorded().commands[0]->getBounds()) << "the inflated picture";
    });
}

TEST_F(UIShapes, PlacementByTiling) {
    UIImageResource red;
    ASSERT_TRUE(table.lookupImageResource(uiwidgetstest::RedPng, red));
    // The picture itself is 40 by 30. Giving the resource a different size shows which of the two
    // sizes each placement uses.
    red.width = 120;
    red.height = 90;
    // Without scaling the picture keeps 40 by 30 whatever the tiling. With it, the resource's 120
    // by 90 applies on the tiled axes only: across gives 120 by 30, down gives 40 by 90. A tiling
    // value outside the named ones gives 400 by 300, the size of the surface, still measured from
    // (5, 5).
    const struct {
        bool scale;
        TilingType tiling;
        URect bounds;
    } cases[] = {
        {false, TILING_DOWN, URect(UPoint(5, 5), USize(40, 30))},
        {true, TILING_BOTH, URect(UPoint(5, 5), USize(120, 90))},
        {true, TILING_ACROSS, URect(UPoint(5, 5), USize(120, 30))},
        {true, TILING_DOWN, URect(UPoint(5, 5), USize(40, 90))},
        {true, TilingType(5), URect(UPoint(5, 5), USize(400, 300))},
    };
    ui.run([&] {
        for (const auto& c : cases) {
            surface->clear();
            ASSERT_TRUE(surface->drawImage(red, IVRAPoint(5, 5), c.scale, c.tiling));
            ASSERT_EQ(1u, recorded().commands.size());
            EXPECT_EQ(c.bounds, recorded().commands[0]->getBounds()) << c.scale << " " << int(c.tiling);
        }
    });
}

TEST_F(UIShapes, ScalingToTheOsdLeavesA720By576OsdAlone) {
    UIImageResource hd;
    ASSERT_TRUE(table.lookupImageResource(uiwidgetstest::HdPng, hd));
    ui.run([&] {
        ASSERT_TRUE(surface->drawImageApplyScaling(hd, IVRAPoint(0, 0)));
        EXPECT_EQ(URect(UPoint(0, 0), USize(64, 48)), recorded().commands[0]->getBounds()) << "authored for 1280 x 720";
        UIImageResource jpeg;
        ASSERT_TRUE(table.lookupImageResource(uiwidgetstest::GreenJpeg, jpeg));
        // Only acceptance of a JPEG is checked here, not its size.
        EXPECT_TRUE(surface->drawImageApplyScaling(jpeg, IVRAPoint(100, 0)));
        UIImageResource offline;
        ASSERT_TRUE(table.lookupImageResource(uiwidgetstest::BlueOffline, offline));
        EXPECT_FALSE(surface->drawImageApplyScaling(offline, IVRAPoint(0, 0))) << "PNG and JPEG only";
    });
    WidgetApp sd(720, 576, zaze::ColourModel::CLUT8);
    WidgetApp fullHd(1920, 1080, zaze::ColourModel::ARGB8888);
    ASSERT_TRUE(sd.started && fullHd.started);
    // The picture is 64 by 48 for a 1280 by 720 screen. At 1920 by 1080 both axes grow by 1.5,
    // giving 96 by 72. At 720 by 576 the same rule would shrink the width to 36, but that OSD is
    // exempt and keeps 64 by 48.
    const struct {
        WidgetApp* app;
        USize size;
    } cases[] = {{&sd, USize(64, 48)}, {&fullHd, USize(96, 72)}};
    for (const auto& c : cases) {
        c.app->run([&] {
            UISurface s(c.app->framework());
            s.create(IVRARect(0, 0, 300, 300), true, false);
            // The resource is passed directly because this test does not make the fixture's table
            // current in these two apps.
            ASSERT_TRUE(s.drawImageApplyScaling(hd, IVRAPoint(10, 10)));
            EXPECT_EQ(c.size, uiwidgetstest::recorded(&s)->commands[0]->getBounds().Size());
            s.destroy();
        });
    }
}

// Shows each frame of its animation on the surface the frame message carries.
class FrameTarget : public UIMessageTarget {
public:
    // Messages find the target through its slot, so it is enabled on construction, before a test
    // asks for targetHandle(), and given up in the destructor while the object is still whole.
    explicit FrameTarget(UIFramework& framework) : UIMessageTarget(framework) { enableTargetSlot(); }
    ~FrameTarget() override { clearTargetSlot(); }
    bool handleMessage(const UIAnyMessage& message) override {
        // False leaves other messages unhandled; the check also has to come before the static_cast
        // below, which is valid for this message type only.
        if (message.type() != UIAnimatedImageDecoderMessage::MessageType) return false;
        const auto& frame = static_cast<const UIAnimatedImageDecoderMessage&>(message);
        frame.getSurface()->drawAnimatedImage(frame.getImage(), *frame.getTopLeft(), 0, 0);
        RecordingSurface* s = uiwidgetstest::recorded(frame.getSurface());
        // A frame counts as drawn only if its image is the sole command on the surface and sits at
        // the message's position. A second command would mean that the earlier content was not
        // wiped. The size is tested first, so commands[0] exists when it is read.
        if (s != nullptr && s->commands.size() == 1 && s->commandsOf<hal::ImageCommand>().size() == 1 &&
            s->commands[0]->getBounds().TopLeft() == UPoint(frame.getTopLeft()->x, frame.getTopLeft()->y)) {
            ++drawnFrames;
        }
        lastImage = frame.getImage();
        // Counted last: a thread that sees the new value of this atomic also sees drawnFrames and
        // the plain pointer lastImage as written for that frame.
        ++frames;
        return true;
    }
    // Atomic because the test polls the counters from its own thread while frames are being
    // handled.
    std::atomic<int> frames{0};
    std::atomic<int> drawnFrames{0};
    // Not owned; it is kept so that a test can offer the same image to the surface again later.
    hal::AnyMutableImage* lastImage = nullptr;
};

// PIL's three frames of 20 ms: the two later frames fall due as the stopped step clock moves.
TEST_F(UIShapes, AnimatedPngFramesReachTheirTargetAndAreDrawnOnTheirSurface) {
    // The clock is stopped before the animation starts, so its frames are timed by advance() and
    // not by real time.
    StoppedStepClock clock;
    std::unique_ptr<FrameTarget> target;
    UIImageResource animation;
    ASSERT_TRUE(table.lookupImageResource(uiwidgetstest::AnimatedPng, animation));
    ui.run([&] {
        target.reset(new FrameTarget(ui.framework()));
        // This gives the first frame message something to wipe; if the rectangle stayed, that
        // frame would not count as drawn.
        surface->drawRectangle(IVRARect(0, 0, 5, 5), 0, uiwidgetstest::Red, uiwidgetstest::Red);
        ASSERT_TRUE(surface->drawImage(animation, IVRAPoint(30, 40), false, target->targetHandle(), TILING_BOTH));
    });
    // Two messages for three frames, because drawImage draws the first one itself. Each step of 25
    // ms passes one 20 ms interval, so the second frame falls due at the first step and the third
    // at the next, by 50 ms in all. Waiting before the next step keeps the frames apart.
    for (int frame = 1; frame <= 2; ++frame) {
        clock.advance(25);
        ASSERT_TRUE(testsupport::waitFor([&] { return target->frames.load() == frame; }, uiframeworktestsupport::kLongWaitMs))
            << "frame " << frame;
    }
    EXPECT_EQ(0, ui.app.countSeen(UIAnimatedImageDecoderMessage::MessageType)) << "all went to the target";
    ui.run([&] {
        EXPECT_EQ(target->frames.load(), target->drawnFrames.load()) << "each frame wipes the surface and draws itself";
        // Clearing also makes the surface forget its animated images, so a frame that turns up
        // afterwards must add nothing.
        surface->clear();
        int before = int(recorded().commands.size());
        surface->drawAnimatedImage(target->lastImage, IVRAPoint(0, 0), 0, 0);
        EXPECT_EQ(before, int(recorded().commands.size())) << "no longer one of the surface's animated images";
        // Destroyed inside ui.run, as it was created, and only after the surface has let go of the
        // animation.
        target.reset();
    });
}

// With the step clock running, an animation's later frames are decoded into its decoded image
// while the surface goes on: the first frame is drawn from an image that nobody else writes. (The
// thread sanitizer saw the copy of the decoded image race with the decoder's second frame; one
// image, so that no message of another animation orders the two.)
TEST_F(UIShapes, AnAnimationsFirstFrameIsDrawnFromAnImageOfItsOwn) {
    std::unique_ptr<FrameTarget> target;
    UIImageResource animation;
    ASSERT_TRUE(table.lookupImageResource(uiwidgetstest::AnimatedPng, animation));
    ui.run([&] {
        target.reset(new FrameTarget(ui.framework()));
        ASSERT_TRUE(surface->drawImage(animation, IVRAPoint(30, 40), false, target->targetHandle(), TILING_BOTH));
        // The first frame is on the surface as soon as drawImage returns, without waiting for a
        // message.
        EXPECT_EQ(1u, recorded().commandsOf<hal::ImageCommand>().size());
    });
    // No clock is stopped here, so the two later frames arrive in real time and can be decoded
    // while the surface still holds the first.
    ASSERT_TRUE(testsupport::waitFor([&] { return target->frames.load() == 2; }, uiframeworktestsupport::kLongWaitMs));
    ui.run([&] {
        // Both messages found exactly one image on the surface, so each replaced the frame before
        // it.
        EXPECT_EQ(2, target->drawnFrames.load());
        surface->clear();
        target.reset();
    });
}

}  // namespace uishapesandimagestest

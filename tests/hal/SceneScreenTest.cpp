// The test scene rendered through the graphics layer into OSD planes of the porting layer, a
// 1280 x 720 ARGB8888 plane and a 720 x 576 CLUT8 plane, over a backdrop plane behind them; the
// screens of display 0 are saved in the build tree (QUOLT_HAL_SCREENS) and read with PIL: no shape
// pixel outside its bounds and surface, overlaps in z-order, the backdrop showing through the
// video surface; and moving one small surface changes only its old and new bounds.
#include "hal/Factory.h"
#include "hal/zaze/Factory.h"
#include "tests/support/GraphicsScene.h"
#include "tests/support/OsdTestScreen.h"
#include "tests/support/PlaneBlit.h"
#include "tests/support/PortingLayerOsd.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/TestPaletteAPI.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>

namespace {

using zaze::ColourModel;

const int kCell = 16;
const zaze::Colour kBackdropFirst(255, 12, 200, 190), kBackdropSecond(255, 90, 20, 140);

class HalScreens : public ::testing::Test {
protected:
    void SetUp() override {
        osdscreen::start();
        mkdir(QUOLT_HAL_SCREENS, 0755);
        ASSERT_TRUE(zazeFactory.initialise());
        colours = TestPaletteAPI::standardPalette(GraphicsScene::colours());
        ASSERT_TRUE(palette.setPalette(colours.data(), unsigned(colours.size())));
    }
    void TearDown() override {
        renderer.reset();
        context.reset();
        factory.reset();
        blit.reset();
        surface.reset();
        osdscreen::stop();
    }

    // The scene's plane in front (slot 0), the backdrop's behind it: a checker filling the frame.
    void openPlanes(ColourModel::Model model, int width, int height) {
        scenePlane = ZAZ_OsdPlaneOpen(0, uint32_t(width), uint32_t(height), zaz_osd_colour_model_from_middleware(model));
        ASSERT_NE(nullptr, scenePlane);
        ZAZ_DisplayWindow source = {0, 0, uint32_t(width), uint32_t(height)}, destination = source;
        ASSERT_EQ(0, ZAZ_OsdPlanePosition(scenePlane, &source, &destination));
        ZAZ_OsdPlaneHandle backdrop = ZAZ_OsdPlaneOpen(1, 1280, 720, ZAZ_OSD_ARGB8888);
        ASSERT_NE(nullptr, backdrop);
        ZAZ_OsdSurfaceHandle* handle = ZAZ_OsdPlaneGetSurface(backdrop);
        ZAZ_OsdSurfaceMemory* memory = ZAZ_OsdSurfaceLock(handle);
        ASSERT_NE(nullptr, memory);
        for (unsigned y = 0; y < 720; ++y) {
            uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(memory->address) + size_t(y) * memory->pitch);
            for (unsigned x = 0; x < 1280; ++x) {
                const zaze::Colour& c = ((x / kCell) + (y / kCell)) % 2 == 0 ? kBackdropFirst : kBackdropSecond;
                row[x] = 0xFF000000u | uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue;
            }
        }
        ZAZ_OsdRect all = {0, 0, 1280, 720};
        ZAZ_OsdSurfaceUnlock(handle, &all);
        ZAZ_OsdPlaneSetVisible(backdrop, 1);
        ZAZ_OsdPlaneSetVisible(scenePlane, 1);
        ZAZ_OsdUpdate(backdrop, &all);

        surface.reset(zazeFactory.createSurface(ZAZ_OsdPlaneGetSurface(scenePlane), unsigned(width), unsigned(height), model));
        ASSERT_NE(nullptr, surface);
        if (model == ColourModel::CLUT8) {
            ASSERT_TRUE(surface->setPalette(colours.data()));
        }
        blit.reset(new PlaneBlit(*surface, scenePlane));
        factory.reset(hal::createFactory(hal::ScreenSize(width, height), model, &palette));
        context.reset(factory->createOnScreenDrawContext(*blit, true));
        ASSERT_NE(nullptr, context);
        renderer.reset(factory->createRenderer("scene", *context));
    }

    std::string shot(const std::string& name) const { return std::string(QUOLT_HAL_SCREENS) + "/" + name; }
    static std::string checker() { return std::string(QUOLT_HAL_PEERS) + "/screen_check.py"; }

    void renderAndCheck(ColourModel::Model model, int width, int height, const std::string& name) {
        openPlanes(model, width, height);
        GraphicsScene scene(*factory, *renderer, width, height);
        ASSERT_TRUE(scene.build());
        ASSERT_TRUE(renderer->render(false));
        EXPECT_EQ(1u, blit->locks());
        EXPECT_GE(blit->updates(), 1u);
        std::string before = shot(name + ".png"), manifest = shot(name + ".manifest");
        ASSERT_TRUE(osdscreen::savePng(before));
        ASSERT_TRUE(scene.writeManifest(manifest, kCell, kBackdropFirst, kBackdropSecond));
        EXPECT_TRUE(runPythonPeer(checker(), "scene " + before + " " + manifest));

        URect from = scene.mover()->getBounds();
        URect to = from;
        to.Offset(UPoint(45, -8));
        scene.mover()->move(to.TopLeft());
        ASSERT_TRUE(renderer->render(false));
        EXPECT_EQ(2u, blit->locks());
        std::string after = shot(name + "_moved.png");
        ASSERT_TRUE(osdscreen::savePng(after));
        EXPECT_TRUE(runPythonPeer(checker(), "changed " + before + " " + after + " " + rect(from) + " " + rect(to)));
        ASSERT_TRUE(renderer->render(false));
        EXPECT_EQ(2u, blit->locks()) << "nothing more to draw";
    }
    static std::string rect(const URect& r) {
        return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " + std::to_string(r.bottom);
    }

    std::vector<zaze::Colour> colours;
    TestPaletteAPI palette;
    PortingLayerOsd osd;
    zaze::Factory zazeFactory{osd};
    ZAZ_OsdPlaneHandle scenePlane = nullptr;
    std::unique_ptr<zaze::Surface> surface;
    std::unique_ptr<PlaneBlit> blit;
    std::unique_ptr<hal::Factory> factory;
    std::unique_ptr<hal::AnyDrawContext> context;
    std::unique_ptr<hal::AnyRenderer> renderer;
};

TEST_F(HalScreens, SceneOnAFullHdArgb8888PlaneAsPilReadsIt) { renderAndCheck(ColourModel::ARGB8888, 1280, 720, "scene_argb8888_1280x720"); }

TEST_F(HalScreens, SceneOnAPalettePlaneAsPilReadsIt) { renderAndCheck(ColourModel::CLUT8, 720, 576, "scene_clut8_720x576"); }

}  // namespace

// The test scene rendered through the graphics layer into OSD planes of the porting layer, a
// 1280 x 720 ARGB8888 plane and a 720 x 576 CLUT8 plane, over a backdrop plane behind them; the
// screens of display 0 are saved in the build tree (QUOLT_HAL_SCREENS) and read with PIL: no shape
// pixel outside its bounds and surface, overlaps in z-order, the backdrop showing through the
// video surface; and moving one small surface changes only its old and new bounds.
#include "tests/hal/OsdPlanesTest.h"
#include "tests/support/GraphicsScene.h"

#include <string>

namespace {

using zaze::ColourModel;

class HalScreens : public OsdPlanesTest {
protected:
    HalScreens() : OsdPlanesTest(GraphicsScene::colours()) {}

    void renderAndCheck(ColourModel::Model model, int width, int height, const std::string& name) {
        openPlanes(model, width, height);
        GraphicsScene scene(*factory, *renderer, width, height);
        ASSERT_TRUE(scene.build());
        ASSERT_TRUE(renderer->render(false));
        EXPECT_EQ(1u, blit->locks());
        EXPECT_GE(blit->updates(), 1u);
        std::string before = shot(name + ".png"), manifest = shot(name + ".manifest");
        ASSERT_TRUE(osdscreen::savePng(before));
        ASSERT_TRUE(scene.writeManifest(manifest, kCell, backdropFirst(), backdropSecond()));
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
};

TEST_F(HalScreens, SceneOnAFullHdArgb8888PlaneAsPilReadsIt) { renderAndCheck(ColourModel::ARGB8888, 1280, 720, "scene_argb8888_1280x720"); }

TEST_F(HalScreens, SceneOnAPalettePlaneAsPilReadsIt) { renderAndCheck(ColourModel::CLUT8, 720, 576, "scene_clut8_720x576"); }

}  // namespace

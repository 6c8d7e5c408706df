// Pictures on screen: an RGBA PNG, a JPEG photo and a small translucent icon tiled both ways, drawn
// by the image command through the factory of a 1280 x 720 ARGB8888 plane and of a 720 x 576 CLUT8
// plane over the backdrop plane; the screens are saved in the build tree (QUOLT_HAL_SCREENS) and
// read with PIL: on ARGB8888 PIL's alpha_composite of the same pictures over the backdrop within
// 1 a channel, on CLUT8 the nearest palette entry of every opaque picture pixel (for a picture with
// translucent pixels, copied by blending, the entry the palette's blend gives for it) and the
// backdrop untouched around the pictures.
#include "hal/ImageCommand.h"
#include "tests/hal/ImageTestSupport.h"
#include "tests/hal/OsdPlanesTest.h"
#include "tests/support/GraphicsScene.h"
#include "tests/support/PythonPeer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using zaze::ColourModel;

class HalImageScreens : public OsdPlanesTest {
protected:
    HalImageScreens() : OsdPlanesTest(GraphicsScene::colours()) {}

    struct Drawn {
        std::string reference;  // what PIL reads as the picture's pixels
        URect bounds;
        bool blended;
    };

    void SetUp() override {
        OsdPlanesTest::SetUp();
        ASSERT_FALSE(imagetest::FixtureFolder::instance().path().empty()) << "the picture peer failed";
    }
    void TearDown() override {
        images.clear();
        OsdPlanesTest::TearDown();
    }

    // The picture decoded through the factory, in the screen's model, or null.
    hal::AnyImage* decode(const std::string& kind, const std::string& name) {
        imagetest::Bytes data = imagetest::readFile(imagetest::fixture(name + (kind == "jpeg" ? ".jpg" : ".png")));
        hal::AnyMutableImage* image = kind == "jpeg" ? factory->createJpegImage(data.data(), unsigned(data.size()))
                                                     : factory->createPngImage(data.data(), unsigned(data.size()));
        if (image == nullptr) return nullptr;
        images.emplace_back(image);
        EXPECT_EQ(factory->getColourAPI()->colourModel(), image->colourModel()) << name;
        return image;
    }

    // A surface of exactly the command's bounds holding the image command.
    void draw(const hal::AnyImage& image, const std::string& reference, int x, int y, int width, int height,
              bool sized) {
        URect bounds(UPoint(x, y), USize(sized ? width : image.width(), sized ? height : image.height()));
        hal::AnySurface* s = factory->createSurface(*renderer, x, y, bounds.Width(), bounds.Height());
        ASSERT_NE(nullptr, s);
        ASSERT_TRUE(renderer->insertOnTopOfDisplay(*s));
        s->enable(true);
        ASSERT_TRUE(hal::ImageCommand::drawImage(*s, image, 0, 0, sized, width, height, hal::TILE_BOTH));
        drawn.push_back({reference, bounds, image.isTransparent()});
    }

    void drawAndCheck(ColourModel::Model model, int width, int height, const std::string& name) {
        openPlanes(model, width, height);
        hal::AnyImage* overlay = decode("png", "overlay");
        hal::AnyImage* photo = decode("jpeg", "photo_screen");
        hal::AnyImage* icon = decode("png", "icon");
        ASSERT_TRUE(overlay != nullptr && photo != nullptr && icon != nullptr);
        ASSERT_EQ(320, photo->width());
        ASSERT_EQ(180, photo->height());
        draw(*overlay, imagetest::fixture("overlay.png"), 30, 20, 0, 0, false);
        draw(*photo, imagetest::fixture("photo_screen.s1.ppm"), 360, 40, 0, 0, false);
        // 8 1/3 copies across and 3 1/2 down: the last ones cut at the bounds.
        draw(*icon, imagetest::fixture("icon.png"), 50, 260, 200, 84, true);
        ASSERT_TRUE(renderer->render(false));

        std::string screen = shot(name + ".png"), manifest = shot(name + ".manifest");
        ASSERT_TRUE(osdscreen::savePng(screen));
        std::ofstream out(manifest);
        zaze::Colour first = backdropFirst(), second = backdropSecond();
        out << "backdrop " << kCell << " " << int(first.red) << " " << int(first.green) << " " << int(first.blue) << " "
            << int(second.red) << " " << int(second.green) << " " << int(second.blue) << "\n";
        for (const Drawn& d : drawn)
            out << "draw " << d.reference << " " << d.bounds.left << " " << d.bounds.top << " " << d.bounds.right << " "
                << d.bounds.bottom << (d.blended ? " blended" : "") << "\n";
        if (model == ColourModel::CLUT8) {
            out << "palette";
            for (const zaze::Colour& c : colours) {
                char word[12];
                std::snprintf(word, sizeof word, " %02X%02X%02X%02X", c.alpha, c.red, c.green, c.blue);
                out << word;
            }
            out << "\n";
        }
        out.close();
        ASSERT_TRUE(bool(out));
        EXPECT_TRUE(runPythonPeer(checker(), "images " + screen + " " + manifest));
    }

    std::vector<std::unique_ptr<hal::AnyImage>> images;
    std::vector<Drawn> drawn;
};

TEST_F(HalImageScreens, PicturesOnAnArgb8888PlaneAreWhatPilComposes) {
    drawAndCheck(ColourModel::ARGB8888, 1280, 720, "images_argb8888_1280x720");
}

TEST_F(HalImageScreens, PicturesOnAPalettePlaneShowTheNearestEntries) {
    drawAndCheck(ColourModel::CLUT8, 720, 576, "images_clut8_720x576");
}

}  // namespace

// The software fillers and their collection, and the blend of the blend fillers against the python
// model of its arithmetic over a sweep of alphas.
#include "hal/zaze/BlenderARGB4444.h"
#include "hal/zaze/BlenderARGB8888.h"
#include "hal/zaze/FillerCollection.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/TempRoot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace {

using zaze::ColourData;
using zaze::ColourModel;

// Runs the software fillers directly on small pixel buffers, then has the blend arithmetic judged
// by a separate Python model. A filler takes the address, the size in pixels, the pitch in bytes,
// the colour model, the raw colour and the blend flag. The collection has to be initialised before
// it can hand out the filler for a model and blend flag. The sweep writes sources, destinations
// and results to a text file, closes it and lets the Python script check the lines.
TEST(ZazeFillers, PaletteFillerWritesOneRunOrRowsAndRefusesShortPitches) {
    zaze::FillerCLUT8 filler;
    std::vector<uint8_t> pixels(40, 0xEE);
    // Width equals pitch here, so the three rows of 4 bytes form one unbroken run of 12 bytes and
    // byte 12 is the first that must stay untouched.
    ASSERT_TRUE(filler.fill(pixels.data(), 4, 3, 4, ColourModel::CLUT8, ColourData(7), false));
    for (int i = 0; i < 12; ++i) EXPECT_EQ(7, pixels[i]) << i;
    EXPECT_EQ(0xEE, pixels[12]);

    std::fill(pixels.begin(), pixels.end(), 0xEE);
    // With 3 pixels per row and a pitch of 10, the rows cover bytes 0 to 2 and 10 to 12. The gap
    // between them belongs to the caller and keeps its value.
    ASSERT_TRUE(filler.fill(pixels.data(), 3, 2, 10, ColourModel::CLUT8, ColourData(9), false));
    EXPECT_EQ(9, pixels[2]);
    EXPECT_EQ(0xEE, pixels[3]) << "the gap after a row";
    EXPECT_EQ(9, pixels[12]);
    EXPECT_EQ(0xEE, pixels[20]);

    EXPECT_FALSE(filler.fill(pixels.data(), 11, 1, 10, ColourModel::CLUT8, ColourData(1), false)) << "row above pitch";
    EXPECT_FALSE(filler.fill(nullptr, 1, 1, 1, ColourModel::CLUT8, ColourData(1), false));
    // One ARGB8888 pixel fits a pitch of 4, so it is the colour model that this filler refuses
    // here, not the pitch.
    EXPECT_FALSE(filler.fill(pixels.data(), 1, 1, 4, ColourModel::ARGB8888, ColourData(1), false));
}

TEST(ZazeFillers, BlendFillersBlendOnlyTranslucentColoursAndDrawNothingForTransparentOnes) {
    zaze::FillerARGB8888Blend filler;
    struct Case {
        const char* what;
        uint32_t colour;
        bool blend;
        unsigned pitch;
        uint32_t expected;
    } cases[] = {
        {"opaque, blending", 0xFF102030, true, 8, 0xFF102030},
        {"translucent, not blending", 0x80102030, false, 8, 0x80102030},
        {"transparent, blending", 0x00102030, true, 8, 0xFF00FF00},
        {"translucent over opaque", 0x80FF0000, true, 8, zaze::BlenderARGB8888::blend(0x80FF0000, 0xFF00FF00)},
        {"translucent, pitch shorter than a row", 0x80FF0000, true, 4, 0xFF00FF00},
    };
    for (const Case& c : cases) {
        // The pixels start as opaque green for each case, so an expected value of 0xFF00FF00 means
        // that nothing was drawn. The fill reports success even then, for a transparent colour as
        // well as for a pitch of 4 under a row of 8 bytes.
        std::vector<uint32_t> pixels(4, 0xFF00FF00);
        EXPECT_TRUE(filler.fill(pixels.data(), 2, 2, c.pitch, ColourModel::ARGB8888, ColourData(c.colour), c.blend)) << c.what;
        EXPECT_EQ(c.expected, pixels[0]) << c.what;
    }
    // The blended value must differ from the background, or the translucent case above would also
    // pass if the filler drew nothing.
    EXPECT_NE(0xFF00FF00u, zaze::BlenderARGB8888::blend(0x80FF0000, 0xFF00FF00));
}

TEST(ZazeFillers, CollectionFindsAFillerPerModelAndNoneForBlendedPaletteFills) {
    zaze::FillerCollection fillers;
    ASSERT_TRUE(fillers.initialise());
    struct Case {
        ColourModel::Model model;
        bool blend;
        bool found;
    } cases[] = {{ColourModel::CLUT8, false, true},    {ColourModel::CLUT8, true, false},
                 {ColourModel::ARGB4444, false, true}, {ColourModel::ARGB4444, true, true},
                 {ColourModel::ARGB8888, true, true},  {static_cast<ColourModel::Model>(3), false, false}};
    for (const Case& c : cases) {
        const zaze::AnyFiller* filler = fillers.find(c.model, c.blend);
        EXPECT_EQ(c.found, filler != nullptr) << c.model << " " << c.blend;
        if (filler != nullptr) {
            // The filler that was found must itself agree that it handles the pair, so the lookup
            // and supports() cannot drift apart.
            EXPECT_TRUE(filler->supports(c.model, c.blend));
        }
    }
}

// Every source alpha of each model over destinations of alpha 0, 1, half and full; through the
// blender and through a one-pixel blended fill.
TEST(ZazeBlendModel, BlendFillersEqualThePythonModelOverASweepOfAlphas) {
    TempRoot root;
    std::string path = root.path() + "/zblend.txt";
    FILE* out = std::fopen(path.c_str(), "w");
    ASSERT_NE(nullptr, out);
    zaze::FillerARGB8888Blend f8888;
    zaze::FillerARGB4444Blend f4444;
    const uint32_t destinations8[] = {0x00123456, 0x01FF8040, 0x80204060, 0xFFC0A080, 0xFF000000, 0x7FFFFFFF};
    const uint32_t colours8[] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF, 0x00807060};
    for (uint32_t alpha = 0; alpha <= 255; ++alpha) {
        for (uint32_t colour : colours8) {
            // The shift binds tighter than the or, so alpha 0x80 with colour 0x00FF0000 gives
            // 0x80FF0000. The colours carry no alpha bits of their own that could disturb it.
            uint32_t source = alpha << 24 | colour;
            for (uint32_t destination : destinations8) {
                // The fill blends in place, so each combination needs a fresh copy of the
                // destination.
                uint32_t pixel = destination;
                f8888.fill(&pixel, 1, 1, 4, ColourModel::ARGB8888, ColourData(source), true);
                std::fprintf(out, "zblend 8 %x %x %x\n", source, destination, zaze::BlenderARGB8888::blend(source, destination));
                // Only alphas strictly between the ends go through the blend in a fill: at 0 the
                // fill leaves the pixel alone and at 255 it stores the colour. The blender's own
                // result is written for every alpha.
                if (alpha != 0 && alpha != 255) std::fprintf(out, "zblend 8 %x %x %x\n", source, destination, pixel);
            }
        }
    }
    const uint16_t destinations4[] = {0x0123, 0x1F84, 0x8246, 0xFCA8, 0xF000, 0x7FFF};
    const uint16_t colours4[] = {0x0F00, 0x00F0, 0x000F, 0x0FFF, 0x0876};
    for (uint32_t alpha = 0; alpha <= 15; ++alpha) {
        for (uint16_t colour : colours4) {
            uint16_t source = static_cast<uint16_t>(alpha << 12 | colour);
            for (uint16_t destination : destinations4) {
                uint16_t pixel = destination;
                f4444.fill(&pixel, 1, 1, 2, ColourModel::ARGB4444, ColourData(source), true);
                std::fprintf(out, "zblend 4 %x %x %x\n", source, destination, zaze::BlenderARGB4444::blend(source, destination));
                if (alpha != 0 && alpha != 15) std::fprintf(out, "zblend 4 %x %x %x\n", source, destination, pixel);
            }
        }
    }
    // Closing flushes the buffered lines, so it has to come before the Python script opens the
    // file; a failed flush ends the test here.
    ASSERT_EQ(0, std::fclose(out));
    EXPECT_TRUE(runPythonPeer(QUOLT_PIXEL_MODELS, "check " + path));
    // The two rules the model starts with, stated plainly.
    EXPECT_EQ(0xFF102030u, zaze::BlenderARGB8888::blend(0xFF102030, 0x80FFFFFF));
    // Over a destination of alpha 0 the source comes back unchanged, its alpha of 0x40 included.
    EXPECT_EQ(0x40102030u, zaze::BlenderARGB8888::blend(0x40102030, 0x00FFFFFF));
}

}  // namespace

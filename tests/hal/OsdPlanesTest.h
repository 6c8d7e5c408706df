// The fixture of the graphics layer's screen tests: an OSD plane of the porting layer in front
// (slot 0) in the colour model and size asked for, shown at the screen's top-left corner over a
// backdrop plane of two-coloured squares behind it (slot 1), with the graphics layer's factory,
// on-screen draw context and renderer over the front plane. Screens are saved in the build tree
// (QUOLT_HAL_SCREENS) and read with PIL by peers/screen_check.py.
#ifndef TESTS_HAL_OSDPLANESTEST_H
#define TESTS_HAL_OSDPLANESTEST_H

#include "hal/Factory.h"
#include "hal/zaze/Factory.h"
#include "tests/support/OsdTestScreen.h"
#include "tests/support/PlaneBlit.h"
#include "tests/support/PortingLayerOsd.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/TestPaletteAPI.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

class OsdPlanesTest : public ::testing::Test {
protected:
    static const int kCell = 16;

    // The palette's first colours, the rest of it standard.
    explicit OsdPlanesTest(const std::vector<zaze::Colour>& paletteColours)
        : colours(TestPaletteAPI::standardPalette(paletteColours)) {}

    void SetUp() override {
        osdscreen::start();
        mkdir(QUOLT_HAL_SCREENS, 0755);
        ASSERT_TRUE(zazeFactory.initialise());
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

    static zaze::Colour backdropFirst() { return zaze::Colour(255, 12, 200, 190); }
    static zaze::Colour backdropSecond() { return zaze::Colour(255, 90, 20, 140); }

    // The front plane in the model and size, the backdrop's behind it filling the frame.
    void openPlanes(zaze::ColourModel::Model model, int width, int height) {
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
                zaze::Colour c = ((x / kCell) + (y / kCell)) % 2 == 0 ? backdropFirst() : backdropSecond();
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
        if (model == zaze::ColourModel::CLUT8) {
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

#endif

// Helpers of the graphics layer's tests: a factory of a small screen over the test palette, its
// on-screen context over a counting frame buffer in memory and its renderer; a surface that only
// records the commands handed to it; a draw command that records its executions.
#ifndef TESTS_HAL_HALTESTSUPPORT_H
#define TESTS_HAL_HALTESTSUPPORT_H

#include "hal/DrawCommand.h"
#include "hal/Factory.h"
#include "tests/support/MemoryBlit.h"
#include "tests/support/TestPaletteAPI.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace haltest {

// A screen of 64 x 48 pixels in the model, drawn through a frame buffer in memory.
class Screen {
public:
    explicit Screen(zaze::ColourModel::Model model = zaze::ColourModel::ARGB8888, int width = 64, int height = 48)
        : colours(TestPaletteAPI::standardPalette({zaze::Colour(128, 0, 0, 0)})), width(width), height(height),
          blit(width, height, int(zaze::ColourModel::pixelSize(model))) {
        palette.setPalette(colours.data(), unsigned(colours.size()));
        factory.reset(hal::createFactory(hal::ScreenSize(width, height), model, &palette));
        context.reset(factory->createOnScreenDrawContext(blit, true));
        renderer.reset(factory->createRenderer("test", *context));
    }

    const hal::AnyColourAPI& api() const { return *factory->getColourAPI(); }
    zaze::ColourData colour(uint8_t r, uint8_t g, uint8_t b) const { return api().fromDirectColour(zaze::Colour(255, r, g, b)); }
    uint32_t pixel(int x, int y) const { return blit.pixel(x, y); }
    // The surface, inserted on top and enabled; the renderer owns it.
    hal::AnySurface* surface(int x, int y, int w, int h, bool video = false) {
        hal::AnySurface* s = video ? factory->createVideoSurface(*renderer, x, y, w, h) : factory->createSurface(*renderer, x, y, w, h);
        renderer->insertOnTopOfDisplay(*s);
        s->enable(true);
        return s;
    }
    // Pixels of the colour inside the rectangle and outside it.
    unsigned count(uint32_t value, const URect& within, unsigned* outside = nullptr) const {
        unsigned in = 0, out = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (pixel(x, y) == value) (within.InRect(UPoint(x, y)) ? in : out) += 1;
        if (outside != nullptr) *outside = out;
        return in;
    }

    std::vector<zaze::Colour> colours;
    TestPaletteAPI palette;
    int width;
    int height;
    MemoryBlit blit;
    std::unique_ptr<hal::Factory> factory;
    std::unique_ptr<hal::AnyDrawContext> context;
    std::unique_ptr<hal::AnyRenderer> renderer;
};

// Keeps the commands handed to it (and deletes them with itself); draws nothing.
class RecordingSurface : public hal::AnySurface {
public:
    explicit RecordingSurface(const URect& bounds = URect(UPoint(0, 0), USize(100, 80))) : m_bounds(bounds) {}
    ~RecordingSurface() override {
        for (hal::DrawCommand* c : commands) delete c;
    }
    void enable(bool) override {}
    bool isEnabled() const override { return true; }
    void clear() override {}
    void move(const UPoint&) override {}
    void resize(int, int) override {}
    URect getBounds() const override { return m_bounds; }
    bool addCommand(hal::DrawCommand* command) override {
        if (command == nullptr) return false;
        commands.push_back(command);
        return true;
    }
    void execute(hal::AnyDrawContext&, const URect&) override {}
    hal::AnySurface* next() const override { return nullptr; }
    void insert(hal::AnySurface*) override {}
    bool hasVisibleContent() const override { return !commands.empty(); }
    void notifyDirtyRegion(const URect&) override {}

    std::vector<hal::DrawCommand*> commands;

private:
    URect m_bounds;
};

// Records every doExecute: the parent rectangle and the clip it was given.
class ProbeCommand : public hal::DrawCommand {
public:
    explicit ProbeCommand(const URect& bounds) : hal::DrawCommand(bounds) {}
    bool doExecute(hal::AnyDrawContext&, const URect& parent, const URect& clip) override {
        parents.push_back(parent);
        clips.push_back(clip);
        return true;
    }
    std::vector<URect> parents;
    std::vector<URect> clips;
};

inline URect rect(int x, int y, int w, int h) { return URect(UPoint(x, y), USize(w, h)); }

// Tests that draw straight into the screen's on-screen context, locked for them.
class LockedScreenTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(screen.context->lockOsd()); }
    void TearDown() override { screen.context->unlockOsd(URect()); }
    void clear() { screen.context->fillRegionNoBlending(rect(0, 0, screen.width, screen.height), zaze::ColourData(0)); }
    std::vector<uint32_t> snapshot() const {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < screen.height; ++y)
            for (int x = 0; x < screen.width; ++x) pixels.push_back(screen.pixel(x, y));
        return pixels;
    }

    Screen screen;
};

}  // namespace haltest

#endif

// Fonts and text: glyphs drawn into a 1280 x 720 ARGB8888 draw context over a frame buffer in
// memory, in the built-in font and in DejaVu Sans through FreeType (greyscale and monochrome),
// beside FreeType loading and rendering the same glyphs alone; laying out and drawing 1,000
// characters of wrapped text; and creating an MHEG FreeType font. Figures: items per second are
// glyphs, characters or fonts.
#include "hal/AllCharacterFilter.h"
#include "hal/Factory.h"
#include "hal/TextCommand.h"
#include "tests/support/MemoryBlit.h"
#include "tests/support/TestPaletteAPI.h"

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

const int kWidth = 1280, kHeight = 720, kPixels = 24;

const std::vector<unsigned char>& dejaVu() {
    static const std::vector<unsigned char> bytes = [] {
        std::ifstream in(QUOLT_DEJAVU_SANS, std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

// A factory of the 1280 x 720 ARGB8888 screen with its on-screen context over memory.
struct Screen {
    Screen() : blit(kWidth, kHeight, 4) {
        std::vector<zaze::Colour> colours = TestPaletteAPI::standardPalette({zaze::Colour(255, 255, 255, 255)});
        palette.setPalette(colours.data(), unsigned(colours.size()));
        factory.reset(hal::createFactory(hal::ScreenSize(kWidth, kHeight), zaze::ColourModel::ARGB8888, &palette));
        context.reset(factory->createOnScreenDrawContext(blit, true));
    }
    // state.range(0): 0 the built-in font's 23-pixel set, 1 FreeType greyscale, 2 FreeType monochrome.
    hal::AnyBitmapFont* font(int kind) {
        if (kind == 0) return factory->createBitmapFont(24);
        return factory->createFreetypeFont(dejaVu().data(), dejaVu().size(), kPixels, kPixels, kind == 1, true,
                                           hal::AllCharacterFilter::instance());
    }
    TestPaletteAPI palette;
    MemoryBlit blit;
    std::unique_ptr<hal::Factory> factory;
    std::unique_ptr<hal::AnyDrawContext> context;
};

// The printable ASCII glyphs drawn one after another along the rows of the context.
void BM_GlyphsIntoContext(benchmark::State& state) {
    Screen screen;
    std::unique_ptr<hal::AnyBitmapFont> font(screen.font(int(state.range(0))));
    if (!font) {
        state.SkipWithError("no font");
        return;
    }
    const zaze::ColourData ink = screen.factory->getColourAPI()->fromDirectColour(zaze::Colour(255, 255, 255, 255));
    const URect all(UPoint(0, 0), USize(kWidth, kHeight));
    int64_t glyphs = 0;
    for (auto _ : state) {
        screen.context->lockOsd();
        int x = 40, y = 40;
        for (unsigned short code = 33; code < 127; ++code) {
            hal::GlyphData glyph;
            if (!font->getGlyphDataForChar(glyph, code, nullptr)) continue;
            if (glyph.bitmap != nullptr) {
                if (font->isGreyScale())
                    screen.context->drawGreyScaleGlyph(UPoint(x, y), glyph.dimensions, glyph.bitmap, ink, &all);
                else
                    screen.context->drawGlyph(UPoint(x, y), glyph.dimensions, glyph.pitch, glyph.bitmap, ink, &all);
            }
            x += glyph.dimensions.advance;
            font->releaseGlyphData(glyph);
            ++glyphs;
            if (x > kWidth - 80) {
                x = 40;
                y += 40;
            }
        }
        screen.context->unlockOsd(all);
    }
    state.SetItemsProcessed(glyphs);
}
BENCHMARK(BM_GlyphsIntoContext)->ArgName("builtin0_grey1_mono2")->Arg(0)->Arg(1)->Arg(2);

// The baseline: FreeType alone loading and rendering the same glyphs of DejaVu Sans at the same
// size (state.range(0): 1 greyscale, 2 monochrome), nothing drawn.
void BM_FreeTypeRendersGlyphsAlone(benchmark::State& state) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 ||
        FT_New_Memory_Face(library, dejaVu().data(), FT_Long(dejaVu().size()), 0, &face) != 0 ||
        FT_Set_Pixel_Sizes(face, kPixels, kPixels) != 0) {
        state.SkipWithError("FreeType");
        if (library != nullptr) FT_Done_FreeType(library);
        return;
    }
    const FT_Int32 flags = FT_LOAD_RENDER | (state.range(0) == 1 ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
    int64_t glyphs = 0;
    for (auto _ : state) {
        for (FT_ULong code = 33; code < 127; ++code) {
            if (FT_Load_Char(face, code, flags) == 0) {
                benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
                ++glyphs;
            }
        }
    }
    state.SetItemsProcessed(glyphs);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypeRendersGlyphsAlone)->ArgName("grey1_mono2")->Arg(1)->Arg(2);

// 1,000 characters of words laid out with wrapping into a 600 x 400 surface and drawn (state.range(0)
// as for the glyphs); items are characters.
void BM_LayOutAndDrawWrappedText(benchmark::State& state) {
    Screen screen;
    std::unique_ptr<hal::AnyBitmapFont> font(screen.font(int(state.range(0))));
    std::unique_ptr<hal::AnyRenderer> renderer(screen.factory->createRenderer("bench", *screen.context));
    if (!font || !renderer) {
        state.SkipWithError("no font");
        return;
    }
    std::string text;
    const std::string words = "The quick brown fox jumps over the lazy dog. ";
    while (text.size() < 1000) text += words;
    text.resize(1000);
    const hal::AnyColourAPI& api = *screen.factory->getColourAPI();
    hal::TextControls controls(URect(), font->getLogicalHeightInPixels(), 0,
                               api.fromDirectColour(zaze::Colour(255, 255, 255, 255)),
                               api.fromDirectColour(zaze::Colour(255, 0, 0, 64)), hal::left_to_right,
                               hal::justify_start, hal::justify_start, kWidth, kHeight, true, hal::clip_whole_glyphs,
                               nullptr, -1, false, 0);
    hal::AnySurface* surface = screen.factory->createSurface(*renderer, 100, 100, 600, 600);
    renderer->insertOnTopOfDisplay(*surface);
    surface->enable(true);
    for (auto _ : state) {
        surface->clear();
        hal::TextCommand::drawText(*surface, api, reinterpret_cast<const unsigned char*>(text.data()), int(text.size()),
                                   *font, controls, nullptr, nullptr, nullptr);
        renderer->render(false);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_LayOutAndDrawWrappedText)->ArgName("builtin0_grey1_mono2")->Arg(0)->Arg(1)->Arg(2);

// An MHEG FreeType font of DejaVu Sans at 24 logical pixels for a 1280 x 720 output, made and
// destroyed; items are fonts.
void BM_CreateMhegFreeTypeFont(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) {
        std::unique_ptr<hal::AnyBitmapFont> font(screen.factory->createMhegFreetypeFont(
            dejaVu().data(), dejaVu().size(), 24, kWidth, kHeight, true, true, false, true,
            hal::AllCharacterFilter::instance()));
        if (!font) {
            state.SkipWithError("no font");
            return;
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_CreateMhegFreeTypeFont);

}  // namespace

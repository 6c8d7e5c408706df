// The 2D engine's whole-row work between A8R8G8B8 surfaces (pixman's Porter-Duff operations and
// fills, the four-pixel blend by source alpha, rows gathered from scaled and palette sources) gives, pixel for pixel, what its own per-pixel
// loops give: those run where rows do not start on 4-byte boundaries (a surface over caller memory
// with an odd pitch), on the same pixels. A clipped scaled copy writes exactly its part of the
// whole copy.
#include "platform/chip/ChipResult.h"
#include "platform/chip/Graphics2D.h"
#include "platform/chip/Surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace {

struct RowsSurfaceDeleter {
    void operator()(Surface* s) const { Surface::destroy(s); }
};
using RowsSurfacePtr = std::unique_ptr<Surface, RowsSurfaceDeleter>;

const unsigned kRowsWidth = 37;  // nine groups of four and one pixel more
const unsigned kRowsHeight = 23;

// An A8R8G8B8 surface on rows of whole words (the row path) or over caller memory whose rows
// start 2 bytes apart from word boundaries (the engine's per-pixel loops).
struct RowsPair {
    RowsSurfacePtr rows;
    std::vector<uint8_t> memory;
    RowsSurfacePtr loops;
};

RowsPair rowsPair() {
    RowsPair pair;
    Surface::CreateSettings settings = {Surface::PIXEL_A8R8G8B8, kRowsWidth, kRowsHeight, nullptr, 0};
    pair.rows.reset(Surface::create(settings));
    const unsigned pitch = kRowsWidth * 4 + 2;
    pair.memory.assign(static_cast<size_t>(pitch) * kRowsHeight, 0);
    settings.memory = pair.memory.data();
    settings.pitch = pitch;
    pair.loops.reset(Surface::create(settings));
    return pair;
}

// Random pixels with the edge values (alpha and colour 0 and 255) well represented, colour above
// alpha included: not every picture is premultiplied.
void rowsFill(RowsPair& pair, std::mt19937& random) {
    auto channel = [&random]() -> uint32_t {
        uint32_t pick = random() % 6;
        return pick == 0 ? 0 : pick == 1 ? 255 : random() & 0xFF;
    };
    for (unsigned y = 0; y < kRowsHeight; ++y) {
        for (unsigned x = 0; x < kRowsWidth; ++x) {
            uint32_t pixel = channel() << 24 | channel() << 16 | channel() << 8 | channel();
            pair.rows->writePixel(x, y, pixel);
            pair.loops->writePixel(x, y, pixel);
        }
    }
}

RowsPair rowsFilledPair(std::mt19937& random) {
    RowsPair pair = rowsPair();
    rowsFill(pair, random);
    return pair;
}

void rowsExpectSame(const RowsPair& pair, const char* what) {
    unsigned differing = 0;
    for (unsigned y = 0; y < kRowsHeight; ++y) {
        for (unsigned x = 0; x < kRowsWidth; ++x) {
            if (pair.rows->readPixel(x, y) != pair.loops->readPixel(x, y) && ++differing <= 3)
                ADD_FAILURE() << what << " at " << x << "," << y << ": " << std::hex << pair.rows->readPixel(x, y)
                              << " against " << pair.loops->readPixel(x, y);
        }
    }
    EXPECT_EQ(0u, differing) << what;
}

GraphicsRect rowsRect(int x, int y, unsigned w, unsigned h) { return GraphicsRect{x, y, w, h}; }

// Places a blit of either kind: from one rectangle into another of the output, over the output
// itself there or over nothing.
template <typename Settings>
void rowsPlace(Settings& b, Surface* from, const GraphicsRect& fromRect, Surface* to, const GraphicsRect& toRect, bool withSecond) {
    b.source = from;
    b.sourceRect = fromRect;
    b.second = withSecond ? to : nullptr;
    b.secondRect = toRect;
    b.output = to;
    b.outputRect = toRect;
}

// Runs one blit on the surfaces of whole-word rows and on the per-pixel ones; compares the outputs.
template <typename Blit>
void rowsBothWays(RowsPair& source, RowsPair& output, Blit blit, const char* what) {
    ASSERT_EQ(CHIP_OK, blit(source.rows.get(), output.rows.get())) << what;
    ASSERT_EQ(CHIP_OK, blit(source.loops.get(), output.loops.get())) << what;
    rowsExpectSame(output, what);
}

TEST(GraphicsRows, PorterDuffBlitsMatchThePerPixelLoops) {
    Graphics2D engine;
    std::mt19937 random(7);
    for (int op = 0; op < Graphics2D::PD_OPS; ++op) {
        for (bool withSecond : {true, false}) {
            RowsPair source = rowsPair(), output = rowsPair();
            rowsFill(source, random);
            rowsFill(output, random);
            auto blit = [&](Surface* from, Surface* to) {
                Graphics2D::PorterDuffBlitSettings b;
                Graphics2D::getDefaultPorterDuffBlitSettings(&b);
                b.operation = op;
                rowsPlace(b, from, rowsRect(3, 2, 30, 19), to, rowsRect(5, 1, 30, 19), withSecond);
                return engine.porterDuffBlit(b);
            };
            rowsBothWays(source, output, blit, withSecond ? "Porter-Duff blit over the output" : "Porter-Duff blit over nothing");
        }
    }
}

TEST(GraphicsRows, BlendBySourceAlphaMatchesThePerPixelLoops) {
    Graphics2D engine;
    std::mt19937 random(11);
    for (int round = 0; round < 8; ++round) {
        RowsPair source = rowsPair(), output = rowsPair();
        rowsFill(source, random);
        rowsFill(output, random);
        for (bool withSecond : {true, false}) {
            auto blit = [&](Surface* from, Surface* to) {
                Graphics2D::BlitSettings b;
                Graphics2D::getDefaultBlitSettings(&b);
                rowsPlace(b, from, rowsRect(0, 0, kRowsWidth - 1, kRowsHeight), to, rowsRect(1, 0, kRowsWidth - 1, kRowsHeight),
                          withSecond);
                b.colourOp = Graphics2D::COLOUR_USE_SOURCE_ALPHA;
                b.alphaOp = Graphics2D::ALPHA_COMBINE;
                return engine.blit(b);
            };
            rowsBothWays(source, output, blit, withSecond ? "blend by source alpha" : "blend by source alpha over nothing");
        }
    }
}

TEST(GraphicsRows, ScaledAndPaletteSourcesCopyAndBlendAsThePerPixelLoops) {
    Graphics2D engine;
    std::mt19937 random(19);
    RowsPair argb = rowsFilledPair(random);
    Surface::CreateSettings settings = {Surface::PIXEL_PALETTE8, 13, 9, nullptr, 0};
    RowsSurfacePtr palette(Surface::create(settings));
    Surface::Memory memory;
    palette->getMemory(&memory);
    for (unsigned i = 0; i < memory.paletteEntries; ++i) memory.palette[i] = static_cast<uint32_t>(random());
    for (unsigned y = 0; y < 9; ++y)
        for (unsigned x = 0; x < 13; ++x) palette->writePixel(x, y, random() & 0xFF);
    struct Case {
        const char* what;
        Surface* source;
        GraphicsRect from;
        bool blend;
        bool withSecond;
    } cases[] = {
        {"scaled copy of a palette surface", palette.get(), rowsRect(0, 0, 13, 9), false, false},
        {"palette surface blended unscaled", palette.get(), rowsRect(0, 0, 13, 9), true, true},
        {"palette surface scaled and blended", palette.get(), rowsRect(1, 1, 11, 7), true, true},
        {"scaled blend over nothing", argb.rows.get(), rowsRect(2, 2, 20, 11), true, false},
        {"scaled blend", argb.rows.get(), rowsRect(0, 0, kRowsWidth, kRowsHeight), true, true},
    };
    for (const Case& c : cases) {
        RowsPair output = rowsPair();
        rowsFill(output, random);
        // Unscaled cases take the source's own size; the others fill most of the output.
        GraphicsRect to = c.source == palette.get() && c.from.width == 13 && c.blend ? rowsRect(4, 5, 13, 9) : rowsRect(1, 2, 33, 19);
        for (Surface* out : {output.rows.get(), output.loops.get()}) {
            Graphics2D::BlitSettings b;
            Graphics2D::getDefaultBlitSettings(&b);
            rowsPlace(b, c.source, c.from, out, to, c.withSecond);
            if (c.blend) {
                b.colourOp = Graphics2D::COLOUR_USE_SOURCE_ALPHA;
                b.alphaOp = Graphics2D::ALPHA_COMBINE;
            }
            ASSERT_EQ(CHIP_OK, engine.blit(b)) << c.what;
        }
        rowsExpectSame(output, c.what);
    }
}

TEST(GraphicsRows, FillsMatchThePerPixelLoops) {
    Graphics2D engine;
    std::mt19937 random(13);
    const uint32_t colours[] = {0, 0xFFFFFFFF, 0x80402010, 0x00FF8040, 0x40FF0000, 0xFF123456};
    for (uint32_t colour : colours) {
        for (int op = 0; op < Graphics2D::PD_OPS; ++op) {
            RowsPair surface = rowsPair();
            rowsFill(surface, random);
            for (Surface* s : {surface.rows.get(), surface.loops.get()}) {
                Graphics2D::PorterDuffFillSettings f = {op, s, rowsRect(2, 3, 33, 17), colour};
                ASSERT_EQ(CHIP_OK, engine.porterDuffFill(f));
            }
            rowsExpectSame(surface, "Porter-Duff fill");
        }
        RowsPair surface = rowsPair();
        rowsFill(surface, random);
        for (Surface* s : {surface.rows.get(), surface.loops.get()}) {
            Graphics2D::FillSettings f = {s, rowsRect(1, 1, 35, 20), colour};
            ASSERT_EQ(CHIP_OK, engine.fill(f));
        }
        rowsExpectSame(surface, "fill");
    }
}

TEST(GraphicsRows, ClippedScaledCopiesWriteTheirPartOfTheWholeCopy) {
    Graphics2D engine;
    std::mt19937 random(17);
    RowsPair source = rowsFilledPair(random);
    Surface::CreateSettings settings = {Surface::PIXEL_A8R8G8B8, 50, 40, nullptr, 0};
    RowsSurfacePtr whole(Surface::create(settings)), parts(Surface::create(settings));
    const GraphicsRect to = rowsRect(2, 3, 45, 31), from = rowsRect(0, 0, kRowsWidth, kRowsHeight);
    ASSERT_EQ(CHIP_OK, engine.fastBlit(whole.get(), to, source.rows.get(), from));
    // Four pieces that share no pixel and together cover the output, one of them reaching past it.
    const GraphicsRect pieces[] = {rowsRect(0, 0, 20, 15), rowsRect(20, 0, 30, 15), rowsRect(0, 15, 13, 25),
                                   rowsRect(13, 15, 40, 30)};
    for (const GraphicsRect& piece : pieces) ASSERT_EQ(CHIP_OK, engine.fastBlit(parts.get(), to, source.rows.get(), from, &piece));
    for (unsigned y = 0; y < 40; ++y) {
        for (unsigned x = 0; x < 50; ++x) ASSERT_EQ(whole->readPixel(x, y), parts->readPixel(x, y)) << x << "," << y;
    }
    // A clip beside the output writes nothing.
    RowsSurfacePtr untouched(Surface::create(settings));
    GraphicsRect beside = rowsRect(47, 0, 3, 40);
    ASSERT_EQ(CHIP_OK, engine.fastBlit(untouched.get(), to, source.rows.get(), from, &beside));
    for (unsigned y = 0; y < 40; ++y) {
        for (unsigned x = 0; x < 50; ++x) ASSERT_EQ(0u, untouched->readPixel(x, y));
    }
}

}  // namespace

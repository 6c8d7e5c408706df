// Damaged layouts: a fixture and every built-in layout, cut at every length and with bytes flipped
// at random, are walked up to the damage and no further. Each cut is copied into a buffer of exactly its length, so a
// read past the end is caught by the address sanitizer.
#include "svg_components/BinarySVGSupplierInterface.h"
#include "svg_widgets_src/BinSVGContainer.h"
#include "svg_widgets_src/BinSVGRenderer.h"
#include "svg_widgets_src/MaskScaleTransform.h"
#include "svg_widgets_src/RectangleContainer.h"
#include "tests/svg_widgets_src/SVGTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

namespace {

using svgtest::LayoutBuilder;
using svgtest::RecordingFacade;

// Every walk of the renderer over bytes of exactly that length; the calls of render.
std::vector<std::string> damageWalkAll(BinSVGRenderer& renderer, const uint8_t* bytes, size_t length) {
    std::unique_ptr<uint8_t[]> exact(new uint8_t[length == 0 ? 1 : length]);
    if (length > 0) std::memcpy(exact.get(), bytes, length);
    BinSVGContainer c;
    c.setSVG(length == 0 ? nullptr : exact.get(), long(length));
    RecordingFacade facade;
    RectangleContainer rects;
    renderer.render(&facade, &c, rects, nullptr);
    RecordingFacade groups;
    renderer.renderGroup(&groups, &c, "gTopL", rects, nullptr);
    renderer.getNamedRectangles(&c, rects, nullptr);
    renderer.getNamedRectanglesOfGroup(&c, "gTopL", rects, nullptr);
    return facade.calls;
}

// A layout of every kind, each drawable record drawing one call; ends[i] is the end of record i.
struct DamageFixture {
    LayoutBuilder layout;
    std::vector<size_t> ends;
    std::vector<bool> draws;
    DamageFixture() {
        auto mark = [this](bool drawsOne) {
            ends.push_back(layout.bytes.size());
            draws.push_back(drawsOne);
        };
        layout.rect("background", 0, 0, 1280, 720, 0, 10, "", ""), mark(false);
        layout.group("gTopL"), mark(false);
        layout.line("", 0, 0, 5, 5, 1, 10, "#FFFFFF"), mark(true);
        layout.rect("", 1, 1, 5, 5, 1, 9, "#FFFFFF", "#000000"), mark(true);
        layout.image("", 4, 4, "../png/icon.png", "matrix(1 0 0 1 3 4)"), mark(true);
        layout.circle("", 9, 9, 3, 1, 8, "#FF0000", "none"), mark(true);
        layout.group(""), mark(false);
        layout.ellipse("", 9, 9, 3, 2, 1, 6, "#FF0000", "#00FF00"), mark(true);
        layout.end(), mark(false);
        layout.polyline("", 1, "#FFFFFF", "none", "0,0 5,5 9,0"), mark(true);
        layout.polygon("", 1, "#FFFFFF", "#123456", "0,0 5,5 9,0"), mark(true);
        layout.path("", 1, "#FFFFFF", "", "M0 0 L10 10"), mark(true);
        layout.rect("named", 1, 1, 1, 1, 0, 10, "", ""), mark(false);
        layout.end(), mark(false);
    }
    // The calls of the records that end within length.
    size_t callsWithin(size_t length) const {
        size_t n = 0;
        for (size_t i = 0; i < ends.size() && ends[i] <= length; ++i) n += draws[i];
        return n;
    }
};

TEST(SVGLayoutDamage, CutsAreWalkedUpToTheCut) {
    DamageFixture f;
    svgtest::NamedImages images({"icon.png"});
    BinSVGRenderer renderer(images);
    std::vector<std::string> whole = damageWalkAll(renderer, f.layout.bytes.data(), f.layout.bytes.size());
    ASSERT_EQ(8u, whole.size());
    for (size_t n = 0; n <= f.layout.bytes.size(); ++n) {
        std::vector<std::string> cut = damageWalkAll(renderer, f.layout.bytes.data(), n);
        ASSERT_EQ(f.callsWithin(n), cut.size()) << "cut at " << n;
        EXPECT_TRUE(std::equal(cut.begin(), cut.end(), whole.begin())) << "cut at " << n;
    }
}

// One test per built-in layout, so that the sweep, quadratic in a layout's length, is shared
// among parallel test processes.
class SVGLayoutDamageOfTable : public ::testing::TestWithParam<unsigned> {};

TEST_P(SVGLayoutDamageOfTable, CutAtEveryLengthAndWithFlippedBytes) {
    svgtest::NamedImages images({});
    BinSVGRenderer renderer(images);
    const uint8_t* data = BinarySVGSupplierInterface::getData(GetParam());
    size_t length = BinarySVGSupplierInterface::getDataLength(GetParam());
    ASSERT_NE(nullptr, data);
    for (size_t n = 0; n <= length; ++n) damageWalkAll(renderer, data, n);
    std::mt19937 random(20261216 + GetParam());
    for (int round = 0; round < 2000; ++round) {
        std::vector<uint8_t> damaged(data, data + length);
        int flips = 1 + int(random() % 4);
        for (int k = 0; k < flips; ++k) damaged[random() % damaged.size()] ^= uint8_t(1 + random() % 255);
        damageWalkAll(renderer, damaged.data(), damaged.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SVGLayoutDamageOfTable, ::testing::Range(0u, BinarySVGSupplierInterface::getMaxFiles()));

TEST(SVGLayoutDamage, FlippedBytesAreWalkedWithoutReadingPastTheEnd) {
    DamageFixture f;
    svgtest::NamedImages images({"icon.png"});
    BinSVGRenderer renderer(images);
    std::mt19937 random(20261216);
    for (int round = 0; round < 2000; ++round) {
        std::vector<uint8_t> damaged = f.layout.bytes;
        int flips = 1 + int(random() % 4);
        for (int k = 0; k < flips; ++k) damaged[random() % damaged.size()] ^= uint8_t(1 + random() % 255);
        damageWalkAll(renderer, damaged.data(), damaged.size());
    }
    // A path whose text has lost its terminator at the very end of the layout.
    LayoutBuilder open;
    open.path("", 1, "#FFFFFF", "none", "M0 0 L10 10");
    open.bytes.pop_back();
    EXPECT_TRUE(damageWalkAll(renderer, open.bytes.data(), open.bytes.size()).empty());
}

}  // namespace

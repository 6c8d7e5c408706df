// The renderer's pixels on a subtitle plane, with display sets of our writer: default and defined
// CLUTs, map tables, non-modifying colour, palette sharing, moved regions, CLUT versions and
// palette slots; the mends for regions past the OSD edge and display definitions without a size;
// the 1920x1080 re-encode of the UK capture on 1280x720 ARGB8888 and 720x576 CLUT8 planes.
#include "slx/av/subtitle/CLUTList.h"
#include "slx/av/subtitle/Subtitler.h"
#include "tests/slx/av/subtitle/SubtitleTestSupport.h"
#include "tests/support/DvbSubtitleWriter.h"
#include "tests/support/PythonPeer.h"

#include <gtest/gtest.h>

using namespace subtitletest;
using W = testsupport::DvbSubtitleWriter;

namespace subtitlerrenderingtest {

// Concatenates the parts in the order given, which for segments is the order in which the parser
// meets them.
Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Both fields of an object of one line of runs.
Bytes field(const Bytes& line) { return join({line, W::endOfLine()}); }

// Packs an entry as 0xAARRGGBB, the layout in which the expected pixels are written. Alpha is
// widened to unsigned before the shift, because an int shifted by 24 would overflow from 0x80
// upwards.
uint32_t argb(const CLUTEntry& e) { return uint32_t(e.alpha) << 24 | uint32_t(e.red) << 16 | uint32_t(e.green) << 8 | e.blue; }

TEST(SubtitleCluts, DefaultTablesAndEntryConversion) {
    CLUT clut;
    CLUTList::setToDefault(clut);
    // The first character of table selects the CLUT member to look in: "2", "4" or "8" bits per
    // pixel.
    struct Row {
        const char* table;
        unsigned index;
        uint32_t value;
    } rows[] = {
        {"2", 0, 0x00000000}, {"2", 1, 0xFFFFFFFF}, {"2", 3, 0xFF808080}, {"4", 0, 0x00000000}, {"4", 1, 0xFFFF0000},
        {"4", 6, 0xFF00FFFF}, {"4", 8, 0xFF000000}, {"4", 9, 0xFF800000}, {"8", 0, 0x00000000}, {"8", 1, 0x3FFF0000},
        {"8", 0x10, 0xFFAA0000}, {"8", 0x18, 0x7FAA0000}, {"8", 0x80, 0xFF808080}, {"8", 0x88, 0xFF000000},
        {"8", 0x91, 0xFFFF8080}, {"8", 0xFF, 0xFF7F7F7F},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.table) + "-bit entry " + std::to_string(r.index));
        const CLUTEntry& e = r.table[0] == '2' ? clut.two[r.index] : r.table[0] == '4' ? clut.four[r.index] : clut.eight[r.index];
        EXPECT_EQ(r.value, argb(e));
    }
    // Luma 16 gives black and 235 white. Transparency 0 gives alpha 0xFF, and 255 gives alpha 0
    // while the colour stays, as in 0x00FFFFFF. Luma 0 gives 0x00000000 whatever the chroma and
    // even with transparency 0.
    struct Conversion {
        unsigned y, cr, cb, t;
        uint32_t value;
    } conversions[] = {
        {16, 128, 128, 0, 0xFF000000}, {235, 128, 128, 0, 0xFFFFFFFF}, {81, 240, 90, 0, 0xFFFF0000},
        {210, 146, 16, 0, 0xFFFFFF00}, {235, 128, 128, 255, 0x00FFFFFF}, {0, 200, 50, 0, 0x00000000},
    };
    for (const Conversion& c : conversions) {
        SCOPED_TRACE(c.y);
        CLUTEntry e;
        CLUTList::set_le_badger(e, c.y, c.cr, c.cb, c.t);
        EXPECT_EQ(c.value, argb(e));
    }
}

TEST(SubtitleCluts, TwoBitSlotsEndWhereThePaletteEnds) {
    Subtitler subtitler;
    // Two-bit slots take four entries each from 196 on: slot 14 covers 196 + 4 * 14 = 252 to 255,
    // the end of a 256-entry palette. Four-bit slots take sixteen each from 0, so slot 3 starts at
    // 48.
    EXPECT_EQ(196, Subtitler::slotToBase(dvbsubtitles::TWO_BITS, 0));
    EXPECT_EQ(48, Subtitler::slotToBase(dvbsubtitles::FOUR_BITS, 3));
    for (unsigned id = 0; id < 15; ++id) EXPECT_EQ(int(id), subtitler.assignSlotToCLUT(id, dvbsubtitles::TWO_BITS));
    EXPECT_EQ(-1, subtitler.assignSlotToCLUT(15, dvbsubtitles::TWO_BITS)) << "a sixteenth would start at 256";
    // The four-bit slots are numbered from 0 on their own, although fifteen two-bit slots are
    // already taken. The four ids fill them, and the next id gets -1.
    for (unsigned id = 0; id < 4; ++id) EXPECT_EQ(int(id), subtitler.assignSlotToCLUT(id + 20, dvbsubtitles::FOUR_BITS));
    EXPECT_EQ(-1, subtitler.assignSlotToCLUT(30, dvbsubtitles::FOUR_BITS));
}

class SubtitleRendering : public ::testing::Test {
public:
    // The renderer is given a bare pointer to the proxy, which the plane goes on owning. That is
    // why plane is declared before pipeline: it is built first and destroyed last.
    SubtitleRendering() : plane(osdplanes::ARGB8888, 720, 576), pipeline(1, 1) { pipeline.renderer.show(plane.proxy.get()); }
    // One display set in one PES.
    void send(std::initializer_list<Bytes> segments) {
        // Feeding runs the parser and renderer on the calling thread, so a test can read pixels as
        // soon as send returns.
        pipeline.feed(W::pes(join(segments), 9000));
    }
    SubtitlePlane plane;
    Pipeline pipeline;
};

TEST_F(SubtitleRendering, NonModifyingColourLeavesTheFillVisible) {
    // The region is filled with colour 2, green. Object 1 starts on its first row and object 2 one
    // row lower, both with four pixels of colour 1 and then four of colour 4, so the rows show the
    // same runs with and without the non-modifying flag.
    send({W::pageComposition(1, 9, 0, 1, {{0, 40, 40}}),
          W::regionComposition(1, 0, 0, true, 8, 2, 2, 0, 0, 2, 0, {{1, 0, 0}, {2, 0, 1}}),
          W::objectData(1, 1, 0, true, field(W::fourBitLine({{4, 1}, {4, 4}})), Bytes()),
          W::objectData(1, 2, 0, false, field(W::fourBitLine({{4, 1}, {4, 4}})), Bytes()), W::endOfDisplaySet(1)});
    EXPECT_EQ(0xFF00FF00u, plane.pixel(41, 40)) << "colour 1 of a non-modifying object: the green fill stays";
    // Only colour 1 is held back by the flag; colour 4 of the same object is drawn in blue.
    EXPECT_EQ(0xFF0000FFu, plane.pixel(45, 40));
    EXPECT_EQ(0xFFFF0000u, plane.pixel(41, 41)) << "colour 1 of an ordinary object is drawn";
}

TEST_F(SubtitleRendering, TwoBitStringsInAnEightBitRegionUseTheMapInForce) {
    // Maps 2-bit code n to 8-bit entry n * 0x10, so code 1 lands on entry 0x10, which is
    // 0xFFAA0000 in the default CLUT.
    const uint8_t map[4] = {0x00, 0x10, 0x20, 0x30};
    Bytes withMap = join({W::map2to8(map), W::twoBitLine({{4, 1}}), W::endOfLine()});
    // Object 1 carries the map and object 2, four pixels to the right, does not. A map that
    // outlived its object would give both the same colour.
    send({W::pageComposition(1, 9, 0, 1, {{0, 40, 40}}),
          W::regionComposition(1, 0, 0, false, 8, 2, 3, 0, 0, 0, 0, {{1, 0, 0}, {2, 4, 0}}),
          W::objectData(1, 1, 0, false, withMap, Bytes()),
          W::objectData(1, 2, 0, false, field(W::twoBitLine({{4, 1}})), Bytes()), W::endOfDisplaySet(1)});
    EXPECT_EQ(0xFFAA0000u, plane.pixel(40, 40)) << "code 1 mapped to 0x10";
    EXPECT_EQ(0x7FFFFFFFu, plane.pixel(44, 40)) << "the next object maps by the default table: 0x7F";
}

TEST_F(SubtitleRendering, AnEightBitClutOverwritesTheWholePaletteButTheTransparentIndex) {
    // Region 0 is 4-bit with CLUT 0 and region 1 is 8-bit with CLUT 1, both on one page and thus
    // sharing one palette. Colour 1 of region 0 would be 0xFFFF0000 by the default 4-bit table.
    send({W::pageComposition(1, 9, 0, 1, {{0, 40, 40}, {1, 40, 60}}),
          W::regionComposition(1, 0, 0, false, 8, 2, 2, 0, 0, 0, 0, {{1, 0, 0}}),
          W::regionComposition(1, 1, 0, false, 8, 2, 3, 1, 0, 0, 0, {{2, 0, 0}}),
          W::objectData(1, 1, 0, false, field(W::fourBitLine({{8, 1}})), Bytes()),
          W::objectData(1, 2, 0, false, field(W::eightBitLine({{8, 0x10}})), Bytes()), W::endOfDisplaySet(1)});
    EXPECT_EQ(0x3FFF0000u, plane.pixel(40, 40)) << "index 1 now holds the 8-bit CLUT's entry 1";
    EXPECT_EQ(0xFFAA0000u, plane.pixel(40, 60));
    // The region is 8 pixels wide from x = 40, so 48 is the first column beside it.
    EXPECT_EQ(0u, plane.pixel(48, 40)) << "untouched pixels stay transparent";
}

TEST_F(SubtitleRendering, AMovedRegionIsErasedAtItsOldPlace) {
    Bytes region = W::regionComposition(1, 0, 0, false, 8, 2, 2, 0, 0, 0, 0, {{1, 0, 0}});
    Bytes object = W::objectData(1, 1, 0, false, field(W::fourBitLine({{8, 7}})), Bytes());
    send({W::pageComposition(1, 9, 0, 1, {{0, 100, 100}}), region, object, W::endOfDisplaySet(1)});
    EXPECT_EQ(0xFFFFFFFFu, plane.pixel(100, 100));
    // This set has a page composition but no region or object, so the pixels at the new place must
    // come from the region kept from the first set.
    send({W::pageComposition(1, 9, 1, 0, {{0, 300, 120}}), W::endOfDisplaySet(1)});
    EXPECT_EQ(0u, plane.pixel(100, 100));
    EXPECT_EQ(0xFFFFFFFFu, plane.pixel(300, 120));
    ASSERT_TRUE(osdplanes::savePng(SubtitlePlane::shot("moved-region.png")));
}

TEST_F(SubtitleRendering, AClutOfTheSameVersionChangesNothingANewVersionReplacesIt) {
    // Redefines entry 7 of the 4-bit table, the colour the object's run uses; without a definition
    // it is white.
    auto clut = [](unsigned version, unsigned y, unsigned cr, unsigned cb) {
        return W::clutDefinition(1, 0, version, {{7, false, true, false, y, cr, cb, 0, true}});
    };
    Bytes region = W::regionComposition(1, 0, 0, false, 8, 2, 2, 0, 0, 0, 0, {{1, 0, 0}});
    Bytes object = W::objectData(1, 1, 0, false, field(W::fourBitLine({{8, 7}})), Bytes());
    send({W::pageComposition(1, 9, 0, 1, {{0, 100, 100}}), region, clut(1, 81, 240, 90), object, W::endOfDisplaySet(1)});
    EXPECT_EQ(0xFFFF0000u, plane.pixel(100, 100));
    // Asks for white under version 1 again. The pixel staying red shows that the version decides,
    // not the contents.
    send({W::pageComposition(1, 9, 1, 0, {{0, 100, 100}}), clut(1, 235, 128, 128), W::endOfDisplaySet(1)});
    EXPECT_EQ(0xFFFF0000u, plane.pixel(100, 100));
    // Neither region nor object is sent again. The plane holds ARGB values and not palette
    // indexes, so the new colour can only appear if the page is redrawn.
    send({W::pageComposition(1, 9, 2, 0, {{0, 100, 100}}), clut(2, 235, 128, 128), W::endOfDisplaySet(1)});
    EXPECT_EQ(0xFFFFFFFFu, plane.pixel(100, 100)) << "the palette change redraws the page";
}

// A region reaching past the OSD's right edge is drawn as far as the edge; when it moves, that
// part is erased too.
TEST_F(SubtitleRendering, ARegionPastTheRightEdgeIsErasedWhenItMoves) {
    Bytes region = W::regionComposition(1, 0, 0, false, 40, 2, 2, 0, 0, 0, 0, {{1, 0, 0}});
    Bytes object = W::objectData(1, 1, 0, false, field(W::fourBitLine({{40, 7}})), Bytes());
    // The region spans x = 700 to 739 on an OSD 720 wide, so 700 to 719 is visible, and 710 lies
    // within that part.
    send({W::displayDefinition(1, 720, 576), W::pageComposition(1, 9, 0, 1, {{0, 700, 100}}), region, object,
          W::endOfDisplaySet(1)});
    EXPECT_EQ(0xFFFFFFFFu, plane.pixel(710, 100));
    send({W::displayDefinition(1, 720, 576), W::pageComposition(1, 9, 1, 0, {{0, 100, 100}}), W::endOfDisplaySet(1)});
    EXPECT_EQ(0u, plane.pixel(710, 100)) << "the old place's visible part is erased";
    EXPECT_EQ(0xFFFFFFFFu, plane.pixel(110, 100));
}

// A display definition too short to hold a size draws nothing (and divides by nothing).
TEST_F(SubtitleRendering, ADisplayDefinitionWithoutASizeDrawsNothing) {
    Bytes region = W::regionComposition(1, 0, 0, false, 40, 2, 2, 0, 0, 0, 0, {{1, 0, 0}});
    Bytes object = W::objectData(1, 1, 0, false, field(W::fourBitLine({{40, 7}})), Bytes());
    send({W::segment(0x14, 1, Bytes{0x08}), W::pageComposition(1, 9, 0, 1, {{0, 700, 100}}), region, object,
          W::endOfDisplaySet(1)});
    // The set still counts as processed, because the pipeline records a PTS for a completed set
    // with a page whether or not pixels were drawn. The blank plane is therefore not due to a set
    // that never arrived.
    EXPECT_EQ(1u, pipeline.drawnPts.size());
    EXPECT_EQ(0u, plane.pixel(710, 100));
    EXPECT_EQ(0u, plane.pixel(0, 0));
}

// A display definition with a window (its four bounds as signalled).
Bytes windowedDisplayDefinition(unsigned width, unsigned height, unsigned left, unsigned right, unsigned top, unsigned bottom) {
    Bytes body = {0x0F};
    // Width and height go out as the last index, high byte first: 720 becomes 719, bytes 0x02
    // 0xCF. The window bounds are written as given and are inclusive, so 0 to 99 is a window 100
    // wide.
    for (unsigned v : {width - 1, height - 1, left, right, top, bottom}) body.insert(body.end(), {uint8_t(v >> 8), uint8_t(v)});
    return W::segment(0x14, 1, body);
}

// Display definitions that cannot hold their regions, that would enlarge their display beyond
// four times onto the OSD (a display of 2 x 2 under a region of 720 x 576 asked for 172 GB), or
// whose window lies outside the display drop their display set; the next good one is drawn.
TEST_F(SubtitleRendering, ADisplayThatCannotHoldItsRegionsOrWouldScaleTooFarDropsItsDisplaySet) {
    // Several cases sit just past a limit: 721 against 720, 577 against 576, and a window edge at
    // 720 where the last column is 719. A display 170 wide would be enlarged 720 / 170 = 4.24
    // times, while 180 would give exactly four.
    struct Case {
        const char* what;
        Bytes dds;
        unsigned width, height;
    } cases[] = {
        {"a 2 x 2 display under a whole-screen region", W::displayDefinition(1, 2, 2), 720, 576},
        {"a region wider than its display", W::displayDefinition(1, 720, 576), 721, 2},
        {"a region higher than its display", W::displayDefinition(1, 720, 576), 40, 577},
        {"a display enlarged more than four times", W::displayDefinition(1, 170, 576), 40, 2},
        {"a window past its display", windowedDisplayDefinition(720, 576, 0, 720, 0, 575), 40, 2},
        {"a window ending before it starts", windowedDisplayDefinition(720, 576, 100, 99, 0, 575), 40, 2},
        {"a region larger than its window", windowedDisplayDefinition(720, 576, 0, 99, 0, 575), 101, 2},
    };
    // Each case sends three sets under three successive versions. The field has four bits, so the
    // mask wraps 16 to 0, which the seven cases reach with their 21 sets.
    unsigned version = 0;
    for (const Case& c : cases) {
        // The region is filled with colour 7, white, and has no objects. Had the set been drawn,
        // the fill would show at both pixels checked below.
        Bytes region = W::regionComposition(1, 0, version & 0x0F, true, c.width, c.height, 2, 0, 0, 7, 0, {});
        send({c.dds, W::pageComposition(1, 9, version++ & 0x0F, 1, {{0, 0, 0}}), region, W::endOfDisplaySet(1)});
        EXPECT_EQ(0u, plane.pixel(10, 1)) << c.what;
        EXPECT_EQ(0u, plane.pixel(0, 0)) << c.what;
        Bytes good = W::regionComposition(1, 0, version & 0x0F, false, 40, 2, 2, 0, 0, 0, 0, {{1, 0, 0}});
        Bytes object = W::objectData(1, 1, 0, false, field(W::fourBitLine({{40, 7}})), Bytes());
        // The good set brings its own display definition, so it does not depend on the one just
        // dropped.
        send({W::displayDefinition(1, 720, 576), W::pageComposition(1, 9, version++ & 0x0F, 1, {{0, 100, 100}}), good, object,
              W::endOfDisplaySet(1)});
        EXPECT_EQ(0xFFFFFFFFu, plane.pixel(110, 100)) << "the good set after " << c.what;
        // A page without regions clears the plane, so that the next case's checks for 0 do not
        // meet the white left by this one.
        send({W::pageComposition(1, 9, version++ & 0x0F, 1, {}), W::endOfDisplaySet(1)});
        EXPECT_EQ(0u, plane.pixel(110, 100)) << "an empty page after " << c.what;
    }
}

// A display definition in force bounds the regions of the sets after it that carry none.
TEST_F(SubtitleRendering, TheDisplayDefinitionInForceBoundsTheRegionsOfLaterSets) {
    Bytes small = W::regionComposition(1, 0, 0, true, 40, 2, 2, 0, 0, 7, 0, {});
    // The region at (50, 50), 40 x 2, is doubled to cover x 100 to 179 and y 100 to 103.
    send({W::displayDefinition(1, 360, 288), W::pageComposition(1, 9, 0, 1, {{0, 50, 50}}), small, W::endOfDisplaySet(1)});
    EXPECT_EQ(0xFFFFFFFFu, plane.pixel(110, 100)) << "a 360 x 288 display is drawn twice as large";
    // 361 exceeds the 360 of the earlier definition by one but would fit a 720-wide display. The
    // white fill would appear at (10, 1) if the definition lapsed with its own set.
    Bytes large = W::regionComposition(1, 0, 1, true, 361, 2, 2, 0, 0, 7, 0, {});
    send({W::pageComposition(1, 9, 1, 1, {{0, 0, 0}}), large, W::endOfDisplaySet(1)});
    EXPECT_EQ(0u, plane.pixel(10, 1)) << "a region wider than the display in force";
}

// The 1920x1080 re-encode's first page; its lit box against ffmpeg's on a 1920x1080 canvas,
// scaled as the plane is.
void renderHd(unsigned format, unsigned width, unsigned height, const char* shotName, const char* scale) {
    // The plane is declared before the pipeline so that the proxy outlives the renderer that draws
    // through it.
    SubtitlePlane plane(format, width, height);
    Pipeline pipeline(1, 1);
    pipeline.renderer.show(plane.proxy.get());
    std::vector<Bytes> pes = splitPes(readFixture("uk-bbcnews-hd-reencode.pes"));
    // Only the first PES packet is fed, so exactly one page is drawn; at() throws if the fixture
    // gave no packets.
    pipeline.feed(pes.at(0));
    ASSERT_EQ(1u, pipeline.drawnPts.size());
    std::string shot = SubtitlePlane::shot(shotName);
    ASSERT_TRUE(osdplanes::savePng(shot));
    std::string ts = std::string(QUOLT_FIXTURES_DIR) + "/subtitles/uk-bbcnews-hd-reencode.ts";
    // The peer gets the transport stream, the canvas size, the horizontal and vertical scale and
    // the saved picture.
    EXPECT_TRUE(runPythonPeer(checker(), std::string("box ") + ts + " 1920 1080 " + scale + " " + shot));
}

TEST(SubtitleHdRendering, A1920By1080PageOnA1280By720ArgbPlaneIsScaledByTwoThirds) {
    // 1280 / 1920 and 720 / 1080 are both 0.6667 to four places.
    renderHd(osdplanes::ARGB8888, 1280, 720, "hd-on-1280x720-argb.png", "0.6667 0.6667");
}

TEST(SubtitleHdRendering, A1920By1080PageOnAClut8PlaneIsCopiedInto720By576) {
    // The factors lie slightly above 720 / 1920 = 0.375 and 576 / 1080 = 0.5333: they equal 720 /
    // 1919 and 576 / 1079 to five places.
    renderHd(osdplanes::CLUT8, 720, 576, "hd-on-720x576-clut8.png", "0.37520 0.53383");
}

}  // namespace subtitlerrenderingtest

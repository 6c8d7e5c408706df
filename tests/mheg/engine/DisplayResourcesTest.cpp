// The engine's display resources, palette API, font attributes and character repertoire as tables:
// scene space scaled to 720x576, 1280x720 and 1920x1080 OSDs (sizes with their positions, pens,
// angles), the blending table entry by entry against a python model worked out from the palette
// (tests/mheg/engine/blend_table.py), the palette API's edges, images scaled from the frame their
// resolution names, the FontAttributes strings, and the UK repertoire over every code point
// below U+10000 against its list of ranges.
#include "mheg/engine/Bitmap.h"
#include "mheg/engine/Font.h"
#include "mheg/engine/HyperText.h"
#include "mheg/engine/LineArt.h"
#include "mheg/engine/MHEGDisplayResources.h"
#include "mheg/engine/Text.h"
#include "tests/support/PythonPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// Points in failure messages.
inline void PrintTo(const UPoint& p, std::ostream* out) { *out << "(" << p.x << ", " << p.y << ")"; }

namespace displayresourcestest {

struct ScaleCase {
    unsigned width, height;
    int x, size;
    int scaledX, scaledWidth;
};

TEST(MhegDisplayScaling, PositionsAndSizesScaleTogether) {
    const ScaleCase cases[] = {
        {720, 576, 0, 10, 0, 10},        {720, 576, 719, 1, 719, 1},    {1280, 720, 0, 10, 0, 17},   {1280, 720, 1, 10, 1, 18},
        {1280, 720, 720, 0, 1280, 0},    {1280, 720, 360, 360, 640, 640}, {1920, 1080, 1, 10, 2, 27}, {1920, 1080, -1, 2, -3, 5},
        // Boxes at the ends of the integers: the point beyond the OSD's integers stops at their end,
        // the width is the scaled distance.
        {1280, 720, INT_MAX - 50, 100, INT_MAX, 178}, {1280, 720, INT_MIN, 100, INT_MIN, 178}, {720, 576, INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {1280, 720, INT_MAX, INT_MAX, INT_MAX, INT_MAX},
    };
    for (const ScaleCase& c : cases) {
        MHEGDisplayResources display;
        display.setOsdSize(c.width, c.height);
        EXPECT_EQ(c.scaledX, display.scaleX(c.x)) << c.width << " x " << c.x;
        EXPECT_EQ(c.scaledWidth, display.scaleWidth(c.x, c.size)) << c.width << " x " << c.x << " width " << c.size;
    }
    MHEGDisplayResources hd;
    hd.setOsdSize(1280, 720);
    EXPECT_EQ(720, hd.scaleY(576));
    EXPECT_EQ(1280, hd.scaleX(720));
    EXPECT_EQ(16, hd.horizontalRatio().numerator());
    EXPECT_EQ(9, hd.horizontalRatio().denominator());
    EXPECT_EQ(5, hd.verticalRatio().numerator());
    EXPECT_EQ(4, hd.verticalRatio().denominator());
    EXPECT_EQ(109, hd.penRatio().numerator());
    EXPECT_EQ(72, hd.penRatio().denominator());
    EXPECT_EQ(6, hd.scalePenWidth(4));
    EXPECT_TRUE(hd.isScaling());
}

TEST(MhegDisplayScaling, PensAndAngles) {
    MHEGDisplayResources sd, hd, fullHd;
    sd.setOsdSize(720, 576);
    hd.setOsdSize(1280, 720);
    fullHd.setOsdSize(1920, 1080);
    EXPECT_FALSE(sd.isScaling());
    EXPECT_EQ(109, fullHd.penRatio().numerator());
    EXPECT_EQ(48, fullHd.penRatio().denominator());
    EXPECT_EQ(4, fullHd.scalePenWidth(2));
    EXPECT_EQ(255, fullHd.scalePenWidth(200));
    EXPECT_EQ(200, sd.scalePenWidth(200));
    for (int angle : {5760, -11520, 0, 23040}) {
        EXPECT_EQ(angle, hd.scaleAngle(angle)) << angle;
        EXPECT_EQ(angle, fullHd.scaleAngle(angle)) << angle;
    }
    for (int angle : {1, 2880, 7000, -300}) EXPECT_EQ(angle, sd.scaleAngle(angle)) << angle;
    // 45 degrees on the 1280x720 scaling (vertical 5/4 over horizontal 16/9) flattens to
    // atan(45/64) = 35.11 degrees; the second quadrant is measured from 180, the fourth from 360
    // (values worked out in python from the same formula).
    EXPECT_EQ(2247, hd.scaleAngle(2880));
    EXPECT_EQ(9272, hd.scaleAngle(8640));
    EXPECT_EQ(-2247, hd.scaleAngle(-2880));
    EXPECT_EQ(20640, hd.scaleAngle(20000));
    EXPECT_EQ(1, MHEGDisplayResources::random(1));
    EXPECT_EQ(1, MHEGDisplayResources::random(-4));
    for (int i = 0; i < 200; ++i) {
        int value = MHEGDisplayResources::random(6);
        EXPECT_GE(value, 1);
        EXPECT_LE(value, 6);
    }
}

// A canvas of 40 x 30: shapes within 65536 pixels of it are kept as they are; beyond that a
// polyline is cut into the runs near the canvas and a polygon clipped to the margin, so that
// nothing far away is walked while what shows on the canvas stays.
TEST(MhegCanvasMargin, PolylinesAndPolygonsFarOutsideAreCutAtTheMargin) {
    typedef std::vector<UPoint> Points;
    struct PolylineCase {
        Points points;
        std::vector<Points> runs;
    } polylines[] = {
        {{UPoint(0, 0), UPoint(10, 10), UPoint(-65536, 20)}, {{UPoint(0, 0), UPoint(10, 10), UPoint(-65536, 20)}}},
        {{UPoint(0, 0), UPoint(INT_MAX, 0), UPoint(20, 20)}, {{UPoint(0, 0), UPoint(65576, 0)}, {UPoint(65576, 20), UPoint(20, 20)}}},
        {{UPoint(5, 5), UPoint(INT_MIN, 5)}, {{UPoint(5, 5), UPoint(-65536, 5)}}},
        {{UPoint(INT_MIN, INT_MIN), UPoint(INT_MAX, INT_MIN)}, {}},
        {{UPoint(INT_MAX, 0)}, {}},
        {{UPoint(3, 4)}, {{UPoint(3, 4)}}},
    };
    for (const PolylineCase& c : polylines) EXPECT_EQ(c.runs, mheg::cutPolylineToMargin(c.points, 40, 30)) << ::testing::PrintToString(c.points);

    struct PolygonCase {
        Points points, cut;
    } polygons[] = {
        {{UPoint(0, 0), UPoint(30, 0), UPoint(0, 20)}, {UPoint(0, 0), UPoint(30, 0), UPoint(0, 20)}},
        // A triangle to the far right keeps its edge through the canvas, cut at x = 65576.
        {{UPoint(0, 0), UPoint(INT_MAX, 0), UPoint(0, 30)}, {UPoint(0, 0), UPoint(65576, 0), UPoint(65576, 30), UPoint(0, 30)}},
        // The whole integer plane is the margin's square.
        {{UPoint(INT_MIN, INT_MIN), UPoint(INT_MAX, INT_MIN), UPoint(INT_MAX, INT_MAX), UPoint(INT_MIN, INT_MAX)},
         {UPoint(-65536, -65536), UPoint(65576, -65536), UPoint(65576, 65566), UPoint(-65536, 65566)}},
        {{UPoint(INT_MAX - 100, 0), UPoint(INT_MAX, 0), UPoint(INT_MAX, 50)}, {}},
    };
    for (const PolygonCase& c : polygons) {
        Points cut = mheg::cutPolygonToMargin(c.points, 40, 30);
        // The same polygon whatever vertex the clipping starts from.
        auto start = std::find(cut.begin(), cut.end(), c.cut.empty() ? UPoint() : c.cut.front());
        if (start != cut.end()) std::rotate(cut.begin(), start, cut.end());
        EXPECT_EQ(c.cut, cut) << ::testing::PrintToString(c.points);
    }
}

TEST(MhegPaletteApi, TheBlendingTableEqualsThePythonModel) {
    std::string output = testing::TempDir() + "/mheg-blend-" + std::to_string(getpid()) + ".txt";
    ASSERT_TRUE(runPythonPeer(std::string(QUOLT_SOURCE_DIR) + "/tests/mheg/engine/blend_table.py",
                              std::string(QUOLT_SOURCE_DIR) + "/mheg/engine/MHEGPalette.cpp " + output));
    std::ifstream in(output);
    MHEGPaletteAPI api;
    int rows = 0, differences = 0;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        int expected = 0, column = 0;
        const unsigned char* row = api.getBlendRow(static_cast<unsigned char>(rows));
        while (fields >> expected) {
            if (api.blendColours(static_cast<unsigned char>(rows), static_cast<unsigned char>(column)) != expected || row[column] != expected) {
                if (++differences < 10) ADD_FAILURE() << "source " << rows << " destination " << column << " model " << expected;
            }
            ++column;
        }
        EXPECT_EQ(188, column) << rows;
        ++rows;
    }
    EXPECT_EQ(188, rows);
    EXPECT_EQ(0, differences);
    std::remove(output.c_str());
}

TEST(MhegPaletteApi, Edges) {
    MHEGPaletteAPI api;
    for (int d = 0; d < 188; ++d) {
        EXPECT_EQ(d, api.blendColours(187, static_cast<unsigned char>(d)));
        for (int s : {0, 4, 71, 138}) EXPECT_EQ(s, api.blendColours(static_cast<unsigned char>(s), static_cast<unsigned char>(d)));
    }
    EXPECT_EQ(api.getColourAtIndex(187), api.getColourAtIndex(250));
    EXPECT_EQ(188, api.getNumberOfPaletteColours());
    EXPECT_EQ(187, api.getTransparentColourIndex());
    EXPECT_TRUE(api.isFullyTransparent(187));
    EXPECT_FALSE(api.isFullyTransparent(186));
    EXPECT_TRUE(api.isTransparent(139));
    EXPECT_TRUE(api.isTransparent(187));
    EXPECT_FALSE(api.isTransparent(138));
    EXPECT_FALSE(api.isTransparent(200));
    // A tie goes to the lowest index: black (4) is nearer nothing than itself.
    EXPECT_EQ(4, MHEGPaletteAPI::nearestOpaque(0, 0, 0));
    EXPECT_EQ(138, MHEGPaletteAPI::nearestOpaque(255, 255, 255));
}

struct AttributesCase {
    std::string octets;
    FontAttribs expected;
};

FontAttribs attributes(int size, int lineSpacing, int letterSpacing, unsigned char style) {
    return FontAttribs(size, lineSpacing, letterSpacing, style);
}

TEST(MhegFontAttributes, TextAndOctetForms) {
    const AttributesCase cases[] = {
        {"plain.26.30.2", attributes(26, 30, 2, 0)},
        {"SQUARE.20", attributes(20, 28, 0, 1)},
        {"Plain.30", attributes(30, 28, 0, 0)},
        {"plain.0.30.2", attributes(24, 28, 0, 0)},
        {"plain.24.300.-40000", attributes(24, 255, -32767, 0)},
        {"plain.24.-5.40000", attributes(24, 0, 32767, 0)},
        {"bold.24.28.0", attributes(24, 28, 0, 0)},
        {"plain." + std::string(20, '1'), attributes(24, 28, 0, 0)},  // 26 octets
        {"plain.", attributes(24, 28, 0, 0)},
        {"square.", attributes(24, 28, 0, 1)},
        {"plain.x", attributes(24, 28, 0, 0)},
        {"plain.26.", attributes(26, 28, 0, 0)},
        {"plain.26.x.3", attributes(26, 0, 0, 0)},  // the skip takes the x, and ".3" is no number
        {"plai", attributes(24, 28, 0, 0)},
        {"plain", attributes(108, 97, 0x696e, 1)},  // five octets are the octet form
        {std::string("\x10\x1a\x1e\xff\xfe"), attributes(26, 30, -2, 1)},
        {std::string("\x00\x14\x18\x00\x05", 5), attributes(20, 24, 5, 0)},
    };
    for (const AttributesCase& c : cases) {
        const std::string& bytes = c.octets;
        FontAttribs parsed(reinterpret_cast<const unsigned char*>(bytes.data()), unsigned(bytes.size()));
        EXPECT_EQ(c.expected.size, parsed.size) << c.octets;
        EXPECT_EQ(c.expected.lineSpacing, parsed.lineSpacing) << c.octets;
        EXPECT_EQ(c.expected.letterSpacing, parsed.letterSpacing) << c.octets;
        EXPECT_EQ(c.expected.style, parsed.style) << c.octets;
    }
}

TEST(MhegCharacterRepertoire, EveryCodePointBelow10000AgainstTheList) {
    // The repertoire's list, as ranges.
    const std::pair<unsigned, unsigned> ranges[] = {
        {0x20, 0x7E},     {0xA0, 0xA3},     {0xA5, 0xA5},     {0xA9, 0xA9},     {0xAB, 0xAB},     {0xAE, 0xAE},
        {0xB0, 0xB0},     {0xB6, 0xB7},     {0xBB, 0xCF},     {0xD1, 0xDD},     {0xDF, 0xEF},     {0xF1, 0xFD},
        {0xFF, 0xFF},     {0x131, 0x131},   {0x152, 0x153},   {0x174, 0x178},   {0x66B, 0x66B},   {0x1E80, 0x1E85},
        {0x1EF2, 0x1EF3}, {0x2007, 0x2007}, {0x2013, 0x2014}, {0x2018, 0x2019}, {0x201C, 0x201D}, {0x2022, 0x2022},
        {0x2039, 0x203A}, {0x2044, 0x2044}, {0x20AC, 0x20AC}, {0x2122, 0x2122}, {0x2190, 0x2193}, {0x2212, 0x2212},
        {0x2214, 0x2215}, {0x221E, 0x221E}, {0x266B, 0x266B}, {0x2713, 0x2713}, {0x2717, 0x2717},
    };
    UkMhegFontCharacterFilter filter;
    unsigned allowedAboveAscii = 0, wrong = 0;
    for (unsigned code = 0; code < 0x10000; ++code) {
        bool listed = false;
        for (const auto& range : ranges) listed = listed || (code >= range.first && code <= range.second);
        if (filter.isCharacterAllowed(code) != listed && ++wrong < 10) ADD_FAILURE() << std::hex << "U+" << code;
        if (listed && code > 0x7E) ++allowedAboveAscii;
    }
    EXPECT_EQ(0u, wrong);
    EXPECT_EQ(117u, allowedAboveAscii);
    EXPECT_EQ(117u, UkMhegFontCharacterFilter::s_non_ascii_count);
    for (unsigned code : {0x7Eu, 0xA0u}) EXPECT_TRUE(filter.isCharacterAllowed(code));
    for (unsigned code : {0x7Fu, 0xA4u, 0xD0u, 0xDEu, 0x1Fu, 0x10000u, 0x1F600u}) EXPECT_FALSE(filter.isCharacterAllowed(code));
}

struct IframeCase {
    int scaleWidth, scaleHeight, offsetX, offsetY, width, height, x, y;
    IframeWindow source, destination;
};

TEST(MhegIframeWindow, SourceAndDestinationForScaleOffsetAndBox) {
    const IframeCase cases[] = {
        // Scale 360x288 offset (100, 0) in a full-screen box: a half-size picture moved right.
        {360, 288, 100, 0, 720, 576, 0, 0, {0, 0, 720, 576}, {100, 0, 360, 288}},
        // Unscaled and in place.
        {720, 576, 0, 0, 720, 576, 0, 0, {0, 0, 720, 576}, {0, 0, 720, 576}},
        // A negative offset cuts the picture's left: the source starts inside it.
        {720, 576, -100, 0, 720, 576, 0, 0, {100, 0, 620, 576}, {0, 0, 620, 576}},
        // A box smaller than the picture at an offset; a box narrower than the offset shows nothing.
        {720, 576, 50, 20, 200, 100, 10, 10, {0, 0, 150, 80}, {60, 30, 150, 80}},
        {720, 576, 300, 0, 200, 100, 0, 0, {0, 0, 0, 100}, {300, 0, 0, 100}},
        // A zero box.
        {720, 576, 0, 0, 0, 0, 5, 5, {0, 0, 0, 0}, {5, 5, 0, 0}},
        // Double width with an odd negative offset: the half pixel moves the destination and
        // takes two off the width.
        {1440, 576, -3, 0, 720, 576, 0, 0, {2, 0, 359, 576}, {1, 0, 718, 576}},
    };
    for (const IframeCase& c : cases) {
        IframeWindow source, destination;
        Bitmap::positionIframe(c.scaleWidth, c.scaleHeight, c.offsetX, c.offsetY, c.width, c.height, c.x, c.y, source, destination);
        auto text = [](const IframeWindow& w) {
            return std::to_string(w.x) + "," + std::to_string(w.y) + " " + std::to_string(w.width) + "x" + std::to_string(w.height);
        };
        EXPECT_EQ(text(c.source), text(source)) << c.scaleWidth << "x" << c.scaleHeight << " offset " << c.offsetX << "," << c.offsetY;
        EXPECT_EQ(text(c.destination), text(destination)) << c.scaleWidth << "x" << c.scaleHeight << " offset " << c.offsetX << "," << c.offsetY;
    }
}

struct MarkupCase {
    std::string content;
    std::string text;  // the converted text, its trailing zeros included
    std::vector<std::string> anchors;
    bool wrap;
    uint32_t anchorColour;
};

TEST(MhegHypertextMarkup, AnchorsColoursAndBodyAttributes) {
    const std::string esc = "\x1b";
    const std::string anchorColour = esc + "C\x04" + std::string("\x00\x7f\x7f\x00", 4);
    const std::string zeros2(2, '\0');
    const MarkupCase cases[] = {
        // One anchor: its start becomes a colour sequence, its end closes it; two zeros follow.
        {"m" + esc + "A\x01Kn" + esc + "ap", "m" + anchorColour + "n" + esc + "cp" + zeros2, {"K"}, true, 0x0000FF00u},
        // Body attributes after the first anchor are dropped and do nothing.
        {esc + "A\x01Kx" + esc + "a" + esc + "D\x01\x08yzw", anchorColour + "x" + esc + "cyzw" + zeros2, {"K"}, true, 0x0000FF00u},
        // Body attributes first: no wrap, and the anchor colour.
        {esc + "D\x05\x40" + std::string("\x11\x22\x33\x00", 4) + "ab" + esc + "A\x02xyc" + esc + "a!!",
         "ab" + anchorColour + "c" + esc + "c!!" + zeros2, {"xy"}, false, 0x11223300u},
        // An outer colour closed inside the anchor is closed again after it.
        {esc + "C\x04" + std::string("\x01\x02\x03\x00", 4) + "a" + esc + "A\x01Kb" + esc + "c" + esc + "aqq",
         esc + "C\x04" + std::string("\x01\x02\x03\x00", 4) + "a" + anchorColour + "b" + esc + "c" + esc + "cqq" + zeros2, {"K"}, true,
         0x0000FF00u},
        // An escape as the last byte ends the text; a two-byte character cut short is not copied.
        {"ab" + esc, "ab", {}, true, 0x0000FF00u},
        {"a\xc3", "a", {}, true, 0x0000FF00u},
        // A sequence with a length byte needs two bytes after it.
        {"a" + esc + "X\x01zb", "a", {}, true, 0x0000FF00u},
    };
    for (const MarkupCase& c : cases) {
        HypertextConversion out;
        convertHypertext(reinterpret_cast<const unsigned char*>(c.content.data()), unsigned(c.content.size()), out);
        EXPECT_EQ(c.text, std::string(out.text.begin(), out.text.end())) << ::testing::PrintToString(c.content);
        std::vector<std::string> anchors;
        for (const auto& anchor : out.anchors) anchors.push_back(c.content.substr(anchor.dataOffset, anchor.dataLength));
        EXPECT_EQ(c.anchors, anchors) << ::testing::PrintToString(c.content);
        EXPECT_EQ(c.wrap, out.wrap) << ::testing::PrintToString(c.content);
        EXPECT_EQ(c.anchorColour, out.anchorColour) << ::testing::PrintToString(c.content);
        for (const auto& anchor : out.anchors) {
            ASSERT_LE(anchor.colourOffset + 4, out.text.size());
            EXPECT_EQ(std::string("\x00\x7f\x7f\x00", 4), std::string(out.text.begin() + anchor.colourOffset, out.text.begin() + anchor.colourOffset + 4));
        }
    }
}

}  // namespace displayresourcestest

// Binary layouts: the records read in place (every kind, empty texts, lengths by read and seek),
// the built-in table with layout 1, and the renderer's walks: what is drawn, what is recorded,
// where group walks start and stop.
#include "svg_components/BinarySVGSupplierInterface.h"
#include "svg_widgets_src/BinSVGElement.h"
#include "svg_widgets_src/BinSVGRenderer.h"
#include "svg_widgets_src/BinSVGSupplier.h"
#include "svg_widgets_src/MaskPositioningTransform.h"
#include "svg_widgets_src/RectangleContainer.h"
#include "svg_widgets_src/SVGContainer.h"
#include "svg_widgets_src/SVGElementFactory.h"
#include "tests/svg_widgets_src/SVGTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using svgtest::LayoutBuilder;
using svgtest::RecordingFacade;

// Streaming a null char pointer is undefined, and an empty text in a record reads back as null, so
// null needs a visible text of its own in the compared string.
std::string recordsText(const char* t) { return t == nullptr ? "(null)" : t; }

TEST(SVGLayoutRecords, EveryKindReadsItsOwnFieldsAndSeekGivesTheSameLength) {
    struct Case {
        const char* what;
        LayoutBuilder record;
        const char* tag;
        std::string fields;
    };
    std::vector<Case> cases;
    cases.push_back({"line", LayoutBuilder().line("l", 1, -2, 3, 4, 5, 9, "#010203"), "line", "id=l x1=1 y1=-2 x2=3 y2=4 sw=5 op=9 stroke=#010203"});
    cases.push_back({"line, empty id and stroke", LayoutBuilder().line("", 1, 2, 3, 4, 0, 10, ""), "line", "id=(null) x1=1 y1=2 x2=3 y2=4 sw=0 op=10 stroke=(null)"});
    // The coordinates are the two ends of the signed 16-bit range, so a reader that loses the sign
    // or the high byte shows up here.
    cases.push_back({"rect", LayoutBuilder().rect("r", -32768, 32767, 10, 20, 2, 0, "none", "#FFFFFF"), "rect", "id=r x=-32768 y=32767 w=10 h=20 sw=2 op=0 stroke=none fill=#FFFFFF"});
    cases.push_back({"image", LayoutBuilder().image("", 40, 30, "../png/a.png", "matrix(1 0 0 1 5 6)"), "image", "id=(null) w=40 h=30 href=../png/a.png transform=matrix(1 0 0 1 5 6) op=10"});
    cases.push_back({"circle", LayoutBuilder().circle("c", 7, 8, 9, 1, 6, "#000000", ""), "circle", "id=c cx=7 cy=8 r=9 sw=1 op=6 stroke=#000000 fill=(null)"});
    cases.push_back({"ellipse", LayoutBuilder().ellipse("e", 7, 8, 9, 10, 1, 1, "", "#00FF00"), "ellipse", "id=e cx=7 cy=8 rx=9 ry=10 sw=1 op=1 stroke=(null) fill=#00FF00"});
    cases.push_back({"polyline", LayoutBuilder().poly(5, "", 3, 8, "#FF0000", "none", "1,2 3,4"), "polyline", "id=(null) sw=3 op=8 stroke=#FF0000 fill=none points=1,2 3,4"});
    cases.push_back({"polygon", LayoutBuilder().poly(6, "p", 0, 10, "", "#123456", "0,0 1,1 2,0"), "polygon", "id=p sw=0 op=10 stroke=(null) fill=#123456 points=0,0 1,1 2,0"});
    cases.push_back({"path", LayoutBuilder().path("d", 2, "#FFFFFF", "none", "M0 0 L1 1"), "path", "id=d sw=2 op=10 stroke=#FFFFFF fill=none d=M0 0 L1 1"});
    cases.push_back({"group start", LayoutBuilder().group("gTopL"), "g", "id=gTopL op=10"});
    cases.push_back({"group start without id", LayoutBuilder().group(""), "g", "id=(null) op=10"});
    cases.push_back({"group end", LayoutBuilder().end(), "/g", "id=(null) op=10"});
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t>& b = c.record.bytes;
        // The first byte of a record is its kind and picks the class. read and seek are still
        // given the record from that byte on, so the lengths they return include it.
        std::unique_ptr<BinSVGElement> e(SVGElementFactory::createSVGElement(b[0]));
        ASSERT_NE(nullptr, e);
        EXPECT_EQ(long(b.size()), e->seek(b.data(), long(b.size())));
        // Has to run between seek and read: once read has stored an id, this check could no longer
        // tell what seek did.
        EXPECT_EQ(nullptr, e->getId()) << "seek stores nothing";
        ASSERT_EQ(long(b.size()), e->read(b.data(), long(b.size())));
        EXPECT_STREQ(c.tag, e->Value());
        std::ostringstream s;
        s << "id=" << recordsText(e->getId());
        switch (b[0]) {
        case 0: s << " x1=" << e->getX1() << " y1=" << e->getY1() << " x2=" << e->getX2() << " y2=" << e->getY2(); break;
        case 1: s << " x=" << e->getX() << " y=" << e->getY() << " w=" << e->getWidth() << " h=" << e->getHeight(); break;
        case 2: s << " w=" << e->getWidth() << " h=" << e->getHeight() << " href=" << recordsText(e->getXlink()) << " transform=" << recordsText(e->getTransform()); break;
        case 3: s << " cx=" << e->getCx() << " cy=" << e->getCy() << " r=" << e->getR(); break;
        case 4: s << " cx=" << e->getCx() << " cy=" << e->getCy() << " rx=" << e->getRx() << " ry=" << e->getRy(); break;
        default: break;
        }
        // Images (2) and the two group kinds (8 and 9) have no stroke, and a line (0) has no fill,
        // so those fields are left out. Opacity is printed for each kind, because it stays at its
        // default of 10 where the builder is given none.
        if (b[0] <= 7 && b[0] != 2) s << " sw=" << e->getStrokeWidth();
        s << " op=" << e->getOpacity();
        if (b[0] <= 7 && b[0] != 2) s << " stroke=" << recordsText(e->getStroke());
        if (b[0] != 0 && b[0] != 2 && b[0] <= 7) s << " fill=" << recordsText(e->getFill());
        if (b[0] == 5 || b[0] == 6) s << " points=" << recordsText(e->getPoints());
        if (b[0] == 7) s << " d=" << recordsText(e->getD());
        EXPECT_EQ(c.fields, s.str());
    }
}

TEST(SVGLayoutRecords, ALineWithEmptyStrokeHasTheLengthOfItsFields) {
    LayoutBuilder b;
    b.line("abc", 0, 0, 1, 1, 1, 10, "");
    SVGLine line;
    // One byte of kind, four for abc with its terminator, 11 of numbers and one for the empty
    // stroke, 17 in all. An empty text still takes up its terminator; a length that left it out
    // would start the next record one byte early.
    EXPECT_EQ(1 + 4 + 11 + 1, line.read(b.bytes.data(), long(b.bytes.size())));
    EXPECT_EQ(1 + 4 + 11 + 1, line.seek(b.bytes.data(), long(b.bytes.size())));
    EXPECT_EQ(nullptr, line.getStroke());
}

TEST(SVGLayoutRecords, FreshElementsAndTheFactory) {
    for (int kind = 0; kind < 10; ++kind) {
        std::unique_ptr<BinSVGElement> e(SVGElementFactory::createSVGElement(kind));
        ASSERT_NE(nullptr, e) << kind;
        EXPECT_EQ(10, e->getOpacity());
        EXPECT_EQ(0, e->getX() + e->getWidth() + e->getR() + e->getStrokeWidth());
        EXPECT_EQ(nullptr, e->getId());
        EXPECT_EQ(nullptr, e->getStroke());
    }
    // Kinds run from 0 to 9. A value outside them gives null rather than some default element, so
    // a caller has to check the result before using it.
    EXPECT_EQ(nullptr, SVGElementFactory::createSVGElement(10));
    EXPECT_EQ(nullptr, SVGElementFactory::createSVGElement(255));
    EXPECT_EQ(nullptr, SVGElementFactory::createSVGElement(-1));
    std::unique_ptr<BinSVGElement> a(SVGElementFactory::createSVGElement(5)), b(SVGElementFactory::createSVGElement(6));
    EXPECT_NE(nullptr, dynamic_cast<SVGPoly*>(a.get()));
    EXPECT_NE(nullptr, dynamic_cast<SVGPoly*>(b.get()));
    EXPECT_STREQ("", BinSVGElement::tagName(10));
    // 200 is above 127, so it tells an unsigned read from a signed one, which would give -56.
    uint8_t byte = 200;
    EXPECT_EQ(200, BinSVGElement::a_toi(&byte));
}

TEST(SVGLayoutTable, TheTableHas287NamedRowsAndLayout1IsTheWorkedExample) {
    ASSERT_EQ(287u, BinarySVGSupplierInterface::getMaxFiles());
    EXPECT_STREQ("MenuF.svg", BinarySVGSupplierInterface::getName(0));
    EXPECT_STREQ("MenuPosition.svg", BinarySVGSupplierInterface::getName(1));
    EXPECT_STREQ("DialogConflict.svg", BinarySVGSupplierInterface::getName(66));
    EXPECT_STREQ("DialogConflict_synopsis.svg", BinarySVGSupplierInterface::getName(67));
    EXPECT_STREQ("DialogEditIPSettings.svg", BinarySVGSupplierInterface::getName(286));
    for (unsigned i = 0; i < 287; ++i) {
        const char* name = BinarySVGSupplierInterface::getName(i);
        size_t n = std::strlen(name);
        // The length is tested first so that name + n - 4 cannot point before the text; it also
        // refuses a name that is nothing but the suffix.
        EXPECT_TRUE(n > 4 && std::strcmp(name + n - 4, ".svg") == 0) << i;
    }
    const uint8_t expected[65] = {0x01, 0x62, 0x61, 0x63, 0x6B, 0x67, 0x72, 0x6F, 0x75, 0x6E, 0x64, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                  0x05, 0xD0, 0x02, 0x01, 0x00, 0x0A, 0x23, 0x33, 0x46, 0x33, 0x46, 0x33, 0x46, 0x00, 0x23, 0x46, 0x46,
                                  0x46, 0x46, 0x46, 0x46, 0x00, 0x01, 0x6D, 0x65, 0x6E, 0x75, 0x50, 0x6F, 0x73, 0x00, 0x40, 0x00, 0x3D,
                                  0x00, 0x90, 0x01, 0x25, 0x02, 0x00, 0x00, 0x0A, 0x00, 0x6E, 0x6F, 0x6E, 0x65, 0x00};
    ASSERT_EQ(65u, BinarySVGSupplierInterface::getDataLength(1));
    EXPECT_EQ(0, std::memcmp(expected, BinarySVGSupplierInterface::getData(1), 65));

    // Read record by record: exactly the two rects, 65 bytes consumed.
    const uint8_t* data = BinarySVGSupplierInterface::getData(1);
    SVGRect first, second;
    // The 39 bytes are 1 of kind, 11 for background and its terminator, 11 of numbers and 8 for
    // each of the two colours. The returned length is what locates the next record, hence the
    // fatal check before it is used as an offset.
    long a = first.read(data, 65);
    ASSERT_EQ(39, a);
    EXPECT_STREQ("background", first.getId());
    EXPECT_EQ(1280, first.getWidth());
    EXPECT_EQ(720, first.getHeight());
    EXPECT_EQ(1, first.getStrokeWidth());
    EXPECT_STREQ("#3F3F3F", first.getStroke());
    EXPECT_STREQ("#FFFFFF", first.getFill());
    // The remaining 65 - 39 = 26 bytes must be used up exactly: 1 of kind, 8 for menuPos and its
    // terminator, 11 of numbers, 1 for the empty stroke and 5 for the fill "none".
    ASSERT_EQ(26, second.read(data + a, 65 - a));
    EXPECT_STREQ("menuPos", second.getId());
    EXPECT_EQ(64, second.getX());
    EXPECT_EQ(61, second.getY());
    EXPECT_EQ(400, second.getWidth());
    EXPECT_EQ(549, second.getHeight());
    EXPECT_EQ(0, second.getStrokeWidth());
    EXPECT_EQ(nullptr, second.getStroke());
    EXPECT_STREQ("none", second.getFill());
}

TEST(SVGLayoutTable, TheSupplierCachesOneContainerPerIndex) {
    BinSVGSupplier supplier;
    EXPECT_EQ(nullptr, supplier.getSVG(-1));
    EXPECT_EQ(nullptr, supplier.getSVG(287));
    SVGContainer* zero = supplier.getSVG(0);
    ASSERT_NE(nullptr, zero);
    // The same pointer both times: the supplier keeps the container, so callers share it and do
    // not delete it.
    EXPECT_EQ(zero, supplier.getSVG(0));
    EXPECT_EQ(UString("MenuF.svg"), zero->getName());
    SVGContainer* one = supplier.getSVG(1);
    ASSERT_NE(nullptr, one);
    EXPECT_EQ(65, one->getSize());
    // The container points at the built-in table's own bytes, not at a copy.
    EXPECT_EQ(BinarySVGSupplierInterface::getData(1), one->getSVG());
    EXPECT_EQ(nullptr, supplier.getSVGXML("MenuPosition.svg"));

    // Layout 1 through the renderer: nothing drawn (both rects are named), both recorded.
    svgtest::NamedImages images({});
    BinSVGRenderer renderer(images);
    RecordingFacade facade;
    RectangleContainer rects;
    ASSERT_TRUE(renderer.render(&facade, one, rects, nullptr));
    EXPECT_TRUE(facade.calls.empty());
    ASSERT_EQ(2u, rects.size());
    // IVRARect takes two corners, not a size: 64 + 400 = 464 and 61 + 549 = 610.
    EXPECT_EQ(IVRARect(64, 61, 464, 610), rects.getRectangle("menuPos")->rect);
}

TEST(SVGRendererWalks, NamedRectsAreRecordedAndUnnamedOnesDrawn) {
    LayoutBuilder b;
    b.rect("named", 1, 2, 3, 4, 2, 10, "#FF0000", "#00FF00").rect("", 5, 6, 7, 8, 1, 10, "#0000FF", "none").rect("named", 9, 9, 9, 9, 0, 10, "", "");
    svgtest::NamedImages images({});
    BinSVGRenderer renderer(images);
    RecordingFacade facade;
    RectangleContainer rects;
    ASSERT_TRUE(renderer.render(&facade, &b.container(), rects, nullptr));
    ASSERT_EQ(1u, facade.calls.size());
    EXPECT_EQ("rect w1 (0,0,255,255) (0,0,0,0) (5,6) 7x8", facade.calls[0]);
    // Both rects called "named" stay in the container, since a repeated name is not merged; lookup
    // by name returns the first. The unnamed one is drawn and not recorded.
    ASSERT_EQ(2u, rects.size());
    const RectangleDescription* d = rects.getRectangle("named");
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(IVRARect(1, 2, 4, 6), d->rect) << "the first of the two, as stored";
    // A named rect is not drawn, yet its parsed colours and stroke width are kept in the
    // description for whoever looks it up.
    EXPECT_EQ(rgba_drawing_colour(255, 0, 0, 255), d->strokeColour);
    EXPECT_EQ(2, d->strokeWidth);
    EXPECT_EQ(rgba_drawing_colour(0, 255, 0, 255), d->fillColour);
    EXPECT_EQ(nullptr, rects.getRectangle("Named")) << "names are case-sensitive";
}

TEST(SVGRendererWalks, GroupWalksTakeTheFirstGroupOfTheNameWithItsNestedGroups) {
    LayoutBuilder b;
    // Each drawn shape has its own colour, so the colour in a call tells which record drew it. The
    // end of the unnamed group inside gTopL must not end the walk, which therefore has to follow
    // the nesting: #000004 after that end is still drawn, while #000005 after the end of gTopL is
    // not.
    b.end()                                          // a group end before any group: nothing changes
        .rect("", 0, 0, 1, 1, 0, 10, "", "#000001")  // outside
        .group("outer").group("x")
        .group("gTopL")
        .rect("", 1, 1, 1, 1, 0, 10, "", "#000002")
        .group("")
        .rect("inner", 2, 2, 2, 2, 0, 10, "", "")
        .line("", 0, 0, 3, 3, 1, 10, "#000003")
        .end()
        .rect("", 4, 4, 4, 4, 0, 10, "", "#000004")
        .end()
        .rect("", 5, 5, 5, 5, 0, 10, "", "#000005")  // after the group
        .group("gTopL")
        .rect("", 6, 6, 6, 6, 0, 10, "", "#000006")  // second group of the name
        .rect("second", 6, 6, 6, 6, 0, 10, "", "")
        .end()
        .end().end();
    svgtest::NamedImages images({});
    BinSVGRenderer renderer(images);
    RecordingFacade facade;
    RectangleContainer rects;
    ASSERT_TRUE(renderer.renderGroup(&facade, &b.container(), "gTopL", rects, nullptr));
    ASSERT_EQ(3u, facade.calls.size());
    EXPECT_NE(std::string::npos, facade.calls[0].find("(0,0,2,255)"));
    EXPECT_EQ("line w1 (0,0,3,255) (0,0) (3,3)", facade.calls[1]);
    EXPECT_NE(std::string::npos, facade.calls[2].find("(0,0,4,255)"));
    ASSERT_EQ(1u, rects.size());
    EXPECT_EQ(UString("inner"), rects.at(0).name);

    RectangleContainer groupRects;
    // Covers the same stretch of the layout as renderGroup but records without drawing; "second"
    // lies in the later group of the name and stays out.
    ASSERT_TRUE(renderer.getNamedRectanglesOfGroup(&b.container(), "gTopL", groupRects, nullptr));
    ASSERT_EQ(1u, groupRects.size());
    EXPECT_EQ(UString("inner"), groupRects.at(0).name);

    RecordingFacade none;
    // A missing group is not a failure: the walk returns true, as there was data, and the
    // container is emptied even so.
    ASSERT_TRUE(renderer.renderGroup(&none, &b.container(), "nothing", rects, nullptr));
    EXPECT_TRUE(none.calls.empty());
    EXPECT_EQ(0u, rects.size()) << "emptied, nothing found";

    RectangleContainer all;
    ASSERT_TRUE(renderer.getNamedRectangles(&b.container(), all, nullptr));
    ASSERT_EQ(2u, all.size());
    EXPECT_EQ(UString("second"), all.at(1).name);
}

TEST(SVGRendererWalks, ADialogLayoutMeasuredFromItsMainRectangle) {
    LayoutBuilder b;
    b.rect("background", 10, 10, 1260, 700, 0, 10, "", "").rect("main_rectangle", 100, 50, 400, 300, 0, 10, "", "").rect("title", 120, 60, 100, 20, 0, 10, "", "");
    svgtest::NamedImages images({});
    BinSVGRenderer renderer(images);
    RectangleContainer rects;
    MaskPositioningTransform t;
    t.setSurfaceUIRect(IVRARect(0, 0, 400, 300));
    // One container is both the transform's source of the mask and the walk's target. The mask
    // therefore takes effect only after its own record has been stored: background before it and
    // main_rectangle itself keep their layout coordinates, while title after it moves by
    // (-100,-50), from (120,60) to (20,10).
    t.setMaskContainer(&rects);
    t.setMaskName("main_rectangle");
    RecordingFacade facade;
    ASSERT_TRUE(renderer.render(&facade, &b.container(), rects, &t));
    EXPECT_EQ(IVRARect(10, 10, 1270, 710), rects.at(0).rect);
    EXPECT_EQ(IVRARect(100, 50, 500, 350), rects.at(1).rect);
    EXPECT_EQ(IVRARect(20, 10, 120, 30), rects.at(2).rect);
    // A second render keeps the mask it found: every rectangle is now relative to it.
    ASSERT_TRUE(renderer.render(&facade, &b.container(), rects, &t));
    // The transform still holds the mask from the first render, so main_rectangle itself is now
    // moved as well: (100 - 100, 50 - 50), with its size of 400 x 300 unchanged.
    EXPECT_EQ(IVRARect(0, 0, 400, 300), rects.at(1).rect);
}

TEST(SVGRendererWalks, NoDataAndStopBytes) {
    svgtest::NamedImages images({});
    BinSVGRenderer renderer(images);
    RecordingFacade facade;
    RectangleContainer rects;
    // A marker that shows whether a walk touched the container. Without data, or without a layout,
    // the walks return false and do not empty it, so code that reuses a container still sees the
    // old rectangles and has to look at the result.
    RectangleDescription kept;
    kept.name = "kept";
    rects.addRectangle(kept);
    BinSVGContainer empty;
    EXPECT_FALSE(renderer.render(&facade, &empty, rects, nullptr));
    EXPECT_FALSE(renderer.renderGroup(&facade, &empty, "g", rects, nullptr));
    EXPECT_FALSE(renderer.getNamedRectangles(&empty, rects, nullptr));
    EXPECT_FALSE(renderer.getNamedRectanglesOfGroup(&empty, "g", rects, nullptr));
    EXPECT_FALSE(renderer.render(&facade, nullptr, rects, nullptr));
    EXPECT_EQ(1u, rects.size()) << "left as it was";

    LayoutBuilder stop;
    // 10 is not a kind, so the walk ends at the first byte. That still counts as success, and
    // unlike the calls above it has emptied the container, so "kept" is gone.
    stop.kind(10).rect("", 0, 0, 1, 1, 0, 10, "", "#FFFFFF");
    EXPECT_TRUE(renderer.render(&facade, &stop.container(), rects, nullptr));
    EXPECT_TRUE(facade.calls.empty());
    EXPECT_EQ(0u, rects.size());

    LayoutBuilder later;
    // 200 stops the walk just as 10 does, and the 2 x 2 rect behind it is not reached. The facade
    // is the one used above, still without calls, so the count of 1 belongs to this layout.
    later.rect("", 0, 0, 1, 1, 0, 10, "", "#FFFFFF").kind(200).rect("", 0, 0, 2, 2, 0, 10, "", "#FFFFFF");
    EXPECT_TRUE(renderer.render(&facade, &later.container(), rects, nullptr));
    EXPECT_EQ(1u, facade.calls.size()) << "what came before the stop byte stays drawn";
}

}  // namespace

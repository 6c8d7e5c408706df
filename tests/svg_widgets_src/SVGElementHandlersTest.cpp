// The element handlers against a recording facade: colours and opacities, scaled numbers, point
// lists, path data (lines, closed and open filled paths, curves), images by name and transform,
// circles and ellipses through a scaling transform.
#include "svg_widgets_src/BinSVGRenderer.h"
#include "svg_widgets_src/ImageHandler.h"
#include "svg_widgets_src/MaskScaleTransform.h"
#include "svg_widgets_src/RectangleContainer.h"
#include "svg_widgets_src/ScaledIntegerConverter.h"
#include "svg_widgets_src/ShapeHandler.h"
#include "tests/svg_widgets_src/SVGTestSupport.h"

#include <gtest/gtest.h>

namespace {

using svgtest::LayoutBuilder;
using svgtest::RecordingFacade;

// Draws one layout with a fresh renderer and returns the calls.
std::vector<std::string> handlersDraw(LayoutBuilder& layout, const Transform* transform = nullptr, RecordingFacade* out = nullptr) {
    svgtest::NamedImages images({"menu_main_button.png", "logo.png"});
    BinSVGRenderer renderer(images);
    RecordingFacade facade;
    RectangleContainer rects;
    renderer.render(&facade, &layout.container(), rects, transform);
    // The facade dies with this function, so a caller that needs more than the call texts, such as
    // the point lists in lastPoints, passes out and gets the facade assigned before the return.
    if (out != nullptr) *out = facade;
    return facade.calls;
}

// The parser is given a transparency, so the expected alpha is 255 minus it: 26 gives 229. Texts
// that are not six hex digits fall in two groups: "none" and the short "#FFF" give four zeros,
// while "red" and "#GG0010" give black with alpha 255.
TEST(SVGElementHandlers, ColourTextsAndOpacities) {
    struct Case {
        const char* text;
        int transparency;
        rgba_drawing_colour expected;
    } cases[] = {
        {"#FF8000", 0, {255, 128, 0, 255}}, {"#ff8000", 26, {255, 128, 0, 229}}, {"none", 0, {0, 0, 0, 0}},
        {"#FFF", 0, {0, 0, 0, 0}},         {"red", 0, {0, 0, 0, 255}},         {"#GG0010", 0, {0, 0, 0, 255}},
    };
    for (const Case& c : cases) EXPECT_EQ(svgtest::svgColourText(c.expected), svgtest::svgColourText(ShapeHandler::rgbColourParser(c.text, c.transparency))) << c.text;
    // Opacity in tenths to transparency: 10 -> 0, 9 -> 26, 8 -> 51, 6 -> 102, 1 -> 230, 0 -> 255.
    const int opacities[6] = {10, 9, 8, 6, 1, 0};
    const int alphas[6] = {255, 229, 204, 153, 25, 0};
    for (int i = 0; i < 6; ++i) {
        LayoutBuilder b;
        b.line("", 0, 0, 1, 1, 1, opacities[i], "#FF8000");
        std::vector<std::string> calls = handlersDraw(b);
        ASSERT_EQ(1u, calls.size());
        EXPECT_EQ("line w1 (255,128,0," + std::to_string(alphas[i]) + ") (0,0) (1,1)", calls[0]) << opacities[i];
    }
}

TEST(SVGElementHandlers, ScaledNumbers) {
    const int rounding[][2] = {{25, 3}, {-25, -3}, {24, 2}, {0, 0}, {15, 2}, {-15, -2}, {14, 1}};
    for (const auto& r : rounding) EXPECT_EQ(r[1], ScaledIntegerConverter::scaledIntegerToInt(r[0])) << r[0];
    // Values are in tenths, and digits after the first decimal are cut, not rounded: 3.866 gives
    // 38. The sign survives a zero whole part, as in -0.5. A minus inside the text ends the
    // number, so 12-5 stops after 2 characters, but a second fraction is skipped along with the
    // number: 1.5.7 gives 15 and moves 5.
    struct Case {
        const char* text;
        int value;
        int moved;
    } cases[] = {{"60.1768", 601, 7}, {"-0.5", -5, 4}, {"abc", 0, 0}, {"3.866", 38, 5}, {"-3.107", -31, 6}, {"12-5", 120, 2}, {"1.5.7", 15, 5}, {"-", 0, 1}, {"+7", 70, 2}};
    for (const Case& c : cases) {
        int position = 0;
        EXPECT_EQ(c.value, ScaledIntegerConverter::parseScaledInteger(c.text, position)) << c.text;
        EXPECT_EQ(c.moved, position) << c.text;
    }
    // Starts where the first parse of this text stopped, at the minus, which is now the sign of
    // the next number. This is how a list without separators yields 120 and then -50.
    int position = 2;
    EXPECT_EQ(-50, ScaledIntegerConverter::parseScaledInteger("12-5", position));
    // The sign comes from the whole part and applies to the fraction too: -1 and 5 give -(10 + 5)
    // = -15, where a plain sum would give -5.
    EXPECT_EQ(-15, ScaledIntegerConverter::integerPartsToScaledInteger(-1, 5));
    EXPECT_EQ(15, ScaledIntegerConverter::integerPartsToScaledInteger(1, 5));
}

TEST(SVGElementHandlers, PointListsAndPaths) {
    // A run of segments is drawn once a later move or the end of the text is reached: two points
    // become a line, more become a polyline, or a polygon if closed, with the first point repeated
    // at the end. An open path with a fill takes two calls, the filled polygon first so that the
    // stroke lies on top. An arc, or a command without its numbers, drops the unfinished run but
    // not the runs before it.
    struct Case {
        const char* what;
        int kind;  // 5 polyline, 6 polygon, 7 path
        const char* stroke;
        const char* fill;
        const char* data;
        std::vector<std::string> calls;
    } cases[] = {
        {"points", 6, "#FFFFFF", "#000001", "10,20 30,40", {"polygon w1 (255,255,255,255) (0,0,1,255) [10,20 30,40]"}},
        {"points stop at a letter", 5, "#FFFFFF", "", "10,20 x 30,40", {"polyline w1 (255,255,255,255) [10,20]"}},
        {"no points", 6, "#FFFFFF", "", "", {}},
        {"rounded points", 5, "#FFFFFF", "", " 1.5,-1.5\t2.4 , 2.6", {"polyline w1 (255,255,255,255) [2,-2 2,3]"}},
        {"one line", 7, "#FFFFFF", "", "M10 10 L20 20", {"line w1 (255,255,255,255) (10,10) (20,20)"}},
        {"a move alone", 7, "#FFFFFF", "#FF0000", "M10 10", {}},
        {"closed and filled", 7, "", "#FF0000", "M0 0 L10 0 L10 10 Z", {"polygon w1 (0,0,0,0) (255,0,0,255) [0,0 10,0 10,10 0,0]"}},
        {"open and filled", 7, "#FFFFFF", "#FF0000", "M0 0 L10 0 L10 10",
         {"polygon w0 (255,0,0,255) (255,0,0,255) [0,0 10,0 10,10]", "polyline w1 (255,255,255,255) [0,0 10,0 10,10]"}},
        {"H and V closed", 7, "", "#FF0000", "M0 0 H10 V10 H0 Z", {"polygon w1 (0,0,0,0) (255,0,0,255) [0,0 10,0 10,10 0,10 0,0]"}},
        {"two points are not closed", 7, "#FFFFFF", "#FF0000", "M0 0 L10 10 Z", {"line w1 (255,255,255,255) (0,0) (10,10)"}},
        {"a stroked open path without fill", 7, "#FFFFFF", "none", "M0 0 L10 0 L10 10", {"polyline w1 (255,255,255,255) [0,0 10,0 10,10]"}},
        {"relative commands", 7, "#FFFFFF", "none", "m5 5 l10 0 v10 h-10", {"polyline w1 (255,255,255,255) [5,5 15,5 15,15 5,15]"}},
        {"an arc ends the element", 7, "#FFFFFF", "none", "M0 0 L10 0 L10 10 A5 5 0 0 1 0 0", {}},
        {"segments before a move stay", 7, "#FFFFFF", "none", "M0 0 L10 0 M20 20 L30 30 A1 1 0 0 1 0 0", {"line w1 (255,255,255,255) (0,0) (10,0)"}},
        {"a command without numbers", 7, "#FFFFFF", "none", "M0 0 L10 0 L", {}},
    };
    for (const Case& c : cases) {
        LayoutBuilder b;
        b.poly(c.kind, "", 1, 10, c.stroke, c.fill, c.data);
        EXPECT_EQ(c.calls, handlersDraw(b)) << c.what;
    }
}

TEST(SVGElementHandlers, CurvesAppendThirtyPointsEndingAtTheirEnd) {
    RecordingFacade facade;
    LayoutBuilder b;
    b.path("", 1, "#FFFFFF", "none", "M0 0 C0 10 10 10 10 0");
    handlersDraw(b, nullptr, &facade);
    ASSERT_EQ(1u, facade.lastPoints.size());
    const ArrayOfUIPointPtr& p = facade.lastPoints[0];
    ASSERT_EQ(31u, p.size()) << "the start and 30 curve points";
    EXPECT_EQ(IVRAPoint(0, 0), p.at(0));
    EXPECT_EQ(IVRAPoint(10, 0), p.at(30));
    // The middle point (i = 15): (0 + 3*225*15*0 + 3*15*225*100 + 3375*100) / 27000 = 50 tenths, y = 75 tenths -> (5, 8).
    EXPECT_EQ(IVRAPoint(5, 8), p.at(15));

    RecordingFacade smooth;
    LayoutBuilder s;
    // The second curve gives only its end, so its control point is the first one mirrored about
    // the joint: 2 * (10,0) - (5,10) = (15,-10). Halfway along it, at index 45, y is (0 + 2 * -10
    // + 0) / 4 = -5.
    s.path("", 1, "#FFFFFF", "none", "M0 0 Q5 10 10 0 T20 0");
    handlersDraw(s, nullptr, &smooth);
    ASSERT_EQ(1u, smooth.lastPoints.size());
    const ArrayOfUIPointPtr& q = smooth.lastPoints[0];
    ASSERT_EQ(61u, q.size());
    EXPECT_EQ(IVRAPoint(10, 0), q.at(30));
    EXPECT_EQ(IVRAPoint(20, 0), q.at(60));
    EXPECT_EQ(IVRAPoint(15, -5), q.at(45)) << "T reflects the control point (5, 10) about (10, 0)";
}

TEST(SVGElementHandlers, ImagesByNameAtTheirTransformPosition) {
    struct Case {
        const char* href;
        const char* transform;
        std::vector<std::string> calls;
    } cases[] = {
        {"../png/menu_main_button.png", "matrix(1 0 0 1 60.1768 -0.272)", {"image menu_main_button.png (60,0) unscaled tiling0"}},
        {"logo.png", "matrix(2 0 0 3 10 20)", {"image logo.png (10,20) unscaled tiling0"}},
        {"logo.png", "", {"image logo.png (0,0) unscaled tiling0"}},
        {"logo.png", "matrix(1 0 0 1 123456789012345 5)", {"image logo.png (0,0) unscaled tiling0"}},
        {"unknown.png", "matrix(1 0 0 1 1 1)", {}},
        {"", "matrix(1 0 0 1 1 1)", {}},
    };
    for (const Case& c : cases) {
        LayoutBuilder b;
        // The width and height of 99 appear in no expected call: the picture is drawn unscaled, at
        // the last two numbers of the matrix rounded to whole numbers. An overlong number there
        // gives (0,0), so the 5 after it is lost as well.
        b.image("", 99, 99, c.href, c.transform);
        EXPECT_EQ(c.calls, handlersDraw(b)) << c.href << " " << c.transform;
    }
    std::string longest = "../" + std::string(76, 'x');  // 79 characters
    svgtest::NamedImages images({std::string(76, 'x'), "y" + std::string(76, 'x')});
    BinSVGRenderer renderer(images);
    RectangleContainer rects;
    for (int extra = 0; extra < 2; ++extra) {
        LayoutBuilder b;
        // The second round slips a y in after "../", making 80 characters. The resulting name is
        // one of the registered images, so only the length of the href can keep it from being
        // drawn.
        b.image("", 1, 1, longest.substr(0, 3) + std::string(size_t(extra), 'y') + longest.substr(3), "");
        RecordingFacade f;
        renderer.render(&f, &b.container(), rects, nullptr);
        EXPECT_EQ(extra == 0 ? 1u : 0u, f.calls.size()) << "an href of 80 characters is not drawn";
    }
    ImageHandler::Matrix m = ImageHandler::parseTransform("matrix(2.5 0 0 -3.5 7 8)");
    EXPECT_EQ(3, m.horizontalScale);
    EXPECT_EQ(-4, m.verticalScale);
}

TEST(SVGElementHandlers, ShapesThroughAScalingTransform) {
    RectangleContainer masks;
    RectangleDescription mask;
    mask.name = "m";
    mask.rect = IVRARect(0, 0, 100, 50);
    masks.addRectangle(mask);
    MaskScaleTransform t;
    // Surface over mask gives factors of 250 / 100 = 2.5 across and 100 / 50 = 2 down, so (10,10)
    // lands on (25,20). The circle uses the factor across for its radius: 4 * 2.5 = 10, diameter
    // 20. The 3 x 3 rect becomes 7 x 6, with 7.5 cut to 7. Stroke widths are not scaled.
    t.setSurfaceUIRect(IVRARect(0, 0, 250, 100));
    // The transform is given the address, so masks has to outlive t. It is also separate from the
    // container that handlersDraw fills, so the walk cannot empty it.
    t.setMaskContainer(&masks);
    t.setMaskName("m");
    LayoutBuilder b;
    b.circle("", 10, 10, 4, 1, 10, "#FFFFFF", "#000000").ellipse("", 10, 10, 4, 3, 2, 10, "", "#FF0000").rect("", 10, 10, 3, 3, 1, 10, "", "#FF0000").line("", 0, 0, 10, 10, 3, 10, "#00FF00");
    std::vector<std::string> calls = handlersDraw(b, &t);
    std::vector<std::string> expected = {
        "circle w1 (255,255,255,255) (0,0,0,255) (25,20) d20",
        "ellipse w2 (0,0,0,0) (255,0,0,255) (25,20) r10,6",
        "rect w1 (0,0,0,0) (255,0,0,255) (25,20) 7x6",
        "line w3 (0,255,0,255) (0,0) (25,20)",
    };
    EXPECT_EQ(expected, calls);
}

}  // namespace

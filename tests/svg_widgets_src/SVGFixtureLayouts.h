// Fixture layouts of the SVG screen tests and benchmarks, authored in the 1280 x 720 space of the
// built-in layouts:
// - dialogLayout(): "background", "main_rectangle" (200, 100) 800 x 500, a framed panel, a title
//   bar, three triangles (filled black, filled red, outline only in green), a closed yellow path,
//   a cyan line, a magenta circle and the picture "badge.png" at (260, 320).
// - nineSlices(): a 60 x 60 frame in nine slices: masks "mTopL" ... "mBotR" with corners of 10,
//   each group "gTopL" ... "gBotR" one filled rect exactly over its mask, in its own colour.
// - threeSlices(): a 60 x 20 bar: masks "bar_mRowL", "bar_mRowM", "bar_mRowR" (10, 40, 10 wide)
//   with their groups.
#ifndef TESTS_SVG_WIDGETS_SRC_SVGFIXTURELAYOUTS_H
#define TESTS_SVG_WIDGETS_SRC_SVGFIXTURELAYOUTS_H

#include "svg_widgets_src/HorizontalMaskScaleTransform.h"
#include "svg_widgets_src/MaskPositioningTransform.h"
#include "svg_widgets_src/MaskScaleTransform.h"
#include "svg_widgets_src/RectangleContainer.h"
#include "svg_widgets_src/SVGRenderer.h"
#include "svg_widgets_src/VerticalMaskScaleTransform.h"
#include "tests/svg_widgets_src/SVGTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace svgtest {

struct Slice {
    const char* group;
    const char* mask;
    int x, y, width, height;
    const char* colour;  // RRGGBB
};

// The nine slices of the 60 x 60 frame.
inline const Slice* nineSliceTable() {
    static const Slice slices[9] = {
        {"gTopL", "mTopL", 0, 0, 10, 10, "FF0000"},  {"gTopM", "mTopM", 10, 0, 40, 10, "00FF00"},  {"gTopR", "mTopR", 50, 0, 10, 10, "0000FF"},
        {"gRowL", "mRowL", 0, 10, 10, 40, "FFFF00"}, {"gRowM", "mRowM", 10, 10, 40, 40, "202020"}, {"gRowR", "mRowR", 50, 10, 10, 40, "00FFFF"},
        {"gBotL", "mBotL", 0, 50, 10, 10, "FF00FF"}, {"gBotM", "mBotM", 10, 50, 40, 10, "808080"}, {"gBotR", "mBotR", 50, 50, 10, 10, "FF8000"},
    };
    return slices;
}

inline const Slice* threeSliceTable() {
    static const Slice slices[3] = {
        {"bar_gRowL", "bar_mRowL", 0, 0, 10, 20, "C00000"}, {"bar_gRowM", "bar_mRowM", 10, 0, 40, 20, "00C000"}, {"bar_gRowR", "bar_mRowR", 50, 0, 10, 20, "0000C0"},
    };
    return slices;
}

inline void slicedLayout(LayoutBuilder& b, const Slice* slices, int count) {
    for (int i = 0; i < count; ++i) b.rect(slices[i].mask, slices[i].x, slices[i].y, slices[i].width, slices[i].height, 0, 10, "", "none");
    for (int i = 0; i < count; ++i) {
        const Slice& s = slices[i];
        b.group(s.group).rect("", s.x, s.y, s.width, s.height, 0, 10, "", std::string("#") + s.colour).end();
    }
}

inline void nineSlices(LayoutBuilder& b) { slicedLayout(b, nineSliceTable(), 9); }
inline void threeSlices(LayoutBuilder& b) { slicedLayout(b, threeSliceTable(), 3); }

// Where a slice went.
struct SliceTarget {
    IVRARect rect;
    const Slice* slice;
};

// Draws a sliced layout over area: three columns (corner, stretched middle, corner) and three rows
// likewise, or one row of the area's height; each slice's group through a transform whose mask is
// the slice's rect: corners moved, edges stretched one way, the middle both ways.
inline std::vector<SliceTarget> drawSlices(SVGRenderer& renderer, DrawingFacade& facade, SVGContainer& layout, const Slice* slices, int rows,
                                           const IVRARect& area, int corner) {
    RectangleContainer masks, scratch;
    renderer.getNamedRectangles(&layout, masks, nullptr);
    int x = area.topLeft().x, y = area.topLeft().y, w = area.width(), h = area.height();
    int xs[3] = {x, x + corner, x + w - corner}, ws[3] = {corner, w - 2 * corner, corner};
    int ys[3] = {y, y + corner, y + h - corner}, hs[3] = {corner, h - 2 * corner, corner};
    if (rows == 1) ys[0] = y, hs[0] = h;
    std::vector<SliceTarget> targets;
    for (int i = 0; i < 3 * rows; ++i) {
        const Slice& s = slices[i];
        bool across = i % 3 == 1, down = rows == 3 && i / 3 == 1;
        std::unique_ptr<MaskTransform> t;
        if (across && down) t.reset(new MaskScaleTransform);
        else if (across) t.reset(new HorizontalMaskScaleTransform);
        else if (down) t.reset(new VerticalMaskScaleTransform);
        else t.reset(new MaskPositioningTransform);
        IVRARect target(IVRAPoint(xs[i % 3], ys[i / 3]), ws[i % 3], hs[i / 3]);
        t->setSurfaceUIRect(target);
        t->setMaskContainer(&masks);
        t->setMaskName(s.mask);
        renderer.renderGroup(&facade, &layout, s.group, scratch, t.get());
        targets.push_back(SliceTarget{target, &s});
    }
    return targets;
}

inline void dialogLayout(LayoutBuilder& b) {
    b.rect("background", 0, 0, 1280, 720, 0, 10, "", "none")
        .rect("main_rectangle", 200, 100, 800, 500, 0, 10, "", "none")
        .rect("dialogTitle", 220, 120, 760, 40, 0, 10, "", "#3050A0")
        .rect("", 204, 104, 792, 492, 4, 10, "#FFFFFF", "#202060")
        .rect("", 220, 120, 760, 40, 0, 10, "", "#3050A0")
        .polygon("", 2, "#FFFFFF", "#000000", "260,200 360,200 310,280")
        .polygon("", 2, "", "#FF0000", "400,200 500,200 450,280")
        .polygon("", 2, "#00FF00", "none", "540,200 640,200 590,280")
        .path("", 1, "", "#FFFF00", "M700 200 L800 200 L800 280 Z")
        .line("", 260, 300, 900, 300, 2, 10, "#00FFFF")
        .circle("", 860, 420, 40, 2, 10, "#FFFFFF", "#FF00FF")
        .image("", 24, 16, "../png/badge.png", "matrix(1 0 0 1 260 320)");
}

}  // namespace svgtest

#endif

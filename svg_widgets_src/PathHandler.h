// PathHandler: SVG path data (M, L, H, V, C, S, Q, T, Z and their relative forms) turned into
// lines, polylines and polygons. Coordinates are tenths; each curve is flattened into 30 points.
// Arcs, unknown characters and commands without numbers end the element, dropping the subpath
// being built. The current point, the last control point and the previous command carry over
// from one path element to the next (layouts start every path with an absolute M).
#ifndef SVG_WIDGETS_SRC_PATHHANDLER_H
#define SVG_WIDGETS_SRC_PATHHANDLER_H

#include "ivra/IVRAPoint.h"
#include "svg_widgets_src/SVGAttributeReader.h"
#include "svg_widgets_src/ShapeHandler.h"

#include <vector>

class PathHandler : public ShapeHandler {
public:
    PathHandler();
    bool handleSVGElement(DrawingFacade* facade, const SVGElementAccessor* element, const Transform& transform) override;

    // The curve step count and the constants derived from it.
    static void init();
    static int m_step;
    static int m_step_square;
    static int m_step_cube;
    static bool m_step_is_power_of_two;
    static int m_shift_cnt;

private:
    // Runs the command at the reader; false when it took no group of numbers.
    bool runCommand(char letter);
    void closePath();
    void appendCubic(const IVRAPoint& p1, const IVRAPoint& p2, const IVRAPoint& p3);
    void appendQuadratic(const IVRAPoint& p1, const IVRAPoint& p2);
    void drawCommands(DrawingFacade* facade, const SVGElementAccessor* element, const Transform& transform);

    SVGAttributeReader m_reader;
    IVRAPoint m_current;
    IVRAPoint m_lastControl;
    char m_previous;
    std::vector<IVRAPoint> m_points;
};

#endif

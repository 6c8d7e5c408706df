/*
 * Draws rectangles and application-driven line art, and handles their line and fill attributes.
 * The current colours and width are turned into a pen by setPen, so a change to them reaches the
 * drawing only after that call. Rectangle repaints its whole shape whenever it draws;
 * DynamicLineArt issues separate drawing commands, and DynamicLineArtSurface paints such commands
 * at once into its own context, which execute later merges into the target. Values for the drawing
 * commands are resolved in the calling group and scaled to the display; lines and polygons are
 * then cut to a margin around the canvas.
 */
#include "mheg/engine/LineArt.h"

#include "hal/AnySurface.h"
#include "hal/LineCommand.h"
#include "hal/PolygonCommand.h"
#include "hal/RectCommand.h"
#include "hal/SectorShape.h"
#include "mheg/engine/Group.h"
#include "mheg/engine/MhegAlloc.h"
#include "mheg/engine/MhegEngineServices.h"
#include "mheg/engine/MhegGenericValues.h"
#include "mheg/engine/Variables.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

const hal::AnyColourAPI* colourAPI() { return mheg::displayResources().getColourAPI(); }

zaze::ColourData transparent() {
    const hal::AnyColourAPI* colours = colourAPI();
    return colours != nullptr ? colours->getTransparentColour() : zaze::ColourData();
}

// The scaled centre of a shape from its scaled corner and half size (both from the broadcast): at
// most the largest integer.
int centre(int corner, int half) { return int(std::min<long long>(INT_MAX, (long long)corner + half)); }

// Points from the broadcast may lie anywhere on the integer line, and lines are drawn by walking
// each of their points: what lies far outside the canvas is cut at this margin around it (what
// lies inside the margin is drawn as it is).
constexpr double kLineMargin = 65536;

// The limits are doubles, so adding the margin to a canvas size cannot overflow an int. A canvas
// 720 wide allows x from -65536 to 66256.
struct Margin {
    Margin(int width, int height) : highX(width + kLineMargin), highY(height + kLineMargin) {}
    bool within(const UPoint& p) const { return p.x >= low && p.x <= highX && p.y >= low && p.y <= highY; }
    const double low = -kLineMargin, highX, highY;
};

// Rounds to the nearest integer. The callers pass points already cut to the margin, which keeps
// the values small enough to convert.
UPoint rounded(double x, double y) { return UPoint(int(std::lround(x)), int(std::lround(y))); }

}  // namespace

namespace mheg {

// Liang-Barsky clipping: the line is from + t * (to - from), and each side of the margin narrows
// the range t0 to t1. With a canvas 100 wide, a line from (0,0) to (131272,0) meets the right
// limit 65636 at t = 0.5, so its end becomes (65636,0). False means that no part lies inside the
// margin, and both points are then left unchanged.
bool cutLineToMargin(UPoint& from, UPoint& to, int width, int height) {
    const Margin margin(width, height);
    if (margin.within(from) && margin.within(to)) return true;
    // The differences are taken in double, because two ints from opposite ends of the range would
    // overflow when subtracted.
    const double x0 = from.x, y0 = from.y, dx = double(to.x) - x0, dy = double(to.y) - y0;
    const double p[4] = {-dx, dx, -dy, dy}, q[4] = {x0 - margin.low, margin.highX - x0, y0 - margin.low, margin.highY - y0};
    double t0 = 0, t1 = 1;
    for (int i = 0; i < 4; ++i) {
        // The line runs parallel to this side: it is either wholly beyond it or not limited by it.
        // This also keeps the division below away from zero.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative p means the line enters across this side and can raise t0; a positive one
        // means it leaves and can lower t1. Entering after it has left means it misses the margin.
        if (p[i] < 0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
    }
    from = rounded(x0 + t0 * dx, y0 + t0 * dy);
    to = rounded(x0 + t1 * dx, y0 + t1 * dy);
    return true;
}

// A polyline that leaves the margin and comes back is split into separate runs, so that no stroke
// joins the place where it left to the place where it returned. An empty list gives no runs, and a
// lone point is kept when it lies inside.
std::vector<std::vector<UPoint>> cutPolylineToMargin(const std::vector<UPoint>& points, int width, int height) {
    std::vector<std::vector<UPoint>> runs;
    const Margin margin(width, height);
    if (points.size() == 1) {
        if (margin.within(points[0])) runs.push_back(points);
        return runs;
    }
    // While this is false the test below starts a new run without looking at runs.back(), which
    // matters as long as runs is empty.
    bool joined = false;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        UPoint from = points[i], to = points[i + 1];
        if (!cutLineToMargin(from, to, width, height)) {
            joined = false;
            continue;
        }
        // A segment that begins where the last one ended, uncut, continues its run.
        if (!joined || from != runs.back().back()) runs.push_back({from});
        runs.back().push_back(to);
        // An end that was moved by the cut is not the next segment's start, so the run stops
        // there.
        joined = to == points[i + 1];
    }
    return runs;
}

// Sutherland-Hodgman clipping. Unlike a polyline the result stays one closed shape; edges it gains
// along the margin lie far off the canvas. It is empty when nothing of the polygon is left inside,
// and a polygon wholly inside is returned as it came, without rounding.
std::vector<UPoint> cutPolygonToMargin(const std::vector<UPoint>& points, int width, int height) {
    const Margin margin(width, height);
    if (std::all_of(points.begin(), points.end(), [&](const UPoint& p) { return margin.within(p); })) return points;
    // The polygon clipped against each side of the margin in turn: inside the margin (and so on the
    // canvas) it covers what the whole polygon covers.
    struct Point {
        double x, y;
    };
    // Corners stay in double through all four passes and are rounded once at the end, so that
    // rounding errors do not add up from side to side.
    std::vector<Point> shape;
    shape.reserve(points.size());
    for (const UPoint& p : points) shape.push_back({double(p.x), double(p.y)});
    for (int side = 0; side < 4 && !shape.empty(); ++side) {
        auto inside = [&](const Point& p) {
            switch (side) {
                case 0: return p.x >= margin.low;
                case 1: return p.x <= margin.highX;
                case 2: return p.y >= margin.low;
                default: return p.y <= margin.highY;
            }
        };
        // Called only for two points on opposite sides of the edge, so the divisor cannot be zero.
        // The coordinate across the edge is set to the edge itself rather than computed.
        auto crossing = [&](const Point& a, const Point& b) {
            const bool vertical = side < 2;
            const double edge = side == 0 || side == 2 ? margin.low : side == 1 ? margin.highX : margin.highY;
            const double t = vertical ? (edge - a.x) / (b.x - a.x) : (edge - a.y) / (b.y - a.y);
            return vertical ? Point{edge, a.y + t * (b.y - a.y)} : Point{a.x + t * (b.x - a.x), edge};
        };
        std::vector<Point> out;
        out.reserve(shape.size() + 4);
        for (size_t i = 0; i < shape.size(); ++i) {
            const Point& current = shape[i];
            // For the first point this wraps round to the last, so the closing edge is clipped
            // like the others.
            const Point& previous = shape[(i + shape.size() - 1) % shape.size()];
            // Coming in adds the crossing and then the point, staying in adds the point, and going
            // out adds the crossing alone. This keeps the corners in drawing order.
            if (inside(current)) {
                if (!inside(previous)) out.push_back(crossing(previous, current));
                out.push_back(current);
            } else if (inside(previous)) {
                out.push_back(crossing(previous, current));
            }
        }
        shape.swap(out);
    }
    std::vector<UPoint> cut;
    cut.reserve(shape.size());
    for (const Point& p : shape) cut.push_back(rounded(p.x, p.y));
    return cut;
}

}  // namespace mheg

namespace {

zaze::ColourData opaqueBlack() {
    const hal::AnyColourAPI* colours = colourAPI();
    return colours != nullptr ? colours->fromDirectColour(zaze::Colour(255, 0, 0, 0)) : zaze::ColourData();
}

}  // namespace

LineArt::LineArt(unsigned char classCode, Group* group)
    : Visible(classCode, group), m_pen(zaze::ColourData(), zaze::ColourData(), 1, true, 1) {}

// Optional fields count only when their bit in d.m is set; an absent content or position is passed
// on as null. The attributes are kept twice, as the original and as the current value, since
// prepare and the canvas clear go back to the original colours.
void LineArt::initialize(const LineArtClass& d) {
    setDefinition(&d);
    setAttributes(d.initially_active != 0, d.shared != 0, d.content_hook,
                  (d.m & LineArtClass::m_original_content) ? &d.original_content : nullptr);
    setOriginals(&d.original_box_size, (d.m & LineArtClass::m_original_position) ? &d.original_position : nullptr);
    m_bordered = d.bordered_bounding_box != 0;
    m_originalLineWidth = m_lineWidth = int(d.original_line_width);
    m_originalLineStyle = m_lineStyle = int(d.original_line_style);
    const hal::AnyColourAPI* colours = colourAPI();
    // The default is set before the definition is read, so a colour that is absent or cannot be
    // resolved leaves the fill transparent. The line falls back to opaqueBlack() in the same way.
    m_originalFill = transparent();
    if (colours != nullptr && (d.m & LineArtClass::m_original_ref_fill_colour)) {
        zaze::ColourData value;
        if (GetColourIndex(*colours, d.original_ref_fill_colour, value)) m_originalFill = value;
    }
    m_originalLine = opaqueBlack();
    if (colours != nullptr && (d.m & LineArtClass::m_original_ref_line_colour)) {
        zaze::ColourData value;
        if (GetColourIndex(*colours, d.original_ref_line_colour, value)) m_originalLine = value;
    }
    m_fillColour = m_originalFill;
    m_lineColour = m_originalLine;
}

// Does nothing without a surface, so attributes changed before there is one reach the pen at a
// later call, such as the one in prepare.
void LineArt::setPen() {
    if (m_surface == nullptr) return;
    m_pen = hal::Pen(m_lineColour, m_fillColour, static_cast<unsigned char>(mheg::displayResources().scalePenWidth(m_lineWidth)), true,
                     m_lineStyle);
}

bool LineArt::prepare(PrepareReason reason) {
    if (!Visible::prepare(reason)) return false;
    // Preparing undoes run-time colour changes but leaves the line width as last set. Only the pen
    // made after this carries the restored colours, hence the order.
    m_lineColour = m_originalLine;
    m_fillColour = m_originalFill;
    if (m_surface != nullptr) {
        setPen();
        m_surface->clear();
    }
    return true;
}

// The value is resolved into a local first, so one that cannot be resolved or lies outside 0 to
// 255 leaves the old width in force.
bool LineArt::SetLineWidth(GenericInteger width) {
    int value = 0;
    if (!isAvailable() || !cvtInteger(callingGroup(), value, width) || value < 0 || value > 255) return false;
    m_lineWidth = value;
    setPen();
    draw();
    return true;
}

bool LineArt::SetLineStyle(GenericInteger) { return isAvailable(); }

// On failure the line colour and the pen stay as they were.
bool LineArt::SetLineColour(const NewColour* colour) {
    const hal::AnyColourAPI* colours = colourAPI();
    zaze::ColourData value;
    if (!isAvailable() || colour == nullptr || colours == nullptr || !GetNewColourIndex(*colours, callingGroup(), *colour, value))
        return false;
    m_lineColour = value;
    setPen();
    draw();
    return true;
}

// Answers true on every path, even when the request is ignored. No colour present means a
// transparent fill, while one that is present but null or unresolvable keeps the current fill.
bool LineArt::SetFillColour(bool present, const NewColour* colour) {
    const hal::AnyColourAPI* colours = colourAPI();
    if (!isAvailable() || colours == nullptr) return true;
    if (present) {
        zaze::ColourData value;
        if (colour == nullptr || !GetNewColourIndex(*colours, callingGroup(), *colour, value)) return true;
        m_fillColour = value;
    } else {
        m_fillColour = colours->getTransparentColour();
    }
    setPen();
    draw();
    return true;
}

// ---- Rectangle ----

Rectangle* Rectangle::create(LineArtClass* definition, Group* group) {
    if (definition == nullptr || group == nullptr || !group->validateNewIngredient(&definition->object_identifier)) return nullptr;
    Rectangle* rectangle = numbered(new (mheg_alloc) Rectangle(group), &definition->object_identifier);
    // Numbering can end in null, so the definition is applied only to an object that came through
    // it.
    if (rectangle != nullptr) rectangle->initialize(*definition);
    return rectangle;
}

// The copy is set up from the definition, so colours or a width changed at run time do not carry
// over to it.
Root* Rectangle::clone() {
    const LineArtClass* definition = static_cast<const LineArtClass*>(this->definition());
    Group* group = getGroup();
    if (definition == nullptr || group == nullptr) return nullptr;
    Rectangle* copy = numberedClone(new (mheg_alloc) Rectangle(group));
    if (copy != nullptr) copy->initialize(*definition);
    return copy;
}

// Root::activate is called directly and decides whether to go on. The shape is then painted before
// Visible::activate runs, so the surface already holds it at that point.
bool Rectangle::activate(bool flag) {
    if (!Root::activate(flag)) return false;
    draw();
    return Visible::activate(flag);
}

void Rectangle::draw() {
    if (m_surface == nullptr) return;
    MHEGDisplayResources& display = mheg::displayResources();
    m_surface->clear();
    setPen();
    // The box starts at 0,0 because drawing is relative to the surface. The position is used to
    // scale the size and does not move the box.
    URect box(UPoint(0, 0), USize(display.scaleWidth(m_x, m_width), display.scaleHeight(m_y, m_height)));
    hal::RectCommand::drawRect(*m_surface, m_pen, box);
}

std::string LineArt::colours() const {
    // Two values of 8 digits and the longest int make a text of 45 characters, well within the
    // buffer.
    char line[80];
    std::snprintf(line, sizeof line, "line %08x fill %08x width %d", m_lineColour.value(), m_fillColour.value(), m_lineWidth);
    return line;
}

// ---- DynamicLineArtSurface ----

DynamicLineArtSurface::DynamicLineArtSurface(hal::AnySurface* surface, hal::AnyDrawContext* context, const hal::Pen& pen, int border)
    : m_surface(surface), m_context(context), m_pen(pen), m_border(border) {
    URect bounds = m_surface->getBounds();
    setClip(bounds.Width(), bounds.Height());
}

// The surface and the context handed to the constructor belong to this object, so nobody else may
// delete them.
DynamicLineArtSurface::~DynamicLineArtSurface() {
    delete m_surface;
    delete m_context;
}

// Keeps drawing commands off the border: a canvas of 100 by 60 with border 2 is clipped to (2,2)
// to (98,58).
void DynamicLineArtSurface::setClip(int width, int height) {
    m_clip = URect(UPoint(0, 0), USize(width, height));
    if (m_border > 0) m_clip = URect(UPoint(m_border, m_border), UPoint(width - m_border, height - m_border));
}

// Takes over a command that is not null, runs it at once and deletes it, so the caller must not
// touch it afterwards. Commands are not kept for replay; what they painted lives in the context
// alone.
bool DynamicLineArtSurface::addCommand(hal::DrawCommand* command) {
    if (command == nullptr) return false;
    URect bounds = m_surface->getBounds();
    URect box(UPoint(0, 0), bounds.Size());
    if (m_context->lockOsd()) {
        command->execute(*m_context, box, m_clip);
        m_context->unlockOsd(box);
    }
    URect changed = command->getBounds();
    // The command's bounds count from the surface's own corner and are moved to where the surface
    // lies. For a surface at (100,50), a change at (10,10) is reported at (110,60).
    changed.Offset(bounds.TopLeft());
    m_surface->notifyDirtyRegion(changed);
    delete command;
    return true;
}

void DynamicLineArtSurface::clear() {
    URect bounds = m_surface->getBounds();
    URect box(UPoint(0, 0), bounds.Size());
    // The pen takes the border as its width, not the current line width, so clearing repaints the
    // bounding box together with the fill.
    hal::Pen pen(m_pen.lineColour(), m_pen.fillColour(), static_cast<unsigned char>(m_border), m_pen.isFilled(), m_pen.getLineStyle());
    hal::RectCommand paint(pen, box);
    if (m_context->lockOsd()) {
        // Clipped to the whole box, because m_clip would cut the border away.
        paint.execute(*m_context, box, box);
        m_context->unlockOsd(box);
    }
    m_surface->notifyDirtyRegion(bounds);
}

// Surface, clip and context have to agree on the size: the drawing box is taken from the surface,
// while the pixels are in the context.
void DynamicLineArtSurface::resize(int width, int height) {
    m_surface->resize(width, height);
    setClip(width, height);
    if (m_context->lockOsd()) {
        m_context->resize(width, height);
        m_context->unlockOsd(URect(UPoint(0, 0), USize(width, height)));
    }
}

void DynamicLineArtSurface::execute(hal::AnyDrawContext& context, const URect& area) {
    if (area.IsEmpty() || !isEnabled()) return;
    URect bounds = m_surface->getBounds();
    URect part = bounds;
    // Only the overlap of the surface with the requested area is merged, and nothing when they do
    // not meet.
    part.IntersectWith(area);
    if (part.IsEmpty()) return;
    context.mergeWithDrawContext(*m_context, bounds, part);
}

// ---- DynamicLineArt ----

DynamicLineArt* DynamicLineArt::create(LineArtClass* definition, Group* group) {
    if (definition == nullptr || group == nullptr || !group->validateNewIngredient(&definition->object_identifier)) return nullptr;
    DynamicLineArt* canvas = numbered(new (mheg_alloc) DynamicLineArt(group), &definition->object_identifier);
    if (canvas != nullptr) canvas->initialize(*definition);
    return canvas;
}

Root* DynamicLineArt::clone() {
    const LineArtClass* definition = static_cast<const LineArtClass*>(this->definition());
    if (definition == nullptr || getGroup() == nullptr) return nullptr;
    DynamicLineArt* copy = numberedClone(new (mheg_alloc) DynamicLineArt(getGroup()));
    if (copy != nullptr) copy->initialize(*definition);
    return copy;
}

hal::AnySurface* DynamicLineArt::doCreateSurface() {
    // A canvas without a bounding box asks for border 0; otherwise the border gets the line width
    // in force at creation.
    return mheg::displayResources().createDynamicLineArtSurface(m_pen, m_x, m_y, m_width, m_height, m_bordered ? m_lineWidth : 0);
}

// Stops at the first value that does not resolve, leaving the rest of out unset, so callers must
// give up on false.
bool DynamicLineArt::integers(const GenericInteger* values, int count, int* out) {
    for (int i = 0; i < count; ++i) {
        if (!cvtInteger(callingGroup(), out[i], values[i])) return false;
    }
    return true;
}

bool DynamicLineArt::clear() {
    if (!canDraw()) return false;
    // The pen carries the original colours while the surface clears, and the saved one is put back
    // afterwards.
    const hal::Pen before = m_pen;
    m_lineColour = m_originalLine;
    m_fillColour = m_originalFill;
    setPen();
    m_surface->clear();
    m_pen = before;
    return true;
}

bool DynamicLineArt::drawLine(const DrawLine& line) {
    int v[4];
    if (!canDraw() || !integers(line.value, 4, v)) return false;
    MHEGDisplayResources& d = mheg::displayResources();
    UPoint from(d.scaleX(v[0]), d.scaleY(v[1])), to(d.scaleX(v[2]), d.scaleY(v[3]));
    const URect bounds = m_surface->getBounds();
    // A line wholly beyond the margin has nothing to show and counts as drawn.
    if (!mheg::cutLineToMargin(from, to, bounds.Width(), bounds.Height())) return true;
    return hal::LineCommand::drawLine(*m_surface, m_pen, from, to);
}

// The four values are two corners, not a corner and a size as for an oval: 10, 20, 50, 60 runs
// from (10,20) to (50,60) before scaling.
bool DynamicLineArt::drawRectangle(const DrawRectangle& rectangle) {
    int v[4];
    if (!canDraw() || !integers(rectangle.value, 4, v)) return false;
    MHEGDisplayResources& d = mheg::displayResources();
    return hal::RectCommand::drawRect(*m_surface, m_pen,
                                      URect(UPoint(d.scaleX(v[0]), d.scaleY(v[1])), UPoint(d.scaleX(v[2]), d.scaleY(v[3]))));
}

bool DynamicLineArt::drawOval(const DrawOval& oval) {
    int v[4];
    if (!canDraw() || !integers(oval.value, 4, v)) return false;
    // The values are the corner x and y, then width and height; an empty or negative size is
    // refused before scaling. At a scale of one to one, x 10 with width 40 puts the centre at 30.
    if (v[2] <= 0 || v[3] <= 0) return false;
    MHEGDisplayResources& d = mheg::displayResources();
    return hal::drawSectorShape(*m_surface, m_pen, centre(d.scaleX(v[0]), d.scaleWidth(v[0], v[2] / 2)),
                                centre(d.scaleY(v[1]), d.scaleHeight(v[1], v[3] / 2)), d.scaleWidth(v[0], v[2]), d.scaleHeight(v[1], v[3]), 0,
                                23040, true);
}

bool DynamicLineArt::drawArc(const DrawArc& arc, bool sector) {
    int v[6];
    if (!canDraw() || !integers(arc.value, 6, v)) return false;
    // The start is known not to be negative by the time the last test runs, so INT_MAX - v[4]
    // cannot overflow, and the sum of start and extent below fits an int.
    if (v[5] <= 0 || v[4] < 0 || v[2] <= 0 || v[3] <= 0 || v[5] > INT_MAX - v[4]) return false;
    MHEGDisplayResources& d = mheg::displayResources();
    // The end is scaled as an angle of its own and the extent is taken as the difference. An arc
    // at 10 with extent 20 and another starting at 30 thus both scale 30 and meet without a
    // rounding gap.
    const int start = d.scaleAngle(v[4]), end = d.scaleAngle(v[4] + v[5]);
    return hal::drawSectorShape(*m_surface, m_pen, centre(d.scaleX(v[0]), d.scaleWidth(v[0], v[2] / 2)),
                                centre(d.scaleY(v[1]), d.scaleHeight(v[1], v[3] / 2)), d.scaleWidth(v[0], v[2]),
                                d.scaleHeight(v[1], v[3]), static_cast<unsigned short>(start), static_cast<unsigned short>(end - start),
                                sector);
}

bool DynamicLineArt::drawPoly(const DrawPolyline_pointlist& points, bool closed) {
    if (!canDraw() || points.n < 1 || points.elem == nullptr) return false;
    MHEGDisplayResources& d = mheg::displayResources();
    std::vector<UPoint> scaled;
    scaled.reserve(points.n);
    for (ASN1UINT i = 0; i < points.n; ++i) {
        int x = 0, y = 0;
        // Every point is resolved before drawing starts, so one bad point fails the call with the
        // canvas untouched.
        if (!cvtInteger(callingGroup(), x, points.elem[i].x) || !cvtInteger(callingGroup(), y, points.elem[i].y)) return false;
        scaled.push_back(UPoint(d.scaleX(x), d.scaleY(y)));
    }
    const URect bounds = m_surface->getBounds();
    if (closed) {
        const std::vector<UPoint> cut = mheg::cutPolygonToMargin(scaled, bounds.Width(), bounds.Height());
        // A polygon with nothing left after the cut is a success that paints nothing.
        return cut.empty() || hal::PolygonCommand::drawPolygon(*m_surface, m_pen, cut.data(), int(cut.size()), true);
    }
    bool drawn = true;
    // The draw call stands before && so that the remaining runs are still drawn after one has
    // failed; the result is true only if every run succeeded.
    for (const std::vector<UPoint>& run : mheg::cutPolylineToMargin(scaled, bounds.Width(), bounds.Height()))
        drawn = hal::PolygonCommand::drawPolygon(*m_surface, m_pen, run.data(), int(run.size()), false) && drawn;
    return drawn;
}

// A size change wipes the canvas: what earlier commands drew is not repeated. A failed check or
// resize returns before the clearing.
bool DynamicLineArt::SetBoxSize(GenericInteger* width, GenericInteger* height) {
    if (!ValidateSetBoxSize(width, height) || !ResizeSurface()) return false;
    setPen();
    clear();
    return true;
}

bool DynamicLineArt::GetLineWidth(ObjectReference* result) {
    // Reports the width as it was set, not the scaled pen width.
    return isAvailable() && writeIntegerResult(callingGroup(), result, m_lineWidth);
}

bool DynamicLineArt::GetLineStyle(ObjectReference* result) {
    return isAvailable() && writeIntegerResult(callingGroup(), result, m_lineStyle);
}

// The type of the variable picks the form of the result: an integer gets the palette index, an
// octet string gets four bytes, and other types are refused.
bool DynamicLineArt::writeColour(ObjectReference* result, const zaze::ColourData& colour) {
    Group* group = callingGroup();
    Root* variable = group != nullptr && result != nullptr ? group->findObject(result) : nullptr;
    const hal::AnyColourAPI* colours = colourAPI();
    if (!isAvailable() || variable == nullptr || !variable->isAvailable() || colours == nullptr) return false;
    if (variable->GetType() == kIntegerVariable) return writeIntegerResult(group, result, colours->toCLUT8(colour));
    if (variable->GetType() == kOctetStringVariable) {
        zaze::Colour direct = colours->toDirectColour(colour);
        // The last byte is transparency, the reverse of alpha: opaque red with alpha 255 is
        // written as 255, 0, 0, 0.
        const char bytes[4] = {char(direct.red), char(direct.green), char(direct.blue), char(255 - direct.alpha)};
        // The length is given explicitly because zero is an ordinary byte value here and must not
        // end the text.
        static_cast<OctetStringVariable*>(variable)->setText(bytes, 4);
        return true;
    }
    return false;
}

bool DynamicLineArt::GetLineColour(ObjectReference* result) { return writeColour(result, m_lineColour); }

bool DynamicLineArt::GetFillColour(ObjectReference* result) { return writeColour(result, m_fillColour); }

// LineArt: the visible with line width, line style, line colour and fill colour (each with its
// original from the class) and the pen built from them; it draws nothing itself. Rectangle (class
// code 25): one rectangle over the whole box in those attributes. DynamicLineArt (class code 24):
// a canvas the application draws lines, ovals, arcs, sectors, polygons and rectangles into, kept
// in an off-screen buffer (DynamicLineArtSurface) until cleared. Engine thread only.
#ifndef MHEG_ENGINE_LINEART_H
#define MHEG_ENGINE_LINEART_H

#include "hal/AnyDrawContext.h"
#include "hal/AnySurface.h"
#include "hal/Pen.h"
#include "mheg/engine/Visible.h"

#include <vector>

class LineArt : public Visible {
public:
    LineArt(unsigned char classCode, Group* group);

    virtual void initialize(const LineArtClass& definition);
    bool prepare(PrepareReason reason) override;
    bool SetFillColour(bool present, const NewColour* colour) override;
    bool SetLineColour(const NewColour* colour) override;
    bool SetLineStyle(GenericInteger style) override;
    bool SetLineWidth(GenericInteger width) override;

    int lineWidth() const { return m_lineWidth; }
    int lineStyle() const { return m_lineStyle; }
    unsigned lineColour() const { return m_lineColour.value(); }
    unsigned fillColour() const { return m_fillColour.value(); }
    bool bordered() const { return m_bordered; }
    const hal::Pen& pen() const { return m_pen; }
    const char* className() const override { return "LineArt"; }
    std::string colours() const override;

protected:
    void setPen();

    bool m_bordered = true;
    int m_originalLineWidth = 1, m_originalLineStyle = 1;
    int m_lineWidth = 1, m_lineStyle = 1;
    zaze::ColourData m_originalFill, m_originalLine, m_fillColour, m_lineColour;
    hal::Pen m_pen;
};

class Rectangle : public LineArt {
public:
    static Rectangle* create(LineArtClass* definition, Group* group);
    Root* clone() override;
    bool activate(bool flag) override;
    void draw() override;
    const char* className() const override { return "Rectangle"; }

private:
    explicit Rectangle(Group* group) : LineArt(kRectangle, group) {}
};

// The canvas's surface: drawing commands run at once into the off-screen context (inside the
// border) and are discarded; composition merges the buffer into the screen.
class DynamicLineArtSurface : public hal::AnySurface {
public:
    // Takes the surface and the context.
    DynamicLineArtSurface(hal::AnySurface* surface, hal::AnyDrawContext* context, const hal::Pen& pen, int border);
    ~DynamicLineArtSurface() override;

    void enable(bool on) override { m_surface->enable(on); }
    bool isEnabled() const override { return m_surface->isEnabled(); }
    // Paints the whole box in the owner's fill, the border in its line colour.
    void clear() override;
    void move(const UPoint& topLeft) override { m_surface->move(topLeft); }
    void resize(int width, int height) override;
    URect getBounds() const override { return m_surface->getBounds(); }
    // Runs the command into the buffer and deletes it; true.
    bool addCommand(hal::DrawCommand* command) override;
    void execute(hal::AnyDrawContext& context, const URect& area) override;
    hal::AnySurface* next() const override { return m_surface->next(); }
    void insert(hal::AnySurface* surface) override { m_surface->insert(surface); }
    bool hasVisibleContent() const override { return m_surface->hasVisibleContent(); }
    void notifyDirtyRegion(const URect& rect) override { m_surface->notifyDirtyRegion(rect); }
    const URect& clip() const { return m_clip; }
    // The surface the renderer's order holds.
    hal::AnySurface* wrapped() const { return m_surface; }

private:
    void setClip(int width, int height);

    hal::AnySurface* m_surface;
    hal::AnyDrawContext* m_context;
    const hal::Pen& m_pen;
    URect m_clip;
    int m_border;
};

class DynamicLineArt : public LineArt {
public:
    static DynamicLineArt* create(LineArtClass* definition, Group* group);
    Root* clone() override;
    const char* className() const override { return "DynamicLineArt"; }

    bool clear() override;
    bool drawArc(const DrawArc& arc, bool sector) override;
    bool drawLine(const DrawLine& line) override;
    bool drawOval(const DrawOval& oval) override;
    bool drawPoly(const DrawPolyline_pointlist& points, bool closed) override;
    bool drawRectangle(const DrawRectangle& rectangle) override;
    bool GetFillColour(ObjectReference* result) override;
    bool GetLineColour(ObjectReference* result) override;
    bool GetLineStyle(ObjectReference* result) override;
    bool GetLineWidth(ObjectReference* result) override;
    bool SetBoxSize(GenericInteger* width, GenericInteger* height) override;
    hal::AnySurface* doCreateSurface() override;
    bool resizeSupportedOnSetPosition() const override { return false; }

private:
    explicit DynamicLineArt(Group* group) : LineArt(kDynamicLineArt, group) {}
    // The four integers resolved; false when one does not.
    bool integers(const GenericInteger* values, int count, int* out);
    bool canDraw() const { return isAvailable() && m_surface != nullptr; }
    bool writeColour(ObjectReference* result, const zaze::ColourData& colour);
};

namespace mheg {
// A canvas's shapes cut at a margin of 65536 pixels around a canvas of that size, so that drawing
// them never walks far outside it; what lies within the margin is kept as it is.
// The line's part within the margin (false when no part is).
bool cutLineToMargin(UPoint& from, UPoint& to, int width, int height);
// The polyline's parts within the margin, each a run of connected points.
std::vector<std::vector<UPoint>> cutPolylineToMargin(const std::vector<UPoint>& points, int width, int height);
// The closed polygon clipped to the margin (empty when nothing of it is within).
std::vector<UPoint> cutPolygonToMargin(const std::vector<UPoint>& points, int width, int height);
}  // namespace mheg

#endif

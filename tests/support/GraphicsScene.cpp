/*
 * Builds a fixed picture of overlapping surfaces and draw commands on a renderer and records what
 * a capture of the screen may show. build() stacks the surfaces from bottom to top, and each
 * command that add() puts on one also leaves, through allow(), the screen rectangle in which its
 * opaque colours may appear. Sample points and the parts of the video area left uncovered are
 * noted once the surfaces exist. writeManifest() then turns these lists into text, so build() has
 * to have succeeded before it is called.
 */
#include "tests/support/GraphicsScene.h"

#include "hal/ArcCommand.h"
#include "hal/BevelledRectCommand.h"
#include "hal/BevelledRoundedRectCommand.h"
#include "hal/BorderedCircleCommand.h"
#include "hal/EllipseCommand.h"
#include "hal/LineCommand.h"
#include "hal/PlainCircleCommand.h"
#include "hal/PolygonCommand.h"
#include "hal/RectCommand.h"
#include "hal/RectDropShadowCommand.h"
#include "hal/RoundedDropShadowCommand.h"
#include "hal/RoundedRectCommand.h"
#include "hal/SectorCommand.h"

#include <cstdio>
#include <utility>

namespace {

// Alpha is the first argument of zaze::Colour, so these colours are fully opaque, which allow()
// requires before it records a region.
zaze::Colour rgb(uint8_t r, uint8_t g, uint8_t b) { return zaze::Colour(255, r, g, b); }

const zaze::Colour kPanel = rgb(40, 44, 52);
const zaze::Colour kRectFill = rgb(200, 60, 60), kRectLine = rgb(250, 220, 90);
const zaze::Colour kRoundFill = rgb(60, 160, 90), kRoundLine = rgb(230, 230, 240);
const zaze::Colour kRoundPlain = rgb(90, 90, 200);
const zaze::Colour kBevelGrey = rgb(128, 128, 128), kBevelFill = rgb(70, 110, 150);
const zaze::Colour kSunkenLine = rgb(160, 80, 160), kSunkenFill = rgb(20, 90, 60);
const zaze::Colour kBevelRoundLine = rgb(90, 170, 200), kBevelRoundFill = rgb(30, 60, 90);
// The one translucent colour of the palette. allow() would drop it, so the shadow commands are
// registered with the result of blendedOver() instead.
const zaze::Colour kShadow(128, 0, 0, 0);
const zaze::Colour kShadowedRect = rgb(220, 220, 220), kInnerBase = rgb(200, 200, 120), kRoundShadowed = rgb(120, 200, 220);
// One colour for each line width from 1 to 4; the loop in buildPanel() uses the index for colour,
// end points and width alike.
const zaze::Colour kLines[4] = {rgb(255, 128, 0), rgb(0, 255, 128), rgb(128, 0, 255), rgb(255, 255, 0)};
const zaze::Colour kTriangleFill = rgb(180, 30, 120), kTriangleLine = rgb(250, 170, 200);
const zaze::Colour kPolyline = rgb(100, 230, 230);
const zaze::Colour kConcaveFill = rgb(230, 140, 60), kConcaveLine = rgb(60, 40, 20);
const zaze::Colour kDisc = rgb(240, 100, 140), kCutDisc = rgb(150, 250, 150);
const zaze::Colour kRingLine = rgb(250, 250, 250), kRingFill = rgb(70, 70, 180);
const zaze::Colour kRing3Line = rgb(10, 200, 10), kRing3Fill = rgb(200, 10, 200);
const zaze::Colour kEllipseFill = rgb(250, 200, 150);
const zaze::Colour kEllipseLine = rgb(20, 120, 250), kEllipseInside = rgb(240, 240, 160);
const zaze::Colour kSectorFill = rgb(210, 120, 40), kSectorLine = rgb(120, 40, 10);
const zaze::Colour kSector2Fill = rgb(40, 210, 120), kSector2Line = rgb(10, 120, 40);
const zaze::Colour kSector3Fill = rgb(120, 40, 210), kSector3Line = rgb(240, 200, 250);
const zaze::Colour kDot = rgb(255, 60, 255);
const zaze::Colour kArc1 = rgb(255, 140, 140), kArc3 = rgb(140, 255, 140);
const zaze::Colour kBackSurface = rgb(60, 200, 200), kFrontSurface = rgb(250, 120, 120);
const zaze::Colour kMover = rgb(255, 0, 200), kUnderVideo = rgb(100, 100, 30), kOverVideo = rgb(0, 120, 255);

}  // namespace

// The colour API pointer is dereferenced here, so the factory must be able to supply one before a
// scene is constructed.
GraphicsScene::GraphicsScene(hal::AnyFactory& factory, hal::AnyRenderer& renderer, int screenWidth, int screenHeight)
    : m_factory(factory), m_renderer(renderer), m_api(*factory.getColourAPI()), m_width(screenWidth),
      m_height(screenHeight) {}

// Gives the palette as written, before any conversion to the pixel format; bevel edges and blended
// shadows are derived later and are not in it. The constants are listed by hand, so a new one has
// to be added here too.
std::vector<zaze::Colour> GraphicsScene::colours() {
    std::vector<zaze::Colour> all = {kPanel, kRectFill, kRectLine, kRoundFill, kRoundLine, kRoundPlain, kBevelGrey,
                                     kBevelFill, kSunkenLine, kSunkenFill, kBevelRoundLine, kBevelRoundFill, kShadow,
                                     kShadowedRect, kInnerBase, kRoundShadowed, kTriangleFill, kTriangleLine, kPolyline,
                                     kConcaveFill, kConcaveLine, kDisc, kCutDisc, kRingLine, kRingFill, kRing3Line,
                                     kRing3Fill, kEllipseFill, kEllipseLine, kEllipseInside, kSectorFill, kSectorLine,
                                     kSector2Fill, kSector2Line, kSector3Fill, kSector3Line, kDot, kArc1, kArc3,
                                     kBackSurface, kFrontSurface, kMover, kUnderVideo, kOverVideo};
    for (const zaze::Colour& c : kLines) all.push_back(c);
    return all;
}

zaze::Colour GraphicsScene::moverColour() const { return shown(data(kMover)); }

// Maps a rectangle laid out on a 720 by 576 screen to the real one. Both edges are scaled rather
// than the size, so rectangles that touch in the layout still touch after rounding down. On 1280
// by 720, (16, 16, 688, 544) gives left 28, top 20, right 704 * 1280 / 720 = 1251 and bottom 700.
URect GraphicsScene::scaled(int x, int y, int width, int height) const {
    int left = x * m_width / 720, top = y * m_height / 576;
    int right = (x + width) * m_width / 720, bottom = (y + height) * m_height / 576;
    return URect(UPoint(left, top), UPoint(right, bottom));
}

zaze::ColourData GraphicsScene::data(const zaze::Colour& colour) const { return m_api.fromDirectColour(colour); }

// Together with data() this takes a colour to the pixel format and back. A format with fewer bits
// per channel can return a slightly different colour, which is the one to expect on screen.
zaze::Colour GraphicsScene::shown(const zaze::ColourData& value) const { return m_api.toDirectColour(value); }

// Lets the colour API do the blending on a single pixel in memory, so the expected colour carries
// the API's own rounding. Half-transparent black over the panel's (40, 44, 52) comes out at
// roughly (20, 22, 26).
zaze::Colour GraphicsScene::blendedOver(const zaze::Colour& base, const zaze::Colour& colour) const {
    // Room for one pixel of at most 4 bytes; a larger pixelSize() would overrun it.
    unsigned char pixel[4] = {0, 0, 0, 0};
    int size = m_api.pixelSize();
    m_api.fillRegion(pixel, 1, 1, size, data(base), false);
    m_api.fillRegion(pixel, 1, 1, size, data(colour), true);
    uint32_t value = 0;
    // Reads the pixel with its lowest byte first, whatever the byte order of the processor: the
    // bytes 34 12 (hex) of a 16-bit pixel become 0x1234.
    for (int i = size - 1; i >= 0; --i) value = value << 8 | pixel[i];
    return shown(zaze::ColourData(value));
}

// The width is narrowed to an unsigned char, so it has to stay within 0 to 255. Shapes without an
// outline pass width 0 and the same colour for line and fill.
hal::Pen GraphicsScene::pen(const zaze::Colour& line, const zaze::Colour& fill, int width, bool filled) const {
    return hal::Pen(data(line), data(fill), static_cast<unsigned char>(width), filled, 1);
}

// Each new surface goes on top of those already inserted, so the order of the calls is the
// stacking order. Returns null when the surface cannot be created or inserted; one that was not
// inserted is still owned here and is deleted.
hal::AnySurface* GraphicsScene::addSurface(const URect& bounds, bool video) {
    hal::AnySurface* surface = video ? m_factory.createVideoSurface(m_renderer, bounds.left, bounds.top, bounds.Width(), bounds.Height())
                                     : m_factory.createSurface(m_renderer, bounds.left, bounds.top, bounds.Width(), bounds.Height());
    if (surface == nullptr) return nullptr;
    if (!m_renderer.insertOnTopOfDisplay(*surface)) {
        delete surface;
        return nullptr;
    }
    surface->enable(true);
    return surface;
}

// Takes a rectangle relative to the surface and stores it in screen coordinates, cut to the
// surface. On a 720 by 576 screen the panel is only 544 high, so shapes starting at y 590 leave an
// empty rectangle and no region.
void GraphicsScene::allow(const hal::AnySurface& surface, const URect& relative, const zaze::Colour& colour) {
    URect bounds = surface.getBounds();
    URect allowed = relative;
    allowed.Offset(bounds.TopLeft());
    allowed.IntersectWith(bounds);
    if (colour.alpha == 255 && !allowed.IsEmpty()) m_regions.push_back(Region{colour, allowed});
}

// Takes over the command: it is deleted here when it fails to initialise, and otherwise handed to
// the surface. A null command counts as a failure.
bool GraphicsScene::add(hal::AnySurface& surface, hal::DrawCommand* command, std::initializer_list<zaze::Colour> colours) {
    if (command == nullptr || !command->initialise()) {
        delete command;
        return false;
    }
    // The bounds are read after initialise() and before the command is handed over, since it is
    // not touched after that. Each colour is allowed anywhere in them, not just where the shape
    // paints it.
    URect bounds = command->getBounds();
    for (const zaze::Colour& colour : colours) allow(surface, bounds, colour);
    return hal::DrawCommand::addCommandToSurface(surface, command);
}

// Shapes stand at fixed pixel positions inside the panel; only the panel itself is scaled to the
// screen. Commands are added in painting order, so a later shape covers an earlier one.
bool GraphicsScene::buildPanel(hal::AnySurface& panel) {
    using namespace hal;
    URect whole(UPoint(0, 0), panel.getBounds().Size());
    zaze::Colour panelShown = shown(data(kPanel));
    // The background goes first and allows the panel colour everywhere on the panel. From here on,
    // ok && stops at the first failure, before the next command is even allocated.
    bool ok = add(panel, new RectCommand(pen(kPanel, kPanel, 0), whole), {panelShown});

    // Rectangle styles.
    auto bevel = [&](const zaze::Colour& line, bool raised) {
        zaze::ColourData a, b;
        // A bevel is painted in two shades derived from the line colour, so these are allowed in
        // its place. The raised flag must match the one given to the command, or the expected
        // shades belong to the other kind of bevel.
        RectCommand::bevelColours(m_api, data(line), raised, a, b);
        return std::make_pair(shown(a), shown(b));
    };
    ok = ok && add(panel, new RectCommand(pen(kRectLine, kRectFill, 3), URect(10, 10, 70, 90)), {kRectLine, kRectFill});
    ok = ok && add(panel, new RoundedRectCommand(pen(kRoundLine, kRoundFill, 2), URect(10, 100, 70, 200), 14),
                   {kRoundLine, kRoundFill});
    ok = ok && add(panel, new RoundedRectCommand(pen(kRoundPlain, kRoundPlain, 0), URect(10, 210, 70, 290), 20), {kRoundPlain});
    auto raised = bevel(kBevelGrey, true);
    ok = ok && add(panel, new BevelledRectCommand(pen(kBevelGrey, kBevelFill, 1), URect(10, 300, 70, 380), 5, true),
                   {raised.first, raised.second, kBevelFill});
    auto sunken = bevel(kSunkenLine, false);
    ok = ok && add(panel, new BevelledRectCommand(pen(kSunkenLine, kSunkenFill, 1), URect(10, 390, 70, 470), 4, false),
                   {sunken.first, sunken.second, kSunkenFill});
    auto rounded = bevel(kBevelRoundLine, true);
    ok = ok && add(panel, new BevelledRoundedRectCommand(pen(kBevelRoundLine, kBevelRoundFill, 3), URect(10, 480, 70, 580), 3,
                                                         true, 12),
                   {rounded.first, rounded.second, kBevelRoundFill});
    // The outer shadow comes before the rectangle that casts it, which then covers their common
    // part; what stays visible is the shadow blended over the panel.
    ok = ok && add(panel, new RectDropShadowCommand(URect(10, 590, 60, 660), 6, true, data(kShadow)),
                   {blendedOver(kPanel, kShadow)});
    ok = ok && add(panel, new RectCommand(pen(kShadowedRect, kShadowedRect, 0), URect(10, 590, 60, 660)), {kShadowedRect});
    ok = ok && add(panel, new RectCommand(pen(kInnerBase, kInnerBase, 0), URect(90, 10, 160, 90)), {kInnerBase});
    // With the flag false the shadow follows its rectangle instead and darkens it, so it is
    // blended over kInnerBase and not over the panel.
    ok = ok && add(panel, new RectDropShadowCommand(URect(90, 10, 160, 90), 8, false, data(kShadow)),
                   {blendedOver(kInnerBase, kShadow)});
    // Here the rectangle passed is already moved by 6 from the one drawn next: 90 + 6 = 96 and 100
    // + 6 = 106, with the same corner value of 12.
    ok = ok && add(panel, new RoundedDropShadowCommand(URect(96, 106, 166, 186), 12, 6, true, data(kShadow)),
                   {blendedOver(kPanel, kShadow)});
    ok = ok && add(panel, new RoundedRectCommand(pen(kRoundShadowed, kRoundShadowed, 0), URect(90, 100, 160, 180), 12),
                   {kRoundShadowed});

    // Lines of widths 1 to 4.
    const UPoint ends[4][2] = {{UPoint(200, 95), UPoint(330, 160)}, {UPoint(210, 160), UPoint(340, 95)},
                               {UPoint(350, 100), UPoint(450, 100)}, {UPoint(470, 95), UPoint(500, 165)}};
    // The first two lines cross, so their regions overlap and both colours are allowed there.
    for (int i = 0; i < 4; ++i)
        ok = ok && add(panel, new LineCommand(pen(kLines[i], kLines[i], i + 1), ends[i][0], ends[i][1]), {kLines[i]});

    // Polygons: a filled triangle closed for it, an open polyline, a filled concave shape.
    const UPoint triangle[3] = {UPoint(10, 190), UPoint(110, 190), UPoint(10, 290)};
    const UPoint polyline[4] = {UPoint(130, 190), UPoint(180, 290), UPoint(230, 200), UPoint(260, 280)};
    const UPoint concave[5] = {UPoint(280, 190), UPoint(380, 190), UPoint(330, 240), UPoint(380, 290), UPoint(280, 290)};
    ok = ok && add(panel, new PolygonCommand(pen(kTriangleLine, kTriangleFill, 2), triangle, 3, true), {kTriangleLine, kTriangleFill});
    // Neither filled nor closed, so the line colour is the only one to expect.
    ok = ok && add(panel, new PolygonCommand(pen(kPolyline, kPolyline, 3, false), polyline, 4, false), {kPolyline});
    ok = ok && add(panel, new PolygonCommand(pen(kConcaveLine, kConcaveFill, 1), concave, 5, true), {kConcaveLine, kConcaveFill});

    // Circles: plain, bordered (widths 2 and 3), and one the surface's top edge cuts (and its right
    // edge on a 720-wide screen).
    int right = whole.Width(), bottom = whole.Height();
    ok = ok && add(panel, new PlainCircleCommand(pen(kDisc, kDisc, 0), 430, 240, 80, right, bottom), {kDisc});
    ok = ok && add(panel, new BorderedCircleCommand(pen(kRingLine, kRingFill, 2), 530, 240, 80, right, bottom), {kRingLine, kRingFill});
    ok = ok && add(panel, new BorderedCircleCommand(pen(kRing3Line, kRing3Fill, 3), 625, 240, 61, right, bottom),
                   {kRing3Line, kRing3Fill});
    // On a 720-wide screen the panel is 704 - 16 = 688 wide, so the centre at x 690 lies just past
    // its right edge. On a 1280-wide one it is 1251 - 28 = 1223 wide and only the top edge cuts
    // the circle.
    ok = ok && add(panel, new PlainCircleCommand(pen(kCutDisc, kCutDisc, 0), 690, -10, 40, right, bottom), {kCutDisc});

    // Ellipses, sectors and arcs.
    ok = ok && add(panel, new EllipseCommand(pen(kEllipseFill, kEllipseFill, 0), 60, 360, 100, 60, right, bottom), {kEllipseFill});
    ok = ok && add(panel, new EllipseCommand(pen(kEllipseLine, kEllipseInside, 2), 190, 360, 120, 70, right, bottom),
                   {kEllipseLine, kEllipseInside});
    ok = ok && add(panel, new SectorCommand(pen(kSectorLine, kSectorFill, 1), 310, 370, 100, 100, right, bottom, 0, 5760),
                   {kSectorLine, kSectorFill});
    ok = ok && add(panel, new SectorCommand(pen(kSector2Line, kSector2Fill, 2), 420, 370, 100, 80, right, bottom, 2880, 14400),
                   {kSector2Line, kSector2Fill});
    ok = ok && add(panel, new SectorCommand(pen(kSector3Line, kSector3Fill, 1), 530, 370, 90, 90, right, bottom, 17280, 11520),
                   {kSector3Line, kSector3Fill});
    ok = ok && add(panel, new SectorCommand(pen(kDot, kDot, 3), 620, 330, 2, 2, right, bottom, 0, 100), {kDot});
    // Both arcs have the same centre; the wider one is added first and the thin 60 by 60 one lies
    // within its bounds.
    ok = ok && add(panel, new ArcCommand(pen(kArc3, kArc3, 3), 630, 400, 90, 80, right, bottom, 1000, 12000), {kArc3});
    ok = ok && add(panel, new ArcCommand(pen(kArc1, kArc1, 1), 630, 400, 60, 60, right, bottom, 5760, 17280), {kArc1});
    return ok;
}

// The lists of regions, points and holes are only appended to here, so a second call would add to
// the first one's entries.
bool GraphicsScene::build() {
    hal::AnySurface* panel = addSurface(scaled(16, 16, 688, 544), false);
    if (panel == nullptr || !buildPanel(*panel)) return false;
    // Makes a surface filled with a single colour, which is then allowed over the whole of it.
    auto plain = [&](const URect& bounds, const zaze::Colour& colour) -> hal::AnySurface* {
        hal::AnySurface* surface = addSurface(bounds, false);
        if (surface == nullptr) return nullptr;
        URect whole(UPoint(0, 0), bounds.Size());
        if (!add(*surface, new hal::RectCommand(pen(colour, colour, 0), whole), {shown(data(colour))})) return nullptr;
        return surface;
    };
    hal::AnySurface* back = plain(scaled(30, 462, 120, 70), kBackSurface);
    hal::AnySurface* front = plain(scaled(90, 490, 120, 60), kFrontSurface);
    URect moverPlace = scaled(220, 470, 40, 40);
    // Only the mover's position is scaled; its size stays 40 by 40 pixels on any screen. The
    // region recorded for it is that of its starting place.
    m_mover = plain(URect(moverPlace.TopLeft(), USize(40, 40)), kMover);
    hal::AnySurface* under = plain(scaled(265, 480, 100, 40), kUnderVideo);
    // Inserted between the two plain surfaces that overlap it, so that one lies partly beneath the
    // video and the other partly above.
    hal::AnySurface* video = addSurface(scaled(300, 462, 180, 90), true);
    hal::AnySurface* over = plain(scaled(440, 500, 90, 50), kOverVideo);
    // Checked in one go, but before any bounds are read through these pointers.
    if (back == nullptr || front == nullptr || m_mover == nullptr || under == nullptr || video == nullptr || over == nullptr)
        return false;

    // The centre of the overlap of two rectangles, which must overlap for the point to mean
    // anything. On 720 by 576, back and front share (90, 490) to (150, 532), giving (120, 511).
    auto centreOf = [](URect a, const URect& b) {
        a.IntersectWith(b);
        return UPoint((a.left + a.right) / 2, (a.top + a.bottom) / 2);
    };
    // At both overlaps the surface inserted later has to win.
    m_points.push_back(Point{centreOf(back->getBounds(), front->getBounds()), shown(data(kFrontSurface))});
    m_points.push_back(Point{centreOf(video->getBounds(), over->getBounds()), shown(data(kOverVideo))});
    URect underLeft = under->getBounds();
    // Two pixels in from the corner is still left of the video: on 720 by 576 the lower surface
    // starts at x 265 and the video at 300.
    m_points.push_back(Point{UPoint(underLeft.left + 2, underLeft.top + 2), shown(data(kUnderVideo))});
    URect hole = video->getBounds(), cover = over->getBounds();
    // The part of the video left of the surface covering it, then the part above it. The two
    // rectangles overlap in the top left corner, and both keep clear of the cover.
    m_holes.push_back(URect(UPoint(hole.left, hole.top), UPoint(cover.left, hole.bottom)));
    m_holes.push_back(URect(UPoint(hole.left, hole.top), UPoint(hole.right, cover.top)));
    return true;
}

// Writes one entry per line: a keyword, then numbers in screen coordinates, with rectangles as
// left, top, right, bottom. A region puts its colour before the rectangle, a point after its
// position. The cell size and the two backdrop colours come from the caller and are repeated on
// every backdrop line.
bool GraphicsScene::writeManifest(const std::string& path, int cell, const zaze::Colour& first,
                                  const zaze::Colour& second) const {
    FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr) return false;
    for (const Region& r : m_regions)
        std::fprintf(out, "region %d %d %d %d %d %d %d\n", r.colour.red, r.colour.green, r.colour.blue, r.allowed.left,
                     r.allowed.top, r.allowed.right, r.allowed.bottom);
    for (const Point& p : m_points)
        std::fprintf(out, "point %d %d %d %d %d\n", p.at.x, p.at.y, p.colour.red, p.colour.green, p.colour.blue);
    for (const URect& h : m_holes)
        std::fprintf(out, "backdrop %d %d %d %d %d %d %d %d %d %d %d\n", h.left, h.top, h.right, h.bottom, cell, first.red,
                     first.green, first.blue, second.red, second.green, second.blue);
    // Buffered text may reach the disk only now, so a full disk can first show up as a failing
    // fclose.
    return std::fclose(out) == 0;
}

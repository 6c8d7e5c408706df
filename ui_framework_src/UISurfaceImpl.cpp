/*
 * Turns drawing calls into commands on a hal surface and keeps the images those commands need.
 * create() makes m_state, whose absence marks a surface that is not created, and destroy() removes
 * it. For animations, animImgDecoded() copies a decoded frame into m_pendingFrames under
 * m_framesLock and posts a message; drawAnimatedImage() later takes the frame out and shows it.
 * Teardown keeps one order, decoders first, then the surface's commands, then the images and
 * records, since each may still use what follows. Drawing and clearing request or release the OSD
 * depending on whether the renderer has visible surfaces.
 */
#include "ui_framework_src/UISurfaceImpl.h"

#include "hal/AnyFactory.h"
#include "hal/BevelledRectCommand.h"
#include "hal/BevelledRoundedRectCommand.h"
#include "hal/CursorStyle.h"
#include "hal/ImageCommand.h"
#include "hal/LineCommand.h"
#include "hal/MutableImage.h"
#include "hal/PolygonCommand.h"
#include "hal/RectCommand.h"
#include "hal/RectDropShadowCommand.h"
#include "hal/Renderer.h"
#include "hal/RoundedDropShadowCommand.h"
#include "hal/RoundedRectCommand.h"
#include "hal/SectorShape.h"
#include "hal/TextCommand.h"
#include "hal/TextControls.h"
#include "hal/TextInfo.h"
#include "ui_framework_src/AnimImgUserData.h"
#include "ui_framework_src/UIAnimatedImageDecoderMessage.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIFrameworkTask.h"
#include "ui_framework_src/UIMessageTarget.h"
#include "ui_framework_src/UISurface.h"
#include "ui_framework_src/UIResourceManager.h"

#include <zlib.h>

#include <algorithm>
#include <new>

// Exists from create() to destroy(). The images in its lists are owned and deleted by
// freeImages(), the surface by destroy().
struct UISurfaceImpl::DisplayState {
    hal::AnySurface* surface = nullptr;
    // These stay alive until the surface's commands are cleared, because the surface keeps its
    // commands after drawing.
    std::vector<hal::AnyImage*> stillImages;
    // The images the decoders write their frames into; never drawn.
    std::vector<hal::AnyImage*> animatedImages;
    // The copies of animation frames drawn now.
    std::vector<hal::AnyImage*> frames;
    // The scroll position of the surface's text, set back to 0,0 by each drawText() and clear().
    hal::TextScroller scroller;
    // Makes insertInDisplayInFrontOf() work only once for each created surface.
    bool inserted = false;
};

namespace {

URect toURect(const IVRARect& r) {
    return URect(UPoint(r.topLeft().x, r.topLeft().y), UPoint(r.bottomRight().x, r.bottomRight().y));
}

// Index 0 is centre, 2 end and 3 justified; 1 and any unknown value fall to start.
hal::justification justificationOf(int index) {
    switch (index) {
    case 0:
        return hal::justify_centre;
    case 2:
        return hal::justify_end;
    case 3:
        return hal::justify_justified;
    default:
        return hal::justify_start;
    }
}

// Values other than 1 and 2 clip at whole glyphs.
hal::CharClipping clippingOf(int index) {
    return index == 1 ? hal::clip_with_ellipsis : index == 2 ? hal::clip_pixels : hal::clip_whole_glyphs;
}

// A target that lives only for one drawing and never becomes reachable: frames for it go to the
// application.
class TemporaryTarget : public UIMessageTarget {
public:
    explicit TemporaryTarget(UIFramework& framework) : UIMessageTarget(framework) {}
};

// A copy of the image in memory of its own; none when it cannot be made.
hal::AnyMutableImage* copyOf(hal::AnyMutableImage& image) {
    // Without memory, or when copyTo() fails, the result is null, and a copy that was not filled
    // is deleted first.
    hal::MutableImage* copy = new (std::nothrow) hal::MutableImage;
    if (copy != nullptr && !image.copyTo(copy)) {
        delete copy;
        copy = nullptr;
    }
    return copy;
}

// Plain function for the decoders: surface and userData are the this pointer and the record that
// decode() handed over, so the casts here must match the arguments there.
void animImgDecoded_wrap(hal::AnyMutableImage* frame, void* surface, void* userData) {
    static_cast<UISurfaceImpl*>(surface)->animImgDecoded(frame, static_cast<AnimImgUserData*>(userData));
}

}  // namespace

UISurfaceImpl::UISurfaceImpl(UIFramework& framework, UISurface& owner)
    : m_framework(framework), m_state(nullptr), m_owner(owner) {}

// Stopping the decoders first keeps frames and records from being used while they are deleted. The
// steps after destroy() can repeat its work without harm, as the lists are emptied each time.
UISurfaceImpl::~UISurfaceImpl() {
    stopDecoders();
    if (m_state != nullptr) destroy();
    dropPendingFrames();
    for (AnimImgUserData* record : m_animationTargets) delete record;
    m_animationTargets.clear();
}

UIFrameworkTask* UISurfaceImpl::task() const { return m_framework.uiFrameworkTask(); }

// Null while there is no framework task; colours then fall back to data 0 and images are not
// decoded.
hal::AnyFactory* UISurfaceImpl::factory() const { return task() != nullptr ? task()->factory() : nullptr; }

zaze::ColourData UISurfaceImpl::clut(unsigned char index) const {
    hal::AnyFactory* f = factory();
    return f != nullptr ? f->getColourAPI()->fromCLUT8(index) : zaze::ColourData(0);
}

zaze::ColourData UISurfaceImpl::direct(const IVRAColour& c) const {
    hal::AnyFactory* f = factory();
    return f != nullptr ? f->getColourAPI()->fromDirectColour(zaze::Colour(c.alpha, c.red, c.green, c.blue))
                        : zaze::ColourData(0);
}

// hal::Pen takes the line colour before the fill, the reverse of this method's order. The width is
// narrowed to unsigned char, so only 0 to 255 keep their value.
hal::Pen UISurfaceImpl::pen(const zaze::ColourData& fill, const zaze::ColourData& line, int width) const {
    return hal::Pen(line, fill, static_cast<unsigned char>(width), true, 1);
}

hal::AnySurface* UISurfaceImpl::halSurface() const { return m_state != nullptr ? m_state->surface : nullptr; }

const hal::TextScroller* UISurfaceImpl::textScroller() const { return m_state != nullptr ? &m_state->scroller : nullptr; }

// Asks about the whole renderer, so another visible surface is enough to make this true.
bool UISurfaceImpl::somethingShows() const {
    hal::Renderer* renderer = task() != nullptr ? task()->uiRenderer() : nullptr;
    return renderer != nullptr && renderer->hasVisibleSurfaces();
}

// Passes the result through unchanged and asks for the OSD even when it is false.
bool UISurfaceImpl::requestWhenShowing(bool result) {
    if (somethingShows()) m_framework.requestOSD();
    return result;
}

void UISurfaceImpl::requestOrRelease() {
    if (somethingShows()) {
        m_framework.requestOSD();
    } else {
        m_framework.releaseOSD();
    }
}

// The factory is given only this pointer, so all animations of the surface end together. Frames
// already copied stay in m_pendingFrames until dropPendingFrames().
void UISurfaceImpl::stopDecoders() {
    hal::AnyFactory* f = factory();
    if (f == nullptr) return;
    f->destroyPngImage(this);
    f->destroyGifImage(this);
}

// The lock is needed because animImgDecoded() appends to the same list from the decoder's side.
void UISurfaceImpl::dropPendingFrames() {
    std::lock_guard<std::mutex> guard(m_framesLock);
    for (hal::AnyImage* frame : m_pendingFrames) delete frame;
    m_pendingFrames.clear();
}

// Call this only with the decoders stopped and the surface cleared: until then call-backs may
// still use the records, and drawing commands the images.
void UISurfaceImpl::freeImages() {
    dropPendingFrames();
    if (m_state != nullptr) {
        for (std::vector<hal::AnyImage*>* list : {&m_state->stillImages, &m_state->animatedImages, &m_state->frames}) {
            for (hal::AnyImage* image : *list) delete image;
            list->clear();
        }
    }
    for (AnimImgUserData* record : m_animationTargets) delete record;
    m_animationTargets.clear();
}

// Gives false on a surface that is already created, so destroy() must come first. Putting the
// surface in the display is a separate step.
bool UISurfaceImpl::create(const IVRARect& rect, bool visible, bool video) {
    if (m_state != nullptr) return false;
    UIFrameworkTask* t = task();
    hal::AnyFactory* f = factory();
    hal::Renderer* renderer = t != nullptr ? t->uiRenderer() : nullptr;
    if (f == nullptr || renderer == nullptr) return false;
    int x = rect.topLeft().x;
    int y = rect.topLeft().y;
    hal::AnySurface* surface = video ? f->createVideoSurface(*renderer, x, y, rect.width(), rect.height())
                                     : f->createSurface(*renderer, x, y, rect.width(), rect.height());
    if (surface == nullptr) return false;
    surface->enable(visible);
    // Set only after everything else has succeeded, so a failed create() leaves the surface in its
    // uncreated state.
    m_state = new DisplayState;
    m_state->surface = surface;
    return true;
}

void UISurfaceImpl::insertInDisplayInFrontOf(UISurface* other) {
    if (m_state == nullptr || m_state->inserted) return;
    hal::Renderer* renderer = task()->uiRenderer();
    // The surface first goes on top; only then is it ordered against other. When other is null,
    // not created or this same surface, it stays on top.
    renderer->insertOnTopOfDisplay(*m_state->surface);
    hal::AnySurface* behind = other != nullptr ? other->implementation()->halSurface() : nullptr;
    if (behind != nullptr && behind != m_state->surface) renderer->putInFrontOf(*behind, *m_state->surface);
    m_state->inserted = true;
    requestWhenShowing(true);
}

bool UISurfaceImpl::clear() {
    if (m_state == nullptr) return false;
    stopDecoders();
    // The commands go before freeImages() deletes the images they draw.
    m_state->surface->clear();
    m_state->scroller.setScrollPosition(*m_state->surface, 0, 0);
    freeImages();
    if (!somethingShows()) m_framework.releaseOSD();
    return true;
}

bool UISurfaceImpl::destroy() {
    if (m_state == nullptr) return false;
    stopDecoders();
    m_state->surface->clear();
    // The renderer must let go of the surface before it is deleted.
    task()->uiRenderer()->remove(*m_state->surface);
    m_state->inserted = false;
    delete m_state->surface;
    m_state->surface = nullptr;
    freeImages();
    delete m_state;
    m_state = nullptr;
    // Tested after the removal, so this surface no longer counts as visible.
    if (!somethingShows()) m_framework.releaseOSD();
    return true;
}

IVRARect UISurfaceImpl::getRect() const {
    if (m_state == nullptr) return IVRARect();
    URect b = m_state->surface->getBounds();
    return IVRARect(b.left, b.top, b.right, b.bottom);
}

// Unlike resize(), this keeps the drawing and neither requests nor releases the OSD.
void UISurfaceImpl::setPosition(const IVRAPoint& p) {
    if (m_state != nullptr) m_state->surface->move(UPoint(p.x, p.y));
}

void UISurfaceImpl::setVisible(bool visible) {
    if (m_state == nullptr) return;
    // Hiding ends the animations, and enabling the surface again does not restart them.
    if (!visible) stopDecoders();
    m_state->surface->enable(visible);
    requestOrRelease();
}

bool UISurfaceImpl::resize(const IVRARect& rect) {
    if (m_state == nullptr) return false;
    // Runs even when the rectangle is unchanged, so callers must draw everything again after any
    // resize().
    clear();
    if (getRect() != rect) {
        m_state->surface->move(UPoint(rect.topLeft().x, rect.topLeft().y));
        m_state->surface->resize(rect.width(), rect.height());
    }
    requestOrRelease();
    return true;
}

bool UISurfaceImpl::drawText(const UString& text, const UITextStyle& style, bool wrap, UITextRenderInfo* info,
                             const UICursorStyle* cursor, int cursorPosition, const IVRAColour* textColour,
                             const IVRAColour* backgroundColour, int tolerance, bool markup) {
    if (m_state == nullptr) return false;
    hal::AnyBitmapFont* font = task()->getFont(unsigned(style.fontId));
    hal::AnyFactory* f = factory();
    if (font == nullptr || f == nullptr) return false;
    // Direct colours count only as a pair: with just one given, text and background both use the
    // style's table colours. The cursor below needs only textColour.
    bool directColours = textColour != nullptr && backgroundColour != nullptr;
    zaze::ColourData ink = directColours ? direct(*textColour) : clut(style.textColour);
    zaze::ColourData paper = directColours ? direct(*backgroundColour) : clut(style.backgroundColour);
    hal::CursorStyle cursorStyle;
    if (cursor != nullptr) {
        // Corners 1 to 3 are taken as they are; anything else becomes the top left.
        hal::Corner corner = (cursor->corner >= 1 && cursor->corner <= 3) ? hal::Corner(cursor->corner) : hal::corner_top_left;
        cursorStyle = hal::CursorStyle(cursor->type == 1 ? hal::cursor_block : hal::cursor_bitmap, cursor->width,
                                       cursor->height, corner, UPoint(cursor->offsetX, cursor->offsetY),
                                       textColour != nullptr ? direct(*textColour) : clut(cursor->colour), cursor->bitmap);
    }
    // The URect serves as four margins here, not as a rectangle.
    URect margins;
    margins.left = style.leftMargin;
    margins.top = style.topMargin;
    margins.right = style.rightMargin;
    margins.bottom = style.bottomMargin;
    hal::TextControls controls(margins, style.lineSpacing, 0, ink, paper, hal::left_to_right,
                               justificationOf(style.horizontalJustification), justificationOf(style.verticalJustification),
                               task()->osdWidth(), task()->osdHeight(), wrap, clippingOf(style.clipping),
                               cursor != nullptr ? &cursorStyle : nullptr, cursorPosition, markup, tolerance);
    hal::TextInfo report;
    hal::TextCommand::drawText(*m_state->surface, *f->getColourAPI(), text.byteArray(), int(text.byteLength()), *font,
                               controls, &m_state->scroller, &report, nullptr);
    if (info != nullptr) {
        info->numberOfLines = report.nbLines();
        info->width = 0;
        for (int i = 0; i < report.nbLines(); ++i) {
            // The widest line counts: lines of 40 and 55 with a left offset of 2 give 57. A report
            // without lines leaves the width at 0.
            info->width = std::max(info->width, font->getXOffsetLeft() + report.lineWidth(i));
        }
        info->height = report.textHeight();
    }
    // Each text starts unscrolled, so scrollText() has to come after drawText(); an earlier call
    // is undone here.
    m_state->scroller.setScrollPosition(*m_state->surface, 0, 0);
    return requestWhenShowing(true);
}

void UISurfaceImpl::scrollText(const IVRAPoint& offset) {
    // The sign is turned: an offset of (0,20) sets the scroll position (0,-20).
    if (m_state != nullptr) m_state->scroller.setScrollPosition(*m_state->surface, -offset.x, -offset.y);
}

// ---- Shapes ----

bool UISurfaceImpl::drawLine(const IVRAPoint& from, const IVRAPoint& to, unsigned char, const hal::Pen& p) {
    // The width parameter goes unused, as the pen holds its own; the colour versions below build
    // that pen from their width.
    if (m_state == nullptr) return false;
    return requestWhenShowing(hal::LineCommand::drawLine(*m_state->surface, p, UPoint(from.x, from.y), UPoint(to.x, to.y)));
}

bool UISurfaceImpl::drawLine(const IVRAPoint& from, const IVRAPoint& to, unsigned char width, unsigned char colour) {
    if (m_state == nullptr) return false;
    return drawLine(from, to, width, pen(clut(colour), clut(colour), width));
}

bool UISurfaceImpl::drawLine(const IVRAPoint& from, const IVRAPoint& to, unsigned char width, const IVRAColour& colour) {
    if (m_state == nullptr) return false;
    return drawLine(from, to, width, pen(direct(colour), direct(colour), width));
}

bool UISurfaceImpl::drawRectangle(const IVRARect& rect, int, const hal::Pen& p) {
    if (m_state == nullptr) return false;
    URect r = toURect(rect);
    // An empty rectangle draws nothing and does not ask for the OSD.
    if (r.IsEmpty()) return false;
    return requestWhenShowing(hal::RectCommand::drawRect(*m_state->surface, p, r));
}

bool UISurfaceImpl::drawRectangle(const IVRARect& rect, int width, const IVRAColour& fill, const IVRAColour& line) {
    if (m_state == nullptr) return false;
    return drawRectangle(rect, width, pen(direct(fill), direct(line), width));
}

bool UISurfaceImpl::drawRectangle(const IVRARect& rect, int width, unsigned char fill, unsigned char line) {
    if (m_state == nullptr) return false;
    return drawRectangle(rect, width, pen(clut(fill), clut(line), width));
}

bool UISurfaceImpl::drawRectangle(int width, unsigned char fill, unsigned char line, const IVRARect& rect,
                                  const UIRectStyle* style) {
    if (m_state == nullptr) return false;
    if (style == nullptr) return drawRectangle(rect, width, fill, line);
    const UIRectStyle& s = *style;
    // Types 4 to 7 are types 0 to 3 with a shadow added: 6, for example, is the rounded rectangle
    // of type 2 over a rounded shadow.
    switch (s.shapeType) {
    case 0:
        return drawRectangle(rect, width, fill, line);
    case 1:
        return drawBevelledRectangle(rect, width, s.bevelRaised, fill, line);
    case 2:
        return drawRoundedRectangle(rect, width, fill, line, s.cornerRadius);
    case 3:
        return drawBevelledRoundedRectangle(rect, width, fill, line, s.bevelRaised, s.cornerRadius);
    case 4:
        // The shadow is drawn first so that the rectangle lies over it. The result is true
        // whatever the two calls return.
        drawRectangleShadow(rect, s.shadowOffset, s.shadowColour);
        drawRectangle(rect, width, fill, line);
        return true;
    case 5:
        drawRectangleShadow(rect, s.shadowOffset, s.shadowColour);
        drawBevelledRectangle(rect, width, s.bevelRaised, fill, line);
        return true;
    case 6:
        drawRoundedShadow(rect, s.shadowOffset, s.cornerRadius, s.shadowColour);
        drawRoundedRectangle(rect, width, fill, line, s.cornerRadius);
        return true;
    case 7:
        drawRoundedShadow(rect, s.shadowOffset, s.cornerRadius, s.shadowColour);
        drawBevelledRoundedRectangle(rect, width, fill, line, s.bevelRaised, s.cornerRadius);
        return true;
    default:
        return false;
    }
}

bool UISurfaceImpl::drawRectangle(int width, const IVRAColour& fill, const IVRAColour& line, const IVRARect& rect,
                                  const UIRectStyle*) {
    return drawRectangle(rect, width, fill, line);
}

bool UISurfaceImpl::drawBevelledRectangle(const IVRARect& rect, int width, bool raised, unsigned char fill,
                                          unsigned char line) {
    if (m_state == nullptr) return false;
    // The width goes in twice, once in the pen and once as an argument of the bevel command.
    return requestWhenShowing(hal::BevelledRectCommand::drawBevelledRect(*m_state->surface, pen(clut(fill), clut(line), width),
                                                                         toURect(rect), width, raised));
}

bool UISurfaceImpl::drawRoundedRectangle(const IVRARect& rect, int width, unsigned char fill, unsigned char line,
                                         int radius) {
    if (m_state == nullptr) return false;
    return requestWhenShowing(hal::RoundedRectCommand::drawRoundedRect(*m_state->surface, pen(clut(fill), clut(line), width),
                                                                       toURect(rect), radius));
}

bool UISurfaceImpl::drawBevelledRoundedRectangle(const IVRARect& rect, int width, unsigned char fill,
                                                 unsigned char line, bool raised, int radius) {
    if (m_state == nullptr) return false;
    return requestWhenShowing(hal::BevelledRoundedRectCommand::drawBevelledRoundedRect(
        *m_state->surface, pen(clut(fill), clut(line), width), toURect(rect), width, raised, radius));
}

bool UISurfaceImpl::drawRectangleShadow(const IVRARect& rect, int offset, unsigned char colour) {
    if (m_state == nullptr) return false;
    return requestWhenShowing(
        hal::RectDropShadowCommand::drawRectDropShadow(*m_state->surface, toURect(rect), offset, true, clut(colour)));
}

bool UISurfaceImpl::drawRoundedShadow(const IVRARect& rect, int offset, int radius, unsigned char colour) {
    if (m_state == nullptr) return false;
    URect moved = toURect(rect);
    // The rectangle is shifted before the command gets it, which drawRectangleShadow() does not
    // do: (10,10) to (50,30) with offset 4 becomes (14,14) to (54,34).
    moved.Offset(UPoint(offset, offset));
    return requestWhenShowing(
        hal::RoundedDropShadowCommand::drawRoundedDropShadow(*m_state->surface, moved, radius, offset, true, clut(colour)));
}

bool UISurfaceImpl::drawEllipse(const IVRAPoint& centre, unsigned width, unsigned height, unsigned char,
                                const hal::Pen& p) {
    if (m_state == nullptr) return false;
    return requestWhenShowing(
        hal::drawSectorShape(*m_state->surface, p, centre.x, centre.y, int(width), int(height), 0, 23040, true));
}

bool UISurfaceImpl::drawEllipse(const IVRAPoint& centre, unsigned width, unsigned height, unsigned char lineWidth,
                                unsigned char fill, unsigned char line) {
    if (m_state == nullptr) return false;
    return drawEllipse(centre, width, height, lineWidth, pen(clut(fill), clut(line), lineWidth));
}

bool UISurfaceImpl::drawEllipse(const IVRAPoint& centre, unsigned width, unsigned height, unsigned char lineWidth,
                                const IVRAColour& fill, const IVRAColour& line) {
    if (m_state == nullptr) return false;
    return drawEllipse(centre, width, height, lineWidth, pen(direct(fill), direct(line), lineWidth));
}

bool UISurfaceImpl::drawPolygon(const IVRAPoint* points, int count, bool filled, unsigned char, const hal::Pen& p) {
    // The test on count also guards the cast below: -1 as size_t would ask for a huge array.
    if (m_state == nullptr || points == nullptr || count <= 0) return false;
    UPoint* copied = new (std::nothrow) UPoint[size_t(count)];
    if (copied == nullptr) return false;
    for (int i = 0; i < count; ++i) copied[i] = UPoint(points[i].x, points[i].y);
    bool drawn = hal::PolygonCommand::drawPolygon(*m_state->surface, p, copied, count, filled);
    delete[] copied;
    return requestWhenShowing(drawn);
}

bool UISurfaceImpl::drawPolygon(const IVRAPoint* points, int count, bool filled, unsigned char lineWidth,
                                unsigned char fill, unsigned char line) {
    if (m_state == nullptr) return false;
    return drawPolygon(points, count, filled, lineWidth, pen(clut(fill), clut(line), lineWidth));
}

bool UISurfaceImpl::drawPolygon(const IVRAPoint* points, int count, bool filled, unsigned char lineWidth,
                                const IVRAColour& fill, const IVRAColour& line) {
    if (m_state == nullptr) return false;
    return drawPolygon(points, count, filled, lineWidth, pen(direct(fill), direct(line), lineWidth));
}

// ---- Images ----

hal::AnyMutableImage* UISurfaceImpl::decode(const UIImageResource& image, AnimImgUserData*& record,
                                            const CountedPointerOfUIMessageTargetPtr& target, const IVRAPoint& at) {
    hal::AnyFactory* f = factory();
    record = nullptr;
    if (f == nullptr || image.data == nullptr) return nullptr;
    switch (image.type) {
    case 1:
    case 5:
        // The record must exist before the decoder starts, as it is handed to the call-back.
        // m_animationTargets owns it and keeps it until the surface is cleared or destroyed, even
        // if no image is made.
        record = new AnimImgUserData(at, target);
        m_animationTargets.push_back(record);
        return image.type == 1 ? f->createPngImage(image.data, image.length, animImgDecoded_wrap, this, record)
                               : f->createGifImage(image.data, image.length, animImgDecoded_wrap, this, record);
    case 2:
        return f->createJpegImage(image.data, image.length);
    case 3:
        return f->createOfflineImage(image.data, image.length);
    case 4: {
        // Fewer than 4 bytes cannot hold the size at the front, and length - 4 below would fall
        // under zero.
        if (image.length < 4) return nullptr;
        const unsigned char* d = image.data;
        // The data starts with the unpacked size, highest byte first: 00 00 10 00 means 4096. The
        // casts come before the shifts so that a first byte of 128 or more does not overflow an
        // int.
        uLongf expected = (uLongf(d[0]) << 24) | (uLongf(d[1]) << 16) | (uLongf(d[2]) << 8) | uLongf(d[3]);
        if (expected == 0) return nullptr;
        unsigned char* buffer = new (std::nothrow) unsigned char[expected];
        if (buffer == nullptr) return nullptr;
        uLongf produced = expected;
        hal::AnyMutableImage* decoded = nullptr;
        // The zlib stream must unpack without error to exactly the announced size; shorter output
        // is rejected too.
        if (uncompress(buffer, &produced, d + 4, uLong(image.length - 4)) == Z_OK && produced == expected) {
            decoded = f->createOfflineImage(buffer, unsigned(produced));
        }
        delete[] buffer;
        return decoded;
    }
    default:
        return nullptr;
    }
}

bool UISurfaceImpl::drawImage(const UIImageResource& image, const IVRAPoint& at, bool scale,
                              const CountedPointerOfUIMessageTargetPtr& target, TilingType tiling) {
    if (m_state == nullptr) return false;
    AnimImgUserData* record = nullptr;
    hal::AnyMutableImage* decoded = decode(image, record, target, at);
    if (decoded == nullptr) return false;
    int width = 0;
    int height = 0;
    hal::TileType tile = hal::TILE_BOTH;
    // Without scale, width and height stay 0. Tiling across fills in only the width and tiling
    // down only the height, so the other one stays 0.
    if (scale) {
        switch (tiling) {
        case TILING_BOTH:
            width = image.width;
            height = image.height;
            break;
        case TILING_ACROSS:
            width = image.width;
            tile = hal::TILE_ACROSS;
            break;
        case TILING_DOWN:
            height = image.height;
            tile = hal::TILE_DOWN;
            break;
        default:
            break;
        }
    }
    bool animated = image.type == 1 || image.type == 5;
    // An animation's first frame is drawn from an image of its own, decoded again without an
    // animation: the decoder's thread writes the later frames into the decoded image whenever they
    // fall due, so that one is never read here (not even to copy it).
    hal::AnyFactory* f = factory();
    // Still images are drawn from the decoded object itself, so shown and decoded stay equal and
    // the failure branch deletes it only once.
    hal::AnyMutableImage* shown = decoded;
    if (animated) shown = image.type == 1 && f != nullptr ? f->createPngImage(image.data, image.length) : nullptr;
    if (shown == nullptr ||
        !hal::ImageCommand::drawImage(*m_state->surface, *shown, at.x, at.y, scale, width, height, tile)) {
        // Stopping this surface's decoders also ends its other animations: the decoded image may
        // not be deleted while its decoder runs.
        if (animated) stopDecoders();
        if (shown != decoded) delete shown;
        delete decoded;
        return false;
    }
    // Only after successful drawing do the images pass to m_state: animatedImages keeps what the
    // decoder writes into, and frames what drawAnimatedImage() will replace.
    if (animated) {
        m_state->animatedImages.push_back(decoded);
        m_state->frames.push_back(shown);
    } else {
        m_state->stillImages.push_back(decoded);
    }
    return requestWhenShowing(true);
}

bool UISurfaceImpl::drawImage(const UIImageResource& image, const IVRAPoint& at, bool scale, TilingType tiling) {
    // Only the handle is passed on and kept in a record, so the target itself may end with this
    // call.
    TemporaryTarget temporary(m_framework);
    return drawImage(image, at, scale, temporary.targetHandle(), tiling);
}

bool UISurfaceImpl::drawImage(int imageId, const IVRAPoint& at, bool scale, TilingType tiling) {
    UIFrameworkTask* t = task();
    UIImageResource image;
    // An id the resource manager does not know gives false before anything is decoded.
    if (t == nullptr || !t->resourceManager().lookupImageResource(imageId, image)) return false;
    return drawImage(image, at, scale, tiling);
}

bool UISurfaceImpl::drawImageApplyScaling(const UIImageResource& image, const IVRAPoint& at) {
    if (m_state == nullptr) return false;
    hal::AnyFactory* f = factory();
    if (f == nullptr || image.data == nullptr) return false;
    // Only types 1 and 2 are handled. The PNG is decoded without a call-back, so no animation
    // starts and no record is needed.
    hal::AnyMutableImage* decoded = image.type == 1   ? f->createPngImage(image.data, image.length)
                                    : image.type == 2 ? f->createJpegImage(image.data, image.length)
                                                      : nullptr;
    if (decoded == nullptr) return false;
    hal::AnyImage* scaled = nullptr;
    // When no scaled image comes back, scaled stays null and the decoded image is drawn as it is.
    hal::ImageCommand::createScaledBitmap(*f, *decoded, at.x, at.y, &scaled, task()->osdHeight(), task()->osdWidth());
    bool added = false;
    if (scaled != nullptr) {
        // From here one image is left, and it ends either in stillImages or deleted, depending on
        // whether it was drawn.
        delete decoded;
        added = hal::ImageCommand::drawImage(*m_state->surface, *scaled, at.x, at.y, false, 0, 0, hal::TILE_BOTH);
        if (added) {
            m_state->stillImages.push_back(scaled);
        } else {
            delete scaled;
        }
    } else {
        added = hal::ImageCommand::drawImage(*m_state->surface, *decoded, at.x, at.y, false, 0, 0, hal::TILE_BOTH);
        if (added) {
            m_state->stillImages.push_back(decoded);
        } else {
            delete decoded;
        }
    }
    return requestWhenShowing(added);
}

void UISurfaceImpl::drawAnimatedImage(hal::AnyImage* image, const IVRAPoint& at, int width, int height) {
    if (m_state == nullptr || image == nullptr) return;
    {
        // Only a frame of this surface's animations that is still waiting; the pointer is
        // compared, never followed, before it is found.
        std::lock_guard<std::mutex> guard(m_framesLock);
        auto found = std::find(m_pendingFrames.begin(), m_pendingFrames.end(), image);
        // A message can outlive its frame: clear() or resize() deletes the waiting frames, and
        // their messages then find nothing here. A frame that is found changes owner, from
        // m_pendingFrames to frames.
        if (found == m_pendingFrames.end()) return;
        m_pendingFrames.erase(found);
    }
    // Clearing comes first because the commands may still refer to the old frames deleted next. It
    // removes all other drawing on the surface as well.
    m_state->surface->clear();
    for (hal::AnyImage* old : m_state->frames) delete old;
    m_state->frames.assign(1, image);
    // Width 0 means drawing without scaling.
    hal::ImageCommand::drawImage(*m_state->surface, *image, at.x, at.y, width != 0, width, height, hal::TILE_BOTH);
    requestWhenShowing(true);
}

// Leaves m_state alone, which the UI thread may be changing meanwhile; the finished copy is passed
// over through the waiting list and a message.
void UISurfaceImpl::animImgDecoded(hal::AnyMutableImage* frame, AnimImgUserData* record) {
    hal::AnyFactory* f = factory();
    if (frame == nullptr || record == nullptr || f == nullptr) return;
    // The decoder holds its lock during the call-back: the frame is whole while it is copied.
    hal::AnyMutableImage* converted = f->convertImage(frame);
    // A frame that cannot be converted or copied is dropped without a message.
    hal::AnyMutableImage* copy = converted != nullptr ? copyOf(*converted) : nullptr;
    if (copy == nullptr) return;
    {
        std::lock_guard<std::mutex> guard(m_framesLock);
        // Listed before the message is posted; otherwise the UI thread could look for the frame
        // too early and ignore it.
        m_pendingFrames.push_back(copy);
    }
    m_framework.postMessage(new UIAnimatedImageDecoderMessage(record->target, copy, &m_owner, record->position), true);
}

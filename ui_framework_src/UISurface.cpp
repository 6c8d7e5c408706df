/*
 * Forwards each call to a UISurfaceImpl that the handle makes in its constructor and deletes in
 * its destructor. That allocation may fail without an exception, which leaves m_impl null for the
 * handle's whole life. So the methods test the pointer first: those with a result then give false
 * or a default rectangle, and the void ones do nothing. Having an implementation is not the same
 * as being created; create() must still succeed before anything can be drawn.
 */
#include "ui_framework_src/UISurface.h"

#include <new>

// The implementation receives *this while the handle is still being built, which works because its
// constructor only stores the reference.
UISurface::UISurface(UIFramework& framework) : m_impl(new (std::nothrow) UISurfaceImpl(framework, *this)) {}

// Deleting a null pointer does nothing, so a failed allocation needs no test here. The
// implementation's destructor stops the decoders and destroys a created surface.
UISurface::~UISurface() { delete m_impl; }

IVRARect UISurface::getRect() const { return m_impl != nullptr ? m_impl->getRect() : IVRARect(); }

// False covers a failed allocation as well as a refusal by the implementation, for instance when
// the surface has already been created.
bool UISurface::create(const IVRARect& rect, bool visible, bool video) {
    return m_impl != nullptr && m_impl->create(rect, visible, video);
}

bool UISurface::destroy() {
    return m_impl != nullptr && m_impl->destroy();
}

// A surface is inserted at most once between create() and destroy(); later calls change nothing,
// even with another surface.
void UISurface::insertInDisplayInFrontOf(UISurface* other) {
    if (m_impl != nullptr) m_impl->insertInDisplayInFrontOf(other);
}

bool UISurface::clear() {
    return m_impl != nullptr && m_impl->clear();
}

void UISurface::setPosition(const IVRAPoint& p) {
    if (m_impl != nullptr) m_impl->setPosition(p);
}

void UISurface::setVisible(bool visible) {
    if (m_impl != nullptr) m_impl->setVisible(visible);
}

// Success also means that earlier drawing is gone, since the implementation clears the surface
// even when the rectangle stays the same.
bool UISurface::resize(const IVRARect& rect) {
    return m_impl != nullptr && m_impl->resize(rect);
}

// When this returns false, info has not been written, so read it only after true.
bool UISurface::drawText(const UString& text, const UITextStyle& style, bool wrap, UITextRenderInfo* info, const UICursorStyle* cursor, int cursorPosition, const IVRAColour* textColour, const IVRAColour* backgroundColour, int tolerance, bool markup) {
    return m_impl != nullptr && m_impl->drawText(text, style, wrap, info, cursor, cursorPosition, textColour, backgroundColour, tolerance, markup);
}

void UISurface::scrollText(const IVRAPoint& offset) {
    if (m_impl != nullptr) m_impl->scrollText(offset);
}

// The width counts only in the two colour versions below, which build a pen from it; here the pen
// passed in decides.
bool UISurface::drawLine(const IVRAPoint& from, const IVRAPoint& to, unsigned char width, const hal::Pen& pen) {
    return m_impl != nullptr && m_impl->drawLine(from, to, width, pen);
}

bool UISurface::drawLine(const IVRAPoint& from, const IVRAPoint& to, unsigned char width, unsigned char colour) {
    return m_impl != nullptr && m_impl->drawLine(from, to, width, colour);
}

bool UISurface::drawLine(const IVRAPoint& from, const IVRAPoint& to, unsigned char width, const IVRAColour& colour) {
    return m_impl != nullptr && m_impl->drawLine(from, to, width, colour);
}

bool UISurface::drawRectangle(const IVRARect& rect, int width, const hal::Pen& pen) {
    return m_impl != nullptr && m_impl->drawRectangle(rect, width, pen);
}

bool UISurface::drawRectangle(const IVRARect& rect, int width, const IVRAColour& fill, const IVRAColour& line) {
    return m_impl != nullptr && m_impl->drawRectangle(rect, width, fill, line);
}

bool UISurface::drawRectangle(const IVRARect& rect, int width, unsigned char fill, unsigned char line) {
    return m_impl != nullptr && m_impl->drawRectangle(rect, width, fill, line);
}

// A null style gives a plain rectangle; otherwise the style's shapeType picks the shape and
// whether it has a shadow.
bool UISurface::drawRectangle(int width, unsigned char fill, unsigned char line, const IVRARect& rect, const UIRectStyle* style) {
    return m_impl != nullptr && m_impl->drawRectangle(width, fill, line, rect, style);
}

// The style does not change the result in this direct colour version, which draws a plain
// rectangle.
bool UISurface::drawRectangle(int width, const IVRAColour& fill, const IVRAColour& line, const IVRARect& rect, const UIRectStyle* style) {
    return m_impl != nullptr && m_impl->drawRectangle(width, fill, line, rect, style);
}

bool UISurface::drawBevelledRectangle(const IVRARect& rect, int width, bool raised, unsigned char fill, unsigned char line) {
    return m_impl != nullptr && m_impl->drawBevelledRectangle(rect, width, raised, fill, line);
}

bool UISurface::drawRoundedRectangle(const IVRARect& rect, int width, unsigned char fill, unsigned char line, int radius) {
    return m_impl != nullptr && m_impl->drawRoundedRectangle(rect, width, fill, line, radius);
}

bool UISurface::drawBevelledRoundedRectangle(const IVRARect& rect, int width, unsigned char fill, unsigned char line, bool raised, int radius) {
    return m_impl != nullptr && m_impl->drawBevelledRoundedRectangle(rect, width, fill, line, raised, radius);
}

bool UISurface::drawRectangleShadow(const IVRARect& rect, int offset, unsigned char colour) {
    return m_impl != nullptr && m_impl->drawRectangleShadow(rect, offset, colour);
}

bool UISurface::drawRoundedShadow(const IVRARect& rect, int offset, int radius, unsigned char colour) {
    return m_impl != nullptr && m_impl->drawRoundedShadow(rect, offset, radius, colour);
}

bool UISurface::drawEllipse(const IVRAPoint& centre, unsigned width, unsigned height, unsigned char lineWidth, const hal::Pen& pen) {
    return m_impl != nullptr && m_impl->drawEllipse(centre, width, height, lineWidth, pen);
}

bool UISurface::drawEllipse(const IVRAPoint& centre, unsigned width, unsigned height, unsigned char lineWidth, unsigned char fill, unsigned char line) {
    return m_impl != nullptr && m_impl->drawEllipse(centre, width, height, lineWidth, fill, line);
}

bool UISurface::drawEllipse(const IVRAPoint& centre, unsigned width, unsigned height, unsigned char lineWidth, const IVRAColour& fill, const IVRAColour& line) {
    return m_impl != nullptr && m_impl->drawEllipse(centre, width, height, lineWidth, fill, line);
}

// A null array, or a count of zero or less, gives false and draws nothing.
bool UISurface::drawPolygon(const IVRAPoint* points, int count, bool filled, unsigned char lineWidth, const hal::Pen& pen) {
    return m_impl != nullptr && m_impl->drawPolygon(points, count, filled, lineWidth, pen);
}

bool UISurface::drawPolygon(const IVRAPoint* points, int count, bool filled, unsigned char lineWidth, unsigned char fill, unsigned char line) {
    return m_impl != nullptr && m_impl->drawPolygon(points, count, filled, lineWidth, fill, line);
}

bool UISurface::drawPolygon(const IVRAPoint* points, int count, bool filled, unsigned char lineWidth, const IVRAColour& fill, const IVRAColour& line) {
    return m_impl != nullptr && m_impl->drawPolygon(points, count, filled, lineWidth, fill, line);
}

// The target is recorded only for image types whose frames arrive later; for the others it is not
// used.
bool UISurface::drawImage(const UIImageResource& image, const IVRAPoint& at, bool scale, const CountedPointerOfUIMessageTargetPtr& target, TilingType tiling) {
    return m_impl != nullptr && m_impl->drawImage(image, at, scale, target, tiling);
}

bool UISurface::drawImage(const UIImageResource& image, const IVRAPoint& at, bool scale, TilingType tiling) {
    return m_impl != nullptr && m_impl->drawImage(image, at, scale, tiling);
}

bool UISurface::drawImage(int imageId, const IVRAPoint& at, bool scale, TilingType tiling) {
    return m_impl != nullptr && m_impl->drawImage(imageId, at, scale, tiling);
}

bool UISurface::drawImageApplyScaling(const UIImageResource& image, const IVRAPoint& at) {
    return m_impl != nullptr && m_impl->drawImageApplyScaling(image, at);
}

// The frame must still be waiting in the implementation's list; one dropped by an earlier clear()
// or resize() is ignored.
void UISurface::drawAnimatedImage(hal::AnyImage* image, const IVRAPoint& at, int width, int height) {
    if (m_impl != nullptr) m_impl->drawAnimatedImage(image, at, width, height);
}

// The call-back that the implementation gives its decoders goes to the implementation directly,
// without passing through this method.
void UISurface::animImgDecoded(hal::AnyMutableImage* frame, AnimImgUserData* record) {
    if (m_impl != nullptr) m_impl->animImgDecoded(frame, record);
}

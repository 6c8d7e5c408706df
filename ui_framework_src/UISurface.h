// UISurface: one drawing layer of a window: a rectangle of the OSD holding retained drawing
// commands. The handle windows and widgets use; every call goes to its implementation.
#ifndef UI_FRAMEWORK_SRC_UISURFACE_H
#define UI_FRAMEWORK_SRC_UISURFACE_H

#include "ui_framework_src/UISurfaceImpl.h"

// Owns one implementation object and hands it the operations, so the handle itself holds no
// drawing state. A surface goes from create() through insertInDisplayInFrontOf() and drawing to
// destroy(), after which create() may be called again. Colours come as a ready pen, as a one-byte
// index into the colour table or as a direct IVRAColour, and the overloads are told apart by these
// types.
class UISurface {
public:
    // The leading :: names the global type, which callers can then write as
    // UISurface::UITextRenderInfo.
    typedef ::UITextRenderInfo UITextRenderInfo;

    explicit UISurface(UIFramework& framework);
    // A created surface is destroyed first.
    virtual ~UISurface();

    IVRARect getRect() const;
    bool create(const IVRARect& rect, bool visible, bool video);
    bool destroy();
    void insertInDisplayInFrontOf(UISurface* other);
    bool clear();
    void setPosition(const IVRAPoint& p);
    void setVisible(bool visible);
    bool resize(const IVRARect& rect);
    bool drawText(const UString& text, const UITextStyle& style, bool wrap, UITextRenderInfo* info, const UICursorStyle* cursor, int cursorPosition, const IVRAColour* textColour, const IVRAColour* backgroundColour, int tolerance, bool markup);
    void scrollText(const IVRAPoint& offset);
    bool drawLine(const IVRAPoint& from, const IVRAPoint& to, unsigned char width, const hal::Pen& pen);
    bool drawLine(const IVRAPoint& from, const IVRAPoint& to, unsigned char width, unsigned char colour);
    bool drawLine(const IVRAPoint& from, const IVRAPoint& to, unsigned char width, const IVRAColour& colour);
    bool drawRectangle(const IVRARect& rect, int width, const hal::Pen& pen);
    bool drawRectangle(const IVRARect& rect, int width, const IVRAColour& fill, const IVRAColour& line);
    bool drawRectangle(const IVRARect& rect, int width, unsigned char fill, unsigned char line);
    // The width comes first here, unlike in the versions above, and the extra style can change the
    // shape.
    bool drawRectangle(int width, unsigned char fill, unsigned char line, const IVRARect& rect, const UIRectStyle* style);
    bool drawRectangle(int width, const IVRAColour& fill, const IVRAColour& line, const IVRARect& rect, const UIRectStyle* style);
    bool drawBevelledRectangle(const IVRARect& rect, int width, bool raised, unsigned char fill, unsigned char line);
    bool drawRoundedRectangle(const IVRARect& rect, int width, unsigned char fill, unsigned char line, int radius);
    bool drawBevelledRoundedRectangle(const IVRARect& rect, int width, unsigned char fill, unsigned char line, bool raised, int radius);
    bool drawRectangleShadow(const IVRARect& rect, int offset, unsigned char colour);
    bool drawRoundedShadow(const IVRARect& rect, int offset, int radius, unsigned char colour);
    bool drawEllipse(const IVRAPoint& centre, unsigned width, unsigned height, unsigned char lineWidth, const hal::Pen& pen);
    bool drawEllipse(const IVRAPoint& centre, unsigned width, unsigned height, unsigned char lineWidth, unsigned char fill, unsigned char line);
    bool drawEllipse(const IVRAPoint& centre, unsigned width, unsigned height, unsigned char lineWidth, const IVRAColour& fill, const IVRAColour& line);
    bool drawPolygon(const IVRAPoint* points, int count, bool filled, unsigned char lineWidth, const hal::Pen& pen);
    bool drawPolygon(const IVRAPoint* points, int count, bool filled, unsigned char lineWidth, unsigned char fill, unsigned char line);
    bool drawPolygon(const IVRAPoint* points, int count, bool filled, unsigned char lineWidth, const IVRAColour& fill, const IVRAColour& line);
    bool drawImage(const UIImageResource& image, const IVRAPoint& at, bool scale, const CountedPointerOfUIMessageTargetPtr& target, TilingType tiling);
    // Without a target, the image is drawn for a temporary one that is gone when the call returns.
    bool drawImage(const UIImageResource& image, const IVRAPoint& at, bool scale, TilingType tiling);
    bool drawImage(int imageId, const IVRAPoint& at, bool scale, TilingType tiling);
    bool drawImageApplyScaling(const UIImageResource& image, const IVRAPoint& at);
    // A frame that is accepted belongs to the surface from then on: it is deleted when the next
    // frame replaces it or when the surface is cleared or destroyed.
    void drawAnimatedImage(hal::AnyImage* image, const IVRAPoint& at, int width, int height);
    void animImgDecoded(hal::AnyMutableImage* frame, AnimImgUserData* record);
    // Null when the allocation in the constructor failed, so test it before use.
    UISurfaceImpl* implementation() const { return m_impl; }
    bool isCreated() const { return m_impl != nullptr && m_impl->isCreated(); }

private:
    // Copying is ruled out because two handles would delete the same implementation, and the
    // implementation keeps a reference to the one handle that made it.
    UISurface(const UISurface&) = delete;
    UISurface& operator=(const UISurface&) = delete;

    // Owned; set once in the constructor and null only when memory ran out there.
    UISurfaceImpl* m_impl;
};

#endif

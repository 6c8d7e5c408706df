// UISurfaceImpl: what a UI surface does. It keeps a graphics-layer surface of the UI's renderer,
// turns text, shape and image calls into retained draw commands on it, owns the images it draws,
// and after every call that may change what shows applies the OSD rule: the UI holds the OSD
// exactly while some surface of the renderer shows something. UI thread only, except the frame
// call-back of animated images, which runs on the image decoder's thread, copies the frame and
// posts the copy.
#ifndef UI_FRAMEWORK_SRC_UISURFACEIMPL_H
#define UI_FRAMEWORK_SRC_UISURFACEIMPL_H

#include "hal/Pen.h"
#include "hal/TextScroller.h"
#include "ivra/IVRAPoint.h"
#include "ivra/IVRARect.h"
#include "ui_framework_src/CountedPointerOfUIMessageTargetPtr.h"
#include "ui_framework_src/IVRAColour.h"
#include "ui_framework_src/UICursorStyle.h"
#include "ui_framework_src/UIImageResource.h"
#include "ui_framework_src/UIRectStyle.h"
#include "ui_framework_src/UITextRenderInfo.h"
#include "ui_framework_src/UITextStyle.h"
#include "utilities/UString.h"

#include <mutex>
#include <vector>

class UIFramework;
class UIFrameworkTask;
class UISurface;
struct AnimImgUserData;

namespace hal {
class AnyFactory;
class AnyImage;
class AnyMutableImage;
class AnySurface;
}  // namespace hal

// How a scaled image repeats; any value other than these places it unsized (an int, so that
// every value a caller passes is one).
enum TilingType : int { TILING_BOTH = 0, TILING_ACROSS = 1, TILING_DOWN = 2 };

class UISurfaceImpl {
public:
    UISurfaceImpl(UIFramework& framework, UISurface& owner);
    virtual ~UISurfaceImpl();

    bool create(const IVRARect& rect, bool visible, bool video);
    bool destroy();
    void insertInDisplayInFrontOf(UISurface* other);
    bool clear();
    IVRARect getRect() const;
    void setPosition(const IVRAPoint& p);
    void setVisible(bool visible);
    bool resize(const IVRARect& rect);
    bool drawText(const UString& text, const UITextStyle& style, bool wrap, UITextRenderInfo* info,
                  const UICursorStyle* cursor, int cursorPosition, const IVRAColour* textColour,
                  const IVRAColour* backgroundColour, int tolerance, bool markup);
    void scrollText(const IVRAPoint& offset);

    // Shapes.
    bool drawLine(const IVRAPoint& from, const IVRAPoint& to, unsigned char width, const hal::Pen& pen);
    bool drawLine(const IVRAPoint& from, const IVRAPoint& to, unsigned char width, unsigned char colour);
    bool drawLine(const IVRAPoint& from, const IVRAPoint& to, unsigned char width, const IVRAColour& colour);
    bool drawRectangle(const IVRARect& rect, int width, const hal::Pen& pen);
    bool drawRectangle(const IVRARect& rect, int width, const IVRAColour& fill, const IVRAColour& line);
    bool drawRectangle(const IVRARect& rect, int width, unsigned char fill, unsigned char line);
    bool drawRectangle(int width, unsigned char fill, unsigned char line, const IVRARect& rect, const UIRectStyle* style);
    bool drawRectangle(int width, const IVRAColour& fill, const IVRAColour& line, const IVRARect& rect,
                       const UIRectStyle* style);
    bool drawBevelledRectangle(const IVRARect& rect, int width, bool raised, unsigned char fill, unsigned char line);
    bool drawRoundedRectangle(const IVRARect& rect, int width, unsigned char fill, unsigned char line, int radius);
    bool drawBevelledRoundedRectangle(const IVRARect& rect, int width, unsigned char fill, unsigned char line,
                                      bool raised, int radius);
    bool drawRectangleShadow(const IVRARect& rect, int offset, unsigned char colour);
    bool drawRoundedShadow(const IVRARect& rect, int offset, int radius, unsigned char colour);
    bool drawEllipse(const IVRAPoint& centre, unsigned width, unsigned height, unsigned char lineWidth, const hal::Pen& pen);
    bool drawEllipse(const IVRAPoint& centre, unsigned width, unsigned height, unsigned char lineWidth,
                     unsigned char fill, unsigned char line);
    bool drawEllipse(const IVRAPoint& centre, unsigned width, unsigned height, unsigned char lineWidth,
                     const IVRAColour& fill, const IVRAColour& line);
    bool drawPolygon(const IVRAPoint* points, int count, bool filled, unsigned char lineWidth, const hal::Pen& pen);
    bool drawPolygon(const IVRAPoint* points, int count, bool filled, unsigned char lineWidth, unsigned char fill,
                     unsigned char line);
    bool drawPolygon(const IVRAPoint* points, int count, bool filled, unsigned char lineWidth, const IVRAColour& fill,
                     const IVRAColour& line);

    // Images.
    bool drawImage(const UIImageResource& image, const IVRAPoint& at, bool scale,
                   const CountedPointerOfUIMessageTargetPtr& target, TilingType tiling);
    bool drawImage(const UIImageResource& image, const IVRAPoint& at, bool scale, TilingType tiling);
    bool drawImage(int imageId, const IVRAPoint& at, bool scale, TilingType tiling);
    bool drawImageApplyScaling(const UIImageResource& image, const IVRAPoint& at);
    void drawAnimatedImage(hal::AnyImage* image, const IVRAPoint& at, int width, int height);
    // Image decoder's thread: converts the frame and posts it to the record's target.
    void animImgDecoded(hal::AnyMutableImage* frame, AnimImgUserData* record);

    // What the tests read: the graphics-layer surface (none when not created).
    hal::AnySurface* halSurface() const;
    const hal::TextScroller* textScroller() const;
    bool isCreated() const { return m_state != nullptr; }

private:
    struct DisplayState;

    UISurfaceImpl(const UISurfaceImpl&) = delete;
    UISurfaceImpl& operator=(const UISurfaceImpl&) = delete;

    UIFrameworkTask* task() const;
    hal::AnyFactory* factory() const;
    zaze::ColourData clut(unsigned char index) const;
    zaze::ColourData direct(const IVRAColour& colour) const;
    hal::Pen pen(const zaze::ColourData& fill, const zaze::ColourData& line, int width) const;
    bool somethingShows() const;
    // After drawing: the OSD is requested when something shows.
    bool requestWhenShowing(bool result);
    void requestOrRelease();
    void stopDecoders();
    void freeImages();
    hal::AnyMutableImage* decode(const UIImageResource& image, AnimImgUserData*& record,
                                 const CountedPointerOfUIMessageTargetPtr& target, const IVRAPoint& at);

    // Drops the frame copies posted but not drawn.
    void dropPendingFrames();

    UIFramework& m_framework;
    DisplayState* m_state;
    std::vector<AnimImgUserData*> m_animationTargets;
    // The decoder writes each new frame of an animation into the image it decoded first, on its
    // own thread: what the surface draws is always a copy, made there while the frame is whole.
    // Copies posted and not yet drawn wait here (guarded by m_framesLock).
    std::mutex m_framesLock;
    std::vector<hal::AnyImage*> m_pendingFrames;
    UISurface& m_owner;
};

#endif

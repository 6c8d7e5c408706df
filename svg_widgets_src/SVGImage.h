// SVGImage: one image resource in a window, found by image id or by name through the SVG
// context's image supplier, or given as a resource; drawn at a rectangle or at a point with the
// image's own size (limited to the parent's client area), tiled or scaled when asked. Frames of
// an animated image are drawn while the widget is visible. An image id the supplier does not know
// creates the window with nothing drawn in it. UI thread only.
#ifndef SVG_WIDGETS_SRC_SVGIMAGE_H
#define SVG_WIDGETS_SRC_SVGIMAGE_H

#include "svg_widgets_src/SVGSurface.h"
#include "svg_widgets_src/SVGWindow.h"
#include "ui_framework_src/UIImageResource.h"
#include "ui_framework_src/UISurfaceImpl.h"

class UIAnimatedImageDecoderMessage;

class SVGImage : public SVGWindow {
public:
    SVGImage(UIFramework& framework, SVGContext& context);
    SVGImage(UIFramework& framework, SVGContext& context, int id);
    ~SVGImage() override {}

    bool handleMessage(const UIAnyMessage& message) override;
    void destroy() override;
    // Once created: the image is looked up again by the window id and placed at the rectangle,
    // taken relative to the parent's client area; false before.
    bool setWindowRect(const IVRARect& rect) override;

    // The window id becomes the image id.
    void create(int imageId, const IVRARect& rect, UIWindow* parent);
    void create(int imageId, const IVRAPoint& topLeft, UIWindow* parent);
    // The window id becomes 0; false (and nothing made) for a name the supplier does not know.
    bool create(const UString& imageName, const IVRARect& rect, UIWindow* parent);
    void create(const UIImageResource& image, const IVRARect& rect, UIWindow* parent);
    void create(const UIImageResource& image, const IVRAPoint& topLeft, UIWindow* parent);

    // Used by the next creation.
    void setTiling(bool tiling) { m_tiling = tiling; }
    void setTileType(TilingType type) { m_tileType = type; }
    void setScaling(bool scaling) { m_scaling = scaling; }

    bool onAnimImgDecoded(const UIAnimatedImageDecoderMessage& message);
    SVGSurface& surface() { return m_surface; }

private:
    void imageCreate(const UIImageResource& image, const IVRARect& rect, UIWindow* parent);
    IVRARect atPoint(const UIImageResource& image, const IVRAPoint& topLeft, UIWindow* parent) const;

    SVGSurface m_surface;
    bool m_tiling;
    TilingType m_tileType;
    bool m_scaling;
};

#endif

// UIImage: a window that shows one image resource on a surface of its own. Rectangles and points
// given to create are relative to the parent's client area. UI thread only.
#ifndef UI_FRAMEWORK_SRC_UIIMAGE_H
#define UI_FRAMEWORK_SRC_UIIMAGE_H

#include "ui_framework_src/UIImageResource.h"
#include "ui_framework_src/UIWindow.h"

class UIImage : public UIWindow {
public:
    explicit UIImage(UIFramework& framework);
    ~UIImage() override;

    bool handleMessage(const UIAnyMessage& message) override;
    bool setWindowRect(const IVRARect& rect) override;

    void create(int imageId, const IVRARect& rect, UIWindow* parent);
    // As large as the image, each size limited to the parent's client area.
    void create(int imageId, const IVRAPoint& p, UIWindow* parent);
    void create(const UIImageResource& image, const IVRARect& rect, UIWindow* parent);
    void create(const UIImageResource& image, const IVRAPoint& p, UIWindow* parent);
    void setTiling(bool tiling) { m_tiling = tiling; }
    UISurface* imageSurface() const { return m_surface; }

private:
    IVRARect shifted(const IVRARect& rect, UIWindow* parent) const;
    IVRARect sized(const IVRAPoint& p, int width, int height, UIWindow* parent) const;
    void basicCreate(int imageId, const IVRARect& rect, UIWindow* parent);
    void imageCreate(const UIImageResource& image, const IVRARect& rect, UIWindow* parent);

    UISurface* m_surface;
    bool m_tiling;
};

#endif

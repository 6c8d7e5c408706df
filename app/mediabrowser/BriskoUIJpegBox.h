// BriskoUIJpegBox: a framed window (layout 265 "JpegBox.svg", nine slices) over an area of the image
// plane, holding an image interface borrowed from the control API: it decodes a local file or a
// DLNA media object for its area, shows the busy animation meanwhile (centred on "animationIcon"),
// and displays the picture when its owner says so (after the image-decoded notification).
// UI thread only.
#ifndef APP_MEDIABROWSER_BRISKOUIJPEGBOX_H
#define APP_MEDIABROWSER_BRISKOUIJPEGBOX_H

#include "app/mediabrowser/AnimatedImage.h"
#include "ivra/IVRAFilePath.h"
#include "ivra/publishers/IVRADlnaMediaObjectPtr.h"
#include "svg_widgets_src/RectangleContainer.h"
#include "svg_widgets_src/SVGSurface.h"
#include "svg_widgets_src/SVGWindow.h"

class AnyImageInterface;

class BriskoUIJpegBox : public SVGWindow {
public:
    enum : int { LAYOUT = 265 };

    BriskoUIJpegBox(UIFramework& framework, SVGContext& context);
    ~BriskoUIJpegBox() override;

    void create(const IVRARect& rect, UIWindow* parent);
    void requestInterface();
    void releaseInterface();
    void destroy() override;
    AnyImageInterface* getImageInterface() const { return m_image; }

    bool decode(const IVRAFilePath& path);
    bool decode(const IVRADlnaMediaObjectPtr& object);
    void prepareForDecode();
    void abortDecode();
    void display();
    void hide();
    void show();

    bool isDecoding() const { return m_decoding != 0; }
    // The image-plane area: x, y, width, height.
    IVRARect imageArea() const { return IVRARect(IVRAPoint(m_areaX, m_areaY), m_areaWidth, m_areaHeight); }
    AnimatedImage& busyAnimation() { return m_busy; }

protected:
    // Hands out the control API's image interface; null without one.
    virtual AnyImageInterface* askInterface();
    virtual void giveBackInterface(AnyImageInterface* image);

private:
    void computeArea();
    void renderBackground();

    SVGSurface m_surface;
    IVRARect m_box;
    int m_areaWidth = 0, m_areaHeight = 0, m_areaX = 0, m_areaY = 0;
    int m_decoding = 0;
    AnimatedImage m_busy;
    AnyImageInterface* m_image = nullptr;
    SVGContainer* m_layout = nullptr;
    RectangleContainer m_rects;
};

#endif

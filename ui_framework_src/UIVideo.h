// UIVideo: the decoded picture inside a menu: a frame, an inner surface filled with one colour so
// that the video plane shows through, and the video scaled into the inner rectangle through the
// control API. It saves the video position when created and puts it back when destroyed; the
// video request is handed back only when that saved position was full-screen both ways (a window
// made while another scaled picture shows leaves that picture's request alone). UI thread only.
#ifndef UI_FRAMEWORK_SRC_UIVIDEO_H
#define UI_FRAMEWORK_SRC_UIVIDEO_H

#include "ui_framework_src/UIVideoStyle.h"
#include "ui_framework_src/UIWindow.h"

class AnyVideoInterface;

class UIVideo : public UIWindow {
public:
    explicit UIVideo(UIFramework& framework);
    ~UIVideo() override;

    bool handleMessage(const UIAnyMessage& message) override;
    // The window's destruction as every window is destroyed (destroyVideoWindow, its report
    // dropped).
    void destroy() override;
    // Destroys the window, puts the video back where it was when the window was created and
    // hands the video request back when that was full-screen both ways: true then; false when
    // the request stays (another scaled picture's) or there is no control API to ask.
    bool destroyVideoWindow();
    bool setWindowPosition(const IVRAPoint& p) override;
    bool setWindowRect(const IVRARect& rect) override;
    bool setVisible(bool visible) override;
    IVRARect getClientMarginRect() const override;
    bool updateFromResource() override;

    bool create(int id, const IVRARect& rect, UIWindow* parent, bool video);
    UIVideoStyle getStyle();
    bool setStyle(const UIVideoStyle& style);

    // The video destination for an inner rectangle on an OSD of the size: scaled to 720 x 576,
    // rounding up.
    static IVRARect videoDestination(const IVRARect& inner, int osdWidth, int osdHeight);
    AnyVideoInterface* videoRequest() const { return m_videoRequest; }
    UISurface* videoSurface() const { return m_videoSurface; }

private:
    IVRARect innerRect();
    bool drawVideoWindow();

    UIVideoStyle m_style;
    UISurface* m_frameSurface;
    UISurface* m_videoSurface;
    IVRARect m_savedSource;
    IVRARect m_savedDestination;
    AnyVideoInterface* m_videoRequest;
};

#endif

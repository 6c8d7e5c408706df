// SVGVideoPreview: the small live-video window of full-screen menus: a frame without a top row
// drawn from layout 248 ("gBotL", "gBotM", "gBotR", then the columns "gRowL", "gRowR" and the
// centre "gRowM"), holding the video ("videoPos"), the service number ("serviceNo"), the service
// name ("serviceName") and an icon ("encryptedIcon", image 227) shown while the service is
// scrambled and cannot be descrambled. With polling on, every change of the icon arms a one-shot
// 1000 ms UI timer whose firing asks the control API for the service status again. UI thread only.
#ifndef SVG_WIDGETS_SRC_SVGVIDEOPREVIEW_H
#define SVG_WIDGETS_SRC_SVGVIDEOPREVIEW_H

#include "svg_widgets_src/SVGImage.h"
#include "svg_widgets_src/SVGSurface.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "svg_widgets_src/SVGWindow.h"
#include "ui_framework_src/UIVideo.h"

class UITimerMessage;

class SVGVideoPreview : public SVGWindow {
public:
    static constexpr int kEncryptedIconImageId = 227;
    static constexpr int kEncryptionTimerId = 1;
    static constexpr unsigned kEncryptionPollMs = 1000;

    SVGVideoPreview(UIFramework& framework, SVGContext& context, bool pollEncryption);
    ~SVGVideoPreview() override {}

    bool handleMessage(const UIAnyMessage& message) override;
    // Selects decoder set 0 on the control API, then destroys the window.
    void destroy() override;

    // The rectangle is relative to the parent's client area; called once per widget.
    void create(const IVRARect& rect, UIWindow* parent);
    void setServiceNumber(int number);
    void setServiceName(const UString& name);
    void setServiceEncrypted(bool encrypted);
    void clear();
    bool onUpdateEncryptionTimer(const UITimerMessage& message);
    void renderBackground();

    UIVideo& video() { return m_video; }
    SVGTextBox& serviceNumberBox() { return m_number; }
    SVGTextBox& serviceNameBox() { return m_name; }
    SVGImage& encryptedIcon() { return m_encryptedIcon; }

private:
    void selectMainDecoders();

    UIVideo m_video;
    SVGTextBox m_number;
    SVGTextBox m_name;
    SVGImage m_encryptedIcon;
    bool m_pollEncryption;
    SVGSurface m_background;
};

#endif

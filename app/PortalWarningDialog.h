// PortalWarningDialog: the portal's busy indicator while the maker's pages load: layout 191
// ("DialogPortalWarning.svg"), a small panel over the browser with image 264 (a ring) in the
// layout rectangle "imageRotate". show() makes it when it does not exist and makes it visible
// (the image made again when it was hidden); hide() makes it invisible and drops the image;
// destroy() takes the window and the image down. Never modal. UI thread only.
#ifndef APP_PORTALWARNINGDIALOG_H
#define APP_PORTALWARNINGDIALOG_H

#include "svg_widgets_src/SVGDialog.h"
#include "svg_widgets_src/SVGImage.h"

class PortalWarningDialog : public SVGDialog {
public:
    enum : int { LAYOUT = 191, IMAGE = 264 };

    PortalWarningDialog(UIFramework& framework, SVGContext& context);
    ~PortalWarningDialog() override;

    void show();
    void hide();
    // Finds "imageRotate" and makes the image in it.
    void init() override;
    void destroy() override;
    bool isShowing() const { return isCreated() && m_visible; }
    bool hasImage() const { return m_imageMade; }

private:
    SVGImage m_image;
    bool m_visible = false;
    bool m_imageMade = false;
};

#endif

// StatusDialog: a small overlay showing one image (layout 104 "DialogStatus.svg" unless another
// is given), centred in the panel under the layout's title place. show(imageId) makes the dialog
// again with that image and shows it; hide() destroys it, which clears its part of the screen;
// isCreated() tells whether it shows. It never runs modally. UI thread only.
#ifndef APP_STATUSDIALOG_H
#define APP_STATUSDIALOG_H

#include "svg_widgets_src/SVGDialog.h"
#include "svg_widgets_src/SVGImage.h"

class StatusDialog : public SVGDialog {
public:
    enum : int { LAYOUT = 104 };

    StatusDialog(UIFramework& framework, SVGContext& context, int layout = LAYOUT);
    ~StatusDialog() override;

    void show(int imageId);
    void hide();
    void destroy() override;
    // The image shown, -1 when hidden.
    int imageId() const { return isCreated() ? m_imageId : -1; }
    SVGImage& image() { return m_image; }
    // The pixel size of a resource image (0 x 0 when the table has none).
    static void imageSize(UIFramework& framework, int imageId, int& width, int& height);

private:
    SVGImage m_image;
    int m_imageId = -1;
};

#endif

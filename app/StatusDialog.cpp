/*
 * Builds a one-image dialog by measuring the image first and then centring it in the space the
 * title leaves free. A repeated show() and hide() both go through destroy(), which takes the image
 * down before the dialog it was created in.
 */
#include "app/StatusDialog.h"

#include "ui_framework_src/UIImageResource.h"
#include "ui_framework_src/UIResourceManager.h"
#include "ui_framework_src/UIFramework.h"

StatusDialog::StatusDialog(UIFramework& framework, SVGContext& context, int layout) : SVGDialog(framework, context, layout), m_image(framework, context) {}

StatusDialog::~StatusDialog() {}

void StatusDialog::show(int imageId) {
    if (isCreated()) destroy();
    if (!create()) return;
    m_imageId = imageId;
    IVRARect window = getWindowRect();
    int top = 0;
    const RectangleDescription* place = getDescription(UString("dialogTitle"));
    if (place != nullptr) top = place->rect.bottomRight().y;
    // The image keeps its own size, centred in the panel under the title.
    int width = 0, height = 0;
    imageSize(m_framework, imageId, width, height);
    // With a window 400 high, a title ending at 100 and an image 200 high, y is 100 + (400 - 100 -
    // 200) / 2 = 150.
    IVRAPoint at((window.width() - width) / 2, top + (window.height() - top - height) / 2);
    m_image.create(imageId, at, this);
}

void StatusDialog::imageSize(UIFramework& framework, int imageId, int& width, int& height) {
    // Zeroed first, so a failed lookup leaves 0 x 0.
    width = height = 0;
    UIImageResource resource;
    UIResourceManager* resources = framework.resourceManager();
    if (resources != nullptr && resources->lookupImageResource(imageId, resource)) {
        width = resource.width;
        height = resource.height;
    }
}

void StatusDialog::hide() { destroy(); }

void StatusDialog::destroy() {
    m_image.destroy();
    SVGDialog::destroy();
}

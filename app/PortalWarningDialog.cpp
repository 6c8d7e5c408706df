/*
 * Puts up a small panel with a centred image and takes it down again. The window and the image
 * have separate lives: hiding keeps the window but destroys the image, so each showing runs init()
 * to place it anew. m_imageMade records whether there is an image to destroy, and m_visible makes
 * a repeated show() do nothing.
 */
#include "app/PortalWarningDialog.h"

#include "app/StatusDialog.h"
#include "utilities/QuoltTracer.h"

namespace {
QuoltTracer s_tracer("app/portalwarningdialog", true);
}  // namespace

PortalWarningDialog::PortalWarningDialog(UIFramework& framework, SVGContext& context)
    : SVGDialog(framework, context, LAYOUT), m_image(framework, context) {}

// The call resolves to this class's destroy(), so the image goes before the m_image member does.
PortalWarningDialog::~PortalWarningDialog() { destroy(); }

void PortalWarningDialog::init() {
    const RectangleDescription* place = getDescription(UString("imageRotate"));
    if (place == nullptr) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("layout %d has no imageRotate\n", LAYOUT));
        return;
    }
    // The image keeps its size, centred in the rectangle (the dialog's coordinates).
    int width = 0, height = 0;
    StatusDialog::imageSize(m_framework, IMAGE, width, height);
    // Half the spare space goes on each side: a rectangle at x 40, 100 wide, with an image 60 wide
    // gives 40 + 20 = 60.
    IVRAPoint at(place->rect.topLeft().x + (place->rect.width() - width) / 2, place->rect.topLeft().y + (place->rect.height() - height) / 2);
    m_image.create(IMAGE, at, this);
    m_imageMade = true;
}

void PortalWarningDialog::show() {
    if (isCreated() && m_visible) return;
    if (isCreated()) {
        setVisible(true);
        m_visible = true;
        init();
    } else {
        if (!create()) return;
        setVisible(true);
        m_visible = true;
        init();
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("busy indicator shown\n"));
}

void PortalWarningDialog::hide() {
    if (!isCreated()) return;
    setVisible(false);
    m_visible = false;
    if (m_imageMade) m_image.destroy();
    m_imageMade = false;
    trace_output(&s_tracer, 3, 1, 0, trace_string("busy indicator hidden\n"));
}

void PortalWarningDialog::destroy() {
    if (m_imageMade) m_image.destroy();
    m_imageMade = false;
    m_visible = false;
    SVGDialog::destroy();
}

/*
 * Places a window by reading its layout twice over: first against the screen, to learn where the
 * main rectangle lies, then against the window's own surface, to draw it. create and redrawDialog
 * both do this, sharing m_transform, m_rects and the cached m_layout with the drawing methods.
 * doModal wraps creation, init, the message loop and destruction into one call, while
 * doModalNoInit expects create to have run. Both loops stop on the flag that endDialog clears.
 */
#include "svg_widgets_src/SVGDialog.h"

#include "ivra/IVRAControlInterface.h"
#include "svg_widgets_src/OpaqueBodyFacade.h"
#include "svg_widgets_src/SVGContainer.h"
#include "svg_widgets_src/SVGContext.h"
#include "svg_widgets_src/SVGRenderer.h"
#include "svg_widgets_src/SVGSupplier.h"
#include "svg_widgets_src/WidgetStandardNames.h"
#include "ui_framework_src/UIApp.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UISurface.h"

namespace {
// The screen the layouts are placed on; only its top-left corner counts with alignment 0.
const IVRARect kPlacement(0, 0, 720, 576);
}  // namespace

SVGDialog::SVGDialog(UIFramework& framework, SVGContext& context, int layoutIndex)
    : SVGWindow(framework, context, 0), m_surface(context.getPaletteModel()), m_layoutIndex(layoutIndex), m_result(-1), m_running(false), m_layout(nullptr) {}

bool SVGDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) {
        onKeyPress(static_cast<const UIKeyPressMessage&>(message));
        return true;
    }
    return UIWindow::handleMessage(message);
}

void SVGDialog::setFocus(bool focus) {
    if (isCreated()) UIMessageTarget::setFocus(focus);
}

void SVGDialog::destroy() {
    UIWindow::destroy();
    m_surface.setCleanUISurface();
    m_rects.clear();
    m_transform.resetMask();
    m_layout = nullptr;
}

bool SVGDialog::setWindowRect(const IVRARect& rect) {
    SVGWindow::setWindowRect(rect);
    if (isCreated()) drawDialog();
    return true;
}

// The layout is looked up once and kept, so while one is held a new index from setSVGName has no
// effect until destroy or redrawDialog clears m_layout.
SVGContainer* SVGDialog::updateSVGData() {
    if (m_layout == nullptr && m_context.getSVGSupplier() != nullptr) m_layout = m_context.getSVGSupplier()->getSVG(m_layoutIndex);
    return m_layout;
}

const RectangleDescription* SVGDialog::getDescription(UString name) const { return m_rects.getRectangle(name); }

bool SVGDialog::renderSVGData(DrawingFacade& facade) {
    SVGContainer* layout = updateSVGData();
    if (layout == nullptr) return false;
    return m_context.getSVGRenderer()->render(&facade, layout, m_rects, &m_transform);
}

bool SVGDialog::drawDialog() {
    m_surface.resizeUISurface(getWindowRect());
    if (!m_opaqueBody) return renderSVGData(m_surface);
    OpaqueBodyFacade opaque(m_surface);
    return renderSVGData(opaque);
}

bool SVGDialog::create() {
    if (!isCreated()) {
        SVGContainer* layout = updateSVGData();
        // This pass only measures. With the mask on the background, the main rectangle comes out
        // in screen coordinates, which the window needs.
        m_transform.setSurfaceUIRect(kPlacement);
        m_transform.setMaskContainer(&m_rects);
        m_transform.setMaskName(WidgetStandardNames::BACKGROUND);
        if (layout == nullptr) return false;
        if (!m_context.getSVGRenderer()->getNamedRectangles(layout, m_rects, &m_transform)) return false;
        const RectangleDescription* main = m_rects.getRectangle(WidgetStandardNames::MAIN_RECTANGLE);
        if (main == nullptr) return false;
        IVRARect mainRect = main->rect;
        // A main rectangle of 400 by 300 at (100, 50) gives a surface from (0, 0) to (400, 300),
        // while the window itself goes to (100, 50).
        UISurface* s = createSurface(IVRARect(IVRAPoint(0, 0), mainRect.width(), mainRect.height()), true, false);
        m_surface.setUISurface(s);
        SVGWindow::setWindowRect(mainRect);
        // From here on drawing is relative to the main rectangle, so that it starts at the
        // surface's corner; otherwise the screen offset would be applied again inside the window.
        m_transform.resetMask();
        m_transform.setSurfaceUIRect(s->getRect());
        m_transform.setMaskContainer(&m_rects);
        m_transform.setMaskName(WidgetStandardNames::MAIN_RECTANGLE);
        UIWindow::create();
    }
    drawDialog();
    return true;
}

// The rectangles are read in screen places as create() reads them, so that a dialog whose main
// rectangle does not start at the screen's corner keeps its place (read against the main
// rectangle itself, the window moved to the corner and its components with it).
void SVGDialog::redrawDialog() {
    destroyComponents();
    m_rects.clear();
    m_layout = nullptr;
    SVGContainer* layout = updateSVGData();
    m_transform.resetMask();
    m_transform.setSurfaceUIRect(kPlacement);
    m_transform.setMaskContainer(&m_rects);
    m_transform.setMaskName(WidgetStandardNames::BACKGROUND);
    IVRARect surfaceRect = kPlacement;
    if (layout != nullptr && m_context.getSVGRenderer()->getNamedRectangles(layout, m_rects, &m_transform)) {
        const RectangleDescription* main = m_rects.getRectangle(WidgetStandardNames::MAIN_RECTANGLE);
        if (main != nullptr) {
            // The base method is called because this class's setWindowRect would draw at once,
            // with the transform still set for the screen.
            SVGWindow::setWindowRect(main->rect);
            surfaceRect = IVRARect(IVRAPoint(0, 0), main->rect.width(), main->rect.height());
        }
    }
    m_transform.resetMask();
    m_transform.setSurfaceUIRect(surfaceRect);
    m_transform.setMaskContainer(&m_rects);
    m_transform.setMaskName(WidgetStandardNames::MAIN_RECTANGLE);
    drawDialog();
    createComponents();
}

// Only clears the flag: the loop ends when the current pumpMessage call returns, and the window
// still exists until then.
void SVGDialog::endDialog(int result) {
    m_result = result;
    m_running = false;
}

int SVGDialog::doModal() {
    UIApp* app = m_framework.currentApp();
    if (app == nullptr) return 0;
    if (!m_framework.isUIWidgetsVisible() || !create()) return -1;
    app->setModalTarget(*this);
    // Set before init, so that an endDialog called from init is kept: the loop is then skipped and
    // its result returned.
    m_running = true;
    m_result = -1;
    init();
    while (m_running) {
        if (!m_framework.pumpMessage(false)) break;
    }
    detachAllChildTargets();
    app->releaseModalTarget(*this);
    destroy();
    return m_result;
}

// The window is neither created nor destroyed here, so it is still there after the loop and the
// caller has to destroy it.
int SVGDialog::doModalNoInit() {
    UIApp* app = m_framework.currentApp();
    if (app == nullptr) return 0;
    app->setModalTarget(*this);
    m_running = true;
    m_result = -1;
    while (m_running) {
        if (!m_framework.pumpMessage(false)) break;
    }
    app->releaseModalTarget(*this);
    IVRAControlInterface* control = m_framework.uiControlInterface();
    if (control != nullptr && control->isTeletextEnabled()) control->teletextOff();
    return m_result;
}

#include "app/mediabrowser/BriskoUIJpegBox.h"

#include "ivra/AnyImageInterface.h"
#include "ivra/IVRAControlInterface.h"
#include "svg_widgets_src/MaskPositioningTransform.h"
#include "svg_widgets_src/SVGContext.h"
#include "svg_widgets_src/SVGSlices.h"
#include "svg_widgets_src/SVGSupplier.h"
#include "ui_framework_src/UIFramework.h"
#include "utilities/QuoltTracer.h"

namespace {
QuoltTracer s_tracer("app/mediabrowser/briskouijpegbox", true);
}  // namespace

BriskoUIJpegBox::BriskoUIJpegBox(UIFramework& framework, SVGContext& context)
    : SVGWindow(framework, context), m_surface(context.getPaletteModel()), m_box(0, 0, 0, 0), m_busy(framework, context) {}

BriskoUIJpegBox::~BriskoUIJpegBox() { releaseInterface(); }

AnyImageInterface* BriskoUIJpegBox::askInterface() {
    IVRAControlInterface* control = m_framework.uiControlInterface();
    return control != nullptr ? control->requestImageInterface(false) : nullptr;
}

void BriskoUIJpegBox::giveBackInterface(AnyImageInterface* image) {
    IVRAControlInterface* control = m_framework.uiControlInterface();
    if (control != nullptr) control->releaseImageInterface(image);
}

void BriskoUIJpegBox::computeArea() {
    unsigned osdWidth = m_framework.osdWidth(), osdHeight = m_framework.osdHeight();
    if (m_image == nullptr || osdWidth == 0 || osdHeight == 0) {
        m_areaWidth = m_box.width();
        m_areaHeight = m_box.height();
        m_areaX = m_box.topLeft().x;
        m_areaY = m_box.topLeft().y;
        return;
    }
    long long pw = m_image->planeWidth(), ph = m_image->planeHeight();
    m_areaWidth = int(pw * m_box.width() / osdWidth);
    m_areaHeight = int(ph * m_box.height() / osdHeight);
    m_areaX = int(pw * m_box.topLeft().x / osdWidth);
    m_areaY = int(ph * m_box.topLeft().y / osdHeight);
}

void BriskoUIJpegBox::create(const IVRARect& rect, UIWindow* parent) {
    m_box = rect;
    computeArea();
    IVRARect window = parent != nullptr ? inParentClientArea(rect, parent) : rect;
    SVGWindow::setWindowRect(window);
    setParentWindow(parent);
    if (!isCreated()) {
        m_surface.setUISurface(createSurface(window, true, false));
        UIWindow::create();
        renderBackground();
        const RectangleDescription* icon = m_rects.getRectangle(UString("animationIcon"));
        if (icon != nullptr)
            m_busy.createCentered(AnimatedImage::kDecodeFrames, 4, AnimatedImage::DECODE_INTERVAL_MS, icon->rect, this);
    }
    m_busy.setVisible(false);
    UIWindow::setVisible(false);
}

// The frame: the corners unscaled, the edges stretched along the box, the middle over the rest.
void BriskoUIJpegBox::renderBackground() {
    if (m_layout == nullptr && m_context.getSVGSupplier() != nullptr) m_layout = m_context.getSVGSupplier()->getSVG(LAYOUT);
    if (m_layout == nullptr) return;
    IVRARect window = getWindowRect();
    m_surface.resizeUISurface(window);
    m_surface.clearUISurface();
    m_rects.clear();
    SVGSlices slices(m_context.getSVGRenderer(), &m_surface, m_layout);
    int w = window.width(), h = window.height();
    IVRARect tl = slices.anchored("gTopL", "mTopL", m_rects, IVRARect(0, 0, w, h), MaskPositioningTransform::TOP_LEFT);
    IVRARect tr = slices.anchored("gTopR", "mTopR", m_rects, IVRARect(0, 0, w, h), MaskPositioningTransform::TOP_RIGHT);
    IVRARect bl = slices.anchored("gBotL", "mBotL", m_rects, IVRARect(0, 0, w, h), MaskPositioningTransform::BOTTOM_LEFT);
    IVRARect br = slices.anchored("gBotR", "mBotR", m_rects, IVRARect(0, 0, w, h), MaskPositioningTransform::BOTTOM_RIGHT);
    slices.stretched("gTopM", "mTopM", m_rects, IVRARect(tl.width(), 0, w - tr.width(), tl.height()), SVGSlices::Horizontal);
    slices.stretched("gBotM", "mBotM", m_rects, IVRARect(bl.width(), h - bl.height(), w - br.width(), h), SVGSlices::Horizontal);
    IVRARect left(0, tl.height(), tl.width(), h - bl.height());
    IVRARect right(w - tr.width(), tr.height(), w, h - br.height());
    slices.stretched("gRowL", "mRowL", m_rects, left, SVGSlices::Vertical);
    slices.stretched("gRowR", "mRowR", m_rects, right, SVGSlices::Vertical);
    slices.stretched("gRowM", "mRowM", m_rects, IVRARect(left.bottomRight().x, left.topLeft().y, right.topLeft().x, left.bottomRight().y), SVGSlices::Both);
}

void BriskoUIJpegBox::requestInterface() {
    if (m_image != nullptr || !isCreated()) return;
    m_image = askInterface();
    if (m_image == nullptr) trace_output(&s_tracer, 2, 1, 0, trace_string("no image interface given\n"));
    computeArea();
}

void BriskoUIJpegBox::releaseInterface() {
    if (m_image == nullptr) return;
    giveBackInterface(m_image);
    m_image = nullptr;
}

void BriskoUIJpegBox::destroy() {
    m_busy.destroy();
    SVGWindow::destroy();
    releaseInterface();
}

void BriskoUIJpegBox::prepareForDecode() {
    m_decoding = 1;
    if (m_image != nullptr) m_image->clear();
    m_busy.setVisible(true);
}

bool BriskoUIJpegBox::decode(const IVRAFilePath& path) {
    prepareForDecode();
    if (m_image == nullptr) return false;
    // Tagged with the box: a viewer opened meanwhile (its decodes tagged with play-list indexes)
    // does not take this one's report for its own.
    return m_image->decode(path.getRawPath(), unsigned(m_areaWidth), unsigned(m_areaHeight), false, this, false);
}

bool BriskoUIJpegBox::decode(const IVRADlnaMediaObjectPtr& object) {
    prepareForDecode();
    if (m_image == nullptr) return false;
    return m_image->startDecodeDlna(object, unsigned(m_areaWidth), unsigned(m_areaHeight), this);
}

void BriskoUIJpegBox::abortDecode() {
    if (m_image != nullptr) m_image->abortDecode();
}

void BriskoUIJpegBox::display() {
    if (m_image == nullptr) return;
    m_busy.setVisible(false);
    m_decoding = 0;
    m_image->display(m_areaX, m_areaY, m_areaWidth, m_areaHeight, true);
}

void BriskoUIJpegBox::hide() {
    abortDecode();
    m_busy.setVisible(false);
    if (isCreated()) UIWindow::setVisible(false);
    if (m_image != nullptr) m_image->clear();
}

void BriskoUIJpegBox::show() {
    if (isCreated()) UIWindow::setVisible(true);
}

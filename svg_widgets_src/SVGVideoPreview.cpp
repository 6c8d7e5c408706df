#include "svg_widgets_src/SVGVideoPreview.h"

#include "ivra/IVRAControlInterface.h"
#include "svg_widgets_src/MaskPositioningTransform.h"
#include "svg_widgets_src/RectangleContainer.h"
#include "svg_widgets_src/SVGContext.h"
#include "svg_widgets_src/SVGSlices.h"
#include "svg_widgets_src/WidgetStandardNames.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UITimerMessage.h"

SVGVideoPreview::SVGVideoPreview(UIFramework& framework, SVGContext& context, bool pollEncryption)
    : SVGWindow(framework, context),
      m_video(framework),
      m_number(framework, context),
      m_name(framework, context),
      m_encryptedIcon(framework, context),
      m_pollEncryption(pollEncryption),
      m_background(context.getPaletteModel()) {
    resetCachedXML();
    for (int state = 0; state < 4; ++state) setSVGName(WIDGET_STATE(state), 248);
}

bool SVGVideoPreview::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UITimerMessage::MessageType) return onUpdateEncryptionTimer(static_cast<const UITimerMessage&>(message));
    return UIWindow::handleMessage(message);
}

void SVGVideoPreview::selectMainDecoders() {
    IVRAControlInterface* control = m_framework.uiControlInterface();
    if (control != nullptr) control->selectVideoDecoder(DECODER_SET_MAIN);
}

void SVGVideoPreview::create(const IVRARect& rect, UIWindow* parent) {
    IVRARect moved = inParentClientArea(rect, parent);
    SVGWindow::setWindowRect(moved);
    setParentWindow(parent);
    m_background.setUISurface(createSurface(moved, false, false));
    UIWindow::create();
    selectMainDecoders();
    renderBackground();
}

void SVGVideoPreview::renderBackground() {
    SVGContainer* layout = currentLayout();
    if (layout == nullptr) return;
    IVRARect window = getWindowRect();
    int width = window.width(), height = window.height();
    IVRARect whole(0, 0, width, height);
    RectangleContainer rects;
    m_background.clearUISurface();
    SVGSlices slices(m_context.getSVGRenderer(), &m_background, layout);
    IVRARect botL = slices.anchored(WidgetStandardNames::GROUP_BOTTOM_LEFT, WidgetStandardNames::MASK_BOTTOM_LEFT, rects, whole, MaskPositioningTransform::BOTTOM_LEFT);
    IVRARect botR = slices.anchored(WidgetStandardNames::GROUP_BOTTOM_RIGHT, WidgetStandardNames::MASK_BOTTOM_RIGHT, rects, whole, MaskPositioningTransform::BOTTOM_RIGHT);
    slices.stretched(WidgetStandardNames::GROUP_BOTTOM_MIDDLE, WidgetStandardNames::MASK_BOTTOM_MIDDLE, rects, IVRARect(botL.width(), height - botL.height(), width - botR.width(), height),
                     SVGSlices::Horizontal);
    auto place = [&](SVGTextBox& box, const char* name) {
        const RectangleDescription* d = rects.getRectangle(name);
        if (d == nullptr) return;
        if (!box.isCreated()) box.create(0, UString(), d->rect, 1, this);
        else box.setWindowRect(inParentClientArea(d->rect, this));
    };
    place(m_name, "serviceName");
    place(m_number, "serviceNo");
    const RectangleDescription* icon = rects.getRectangle("encryptedIcon");
    if (icon != nullptr) {
        if (!m_encryptedIcon.isCreated()) m_encryptedIcon.create(kEncryptedIconImageId, icon->rect, this);
        else m_encryptedIcon.setWindowRect(icon->rect);
        setServiceEncrypted(false);
    }
    int y1 = height - botL.height();
    slices.stretched(WidgetStandardNames::GROUP_ROW_LEFT, WidgetStandardNames::MASK_ROW_LEFT, rects, IVRARect(0, 0, botL.width(), y1), SVGSlices::Vertical);
    slices.stretched(WidgetStandardNames::GROUP_ROW_RIGHT, WidgetStandardNames::MASK_ROW_RIGHT, rects, IVRARect(width - botR.width(), 0, width, height - botR.height()), SVGSlices::Vertical);
    slices.stretched(WidgetStandardNames::GROUP_ROW_MIDDLE, WidgetStandardNames::MASK_ROW_MIDDLE, rects, IVRARect(botL.width(), 0, width - botR.width(), y1), SVGSlices::Both);
    const RectangleDescription* video = rects.getRectangle("videoPos");
    if (video != nullptr && !m_video.isCreated()) m_video.create(0, video->rect, this, true);
}

void SVGVideoPreview::setServiceNumber(int number) { m_number.setText(UString::fromInt(number)); }

void SVGVideoPreview::setServiceName(const UString& name) { m_name.setText(name); }

void SVGVideoPreview::setServiceEncrypted(bool encrypted) {
    m_encryptedIcon.setVisible(encrypted);
    if (m_pollEncryption) m_framework.setTimer(targetHandle(), kEncryptionPollMs, kEncryptionTimerId);
}

void SVGVideoPreview::clear() {
    m_number.setText(UString());
    m_name.setText(UString());
    m_encryptedIcon.setVisible(false);
}

bool SVGVideoPreview::onUpdateEncryptionTimer(const UITimerMessage&) {
    IVRAControlInterface* control = m_framework.uiControlInterface();
    setServiceEncrypted(control != nullptr && control->queryServiceStatus() == IVRA_SERVICE_SCRAMBLED_CANNOT_DESCRAMBLE);
    return true;
}

void SVGVideoPreview::destroy() {
    selectMainDecoders();
    SVGWindow::destroy();
}

#include "ui_framework_src/UIVideo.h"

#include "ivra/IVRAControlInterface.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIResourceManager.h"
#include "ui_framework_src/UISurface.h"
#include "ui_framework_src/UIWindowBuilder.h"

namespace {

const IVRARect kFullScreen(0, 0, 720, 576);

int ceilDiv(long long numerator, long long denominator) {
    if (denominator <= 0) return 0;
    long long q = numerator / denominator;
    if (numerator % denominator != 0 && numerator > 0) ++q;
    return int(q);
}

}  // namespace

UIVideo::UIVideo(UIFramework& framework)
    : UIWindow(framework), m_frameSurface(nullptr), m_videoSurface(nullptr), m_videoRequest(nullptr) {}

UIVideo::~UIVideo() {
    if (isCreated()) destroy();
}

bool UIVideo::handleMessage(const UIAnyMessage& message) { return UIWindow::handleMessage(message); }

IVRARect UIVideo::getClientMarginRect() const {
    int b = m_style.windowStyle.borderWidth;
    return IVRARect(b, b, b, b);
}

bool UIVideo::updateFromResource() {
    if (const UISystemEnvironmentResource* environment = systemEnvironmentOnce()) m_style = environment->videoStyle;
    return true;
}

IVRARect UIVideo::innerRect() {
    IVRARect w = getWindowRect();
    int b = m_style.windowStyle.borderWidth;
    return IVRARect(w.topLeft().x + b, w.topLeft().y + b, w.bottomRight().x - b, w.bottomRight().y - b);
}

IVRARect UIVideo::videoDestination(const IVRARect& inner, int osdWidth, int osdHeight) {
    int x = ceilDiv(static_cast<long long>(inner.topLeft().x) * 720, osdWidth);
    int y = ceilDiv(static_cast<long long>(inner.topLeft().y) * 576, osdHeight);
    int w = ceilDiv(static_cast<long long>(inner.width()) * 720, osdWidth);
    int h = ceilDiv(static_cast<long long>(inner.height()) * 576, osdHeight);
    return IVRARect(x, y, x + w, y + h);
}

bool UIVideo::create(int id, const IVRARect& rect, UIWindow* parent, bool video) {
    updateFromResource();
    IVRARect r = rect;
    if (parent != nullptr) {
        IVRAPoint o = parent->getClientRect().topLeft();
        r = IVRARect(rect.topLeft().x + o.x, rect.topLeft().y + o.y, rect.bottomRight().x + o.x, rect.bottomRight().y + o.y);
    }
    UIWindow::setWindowRect(r);
    setId(id);
    setParentWindow(parent);
    if (!isCreated()) {
        m_frameSurface = createSurface(UIWindowBuilder::getWindowDrawBounds(r, m_style.windowStyle), true, false);
        m_videoSurface = createSurface(innerRect(), true, video);
        IVRAControlInterface* control = m_framework.uiControlInterface();
        if (control != nullptr) control->getVideoPosition(m_savedSource, m_savedDestination);
        UIWindow::create();
    }
    return drawVideoWindow();
}

bool UIVideo::drawVideoWindow() {
    IVRARect window = getWindowRect();
    IVRARect bounds = UIWindowBuilder::getWindowDrawBounds(window, m_style.windowStyle);
    if (m_frameSurface == nullptr || !m_frameSurface->resize(bounds)) return false;
    IVRARect inner = innerRect();
    if (m_videoSurface == nullptr || !m_videoSurface->resize(inner)) return false;
    UIWindowBuilder* builder = m_framework.windowBuilder();
    if (builder != nullptr) {
        builder->drawWindow(m_frameSurface, m_style.windowStyle,
                            IVRARect(window.topLeft().x - bounds.topLeft().x, window.topLeft().y - bounds.topLeft().y,
                                     window.bottomRight().x - bounds.topLeft().x, window.bottomRight().y - bounds.topLeft().y));
    }
    IVRARect surface = m_videoSurface->getRect();
    m_videoSurface->drawRectangle(0, m_style.videoColour, m_style.videoColour,
                                  IVRARect(0, 0, surface.width(), surface.height()), nullptr);
    IVRAControlInterface* control = m_framework.uiControlInterface();
    if (control == nullptr) return false;
    // The client has one video proxy: a later request hands back the same one.
    if (inner != kFullScreen) m_videoRequest = control->requestVideo();
    int width = 720, height = 576;
    control->getOSDScreenResolution(1, width, height);
    return control->setVideoPosition(kFullScreen, videoDestination(inner, width, height));
}

void UIVideo::destroy() { destroyVideoWindow(); }

bool UIVideo::destroyVideoWindow() {
    UIWindow::destroy();
    m_frameSurface = nullptr;
    m_videoSurface = nullptr;
    IVRAControlInterface* control = m_framework.uiControlInterface();
    if (control == nullptr) return false;
    control->setVideoPosition(m_savedSource, m_savedDestination);
    if (m_savedSource != kFullScreen || m_savedDestination != kFullScreen) return false;
    control->releaseVideo(m_videoRequest);
    m_videoRequest = nullptr;
    return true;
}

bool UIVideo::setWindowPosition(const IVRAPoint& p) {
    updateFromResource();
    UIWindow::setWindowPosition(p);
    drawVideoWindow();
    return true;
}

bool UIVideo::setWindowRect(const IVRARect& rect) {
    if (!isCreated()) return false;
    updateFromResource();
    UIWindow::setWindowRect(rect);
    drawVideoWindow();
    return true;
}

bool UIVideo::setVisible(bool visible) {
    UIWindow::setVisible(visible);
    if (visible && isCreated()) drawVideoWindow();
    return true;
}

UIVideoStyle UIVideo::getStyle() {
    updateFromResource();
    return m_style;
}

bool UIVideo::setStyle(const UIVideoStyle& style) {
    if (isCreated()) {
        m_style = style;
        drawVideoWindow();
    } else {
        updateFromResource();
        m_style = style;
    }
    return true;
}

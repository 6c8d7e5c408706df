#include "app/mediabrowser/AnimatedImage.h"

#include "svg_widgets_src/SVGImage.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIImageResource.h"
#include "ui_framework_src/UIResourceManager.h"
#include "ui_framework_src/UITimerMessage.h"

#include <new>

const int AnimatedImage::kDecodeFrames[4] = {20, 27, 41, 38};

AnimatedImage::AnimatedImage(UIFramework& framework, SVGContext& context) : UIMessageTarget(framework), m_context(context) {}

AnimatedImage::~AnimatedImage() { destroy(); }

bool AnimatedImage::create(const int* imageIds, int count, int intervalMs, const IVRARect& rect, UIWindow* parent) {
    destroy();
    if (count <= 0 || imageIds == nullptr) return false;
    m_interval = intervalMs;
    m_count = count;
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<SVGImage> frame(new (std::nothrow) SVGImage(m_framework, m_context));
        if (!frame) {
            destroy();
            return false;
        }
        frame->create(imageIds[i], rect, parent);
        frame->setVisible(false);
        m_frames.push_back(std::move(frame));
    }
    return true;
}

bool AnimatedImage::createCentered(const int* imageIds, int count, int intervalMs, const IVRARect& rect, UIWindow* parent) {
    destroy();
    if (count <= 0 || imageIds == nullptr) return false;
    UIImageResource first;
    UIResourceManager* resources = m_framework.resourceManager();
    if (resources == nullptr || !resources->lookupImageResource(imageIds[0], first)) return false;
    int left = rect.topLeft().x + (rect.width() - first.width) / 2;
    int top = rect.topLeft().y + (rect.height() - first.height) / 2;
    return create(imageIds, count, intervalMs, IVRARect(left, top, left + first.width, top + first.height), parent);
}

void AnimatedImage::destroy() {
    stopTimer();
    // Each frame leaves its parent window before it is deleted.
    for (auto& frame : m_frames)
        if (frame->isCreated()) frame->destroy();
    m_frames.clear();
    m_count = 0;
    m_interval = 0;
    m_current = 0;
    m_visible = false;
}

void AnimatedImage::showFrames() {
    for (int i = 0; i < int(m_frames.size()); ++i) m_frames[size_t(i)]->setVisible(m_visible && i == m_current);
}

void AnimatedImage::setVisible(bool visible) {
    if (m_frames.empty()) return;
    bool changed = visible != m_visible;
    if (changed) {
        m_visible = visible;
        m_current = 0;
        if (!visible) stopTimer();
    }
    showFrames();
    if (changed && visible) startTimer();
}

void AnimatedImage::startTimer() {
    stopTimer();
    m_timer = m_framework.setTimer(targetHandle(), unsigned(m_interval), TIMER_ID);
}

void AnimatedImage::stopTimer() {
    if (m_timer != nullptr) m_framework.killTimer(m_timer);
    m_timer = nullptr;
}

bool AnimatedImage::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UITimerMessage::MessageType && message.id() == TIMER_ID) {
        // The framework frees a fired one-shot timer.
        m_timer = nullptr;
        if (m_visible && m_count > 0) {
            m_frames[size_t(m_current)]->setVisible(false);
            m_current = (m_current + 1) % m_count;
            m_frames[size_t(m_current)]->setVisible(true);
            startTimer();
        }
        return true;
    }
    return UIMessageTarget::handleMessage(message);
}

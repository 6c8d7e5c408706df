#include "slx/av/MHEGScalingHelper.h"

MHEGScalingHelper::MHEGScalingHelper(unsigned nativeWidth, unsigned nativeHeight)
    : m_nativeWidth(nativeWidth),
      m_nativeHeight(nativeHeight),
      m_enabled(false),
      m_action(0),
      m_sceneAspectRatio(0),
      m_windows43(0, 0, 720, 576, 0, 0, 720, 576),
      m_windowsOther(0, 0, 720, 576, 0, 0, 720, 576),
      m_current43(true),
      m_applicationAndDfc(0, 0, 720, 576, 0, 0, 720, 576) {}

bool MHEGScalingHelper::initialise() { return m_mutex.initialise(); }

void MHEGScalingHelper::enable(bool on) {
    ZidadMutexLock lock(m_mutex);
    m_enabled = on;
}

bool MHEGScalingHelper::getScalingWindows(VideoWindowPair& windows) {
    ZidadMutexLock lock(m_mutex);
    if (!m_enabled || m_action == 0 || m_action == 3) return false;
    windows = m_current43 ? m_windows43 : m_windowsOther;
    return true;
}

void MHEGScalingHelper::getNativeResolution(unsigned& width, unsigned& height) {
    width = m_nativeWidth;
    height = m_nativeHeight;
}

bool MHEGScalingHelper::getDfcAndSignalling(VideoDecoderConversionAndSignalling& signalling) {
    ZidadMutexLock lock(m_mutex);
    if (m_action != 2) return false;
    signalling = m_sceneAspectRatio != 0 ? VideoDecoderConversionAndSignalling(0, 7, 6) : VideoDecoderConversionAndSignalling(0, 8, 12);
    return true;
}

void MHEGScalingHelper::notifyApplicationAndDfcScalingWindows(const VideoWindowPair& windows) {
    ZidadMutexLock lock(m_mutex);
    if (m_action == 1 || m_action == 2) m_applicationAndDfc = windows;
}

bool MHEGScalingHelper::allowDisplayScaling() {
    ZidadMutexLock lock(m_mutex);
    return !(m_enabled && m_action == 2);
}

void MHEGScalingHelper::notifyVideoAspectRatio(ZAZ_VideoAspectRatio ratio) {
    ZidadMutexLock lock(m_mutex);
    m_current43 = ratio == ZAZ_VIDEO_ASPECT_4_3;
}

bool MHEGScalingHelper::overridingWindowsAndDfc() {
    ZidadMutexLock lock(m_mutex);
    return m_enabled && m_action == 2;
}

void MHEGScalingHelper::adjustPointToGraphicPosition(int* x, int* y) {
    ZidadMutexLock lock(m_mutex);
    if (m_action == 1 || m_action == 2) m_applicationAndDfc.scalePoint(x, y);
}

// The engine's output windows for a quarter-screen or the 100-pixel frame are moved in by a
// couple of pixels, so that the picture's edge falls inside the graphics' frame.
ZAZ_DisplayWindow MHEGScalingHelper::adjusted43(const DIRU_DisplayWindow& w) {
    ZAZ_DisplayWindow r = window(w);
    if (w.y == 100 && w.height == 288) {
        r.x += 2;
        r.width -= 2;
        r.y = 102;
        r.height = 286;
    }
    if (w.x == 145 && w.width == 55) {
        r.x += 1;
        r.y += 2;
        r.height -= 2;
        r.width -= 1;
    } else if (w.x == 100 && w.width == 100) {
        r.x += 2;
        r.y += 2;
        r.width -= 2;
        r.height -= 2;
    }
    return r;
}

ZAZ_DisplayWindow MHEGScalingHelper::adjusted169(const DIRU_DisplayWindow& w) {
    ZAZ_DisplayWindow r = window(w);
    if (w.y == 100 && w.height == 288) {
        r.x += 2;
        r.width -= 2;
    }
    if (w.x == 100 && w.width == 100) {
        r.x += 2;
        r.width -= 2;
    }
    return r;
}

bool MHEGScalingHelper::recalculateMhegVideoScaling(DIRU_AspectRatio& ratio, DIRU_DisplayWindow& in43, DIRU_DisplayWindow& out43,
                                                    DIRU_DisplayWindow& in169, DIRU_DisplayWindow& out169, DIRU_ReceiverAction& action) {
    ZidadMutexLock lock(m_mutex);
    bool changed = action != m_action;
    if (action != 1 && action != 2) {
        m_action = action;
        return changed && action != 3;
    }
    if ((action == 2 && ratio != m_sceneAspectRatio) || !sameWindow(m_windows43.inputWindow(), window(in43)) ||
        !sameWindow(m_windows43.outputWindow(), window(out43)) || !sameWindow(m_windowsOther.inputWindow(), window(in169)) ||
        !sameWindow(m_windowsOther.outputWindow(), window(out169))) {
        changed = true;
    }
    m_sceneAspectRatio = ratio;
    m_windows43 = VideoWindowPair(window(in43), adjusted43(out43));
    m_windowsOther = VideoWindowPair(window(in169), adjusted169(out169));
    m_action = action;
    return changed;
}

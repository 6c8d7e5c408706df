#include "slx/av/OutputResolutionMonitor.h"

#include "slx/av/AnyZazVideoIF.h"

#include <algorithm>

OutputResolutionMonitor::OutputResolutionMonitor() : m_video(nullptr), m_width(0), m_height(0) {}

bool OutputResolutionMonitor::initialise(AnyZazVideoIF& video) {
    m_video = &video;
    unsigned width = 0, height = 0;
    if (video.getFullScreenOutputResolution(&width, &height)) {
        m_width = width;
        m_height = height;
    }
    return true;
}

void OutputResolutionMonitor::getFullScreenOutputResolution(unsigned* width, unsigned* height) {
    if (width == nullptr || height == nullptr) return;
    *width = m_width;
    *height = m_height;
}

void OutputResolutionMonitor::hdmiOutputResolutionChanged() {
    if (m_video == nullptr) return;
    unsigned width = 0, height = 0;
    if (!m_video->getFullScreenOutputResolution(&width, &height)) return;
    if (width == m_width && height == m_height) return;
    m_width = width;
    m_height = height;
    std::vector<AnyOutputResolutionMonitorListener*> listeners;
    {
        std::lock_guard<std::mutex> lock(m_listenersMutex);
        listeners = m_listeners;
    }
    for (AnyOutputResolutionMonitorListener* listener : listeners) listener->fullScreenOutputResolutionChanged();
}

void OutputResolutionMonitor::attachOutputResolutionMonitorListener(AnyOutputResolutionMonitorListener& listener) {
    std::lock_guard<std::mutex> lock(m_listenersMutex);
    m_listeners.push_back(&listener);
}

void OutputResolutionMonitor::detachOutputResolutionMonitorListener(AnyOutputResolutionMonitorListener& listener) {
    std::lock_guard<std::mutex> lock(m_listenersMutex);
    auto it = std::find(m_listeners.begin(), m_listeners.end(), &listener);
    if (it != m_listeners.end()) m_listeners.erase(it);
}

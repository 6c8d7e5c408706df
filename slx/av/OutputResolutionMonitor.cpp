#include "slx/av/OutputResolutionMonitor.h"

#include "slx/av/AnyZazVideoIF.h"

#include <algorithm>

OutputResolutionMonitor::OutputResolutionMonitor() : m_video(nullptr), m_resolution(0) {}

std::uint64_t OutputResolutionMonitor::pack(unsigned width, unsigned height) {
    return (std::uint64_t(width) << 32) | std::uint32_t(height);
}

bool OutputResolutionMonitor::initialise(AnyZazVideoIF& video) {
    m_video = &video;
    unsigned width = 0, height = 0;
    if (video.getFullScreenOutputResolution(&width, &height)) m_resolution = pack(width, height);
    return true;
}

void OutputResolutionMonitor::getFullScreenOutputResolution(unsigned* width, unsigned* height) {
    if (width == nullptr || height == nullptr) return;
    std::uint64_t resolution = m_resolution;
    *width = unsigned(resolution >> 32);
    *height = unsigned(resolution & 0xFFFFFFFFu);
}

bool OutputResolutionMonitor::isAttached(AnyOutputResolutionMonitorListener* listener) const {
    return std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end();
}

bool OutputResolutionMonitor::isCalledElsewhere(AnyOutputResolutionMonitorListener* listener) const {
    std::thread::id self = std::this_thread::get_id();
    return std::any_of(m_running.begin(), m_running.end(),
                       [&](const RunningCall& call) { return call.listener == listener && call.thread != self; });
}

void OutputResolutionMonitor::hdmiOutputResolutionChanged() {
    if (m_video == nullptr) return;
    unsigned width = 0, height = 0;
    if (!m_video->getFullScreenOutputResolution(&width, &height)) return;
    std::uint64_t resolution = pack(width, height);
    if (m_resolution.exchange(resolution) == resolution) return;
    std::unique_lock<std::mutex> lock(m_listenersMutex);
    // The listeners attached now, each called only while it is still attached: one detached by
    // an earlier listener's call (or by its owner meanwhile) may be gone already.
    std::vector<AnyOutputResolutionMonitorListener*> listeners = m_listeners;
    for (AnyOutputResolutionMonitorListener* listener : listeners) {
        if (!isAttached(listener)) continue;
        RunningCall call{listener, std::this_thread::get_id()};
        m_running.push_back(call);
        lock.unlock();
        listener->fullScreenOutputResolutionChanged();
        lock.lock();
        auto it = std::find_if(m_running.begin(), m_running.end(), [&](const RunningCall& running) {
            return running.listener == call.listener && running.thread == call.thread;
        });
        if (it != m_running.end()) m_running.erase(it);
        m_callEnded.notify_all();
    }
}

void OutputResolutionMonitor::attachOutputResolutionMonitorListener(AnyOutputResolutionMonitorListener& listener) {
    std::lock_guard<std::mutex> lock(m_listenersMutex);
    m_listeners.push_back(&listener);
}

void OutputResolutionMonitor::detachOutputResolutionMonitorListener(AnyOutputResolutionMonitorListener& listener) {
    std::unique_lock<std::mutex> lock(m_listenersMutex);
    auto it = std::find(m_listeners.begin(), m_listeners.end(), &listener);
    if (it != m_listeners.end()) m_listeners.erase(it);
    // A call on this very thread is the listener detaching itself from inside it: waiting for
    // that one would never end.
    m_callEnded.wait(lock, [&] { return !isCalledElsewhere(&listener); });
}

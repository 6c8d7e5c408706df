// OutputResolutionMonitor: the full-screen output resolution of the main video output, read from
// its porting-layer video interface at start and after each HDMI resolution change; listeners
// (in attach order; one may be attached twice) hear of real changes only. Width and height are
// kept in one atomic word, so a reader on another thread never pairs a new width with an old
// height. A listener is called outside the monitor's lock, and a detach that returns means no
// call to that listener is running on another thread or will still come, so its owner may then
// destroy it; a listener may detach itself (and go) from inside its own call.
#ifndef SLX_AV_OUTPUTRESOLUTIONMONITOR_H
#define SLX_AV_OUTPUTRESOLUTIONMONITOR_H

#include "slx/av/AnyOutputResolutionMonitor.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class AnyZazVideoIF;

class OutputResolutionMonitor : public AnyOutputResolutionMonitor {
public:
    OutputResolutionMonitor();

    bool initialise(AnyZazVideoIF& video);

    void hdmiOutputResolutionChanged() override;
    void getFullScreenOutputResolution(unsigned* width, unsigned* height) override;
    void attachOutputResolutionMonitorListener(AnyOutputResolutionMonitorListener& listener) override;
    // Removes the first entry of the listener, then waits for a call to it running on another
    // thread to end.
    void detachOutputResolutionMonitorListener(AnyOutputResolutionMonitorListener& listener) override;

private:
    // A listener's call in progress and the thread it runs on.
    struct RunningCall {
        AnyOutputResolutionMonitorListener* listener;
        std::thread::id thread;
    };

    static std::uint64_t pack(unsigned width, unsigned height);
    bool isAttached(AnyOutputResolutionMonitorListener* listener) const;
    bool isCalledElsewhere(AnyOutputResolutionMonitorListener* listener) const;

    AnyZazVideoIF* m_video;
    std::atomic<std::uint64_t> m_resolution;  // width in the upper half, height in the lower
    std::mutex m_listenersMutex;
    std::condition_variable m_callEnded;
    std::vector<AnyOutputResolutionMonitorListener*> m_listeners;
    std::vector<RunningCall> m_running;
};

#endif

// OutputResolutionMonitor: the full-screen output resolution of the main video output, read from
// its porting-layer video interface at start and after each HDMI resolution change; listeners
// (in attach order; one may be attached twice) hear of real changes only. The values are atomic
// words: the control task writes them, the listeners' threads read them.
#ifndef SLX_AV_OUTPUTRESOLUTIONMONITOR_H
#define SLX_AV_OUTPUTRESOLUTIONMONITOR_H

#include "slx/av/AnyOutputResolutionMonitor.h"

#include <atomic>
#include <mutex>
#include <vector>

class AnyZazVideoIF;

class OutputResolutionMonitor : public AnyOutputResolutionMonitor {
public:
    OutputResolutionMonitor();

    bool initialise(AnyZazVideoIF& video);

    void hdmiOutputResolutionChanged() override;
    void getFullScreenOutputResolution(unsigned* width, unsigned* height) override;
    void attachOutputResolutionMonitorListener(AnyOutputResolutionMonitorListener& listener) override;
    // Removes the first entry of the listener.
    void detachOutputResolutionMonitorListener(AnyOutputResolutionMonitorListener& listener) override;

private:
    AnyZazVideoIF* m_video;
    std::atomic<unsigned> m_width;
    std::atomic<unsigned> m_height;
    std::mutex m_listenersMutex;
    std::vector<AnyOutputResolutionMonitorListener*> m_listeners;
};

#endif

// AnyOutputResolutionMonitor: keeps the full-screen output resolution of the main video output and
// tells its listeners when it changes; AnyOutputResolutionMonitorListener is such a listener.
#ifndef SLX_AV_ANYOUTPUTRESOLUTIONMONITOR_H
#define SLX_AV_ANYOUTPUTRESOLUTIONMONITOR_H

class AnyOutputResolutionMonitorListener {
public:
    virtual void fullScreenOutputResolutionChanged() = 0;
    virtual ~AnyOutputResolutionMonitorListener() {}
};

class AnyOutputResolutionMonitor {
public:
    // The control task calls it after each accepted change of the HDMI output resolution.
    virtual void hdmiOutputResolutionChanged() = 0;
    virtual void getFullScreenOutputResolution(unsigned* width, unsigned* height) = 0;
    virtual void attachOutputResolutionMonitorListener(AnyOutputResolutionMonitorListener& listener) = 0;
    virtual void detachOutputResolutionMonitorListener(AnyOutputResolutionMonitorListener& listener) = 0;
    virtual ~AnyOutputResolutionMonitor() {}
};

#endif

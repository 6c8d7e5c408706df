// MHEGScalingHelper: the MHEG customiser of the main decoder set's scaling policy. The MHEG client
// feeds it the windows and receiver action the engine computed (recalculateMhegVideoScaling); the
// policy asks it for windows, signalling and whether display scaling is allowed. It also maps
// points between video and graphics coordinates for the MHEG client. One mutex serialises the
// MHEG client's thread and the policy's callers.
#ifndef SLX_AV_MHEGSCALINGHELPER_H
#define SLX_AV_MHEGSCALINGHELPER_H

#include "slx/av/AnyMhegVideoScalingCustomiser.h"
#include "slx/av/DIRU_VideoScaling.h"
#include "utilities/ZidadMutex.h"

class MHEGScalingHelper : public AnyMhegVideoScalingCustomiser {
public:
    MHEGScalingHelper(unsigned nativeWidth = 720, unsigned nativeHeight = 576);

    bool initialise();
    void enable(bool on);

    bool getScalingWindows(VideoWindowPair& windows) override;
    void getNativeResolution(unsigned& width, unsigned& height) override;
    bool getDfcAndSignalling(VideoDecoderConversionAndSignalling& signalling) override;
    void notifyApplicationAndDfcScalingWindows(const VideoWindowPair& windows) override;
    bool allowDisplayScaling() override;
    void notifyVideoAspectRatio(ZAZ_VideoAspectRatio ratio) override;

    // Enabled and action 2.
    bool overridingWindowsAndDfc();
    void adjustPointToGraphicPosition(int* x, int* y);
    // Takes the engine's windows; true when the decoder position must be computed again.
    bool recalculateMhegVideoScaling(DIRU_AspectRatio& ratio, DIRU_DisplayWindow& in43, DIRU_DisplayWindow& out43, DIRU_DisplayWindow& in169,
                                     DIRU_DisplayWindow& out169, DIRU_ReceiverAction& action);

private:
    static ZAZ_DisplayWindow window(const DIRU_DisplayWindow& w) { return ZAZ_DisplayWindow{w.x, w.y, w.width, w.height}; }
    static ZAZ_DisplayWindow adjusted43(const DIRU_DisplayWindow& w);
    static ZAZ_DisplayWindow adjusted169(const DIRU_DisplayWindow& w);

    ZidadMutex m_mutex;
    unsigned m_nativeWidth;
    unsigned m_nativeHeight;
    bool m_enabled;
    DIRU_ReceiverAction m_action;
    DIRU_AspectRatio m_sceneAspectRatio;
    VideoWindowPair m_windows43;
    VideoWindowPair m_windowsOther;
    bool m_current43;
    VideoWindowPair m_applicationAndDfc;
};

#endif

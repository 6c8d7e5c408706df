// VideoDrivers: the video path of the main decoder set, made and torn down in order: the
// "VideoMonitor" call-back thread, the porting-layer video interface, the output resolution
// monitor, the client arbitrator, the scaling policy with the MHEG customiser and the frame
// upscaler attached, the video interface (opened), the video primers when asked for, and the
// middleware's video client over them, which reaches them through the video resource manager. This receiver never enables the second decoder set.
#ifndef SLX_AV_VIDEODRIVERS_H
#define SLX_AV_VIDEODRIVERS_H

#include <memory>

class ApplicationDisplaySettings;
class CallbackMonitor;
class MHEGScalingHelper;
class OutputResolutionMonitor;
class SolvaneClient;
class VideoClientArbitrator;
class VideoFrameUpscaler;
class VideoIF;
class VideoPrimerManager;
class VideoResourceManager;
class VideoScalingPolicy;
class ZazVideoIF;

class VideoDrivers {
public:
    enum { MONITOR_QUEUE = 16, MONITOR_STACK = 8192, MONITOR_PRIORITY = 5 };

    VideoDrivers();
    ~VideoDrivers();

    // primers: the profile's number of primers; with more than 0 the manager is made with one
    // more, and the receiver goes on without it when none opens. The video interface is attached
    // to the video resource manager, through which the middleware's video client reaches it.
    bool initialise(ApplicationDisplaySettings& settings, int primers, VideoResourceManager& videos);

    ZazVideoIF* zazVideo() const { return m_zazVideo.get(); }
    VideoIF* videoIF() const { return m_videoIF.get(); }
    VideoScalingPolicy* policy() const { return m_policy.get(); }
    OutputResolutionMonitor* outputResolutionMonitor() const { return m_outputResolution.get(); }
    MHEGScalingHelper* mhegScalingHelper() const { return m_mheg.get(); }
    VideoPrimerManager* primerManager() const { return m_primers.get(); }
    SolvaneClient* client() const { return m_client.get(); }
    CallbackMonitor* monitor() const { return m_monitor.get(); }

private:
    VideoDrivers(const VideoDrivers&) = delete;
    VideoDrivers& operator=(const VideoDrivers&) = delete;

    std::unique_ptr<CallbackMonitor> m_monitor;
    bool m_monitorRunning;
    std::unique_ptr<ZazVideoIF> m_zazVideo;
    std::unique_ptr<OutputResolutionMonitor> m_outputResolution;
    std::unique_ptr<VideoClientArbitrator> m_arbitrator;
    std::unique_ptr<VideoScalingPolicy> m_policy;
    std::unique_ptr<MHEGScalingHelper> m_mheg;
    std::unique_ptr<VideoFrameUpscaler> m_upscaler;
    std::unique_ptr<VideoIF> m_videoIF;
    std::unique_ptr<VideoPrimerManager> m_primers;
    std::unique_ptr<SolvaneClient> m_client;
};

#endif

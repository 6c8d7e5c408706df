// VideoDrivers: the video path of the main decoder set, made and torn down in order: the
// "VideoMonitor" call-back thread, the porting-layer video interface, the output resolution
// monitor, the client arbitrator, the scaling policy with the MHEG customiser and the frame
// upscaler attached, the video interface (opened), the video primers when asked for, and the
// middleware's video client over them, which reaches them through the video resource manager.
// The second decoder set's path (picture in picture) is another VideoDrivers made with
// initialiseSecond: device 1 with its own porting-layer video interface, arbitrator and scaling
// policy, sharing the main path's call-back monitor and output resolution monitor, without
// customisers, primers or a client of its own (the main path's client reaches both sets).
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
    // The second decoder set's path on video device 1 over the main path's monitors, attached to
    // the video resource manager after the main one.
    bool initialiseSecond(ApplicationDisplaySettings& settings, VideoDrivers& main, VideoResourceManager& videos);

    // Stops the call-back monitor's thread (the destructor does it too): a second decoder set's
    // path, which shares it, can then be taken down before this one.
    void stopMonitor();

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

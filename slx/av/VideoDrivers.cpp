/*
 * Builds the video path from the bottom up: later objects take references to earlier ones, so the
 * order of the steps matters. A failed step returns false at once and leaves what was already made
 * to the destructor, which therefore checks what exists. Teardown runs from the client down to the
 * video interface.
 */
#include "slx/av/VideoDrivers.h"

#include "slx/av/ApplicationDisplaySettings.h"
#include "slx/av/MHEGScalingHelper.h"
#include "slx/av/OutputResolutionMonitor.h"
#include "slx/av/SolvaneClient.h"
#include "slx/av/VideoClientArbitrator.h"
#include "slx/av/VideoFrameUpscaler.h"
#include "slx/av/VideoIF.h"
#include "slx/av/VideoPrimerManager.h"
#include "slx/av/VideoResourceManager.h"
#include "slx/av/VideoScalingPolicy.h"
#include "slx/av/ZazVideoIF.h"
#include "utilities/CallbackMonitor.h"

VideoDrivers::VideoDrivers() : m_monitorRunning(false) {}

VideoDrivers::~VideoDrivers() {
    // The monitor's thread stops first: nothing then reaches the video interface from it.
    stopMonitor();
    // The client was given a raw pointer to the primer manager, so it goes before the manager
    // does.
    m_client.reset();
    m_primers.reset();
    if (m_videoIF) {
        m_videoIF->stopVideo();
        m_videoIF->close();
    }
    m_videoIF.reset();
}

void VideoDrivers::stopMonitor() {
    // The flag is set only after run() succeeded, so this does nothing when no monitor was started
    // or when it was stopped before.
    if (m_monitorRunning) m_monitor->stop();
    m_monitorRunning = false;
}

bool VideoDrivers::initialise(ApplicationDisplaySettings& settings, int primers, VideoResourceManager& videos) {
    m_monitor.reset(new CallbackMonitor);
    if (!m_monitor->initialise("VideoMonitor", MONITOR_QUEUE, MONITOR_STACK, MONITOR_PRIORITY) || !m_monitor->run()) return false;
    m_monitorRunning = true;

    m_zazVideo.reset(new ZazVideoIF);
    if (!m_zazVideo->initialise(0, 1)) return false;
    m_outputResolution.reset(new OutputResolutionMonitor);
    m_arbitrator.reset(new VideoClientArbitrator);
    m_policy.reset(new VideoScalingPolicy);
    m_policy->initialise(*m_zazVideo, settings);
    m_mheg.reset(new MHEGScalingHelper(720, 576));
    if (!m_mheg->initialise()) return false;
    m_policy->attachMhegVideoScalingCustomiser(*m_mheg);
    m_upscaler.reset(new VideoFrameUpscaler(720, 576));
    m_upscaler->initialise(settings, *m_zazVideo);
    m_policy->attachVideoUpscalingCustomiser(*m_upscaler);

    m_videoIF.reset(new VideoIF);
    if (!m_videoIF->initialise(*m_zazVideo, *m_policy, *m_arbitrator, *m_monitor, *m_outputResolution)) return false;
    if (!m_videoIF->open()) return false;
    m_outputResolution->initialise(*m_zazVideo);

    if (primers > 0) {
        m_primers.reset(new VideoPrimerManager);
        // A profile with 2 primers asks for 3. On failure the manager is dropped and the client
        // below is made with a null pointer.
        if (!m_primers->initialise(primers + 1)) m_primers.reset();
    }
    if (!videos.attachVideo(*m_videoIF)) return false;
    m_client.reset(new SolvaneClient(videos, m_primers.get()));
    return true;
}

// The video interface made here keeps using main's call-back and output resolution monitors, and
// its destructor detaches from the latter, so this object has to be destroyed before main.
bool VideoDrivers::initialiseSecond(ApplicationDisplaySettings& settings, VideoDrivers& main, VideoResourceManager& videos) {
    // Both monitors exist only once main's initialise has got past its porting-layer video
    // interface.
    if (main.m_monitor == nullptr || main.m_outputResolution == nullptr) return false;
    m_zazVideo.reset(new ZazVideoIF);
    if (!m_zazVideo->initialise(1, 1)) return false;
    m_arbitrator.reset(new VideoClientArbitrator);
    m_policy.reset(new VideoScalingPolicy);
    m_policy->initialise(*m_zazVideo, settings);
    m_videoIF.reset(new VideoIF);
    if (!m_videoIF->initialise(*m_zazVideo, *m_policy, *m_arbitrator, *main.m_monitor, *main.m_outputResolution)) return false;
    if (!m_videoIF->open()) return false;
    return videos.attachVideo(*m_videoIF);
}

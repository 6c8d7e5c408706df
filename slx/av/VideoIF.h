// VideoIF: the middleware's interface to one video decoder path, between the clients that want
// video (the UI application, the MHEG engine and the middleware's own SolvaneClient) and the
// porting-layer video interface. It keeps what decodes (PID, stream type, live video or a still
// picture), whether the picture may show, shows or is frozen; lets the three clients vote through
// the client arbitrator; turns the decoder's status call-backs into events on the call-back
// monitor's thread ("VideoMonitor"); and places the picture and sets the output signalling through
// the scaling policy whenever the picture or the output changes.
//
// All state changes run under the object's mutex, and observers are called with it held. The
// decoder's call-backs only post to the monitor and never wait: one that finds the monitor's queue
// full is kept (the newest of each status) and delivered after those queued before it, so that a
// decoding-started status is never lost and the picture shows.
#ifndef SLX_AV_VIDEOIF_H
#define SLX_AV_VIDEOIF_H

#include "porting/media/zaz_descrambler.h"
#include "slx/av/AnyOutputResolutionMonitor.h"
#include "slx/av/AnyVideoIF.h"
#include "slx/av/AnyWSSUpdater.h"
#include "slx/av/AnyZazVideoStatusListener.h"
#include "slx/av/CallbackBacklog.h"
#include "slx/av/VideoNotifier.h"
#include "utilities/AnyCallbackHandler.h"
#include "utilities/ZidadMutex.h"

#include <memory>

class AnyCallbackMonitor;
class AnyMediaPidRemapper;
class AnyVideoScalingPolicy;
class AnyZazVideoIF;

class VideoIF : public AnyVideoIF,
                public AnyCallbackHandler,
                public AnyZazVideoStatusListener,
                public AnyWSSUpdater,
                public AnyOutputResolutionMonitorListener {
public:
    enum Mode { STOPPED = 0, LIVE_VIDEO = 1, IFRAME = 2 };
    // The call-back message numbers: the porting layer's statuses 0 to 10.
    enum VideoMessageID { DECODING_STARTED = 0, FORMAT_CHANGED = 1, DECODING_ERROR = 2, DECODING_RESTARTED = 9, DECODING_STOPPED = 10 };
    enum { MESSAGE_KINDS = 11, NO_PID = 0x2000 };

    VideoIF();
    ~VideoIF() override;

    bool initialise(AnyZazVideoIF& video, AnyVideoScalingPolicy& policy, AnyVideoClientArbitrator& arbitrator, AnyCallbackMonitor& monitor,
                    AnyOutputResolutionMonitor& outputResolution);
    void setPidRemapper(AnyMediaPidRemapper* remapper);

    bool open() override;
    void close() override;
    bool setTransportStreamSource(ZAZ_DeviceSource source) override;
    ZAZ_DeviceSource getTransportStreamSource() override;
    bool startDVBVideo(unsigned pid, unsigned streamType, const SolvaneIcsDecryptionData* decryption) override;
    bool startNonDVBVideo() override;
    bool stopVideo() override;
    bool showVideo(ClientID client) override;
    bool hideVideo(ClientID client) override;
    bool isVideoShowing() override;
    unsigned getVideoPid() override;
    unsigned getVideoStreamType() override;
    bool resetAFD() override;
    bool freezeVideo(ClientID client, bool freeze) override;
    bool loadIframe(const unsigned char* data, long size, ZAZ_VideoStreamType type) override;
    bool showIframe() override;
    bool hideIframe() override;
    bool updatePosition() override;
    bool bringToFront() override;
    bool sendToBack() override;
    bool setVideoEncodingMode(ZAZ_VideoEncodingMode mode) override;
    bool encodingCapability(unsigned* capability) override;
    ZAZ_VideoEncodingMode videoEncodingMode() override;
    ZAZ_VideoAFD getAFD() override;
    ZAZ_VideoAspectRatio getVideoAspectRatio() override;
    float getVideoExactAspectRatio() override;
    bool setWSSAspectRatioCode(ZAZ_WSS_AspectRatioCode code) override;
    bool setWSSMode(const URect& subtitles) override;
    bool getCurrentDfc(DecoderFormatConversion& dfc) override;
    ZAZ_VideoTVZoomMode getCurrentTVZoomMode() override;
    void attach(AnyVideoIFEventsObserver& observer) override;
    void detach(AnyVideoIFEventsObserver& observer) override;
    void attach(AnyDFCObserver& observer) override;
    void detach(AnyDFCObserver& observer) override;
    void attach(AnyExternalVideoEventsObserver& observer) override;
    void detach(AnyExternalVideoEventsObserver& observer) override;
    bool isVideoProgressive() override;
    unsigned getDecodeWidth() override;
    unsigned getDecodeHeight() override;
    bool isVideoDecodingPresent() override;
    bool notifyVideoDecodingStarted(unsigned pid, unsigned streamType) override;
    bool setVideoDisplayFormat(VideoDisplayFormat format) override;

    // Porting layer's thread: posts the status to the monitor.
    void videoStatus(ZAZ_VideoStatus status, unsigned value) override;
    // Monitor's thread.
    void handleCallback(const ZIDAD_Message& message) override;
    void fullScreenOutputResolutionChanged() override;

    Mode mode();
    bool isFrozen();
    bool iframeShowing();
    bool videoShowing();
    // Whether a status waits for room in the monitor's queue (for tests).
    bool holdsCallbacks() const { return m_backlog && m_backlog->holdsMessages(); }

private:
    VideoIF(const VideoIF&) = delete;
    VideoIF& operator=(const VideoIF&) = delete;

    bool stopLocked();
    bool showLocked();
    bool hideLocked();
    bool updatePositionLocked();
    void closeDescrambler();
    void openDescrambler(const SolvaneIcsDecryptionData& decryption);

    VideoNotifier m_notifier;
    AnyZazVideoIF* m_video;
    AnyVideoScalingPolicy* m_policy;
    AnyVideoClientArbitrator* m_arbitrator;
    AnyCallbackMonitor* m_monitor;
    AnyMediaPidRemapper* m_remapper;
    AnyOutputResolutionMonitor* m_outputResolution;
    unsigned m_pid;
    unsigned m_streamType;
    Mode m_mode;
    bool m_presentationEnabled;
    bool m_showing;
    bool m_frozen;
    bool m_showRequested;
    bool m_scalingEnabled;
    ZidadMutex m_mutex;
    ZAZ_DescramblerHandle m_descrambler;
    std::unique_ptr<CallbackBacklog> m_backlog;
};

#endif

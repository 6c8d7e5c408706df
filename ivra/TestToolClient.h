// TestToolClient: the test console's own video client. It hides, shows and starts the broadcast
// video of a decoder set as the middleware's client (client 2), sets the WSS aspect ratio code,
// and passes the television aspect ratio and the conversion scheme to the UI application's client
// once one is registered. Each operation is false when the interface it needs is missing. The
// set-top root object owns it (testtoolClient).
#ifndef IVRA_TESTTOOLCLIENT_H
#define IVRA_TESTTOOLCLIENT_H

#include "slx/av/VideoDisplayTypes.h"
#include "slx/av/VideoTypes.h"
#include "slx/core/DecoderSet.h"

#include <atomic>

class AnyUiClient;
class AnyVideoIF;
class VideoResourceManager;

class TestToolClient {
public:
    explicit TestToolClient(VideoResourceManager& videoManager) : m_videoManager(videoManager), m_uiClient(nullptr) {}

    // The UI application's client; null takes it back.
    void registerAnyUiClient(AnyUiClient* client) { m_uiClient = client; }

    bool solvaneHideVideo(DecoderSet set);
    bool solvaneShowVideo(DecoderSet set);
    bool startVideo(DecoderSet set, unsigned pid, unsigned streamType);
    bool setWSSAspectRatioCode(DecoderSet set, ZAZ_WSS_AspectRatioCode code);
    bool setTVAspectRatio(TVAspectRatio ratio);
    bool setVideoConversionScheme(DecoderSet set, VideoConversion scheme);

private:
    AnyVideoIF* video(DecoderSet set) const;

    VideoResourceManager& m_videoManager;
    std::atomic<AnyUiClient*> m_uiClient;
};

#endif

/*
 * Carries the test console's commands either to the video interface of a decoder set or to the
 * registered UI client. The video interface is looked up again for each command, so none is kept
 * between calls.
 */
#include "ivra/TestToolClient.h"

#include "ivra/AnyUiClient.h"
#include "slx/av/AnyVideoIF.h"
#include "slx/av/VideoResourceManager.h"

namespace {

const AnyVideoClientArbitrator::ClientID TEST_TOOL_CLIENT = AnyVideoClientArbitrator::MIDDLEWARE;

}  // namespace

AnyVideoIF* TestToolClient::video(DecoderSet set) const { return m_videoManager.getVideoAccessor(set); }

bool TestToolClient::solvaneHideVideo(DecoderSet set) {
    AnyVideoIF* video = this->video(set);
    return video != nullptr && video->hideVideo(TEST_TOOL_CLIENT);
}

bool TestToolClient::solvaneShowVideo(DecoderSet set) {
    AnyVideoIF* video = this->video(set);
    return video != nullptr && video->showVideo(TEST_TOOL_CLIENT);
}

bool TestToolClient::startVideo(DecoderSet set, unsigned pid, unsigned streamType) {
    AnyVideoIF* video = this->video(set);
    return video != nullptr && video->startDVBVideo(pid, streamType, nullptr);
}

bool TestToolClient::setWSSAspectRatioCode(DecoderSet set, ZAZ_WSS_AspectRatioCode code) {
    AnyVideoIF* video = this->video(set);
    return video != nullptr && video->setWSSAspectRatioCode(code);
}

bool TestToolClient::setTVAspectRatio(TVAspectRatio ratio) {
    // Loaded once into a local, so the null test and the call use the same pointer even if
    // registerAnyUiClient changes it in between. The client must outlive a call already under way.
    AnyUiClient* client = m_uiClient.load();
    return client != nullptr && client->setTVAspectRatio(ratio);
}

bool TestToolClient::setVideoConversionScheme(DecoderSet set, VideoConversion scheme) {
    AnyUiClient* client = m_uiClient.load();
    return client != nullptr && client->setVideoConversionScheme(set, scheme);
}

/*
 * Free functions through which the engine reaches the installed MHEG client and subtitle client.
 * DIRU_SetMhegClient puts both pointers into atomics, and each forwarding function loads the
 * pointer it needs once, tests it and calls through that copy. Results become 1 or 0, where 0 can
 * also mean that no client is installed. The clients are not owned here, so they have to outlive
 * their installation and the calls under way.
 */
#include "ivra/diru/DiruVideo.h"

#include "ivra/diru/DiruMhegAccess.h"
#include "slx/av/SubtitleClient.h"
#include "slx/selection/AnyMHEGClient.h"
#include "utilities/QuoltTracer.h"

#include <atomic>

static QuoltTracer s_tracer("slx/diru_av", false);
static QuoltTracer s_aspectTracer("slx/diru_aspect_ratio", false);

namespace {

std::atomic<AnyMHEGClient*> g_client{nullptr};
std::atomic<SubtitleClient*> g_subtitles{nullptr};

}  // namespace

// The two pointers are stored one after the other, not as a pair: for a moment another thread may
// meet the new client with the old subtitle client. That does no harm as long as no function uses
// both. Null takes a client away again.
void DIRU_SetMhegClient(AnyMHEGClient* client, SubtitleClient* subtitles) {
    g_client.store(client);
    g_subtitles.store(subtitles);
}

AnyMHEGClient* diruMhegClient() { return g_client.load(); }
SubtitleClient* diruSubtitleClient() { return g_subtitles.load(); }

int DIRU_AdvancedVideoPositioningSupport() { return 1; }
int DIRU_QuarterScreenPillarBoxSupport() { return 1; }

int DIRU_GetDisplayAspectRatio() {
    AnyMHEGClient* client = diruMhegClient();
    TVAspectRatio ratio = 0;
    if (client == nullptr || !client->getTVAspectRatio(ratio)) return 0;
    // Values other than 1 are reported as 0, the same answer as without a client.
    return ratio == 1 ? 1 : 0;
}

int DIRU_VideoToGraphics(int x, int y, int* graphicsX, int* graphicsY) {
    if (graphicsX == nullptr || graphicsY == nullptr) return 0;
    *graphicsX = x;
    *graphicsY = y;
    AnyMHEGClient* client = diruMhegClient();
    if (client == nullptr) return 0;
    client->adjustPointToGraphicPosition(graphicsX, graphicsY);
    return 1;
}

void DIRU_MhegRescaleVideoIframe() {
    if (AnyMHEGClient* client = diruMhegClient()) client->recalculateMhegVideoScaling();
}

int DIRU_VideoStart(const DIRU_DVBService* service, int componentTag) {
    AnyMHEGClient* client = diruMhegClient();
    return client != nullptr && client->videoStart(service, componentTag) ? 1 : 0;
}

int DIRU_VideoShow() {
    AnyMHEGClient* client = diruMhegClient();
    return client != nullptr && client->videoShow() ? 1 : 0;
}

int DIRU_VideoHide() {
    AnyMHEGClient* client = diruMhegClient();
    return client != nullptr && client->videoHide() ? 1 : 0;
}

int DIRU_VideoFreeze(int running) {
    AnyMHEGClient* client = diruMhegClient();
    // The engine's flag is reduced to 1 or 0 first; MHEGClient::freezeVideo freezes on 0 and lets
    // the picture run on 1.
    return client != nullptr && client->freezeVideo(running != 0 ? 1 : 0) ? 1 : 0;
}

int DIRU_IFrameLoad(const unsigned char* data, unsigned long length, DIRU_VideoStreamType type) {
    AnyMHEGClient* client = diruMhegClient();
    return client != nullptr && client->iframeLoad(data, length, type) ? 1 : 0;
}

int DIRU_IFrameShow() {
    AnyMHEGClient* client = diruMhegClient();
    return client != nullptr && client->iframeShow() ? 1 : 0;
}

int DIRU_IFrameHide() {
    AnyMHEGClient* client = diruMhegClient();
    return client != nullptr && client->iframeHide() ? 1 : 0;
}

int DIRU_AudioStart(const DIRU_DVBService* service, int componentTag) {
    AnyMHEGClient* client = diruMhegClient();
    return client != nullptr && client->audioStart(service, componentTag) ? 1 : 0;
}

// The answer is fixed and no client is asked; the work of starting is in DIRU_AudioStart.
int DIRU_AudioPlay() { return 1; }

int DIRU_AudioFileLoad(const unsigned char* data, unsigned long length) {
    AnyMHEGClient* client = diruMhegClient();
    return client != nullptr && client->audioFileLoad(data, length) ? 1 : 0;
}

int DIRU_AudioPlaySample(unsigned long loops, void (*done)(void*), void* userData) {
    AnyMHEGClient* client = diruMhegClient();
    return client != nullptr && client->audioPlaySample(loops, done, userData) ? 1 : 0;
}

int DIRU_AudioMute(DIRU_Mute_t mute) {
    AnyMHEGClient* client = diruMhegClient();
    return client != nullptr && client->audioMute(mute) ? 1 : 0;
}

int DIRU_AudioFreeze(DIRU_Freeze_t freeze) {
    AnyMHEGClient* client = diruMhegClient();
    if (client == nullptr) return 0;
    // The client's own answer is not passed on, so a 1 says that the request was delivered, not
    // that the audio changed.
    client->audioFreeze(freeze);
    return 1;
}

int DIRU_AudioStop() {
    AnyMHEGClient* client = diruMhegClient();
    return client != nullptr && client->audioStop() ? 1 : 0;
}

int DIRU_SubtitleShow() {
    SubtitleClient* subtitles = diruSubtitleClient();
    if (subtitles == nullptr) return 0;
    subtitles->mhegShow();
    return 1;
}

int DIRU_SubtitleHide() {
    SubtitleClient* subtitles = diruSubtitleClient();
    if (subtitles == nullptr) return 0;
    subtitles->mhegHide();
    return 1;
}

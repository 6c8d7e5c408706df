// The picture-in-picture video path: the chip's second video decoder, shown in the
// picture-in-picture windows of both displays over the main picture (each window as the output
// allows: HDCP on HDMI, the analogue copy protection on SCART, as for the main windows). It
// decodes without timestamp management (its pictures follow their frame rate: the system time
// clock belongs to the main decoder), and has no still pictures, primers or WSS of its own.
#include "porting/media/zaz_video_private.h"

#include "platform/chip/ChipPlatform.h"
#include "porting/media/zaz_global_handles.h"
#include "porting/media/zaz_hdmi.h"
#include "porting/media/zaz_output_volume.h"
#include "porting/media/zaz_pid_channel.h"
#include "porting/media/zaz_scart.h"

#include <cstring>
#include <mutex>

namespace {

const int kSpaceWidth = 1920;
const int kSpaceHeight = 1080;

ZAZ_VideoRecord g_pip;
std::mutex g_pipLock;  // serialises the calls on the record

// The picture-in-picture window of display 0 (HD) or 1 (SD).
VideoWindow* pipWindow(unsigned display) {
    Display* d = get_display_handle(display);
    return d != nullptr ? d->window(1) : nullptr;
}

// value * scale / divisor rounded to the nearest integer.
int scaled(int value, unsigned scale, int divisor) {
    long n = static_cast<long>(value) * static_cast<long>(scale);
    return static_cast<int>(n >= 0 ? (2 * n + divisor) / (2 * divisor) : -((-2 * n + divisor) / (2 * divisor)));
}

// Changes the settings of both windows; false when one refuses.
template <typename Change>
bool changeWindows(Change change) {
    bool done = true;
    for (unsigned display = 0; display < 2; ++display) {
        VideoWindow* window = pipWindow(display);
        if (window == nullptr) return false;
        std::lock_guard<std::recursive_mutex> hold(zaz_window_settings_lock());
        VideoWindow::Settings settings;
        window->getSettings(&settings);
        change(display, settings);
        int rc = window->setSettings(settings);
        if (rc != 0) {
            VIDEO_ERR("NEXUS_VideoWindow_SetSettings failed, error code: %d\n", rc);
            done = false;
        }
    }
    return done;
}

void stopLocked(ZAZ_VideoRecord* video) {
    if (video->decoder->isStarted()) video->decoder->stop();
    if (video->startSettings.pidChannel != nullptr) zaz_close_pid_channel(video->lastSource, video->startSettings.pidChannel);
    video->startSettings.pidChannel = nullptr;
    video->lastSource = ZAZ_NO_SOURCE;
    video->lastPid = ZAZ_NO_PID;
    video->state = ZAZ_VIDEO_STATE_STOPPED;
}

}  // namespace

bool zaz_video_is_pip(ZAZ_VideoHandle video) { return video != nullptr && video == &g_pip; }

ZAZ_VideoHandle zaz_video_pip_open(ZAZ_VideoEventCallback callback, void* userData) {
    std::lock_guard<std::mutex> lock(g_pipLock);
    ZAZ_VideoRecord* video = &g_pip;
    VideoDecoder* decoder = ChipPlatform::instance().openVideoDecoder(1);
    if (pipWindow(0) == nullptr || pipWindow(1) == nullptr || decoder == nullptr) {
        VIDEO_ERR("no picture-in-picture decoder or window\n");
        return nullptr;
    }
    for (unsigned display = 0; display < 2; ++display) {
        if (pipWindow(display)->addInput(decoder) != 0) {
            VIDEO_ERR("NEXUS_VideoWindow_AddInput failed\n");
            return nullptr;
        }
    }
    if (callback != nullptr && video->callback == nullptr) video->callback = callback;
    if (userData != nullptr && video->userData == nullptr) video->userData = userData;
    video->index = 1;
    video->state = ZAZ_VIDEO_STATE_OPENED;
    video->source = 0;
    video->lastPid = ZAZ_NO_PID;
    video->lastSource = ZAZ_NO_SOURCE;
    video->afd = -1;
    video->afdValid = false;
    video->hideReasons = 0;
    std::memset(&video->startSettings, 0, sizeof video->startSettings);
    video->contentMode = VideoWindow::CONTENT_BOX;
    video->startedReported = false;
    video->window[0] = pipWindow(0);
    video->window[1] = pipWindow(1);
    if (video->decoder != decoder) video->decoder = decoder;
    zaz_video_apply_normal_handlers(video);
    video->parserBand = get_parser_band_handle(0);
    return video;
}

int zaz_video_pip_start(ZAZ_VideoHandle video, uint32_t pid, ZAZ_VideoStreamType streamType) {
    std::lock_guard<std::mutex> lock(g_pipLock);
    ZIDAD_DebugPrintf("Video_Start: decoder 1, PID 0x%04x\n", pid);
    if (video->source == video->lastSource && pid == video->lastPid && streamType == video->streamType && video->decoder->isStarted()) {
        return 1;
    }
    if (video->state == ZAZ_VIDEO_STATE_DECODING) stopLocked(video);
    // The windows show this decoder (connected again after a reset of the displays).
    for (unsigned display = 0; display < 2; ++display) {
        if (VideoWindow* window = pipWindow(display)) window->addInput(video->decoder);
    }
    VideoDecoder::getDefaultStartSettings(&video->startSettings);
    video->startSettings.codec = zaz_chip_video_codec(streamType);
    video->startSettings.stcChannel = nullptr;
    video->startSettings.pidChannel = zaz_open_pid_channel(video->source, pid);
    if (video->startSettings.pidChannel == nullptr) {
        VIDEO_ERR("NEXUS_PidChannel_Open failed\n");
        zaz_video_send_event(video, ZAZ_VIDEO_DECODING_ERROR, 0, 0);
        return 0;
    }
    video->lastSource = video->source;
    video->lastPid = pid;
    video->streamType = streamType;
    video->startedReported = false;
    int rc = video->decoder->start(video->startSettings);
    if (rc != 0) {
        VIDEO_ERR("NEXUS_VideoDecoder_Start failed, error code: %d\n", rc);
        stopLocked(video);
        zaz_video_send_event(video, ZAZ_VIDEO_DECODING_ERROR, 0, 0);
        return 0;
    }
    video->state = ZAZ_VIDEO_STATE_DECODING;
    return 1;
}

int zaz_video_pip_stop(ZAZ_VideoHandle video) {
    std::lock_guard<std::mutex> lock(g_pipLock);
    if (video->state == ZAZ_VIDEO_STATE_DECODING) stopLocked(video);
    return 1;
}

int zaz_video_pip_show(ZAZ_VideoHandle video, bool visible) {
    std::lock_guard<std::mutex> lock(g_pipLock);
    video->hideReasons = visible ? 0 : ZAZ_VIDEO_HIDDEN_BY_CALLER;
    if (!zaz_hdmiPipVisble(visible ? 1 : 0)) {
        VIDEO_ERR("NEXUS_VideoWindow_SetSettings primary failed.\n");
        return 0;
    }
    if (!zaz_scartPipVisble(visible ? 1 : 0)) {
        VIDEO_ERR("NEXUS_VideoWindow_SetSettings secondary failed\n");
        return 0;
    }
    return 1;
}

// The output rectangle (in the 1920 x 1080 space) scaled to each display, the input rectangle the
// part of the picture shown.
int zaz_video_pip_position(ZAZ_VideoHandle video, const ZAZ_VideoRect* input, const ZAZ_VideoRect* output) {
    std::lock_guard<std::mutex> lock(g_pipLock);
    video->input = *input;
    video->output = *output;
    VideoDecoder::Status status;
    std::memset(&status, 0, sizeof status);
    video->decoder->getStatus(&status);
    bool done = changeWindows([&](unsigned display, VideoWindow::Settings& settings) {
        Display::Settings displaySettings;
        get_display_handle(display)->getSettings(&displaySettings);
        unsigned w = 0, h = 0;
        Display::formatSize(displaySettings.format, &w, &h);
        settings.position = VideoRect{scaled(output->x, w, kSpaceWidth), scaled(output->y, h, kSpaceHeight),
                                      scaled(output->width, w, kSpaceWidth), scaled(output->height, h, kSpaceHeight)};
        settings.clipRect = VideoRect{input->x, input->y, input->width, input->height};
        settings.clipBase =
            VideoRect{0, 0, status.source.width ? int(status.source.width) : 720, status.source.height ? int(status.source.height) : 576};
    });
    return done ? 1 : 0;
}

int zaz_video_pip_content_mode(ZAZ_VideoHandle video, int mode) {
    std::lock_guard<std::mutex> lock(g_pipLock);
    if (!changeWindows([&](unsigned, VideoWindow::Settings& settings) { settings.contentMode = mode; })) return 0;
    video->contentMode = mode;
    return 1;
}

// Over the main windows (front), or under them (back).
int zaz_video_pip_zorder(bool front) {
    std::lock_guard<std::mutex> lock(g_pipLock);
    return changeWindows([&](unsigned, VideoWindow::Settings& settings) { settings.zorder = front ? 2 : 0; }) ? 1 : 0;
}

// The video windows: position and clipping, content modes, stacking order, the decoded format as
// the middleware reads it (size, aspect ratio, AFD, scan), WSS and the SD display's format, the
// HDMI AVI InfoFrame and the deinterlacer.
#include "porting/media/zaz_video_private.h"

#include "platform/chip/ChipPlatform.h"
#include "porting/media/zaz_global_handles.h"
#include "porting/media/zaz_hdmi.h"
#include "porting/media/zaz_output_volume.h"
#include "porting/media/zaz_scart.h"

#include <cstring>

namespace {

const int kSpaceWidth = 1920;
const int kSpaceHeight = 1080;

// value * scale / divisor rounded to the nearest integer, halves away from zero.
long scaleRounded(long value, long scale, long divisor) {
    long n = value * scale;
    if (n >= 0) return (2 * n + divisor) / (2 * divisor);
    return -((-2 * n + divisor) / (2 * divisor));
}

// The output rectangle on one display, with the input rectangle as the part of the picture shown.
bool applyPosition(ZAZ_VideoRecord* video, unsigned displayIndex) {
    Display* display = get_display_handle(displayIndex);
    VideoWindow* window = get_window_handle(displayIndex);
    if (display == nullptr || window == nullptr || (displayIndex == 0 && get_window_handle(1) == nullptr)) {
        VIDEO_ERR("Display not initialize\n");
        return false;
    }
    Display::Settings displaySettings;
    display->getSettings(&displaySettings);
    unsigned w = 0, h = 0;
    Display::formatSize(displaySettings.format, &w, &h);
    if (kSpaceWidth <= 0 || kSpaceHeight <= 0) {
        VIDEO_ERR("Bad divider\n");
        return false;
    }
    const ZAZ_VideoRect& in = video->input;
    const ZAZ_VideoRect& out = video->output;
    VideoRect position;
    position.x = static_cast<int>(scaleRounded(out.x, w, kSpaceWidth));
    position.y = static_cast<int>(scaleRounded(out.y, h, kSpaceHeight));
    position.width = static_cast<int>(scaleRounded(out.width, w, kSpaceWidth));
    position.height = static_cast<int>(scaleRounded(out.height, h, kSpaceHeight));
    if (displayIndex == 0) {
        if (position.x >= 3 && (displaySettings.format == 27 || displaySettings.format == 31)) position.x -= 1;
        if (displaySettings.format == 35) position.width = static_cast<int>(long(out.width) * long(w) / kSpaceWidth);
    }
    VideoDecoder::Status status;
    std::memset(&status, 0, sizeof status);
    // Before the video is opened (an HDMI hot plug at start-up) nothing is decoded.
    if (video->decoder != nullptr) video->decoder->getStatus(&status);
    std::lock_guard<std::recursive_mutex> hold(zaz_window_settings_lock());
    VideoWindow::Settings settings;
    window->getSettings(&settings);
    settings.position = position;
    settings.clipRect = VideoRect{in.x, in.y, in.width, in.height};
    settings.clipBase = VideoRect{0, 0, status.source.width ? int(status.source.width) : 720,
                                  status.source.height ? int(status.source.height) : 576};
    int rc = window->setSettings(settings);
    if (rc != 0) {
        VIDEO_ERR("NEXUS_VideoWindow_SetSettings primary failed, error code: %d\n", rc);
        ZIDAD_DebugPrintf("Display%d input  : %d %d %d %d\n", displayIndex, in.x, in.y, in.width, in.height);
        ZIDAD_DebugPrintf("Display%d output : %d %d %d %d\n", displayIndex, out.x, out.y, out.width, out.height);
        ZIDAD_DebugPrintf("Display%d position: %d %d %d %d\n", displayIndex, position.x, position.y, position.width, position.height);
        ZIDAD_DebugPrintf("Display%d clipRect: %d %d %d %d\n", displayIndex, in.x, in.y, in.width, in.height);
        ZIDAD_DebugPrintf("Display%d clipBase: %d %d %d %d\n", displayIndex, settings.clipBase.x, settings.clipBase.y,
                          settings.clipBase.width, settings.clipBase.height);
        return false;
    }
    return true;
}

bool setZorder(unsigned zorder) {
    for (unsigned i = 0; i < 2; ++i) {
        VideoWindow* window = get_window_handle(i);
        if (window == nullptr) return false;
        std::lock_guard<std::recursive_mutex> hold(zaz_window_settings_lock());
        VideoWindow::Settings settings;
        window->getSettings(&settings);
        settings.zorder = zorder;
        int rc = window->setSettings(settings);
        if (rc != 0) {
            VIDEO_ERR("NEXUS_VideoWindow_SetSettings failed, error code: %d\n", rc);
            return false;
        }
    }
    return true;
}

HdmiOutput* hdmiOutput() {
    // Taken once from the platform configuration and kept.
    static HdmiOutput* output = nullptr;
    if (output == nullptr) {
        ChipPlatform::Configuration configuration;
        ChipPlatform::instance().getConfiguration(&configuration);
        output = configuration.hdmiOutput;
    }
    return output;
}

// Changes one field of the AVI InfoFrame; written only when it differs.
int changeAviInfoFrame(void (*change)(HdmiOutput::AviInfoFrame&, unsigned), unsigned value) {
    HdmiOutput* output = hdmiOutput();
    if (output == nullptr) return 0;
    HdmiOutput::AviInfoFrame frame;
    int rc = output->getAviInfoFrame(&frame);
    if (rc != 0) {
        VIDEO_ERR("NEXUS_HdmiOutput_GetAviInfoFrame failed, error code: %d\n", rc);
        return 0;
    }
    HdmiOutput::AviInfoFrame changed = frame;
    change(changed, value);
    if (std::memcmp(&changed, &frame, sizeof frame) == 0) return 1;
    rc = output->setAviInfoFrame(changed);
    if (rc != 0) {
        VIDEO_ERR("NEXUS_HdmiOutput_SetAviInfoFrame failed, error code: %d\n", rc);
        return 0;
    }
    return 1;
}

}  // namespace

bool zaz_video_set_content_mode(int mode) {
    for (unsigned i = 0; i < 2; ++i) {
        VideoWindow* window = get_window_handle(i);
        if (window == nullptr) return false;
        std::lock_guard<std::recursive_mutex> hold(zaz_window_settings_lock());
        VideoWindow::Settings settings;
        window->getSettings(&settings);
        if (settings.contentMode == mode) continue;
        settings.contentMode = mode;
        if (window->setSettings(settings) != 0) return false;
    }
    return true;
}

int ZAZ_VideoToFront(ZAZ_VideoHandle video) {
    if (zaz_video_is_pip(video)) return zaz_video_pip_zorder(true);
    return setZorder(1) ? 1 : 0;
}

int ZAZ_VideoToBack(ZAZ_VideoHandle video) {
    if (zaz_video_is_pip(video)) return zaz_video_pip_zorder(false);
    return setZorder(0) ? 1 : 0;
}

int ZAZ_VideoPosition(ZAZ_VideoHandle video, const ZAZ_VideoRect* input, const ZAZ_VideoRect* output) {
    if (zaz_video_is_pip(video) && input != nullptr && output != nullptr) return zaz_video_pip_position(video, input, output);
    if (video != zaz_video_record() || input == nullptr || output == nullptr) return 0;
    video->input = *input;
    video->output = *output;
    if (output->width == 0 || output->height == 0) return VideoHide(video, ZAZ_VIDEO_HIDDEN_BY_EMPTY_WINDOW);
    VideoDecoder::Status status;
    std::memset(&status, 0, sizeof status);
    video->decoder->getStatus(&status);
    if (status.source.aspectRatio == VIDEO_ASPECT_SAR && video->output.height == kSpaceHeight && video->source == ZAZ_SOURCE_MEDIA_PLAYER) {
        video->output.height -= 10;
    }
    if (!applyPosition(video, 0)) {
        VIDEO_ERR("zaz_VideoSetPosition for main window failed\n");
        return 0;
    }
    if (!applyPosition(video, 1)) {
        VIDEO_ERR("zaz_VideoSetPosition for slave window failed\n");
        return 0;
    }
    if (video->hideReasons.load() & ZAZ_VIDEO_HIDDEN_BY_EMPTY_WINDOW) {
        const uint16_t empty = ZAZ_VIDEO_HIDDEN_BY_EMPTY_WINDOW;
        if ((video->hideReasons.fetch_and(static_cast<uint16_t>(~empty)) & ~empty) == 0) {
            if (!zaz_hdmiVideoVisble(1)) VIDEO_ERR("NEXUS_VideoWindow_SetSettings primary failed.\n");
            if (!zaz_scartVideoVisble(1)) VIDEO_ERR("NEXUS_VideoWindow_SetSettings secondary failed\n");
        }
    }
    return 1;
}

int zaz_VideoHdmiReposition(int) { return applyPosition(zaz_video_record(), 0) ? 1 : 0; }

int ZAZ_VideoSetDisplayFormat(ZAZ_VideoHandle video, uint32_t format) {
    if (video == nullptr) return 1;
    if (zaz_video_is_pip(video)) {
        return zaz_video_pip_content_mode(video, format == 0 ? VideoWindow::CONTENT_FULL
                                                 : format == 2 || format == 4 ? VideoWindow::CONTENT_ZOOM
                                                                              : VideoWindow::CONTENT_BOX);
    }
    if (!video->decoder->isStarted() && format == 2) {
        video->contentMode = VideoWindow::CONTENT_BOX;
        return 1;
    }
    if (video->aspectRatio == 0) return 1;
    int mode = VideoWindow::CONTENT_BOX;
    switch (format) {
    case 0: mode = VideoWindow::CONTENT_FULL; break;
    case 2:
    case 4: mode = VideoWindow::CONTENT_ZOOM; break;
    default: mode = VideoWindow::CONTENT_BOX; break;
    }
    zaz_video_set_content_mode(mode);
    video->contentMode = mode;
    return 1;
}

int ZAZ_VideoZoomModeOverride(ZAZ_VideoHandle video, const uint32_t* zoomMode) {
    if (video == nullptr || zoomMode == nullptr || zaz_video_is_pip(video)) return 1;
    int mode = VideoWindow::CONTENT_BOX;
    switch (*zoomMode) {
    case 4: mode = VideoWindow::CONTENT_ZOOM; break;
    case 7: mode = VideoWindow::CONTENT_FULL_NON_LINEAR; break;
    case 8: mode = VideoWindow::CONTENT_PAN_SCAN; break;
    case 9: mode = VideoWindow::CONTENT_FULL; break;
    case 3: case 10: case 11: case 12: case 13: ZIDAD_DebugPrintf("TODO %d\n", int(*zoomMode)); break;
    default: break;
    }
    zaz_video_set_content_mode(mode);
    return 1;
}

int ZAZ_VideoSetNonLinearScaling(ZAZ_VideoHandle video, int nonLinear) {
    if (zaz_video_is_pip(video)) return zaz_video_pip_content_mode(video, nonLinear ? VideoWindow::CONTENT_BOX : VideoWindow::CONTENT_FULL);
    zaz_video_set_content_mode(nonLinear ? VideoWindow::CONTENT_BOX : VideoWindow::CONTENT_FULL);
    return 1;
}

unsigned ZAZ_DecodeAspectRatio(ZAZ_VideoHandle video) {
    if (video == nullptr) return 0;
    VideoDecoder::Status status;
    std::memset(&status, 0, sizeof status);
    video->decoder->getStatus(&status);
    unsigned code = status.source.aspectRatio;
    unsigned result = code;
    if (code == VIDEO_ASPECT_SQUARE_PIXEL || code == VIDEO_ASPECT_SAR) {
        VideoDecoder::StreamInformation info;
        std::memset(&info, 0, sizeof info);
        video->decoder->getStreamInformation(&info);
        if (info.sampleAspectX == 0 || info.sampleAspectY == 0 || info.width == 0 || info.height == 0) {
            result = ZAZ_ASPECT_16X9;
        } else {
            float aspect = float(info.sampleAspectX) / float(info.sampleAspectY) * float(info.width) / float(info.height);
            result = aspect > 1.7f ? ZAZ_ASPECT_16X9 : ZAZ_ASPECT_4X3;
        }
    } else if (code == VIDEO_ASPECT_UNKNOWN && status.source.width != 0 && status.source.height != 0) {
        result = float(status.source.width) / float(status.source.height) < 1.4f ? ZAZ_ASPECT_4X3 : ZAZ_ASPECT_16X9;
    }
    video->aspectRatio = result;
    return result;
}

int ZAZ_DecodeAFD(ZAZ_VideoHandle video) {
    static const int kAfd[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    if (video == nullptr) return -1;
    if (video->afdValid && video->afd >= 0 && video->afd < 16) return kAfd[video->afd];
    video->afd = -1;
    return -1;
}

void ZAZ_ResetAFD(ZAZ_VideoHandle video) {
    if (video != nullptr) video->afdValid = false;
}

// Reads the decoder's status into the record; false (printed) when it cannot be read.
static bool readDecodedStatus(ZAZ_VideoHandle video) {
    if (video == nullptr) return false;
    int rc = video->decoder->getStatus(&video->decodedStatus);
    if (rc != 0) {
        VIDEO_ERR("NEXUS_VideoDecoder_GetStatus failed error code: %d\n", rc);
        return false;
    }
    return true;
}

unsigned ZAZ_DecodeWidth(ZAZ_VideoHandle video) { return readDecodedStatus(video) ? video->decodedStatus.source.width : 0; }

unsigned ZAZ_DecodeHeight(ZAZ_VideoHandle video) { return readDecodedStatus(video) ? video->decodedStatus.source.height : 0; }

int ZAZ_VideoIsProgressive(ZAZ_VideoHandle video) {
    if (video == nullptr || video->state != ZAZ_VIDEO_STATE_DECODING) return 0;
    VideoDecoder::Status status;
    int rc = video->decoder->getStatus(&status);
    if (rc != 0) {
        VIDEO_ERR("NEXUS_VideoDecoder_GetStatus failed, error code: %d\n", rc);
        return 0;
    }
    return status.source.interlaced ? 0 : 1;
}

int ZAZ_IsVideoDecodingPresent(ZAZ_VideoHandle video) {
    if (video == nullptr) return 0;
    VideoDecoder::Status status;
    if (video->decoder->getStatus(&status) != 0) return 0;
    return status.started ? 1 : 0;
}

int ZAZ_VideoGetFullScreenOutputResolution(unsigned* width, unsigned* height) {
    if (width == nullptr || height == nullptr) return 0;
    *width = 1920;
    *height = 1080;
    return 1;
}

int ZAZ_SetVideoEncodingFormat(uint32_t formatBit) {
    static const struct {
        uint32_t bit;
        unsigned format;
    } kFormats[] = {{1, 16}, {2, 7}, {4, 9}, {8, 5}, {16, 4}, {32, 2}, {64, 1}, {128, 19}, {256, 21}};
    Display* display = get_display_handle(1);
    Display::Settings settings;
    display->getSettings(&settings);
    for (const auto& entry : kFormats) {
        if (entry.bit == formatBit) settings.format = entry.format;
    }
    int rc = display->setSettings(settings);
    if (rc != 0) {
        VIDEO_ERR("NEXUS_Display_SetSettings failed, error code: %d\n", rc);
        return 0;
    }
    return 1;
}

int ZAZ_SetWSSAspectRatio(ZAZ_VideoHandle video, uint32_t wss) {
    // WSS goes out on the SD display, which shows only the main picture.
    if (zaz_video_is_pip(video)) return 1;
    Display* display = get_display_handle(1);
    Display::VbiSettings vbi;
    display->getVbiSettings(&vbi);
    if (!vbi.wssEnabled) {
        VIDEO_ERR("WSSAspectRatio is disabled\n");
        return 0;
    }
    int rc = display->setWss(wss);
    if (rc != 0) {
        VIDEO_ERR("NEXUS_Display_SetWss failed, error code: %d\n", rc);
        return 0;
    }
    return 1;
}

uint32_t zaz_ConvertFrequency(unsigned frameRateCode) {
    // Millihertz of the chip's frame rate codes 1 to 10.
    static const uint32_t kMillihertz[11] = {0, 23976, 24000, 25000, 29970, 30000, 50000, 59940, 60000, 14985, 7493};
    return frameRateCode >= 1 && frameRateCode <= 10 ? kMillihertz[frameRateCode] : 0;
}

int set_hdmi_avi_info_enable(int enable) {
    return changeAviInfoFrame([](HdmiOutput::AviInfoFrame& f, unsigned v) { f.activeFormatPresent = v != 0; }, enable != 0);
}

int set_hdmi_avi_info_ar(unsigned aspectRatio) {
    return changeAviInfoFrame([](HdmiOutput::AviInfoFrame& f, unsigned v) { f.pictureAspectRatio = v; }, aspectRatio);
}

int set_hdmi_avi_info_afar(unsigned activeFormat) {
    return changeAviInfoFrame([](HdmiOutput::AviInfoFrame& f, unsigned v) { f.activeFormatAspectRatio = v; }, activeFormat);
}

int zaz_video_set_deinterlace(int on) {
    for (unsigned i = 0; i < 2; ++i) {
        VideoWindow* window = get_window_handle(i);
        if (window == nullptr) continue;
        VideoWindow::DeinterlaceSettings settings;
        window->getDeinterlaceSettings(&settings);
        settings.enabled = false;
        window->setDeinterlaceSettings(settings);
    }
    unsigned primary = hdmiOutput() != nullptr ? 0 : 1;
    VideoWindow* window = get_window_handle(primary);
    if (window != nullptr) {
        VideoWindow::DeinterlaceSettings settings;
        window->getDeinterlaceSettings(&settings);
        settings.enabled = on != 0;
        settings.pulldown32 = true;
        settings.pulldown22 = primary == 1;
        window->setDeinterlaceSettings(settings);
    }
    return 1;
}

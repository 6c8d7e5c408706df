// The video module's debug console commands.
#include "porting/media/zaz_video_private.h"

#include "platform/chip/ChipPlatform.h"
#include "porting/media/zaz_audio.h"
#include "porting/media/zaz_global_handles.h"
#include "porting/media/zaz_stc.h"
#include "utilities/os/quolt_root.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The still-picture files the "wallpaper" and "iframe" commands show.
const char* const kWallpaperFile = "/root/rootfs_rarely_rw/wallpaper.m2v";
const char* const kTestPictureFormat = "/mnt/sda1/iframe%u.m2v";

ZAZ_VideoRecord* video() { return zaz_video_record(); }

// A missing argument reads as 0, so "vidstart" without a number asks for PID 0.
int intArgument(void* argument) { return argument != nullptr ? *static_cast<int*>(argument) : 0; }

// Reads the whole file into memory before loading it: 10000 bytes arrive as blocks of 4096, 4096
// and 1808. The result tells whether the load worked, not whether the picture was shown.
bool showFile(const std::string& path) {
    FILE* file = std::fopen(quoltRootPath(path.c_str()).c_str(), "rb");
    if (file == nullptr) {
        ZIDAD_DebugPrintf("cannot open %s\n", path.c_str());
        return false;
    }
    std::vector<uint8_t> data;
    uint8_t buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) data.insert(data.end(), buffer, buffer + n);
    std::fclose(file);
    // Stream type 2 is MPEG-2, so the picture files must hold MPEG-2 data.
    bool shown = ZAZ_IFrameLoad(video(), data.data(), static_cast<unsigned>(data.size()), 2) != 0;
    ZAZ_IFrameShow(video());
    return shown;
}

// Raises the event by hand to exercise the call-back: 1 sends "restarted", any other number
// "stopped". Both words are 0, as for other events that the module raises itself.
void frameCounter(void* argument) {
    zaz_video_send_event(video(), intArgument(argument) == 1 ? ZAZ_VIDEO_DECODING_RESTARTED : ZAZ_VIDEO_DECODING_STOPPED, 0, 0);
}

// The live video is hidden and stopped first, so it is no longer decoding when the still picture
// is loaded.
void wallpaper(void*) {
    ZAZ_VideoHide(video());
    ZAZ_VideoStop(video());
    showFile(kWallpaperFile);
}

void testPicture(void*) {
    static unsigned next = 0;
    char path[64];
    std::snprintf(path, sizeof path, kTestPictureFormat, next);
    // Steps through files 0 to 7 and then starts again at 0. The step is taken before the file is
    // opened, so a missing file does not hold up the sequence.
    next = (next + 1) % 8;
    showFile(path);
}

// Applies the current mode and then advances, so the first call sets mode 0, the tenth mode 9 and
// the eleventh mode 0 again. The counter is private to this command and does not follow overrides
// made elsewhere.
void stepZoom(void*) {
    static uint32_t zoom = 0;
    ZAZ_VideoZoomModeOverride(video(), &zoom);
    zoom = (zoom + 1) % 10;
}

// Flips the flag as read back from the SD display, so it follows changes made elsewhere and leaves
// the other VBI settings as they are.
void toggleWss(void*) {
    Display* display = get_display_handle(1);
    Display::VbiSettings vbi;
    display->getVbiSettings(&vbi);
    vbi.wssEnabled = !vbi.wssEnabled;
    display->setVbiSettings(vbi);
}

// Uses its own reason bit, which keeps a hide from the console distinct from one requested by the
// caller.
void hide(void*) { VideoHide(video(), ZAZ_VIDEO_HIDDEN_BY_CONSOLE); }
void show(void*) { ZAZ_VideoShow(video()); }
// The stream type is fixed to MPEG-2; the number gives only the PID.
void startVideo(void* argument) { ZAZ_VideoStart(video(), static_cast<uint32_t>(intArgument(argument)), 2); }
void content(void* argument) { zaz_video_set_content_mode(intArgument(argument)); }

// Sets the shape of both displays, not of the picture: 0 or no number gives 4:3, any other number
// 16:9.
void displayAspect(void* argument) {
    int aspect = intArgument(argument) != 0 ? Display::ASPECT_16X9 : Display::ASPECT_4X3;
    for (unsigned i = 0; i < 2; ++i) {
        Display* display = get_display_handle(i);
        Display::Settings settings;
        display->getSettings(&settings);
        settings.aspectRatio = aspect;
        display->setSettings(settings);
    }
    ZIDAD_DebugPrintf("Update display ar to: %d (%d)\n", aspect, intArgument(argument));
}

void stopVideo(void*) { ZAZ_VideoStop(video()); }
void restartVideo(void*) { zaz_VideoRestart(); }
void restartDecoder(void*) { zaz_VideoDecoderRestart(true); }

// The clock and the sync monitor may be missing and are then shown as "not valid" and "stopped",
// but the record's decoder must be set.
void printStc(void*) {
    uint64_t stc = 0;
    StcChannel* channel = zaz_StcGetChannel();
    bool valid = channel != nullptr && channel->value(&stc);
    VideoDecoder::Status status;
    video()->decoder->getStatus(&status);
    ZIDAD_DebugPrintf("STC 0x%llx (%s), PTS 0x%llx, lip sync monitor %s\n", static_cast<unsigned long long>(stc),
                      valid ? "valid" : "not valid", static_cast<unsigned long long>(status.pts),
                      video()->astm != nullptr && video()->astm->isStarted() ? "running" : "stopped");
}

// Goes straight to the decoder, so this handler leaves the record's state and start settings
// unchanged.
void resetVideo(void*) { video()->decoder->reset(); }
void restartApplication(void*) { std::exit(0); }
void watchdog(void*) { ZIDAD_DebugPrintf("no watchdog is driven\n"); }
// zaz_SetAstm leaves the monitor stopped, hence the start after it. That start takes effect only
// while the video state is decoding.
void astmVideo(void*) {
    zaz_SetAstm(1);
    zaz_StartAstm();
}
void astmAudio(void*) {
    zaz_SetAstm(2);
    zaz_StartAstm();
}
// Detaches the decoders and the clock and stops the monitor, then lets zaz_SetAstm attach whatever
// is running now, with no master. A missing monitor needs no check at the end, as both calls test
// for it.
void astmRestart(void*) {
    SyncMonitor* astm = video()->astm;
    if (astm != nullptr) {
        SyncMonitor::Settings settings;
        astm->getSettings(&settings);
        settings.videoDecoder = nullptr;
        settings.audioDecoders[0] = settings.audioDecoders[1] = nullptr;
        settings.stcChannel = nullptr;
        astm->setSettings(settings);
        astm->stop();
    }
    zaz_SetAstm(0);
    zaz_StartAstm();
}
// zaz_SetAstm comes last and stops a running monitor, so the command ends with no master and the
// monitor stopped until something starts it.
void astmStc(void*) {
    zaz_StartAstm();
    zaz_AudioDecoderRestart(true);
    zaz_VideoDecoderRestart(true);
    zaz_SetAstm(0);
}
void deinterlacerOn(void*) { zaz_video_set_deinterlace(1); }
void deinterlacerOff(void*) { zaz_video_set_deinterlace(0); }

}  // namespace

// The flag makes later calls do nothing, so each command is registered once.
void zaz_video_register_console_commands() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    // The parameter type must suit the handler: those that read a number through intArgument are
    // listed with the INT type.
    const struct {
        const char* name;
        const char* help;
        ZIDAD_DebugHandler handler;
        ZIDAD_DebugParamType type;
    } kCommands[] = {
        {"vfc", "video frame counter, 0=stopped, 1=restarted", frameCounter, ZIDAD_DEBUG_PARAM_INT},
        {"wallpaper", "show wallpaper from file", wallpaper, ZIDAD_DEBUG_PARAM_NONE},
        {"iframe", "show iframe from file", testPicture, ZIDAD_DEBUG_PARAM_NONE},
        {"set_zoom", "set video zoom mode", stepZoom, ZIDAD_DEBUG_PARAM_NONE},
        {"wss", "toggle wss mode", toggleWss, ZIDAD_DEBUG_PARAM_NONE},
        {"vidhide", "hide video", hide, ZIDAD_DEBUG_PARAM_NONE},
        {"vidshow", "show video", show, ZIDAD_DEBUG_PARAM_NONE},
        {"vidstart", "start video", startVideo, ZIDAD_DEBUG_PARAM_INT},
        {"content", "start video", content, ZIDAD_DEBUG_PARAM_INT},
        {"ar", "start video", displayAspect, ZIDAD_DEBUG_PARAM_INT},
        {"vidstop", "stop video", stopVideo, ZIDAD_DEBUG_PARAM_NONE},
        {"vidrestart", "restart video", restartVideo, ZIDAD_DEBUG_PARAM_NONE},
        {"vidrestartdecoder", "restart decoder", restartDecoder, ZIDAD_DEBUG_PARAM_NONE},
        {"vidstc", "stc video", printStc, ZIDAD_DEBUG_PARAM_NONE},
        {"vidreset", "reset video", resetVideo, ZIDAD_DEBUG_PARAM_NONE},
        {"restart", "restart application", restartApplication, ZIDAD_DEBUG_PARAM_NONE},
        {"startWatchdog", "start Watchdog: set timeout value in seconds", watchdog, ZIDAD_DEBUG_PARAM_INT},
        {"stopWatchdog", "stop Watchdog", watchdog, ZIDAD_DEBUG_PARAM_NONE},
        {"astm_vid", "find", astmVideo, ZIDAD_DEBUG_PARAM_NONE},
        {"astm_aud", "find", astmAudio, ZIDAD_DEBUG_PARAM_NONE},
        {"astm_restart", "find", astmRestart, ZIDAD_DEBUG_PARAM_NONE},
        {"astm_stc", "find", astmStc, ZIDAD_DEBUG_PARAM_NONE},
        {"enable_deinterlacer", "find", deinterlacerOn, ZIDAD_DEBUG_PARAM_NONE},
        {"disable_deinterlacer", "find", deinterlacerOff, ZIDAD_DEBUG_PARAM_NONE},
    };
    for (const auto& command : kCommands) ZIDAD_RegisterCommand(command.name, command.help, command.handler, command.type);
}

#include "porting/system/zaz_hardware_init.h"

#include "platform/chip/ChipPlatform.h"
#include "platform/chip/ChipPower.h"
#include "platform/chip/ChipResult.h"
#include "porting/media/dorevo.h"
#include "porting/media/zaz_audio.h"
#include "porting/media/zaz_global_handles.h"
#include "porting/media/zaz_hdmi.h"
#include "porting/media/zaz_scart.h"
#include "porting/media/zaz_stc.h"
#include "porting/media/zaz_ts_player.h"
#include "porting/media/zaz_vbi.h"
#include "porting/media/zaz_video.h"
#include "porting/system/zaz_cfe_env.h"
#include "porting/system/zaz_filesystem.h"
#include "porting/system/zaz_front_panel.h"
#include "porting/system/zaz_nvram.h"
#include "porting/system/zaz_power.h"
#include "porting/system/zaz_production_protocol.h"
#include "porting/system/zaz_system_command.h"
#include "porting/tuners/zaz_tuner.h"
#include "utilities/os/quolt_root.h"
#include "utilities/os/zidad_debug.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

const char kGlobalHandles[] = "zaz_init_globale_handle";

std::atomic<bool> g_started(false);

// The browser engine's folders, under the root folder.
struct BrowserVariable {
    const char* name;
    const char* path;
};

constexpr BrowserVariable kBrowserVariables[] = {
    {"DAVED_DIR", "/root/rootfs_frequent_rw/browser/daved_dir"},
    {"DAVED_FONTS", "/root/rootfs_frequent_rw/browser/fonts"},
    {"DAVED_HOME", "/root/rootfs_frequent_rw/browser/daved_home"},
};

// Sets the browser engine's variables; an existing one is replaced only when asked. The
// environment cannot change safely while another thread starts a program (the console runs shell
// lines), so start-up sets them before the console runs, and ZAZ_HardwareInit only fills in what
// is missing.
void setBrowserEnvironment(bool replace) {
    for (const BrowserVariable& variable : kBrowserVariables) {
        setenv(variable.name, quoltRootPath(variable.path).c_str(), replace ? 1 : 0);
    }
}

// What the browser engine's own processes read from the environment they inherit: no
// accessibility bus, and a font set-up file in the engine's home, which the engine fills with the
// registered fonts' folders before its first page. Set here, once and before any thread, because
// the engine's thread would otherwise change the environment while another thread starts a
// program. A variable already set is left as it is.
void setBrowserProcessEnvironment() {
    setenv("NO_AT_BRIDGE", "1", 0);
    if (getenv("FONTCONFIG_FILE") != nullptr) return;
    const char* home = getenv("DAVED_HOME");
    if (home == nullptr || *home == '\0') return;
    std::string folder(home);
    for (size_t at = folder.find('/', 1); at != std::string::npos; at = folder.find('/', at + 1)) mkdir(folder.substr(0, at).c_str(), 0700);
    mkdir(folder.c_str(), 0700);
    std::string path = folder + "/fonts.conf";
    // Until the engine names its fonts: the system's set-up alone.
    if (FILE* file = std::fopen(path.c_str(), "w")) {
        std::fputs("<?xml version=\"1.0\"?>\n<fontconfig>\n  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n</fontconfig>\n", file);
        std::fclose(file);
        setenv("FONTCONFIG_FILE", path.c_str(), 0);
    }
}

bool failGlobalHandles(const char* format) {
    ZIDAD_DebugPrintf(format, kGlobalHandles);
    ZIDAD_DebugOut("Unable to initialize global handles!\n", 0);
    return false;
}

// A window shows decoder 0 with the scaler before the capture and no motion-adaptive deinterlacer.
bool openWindow(unsigned index, const char* failure) {
    VideoWindow* window = get_window_handle(index);
    if (window == nullptr) return failGlobalHandles(failure);
    window->setScalerSettings(VideoWindow::ScalerSettings{1, 1000000});
    VideoWindow::DeinterlaceSettings deinterlace;
    window->getDeinterlaceSettings(&deinterlace);
    deinterlace.enabled = false;
    window->setDeinterlaceSettings(deinterlace);
    return true;
}

// Steps 6 to 12: the shared chip objects and the default audio and video paths.
bool openGlobalHandles(const ChipPlatform::Configuration& configuration) {
    Display::Settings settings;
    get_display_handle(0)->getSettings(&settings);
    settings.format = 27;  // 1080i 50 Hz
    settings.aspectRatio = Display::ASPECT_16X9;
    get_display_handle(0)->setSettings(settings);
    get_display_handle(1)->getSettings(&settings);
    settings.format = 13;  // PAL
    get_display_handle(1)->setSettings(settings);
    get_graphics2d_handle();

    if (!openWindow(0, "%s: zaz_ghandle.window[0] FAILED\n")) return false;
    if (!openWindow(1, "%s: zaz_ghandle.window[1] FAILED\n")) return false;
    static const char* const kDecoderFailures[] = {"%s: AUDIO DECODER[0] IS NULL\n", "%s: AUDIO DECODER[1] IS NULL\n",
                                                   "%s: AUDIO DECODER[2] IS NULL\n"};
    for (unsigned i = 0; i < 3; ++i) {
        if (get_audio_decode_handle(i) == nullptr) return failGlobalHandles(kDecoderFailures[i]);
    }
    if (get_audio_mixer_handle(0) == nullptr) return failGlobalHandles("%s: AUDIO MIXER 0 IS NULL\n");
    if (get_audio_mixer_handle(1) == nullptr) return failGlobalHandles("%s: AUDIO MIXER 1 IS NULL\n");
    zaz_power_reset_standby_state();

    VideoDecoder* video = get_video_decode_handle();
    get_window_handle(0)->addInput(video);
    get_window_handle(1)->addInput(video);
    AudioConnector stereo = get_audio_decode_handle(0)->connector(AudioConnector::STEREO);
    if (configuration.audioDac != nullptr) configuration.audioDac->addInput(stereo);
    if (configuration.spdifOutput != nullptr) configuration.spdifOutput->addInput(stereo);
    return true;
}

}  // namespace

int ZAZ_InitialiseSystemMemory(void) {
    zaz_CfeEnvInit();
    setBrowserEnvironment(true);
    setBrowserProcessEnvironment();
    return 1;
}

int ZAZ_HardwareInit(void) {
    // The trace starts of the porting modules (they do nothing in this product).
    ZAZ_TraceInit_zaz_audio();
    ZAZ_TraceInit_zaz_dvr();
    ZAZ_TraceInit_zaz_filesystem();
    ZAZ_TraceInit_zaz_hdmi();
    ZAZ_TraceInit_zaz_scart();
    ZAZ_TraceInit_zaz_stc();
    ZAZ_TraceInit_zaz_ts_player();
    ZAZ_TraceInit_zaz_tuner();
    ZAZ_TraceInit_zaz_video();
    ZAZ_TraceInit_zaz_vbi();

    setBrowserEnvironment(false);
    // On a PC only an "eth0" of the simulated box's network namespace is brought up; the host's
    // own is left as it is, and the refusal logged (zaz_system_command_network_may_change).
    zaz_system_command_interface_up_down("eth0", true);

    int error = ChipPower::instance().start();
    if (error != CHIP_OK) {
        ZIDAD_DebugPrintf("Unable to initialize nexus, err %d\n", error);
        return 0;
    }
    zaz_set_power_mode(1);
    ChipPlatform::Configuration configuration;
    ChipPlatform::instance().getConfiguration(&configuration);
    if (!openGlobalHandles(configuration)) return 0;

    AVSwitchInit();
    ICENVRAM_Init();
    ZAZ_LowPowerModeInit();
    ZAZ_PowerManagement_Init();
    initialiseFrontPanel();
    if (ZAZ_HDMIInit() == 0) {
        ZIDAD_DebugOut("Could not initialize HDMI...!!\n", 0);
        return 0;
    }
    zaz_init_production_protocol();
    g_started.store(true);
    return 1;
}

// A chip powered on again (a simulated power cycle) has not been through the start-up since.
bool zaz_hardware_started(void) { return g_started.load() && ChipPower::instance().isStarted(); }

// The SCART output: switching with HDMI, the blanking lines, the SD display's aspect ratio, and
// the output's video visibility and volume under the analogue copy protection.
#include "porting/media/zaz_scart.h"

#include "platform/chip/ChipPlatform.h"
#include "platform/chip/ChipResult.h"
#include "porting/media/zaz_global_handles.h"
#include "porting/media/zaz_hdmi.h"
#include "porting/media/zaz_output_volume.h"
#include "profile/ProfileAccessors.h"

#include <atomic>
#include <mutex>

namespace {

struct ScartRecord {
    ZAZ_ScartCallback callback;
    void* userData;
    uint32_t value;
    int on;
    ZAZ_ScartAspectRatio aspect;
    ZAZ_ScartVideoOutputMode modeAsked;
    ZAZ_ScartVideoOutputMode modeApplied;
    unsigned fbPin;
    unsigned slb1Pin;
    unsigned slb2Pin;
    unsigned kind;
};

// Guards the record, the lines and the attached flags: the control task switches the output while
// the video's call-back thread sets its aspect ratio. Recursive: switching on sets the mode.
std::recursive_mutex g_scartLock;
ScartRecord scart_handle = {nullptr, nullptr, 0, 0, ZAZ_SCART_16X9, ZAZ_SCART_MODE_NOT_APPLIED, ZAZ_SCART_CVBS, 0, 0, 0, 0};
bool g_pinsRead = false;
Gpio* fb_cont = nullptr;
Gpio* slb_cont1 = nullptr;
Gpio* slb_cont2 = nullptr;
bool g_componentAttached = false;
bool g_compositeAttached = false;

// The output's asks, applied under the analogue copy protection.
std::atomic<bool> g_analogueAllowed(true);
std::atomic<int> g_volume(100);
std::atomic<int> g_volumeReduce(0);
std::atomic<AudioOutput*> g_volumeOutput(nullptr);
std::atomic<int> g_visibleRequest(1);
std::atomic<int> g_pipVisibleRequest(0);
// Held from a visibility request (or the copy protection's) to the windows taking it: two threads
// asking at once must leave the windows as the last one asked, not as the first one read.
std::mutex g_visibleMutex;

bool refBoard() { return !ChipPlatform::instance().getEnvironment("ref_board").empty(); }

// Drives a line; false when it is missing or the board has none (ref_board).
bool drive(Gpio* line, int level) {
    if (line == nullptr || refBoard()) return false;
    Gpio::Settings settings;
    line->getSettings(&settings);
    settings.mode = Gpio::MODE_OUTPUT;
    settings.level = level;
    return line->setSettings(settings) == CHIP_OK;
}

bool linesUsable() { return !refBoard(); }

// Fast blanking: 1 for RGB, else 0. False when the line could not be driven.
bool applyMode(ZAZ_ScartVideoOutputMode mode) {
    scart_handle.modeApplied = mode;
    return drive(fb_cont, mode == ZAZ_SCART_RGB ? 1 : 0);
}

// Slow blanking for 4:3 or 16:9; any other value changes nothing (false).
bool applyAspect(ZAZ_ScartAspectRatio aspect) {
    if (aspect != ZAZ_SCART_4X3 && aspect != ZAZ_SCART_16X9) return false;
    if (!linesUsable() || slb_cont1 == nullptr || slb_cont2 == nullptr) return true;
    bool ok = drive(slb_cont2, aspect == ZAZ_SCART_16X9 ? 1 : 0);
    return drive(slb_cont1, 0) && ok;
}

bool slowBlankingOff() {
    if (!linesUsable() || slb_cont1 == nullptr || slb_cont2 == nullptr) return true;
    bool ok = drive(slb_cont2, 0);
    return drive(slb_cont1, 1) && ok;
}

void reapplyComponent(VideoOutput* component) {
    VideoOutput::Settings settings;
    component->getSettings(&settings);
    settings.type = 0;
    settings.resync = true;
    component->setSettings(settings);
}

void attach(Display* display, VideoOutput* output, bool* attached) {
    if (!*attached) *attached = display->addOutput(output) == CHIP_OK;
}

void detach(Display* display, VideoOutput* output, bool* attached) {
    if (*attached) *attached = display->removeOutput(output) != CHIP_OK;
}

bool SetScartOnOff(bool on) {
    zaz_hdmi_on_off(on ? 1 : 0);
    Display* display = get_display_handle(1);
    ChipPlatform::Configuration configuration;
    ChipPlatform::instance().getConfiguration(&configuration);
    VideoOutput* composite = configuration.compositeOutput;
    VideoOutput* component = configuration.componentOutput;
    bool result = false;
    if (display != nullptr && composite != nullptr && component != nullptr) {
        attach(display, component, &g_componentAttached);
        reapplyComponent(component);
        zaz_output_settle(50);
        detach(display, component, &g_componentAttached);
        detach(display, composite, &g_compositeAttached);
        if (on) {
            applyMode(scart_handle.modeAsked);
            applyAspect(scart_handle.aspect);
            zaz_output_settle(250);
            attach(display, component, &g_componentAttached);
            attach(display, composite, &g_compositeAttached);
            reapplyComponent(component);
            applyMode(scart_handle.modeAsked);
            return applyAspect(scart_handle.aspect);
        }
        result = slowBlankingOff();
        result = applyMode(ZAZ_SCART_CVBS) || result;
        zaz_output_settle(250);
    } else if (on) {
        applyMode(scart_handle.modeAsked);
        return applyAspect(scart_handle.aspect);
    }
    bool blanked = slowBlankingOff();
    bool cvbs = applyMode(ZAZ_SCART_CVBS);
    return result || blanked || cvbs;
}

}  // namespace

int AVSwitchInit() {
    std::lock_guard<std::recursive_mutex> lock(g_scartLock);
    if (!g_pinsRead) {
        g_pinsRead = true;
        scart_handle.fbPin = static_cast<unsigned>(Profile_GetSCARTFbCont());
        scart_handle.slb1Pin = static_cast<unsigned>(Profile_GetSCARTSlb1Cont());
        scart_handle.slb2Pin = static_cast<unsigned>(Profile_GetSCARTSlb2Cont());
        scart_handle.kind = Profile_GetSCARTContAonEnabled() ? 4 : 0;
    }
    scart_handle.on = 0;
    scart_handle.aspect = ZAZ_SCART_16X9;
    scart_handle.modeAsked = ZAZ_SCART_MODE_NOT_APPLIED;
    scart_handle.modeApplied = ZAZ_SCART_CVBS;
    if (refBoard()) return 1;
    GpioBank& gpio = ChipPlatform::instance().gpio();
    // Each line is opened once and kept; a line that cannot be opened is skipped.
    if (slb_cont2 == nullptr) slb_cont2 = gpio.open(scart_handle.kind, scart_handle.slb2Pin);
    drive(slb_cont2, 0);
    if (slb_cont1 == nullptr) slb_cont1 = gpio.open(scart_handle.kind, scart_handle.slb1Pin);
    drive(slb_cont1, 1);
    if (fb_cont == nullptr) fb_cont = gpio.open(scart_handle.kind, scart_handle.fbPin);
    drive(fb_cont, 0);
    return 1;
}

int ZAZ_ScartOnOff(int defer, int on) {
    std::lock_guard<std::recursive_mutex> lock(g_scartLock);
    scart_handle.on = on != 0;
    int result = SetScartOnOff(on != 0) ? 1 : 0;
    if (on) {
        scart_handle.modeApplied = ZAZ_SCART_MODE_NOT_APPLIED;
        // Switching on collapses an asked S-Video to CVBS.
        ZAZ_ScartSetVideoOutputMode(defer, scart_handle.modeAsked != ZAZ_SCART_RGB ? ZAZ_SCART_CVBS : ZAZ_SCART_RGB);
    }
    return result;
}

int ZAZ_ScartSetVideoOutputMode(int defer, ZAZ_ScartVideoOutputMode mode) {
    std::lock_guard<std::recursive_mutex> lock(g_scartLock);
    scart_handle.modeAsked = mode;
    if (scart_handle.on && !defer && mode != scart_handle.modeApplied) applyMode(mode);
    return 1;
}

int ZAZ_ScartSetAspectRatio(int defer, ZAZ_ScartAspectRatio aspect) {
    std::lock_guard<std::recursive_mutex> lock(g_scartLock);
    scart_handle.aspect = aspect;
    if (!scart_handle.on || defer) return 1;
    applyAspect(aspect);
    Display* display = get_display_handle(1);
    bool accepted = true;
    if (display != nullptr) {
        Display::Settings settings;
        display->getSettings(&settings);
        settings.aspectRatio = aspect == ZAZ_SCART_16X9 ? Display::ASPECT_16X9 : Display::ASPECT_4X3;
        accepted = display->setSettings(settings) == CHIP_OK;
    }
    zazHDMISetTVAspectRatio(aspect == ZAZ_SCART_16X9 ? 1 : 0);
    return accepted ? 1 : 0;
}

int ZAZ_ScartRegisterFunction(uint32_t value, ZAZ_ScartCallback callback, void* userData) {
    std::lock_guard<std::recursive_mutex> lock(g_scartLock);
    scart_handle.value = value;
    scart_handle.callback = callback;
    scart_handle.userData = userData;
    return 1;
}

int ZAZ_ScartForceOnOff() { return 1; }

ZAZ_ScartVideoOutputMode get_scart_video_output_mode() {
    std::lock_guard<std::recursive_mutex> lock(g_scartLock);
    return scart_handle.modeApplied;
}

int resolution_changed_set_video_output_mode() {
    std::lock_guard<std::recursive_mutex> lock(g_scartLock);
    return ZAZ_ScartSetVideoOutputMode(0, scart_handle.modeAsked);
}

void ZAZ_TraceInit_zaz_scart() {}

// The SD display's picture-in-picture window (null when the chip has none).
static VideoWindow* sdPipWindow() {
    Display* display = get_display_handle(1);
    return display != nullptr ? display->window(1) : nullptr;
}

bool zaz_scartPipVisble(int visible) {
    std::lock_guard<std::mutex> hold(g_visibleMutex);
    g_pipVisibleRequest = visible != 0;
    VideoWindow* window = sdPipWindow();
    return window == nullptr || zaz_window_set_visible(window, g_pipVisibleRequest && g_analogueAllowed);
}

bool zaz_scartVideoVisble(int visible) {
    std::lock_guard<std::mutex> hold(g_visibleMutex);
    g_visibleRequest = visible != 0;
    return zaz_window_set_visible(get_window_handle(1), g_visibleRequest && g_analogueAllowed);
}

bool zaz_scartSetVolume(AudioOutput* output, int volume, int reduce) {
    g_volumeOutput = output;
    g_volume = volume;
    g_volumeReduce = reduce;
    return zaz_output_apply_volume(output, g_analogueAllowed ? volume : 0, reduce);
}

void zaz_scart_set_analogue_allowed(bool allowed) { g_analogueAllowed = allowed; }

bool zaz_scart_analogue_allowed() { return g_analogueAllowed; }

void zaz_scart_apply_outputs() {
    AudioOutput* output = g_volumeOutput.load();
    if (output == nullptr) {
        ChipPlatform::Configuration configuration;
        ChipPlatform::instance().getConfiguration(&configuration);
        output = configuration.audioDac;
    }
    zaz_output_apply_volume(output, g_analogueAllowed ? g_volume.load() : 0, g_volumeReduce);
    std::lock_guard<std::mutex> hold(g_visibleMutex);
    zaz_window_set_visible(get_window_handle(1), g_visibleRequest && g_analogueAllowed);
    if (VideoWindow* window = sdPipWindow()) zaz_window_set_visible(window, g_pipVisibleRequest && g_analogueAllowed);
}

void zaz_scart_reset_for_test() {
    std::lock_guard<std::recursive_mutex> lock(g_scartLock);
    // The lines are closed and the pins read again by the next AVSwitchInit: the profile may name
    // other pins, and a chip reset may have closed the lines under the module.
    GpioBank& gpio = ChipPlatform::instance().gpio();
    for (Gpio** line : {&fb_cont, &slb_cont1, &slb_cont2}) {
        gpio.close(*line);
        *line = nullptr;
    }
    g_pinsRead = false;
    scart_handle = ScartRecord{nullptr, nullptr, 0, 0, ZAZ_SCART_16X9, ZAZ_SCART_MODE_NOT_APPLIED, ZAZ_SCART_CVBS, 0, 0, 0, 0};
    g_componentAttached = false;
    g_compositeAttached = false;
    g_analogueAllowed = true;
    g_volume = 100;
    g_volumeReduce = 0;
    g_volumeOutput = nullptr;
    g_visibleRequest = 1;
    g_pipVisibleRequest = 0;
}

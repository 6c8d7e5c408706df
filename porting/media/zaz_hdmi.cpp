// The HDMI output: switching with the 5 V supply, hot plug, resolutions, aspect ratio, mute,
// SRMs, video visibility and volume under HDCP, and the console commands.
#include "porting/media/zaz_hdmi_private.h"

#include "platform/chip/ChipNotifier.h"
#include "platform/chip/ChipPlatform.h"
#include "platform/chip/ChipResult.h"
#include "porting/media/zaz_audio.h"
#include "porting/media/zaz_global_handles.h"
#include "porting/media/zaz_osd.h"
#include "porting/media/zaz_output_volume.h"
#include "porting/media/zaz_video.h"
#include "profile/ProfileAccessors.h"
#include "utilities/os/zidad_debug.h"

#include <cstring>

namespace {

// The simulated chip's display formats of the resolutions.
struct ResolutionFormat {
    ZAZ_HDMIOutputResolution resolution;
    // ZAZ_HDMIGetCurrentHDMIVideoOutputResolution spells out the same numbers again, so a change
    // here has to be made there too.
    unsigned format;
    bool followsTvAspect;  // 4:3 or 16:9 as the TV; else always 16:9
};
// formatOf falls back on the entry at index 2, so 720p has to keep its place when rows are added
// or moved.
const ResolutionFormat kFormats[] = {
    {ZAZ_HDMI_576I, 13, true}, {ZAZ_HDMI_576P, 25, true}, {ZAZ_HDMI_720P, 35, false},
    {ZAZ_HDMI_1080I, 27, false}, {ZAZ_HDMI_1080P, 32, false},
};
// The order a sink's formats are tried in.
const ZAZ_HDMIOutputResolution kPreference[] = {ZAZ_HDMI_1080P, ZAZ_HDMI_1080I, ZAZ_HDMI_720P, ZAZ_HDMI_576P, ZAZ_HDMI_576I};

// Added to every reading of hdmi_now, held or running. Steps add up, and zaz_hdmi_reset_for_test
// does not take them back.
std::atomic<uint32_t> g_clockOffset(0);
// Tests stop the module's clock so that only their own steps move it.
std::atomic<bool> g_clockHeld(false);
std::atomic<uint32_t> g_clockHeldAt(0);

const ResolutionFormat& formatOf(ZAZ_HDMIOutputResolution resolution) {
    for (const ResolutionFormat& f : kFormats) {
        if (f.resolution == resolution) return f;
    }
    return kFormats[2];  // any other value is set as 720p
}

void hdmi_hotplug_callback(void* context, int);

// The state before ZAZ_HDMIInit: resolution 0 means none chosen yet, the null semaphores turn
// hdmi_mutex_wait and hdmi_mutex_signal into no-ops, and HDCP is requested but not yet enabled.
HdmiModule* createModule() {
    HdmiModule* m = new HdmiModule();
    m->resolution = 0;
    m->connected = 0;
    m->outputOn = 0;
    m->volume = 0;
    m->volumeReduce = 0;
    m->audioOutput = nullptr;
    m->hdcpState = 0;
    m->videoVisibleRequest = 1;
    m->pipVisibleRequest = 0;
    m->keysLoaded = 0;
    m->queue = nullptr;
    m->task = nullptr;
    m->tvAspect = 1;
    m->hotplugSemaphore = nullptr;
    m->gpioPin = 0;
    m->gpioKind = 0;
    m->gpio = nullptr;
    m->lastStart = 0;
    m->lastDisable = 0;
    m->outputResolution = 0;
    m->hdcpEnabled = 0;
    m->hdcpRequested = 1;
    m->hdcpSemaphore = nullptr;
    m->preferred = ZAZ_HDMI_PREFERRED_FROM_SINK;
    m->blueBackground = false;
    m->retries = 0;
    m->recoveries = 0;
    return m;
}

Display* mainDisplay() { return get_display_handle(0); }

// Gives 1 when the output took the setting and 0 when there is no output or it refused, the
// reverse of the resolution functions, where 0 is success.
int avMute(bool mute) {
    HdmiOutput* output = hdmi_output();
    return output != nullptr && output->setAvMute(mute) == CHIP_OK;
}

// True only when the state changed. hdmi_set_resolution relies on this to restore just the
// graphics it turned off itself, and zaz_hdmiOSDVisble to refresh only after a change.
bool setGraphicsEnabled(bool enabled) {
    Display::GraphicsSettings graphics;
    mainDisplay()->getGraphicsSettings(&graphics);
    if (graphics.enabled == enabled) return false;
    graphics.enabled = enabled;
    mainDisplay()->setGraphicsSettings(graphics);
    return true;
}

// Applies a resolution to the main display; 0 applied, 1 not.
int hdmi_set_resolution(ZAZ_HDMIOutputResolution resolution, bool keepSound) {
    HdmiModule& m = hdmi_module();
    // In standby the display is left alone and the call still reports 0; outputResolution keeps
    // its old value.
    if (ZAZ_GetPowerMode() == 0) return 0;
    // Unless the caller keeps the sound, the output is muted for 750 ms before the format changes
    // and unmuted at the end.
    if (!keepSound) {
        avMute(true);
        hdmi_settle(750);
    }
    // Graphics go off only for a change into or out of 576p. If they were off already the flag
    // stays false, so they are not turned on afterwards against an earlier request.
    bool graphicsOff = (resolution == ZAZ_HDMI_576P || m.outputResolution == ZAZ_HDMI_576P) && setGraphicsEnabled(false);
    hdmi_mutex_wait(m.hdcpSemaphore);
    bool wasEncrypted = m.hdcpState == HDCP_STATE_ENCRYPTED;
    if (wasEncrypted) {
        hdmi_output()->disableHdcpAuthentication();
        m.lastDisable = hdmi_now();
    }
    // The special value is replaced by a real resolution, which is also stored, so asking for that
    // same resolution later counts as unchanged.
    if (resolution == ZAZ_HDMI_FROM_SINK) {
        resolution = hdmi_choose_resolution();
        m.resolution = resolution;
    }
    const ResolutionFormat& f = formatOf(resolution);
    Display::Settings settings;
    mainDisplay()->getSettings(&settings);
    settings.format = f.format;
    // A 4:3 TV (tvAspect 0) gets 4:3 only in the 576-line formats: 576p is then shown as 4:3,
    // while 720p stays 16:9.
    settings.aspectRatio = f.followsTvAspect && m.tvAspect == 0 ? Display::ASPECT_4X3 : Display::ASPECT_16X9;
    int result = 0;
    // A first refusal is not final: the video window is repositioned and the same settings are
    // tried once more. Only a second refusal counts as a failure here.
    if (mainDisplay()->setSettings(settings) != CHIP_OK) {
        zaz_VideoHdmiReposition(0);
        if (mainDisplay()->setSettings(settings) != CHIP_OK) result = 1;
    }
    if (zaz_VideoHdmiReposition(0) == 0) result = 1;
    hdmi_settle(100);
    if (graphicsOff) setGraphicsEnabled(true);
    resolution_changed();
    // The format change ended the authentication: the link is authenticated again for the new
    // format rather than left unencrypted under a state that still says encrypted.
    if (wasEncrypted) {
        m.hdcpState = hdmi_output()->hdcpState();
        if (m.hdcpEnabled) hdcp_start_authentication();
    }
    hdmi_mutex_signal(m.hdcpSemaphore);
    // outputResolution still holds the value from before this call, as it is overwritten only at
    // the end; the OSD is refreshed only when the two differ.
    uint32_t previous = m.outputResolution;
    if (resolution != previous && resolution != ZAZ_HDMI_FROM_SINK && previous != ZAZ_HDMI_FROM_SINK) {
        hdmi_refresh_osd_screen();
        hdmi_refresh_osd_screen();
    }
    if (!keepSound) avMute(false);
    m.outputResolution = resolution;
    return result;
}

void hdmi_hotplug_callback(void* context, int) {
    HdmiModule& m = hdmi_module();
    HdmiOutput* output = static_cast<HdmiOutput*>(context);
    HdmiOutput::Status status;
    bool readable = output->getStatus(&status) == CHIP_OK;
    hdmi_mutex_wait(m.hotplugSemaphore);
    // Only a real change of connection while the output is on is handled here. A repeated notice,
    // or an unreadable status, skips to the HDCP switch below with m.connected as it was.
    if (readable && m.outputOn && status.connected != (m.connected != 0)) {
        if (!status.connected) {
            output->disableHdcpAuthentication();
            m.lastDisable = hdmi_now();
            m.hdcpState = 0;
            // The semaphore is not held while the audio restarts, so a restart that has to wait
            // for it does not block on this thread. It is taken again before the display and
            // m.connected are touched.
            hdmi_mutex_signal(m.hotplugSemaphore);
            zaz_AudioRestart();
            hdmi_mutex_wait(m.hotplugSemaphore);
            mainDisplay()->removeOutput(&output->video());
        } else {
            ZAZ_HDMIOutputResolution choice = hdmi_choose_resolution();
            hdmi_apply_sink_preference();
            HdmiOutput::Status now;
            if (output->getStatus(&now) == CHIP_OK && now.connected) {
                uint32_t stored = m.resolution;
                // The resolution values rise with quality, so the comparison caps the stored one
                // at the sink's choice: stored 16 (1080p) with choice 8 (1080i) gives 1080i,
                // stored 4 with choice 16 stays 720p, and 0 takes the choice. m.resolution is not
                // lowered, so a better set plugged in later gets the stored resolution.
                hdmi_set_resolution(stored == 0 || stored > choice ? choice : stored, true);
            }
            mainDisplay()->addOutput(&output->video());
            hdmi_mutex_signal(m.hotplugSemaphore);
            zaz_AudioRestart();
            hdmi_mutex_wait(m.hotplugSemaphore);
        }
        m.connected = status.connected ? 1 : 0;
        zaz_video_set_deinterlace(m.connected);
    }
    // Runs on every notice, changed or not, so HDCP follows both the connection and the request:
    // without a set it is switched off even when requested.
    hdcp_switch(m.connected && m.hdcpRequested);
    hdmi_mutex_signal(m.hotplugSemaphore);
}

// The built-in test SRM of the "srm" command: eight revoked KSVs (length field 43).
const uint8_t kTestSrm[48] = {0x80, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x2B,
                              0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0,
                              0x33, 0x33, 0x33, 0x33, 0x33, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC,
                              0x55, 0x55, 0x55, 0x55, 0x55, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA,
                              0x3C, 0x3C, 0x3C, 0x3C, 0x3C, 0xC3, 0xC3, 0xC3, 0xC3, 0xC3};

// The commands get their number through a pointer; a missing argument counts as 0 and so switches
// off.
void hdcpCommand(void* argument) { ZAZ_HDMIHDCPEnableDisable(argument != nullptr && *static_cast<int*>(argument) != 0); }
void srmCommand(void*) { ZAZ_HDMIHDCPReceiveSRM(kTestSrm, sizeof kTestSrm); }
void hdmiCommand(void* argument) { zaz_hdmi_on_off(argument != nullptr && *static_cast<int*>(argument) != 0); }
void fiveVoltCommand(void* argument) { zaz_hdmi_5v_control(argument != nullptr && *static_cast<int*>(argument) != 0); }
// Plugs a simulated high-definition set into the HDMI output: it shows 576p, 720p, 1080i and
// 1080p (1080p preferred), takes stereo PCM and asks for no copy protection. A PC run has no set
// on HDMI otherwise, so every resolution change would be refused.
// The simulated HD set: HDMI, every resolution of the table but 576i, 1080p preferred, two-channel
// PCM.
HdmiOutput::Status simulatedHdSet() {
    HdmiOutput::Status sink = HdmiOutput::Status();
    sink.connected = true;
    sink.maxPcmChannels = 2;
    sink.hdmiReceiver = true;
    for (const ResolutionFormat& f : kFormats) {
        if (f.resolution != ZAZ_HDMI_576I && f.format < HdmiOutput::VIDEO_FORMATS) sink.videoFormatSupported[f.format] = true;
    }
    sink.preferredVideoFormat = formatOf(ZAZ_HDMI_1080P).format;
    return sink;
}

// Read by ZAZ_HDMIInit, so setting it after that call has no effect until the next one.
bool g_setAtStart = false;


void hdmiSinkCommand(void*) {
    HdmiOutput* output = hdmi_output();
    if (output == nullptr) return;
    ZAZ_HDMIHDCPEnableDisable(0);
    output->plugSink(simulatedHdSet());
    // The hot plug is handled on the notifier's thread; an output still off is switched on
    // with the set there. The line comes once the link is up.
    ChipNotifier::instance().waitIdle();
    // Does nothing when the output was on already, since hdmi_switch returns at once; the hot-plug
    // callback has then set up the link.
    zaz_hdmi_on_off(1);
    ChipNotifier::instance().waitIdle();
    ZIDAD_DebugPrintf("hdmi: a set is plugged in, connected %d\n", int(hdmi_module().connected));
}

}  // namespace

HdmiModule& hdmi_module() {
    // Never destroyed: the HDCP task runs until the process ends.
    static HdmiModule* m = createModule();
    return *m;
}

HdmiOutput* hdmi_output() {
    ChipPlatform::Configuration configuration;
    ChipPlatform::instance().getConfiguration(&configuration);
    return configuration.hdmiOutput;
}

// While the clock is held, only zaz_hdmi_advance_clock moves the result: held at 1000 and advanced
// by 500, it reads 1500.
uint32_t hdmi_now() {
    uint32_t base = g_clockHeld.load() ? g_clockHeldAt.load() : ZIDAD_Time();
    return base + g_clockOffset.load();
}

void hdmi_settle(unsigned ms) { zaz_output_settle(ms); }

void hdmi_mutex_wait(ZIDAD_Semaphore semaphore) {
    // The semaphores are null until ZAZ_HDMIInit creates them; the call then passes without
    // waiting.
    if (semaphore != nullptr) ZIDAD_SemaphoreWait(semaphore);
}

void hdmi_mutex_signal(ZIDAD_Semaphore semaphore) {
    if (semaphore != nullptr) ZIDAD_SemaphoreSignal(semaphore);
}

// A resolution set through hdmi_set_best_resolution wins without a look at the sink. Otherwise the
// first supported entry of kPreference is taken: a sink with 576p, 720p and 1080i gets 1080i. An
// unreadable status or a sink with no match gives 576p.
ZAZ_HDMIOutputResolution hdmi_choose_resolution() {
    HdmiModule& m = hdmi_module();
    if (m.preferred != ZAZ_HDMI_PREFERRED_FROM_SINK) return m.preferred;
    HdmiOutput::Status status;
    if (hdmi_output()->getStatus(&status) != CHIP_OK) return ZAZ_HDMI_576P;
    for (ZAZ_HDMIOutputResolution r : kPreference) {
        unsigned format = formatOf(r).format;
        if (format < HdmiOutput::VIDEO_FORMATS && status.videoFormatSupported[format]) return r;
    }
    return ZAZ_HDMI_576P;
}

void hdmi_apply_sink_preference() {
    HdmiOutput* output = hdmi_output();
    HdmiOutput::Status status;
    if (output->getStatus(&status) != CHIP_OK) return;
    // The present settings are read first because the whole structure is written back, and the
    // hot-plug callback in it has to survive.
    HdmiOutput::Settings settings;
    output->getSettings(&settings);
    settings.preferredVideoFormat = status.preferredVideoFormat;
    output->setSettings(settings);
}

// The caller holds the hot-plug semaphore, as zaz_hdmi_on_off does. Asking for the state the
// output is already in does nothing.
void hdmi_switch(bool on) {
    HdmiModule& m = hdmi_module();
    HdmiOutput* output = hdmi_output();
    if (output == nullptr || (m.outputOn != 0) == on) return;
    HdmiOutput::Settings settings;
    if (on) {
        m.outputOn = 1;
        output->getSettings(&settings);
        // The callback is in place before the 5 V supply comes on, so a hot plug that the supply
        // brings about is not missed. Its handling waits until the caller gives back the hot-plug
        // semaphore.
        settings.hotplugCallback = ChipCallback{hdmi_hotplug_callback, output, 0};
        output->setSettings(settings);
        zaz_hdmi_5v_control(1);
        hdmi_settle(300);
        if (m.hdcpEnabled) hdcp_switch(false);
        hdmi_settle(500);
        mainDisplay()->addOutput(&output->video());
        output->audio().addInput(AudioConnector::decoder(0, AudioConnector::STEREO));
        HdmiOutput::Status status;
        // Without a set the output stays on but unconnected; hdmi_hotplug_callback chooses the
        // resolution and starts HDCP once one is plugged in.
        if (output->getStatus(&status) != CHIP_OK || !status.connected) return;
        if (m.resolution == 0) m.resolution = hdmi_choose_resolution();
        m.connected = 1;
        if (hdmi_set_resolution(m.resolution, true) != 0) {
            ZAZ_HDMIOutputResolution choice = hdmi_choose_resolution();
            // Cleared because ZAZ_HDMISetResolution returns at once when asked for the stored
            // resolution: if the sink's choice is the one that just failed, the second attempt
            // would never reach the display.
            m.resolution = 0;
            if (ZAZ_HDMISetResolution(choice, 1, 0) == 1) return;
        }
        if (m.hdcpRequested && !m.hdcpEnabled) hdcp_switch(true);
        // Lifts the mute that the last switching off left on the output.
        avMute(false);
        zaz_video_set_deinterlace(m.connected);
    } else {
        zaz_hdmi_5v_control(0);
        hdmi_settle(500);
        avMute(true);
        output->getSettings(&settings);
        // Takes the callback out of the settings. A notice already waiting for the semaphore finds
        // outputOn at 0 and leaves the connection alone.
        settings.hotplugCallback = ChipCallback{nullptr, nullptr, 0};
        if (m.hdcpEnabled) hdcp_switch(false);
        output->setSettings(settings);
        mainDisplay()->removeAllOutputs();
        // m.resolution is not cleared with the rest, so the next switching on starts from the same
        // resolution.
        m.connected = 0;
        m.hdcpState = 0;
        m.outputOn = 0;
        zaz_video_set_deinterlace(0);
    }
}

void zaz_hdmi_connect_set_at_start(bool connected) { g_setAtStart = connected; }

// Can run again: commands, semaphores, queue and task are made only once, while the output,
// connection, key and HDCP-enabled flags go back to 0 each time. The result is 1 in every case.
int ZAZ_HDMIInit() {
    HdmiModule& m = hdmi_module();
    static bool commandsRegistered = false;
    if (!commandsRegistered) {
        commandsRegistered = true;
        ZIDAD_RegisterCommand("hdcp", "hdcp enable/disable", hdcpCommand, ZIDAD_DEBUG_PARAM_INT);
        ZIDAD_RegisterCommand("srm", "Load test SRM keys", srmCommand, ZIDAD_DEBUG_PARAM_NONE);
        ZIDAD_RegisterCommand("hdmi", "enable/disable hdmi", hdmiCommand, ZIDAD_DEBUG_PARAM_INT);
        ZIDAD_RegisterCommand("set_5v", "enable/disable 5v", fiveVoltCommand, ZIDAD_DEBUG_PARAM_INT);
        ZIDAD_RegisterCommand("hdmi_sink", "Plug a simulated HD set into HDMI", hdmiSinkCommand, ZIDAD_DEBUG_PARAM_NONE);
    }
    m.outputOn = 0;
    m.connected = 0;
    m.keysLoaded = 0;
    // A starting count of 1 makes the semaphore a lock: a second wait blocks until a signal, even
    // on the thread that already holds it.
    if (m.hotplugSemaphore == nullptr) m.hotplugSemaphore = ZIDAD_SemaphoreCreate(1);
    m.hdcpEnabled = 0;
    // Pin and kind have to be known before the first zaz_hdmi_5v_control, which opens the pin with
    // them and then keeps it open.
    m.gpioPin = static_cast<unsigned>(Profile_GetHDMI5VCont());
    m.gpioKind = Profile_GetHDMIContAonEnabled() ? 4 : 0;
    // The HDCP semaphore also marks that the queue and the task exist. Both the queue and the
    // semaphore are created before the task starts.
    if (m.hdcpSemaphore == nullptr) {
        m.queue = ZIDAD_MessageQueueCreate(50);
        m.hdcpSemaphore = ZIDAD_SemaphoreCreate(1);
        m.hdcpState = 0;
        m.lastStart = hdmi_now();
        hdcp_start_task();
    }
    // A box switched on beside its set: the cable lies there from the start (no hot plug) and the
    // output comes on with it, authenticating with the box's HDCP keys as it is asked to.
    HdmiOutput::Status status;
    HdmiOutput* output = hdmi_output();
    if (g_setAtStart && output != nullptr) {
        // A set that is already connected is kept; the simulated one is attached only when there
        // is none.
        if (output->getStatus(&status) != CHIP_OK || !status.connected) output->attachSink(simulatedHdSet());
        zaz_hdmi_on_off(1);
    }
    return 1;
}

// Takes the hot-plug semaphore itself, so code that already holds it has to call hdmi_switch
// instead or it would wait for itself.
void zaz_hdmi_on_off(int on) {
    HdmiModule& m = hdmi_module();
    hdmi_mutex_wait(m.hotplugSemaphore);
    hdmi_switch(on != 0);
    hdmi_mutex_signal(m.hotplugSemaphore);
}

int ZAZ_HDMISetResolution(ZAZ_HDMIOutputResolution resolution, int keepSound, int) {
    HdmiModule& m = hdmi_module();
    // The comparison is with the stored request, not with what the display shows.
    // ZAZ_HDMI_FROM_SINK is replaced by a real resolution when applied, so asking for it again
    // normally leads to a new choice.
    if (resolution == m.resolution) return 0;
    // Stored before the sink is checked: with no set connected the call returns 1, but the request
    // is kept for the next hot plug or switching on.
    m.resolution = resolution;
    HdmiOutput::Status status;
    if (hdmi_output()->getStatus(&status) != CHIP_OK || !status.connected) return 1;
    return hdmi_set_resolution(resolution, keepSound != 0);
}

ZAZ_HDMIOutputResolution ZAZ_HDMIGetCurrentHDMIVideoOutputResolution() {
    Display::Settings settings;
    mainDisplay()->getSettings(&settings);
    // Works back from the display's format to the resolution, using the numbers of kFormats.
    // Format 25, and any format not in that table, is reported as 576p.
    switch (settings.format) {
    case 13: return ZAZ_HDMI_576I;
    case 27: return ZAZ_HDMI_1080I;
    case 32: return ZAZ_HDMI_1080P;
    case 35: return ZAZ_HDMI_720P;
    default: return ZAZ_HDMI_576P;
    }
}

ZAZ_HDMIOutputResolution ZAZ_HDMIGetBestHDMIVideoOutputResolution() { return hdmi_choose_resolution(); }

// The sum of the five resolution bits, 1 + 2 + 4 + 8 + 16 = 31, whatever the connected sink
// supports.
uint32_t ZAZ_HDMIGetSupportedVideoOutputResolutions() { return 31; }

int ZAZ_HDMIGetOutputAvailability() {
    HdmiOutput::Status status;
    return hdmi_output()->getStatus(&status) == CHIP_OK && status.connected ? 1 : 0;
}

int ZAZ_isHDMIVideo() {
    HdmiOutput::Status status;
    // An unreadable status counts as HDMI; only a sink that could be read and is no HDMI receiver
    // gives 0.
    return hdmi_output()->getStatus(&status) != CHIP_OK || status.hdmiReceiver ? 1 : 0;
}

int ZAZ_HDMISetTVAspectRatio(int aspect) {
    HdmiModule& m = hdmi_module();
    // Stored before the sink is checked, so hdmi_set_resolution uses it for a set connected later.
    // Any value but 0 means 16:9.
    m.tvAspect = aspect == 0 ? 0 : 1;
    if (!ZAZ_HDMIGetOutputAvailability()) return 1;
    Display::Settings settings;
    mainDisplay()->getSettings(&settings);
    unsigned height = 0;
    Display::formatSize(settings.format, nullptr, &height);
    // 4:3 is used only with 576 lines: aspect 0 at 1080i has a height of 1080 and so stays 16:9.
    int wanted = m.tvAspect == 0 && height == 576 ? Display::ASPECT_4X3 : Display::ASPECT_16X9;
    if (settings.aspectRatio != wanted) {
        settings.aspectRatio = wanted;
        int code = mainDisplay()->setSettings(settings);
        if (code != CHIP_OK) return code == CHIP_ERROR_NOT_SUPPORTED ? 2 : 1;
    }
    // The AVI information is sent even when the display already had the wanted ratio, but not
    // after a refusal. It carries the ratio really used, 1 for 4:3 and 2 for 16:9, not the one
    // asked for.
    set_hdmi_avi_info_enable(1);
    set_hdmi_avi_info_afar(8);
    set_hdmi_avi_info_ar(wanted == Display::ASPECT_4X3 ? 1 : 2);
    return 0;
}

int ZAZ_HDMISetCurrentAspectRatio(int aspect) { return ZAZ_HDMISetTVAspectRatio(aspect); }
int zazHDMISetTVAspectRatio(int aspect) { return ZAZ_HDMISetTVAspectRatio(aspect); }

// 0 for 4:3 and 1 for 16:9, as ZAZ_HDMISetTVAspectRatio takes them, and 2 for any other ratio of
// the display.
int ZAZ_HDMIGetCurrentAspectRatio() {
    Display::Settings settings;
    mainDisplay()->getSettings(&settings);
    return settings.aspectRatio == Display::ASPECT_4X3 ? 0 : settings.aspectRatio == Display::ASPECT_16X9 ? 1 : 2;
}

int ZAZ_HDMIMute() { return avMute(true); }
int ZAZ_HDMIUnmute() { return avMute(false); }
int zaz_hdmi_setAVMute(int mute) { return avMute(mute != 0); }

// The answer goes through the pointer, which may be null; the return value is 1 either way and
// says nothing about the request.
int ZAZ_GetHDMICopyProtection(int* requested) {
    if (requested != nullptr) *requested = hdmi_module().hdcpRequested;
    return 1;
}

int ZAZ_IsHDCPEnabled() { return hdmi_module().hdcpEnabled; }

int ZAZ_HDMIHDCPReceiveSRM(const uint8_t* data, uint32_t length) {
    // The header (identifier, version, generation and the 24-bit length) is 8 bytes.
    if (data == nullptr || length > ZAZ_SRM_MAX_LENGTH || length < 8 || data[0] != 0x80) return 0;
    uint32_t declared = (uint32_t(data[5]) << 16) | (uint32_t(data[6]) << 8) | data[7];
    // Three of the declared bytes are not KSVs: 43 gives (43 - 3) / 5 = 8. A declared length under
    // 3 would wrap around in the subtraction, so it gives 0.
    uint32_t count = declared >= 3 ? (declared - 3) / 5 : 0;
    static uint8_t revoked[ZAZ_SRM_MAX_KSVS * 5];
    uint32_t taken = 0;
    // Three limits apply: the declared count, the room in the buffer, and the bytes really
    // received. Of eight declared KSVs, 48 bytes hold all (8 + 5 * 8 = 48), but 47 bytes only
    // seven.
    while (taken < count && taken < ZAZ_SRM_MAX_KSVS && 8 + 5 * (taken + 1) <= length) {
        std::memcpy(revoked + 5 * taken, data + 8 + 5 * taken, 5);
        ++taken;
    }
    // An empty list is handed on too, so a message of only the 8-byte header gives 2 if the output
    // takes it.
    return hdmi_output()->setHdcpRevokedKsvs(revoked, taken) == CHIP_OK ? 2 : 0;
}

// Applies the stored requests of both windows; requestVisible calls it with the HDCP semaphore
// held. The requests are not changed by hiding, so a later call can show the windows again.
bool hdmiVideoVisble() {
    HdmiModule& m = hdmi_module();
    // With HDCP enabled, only the encrypted state lets a picture through; with HDCP off, only the
    // blue background hides it.
    bool allowed = !m.blueBackground && (!m.hdcpEnabled || m.hdcpState == HDCP_STATE_ENCRYPTED);
    // The picture-in-picture window is protected like the main one.
    Display* display = get_display_handle(0);
    VideoWindow* pip = display != nullptr ? display->window(1) : nullptr;
    bool pipDone = pip == nullptr || zaz_window_set_visible(pip, m.pipVisibleRequest && allowed);
    // The main window's call stands before pipDone on purpose of order: && would skip it after a
    // failed picture-in-picture call if the two were swapped.
    return zaz_window_set_visible(get_window_handle(0), m.videoVisibleRequest && allowed) && pipDone;
}

// Silence is applied as volume 0 while m.volume keeps the wanted value, so calling this again once
// the link is encrypted brings the sound back. Without a stored audio output the HDMI output's own
// is used.
bool hdmiSetVolume() {
    HdmiModule& m = hdmi_module();
    AudioOutput* output = m.audioOutput != nullptr ? m.audioOutput : &hdmi_output()->audio();
    bool silent = m.blueBackground || (m.hdcpEnabled && m.hdcpState != HDCP_STATE_ENCRYPTED);
    return zaz_output_apply_volume(output, silent ? 0 : m.volume, m.volumeReduce);
}

bool zaz_hdmiSetVolume(AudioOutput* output, int volume, int reduce) {
    HdmiModule& m = hdmi_module();
    hdmi_mutex_wait(m.hdcpSemaphore);
    // Stored even when null. The call then returns false without touching a volume, but the volume
    // and reduction are kept for the next hdmiSetVolume.
    m.audioOutput = output;
    m.volume = volume;
    m.volumeReduce = reduce;
    bool done = output != nullptr && hdmiSetVolume();
    hdmi_mutex_signal(m.hdcpSemaphore);
    return done;
}

// Records a window's visibility request and applies both windows' under the HDCP semaphore.
static bool requestVisible(int HdmiModule::*request, int visible) {
    HdmiModule& m = hdmi_module();
    hdmi_mutex_wait(m.hdcpSemaphore);
    // The member pointer picks the request to change; hdmiVideoVisble then applies both, so the
    // result also depends on the other window.
    m.*request = visible != 0;
    bool done = hdmiVideoVisble();
    hdmi_mutex_signal(m.hdcpSemaphore);
    return done;
}

bool zaz_hdmiVideoVisble(int visible) { return requestVisible(&HdmiModule::videoVisibleRequest, visible); }

bool zaz_hdmiPipVisble(int visible) { return requestVisible(&HdmiModule::pipVisibleRequest, visible); }

int zaz_hdmiOSDVisble(int visible) {
    // The refresh of a change runs under the OSD lock of a caller that holds it.
    if (setGraphicsEnabled(visible != 0)) hdmi_refresh_osd_screen();
    return 1;
}

int zaz_hdmi_5v_control(int on) {
    HdmiModule& m = hdmi_module();
    ChipPlatform& chip = ChipPlatform::instance();
    // With ref_board set in the environment no pin is touched, and the call reports success.
    if (!chip.getEnvironment("ref_board").empty()) return 1;
    // Opened on first use and kept in the module. After a failed open the pointer stays null, so
    // the next call tries again.
    if (m.gpio == nullptr) m.gpio = chip.gpio().open(m.gpioKind, m.gpioPin);
    if (m.gpio == nullptr) return 0;
    Gpio::Settings settings;
    m.gpio->getSettings(&settings);
    settings.mode = Gpio::MODE_OUTPUT;
    settings.level = on != 0 ? 1 : 0;
    return m.gpio->setSettings(settings) == CHIP_OK;
}

// Only later choices follow this value; the present output is not changed.
// ZAZ_HDMI_PREFERRED_FROM_SINK gives the choice back to the sink.
void hdmi_set_best_resolution(uint32_t resolution) { hdmi_module().preferred = resolution; }

int hdmi_resolution_changed_refresh_video_position() { return zaz_VideoHdmiReposition(0); }

// From here to ZAZ_TraceInit_zaz_hdmi the calls have fixed answers or empty bodies: they neither
// read nor change the module's state.
int zaz_hdmiVisble() { return 1; }
int ZAZ_HDMIGetCurrentOutputColourSpace() { return 0; }
int ZAZ_HDMISetOutputColourSpace(int) { return 0; }
void ZAZ_HDMISetOutputType() {}
void ZAZ_HDMISetCurrentHDMIVideoOutputResolution() {}
void ZAZ_HDMIHardwareResetTransmitter() {}
void ZAZ_HDMIHardwareResetScaler() {}
void ZAZ_HDMIHardwareResetScalerAndTransmitter() {}
void ZAZ_TraceInit_zaz_hdmi() {}

void zaz_hdmi_advance_clock(uint32_t ms) { g_clockOffset.fetch_add(ms); }

void zaz_hdmi_hold_clock(bool held) {
    // The time is stored before the flag is set, so a reader that sees the clock held also sees
    // this hold's time. After release the clock follows ZIDAD_Time again, plus the offset.
    g_clockHeldAt = ZIDAD_Time();
    g_clockHeld = held;
}

ZazHdmiState zaz_hdmi_state() {
    HdmiModule& m = hdmi_module();
    ZazHdmiState s;
    s.outputOn = m.outputOn;
    s.connected = m.connected;
    s.resolution = m.resolution;
    s.outputResolution = m.outputResolution;
    s.hdcpEnabled = m.hdcpEnabled;
    s.hdcpRequested = m.hdcpRequested;
    s.hdcpState = m.hdcpState;
    s.keysLoaded = m.keysLoaded;
    s.blueBackground = m.blueBackground;
    s.retries = m.retries;
    s.recoveries = m.recoveries;
    return s;
}

void zaz_hdmi_reset_for_test() {
    HdmiModule& m = hdmi_module();
    // Switched off before the semaphores are taken, because zaz_hdmi_on_off waits for the hot-plug
    // semaphore itself. The two waits that follow keep the order hot plug first, then HDCP.
    zaz_hdmi_on_off(0);
    hdmi_mutex_wait(m.hotplugSemaphore);
    hdmi_mutex_wait(m.hdcpSemaphore);
    m.resolution = 0;
    m.outputResolution = 0;
    m.hdcpEnabled = 0;
    m.hdcpRequested = 1;
    m.hdcpState = 0;
    m.preferred = ZAZ_HDMI_PREFERRED_FROM_SINK;
    m.blueBackground = false;
    m.videoVisibleRequest = 1;
    m.pipVisibleRequest = 0;
    m.volume = 0;
    m.volumeReduce = 0;
    m.audioOutput = nullptr;
    m.tvAspect = 1;
    m.retries = 0;
    m.recoveries = 0;
    // The HDCP states told to the task and not taken yet belong to the link before: the task
    // takes none while the output is off, and would take them as the next link's first states
    // (an old "encrypted" sets its retries back to 0).
    ZIDAD_Message stale;
    // Each pass takes one message off, and the loop ends when the queue gives no more. The queue
    // is null if ZAZ_HDMIInit has not run.
    while (m.queue != nullptr && ZIDAD_MessageGet(m.queue, &stale, 0)) {
    }
    hdmi_mutex_signal(m.hdcpSemaphore);
    hdmi_mutex_signal(m.hotplugSemaphore);
}

#include "receiver/ReceiverProgram.h"

#include "diagnostics/SolvaneTestTool.h"
#include "dlna/DlnaRendererDescription.h"
#include "freeview_playback/FreeviewPlaybackPlugin.h"
#include "media/MediaObjectFactory.h"
#include "mheg/engine/MhegDsmccHost.h"
#include "slx/dsmcc/MhegHostMaker.h"
#include "ivra/Startup.h"
#include "platform/chip/DisplayScreen.h"
#include "platform/chip/RecordingPlayback.h"
#include "platform/frontends/SimulatedBroadcast.h"
#include "platform/window/ScreenWindow.h"
#include "receiver/HeadlessBookings.h"
#include "receiver/HeadlessChannelList.h"
#include "receiver/HeadlessEventLog.h"
#include "receiver/HeadlessRecorder.h"
#include "receiver/HeadlessTestMenu.h"
#include "porting/media/zaz_hdmi.h"
#include "porting/media/zaz_osd.h"
#include "porting/media/zaz_osd_screen.h"
#include "porting/system/zaz_debug.h"
#include "porting/system/zaz_hardware_init.h"
#include "porting/system/zaz_hardware_state.h"
#include "porting/system/zaz_rtc.h"
#include "porting/system/zaz_virtual_remote.h"
#include "utilities/QuoltTimer.h"
#include "utilities/QuoltTracer.h"
#include "utilities/os/zidad_debug.h"
#include "utilities/os/zidad_os.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// QUOLT_VIRTUAL_REMOTE_PORTS="<discovery>,<key>,<pointer>" moves the virtual remote's servers off
// their fixed ports for a PC run (0: a port the system chooses), so that runs side by side on one
// machine do not meet; the ports taken are printed once start-up has ended.
bool configureVirtualRemotePorts() {
    const char* text = getenv("QUOLT_VIRTUAL_REMOTE_PORTS");
    if (text == nullptr || *text == '\0') return false;
    unsigned ports[3] = {};
    if (sscanf(text, "%u,%u,%u", &ports[0], &ports[1], &ports[2]) != 3 || ports[0] > 65535 || ports[1] > 65535 ||
        ports[2] > 65535) {
        ZIDAD_DebugPrintf("QUOLT_VIRTUAL_REMOTE_PORTS must be three port numbers: %s; the usual ports are kept\n", text);
        return false;
    }
    zaz_virtual_remote_configure(ZazVirtualRemoteSettings{static_cast<uint16_t>(ports[0]), static_cast<uint16_t>(ports[1]),
                                                          static_cast<uint16_t>(ports[2]), 10000, 30000});
    return true;
}

void printVirtualRemotePorts() {
    uint16_t discovery = 0, key = 0, pointer = 0;
    zaz_virtual_remote_ports(&discovery, &key, &pointer);
    ZIDAD_DebugPrintf("virtual remote: discovery on UDP port %u, keys on TCP port %u, pointer on TCP port %u\n", discovery, key,
                      pointer);
}

// QUOLT_DLNA_RENDERER_PORT moves the DLNA renderer off its TCP port 9888 for a PC run (0: a port
// the system chooses on each interface), so that runs side by side on a machine's own network (not
// each in a network namespace of its own) do not meet.
void configureDlnaRendererPort() {
    const char* text = getenv("QUOLT_DLNA_RENDERER_PORT");
    if (text == nullptr || *text == '\0') return;
    unsigned port = 0;
    char rest = 0;
    if (sscanf(text, "%u%c", &port, &rest) != 1 || !DlnaRendererDescription::setPort(static_cast<int>(port))) {
        ZIDAD_DebugPrintf("QUOLT_DLNA_RENDERER_PORT must be a port number: %s; the usual port is kept\n", text);
    }
}

// QUOLT_TEST_SERVER_PORT moves the remote test server off its port for a PC run (0: a port the
// system chooses); the port taken is printed once start-up has ended.
bool configureTestServerPort() {
    const char* text = getenv("QUOLT_TEST_SERVER_PORT");
    if (text == nullptr || *text == '\0') return false;
    unsigned port = 0;
    if (sscanf(text, "%u", &port) != 1 || port > 65535) {
        ZIDAD_DebugPrintf("QUOLT_TEST_SERVER_PORT must be a port number: %s; the usual port is kept\n", text);
        return false;
    }
    global_kalvixer_port = static_cast<int>(port);
    return true;
}

// "timers_advance <ms>": moves the timer service's clock on, so that a timer of hours (auto standby,
// reminders) fires on a PC run without the wait; a test's clock for the simulated box.
void timersAdvanceCommand(void* argument) {
    long long ms = 0;
    const char* text = static_cast<const char*>(argument);
    if (text == nullptr || !ZIDAD_DebugReadNumber(text, 1, QUOLT_TIMER_MAX_DURATION_MS, &ms) || ms <= 0) {
        ZIDAD_DebugOut("usage: timers_advance <ms 1-90000000>\n", 0);
        return;
    }
    if (!QuoltTimerAdvance(static_cast<unsigned>(ms))) {
        ZIDAD_DebugOut("timers: the timer service does not run\n", 0);
        return;
    }
    ZIDAD_DebugPrintf("timers: advanced by %lld ms\n", ms);
}

// "timers_hold on|off": stops the timer service's clock where it stands, or lets it follow the time
// again from there. A test that looks at a screen for a while (a saved picture read by another
// program) holds it meanwhile, so that a dialog that ends by itself after some seconds (the PIN
// entry's 20 s) is still there when the look ends, however loaded the machine.
void timersHoldCommand(void* argument) {
    char word[8] = "";
    const char* text = static_cast<const char*>(argument);
    if (text != nullptr) sscanf(text, "%7s", word);
    bool on = strcmp(word, "on") == 0;
    if (!on && strcmp(word, "off") != 0) {
        ZIDAD_DebugOut("usage: timers_hold on|off\n", 0);
        return;
    }
    QuoltTimerHoldClock(on);
    ZIDAD_DebugOut(on ? "timers: clock held\n" : "timers: clock runs\n", 0);
}

// QUOLT_HDMI_SET=1080p (tools/run-receiver.sh sets it): the box starts beside an HD set on its
// HDMI cable, as on a TV; unset (or "none"), no set until one is plugged ("hdmi_sink").
void connectHdmiSetWhenAsked() {
    const char* set = getenv("QUOLT_HDMI_SET");
    if (set == nullptr || *set == '\0' || strcmp(set, "none") == 0) return;
    if (strcmp(set, "1080p") != 0) {
        ZIDAD_DebugPrintf("QUOLT_HDMI_SET must be 1080p or none: %s; no set is connected\n", set);
        return;
    }
    zaz_hdmi_connect_set_at_start(true);
}

// QUOLT_WINDOW=1 (tools/run-receiver.sh --window): display 0 in a window on the PC, with its sound
// and the keyboard as the remote; the receiver runs on headless when the window cannot open.
void openWindowWhenAsked() {
    const char* asked = getenv("QUOLT_WINDOW");
    if (asked == nullptr || strcmp(asked, "1") != 0) return;
    if (!ScreenWindow::open([](DisplayScreen& screen) { return zaz_osd_compose_screen(0, screen); }))
        ZIDAD_DebugPrintf("window: not open, the receiver runs without it\n");
}

}  // namespace

namespace {

// A start that stopped ends the process at once: the threads already running (console, timers,
// the platform's) go on until the end, so the program's static objects and the libraries' exit
// handlers must not be torn down beneath them.
[[noreturn]] void endAfterStoppedStart() {
    fflush(stdout);
    fflush(stderr);
    _exit(0);
}

}  // namespace

int ReceiverProgram::run(UIFactoryMaker makeUIFactory, ChannelListKeeper channels) {
    // Tracer levels for a PC run ("slx/eitcache=4,..."), set before any thread starts.
    trace_apply_levels(getenv("QUOLT_TRACE_LEVELS"));
    // On a PC the console's "reboot" ends the process the way a reset of the box would.
    ZIDAD_DebugSetResetFunction(ZAZ_HardwareReset);
    ZAZ_InitialiseSystemMemory();
    bool portsMoved = configureVirtualRemotePorts();
    bool testServerMoved = configureTestServerPort();
    configureDlnaRendererPort();
    if (!ZAZ_DebugInit()) endAfterStoppedStart();
    ZIDAD_DebugStartConsole();
    // Without its profiles the receiver still runs: every setting takes its default.
    profileManagerStart();
    connectHdmiSetWhenAsked();
    if (!ZAZ_HardwareInit()) endAfterStoppedStart();
    ZAZ_InitRTC();
    // The OSD module's console command "screen_png", which saves what a display shows.
    zaz_OsdInit();
    openWindowWhenAsked();
    ZIDAD_RegisterCommand("timers_advance", "Move the timers' clock on: <ms>", timersAdvanceCommand, ZIDAD_DEBUG_PARAM_STRING);
    ZIDAD_RegisterCommand("timers_hold", "Hold the timers' clock (on) or let it run (off)", timersHoldCommand, ZIDAD_DEBUG_PARAM_STRING);
    SimulatedBroadcast::registerCommands();
    RecordingPlayback::registerCommands();
    // The test console commands and framed test queries, registered near the end of start-up.
    static SolvaneTestTool testTool;
    solvaneSetTestTool(&testTool);
    // Without a UI application that keeps the channel list the program keeps it itself: read back
    // during start-up, stored after each scan. It lives as long as the process.
    if (channels == PROGRAM_KEEPS_CHANNEL_LIST) {
        static HeadlessChannelList* headlessChannels = new HeadlessChannelList;
        solvaneRegisterPlugin(*headlessChannels);
    }
    // What a UI would be told of devices, time and related content, as trace lines on request.
    static HeadlessEventLog* events = new HeadlessEventLog;
    solvaneRegisterPlugin(*events);
    // The recording profile: its DVR factory for the DVR support, and its booking side, built once
    // the reminder manager runs.
    FreeviewPlaybackPlugin::installDvrFactory();
    // The MHEG-5 engine, which the DSM-CC engine starts and stops.
    setMhegHostMaker(&MhegDsmccHost::make);
    static FreeviewPlaybackPlugin* recordingProfile = new FreeviewPlaybackPlugin;
    solvaneRegisterPlugin(*recordingProfile);
    // The media side: the media file reader, the image client and the image interfaces, the
    // media player interface with the media data source and sink, and the framework player that
    // shows external subtitle files beside the porting layer's media player.
    static MediaObjectFactory* media = new MediaObjectFactory;
    media->initialise();
    solvaneRegisterMediaObjectFactory(media);
    // The UI application comes up at the end of start-up, made by the factory the maker installs.
    setUIFactoryMaker(makeUIFactory);
    if (!solvaneStart()) endAfterStoppedStart();
    // The factory test menu opens on its PIN as the UI's would, in front of the remote control.
    static HeadlessTestMenu* testMenu = new HeadlessTestMenu;
    testMenu->install();
    // Recordings started, stopped and listed from the console, as the UI's recording screens would.
    if (!HeadlessRecorder::registerCommands()) ZIDAD_DebugPrintf("the recording commands could not be registered\n");
    // Series and programmes booked by CRID from the console, as the playback UI's booking screens would.
    if (!HeadlessBookings::registerCommands(*recordingProfile)) ZIDAD_DebugPrintf("the booking commands could not be registered\n");
    if (portsMoved) printVirtualRemotePorts();
    if (testServerMoved) ZIDAD_DebugPrintf("remote test server: TCP port %d\n", testTool.serverPort());
    for (;;) ZIDAD_Sleep(3600u * 1000u);
}

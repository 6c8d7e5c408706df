#include "diagnostics/TestToolCommands.h"

#include "diagnostics/ConsoleCommand.h"
#include "diagnostics/DlnaCommand.h"
#include "diagnostics/DsmccCommand.h"
#include "diagnostics/HbbTvCommand.h"
#include "diagnostics/WebBrowserCommand.h"
#include "diagnostics/KeyCommands.h"
#include "diagnostics/TestToolCommandHandlers.h"
#include "diagnostics/TestToolOutput.h"
#include "hbb_src/HbbDvb.h"
#include "ivra/IVRAControlTask.h"
#include "ivra/StandardSettop.h"
#include "ivra/Startup.h"
#include "porting/system/zaz_hardware_state.h"
#include "porting/system/zaz_power.h"
#include "slx/av/SubtitleClient.h"
#include "slx/guide/EventCacheSettings.h"
#include "slx/guide/ServiceEvent.h"
#include "slx/guide/ServiceEventList.h"
#include "slx/selection/ServiceDeselectionParameters.h"
#include "slx/servicelist/AnyServiceList.h"
#include "slx/servicelist/ServiceList.h"
#include "utilities/BasicArrays.h"
#include "utilities/QuoltTracer.h"
#include "utilities/UString.h"
#include "utilities/os/zidad_debug.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {

const int FIRST_SERVICE_HANDLE = 999999;

using testtool::controlTask;
using testtool::direct;
using testtool::intArgument;
using testtool::say;

ServiceList* serviceList() {
    StandardSettop* setTop = solvaneGetGlobalSetTop();
    return setTop != nullptr ? setTop->serviceList() : nullptr;
}

// ---- Commands of simple effect ----

void reset(void*) { ZAZ_HardwareReset(); }

void standby(void*) {
    IVRAControlTask* task = controlTask();
    if (task == nullptr) return;
    if (!task->enterLowPowerMode(3600)) say("enterLowPowerMode() returns unsuccessfully!\n");
}

// The display scaling mode of the main decoder set, as the installation's screens set it: 0 none,
// 1 to 5 the box's own conversion of a picture signalled 4:3 on a 16:9 set (4: pillarbox).
void displayScaling(void* argument) {
    IVRAControlTask* task = controlTask();
    if (task == nullptr) return;
    int mode = intArgument(argument);
    if (mode < 0 || mode > 5 || !task->setDisplayScalingMode(DisplayScalingConversionMode(mode))) {
        say("setDisplayScalingMode() returns unsuccessfully!\n");
    }
}

void scan(void*) {
    IVRAControlTask* task = controlTask();
    if (task == nullptr) return;
    if (!task->startRFChannelScan(21, 68, false, NETWORK_TERRESTRIAL)) say("doSsan() returns unsuccessfully!\n");
}

// The longest passive standby the box's millisecond clock can time: about 49 days.
const int LONGEST_STANDBY_SECONDS = 4294967;

void standbyZaz(void* argument) {
    int seconds = intArgument(argument);
    if (seconds < 0 || seconds > LONGEST_STANDBY_SECONDS) {
        say("STANDBY_ZAZ: %d is not a number of seconds from 0 to %d\n", seconds, LONGEST_STANDBY_SECONDS);
        return;
    }
    int result = ZAZ_HardwareStandby(static_cast<unsigned>(seconds));
    if (result == ZAZ_STANDBY_WOKEN_BY_KEY) {
        say("Standby exited due to keypress.\n");
    } else if (result == ZAZ_STANDBY_TIMER_EXPIRED) {
        say("Standby exited due to timer.\n");
    } else {
        say("ZAZ_HardwareStandby() FAILED.\n");
    }
}

void timeCommand(void*) {
    IVRAControlTask* task = controlTask();
    if (task == nullptr) return;
    DateTime now = task->getCurrentDateTime();
    direct("Time = %02u/%02u/%04u %02u:%02u:%02u\n", now.day() + 1, now.month() + 1, now.year(), now.hour(), now.minutes(),
           now.seconds());
}

// ---- Services ----

void selectService(void* argument) {
    IVRAControlTask* task = controlTask();
    if (task == nullptr) return;
    if (!task->selectTuner(0)) {
        say("selectTuner() failed\n");
        return;
    }
    if (!task->selectVideoDecoder(DECODER_SET_MAIN)) {
        say("selectVideoDecoder() failed\n");
        return;
    }
    int handle = testtool::getServiceHandle(intArgument(argument));
    say("selectService() - Service handle = %x\n", static_cast<unsigned>(handle));
    if (handle == 0) {
        say("Deselecting the current service\n");
        if (!task->deselectService(ServiceDeselectionParameters(nullptr, true, false, false))) say("deselectService() failed\n");
    } else if (!task->selectService(handle, false)) {
        say("selectService() returns unsuccessfully!\n");
    }
    task->setScartOn(0);
    task->muteOff();
}

void dumpServiceList(void*) {
    ServiceList* list = serviceList();
    if (list == nullptr) return;
    testtool::marker();
    // One write per service: a long list must not be cut by the size of one trace line.
    std::string lines;
    {
        testtool::ViewersNumbers numbers(controlTask());
        lines = testtool::serviceListDump(*list, numbers);
    }
    size_t at = 0;
    while (at < lines.size()) {
        size_t end = lines.find('\n', at);
        end = end == std::string::npos ? lines.size() : end + 1;
        ZIDAD_DebugOut(lines.substr(at, end - at).c_str(), 0);
        at = end;
    }
}

// ---- Programme guide ----

void showNowNext(void* argument) {
    IVRAControlTask* task = controlTask();
    if (task == nullptr) return;
    int handle = testtool::getServiceHandle(intArgument(argument));
    say("showNowNext() - Service handle = %x\n", static_cast<unsigned>(handle));
    UString name;
    task->queryServiceName(handle, name);
    ServiceEvent now, next;
    if (!task->queryNowNext(handle, now, next)) {
        say("queryNowNext() failed\n");
        return;
    }
    if (!now.shortServiceName().empty()) name = now.serviceName();
    direct("NOW/NEXT EVENT:%s: NOW %s : NEXT %s\n", testtool::printableText(name).c_str(), testtool::printableText(now.name()).c_str(),
           testtool::printableText(next.name()).c_str());
}

void showScheduled(void* argument) {
    IVRAControlTask* task = controlTask();
    if (task == nullptr) return;
    int handle = testtool::getServiceHandle(intArgument(argument));
    say("showScheduled() - Service handle = %x\n", static_cast<unsigned>(handle));
    UString name;
    task->queryServiceName(handle, name);
    ServiceEventList events;
    task->querySchedule(task->getCurrentDateTime(), 3600, handle, events);
    direct("SCHED EVENT %s\n", testtool::printableText(name).c_str());
    for (unsigned i = 0; i < events.numberOfEvents(); ++i) {
        direct("SCHED EVENT %u: %s\n", i, testtool::printableText(events.getEvent(i)->name()).c_str());
    }
}

void nowNextFilter(void* argument) {
    IVRAControlTask* task = controlTask();
    if (task == nullptr) return;
    int handle = testtool::getServiceHandle(intArgument(argument));
    say("nowNextFilter() - Service handle = %x\n", static_cast<unsigned>(handle));
    task->setNowNextUpdateFilter(handle);
}

void scheduleFilter(void* argument) {
    IVRAControlTask* task = controlTask();
    if (task == nullptr) return;
    int handle = testtool::getServiceHandle(intArgument(argument));
    say("scheduleFilter() - Service handle = %x\n", static_cast<unsigned>(handle));
    ArrayOfInt handles;
    handles.push_back(handle);
    task->setScheduleUpdateFilter(task->getCurrentDateTime(), 3600, handles);
}

void eventCache(void* argument) {
    IVRAControlTask* task = controlTask();
    ServiceList* list = serviceList();
    if (task == nullptr || list == nullptr) return;
    if (intArgument(argument) == 0) {
        say("eventCache(): disable\n");
        task->disableEventCache();
        return;
    }
    say("eventCache(): enable\n");
    ArrayOfInt handles;
    for (ServiceListConstIterator it = list->begin(); it != list->end(); ++it) handles.push_back(it->handle());
    for (unsigned i = 0; i < handles.size(); ++i) task->markServiceUIDeletedState(handles[i], false, false, true);
    EventCacheSettings settings;
    settings.dayLimit = 8;
    settings.prioritisedHours = 24;
    settings.fullEventFields = 127;
    settings.basicEventFields = 1;
    settings.nowNextOnly = false;
    if (!task->enableEventCache(settings)) say("enableEventCache() returns unsuccessfully!\n");
    task->setEventServices(handles);
}

// ---- Subtitles: the viewer's show and hide of the test tool's subtitle client ----

// Set and cleared by start-up on its thread, read by the console's.
std::mutex s_subtitleClientLock;
SubtitleClient* s_subtitleClient = nullptr;

// The client's show (true) or hide, under the lock, so that start-up cannot take the client away
// during the call.
void showOrHideSubtitles(bool show) {
    std::lock_guard<std::mutex> hold(s_subtitleClientLock);
    if (s_subtitleClient == nullptr) return;
    if (show) {
        s_subtitleClient->show();
    } else {
        s_subtitleClient->hide();
    }
}

void subtitleOsdOn(void*) { showOrHideSubtitles(true); }
void subtitleOsdOff(void*) { showOrHideSubtitles(false); }

// In the order of the whole command set.
const ConsoleCommand kCommands[] = {
    {"ASPECT", ZIDAD_DEBUG_PARAM_INT, "Set aspect ratio:  0 for 4:3 TV, 1 for 16:9", testtool::aspect},
    {"ASSERT", ZIDAD_DEBUG_PARAM_NONE, "Force ASSERT failure - stops lku & enters debugger", testtool::doNothing},
    {"AUDOFF", ZIDAD_DEBUG_PARAM_NONE, "Select audio off", testtool::audioOff},
    {"AUDON", ZIDAD_DEBUG_PARAM_NONE, "Select audio on", testtool::audioOn},
    {"MPEG2AUDPID", ZIDAD_DEBUG_PARAM_INT, "Set MPEG-2 audio pid (AUDPID n)", testtool::mpeg2AudioPid},
    {"AC3AUDPID", ZIDAD_DEBUG_PARAM_INT, "Set AC3 audio pid (AUDPID n)", testtool::ac3AudioPid},
    {"AACAUDPID", ZIDAD_DEBUG_PARAM_INT, "Set AAC audio pid (AUDPID n)", testtool::aacAudioPid},
    {"CHANNEL", ZIDAD_DEBUG_PARAM_INT, "Tune to specified channel number (CHANNEL n)", testtool::channel},
    {"CONVERSION", ZIDAD_DEBUG_PARAM_INT, "Set AR conversion: 0 - CCO, 1 - letterbox", testtool::conversion},
    {"DISPSCALING", ZIDAD_DEBUG_PARAM_INT, "Set the display scaling mode: 0 none, 1-5 (4 pillarbox 4:3 on a 16:9 TV)", displayScaling},
    {"DUMPSL", ZIDAD_DEBUG_PARAM_NONE, "Dump internal service list", dumpServiceList},
    {"FACTORY", ZIDAD_DEBUG_PARAM_NONE, "Load factory settings to NVRAM", testtool::factory},
    {"KEY", ZIDAD_DEBUG_PARAM_STRING_INT, "Send key to Solvane (KEY name)", keycommands::keyPressByName},
    {"KSET", ZIDAD_DEBUG_PARAM_STRING_INT, "Set Key Sequence", keycommands::setKeySequence},
    {"KPLAY", ZIDAD_DEBUG_PARAM_NONE, "Play Key Sequence", keycommands::playKeySequence},
    {"KSTOP", ZIDAD_DEBUG_PARAM_NONE, "Stop Key Sequence", keycommands::stopKeySequence},
    {"PCRPID", ZIDAD_DEBUG_PARAM_INT, "Set PCR pid (PCRPID n)", testtool::pcrPid},
    {"REPEATOFF", ZIDAD_DEBUG_PARAM_INT, "Set the remote control auto repeat off for zaz key n (REPEATOFF n)", testtool::repeatOff},
    {"REPEATON", ZIDAD_DEBUG_PARAM_INT, "Set the remote control auto repeat on for zaz key n (REPEATON n)", testtool::repeatOn},
    {"RESET", ZIDAD_DEBUG_PARAM_NONE, "Reset the box", reset},
    {"RTCSET", ZIDAD_DEBUG_PARAM_INT, "Set/Query RTC clock ", testtool::rtcSet},
    {"RTCTEST", ZIDAD_DEBUG_PARAM_NONE, "Perform RTC clock test", testtool::rtcTest},
    {"STANDBY", ZIDAD_DEBUG_PARAM_NONE, " Switch box to Standby mode", standby},
    {"SCAN", ZIDAD_DEBUG_PARAM_NONE, "Do Scan", scan},
    {"SERVICE", ZIDAD_DEBUG_PARAM_INT, "Select Service (SERVICE lcn/handle) (use SERVICE 0 to deselect service)", selectService},
    {"EVENTCACHE", ZIDAD_DEBUG_PARAM_INT, "Event cache enable/disable (EVENTCACHE 0=off 1=on)", eventCache},
    {"NOWFILTER", ZIDAD_DEBUG_PARAM_INT, "Set now&next event update filter (NOWFILTER lcn/handle)", nowNextFilter},
    {"SHOWNOW", ZIDAD_DEBUG_PARAM_INT, "Show now&next info (SHOWNOW lcn/handle)", showNowNext},
    {"SCHEDFILTER", ZIDAD_DEBUG_PARAM_INT, "Set schedule event update filter (SCHEDFILTER lcn/handle)", scheduleFilter},
    {"SHOWSCHED", ZIDAD_DEBUG_PARAM_INT, "Show next hours scheduled event info (SHOWSCHED lcn/handle)", showScheduled},
    {"SUBTOSDOFF", ZIDAD_DEBUG_PARAM_NONE, "Subtitle OSD Off", subtitleOsdOff},
    {"SUBTOSDON", ZIDAD_DEBUG_PARAM_NONE, "Subtitle OSD On", subtitleOsdOn},
    {"UNITTESTS", ZIDAD_DEBUG_PARAM_INT, "[q] Run unit tests (q => only run quick tests)", testtool::doNothing},
    {"VIDOFF", ZIDAD_DEBUG_PARAM_NONE, "Select video off", testtool::videoOff},
    {"VIDON", ZIDAD_DEBUG_PARAM_NONE, "Select video on", testtool::videoOn},
    {"MPEG2VIDPID", ZIDAD_DEBUG_PARAM_INT, "Set MPEG2 video pid (MPEG2VIDPID n)", testtool::mpeg2VideoPid},
    {"H264VIDPID", ZIDAD_DEBUG_PARAM_INT, "Set H264 video pid (H264VIDPID n)", testtool::h264VideoPid},
    {"WATCHDOG", ZIDAD_DEBUG_PARAM_INT, "Watchdog control: 0-Enable 1-disable 2-stop kicking, N-kick every n seconds", testtool::watchdog},
    {"WSS", ZIDAD_DEBUG_PARAM_INT, "Set WSS Aspect Ratio Code: 0-7", testtool::wss},
    {"STANDBY_ZAZ", ZIDAD_DEBUG_PARAM_INT, "Enter standby mode via direct ZAZ call", standbyZaz},
    {"UISUBTON", ZIDAD_DEBUG_PARAM_NONE, "Start subtitle decoding and show subtitles", subtitleOsdOn},
    {"UISUBTOFF", ZIDAD_DEBUG_PARAM_NONE, "Stop subtitle decoding and hide subtitles", subtitleOsdOff},
    {"SHOWSUBTSOURCE", ZIDAD_DEBUG_PARAM_NONE, "Show the subtitle sources", testtool::showSubtitleSource},
    {"SETSUBTSOURCE", ZIDAD_DEBUG_PARAM_INT, "Set the subtitle source (SETSUBTSOURCE 0=none or index from SHOWSUBTSOURCE)",
     testtool::setSubtitleSource},
    {"UITTXTON", ZIDAD_DEBUG_PARAM_NONE, "Start and show teletext", testtool::teletextOn},
    {"UITTXTOFF", ZIDAD_DEBUG_PARAM_NONE, "Stop and hideteletext", testtool::teletextOff},
    {"PIP", ZIDAD_DEBUG_PARAM_INT, "PIP on/off (PIP 0=off 1=on)", testtool::pip},
    {"PIPSERVICE", ZIDAD_DEBUG_PARAM_INT, "Select PIP Service (PIPSERVICE lcn/handle)", testtool::selectPipService},
    {"UPSEARCH", ZIDAD_DEBUG_PARAM_INT, "Search for software update (UPSEARCH tuner_id)", testtool::updateSearch},
    {"UPSTOP", ZIDAD_DEBUG_PARAM_NONE, "Stop the search for software update", testtool::updateStop},
    {"MHEG", ZIDAD_DEBUG_PARAM_STRING, "Turn mheg on/off (MHEG 1 | MHEG 0), the engine's state (MHEG state), open a file (MHEG open <reference>), list the pst:// files (MHEG pst), or select a profile (MHEG profile N)", testtool::mheg},
    {"RESUP", ZIDAD_DEBUG_PARAM_NONE, "Update resource manager", testtool::updateResources},
    {"IMGSHOW", ZIDAD_DEBUG_PARAM_STRING_INT, "Display an image file from disk (IMGSHOW \"1,a:/image.jpg\")", testtool::imageShow},
    {"IMGHIDE", ZIDAD_DEBUG_PARAM_NONE, "Hide the displayed image file (see IMGSHOW)", testtool::imageHide},
    {"RDCONN", ZIDAD_DEBUG_PARAM_STRING_INT, "Connect a removable device read or read/write (RDCONN \"r\"/\"rw\")", testtool::removableConnect},
    {"RDDIS", ZIDAD_DEBUG_PARAM_NONE, "Disconnect a removable device (as set by RDCONN)", testtool::removableDisconnect},
    {"TIME", ZIDAD_DEBUG_PARAM_NONE, "Display the current date and time", timeCommand},
    {"REMSET", ZIDAD_DEBUG_PARAM_STRING_INT,
     "Set a reminder (REMSET \"service handle/lcn, date(DD/MM/YYYY), time(HH:MM), duration(minutes)\"", testtool::reminderSet},
    {"DUMPREMINFO", ZIDAD_DEBUG_PARAM_NONE, "Dump reminder info", testtool::dumpReminderInfo},
    {"DELREMINDERS", ZIDAD_DEBUG_PARAM_NONE, "Delete all reminders in the system", testtool::removeReminders},
    {"TENSECTRACE", ZIDAD_DEBUG_PARAM_NONE, "Toggle 10-second trace of local time", testtool::tenSecTrace},
    {"NETWRKCHGTIMES", ZIDAD_DEBUG_PARAM_STRING_INT, "Select 90 second - 2 day warning, 30 second 1 hour warning", testtool::networkChangeTimes},
    {"SMP", ZIDAD_DEBUG_PARAM_INT, "Select MHEG profile", testtool::doNothing},
    {"GMP", ZIDAD_DEBUG_PARAM_NONE, "Get MHEG profile", testtool::doNothing},
    {"TULVEDWN1", ZIDAD_DEBUG_PARAM_NONE, "Start the web search for forced software update and verify in RAM if exists", testtool::webUpdateVerify},
    {"TULVEDWN2", ZIDAD_DEBUG_PARAM_NONE, "Start the web search for forced software update and burn flash if exists", testtool::webUpdateFlash},
    {"TULVESTOP", ZIDAD_DEBUG_PARAM_NONE, "Stop the web search for software update", testtool::webUpdateStop},
    {"USBSWUPDATE", ZIDAD_DEBUG_PARAM_NONE, "Updates software from usb and re-boots", testtool::usbSoftwareUpdate},
};

}  // namespace

bool registerSolvaneTestToolCommands() {
    // "hbbtv select" changes channels as an HbbTV application does, through the HBB_DVB layer.
    setHbbTvChannelSelector(&HBB_DVB_SelectChannel);
    return registerConsoleCommands(kCommands) && registerDsmccCommand() && registerHbbTvCommand() && registerWebBrowserCommand() && registerDlnaCommand();
}

void setTesttoolSubtitleClient(SubtitleClient* client) {
    std::lock_guard<std::mutex> hold(s_subtitleClientLock);
    s_subtitleClient = client;
}

namespace testtool {

ViewersNumbers::ViewersNumbers(IVRAControlTask* task) : m_list(nullptr), m_lock(nullptr) {
    if (task == nullptr) return;
    m_lock = task->uiServiceListLock();
    if (m_lock != nullptr) m_lock->lock();
    m_list = task->uiServiceList();
}

ViewersNumbers::~ViewersNumbers() {
    if (m_lock != nullptr) m_lock->unlock();
}

int ViewersNumbers::number(const Service& service) const {
    int position = m_list != nullptr ? m_list->findHandle(service.handle()) : -1;
    return position >= 0 ? m_list->rsn(position) : service.logicalChannel();
}

int ViewersNumbers::handle(int number) const {
    int position = m_list != nullptr ? m_list->findFromRsn(number) : -1;
    return position >= 0 ? m_list->handle(position) : 0;
}

bool ViewersNumbers::holds(int handle) const { return m_list != nullptr && m_list->findHandle(handle) >= 0; }

int getServiceHandle(int number) {
    if (number >= FIRST_SERVICE_HANDLE) {
        say("getServiceHandle() service handle %x\n", static_cast<unsigned>(number));
        return number;
    }
    ServiceList* list = serviceList();
    if (list == nullptr) return number;
    ViewersNumbers numbers(controlTask());
    // The service the viewer sees under the number; else the first one the application's list
    // leaves out whose broadcast number it is.
    int viewers = numbers.handle(number);
    for (ServiceListConstIterator it = list->begin(); it != list->end(); ++it) {
        if (viewers != 0 ? it->handle() != viewers : numbers.holds(it->handle()) || it->logicalChannel() != number) continue;
        say("%d: %d. '%s' - sid(%04x) tsid(%04x) onid(%04x) handle(%08x) type(%u)\n", it->handle(), number,
            printableText(it->longName()).c_str(), it->id(), static_cast<unsigned>(it->tsid()), static_cast<unsigned>(it->onid()),
            static_cast<unsigned>(it->channelHandle()), static_cast<unsigned>(it->type()));
        return it->handle();
    }
    return viewers != 0 ? viewers : number;
}

const char* deliverySystemText(unsigned type) {
    const unsigned T = 1, S = 2, C = 4, ANALOGUE = 8, T2 = 16, S2 = 32, IP = 64;
    if ((type & (T | T2)) == (T | T2)) return "DVB-T/T2";
    if (type & T) return "DVB-T";
    if (type & T2) return "DVB-T2";
    if (type & C) return "DVB-C";
    if ((type & (S | S2)) == (S | S2)) return "DVB-S/S2";
    if (type & S) return "DVB-S";
    if (type & S2) return "DVB-S2";
    if (type & ANALOGUE) return "analog";
    if (type & IP) return "IP";
    return "<unknown>";
}

std::string printableText(const UString& text) {
    const unsigned char* bytes = text.byteArray();
    std::string shown;
    shown.reserve(text.byteLength());
    for (unsigned i = 0; i < text.byteLength(); ++i) {
        unsigned char c = bytes[i];
        if (c < 32 || c == 127 || c == '\\') {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            shown += escape;
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown;
}

std::string serviceListDump(const ServiceList& list, const ViewersNumbers& numbers) {
    std::string lines;
    for (ServiceListConstIterator it = list.begin(); it != list.end(); ++it) {
        char plp[8] = "-";
        if (it->plpId() != 256) std::snprintf(plp, sizeof plp, "%d", it->plpId());
        char line[512];
        std::snprintf(line, sizeof line, "(%s) %d: %d. '%s' - sid(%04x) tsid(%04x) onid(%04x) channel(%08x) type(%u) plp(%s)\n",
                      deliverySystemText(static_cast<unsigned>(it->networkType())), it->handle(), numbers.number(*it),
                      printableText(it->longName()).c_str(), it->id(), static_cast<unsigned>(it->tsid()), static_cast<unsigned>(it->onid()),
                      static_cast<unsigned>(it->channelHandle()), static_cast<unsigned>(it->type()), plp);
        lines += line;
    }
    return lines;
}

}  // namespace testtool

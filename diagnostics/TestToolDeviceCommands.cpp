#include "diagnostics/FactorySettings.h"
#include "diagnostics/MhegCommand.h"
#include "diagnostics/TestToolCommandHandlers.h"
#include "diagnostics/TestToolOutput.h"
#include "ivra/AnyImageIFEventsObserver.h"
#include "ivra/AnyImageInterface.h"
#include "ivra/IVRAControlTask.h"
#include "ivra/StandardSettop.h"
#include "ivra/TestToolClient.h"
#include "ivra/diru/DiruServiceInformation.h"
#include "mheg/engine/MHEGProfileManager.h"
#include "ivra/UIAppClient.h"
#include "porting/system/zaz_drive_slots.h"
#include "porting/system/zaz_hardware_state.h"
#include "porting/system/zaz_remote_control.h"
#include "porting/system/zaz_removable.h"
#include "porting/system/zaz_rtc.h"
#include "profile/nvds/AnyPersistentStorage.h"
#include "slx/av/AudioIF.h"
#include "slx/av/SystemTimeClockIF.h"
#include "slx/av/TeletextClient.h"
#include "slx/scan/NetworkChangeManagerAdapter.h"
#include "slx/acquisition/AnyTuner.h"
#include "slx/core/TransportStreamAddress.h"
#include "utilities/os/zidad_os.h"

#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <cstring>
#include <mutex>

using testtool::controlTask;
using testtool::direct;
using testtool::intArgument;
using testtool::say;
using testtool::setTop;
using testtool::wordArgument;

namespace {

// Set by start-up on its thread, read by the console's; the lock keeps the interface alive
// during a call.
std::mutex s_audioLock;
AudioIF* s_audio = nullptr;

void startAudio(void* argument, AudioStreamType type) {
    std::lock_guard<std::mutex> hold(s_audioLock);
    if (s_audio == nullptr) return;
    if (!s_audio->startDVBAudio(static_cast<unsigned>(intArgument(argument)), type, nullptr)) say("startDVBAudio() returns unsuccessfully!\n");
}

TestToolClient* testtoolClient() {
    StandardSettop* root = setTop();
    return root != nullptr ? root->testtoolClient() : nullptr;
}

void startVideo(void* argument, unsigned streamType) {
    TestToolClient* client = testtoolClient();
    if (client == nullptr) return;
    unsigned pid = static_cast<unsigned>(intArgument(argument));
    if (!client->startVideo(DECODER_SET_MAIN, pid, streamType)) say("startVideo(0x%x, 0x%x) returns unsuccessfully!\n", pid, streamType);
}

void keyRepeat(void* argument, bool on) {
    int key = intArgument(argument);
    if (key < 0 || key >= 64) return;
    if (on && !ZAZ_KeyRepeatOn(key)) say("ZAZ_KeyRepeatOn() returns unsuccessfully!\n");
    if (!on && !ZAZ_KeyRepeatOff(key)) say("ZAZ_KeyRepeatOff() returns unsuccessfully!\n");
}

// The test device the removable-device commands announce.
void announceRemovable(int status) {
    IVRAControlTask* task = controlTask();
    if (task == nullptr) return;
    task->notifyRemovableDeviceStateChange(static_cast<ZAZ_RemovableDeviceStatus>(status), "test", ZAZ_REMOVABLE_USB_MASS_STORAGE, 2,
                                           static_cast<fs_type_t>(1));
}

struct WssRow {
    unsigned code;
    const char* line;
};

const WssRow kWssCodes[] = {
    {8, "WSS = ZAZ_WSS_4_3_full_format.\n"},          {4, "WSS = ZAZ_WSS_16_9_letterbox_top.\n"},
    {2, "WSS = ZAZ_WSS_14_9_letterbox_top.\n"},       {14, "WSS = ZAZ_WSS_14_9_full_format_centre.\n"},
    {1, "WSS = ZAZ_WSS_14_9_letterbox_centre.\n"},    {13, "WSS = ZAZ_WSS_gt_16_9_letterbox_centre.\n"},
    {11, "WSS = ZAZ_WSS_16_9_letterbox_centre.\n"},   {7, "WSS = ZAZ_WSS_16_9_full_format_anamorphic.\n"},
};

void webUpdate(int searchType) {
    IVRAControlTask* task = controlTask();
    if (task == nullptr) return;
    say("searchForWebUpdate()");
    task->searchForWebUpdate(static_cast<WebUpdateTriggerType>(1), static_cast<WebSearchType>(searchType));
}

// The picture IMGSHOW shows stays on screen, held by its image interface, until IMGHIDE.
class ConsolePicture : public AnyImageIFEventsObserver {
public:
    void imageDecodedEvent(bool success, UString, void*) override {
        std::lock_guard<std::mutex> hold(m_lock);
        m_done = true;
        m_success = success;
        m_changed.notify_all();
    }
    void expect() {
        std::lock_guard<std::mutex> hold(m_lock);
        m_done = false;
        m_success = false;
    }
    // The decode's result, or false when none came within the time.
    bool wait(int ms) {
        std::unique_lock<std::mutex> hold(m_lock);
        m_changed.wait_for(hold, std::chrono::milliseconds(ms), [this] { return m_done; });
        return m_done && m_success;
    }

    std::mutex interfaceLock;  // held by IMGSHOW and IMGHIDE around the interface
    AnyImageInterface* image = nullptr;

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_done = false;
    bool m_success = false;
};

ConsolePicture s_picture;

// The console's image interface (a new one while none is held); null, said, without one. The
// interface decodes in software: this receiver has no hardware image decoder.
AnyImageInterface* consoleImageInterface() {
    if (s_picture.image != nullptr) return s_picture.image;
    IVRAControlTask* task = controlTask();
    s_picture.image = task != nullptr ? task->requestImageInterface(false) : nullptr;
    if (s_picture.image == nullptr) {
        say("Cannot get access to the image file interface\n");
        return nullptr;
    }
    s_picture.image->attach(s_picture);
    return s_picture.image;
}

}  // namespace

void setTesttoolAudioIF(AudioIF* audio) {
    std::lock_guard<std::mutex> hold(s_audioLock);
    s_audio = audio;
}

namespace testtool {

bool wssCode(int n, unsigned& code, const char*& line) {
    if (n < 0 || n >= static_cast<int>(sizeof kWssCodes / sizeof kWssCodes[0])) return false;
    code = kWssCodes[n].code;
    line = kWssCodes[n].line;
    return true;
}

void doNothing(void*) {}

void aspect(void* argument) {
    TestToolClient* client = testtoolClient();
    if (client == nullptr) return;
    if (!client->setTVAspectRatio(intArgument(argument) != 0)) say("setTVAspectRatio() returns unsuccessfully!\n");
}

void conversion(void* argument) {
    TestToolClient* client = testtoolClient();
    if (client == nullptr) return;
    VideoConversion scheme = intArgument(argument) != 0 ? VIDEO_CONVERSION_LETTERBOX : VIDEO_CONVERSION_CENTRE_CUT_OUT;
    if (!client->setVideoConversionScheme(DECODER_SET_MAIN, scheme)) say("setVideoConversionScheme() returns unsuccessfully!\n");
}

void wss(void* argument) {
    TestToolClient* client = testtoolClient();
    if (client == nullptr) return;
    unsigned code = 0;
    const char* line = nullptr;
    if (!wssCode(intArgument(argument), code, line)) {
        say("WSS out of range.\n");
        return;
    }
    say("%s", line);
    client->setWSSAspectRatioCode(DECODER_SET_MAIN, code);
}

void audioOff(void*) {
    if (IVRAControlTask* task = controlTask()) task->muteOn();
}

void audioOn(void*) {
    if (IVRAControlTask* task = controlTask()) task->muteOff();
}

void mpeg2AudioPid(void* argument) { startAudio(argument, 0); }
void ac3AudioPid(void* argument) { startAudio(argument, 1); }
void aacAudioPid(void* argument) { startAudio(argument, 3); }

void channel(void* argument) {
    StandardSettop* root = setTop();
    AnyTuner* tuner = root != nullptr ? root->tuner(0) : nullptr;
    if (tuner == nullptr) return;
    tuner->setCurrentTunerChannel(TransportStreamAddress(intArgument(argument), NETWORK_TERRESTRIAL), false);
}

void factory(void*) {
    AnyPersistentStorage* storage = factorySettingsStorage();
    if (storage != nullptr && !storage->clear()) say("NVDS_DeleteAllKeys() returns unsuccessfully!\n");
    say("Restored factory settings.\n");
}

void pcrPid(void* argument) {
    StandardSettop* root = setTop();
    SystemTimeClockIF* clock = root != nullptr ? root->stc(DECODER_SET_MAIN) : nullptr;
    if (clock == nullptr) return;
    if (!clock->setPcrPid(static_cast<unsigned>(intArgument(argument)))) say("setPcrPid() returns unsuccessfully!\n");
}

void repeatOff(void* argument) { keyRepeat(argument, false); }
void repeatOn(void* argument) { keyRepeat(argument, true); }

void rtcSet(void* argument) {
    uint32_t now = ZAZ_QueryRTC();
    say("RTC time is %d \t0x%x\n", static_cast<int>(now), now);
    int seconds = intArgument(argument);
    if (seconds == 0) return;
    say("RTC set time to %d\n", seconds);
    ZAZ_SetRTC(static_cast<uint32_t>(seconds));
    now = ZAZ_QueryRTC();
    say("RTC new time is %d \t0x%x\n", static_cast<int>(now), now);
}

void rtcTest(void*) {
    say("Sleeping for 60 seconds\n");
    ZAZ_SetRTC(0);
    ZIDAD_Sleep(60000);
    say("Slept 60 secs -  RTC secs = %d\n", static_cast<int>(ZAZ_QueryRTC()));
}

void videoOff(void*) {
    TestToolClient* client = testtoolClient();
    if (client != nullptr && !client->solvaneHideVideo(DECODER_SET_MAIN)) say("solvaneHideVideo() returns unsuccessfully!\n");
}

void videoOn(void*) {
    TestToolClient* client = testtoolClient();
    if (client != nullptr && !client->solvaneShowVideo(DECODER_SET_MAIN)) say("solvaneShowVideo() returns unsuccessfully!\n");
}

void mpeg2VideoPid(void* argument) { startVideo(argument, 2); }
void h264VideoPid(void* argument) { startVideo(argument, 3); }

void watchdog(void* argument) {
    if (!ZAZ_HardwareWatchdog(intArgument(argument) != 0)) say("ZAZ_HardwareWatchdog() FAILED.\n");
}

void teletextOn(void*) {
    StandardSettop* root = setTop();
    if (root != nullptr && root->teletextClient() != nullptr) root->teletextClient()->enable();
}

void teletextOff(void*) {
    StandardSettop* root = setTop();
    if (root != nullptr && root->teletextClient() != nullptr) root->teletextClient()->disable();
}

void updateSearch(void* argument) {
    IVRAControlTask* task = controlTask();
    if (task == nullptr) return;
    int tuner = intArgument(argument);
    say("searchForUpdate(tuner=%d)", tuner);
    if (!task->searchForUpdate(static_cast<unsigned>(tuner), false)) say("searchForUpdate(tuner=%d) failed\n", tuner);
}

void updateStop(void*) {
    IVRAControlTask* task = controlTask();
    if (task == nullptr) return;
    say("stopSearchForUpdate()");
    if (!task->stopSearchForUpdate()) say("searchForUpdate() failed\n");
}

void webUpdateVerify(void*) { webUpdate(1); }
void webUpdateFlash(void*) { webUpdate(2); }

void webUpdateStop(void*) {
    IVRAControlTask* task = controlTask();
    if (task == nullptr) return;
    say("stopSearchForWebUpdate()");
    if (!task->stopSearchForWebUpdate()) say("searchForWebUpdate() failed\n");
}

void mheg(void* argument) {
    const char* text = argument != nullptr ? static_cast<const char*>(argument) : "";
    if (std::strncmp(text, "state", 5) == 0 || std::strncmp(text, "open", 4) == 0 || std::strncmp(text, "pst", 3) == 0 ||
        std::strncmp(text, "visibles", 8) == 0 || std::strncmp(text, "scene", 5) == 0) {
        testtool::mhegCommand(text);
        return;
    }
    IVRAControlTask* task = controlTask();
    if (task == nullptr) return;
    if (std::strncmp(text, "profile", 7) == 0) {
        // The control API's profile selection and support question, and the reports the engine
        // made meanwhile.
        int profile = std::atoi(text + 7);
        unsigned before = DIRU_ErrorReports(nullptr, nullptr);
        bool selected = task->selectMhegProfile(static_cast<SolvaneMHEGProfile>(profile));
        bool supported = task->isMhegProfileSupported(static_cast<SolvaneMHEGProfile>(profile));
        int code = 0, detail = 0;
        unsigned reports = DIRU_ErrorReports(&code, &detail) - before;
        int current = MHEGProfileManager::getProfileType();
        say("MHEG profile %d: %s, supported %s, reports %u (last %d %d), engine profile %d %s\n", profile,
            selected ? "selected" : "refused", supported ? "yes" : "no", reports, reports > 0 ? code : -1, reports > 0 ? detail : -1,
            current, MHEGProfileManager::getProfileName(current));
        return;
    }
    int n = std::atoi(text);
    say("MHEG %d\n", n);
    bool enabled = task->isMhegEnabled();
    if (n != 0) {
        if (!enabled) {
            task->mhegOn();
        } else {
            say("MHEG is already on\n");
        }
    } else if (enabled) {
        task->mhegOff();
    } else {
        say("MHEG not enabled\n");
    }
}

void updateResources(void*) {
    IVRAControlTask* task = controlTask();
    UIAppClient* client = task != nullptr ? task->getUIAppClient() : nullptr;
    if (client == nullptr) return;
    client->updateResources();
    client->updateVisibleContent();
}

// IMGSHOW decodes the file for a 300 x 300 area, waits (at most five seconds) for the decode and
// shows the picture fitted at the top left; it stays until IMGHIDE clears the plane.
void imageShow(void* argument) {
    const char* path = wordArgument(argument);
    if (path[0] == '\0') {
        say("Missing filename (might need to be in quotes)\n");
        return;
    }
    std::lock_guard<std::mutex> hold(s_picture.interfaceLock);
    AnyImageInterface* image = consoleImageInterface();
    if (image == nullptr) return;
    say("Displaying image %s\n", path);
    s_picture.expect();
    if (!image->decode(path, 300, 300, false, nullptr, false) || !s_picture.wait(5000)) {
        say("The image could not be decoded\n");
        return;
    }
    image->resizeImageToFitArea(300, 300, false);
    image->display(0, 0, 300, 300, true);
}

void imageHide(void*) {
    std::lock_guard<std::mutex> hold(s_picture.interfaceLock);
    AnyImageInterface* image = consoleImageInterface();
    if (image == nullptr) return;
    say("Hiding image\n");
    image->clear();
    IVRAControlTask* task = controlTask();
    if (task != nullptr) task->releaseImageInterface(image);
    else delete image;
    s_picture.image = nullptr;
}

void removableConnect(void* argument) {
    char permission[9] = {};
    std::strncpy(permission, wordArgument(argument), 8);
    if (permission[0] == '\0') {
        say("Missing permissions (\"r\" or \"rw\")\n");
        return;
    }
    bool readOnly = std::strcmp(permission, "r") == 0;
    if (!readOnly && std::strcmp(permission, "rw") != 0) {
        say("Invalid permission, need \"r\" or \"rw\"\n");
        return;
    }
    say(readOnly ? "Connecting removable device read-only\n" : "Connecting removable device read-write\n");
    announceRemovable(readOnly ? 0 : 1);
}

void removableDisconnect(void*) { announceRemovable(ZAZ_REMOVABLE_DISCONNECTED); }

void networkChangeTimes(void* argument) {
    const char* word = wordArgument(argument);
    if (word[0] == '\0') {
        say("Missing arguments.\n");
    } else if (word[0] == 'T' || word[0] == 't') {
        NetworkChangeManagerAdapter::setNetworkChangeTimeShortCut(true);
    } else if (word[0] == 'F' || word[0] == 'f') {
        NetworkChangeManagerAdapter::setNetworkChangeTimeShortCut(false);
    } else {
        say("Argument must be either true or false.\n");
    }
}

void usbSoftwareUpdate(void*) { upgradeSoftwareFromUSB(); }

}  // namespace testtool

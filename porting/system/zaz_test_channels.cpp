/*
 * Tunes fixed test channels, shows them with the menu's decoders, and takes a recording of the
 * last one through record, check, playback and delete. testChannel works as a switch: one press
 * looks up a kind's parameters and starts them with startAV, the next stops them with stopAV.
 * hddTest does one step per call and keeps its place in g_hddStep, so the listener has to call it
 * again after a timer or an OK press. Results go into the item's text through
 * zaz_test_menu_set_value, and the disk test also answers through sendReplyMessage. The last
 * channel used is kept under g_lastLock and decides what the disk test records.
 */
#include "porting/system/zaz_test_channels.h"

#include "porting/media/dorevo.h"
#include "porting/media/dorevo_playback.h"
#include "porting/media/zaz_audio.h"
#include "porting/media/zaz_scart.h"
#include "porting/media/zaz_stc.h"
#include "porting/media/zaz_video.h"
#include "porting/system/KeyVerifierManager.h"
#include "porting/system/Logger.h"
#include "porting/system/zaz_production_protocol.h"
#include "porting/system/zaz_test_menu.h"
#include "porting/tuners/zaz_tuner.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

const int kOkKey = 526;
const int kHddItem = 10;

std::atomic<bool> g_running{false};
// The step outlives each hddTest call. The recording and playback handles that go with it are not
// atomic, so two steps must not run at the same time on different threads.
std::atomic<int> g_hddStep{0};
DOREVO_RecordingHandle g_recording = nullptr;
DOREVO_RecordingHandle g_playback = nullptr;
std::mutex g_lastLock;
bool g_lastSet = false;
ZAZ_TestChannelParameters g_last = {};

// The last field, the picture size, is 0 for each kind built here, so getWindows takes 720x576 as
// the source window.
ZAZ_TestChannelParameters channel(uint32_t tuner, uint32_t frequency, uint32_t video, uint32_t audio, uint32_t pcr,
                                  uint32_t videoType, uint32_t audioType) {
    return ZAZ_TestChannelParameters{tuner, frequency, video, audio, pcr, videoType, audioType, 0};
}

bool parametersOf(int kind, ZAZ_TestChannelParameters* out) {
    // Kinds 4 to 7 and 12 use tuner 1, the others tuner 0. Kind 6, for example, gives tuner 1 at
    // 546000 kHz with video 256 and audio 272, the same stream that kind 2 takes from tuner 0.
    uint32_t tuner = (kind >= 4 && kind <= 7) || kind == 12 ? 1 : 0;
    switch (kind) {
        case 0: case 4: case 11: *out = channel(tuner, 666000, 600, 601, 600, 2, 0); return true;
        case 2: case 6: case 9: *out = channel(tuner, 546000, 256, 272, 256, 2, 0); return true;
        case 3: case 7: case 12: *out = channel(tuner, 706000, 201, 202, 201, 3, 4); return true;
        case 10: *out = channel(tuner, 546000, 1536, 1552, 600, 2, 0); return true;
        default: return false;
    }
}

bool getWindows(uint32_t pictureSize, ZAZ_VideoRect* source, ZAZ_VideoRect* destination) {
    static const int kSizes[3][2] = {{720, 576}, {1280, 720}, {1920, 1080}};
    // The size indexes a table of three rows, so anything above 2 is refused before the lookup.
    if (pictureSize > 2) return false;
    *source = ZAZ_VideoRect{0, 0, kSizes[pictureSize][0], kSizes[pictureSize][1]};
    unsigned width = 0;
    unsigned height = 0;
    if (ZAZ_VideoGetFullScreenOutputResolution(&width, &height) != 1) return false;
    *destination = ZAZ_VideoRect{0, 0, static_cast<int>(width), static_cast<int>(height)};
    return true;
}

// Sets the source before each decoder starts and shows the picture last, once both decoders run. A
// failure midway undoes nothing: what was already started runs on until stopAV, which testChannel
// and step 0 of the disk test call before they start anything.
bool startAudioVideo(ZAZ_DeviceSource source, const ZAZ_TestChannelParameters& c) {
    ZAZ_VideoHandle video = getVideoHandleForTestMenu();
    ZAZ_AudioHandle audio = getAudioHandleForTestMenu();
    ZAZ_VideoRect in;
    ZAZ_VideoRect out;
    if (video == nullptr || audio == nullptr || !getWindows(c.pictureSize, &in, &out)) return false;
    ZAZ_VideoSelectSource(video, source);
    if (ZAZ_VideoStart(video, c.videoPid, c.videoType) != 1) return false;
    ZAZ_AudioSelectSource(audio, source);
    ZAZ_AudioVolume(audio, 100);
    if (ZAZ_VideoPosition(video, &in, &out) != 1) return false;
    if (ZAZ_AudioStart(audio, c.audioPid, nullptr, nullptr, c.audioType) != 1) return false;
    return ZAZ_VideoShow(video) == 1;
}

// The playback counterpart of startAV: no tuning, and the decoders read from the recording.
// g_playback must already hold a started playback, because its speed is set here.
bool selectAVForPlayback(const ZAZ_TestChannelParameters& c, int scartMode) {
    return enableScart() && setScartOutputMode(scartMode) && setPcrPid(c.pcrPid) &&
           DOREVO_PlaybackSetSpeed(g_playback, 1000) && startAudioVideo(ZAZ_SOURCE_RECORDING_PLAYBACK, c);
}

void report(int index, const char* name, bool ok) {
    zaz_test_menu_set_value(index, ok ? "OK" : "NOK");
    Logger::log(ok ? "%s Test: OK\n" : "%s Test: NOK\n", name);
}

// Recording, query, playback and deletion each build this descriptor anew and meet on its fixed
// name, so the name has to be the same in all four.
DOREVO_RecordingDescriptor hddTestRecording() {
    DOREVO_RecordingDescriptor descriptor = {};
    snprintf(descriptor.name, sizeof descriptor.name, "hdd_test");
    return descriptor;
}

// Common end of every failed step: log, NOK on the item, menu shown again, reply sent and the key
// restriction of step 0 lifted. g_hddStep is left alone, so the next call enters the same step
// again.
void hddTestFail(const char* text) {
    Logger::log("%s", text);
    zaz_test_menu_set_value(kHddItem, "NOK");
    zaz_test_menu_send_action(ZAZ_TEST_MENU_SHOW, kHddItem, 0);
    zaz_test_menu_send_action(ZAZ_TEST_MENU_REDRAW, kHddItem, 0);
    sendReplyMessage("hdd:nok");
    KeyVerifierManager::instance().change(nullptr);
}

// Used for both recording and playback, so the two agree on the streams. Video type 3 becomes H264
// and audio type 4 HE-AAC, anything else MPEG-2 video and MPEG audio: kind 3 gives H264 on 201,
// HE-AAC on 202 and PCR on 201, with count 3.
DOREVO_RecordParams recordParams(const ZAZ_TestChannelParameters& c) {
    DOREVO_RecordParams params = {};
    params.entries[params.count++] = DOREVO_StreamEntry{c.videoType == 3 ? uint32_t(DOREVO_STREAM_H264) : uint32_t(DOREVO_STREAM_MPEG2_VIDEO), c.videoPid};
    params.entries[params.count++] = DOREVO_StreamEntry{c.audioType == 4 ? uint32_t(DOREVO_STREAM_AAC_HE) : uint32_t(DOREVO_STREAM_MPEG_AUDIO), c.audioPid};
    params.entries[params.count++] = DOREVO_StreamEntry{DOREVO_STREAM_PCR, c.pcrPid};
    return params;
}

}  // namespace

bool getTestChannelParameters(int kind, ZAZ_TestChannelParameters* parameters) {
    if (parameters == nullptr) return false;
    std::lock_guard<std::mutex> hold(g_lastLock);
    ZAZ_TestChannelParameters found = {};
    if (kind == ZAZ_TEST_CHANNEL_LAST) {
        // Before any channel was used, kind 11 stands in: 666000 kHz with video 600 and audio 601.
        if (g_lastSet) found = g_last;
        else parametersOf(11, &found);
        // The last channel is taken from tuner 0 whichever tuner it ran on: after kind 4 on tuner
        // 1, the disk test records the same frequency through tuner 0.
        found.tuner = 0;
    } else if (!parametersOf(kind, &found)) {
        return false;
    }
    // Reached only for a kind that has parameters, so an unknown kind leaves the stored channel as
    // it was.
    g_last = found;
    g_lastSet = true;
    *parameters = found;
    return true;
}

const char* zaz_test_channel_name(int kind) {
    switch (kind) {
        case 0: case 1: case 4: case 5: return "Tuning";
        case 2: case 6: return "Pattern Signal";
        case 3: case 7: return "HD Tuning";
        default: return "Channel";
    }
}

bool enableScart(void) { return ZAZ_ScartOnOff(0, 1) == 1; }

bool disableScart(void) { return ZAZ_ScartOnOff(0, 0) == 1; }

bool setScartOutputMode(int mode) { return ZAZ_ScartSetVideoOutputMode(0, static_cast<ZAZ_ScartVideoOutputMode>(mode)) == 1; }

bool setPcrPid(uint32_t pid) { return ZAZ_StcSetPcrPid(getStcHandleForTestMenu(), pid) == 1; }

bool clearPcrPid(void) { return ZAZ_StcClearPcrPid(getStcHandleForTestMenu()) == 1; }

bool tuneTo(uint32_t frequencyKHz, uint32_t tuner) {
    ZAZ_TunerHandle handle = zaz_get_tuner_handle(static_cast<int>(tuner));
    if (handle == nullptr) return false;
    ZAZ_SetTunerNetworkType(handle, ZAZ_NETWORK_TERRESTRIAL);
    ZAZ_TuneToParams params;
    memset(&params, 0, sizeof params);
    params.frequency = frequencyKHz;
    params.networkType = ZAZ_NETWORK_TERRESTRIAL;
    params.searchFlag = 1;
    params.bandwidth = ZAZ_BANDWIDTH_8MHZ;
    // A refused request is also answered over the production protocol; a missing tuner or a lock
    // that does not hold gives only false.
    if (!ZAZ_TuneTo(handle, &params)) {
        char text[64];
        snprintf(text, sizeof text, "FAILED TUNING TO: %ld", static_cast<long>(frequencyKHz));
        sendReplyMessage(text);
        return false;
    }
    return ZAZ_MaintainLock(handle);
}

// The order matters: the chain stops at the first failure, so the PCR pid and the decoders are set
// only after the tuner has locked. The tuner number is also used directly as the decoders' source
// value.
bool startAV(int scartMode, const ZAZ_TestChannelParameters& c) {
    return enableScart() && setScartOutputMode(scartMode) && tuneTo(c.frequencyKHz, c.tuner) && setPcrPid(c.pcrPid) &&
           startAudioVideo(static_cast<ZAZ_DeviceSource>(c.tuner), c);
}

bool stopAV(void) {
    // If the PCR pid cannot be cleared, video and audio are not touched and go on as they were.
    if (!clearPcrPid()) return false;
    ZAZ_VideoHandle video = getVideoHandleForTestMenu();
    ZAZ_AudioHandle audio = getAudioHandleForTestMenu();
    if (video == nullptr || audio == nullptr) return false;
    ZAZ_VideoHide(video);
    ZAZ_VideoStop(video);
    ZAZ_VideoHide(video);
    // The volume is 0 while the audio stops and then returns to 100, the level startAudioVideo
    // sets.
    ZAZ_AudioVolume(audio, 0);
    ZAZ_AudioStop(audio);
    ZAZ_AudioVolume(audio, 100);
    return true;
}

void testChannel(int index, int key, void*, int kind) {
    if (key == ZAZ_TEST_MENU_LEAVE_KEY) {
        zaz_test_menu_set_value(index, "select");
        return;
    }
    const char* name = zaz_test_channel_name(kind);
    // The flag is shared by all kinds, so a press on any channel item stops the running channel,
    // even one started from another item. If stopping fails the flag stays set and the next press
    // tries again.
    if (g_running) {
        if (stopAV()) {
            g_running = false;
            zaz_test_menu_send_action(ZAZ_TEST_MENU_SHOW, index, 0);
            return;
        }
        Logger::log("on%sTest: Failed in stopAV\n", name);
        report(index, name, false);
        return;
    }
    // Clears up what an earlier failed start may have left running. The result is ignored because
    // there may be nothing to stop.
    stopAV();
    ZAZ_TestChannelParameters parameters;
    if (!getTestChannelParameters(kind, &parameters) || !startAV(zaz_test_menu_cvbs() != 0 ? 1 : 0, parameters)) {
        report(index, name, false);
        return;
    }
    zaz_test_menu_send_action(ZAZ_TEST_MENU_HIDE, index, 0);
    g_running = true;
    report(index, name, true);
}

// Maps a kind to the menu row that shows its result: 9 to item 3, 12 to item 9, the rest to item
// 7. These numbers must follow the order of the menu's item table.
void onChannelTest(int kind) {
    int index = 7;
    switch (kind) {
        case 8: index = 7; break;
        case 9: index = 3; break;
        case 10: case 11: index = 7; break;
        case 12: index = 9; break;
        default: break;
    }
    zaz_test_menu_send_action(ZAZ_TEST_MENU_MOVE_CURSOR, index, 0);
    testChannel(index, kOkKey, nullptr, kind);
}

void onHDDStateTest(void) {
    zaz_test_menu_send_action(ZAZ_TEST_MENU_MOVE_CURSOR, kHddItem, 0);
    hddTest(kHddItem, kOkKey, nullptr);
}

void hddTest(int index, int key, void*) {
    if (key == ZAZ_TEST_MENU_LEAVE_KEY) {
        zaz_test_menu_set_value(index, "select");
        return;
    }
    int scartMode = zaz_test_menu_cvbs() != 0 ? 1 : 0;
    ZAZ_TestChannelParameters c;
    getTestChannelParameters(ZAZ_TEST_CHANNEL_LAST, &c);
    switch (g_hddStep.load()) {
        case 0: {
            // From here until the test ends or fails, the key rule accepts OK alone, so no other
            // item can be started between the steps.
            KeyVerifierManager::instance().change(onlySelect);
            if (!DOREVO_Init("0,b:/")) return hddTestFail("HDD read/write test: Failed to initialise.\n");
            stopAV();
            if (!startAV(scartMode, c)) return hddTestFail("HDD read/write test: Failed to tune to test stream.\n");
            DOREVO_RecordParams params = recordParams(c);
            g_recording = DOREVO_RecordStart(hddTestRecording(), static_cast<ZAZ_DeviceSource>(c.tuner), &params, nullptr,
                                             nullptr, 0, 1);
            if (g_recording == nullptr) return hddTestFail("HDD read/write test: Failed to start recording.\n");
            zaz_test_menu_send_action(ZAZ_TEST_MENU_TIMER, index, 8000);
            g_hddStep = 1;
            Logger::log("HDD Test: RECORDING\n");
            zaz_test_menu_set_value(index, "RECORDING");
            zaz_test_menu_send_action(ZAZ_TEST_MENU_REDRAW, index, 0);
            sendReplyMessage("hdd_recording");
            return;
        }
        case 1: {
            // The handle is cleared once stopped, so repeating this step after a later failure in
            // it does not stop the same recording twice.
            if (g_recording != nullptr && !DOREVO_RecordStop(g_recording))
                return hddTestFail("HDD read/write test: Failed to stop recording.\n");
            g_recording = nullptr;
            if (!stopAV()) return hddTestFail("HDD read/write test: Failed to stop existing AV stream.\n");
            DOREVO_RecordingInfo info = {};
            if (!DOREVO_GetRecordingInfo(hddTestRecording(), &info))
                return hddTestFail("HDD read/write test: Failed to get recording info.\n");
            // Both ends are allowed: 5 and 8 seconds pass, 4 and 9 fail, and a size of 499 fails
            // whatever the length.
            if (info.durationSeconds < 5 || info.durationSeconds > 8 || info.sizeKb < 500) {
                char text[160];
                snprintf(text, sizeof text,
                         "HDD read/write test: bad recording duration/size. Recorded file is %d seconds, %dkB.\n",
                         static_cast<int>(info.durationSeconds), static_cast<int>(600 * info.sizeKb));
                return hddTestFail(text);
            }
            // g_hddStep is still 1 here, so the listener must deliver this press after the call
            // has returned; a press made from inside the callback would run step 1 again.
            zaz_test_menu_send_action(ZAZ_TEST_MENU_PRESS_OK, index, 0);
            zaz_test_menu_send_action(ZAZ_TEST_MENU_HIDE, index, 0);
            g_hddStep = 2;
            return;
        }
        case 2: {
            ZAZ_VideoSelectSource(getVideoHandleForTestMenu(), ZAZ_SOURCE_RECORDING_PLAYBACK);
            ZAZ_AudioSelectSource(getAudioHandleForTestMenu(), ZAZ_SOURCE_RECORDING_PLAYBACK);
            DOREVO_RecordParams params = recordParams(c);
            g_playback = DOREVO_PlaybackStart(0, hddTestRecording(), &params, nullptr, nullptr, 0);
            if (g_playback == nullptr) return hddTestFail("HDD read/write test: Failed to start playback.\n");
            if (!DOREVO_PlaybackSetSpeed(g_playback, 1000))
                return hddTestFail("HDD read/write test: Failed to set playback speed.\n");
            // The clock has to follow the recording as well, before selectAVForPlayback sets its
            // PCR pid.
            ZAZ_StcSelectSource(getStcHandleForTestMenu(), ZAZ_SOURCE_RECORDING_PLAYBACK);
            if (!selectAVForPlayback(c, scartMode))
                return hddTestFail("HDD read/write test: selectAVForPlayback() failed.\n");
            zaz_test_menu_send_action(ZAZ_TEST_MENU_TIMER, index, 6000);
            g_hddStep = 3;
            Logger::log("HDD Test: PLAYBACK\n");
            zaz_test_menu_set_value(index, "PLAYBACK");
            sendReplyMessage("hdd_playing");
            return;
        }
        default: {
            // Playback is stopped before its recording is deleted, and the step returns to 0 only
            // when the deletion worked.
            if (g_playback != nullptr && !DOREVO_PlaybackStop(g_playback))
                return hddTestFail("HDD read/write test: Failed to stop playback.\n");
            g_playback = nullptr;
            stopAV();
            zaz_test_menu_send_action(ZAZ_TEST_MENU_SHOW, index, 0);
            if (!DOREVO_DeleteRecording(hddTestRecording()))
                return hddTestFail("HDD read/write test: Failed to delete recording.\n");
            zaz_test_menu_set_value(index, "OK");
            Logger::log("HDD Test: OK\n");
            KeyVerifierManager::instance().change(nullptr);
            g_hddStep = 0;
            return;
        }
    }
}

bool zaz_test_channel_running(void) { return g_running; }

int zaz_hdd_test_step(void) { return g_hddStep; }

// Only forgets the state: a recording, a playback or decoders still running are not stopped here.
void zaz_test_channels_reset(void) {
    g_running = false;
    g_hddStep = 0;
    g_recording = nullptr;
    g_playback = nullptr;
    std::lock_guard<std::mutex> hold(g_lastLock);
    g_lastSet = false;
    g_last = {};
}

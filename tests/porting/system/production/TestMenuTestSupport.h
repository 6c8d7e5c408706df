// Helpers of the test-channel and disk-test tests: the listener's actions as the dialog sees them,
// the test channel's stream and headend, and the pictures the video decoder has shown.
#ifndef TESTS_PORTING_SYSTEM_PRODUCTION_TESTMENUTESTSUPPORT_H
#define TESTS_PORTING_SYSTEM_PRODUCTION_TESTMENUTESTSUPPORT_H

#include "platform/chip/VideoDecoder.h"
#include "porting/media/zaz_global_handles.h"
#include "porting/system/zaz_test_channels.h"
#include "porting/system/zaz_test_menu.h"
#include "tests/porting/tuners/TunerTestSupport.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace testmenutest {

// (action, parameter), or (action, item index) for an action without a parameter.
using Actions = std::vector<std::pair<uint32_t, int32_t>>;

inline std::mutex& actionsLock() {
    static std::mutex lock;
    return lock;
}

inline Actions& actions() {
    static Actions list;
    return list;
}

inline void recordAction(uint32_t action, ZAZ_TestMenuActionData* data, void*) {
    std::lock_guard<std::mutex> hold(actionsLock());
    actions().push_back({action, data->parameter != 0 ? data->parameter : data->index});
}

inline Actions takeActions() {
    std::lock_guard<std::mutex> hold(actionsLock());
    Actions taken;
    taken.swap(actions());
    return taken;
}

inline uint64_t picturesDecoded() {
    VideoDecoder::Status status;
    get_video_decode_handle()->getStatus(&status);
    return status.picturesDecoded;
}

// The test channel's multiplex: MPEG-2 video on PID 600 (its PCR too) and MPEG audio on PID 601,
// made by ffmpeg; true when it was written. With silentSeconds, null packets follow for about that
// long at the stream's rate: a recording of the looping multiplex then stops growing at the
// content's end, whenever a test gets round to stopping it.
inline bool writeTestChannelStream(const std::string& path, unsigned seconds, unsigned silentSeconds = 0) {
    std::string command = "ffmpeg -v error -y -f lavfi -i testsrc=size=720x576:rate=25 -f lavfi -i sine=frequency=1000:sample_rate=48000 "
                          "-t " + std::to_string(seconds) + " -c:v mpeg2video -b:v 1M -c:a mp2 -streamid 0:600 -streamid 1:601 "
                          "-f mpegts '" + path + "'";
    if (system(command.c_str()) != 0) return false;
    if (silentSeconds == 0) return true;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    uint64_t size = static_cast<uint64_t>(in.tellg());
    uint64_t packets = size / 188 * silentSeconds / seconds;
    uint8_t null[188] = {0x47, 0x1F, 0xFF, 0x10};
    std::memset(null + 4, 0xFF, sizeof null - 4);
    std::ofstream out(path, std::ios::binary | std::ios::app);
    for (uint64_t i = 0; i < packets; ++i) out.write(reinterpret_cast<const char*>(null), sizeof null);
    return static_cast<bool>(out);
}

// The headend line of the test channel at 666000 kHz, its stream named file.
inline std::string testChannelHeadend(const std::string& file) {
    return "T 666000 bandwidth=8 constellation=64qam coderate=2/3 guard=1/32 fft=8k file=" + file + "\n";
}

// Terrestrial tuner 0 initialised and opened (the manager's banner kept out of the test's output),
// the test channels in their start state and the recorder as the menu's listener; true when the
// tuner opened.
inline bool startTestChannels() {
    testing::internal::CaptureStdout();
    ZAZ_TunerId id = {0, ZAZ_NETWORK_TERRESTRIAL, 0};
    bool ready = ZAZ_TunerInit(&id) && openTuner(0) != nullptr;
    testing::internal::GetCapturedStdout();
    zaz_test_channels_reset();
    ZAZ_TestMenuListenerPair listener{recordAction, nullptr};
    zaz_test_menu_set_listener(&listener);
    takeActions();
    return ready;
}

}  // namespace testmenutest

#endif

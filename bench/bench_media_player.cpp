// Start-up of the media player: the time from ZAZ_MediaPlayerPlay to event 0 (the first picture
// or sound) for an MP4 file (H.264 and AAC, made by ffmpeg in the build tree) played from a local
// drive, beside the same file served over HTTP by the python web peer on 127.0.0.1, in the same
// run. Each iteration describes and selects the file (not timed), plays it (timed until event 0)
// and stops it.
#include "porting/media/zaz_audio.h"
#include "porting/media/zaz_media_player.h"
#include "porting/media/zaz_video.h"
#include "tests/porting/system/NetworkTestSupport.h"
#include "tests/support/MediaStreams.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

std::mutex g_mutex;
std::condition_variable g_changed;
bool g_started = false;

void onEvent(ZAZ_MediaPlayerPlaybackEvent event, ZAZ_MediaPlayerStreamType, void*, void*) {
    if (event != ZAZ_MP_EVENT_STARTED) return;
    std::lock_guard<std::mutex> lock(g_mutex);
    g_started = true;
    g_changed.notify_all();
}

std::string file() {
    std::string folder = mediatest::madeFolder("make-media-player-test-files.sh", "media-player-files");
    return folder.empty() ? std::string() : folder + "/h264-aac.mp4";
}

ZAZ_MediaPlayerHandle player() {
    static ZAZ_MediaPlayerHandle handle = [] {
        ZAZ_VideoInit(0, 0);
        ZAZ_VideoHandle video = ZAZ_VideoOpen(0, nullptr, nullptr);
        unsigned index = 0;
        ZAZ_AudioInit(&index);
        ZAZ_AudioOpenParams params = {0, 0};
        ZAZ_AudioHandle audio = ZAZ_AudioOpen(&params);
        ZAZ_VideoSelectSource(video, ZAZ_SOURCE_MEDIA_PLAYER);
        ZAZ_AudioSelectSource(audio, ZAZ_SOURCE_MEDIA_PLAYER);
        return ZAZ_MediaPlayerOpen();
    }();
    return handle;
}

void startToFirstOutput(benchmark::State& state, const std::string& name) {
    ZAZ_MediaPlayerHandle p = player();
    for (auto _ : state) {
        if (ZAZ_MediaPlayerGetFileDetails(p, name.c_str(), nullptr, 1) == nullptr) {
            state.SkipWithError("the file cannot be described");
            break;
        }
        ZAZ_MediaPlayerSelectStream(p, name.c_str(), ZAZ_MP_STREAM_VIDEO, nullptr, 0);
        ZAZ_MediaPlayerSelectStream(p, name.c_str(), ZAZ_MP_STREAM_AUDIO, nullptr, 0);
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            g_started = false;
        }
        auto begin = std::chrono::steady_clock::now();
        if (!ZAZ_MediaPlayerPlay(p, onEvent, nullptr, nullptr, 0, nullptr)) {
            state.SkipWithError("play failed");
            break;
        }
        bool started;
        {
            std::unique_lock<std::mutex> lock(g_mutex);
            started = g_changed.wait_for(lock, std::chrono::seconds(10), [] { return g_started; });
        }
        auto end = std::chrono::steady_clock::now();
        ZAZ_MediaPlayerStop(p);
        if (!started) {
            state.SkipWithError("no first output");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
}

void BM_LocalMp4PlayToFirstOutput(benchmark::State& state) {
    std::string name = file();
    if (name.empty()) {
        state.SkipWithError("the test files cannot be made");
        return;
    }
    startToFirstOutput(state, name);
}

void BM_HttpMp4PlayToFirstOutput(benchmark::State& state) {
    std::string name = file();
    if (name.empty()) {
        state.SkipWithError("the test files cannot be made");
        return;
    }
    std::string folder = name.substr(0, name.rfind('/'));
    PeerProcess server;
    if (!server.start("http_peer.py", {"--root", folder, "--log", "/dev/null", "--lifetime", "600"})) {
        state.SkipWithError("the web peer does not start");
        return;
    }
    startToFirstOutput(state, "http://127.0.0.1:" + std::to_string(server.port()) + "/h264-aac.mp4");
    server.stop();
}

}  // namespace

BENCHMARK(BM_LocalMp4PlayToFirstOutput)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_HttpMp4PlayToFirstOutput)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

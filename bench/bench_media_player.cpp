// Start-up of the media player: the time from ZAZ_MediaPlayerPlay to event 0 (the first picture
// or sound) for an MP4 file (H.264 and AAC, made by ffmpeg in the build tree) played from a local
// drive, beside the same file served over HTTP by the python web peer on 127.0.0.1, in the same
// run (bench/BareMediaPlayer.h).
#include "bench/BareMediaPlayer.h"
#include "tests/porting/system/NetworkTestSupport.h"
#include "tests/support/MediaStreams.h"

#include <benchmark/benchmark.h>

namespace {

using baremediaplayer::startToFirstOutput;

std::string file() {
    std::string folder = mediatest::madeFolder("make-media-player-test-files.sh", "media-player-files");
    return folder.empty() ? std::string() : folder + "/h264-aac.mp4";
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

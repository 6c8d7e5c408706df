// The bare media player's start-up shared by the media benchmarks: the porting layer's player on
// the simulated chip (video and audio decoders on its source), and the time from
// ZAZ_MediaPlayerPlay to event 0 (the first picture or sound) of a file or URL. Each iteration
// describes and selects the file (not timed), plays it (timed until event 0) and stops it.
#ifndef BENCH_BAREMEDIAPLAYER_H
#define BENCH_BAREMEDIAPLAYER_H

#include "porting/media/zaz_audio.h"
#include "porting/media/zaz_media_player.h"
#include "porting/media/zaz_video.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

namespace baremediaplayer {


inline std::mutex g_mutex;
inline std::condition_variable g_changed;
inline bool g_started = false;

inline void onEvent(ZAZ_MediaPlayerPlaybackEvent event, ZAZ_MediaPlayerStreamType, void*, void*) {
    if (event != ZAZ_MP_EVENT_STARTED) return;
    std::lock_guard<std::mutex> lock(g_mutex);
    g_started = true;
    g_changed.notify_all();
}

inline ZAZ_MediaPlayerHandle player() {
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

inline void startToFirstOutput(benchmark::State& state, const std::string& name) {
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

}  // namespace baremediaplayer

#endif

// The benchmarks' engine loop: the engine's slices and the screen's pushes on the benchmark's
// thread, as the browser's command thread runs them, until a condition holds.
#ifndef BENCH_ENGINESLICES_H
#define BENCH_ENGINESLICES_H

#include "platform/browser/engine/DavedEngine.h"

#include <chrono>
#include <functional>
#include <thread>

// Slices the engine and pushes the screen until done() (at most 60 s); a 1 ms pause while the
// engine has nothing ready, so that the figures stay near the engine's own.
inline bool sliceEngineUntil(GOGI_Daved* engine, GOGI_Screen* screen, const std::function<bool()>& done) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end) {
        int delay = 0;
        for (int i = 0; i < 99 && delay == 0; ++i) delay = op_run_slice(engine);
        gogi_update_screen(screen);
        if (done()) return true;
        if (delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

#endif

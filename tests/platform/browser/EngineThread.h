// Runs a test's body on the engine's thread: one thread for every test of the program, as the
// browser's command thread is one for the receiver's life (WebKit stays on the thread of the
// first slice); and the engine's slices run there until a condition holds (the benchmarks' loop
// too, with their own pause).
#ifndef TESTS_PLATFORM_BROWSER_ENGINETHREAD_H
#define TESTS_PLATFORM_BROWSER_ENGINETHREAD_H

#include "platform/browser/engine/DavedEngine.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

inline void onOneThread(const std::function<void()>& body) {
    // Never destroyed: the thread waits on them until the program ends.
    struct Queue {
        std::mutex lock;
        std::condition_variable changed;
        std::deque<std::function<void()>> work;
    };
    static Queue* queue = new Queue;
    static std::thread* thread = new std::thread([] {
        for (;;) {
            std::function<void()> next;
            {
                std::unique_lock<std::mutex> hold(queue->lock);
                queue->changed.wait(hold, [] { return !queue->work.empty(); });
                next = std::move(queue->work.front());
                queue->work.pop_front();
            }
            next();
        }
    });
    (void)thread;
    std::promise<void> done;
    {
        std::lock_guard<std::mutex> hold(queue->lock);
        queue->work.push_back([&] {
            body();
            done.set_value();
        });
    }
    queue->changed.notify_all();
    done.get_future().wait();
}

// The pause after a round of slices, from the delay the engine last gave (0: work is ready).
using SlicePause = std::chrono::milliseconds (*)(int delay);

// The tests' pause: at least 1 ms, the engine's own delay up to 20 ms.
inline std::chrono::milliseconds patientPause(int delay) { return std::chrono::milliseconds(delay < 2 ? 1 : std::min(delay, 20)); }

// The benchmarks' pause: 1 ms only while the engine has nothing ready, none while it has work,
// so that their figures stay near the engine's own.
inline std::chrono::milliseconds eagerPause(int delay) { return std::chrono::milliseconds(delay > 0 ? 1 : 0); }

// Slices and pushes the screen until done() (bounded generously: a minute).
inline bool runUntil(GOGI_Daved* engine, GOGI_Screen* screen, const std::function<bool()>& done, SlicePause pause = patientPause) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end) {
        int delay = 0;
        for (int i = 0; i < 99 && delay == 0; ++i) delay = op_run_slice(engine);
        gogi_update_screen(screen);
        if (done()) return true;
        std::chrono::milliseconds wait = pause(delay);
        if (wait.count() > 0) std::this_thread::sleep_for(wait);
    }
    return false;
}

#endif

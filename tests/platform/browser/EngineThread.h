// Runs a test's body on the engine's thread: one thread for every test of the program, as the
// browser's command thread is one for the receiver's life (WebKit stays on the thread of the
// first slice).
#ifndef TESTS_PLATFORM_BROWSER_ENGINETHREAD_H
#define TESTS_PLATFORM_BROWSER_ENGINETHREAD_H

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

#endif

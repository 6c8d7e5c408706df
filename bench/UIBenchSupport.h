// What the UI benchmarks share: queueing a backlog of messages behind the UI thread.
#ifndef BENCH_UIBENCHSUPPORT_H
#define BENCH_UIBENCHSUPPORT_H

#include "ui_framework_src/UIApp.h"
#include "ui_framework_src/UIFramework.h"
#include "utilities/AnyCommandThread.h"
#include "utilities/FunctionCommand.h"

#include <functional>
#include <future>

namespace uibench {

// Holds the UI thread in a command while post queues the backlog, then lets it go: what the
// round measures next meets the backlog queued ahead of it.
inline void queueBehindHeldUIThread(UIApp& app, const std::function<void()>& post) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> entered;
    app.framework().commandThread()->enqueueCommand(new FunctionCommand([&entered, released] {
        entered.set_value();
        released.wait();
    }));
    entered.get_future().wait();
    post();
    release.set_value();
}

}  // namespace uibench

#endif

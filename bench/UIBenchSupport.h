// What the UI benchmarks share: queueing a backlog of messages behind the UI thread, and the
// plain full-screen fill the screen benchmarks measure beside their own frames.
#ifndef BENCH_UIBENCHSUPPORT_H
#define BENCH_UIBENCHSUPPORT_H

#include "ui_framework_src/UIApp.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UISurface.h"
#include "ui_framework_src/UIWindow.h"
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

// On the UI thread: the window made over the whole 1280 x 720 screen with one surface filled with
// the colour, the frame rendered, the window destroyed again; the baseline of the screen benchmarks.
inline void plainFillFrame(UIFramework& ui, UIWindow& window, const IVRAColour& colour) {
    window.setWindowRect(IVRARect(0, 0, 1280, 720));
    UISurface* surface = window.createSurface(IVRARect(0, 0, 1280, 720), true, false);
    window.create();
    surface->drawRectangle(0, colour, IVRAColour(), IVRARect(0, 0, 1280, 720), nullptr);
    ui.updateDisplay();
    window.destroy();
}

}  // namespace uibench

#endif

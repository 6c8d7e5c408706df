// A modal run on the application screen's UI thread, as the receiver runs its dialogs and menus:
// body (a doModal, doMenu or a function that runs one) starts on the UI thread, the run is open
// once running() holds on that thread, keys go to the UI queue as the remote's do, and the result
// comes back when body returns. A run still open at the end is stopped (by default with "exit").
// appSawKey tells whether a key reached the application below (a relayed key).
#ifndef TESTS_APP_APPMODALRUN_H
#define TESTS_APP_APPMODALRUN_H

#include "tests/app/AppScreenRun.h"
#include "tests/support/WaitFor.h"
#include "tests/ui_framework_src/UIFrameworkTestSupport.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIRemoteKeyPressMessage.h"

#include <chrono>
#include <functional>
#include <future>

namespace appscreen {

struct AppModalRun {
    AppModalRun(AppScreenRun& run, std::function<int()> body, std::function<bool()> running) : run(run) {
        result = std::async(std::launch::async, [this, body] {
            int r = -100;
            this->run.screen.app->onUIThread([&] { r = body(); });
            return r;
        });
        // A body that ends at once (nothing shown) ends the wait too, unopened.
        opened = testsupport::waitFor([this, running] {
            if (ended()) return true;
            bool up = false;
            this->run.run([&] { up = running(); });
            return up;
        }) && !ended();
    }
    ~AppModalRun() {
        if (!ended()) {
            if (stop) {
                run.run(stop);
            } else {
                key(ZAZ_KEY_EXIT);
            }
            result.wait();
        }
    }
    void key(int k) { run.ui().postMessage(new UIRemoteKeyPressMessage(ZAZ_keypressId(k), &answers), true); }
    // Waits until the UI thread handled everything posted so far.
    void settle() { run.run([] {}); }
    bool ended() const { return !result.valid() || result.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; }
    // The result; -100 when the run did not end within the long wait.
    int end() {
        if (result.wait_for(std::chrono::milliseconds(uiframeworktestsupport::kLongWaitMs)) != std::future_status::ready) return -100;
        return result.get();
    }

    // Once the keys before it have been handled.
    bool appSawKey(int k) {
        settle();
        for (auto& seen : run.screen.app->seenOfType(UIKeyPressMessage::MessageType)) {
            if (seen.second == k) return true;
        }
        return false;
    }

    AppScreenRun& run;
    std::future<int> result;
    uiframeworktestsupport::CountingKeyResult answers;
    bool opened = false;
    // Run on the UI thread to end a run still open at the end; empty: the "exit" key.
    std::function<void()> stop;
};

}  // namespace appscreen

#endif

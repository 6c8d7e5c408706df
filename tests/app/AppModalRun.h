// A dialog's modal loop run on the UI thread of an AppScreenRun, started from the test thread:
// keys go in at the simulated remote, end() waits (generously) for the loop's result, and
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
    // body runs the loop and gives its result; running tells (on the UI thread) that it runs.
    AppModalRun(AppScreenRun& screen, std::function<int()> body, std::function<bool()> running) : run(screen) {
        result = std::async(std::launch::async, [this, body] {
            int r = -100;
            run.screen.app->onUIThread([&] { r = body(); });
            return r;
        });
        opened = testsupport::waitFor([this, running] {
            bool on = false;
            run.run([&] { on = running(); });
            return on;
        });
    }
    void key(int k) { run.ui().postMessage(new UIRemoteKeyPressMessage(ZAZ_keypressId(k), &answers), true); }
    bool ended() { return result.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; }
    // The result, -100 when the loop did not end.
    int end() {
        if (result.wait_for(std::chrono::milliseconds(uiframeworktestsupport::kLongWaitMs)) != std::future_status::ready) return -100;
        return result.get();
    }
    // Once the keys before it have been handled.
    bool appSawKey(int k) {
        run.run([] {});
        for (auto& seen : run.screen.app->seenOfType(UIKeyPressMessage::MessageType)) {
            if (seen.second == k) return true;
        }
        return false;
    }
    AppScreenRun& run;
    std::future<int> result;
    uiframeworktestsupport::CountingKeyResult answers;
    bool opened = false;
};

}  // namespace appscreen

#endif

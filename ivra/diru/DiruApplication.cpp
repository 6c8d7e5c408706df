// The application state rows and the web browser launch.
#include "ivra/diru/AnyDiruSetTop.h"
#include "ivra/diru/DiruApplications.h"
#include "slx/acquisition/MhegApplicationLaunchedMessage.h"
#include "slx/selection/MhegApplicationIsInterruptibleAfterServiceChangeMessage.h"
#include "slx/selection/MhegInterruptionStatusMessage.h"
#include "utilities/QuoltTracer.h"

#include <new>

static QuoltTracer s_tracer("slx/diru_web_browser", false);

namespace {

// Posts the message to the control task, which then owns it; otherwise it is deleted here.
bool diru_application_helper(AnyMessage* message) {
    // The callers allocate with nothrow new, so a failed allocation arrives as null and is
    // reported like a refused post.
    if (message == nullptr) return false;
    AnyDiruSetTop* setTop = DIRU_SetTop();
    // A missing set-top, a missing control task and a refused post all fall through to the delete,
    // so the message is not leaked on any of them.
    if (setTop != nullptr && setTop->hasControlTask() && setTop->postMessage(message)) return true;
    delete message;
    return false;
}

}  // namespace

bool DIRU_ApplicationIsInterruptible(int state) {
    // Only 1 counts as interruptible: states 0, 2 and -1 all post false.
    return diru_application_helper(new (std::nothrow) MhegInterruptionStatusMessage(state == 1));
}

bool DIRU_ApplicationLaunched() {
    if (!diru_application_helper(new (std::nothrow) MhegApplicationLaunchedMessage)) return false;
    // Sent only once the launch message has been taken. Its own result is ignored, so the launch
    // still answers true when this second post is refused.
    diru_application_helper(new (std::nothrow) MhegInterruptionStatusMessage(true));
    return true;
}

bool DIRU_ApplicationIsInterruptibleAfterServiceChange(int flag) {
    // Any non-zero flag posts true here, so 2 means true, unlike the state in
    // DIRU_ApplicationIsInterruptible.
    return diru_application_helper(new (std::nothrow) MhegApplicationIsInterruptibleAfterServiceChangeMessage(flag != 0));
}

bool DIRU_WebBrowserLaunch(const char* url) {
    AnyDiruSetTop* setTop = DIRU_SetTop();
    // The tests run left to right, so the blocking request is made only when a set-top with a
    // control task is present.
    return setTop != nullptr && setTop->hasControlTask() && setTop->webBrowserLaunch(url) != 0;
}

bool DIRU_WebBrowserSupport(const char* url) {
    AnyDiruSetTop* setTop = DIRU_SetTop();
    return setTop != nullptr && setTop->hasControlTask() && setTop->webBrowserSupport(url) != 0;
}

bool DIRU_WebBrowserConnectedTVExtensionSupported(int extension) { return extension == 0; }

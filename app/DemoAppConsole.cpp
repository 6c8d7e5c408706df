#include "app/DemoAppConsole.h"

#include "app/DialogNavigationMessage.h"
#include "ui_framework_src/UIFramework.h"
#include "utilities/QuoltTracer.h"
#include "utilities/os/zidad_debug.h"

#include <climits>
#include <cstdio>
#include <mutex>

namespace {

// The framework of the application the command posts to; null while there is none. The command
// is registered once for the process and outlives the application.
std::mutex s_lock;
UIFramework* s_framework = nullptr;
bool s_registered = false;

QuoltTracer s_tracer("app/democonsole", false);

void say(const char* text) { trace_output(&s_tracer, 0, 0, 0, trace_string("#*%s", text)); }

void navigateCommand(void* argument) {
    const int code = argument != nullptr ? *static_cast<int*>(argument) : -1;
    char line[96];
    if (code < 0) {
        say("NAVIGATE: the code is a number from 0\n");
        return;
    }
    std::lock_guard<std::mutex> hold(s_lock);
    if (s_framework == nullptr) {
        say("NAVIGATE: no application\n");
        return;
    }
    s_framework->postMessage(new DialogNavigationMessage(code), false);
    std::snprintf(line, sizeof line, "NAVIGATE: code %d posted\n", code);
    say(line);
}

}  // namespace

DemoAppConsole::DemoAppConsole(UIFramework& framework) {
    std::lock_guard<std::mutex> hold(s_lock);
    s_framework = &framework;
    if (!s_registered) {
        s_registered = ZIDAD_RegisterCommand("NAVIGATE", "Open the menu application's screen of a navigation code (NAVIGATE code)", navigateCommand,
                                             ZIDAD_DEBUG_PARAM_INT);
    }
}

DemoAppConsole::~DemoAppConsole() {
    std::lock_guard<std::mutex> hold(s_lock);
    s_framework = nullptr;
}

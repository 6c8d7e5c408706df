#include "diagnostics/WebBrowserCommand.h"

#include "diagnostics/ConsoleCommand.h"
#include "hbb/AnyWebBrowser.h"
#include "hbb/RunningWebBrowser.h"
#include "utilities/QuoltTracer.h"

#include <sstream>

namespace {

QuoltTracer s_tracer("slx/testtool", false);

void say(const std::string& text) { trace_output(&s_tracer, 0, 0, 0, trace_string("#*%s\n", text.c_str())); }

void browserHandler(void* argument) { testtool::webBrowserCommand(argument ? static_cast<const char*>(argument) : ""); }

const ConsoleCommand kBrowserCommands[] = {
    {"browser", ZIDAD_DEBUG_PARAM_STRING, "web browser (browser url <address> | browser terminate | browser state)",
     browserHandler},
};

}  // namespace

bool registerWebBrowserCommand() { return registerConsoleCommands(kBrowserCommands); }

namespace testtool {

void webBrowserCommand(const std::string& arguments) {
    std::istringstream in(arguments);
    std::string verb, address;
    in >> verb >> address;
    AnyWebBrowser* browser = runningWebBrowser();
    if (!browser) {
        say("browser: not running");
        return;
    }
    if (verb == "url" && !address.empty()) {
        say(std::string("browser url: ") + (browser->setUrl(address.c_str()) ? "opening " + address : "refused"));
    } else if (verb == "terminate") {
        say(std::string("browser terminate: ") + (browser->terminateCurrentApplication() ? "done" : "refused"));
    } else if (verb == "state") {
        say(std::string("browser state: ") + (browser->isAnyAppRunning() ? "running" : "no application"));
    } else {
        say("browser: url <address> | terminate | state");
    }
}

}  // namespace testtool

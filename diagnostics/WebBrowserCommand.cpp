#include "diagnostics/WebBrowserCommand.h"

#include "daved/BrowserCommand.h"
#include "daved/DavedMessageProcessor.h"
#include "diagnostics/ConsoleCommand.h"
#include "hbb/AnyWebBrowser.h"
#include "hbb/RunningWebBrowser.h"
#include "utilities/QuoltTracer.h"

#include <cstdlib>
#include <sstream>

namespace {

QuoltTracer s_tracer("slx/testtool", false);

void say(const std::string& text) { trace_output(&s_tracer, 0, 0, 0, trace_string("#*%s\n", text.c_str())); }

void browserHandler(void* argument) { testtool::webBrowserCommand(argument ? static_cast<const char*>(argument) : ""); }

const ConsoleCommand kBrowserCommands[] = {
    {"browser", ZIDAD_DEBUG_PARAM_STRING, "web browser (browser url <address> | browser terminate | browser state | browser hold <ms> | browser script <javascript>)",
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
        std::string state = std::string("browser state: ") + (browser->isAnyAppRunning() ? "running" : "no application");
        if (DavedMessageProcessor* processor = DavedMessageProcessor::existingInstance()) {
            unsigned pushes = 0;
            GOGI_Rect flushed;
            processor->takeFlushedArea(pushes, flushed);
            state += "; screen pushes " + std::to_string(pushes) + "; flushed " + std::to_string(flushed.x) + "," +
                     std::to_string(flushed.y) + "," + std::to_string(flushed.width) + "," + std::to_string(flushed.height);
        }
        say(state);
    } else if (verb == "hold" && !address.empty()) {
        // Keeps the browser's command thread busy (a test of the remote's wait for the browser).
        DavedMessageProcessor* processor = DavedMessageProcessor::existingInstance();
        unsigned ms = unsigned(std::strtoul(address.c_str(), nullptr, 10));
        say(std::string("browser hold: ") + (processor && ms <= 10000 && processor->holdCommandThread(ms) ? "holding" : "refused"));
    } else if (verb == "script" && !address.empty()) {
        // Runs the rest of the line in the application's page (what it logs comes out as
        // "platform/browser/console: window N: ...").
        DavedMessageProcessor* processor = DavedMessageProcessor::existingInstance();
        std::string script = arguments.substr(arguments.find("script") + 6);
        script.erase(0, script.find_first_not_of(' '));
        const bool queued = processor && browser->isAnyAppRunning() &&
                            processor->sendCommand(new executeCustomScriptCommand(*processor, quolt::String(script.c_str())));
        say(std::string("browser script: ") + (queued ? "running" : "refused"));
    } else {
        say("browser: url <address> | terminate | state | hold <ms> | script <javascript>");
    }
}

}  // namespace testtool

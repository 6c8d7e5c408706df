#include "diagnostics/MhegCommand.h"

#include "mheg/engine/KeypressProcessor.h"
#include "mheg/engine/MHEGProfileManager.h"
#include "mheg/engine/MhegEngineTask.h"
#include "mheg/engine/MhegEventLoop.h"
#include "utilities/QuoltTracer.h"

#include <sstream>

namespace {

QuoltTracer s_tracer("slx/testtool", false);

void say(const std::string& text) { trace_output(&s_tracer, 0, 0, 0, trace_string("#*%s\n", text.c_str())); }

}  // namespace

namespace testtool {

std::string mhegStateLine() {
    int profile = MHEGProfileManager::getProfileType();
    MhegPresentationState& presentation = mheg::presentation();
    std::ostringstream line;
    line << "MHEG state: state " << getEngineState() << " tasks " << mhegTaskCounter() << " profile " << profile << ' '
         << MHEGProfileManager::getProfileName(profile) << " application " << (presentation.application.load() ? "running" : "none")
         << " scene " << (presentation.scene.load() ? "running" : "none") << " register " << KeypressProcessor::hostInputRegister()
         << " saved " << mheg::savedInputRegister() << " transition " << mheg::transitionDepth() << " async " << mheg::asyncDepth()
         << " overflow " << mheg::overflowDepth();
    return line.str();
}

void mhegCommand(const std::string& arguments) {
    std::istringstream in(arguments);
    std::string verb;
    in >> verb;
    if (verb == "state") {
        say(mhegStateLine());
        return;
    }
    say("MHEG: usage MHEG state");
}

}  // namespace testtool

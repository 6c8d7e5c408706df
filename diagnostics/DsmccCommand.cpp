#include "diagnostics/DsmccCommand.h"

#include "diagnostics/ConsoleCommand.h"
#include "slx/dsmcc/CarouselTreeDump.h"
#include "slx/dsmcc/QuoltDsmcc.h"
#include "utilities/QuoltTracer.h"
#include "utilities/os/quolt_root.h"

#include <cstdlib>
#include <sstream>
#include <vector>

namespace {

QuoltTracer s_tracer("slx/testtool", false);

// Each batch of a level of the tree waits this long at most for its modules (a few loops of a carousel):
// an object whose module does not complete meanwhile is left out.
const unsigned kDefaultWaitSeconds = 10;

void say(const std::string& text) { trace_output(&s_tracer, 0, 0, 0, trace_string("#*%s\n", text.c_str())); }

void dsmccHandler(void* argument) { testtool::dsmccCommand(argument ? static_cast<const char*>(argument) : ""); }

const ConsoleCommand kDsmccCommands[] = {
    {"DSMCC", ZIDAD_DEBUG_PARAM_STRING, "DSM-CC carousel (DSMCC ls <path> | DSMCC dump [seconds])", dsmccHandler},
};

}  // namespace

bool registerDsmccCommand() { return registerConsoleCommands(kDsmccCommands); }

namespace testtool {

void dsmccCommand(const std::string& arguments) {
    std::istringstream in(arguments);
    std::string verb, path;
    in >> verb >> path;
    unsigned waitSeconds = kDefaultWaitSeconds;
    if (verb == "dump" && !path.empty()) waitSeconds = unsigned(std::strtoul(path.c_str(), nullptr, 10));
    QuoltDsmcc* engine = QuoltDsmcc::instance();
    if (!engine) {
        say("DSMCC: no engine");
        return;
    }
    CarouselTreeDump dump(*engine, waitSeconds * 1000);
    if (verb == "ls") {
        if (path.empty()) path = "/";
        std::vector<std::string> names;
        if (!dump.list(path, names)) {
            say("DSMCC ls " + path + ": not a readable directory");
            return;
        }
        for (const std::string& name : names) say("DSMCC ls " + path + ": " + CarouselTreeDump::escapeName(name));
        say("DSMCC ls " + path + ": " + std::to_string(names.size()) + " entries");
    } else if (verb == "dump") {
        std::string folder = quoltRootPath("/dsmcc");
        CarouselTreeDump::Counts counts;
        if (!dump.dump("/", folder, counts)) {
            say("DSMCC dump: no carousel");
            return;
        }
        say("DSMCC dump: " + std::to_string(counts.directories) + " directories, " + std::to_string(counts.files) +
            " files, " + std::to_string(counts.bytes) + " bytes, " + std::to_string(counts.failed) + " failed, " +
            std::to_string(counts.others) + " other objects into " + folder);
    } else {
        say("DSMCC: usage DSMCC ls <path> | DSMCC dump");
    }
}

}  // namespace testtool

#include "diagnostics/HbbTvCommand.h"

#include "ait_hub/AitHub.h"
#include "ait_hub/ApplicationParser.h"
#include "diagnostics/ConsoleCommand.h"
#include "platform/browser/hbbtv/DavedHbbTv.h"
#include "utilities/QuoltTracer.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

QuoltTracer s_tracer("slx/testtool", false);

std::atomic<HbbTvChannelSelector> g_selector{nullptr};

void say(const std::string& text) { trace_output(&s_tracer, 0, 0, 0, trace_string("#*%s\n", text.c_str())); }

void hbbTvHandler(void* argument) { testtool::hbbTvCommand(argument ? static_cast<const char*>(argument) : ""); }

const ConsoleCommand kHbbTvCommands[] = {
    {"hbbtv", ZIDAD_DEBUG_PARAM_STRING, "HbbTV (hbbtv ait | hbbtv apps | hbbtv select <method> [ccid] | hbbtv sections)", hbbTvHandler},
};

std::string hex(unsigned value, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", width, value);
    return text;
}

std::string bytes(const UString& text) { return text.charArray() ? std::string(text.charArray(), text.byteLength()) : ""; }

const char* controlCodeName(unsigned code) {
    static const char* const names[] = {"0", "AUTOSTART", "PRESENT", "DESTROY", "KILL", "PREFETCH", "REMOTE", "DISABLED"};
    return code < 8 ? names[code] : "OTHER";
}

void listAit(AitHub* hub, void*) {
    if (!hub) {
        say("hbbtv ait: no AIT hub");
        return;
    }
    CountedPointerOfAitSubtable table = hub->currentSubtable();
    if (hub->aitPid() == ait::kNoPid || table.isNull()) {
        say("hbbtv ait: no AIT");
        return;
    }
    say("hbbtv ait: PID " + hex(hub->aitPid(), 4) + " version " + std::to_string(table->version()) +
        (table->isComplete() ? " complete, " : " incomplete, ") + std::to_string(table->applicationCount()) +
        " applications");
    for (ApplicationIterator it = table->begin(), end = table->end(); it != end; ++it) {
        ApplicationParser app = *it;
        std::string line = "hbbtv ait: org " + hex(app.organisationID(), 0) + " app " + hex(app.applicationID(), 4) + " " +
                           controlCodeName(app.controlCode());
        VectorOfTransportProtocol protocols;
        app.getTransportProtocols(protocols);
        for (const TransportProtocol& p : protocols) {
            if (p.protocolId == ait::kProtocolObjectCarousel)
                line += " carousel component " + hex(p.componentTag, 2);
            else if (p.protocolId == ait::kProtocolHttp)
                line += " HTTP " + bytes(p.urlBase);
            else
                line += " protocol " + std::to_string(p.protocolId);
        }
        UString location;
        if (app.getApplicationLocation(location)) line += " location \"" + bytes(location) + "\"";
        say(line);
    }
}

void countSectionBuffers(AitHub* hub, void*) {
    say(hub ? "hbbtv sections: " + std::to_string(hub->sectionManager().buffersInUse()) + " buffers in use"
            : "hbbtv sections: no AIT hub");
}

}  // namespace

bool registerHbbTvCommand() { return registerConsoleCommands(kHbbTvCommands); }

void setHbbTvChannelSelector(HbbTvChannelSelector selector) { g_selector = selector; }

namespace testtool {

void hbbTvCommand(const std::string& arguments) {
    std::istringstream in(arguments);
    std::string verb, method, channel;
    in >> verb >> method >> channel;
    if (verb == "ait") {
        AitHub::withRunningHub(listAit, nullptr);
    } else if (verb == "sections") {
        AitHub::withRunningHub(countSectionBuffers, nullptr);
    } else if (verb == "apps") {
        char line[512];
        daved_hbbtv_describe_application(line, sizeof line);
        say(std::string("hbbtv apps: ") + line);
    } else if (verb == "select" && !method.empty()) {
        HbbTvChannelSelector selector = g_selector;
        if (!selector) {
            say("hbbtv select: not available");
            return;
        }
        int result = selector(std::atoi(method.c_str()), channel.empty() ? -1 : std::atoi(channel.c_str()));
        say("hbbtv select: " + std::to_string(result));
    } else {
        say("hbbtv: usage hbbtv ait | hbbtv apps | hbbtv select <method> [ccid] | hbbtv sections");
    }
}

}  // namespace testtool

#include "diagnostics/DlnaCommand.h"

#include "diagnostics/ConsoleCommand.h"
#include "diagnostics/TestToolOutput.h"
#include "ivra/AnyDlnaStack.h"
#include "ivra/IVRAControlTask.h"
#include "utilities/QuoltTracer.h"

#include <cstdlib>
#include <mutex>
#include <sstream>

namespace {

QuoltTracer s_tracer("slx/testtool", false);

void line(const std::string& text) { trace_output(&s_tracer, 0, 0, 0, trace_string("#*%s\n", text.c_str())); }

// The last listings the numbers of the command refer to (the console's thread only).
std::mutex s_lock;
VectorOfIVRADlnaDevicePtr s_servers;
VectorOfIVRADlnaDevicePtr s_renderers;
VectorOfIVRADlnaMediaObjectPtr s_objects;

template <typename T>
bool pick(const std::vector<T>& list, const std::string& word, T& out) {
    char* end = nullptr;
    long index = std::strtol(word.c_str(), &end, 10);
    if (word.empty() || *end != '\0' || index < 0 || static_cast<size_t>(index) >= list.size()) return false;
    out = list[static_cast<size_t>(index)];
    return true;
}

void listDevices(const char* kind, const VectorOfIVRADlnaDevicePtr& devices) {
    line(std::string("DLNA ") + kind + ": " + std::to_string(devices.size()));
    for (size_t i = 0; i < devices.size(); ++i) line("DLNA " + std::to_string(i) + " " + devices[i]->getName().charArray());
}

void listObjects() {
    line("DLNA objects: " + std::to_string(s_objects.size()));
    for (size_t i = 0; i < s_objects.size(); ++i) {
        const IVRADlnaMediaObjectPtr& o = s_objects[i];
        const char* kind = o->isDirectory() ? "folder" : o->isVideo() ? "video" : o->isAudio() ? "audio" : o->isImage() ? "picture" : "item";
        line("DLNA " + std::to_string(i) + " " + kind + " " + o->getName().charArray());
    }
}

void dlnaHandler(void* argument) {
    IVRAControlTask* task = testtool::controlTask();
    testtool::dlnaCommand(task != nullptr ? task->getDlnaInterface() : nullptr, argument ? static_cast<const char*>(argument) : "");
}

const ConsoleCommand kDlnaCommands[] = {
    {"DLNA", ZIDAD_DEBUG_PARAM_STRING,
     "DLNA (DLNA servers|renderers|browse <n> [object]|url <object>|follow <renderer> <object> [seconds]|server start|stop)", dlnaHandler},
};

}  // namespace

bool registerDlnaCommand() { return registerConsoleCommands(kDlnaCommands); }

namespace testtool {

void dlnaCommand(AnyDlnaStack* stack, const std::string& arguments) {
    std::istringstream in(arguments);
    std::string verb, first, second, third;
    in >> verb >> first >> second >> third;
    if (stack == nullptr) {
        line("DLNA: no stack");
        return;
    }
    std::lock_guard<std::mutex> hold(s_lock);
    if (verb == "servers") {
        stack->getMediaServers(s_servers);
        listDevices("servers", s_servers);
    } else if (verb == "renderers") {
        stack->getMediaRenderers(s_renderers);
        listDevices("renderers", s_renderers);
    } else if (verb == "browse") {
        IVRADlnaDevicePtr server;
        IVRADlnaMediaObjectPtr folder;
        VectorOfIVRADlnaMediaObjectPtr found;
        bool ok;
        if (!second.empty()) {
            ok = pick(s_objects, second, folder) && folder->browseDirectorySync(found);
        } else {
            ok = pick(s_servers, first, server) && server->browseRootDirectorySync(found);
        }
        if (!ok) {
            line("DLNA browse failed");
            return;
        }
        s_objects.swap(found);
        listObjects();
    } else if (verb == "url") {
        IVRADlnaMediaObjectPtr object;
        UString url, protocolInfo;
        if (!pick(s_objects, first, object) || !stack->getMediaPlaybackUrl(object, url, protocolInfo, 0)) {
            line("DLNA url: none");
            return;
        }
        line(std::string("DLNA url ") + url.charArray() + " " + protocolInfo.charArray());
    } else if (verb == "follow") {
        IVRADlnaDevicePtr renderer;
        if (!pick(s_renderers, first, renderer)) {
            VectorOfIVRADlnaDevicePtr all;
            stack->getMediaRenderers(all);
            for (const IVRADlnaDevicePtr& r : all)
                if (std::string(r->getName().charArray()).rfind(first, 0) == 0) renderer = r;
        }
        IVRADlnaMediaObjectPtr object;
        if (renderer.isNull() || !pick(s_objects, second, object)) {
            line("DLNA follow: no such renderer or object");
            return;
        }
        int seconds = third.empty() ? 0 : std::atoi(third.c_str());
        line(std::string("DLNA follow ") + (stack->startPlay(renderer, object, seconds) ? "started" : "failed"));
    } else if (verb == "server" && first == "start") {
        IVRADlnaDeviceIdentification id;
        id.friendlyName = UString("Radovara+RE DUD") + stack->generateDefaultDeviceName("0123456789", 5);
        id.manufacturer = "Quolt";
        id.modelName = "Quolt DMR";
        line(std::string("DLNA server ") + (stack->startServer(id) ? "started" : "not started"));
    } else if (verb == "stop" || (verb == "server" && first == "stop")) {
        stack->stopServer();
        line("DLNA server stopped");
    } else {
        line("DLNA: servers|renderers|browse <n> [object]|url <object>|follow <renderer> <object> [seconds]|server start|stop");
    }
}

}  // namespace testtool

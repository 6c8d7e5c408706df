/*
 * Creates the process's single root object and deletes it again on request. Both ways of starting
 * meet in one helper and differ in whether the caller supplies the user object. The test tool and
 * the plug-ins are kept process-wide and read only while a start runs, so one registered later
 * does not reach a root object that already exists.
 */
#include "ivra/Startup.h"

#include "ivra/StandardSettop.h"
#include "ivra/StartupLog.h"
#include "porting/system/zaz_profile_data.h"
#include "utilities/QuoltTracer.h"

#include <atomic>
#include <vector>

int global_kalvixer_port = 12345;

namespace {

const char kModule[] = "slx/startup";
QuoltTracer s_tracer(kModule, false);

// Written once, before the root object's initialise runs; read by any thread.
std::atomic<StandardSettop*> s_setTop(nullptr);
std::atomic<AnyTestTool*> s_testTool(nullptr);
// Registered by the program's main thread before start-up.
std::vector<AnySettopPlugin*> s_plugins;

int start(SolvaneUser* user, bool supplied) {
    if (s_setTop.load() != nullptr) return 0;
    StandardSettop* setTop = new StandardSettop;
    // Published before initialise, so code running during start-up can already find the root
    // object through solvaneGetGlobalSetTop. It stays published when initialise returns false, so
    // another start returns 0 until solvaneStop has deleted it.
    s_setTop.store(setTop);
    setTop->setTestTool(s_testTool.load());
    for (AnySettopPlugin* plugin : s_plugins) setTop->registerPlugin(*plugin);
    bool started = supplied ? setTop->initialise(user) : setTop->initialise();
    StartupLog::note(kModule, started ? "start-up complete" : "start-up stopped");
    return started ? 1 : 0;
}

}  // namespace

void preemptiveNetworkInit() {}

void preemptiveNetworkTerminate() {}

int profileManagerStart() { return zaz_AttachStartupProfiles() ? 1 : 0; }

int solvaneStart() {
    preemptiveNetworkInit();
    return start(nullptr, false);
}

int solvaneStartLibraryMode(SolvaneUser* user) {
    // A null user is turned away before any root object is created, so a later start is still
    // possible.
    if (user == nullptr) return 0;
    return start(user, true);
}

void solvaneSetTestTool(AnyTestTool* tool) { s_testTool.store(tool); }

void solvaneRegisterPlugin(AnySettopPlugin& plugin) { s_plugins.push_back(&plugin); }

namespace {
std::atomic<AnyMediaObjectFactory*> s_mediaFactory{nullptr};
}  // namespace

void solvaneRegisterMediaObjectFactory(AnyMediaObjectFactory* factory) { s_mediaFactory.store(factory); }

AnyMediaObjectFactory* solvaneMediaObjectFactory() { return s_mediaFactory.load(); }

void solvaneStop() {
    preemptiveNetworkTerminate();
    StandardSettop* setTop = s_setTop.load();
    if (setTop == nullptr) return;
    setTop->exitApplication();
    delete setTop;
    s_setTop.store(nullptr);
}

StandardSettop* solvaneGetGlobalSetTop() { return s_setTop.load(); }

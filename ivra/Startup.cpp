#include "ivra/Startup.h"

#include "ivra/StandardSettop.h"
#include "ivra/StartupLog.h"
#include "porting/system/zaz_profile_data.h"
#include "utilities/QuoltTracer.h"

#include <atomic>

int global_kalvixer_port = 12345;

namespace {

const char kModule[] = "slx/startup";
QuoltTracer s_tracer(kModule, false);

// Written once, before the root object's initialise runs; read by any thread.
std::atomic<StandardSettop*> s_setTop(nullptr);

int start(SolvaneUser* user, bool supplied) {
    if (s_setTop.load() != nullptr) return 0;
    StandardSettop* setTop = new StandardSettop;
    s_setTop.store(setTop);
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
    if (user == nullptr) return 0;
    return start(user, true);
}

void solvaneStop() {
    preemptiveNetworkTerminate();
    StandardSettop* setTop = s_setTop.load();
    if (setTop == nullptr) return;
    setTop->exitApplication();
    delete setTop;
    s_setTop.store(nullptr);
}

StandardSettop* solvaneGetGlobalSetTop() { return s_setTop.load(); }

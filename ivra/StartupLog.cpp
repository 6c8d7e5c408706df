/*
 * Writes start-up's lines to the debug output and keeps two process-wide lists, the absent names
 * and the termination steps. One mutex guards both lists, and readers are given copies, so no
 * caller holds a reference into a list that another thread may change.
 */
#include "ivra/StartupLog.h"

#include "utilities/os/zidad_debug.h"

#include <algorithm>
#include <mutex>

namespace {

std::mutex& namesLock() {
    // Function-local statics are built on first use, so logging works even from the constructor of
    // another file's static object.
    static std::mutex lock;
    return lock;
}

std::vector<std::string>& names() {
    static std::vector<std::string> kept;
    return kept;
}

std::vector<std::string>& terminations() {
    static std::vector<std::string> kept;
    return kept;
}

}  // namespace

// Only `what` is compared: the same name with another module or subsystem prints nothing. The
// inner braces release the lock before the line is printed.
void StartupLog::absent(const char* module, const char* what, const char* subsystem) {
    {
        std::lock_guard<std::mutex> guard(namesLock());
        std::vector<std::string>& kept = names();
        if (std::find(kept.begin(), kept.end(), what) != kept.end()) return;
        kept.push_back(what);
    }
    ZIDAD_DebugPrintf("%s: absent: %s (%s)\n", module, what, subsystem);
}

void StartupLog::stop(const char* module, const char* reason) { ZIDAD_DebugPrintf("%s: start-up stops: %s\n", module, reason); }

void StartupLog::note(const char* module, const char* text) { ZIDAD_DebugPrintf("%s: %s\n", module, text); }

bool StartupLog::wasNamedAbsent(const char* what) {
    std::lock_guard<std::mutex> guard(namesLock());
    const std::vector<std::string>& kept = names();
    return std::find(kept.begin(), kept.end(), what) != kept.end();
}

std::vector<std::string> StartupLog::absentNames() {
    std::lock_guard<std::mutex> guard(namesLock());
    return names();
}

void StartupLog::terminated(const char* what) {
    std::lock_guard<std::mutex> guard(namesLock());
    terminations().push_back(what);
}

std::vector<std::string> StartupLog::terminationSteps() {
    std::lock_guard<std::mutex> guard(namesLock());
    return terminations();
}

void StartupLog::forgetAbsentNames() {
    std::lock_guard<std::mutex> guard(namesLock());
    names().clear();
}

void StartupLog::clearTerminationSteps() {
    std::lock_guard<std::mutex> guard(namesLock());
    terminations().clear();
}

// StartupLog: the lines start-up writes about itself. Start-up creates only what this build
// contains: a neighbour whose subsystem is not built is named once, as absent, and its step goes
// on; a built object that fails at a step that stops start-up is named as the stop.
//
//     slx/standardsettop: absent: TimeKeeper (SI acquisition)
//     slx/standardsettop: start-up stops: the number of tuners is 3
//
// The names are kept for the rest of the process, so tests and the console can ask what was
// absent.
#ifndef IVRA_STARTUPLOG_H
#define IVRA_STARTUPLOG_H

#include <string>
#include <vector>

class StartupLog {
public:
    // Names an absent neighbour: one line the first time `what` is named, nothing later.
    static void absent(const char* module, const char* what, const char* subsystem);
    // One line saying why start-up stops here.
    static void stop(const char* module, const char* reason);
    // One line of progress.
    static void note(const char* module, const char* text);

    // Records one object taken down by termination, in order.
    static void terminated(const char* what);
    static std::vector<std::string> terminationSteps();
    static void clearTerminationSteps();

    // Whether `what` has been named absent; every name so far, in order.
    static bool wasNamedAbsent(const char* what);
    static std::vector<std::string> absentNames();
    // Forgets every name, so that a process that starts more than once (a test program) sees
    // only what the next start names.
    static void forgetAbsentNames();

private:
    StartupLog() = delete;
};

#endif

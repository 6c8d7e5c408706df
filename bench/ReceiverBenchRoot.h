// What the benchmarks of the running receiver share: a root folder with the demo broadcast (or
// another made by the tools), the PC's profiles and a service list from one scan; and a zap
// driven through the console as a test station would.
#ifndef BENCH_RECEIVERBENCHROOT_H
#define BENCH_RECEIVERBENCHROOT_H

#include "tests/receiver/ReceiverProcess.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace receiverbench {

using Clock = std::chrono::steady_clock;

inline bool run(const std::string& command) { return system(command.c_str()) == 0; }

// Asks command until its first item reads value (true) or the seconds pass.
inline bool answers(ReceiverProcess& receiver, const std::string& command, const std::string& value, int seconds) {
    auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < deadline) {
        ReceiverProcess::Reply reply;
        if (receiver.query(command, reply) && !reply.items.empty() && reply.items[0] == value) return true;
    }
    return false;
}

// Selects service number and waits until it is current under name with status 0.
inline bool zap(ReceiverProcess& receiver, int number, const std::string& name) {
    receiver.type("SERVICE " + std::to_string(number) + "\n");
    return answers(receiver, "rt_gsn", name, 30) && answers(receiver, "rt_gss", "0", 30);
}

// A receiver with recording checks its recording drive once the menu application runs: without
// one (the bench roots have no stick) it says so in a prompt that would take the next keys, which
// "exit" closes. Waits until the check is done; true at once for a receiver without recording.
inline bool closeDriveCheck(ReceiverProcess& receiver) {
    // "the recording build's objects: ... DVR helper <class> ..." (the base helper or the
    // recording profile's): both check the drive.
    if (receiver.seen().find(", DVR helper ") == std::string::npos) return true;
    if (!receiver.waitFor("app/dvrhelper: DVR module status ", 30, 0)) return false;
    if (receiver.seen().find("app/dvrhelper: DVR module status 2 at start-up") != std::string::npos) {
        if (!receiver.waitFor("): Hard drive initialisation failed.", 30, 0)) return false;
        receiver.type("ir_press 83\n");
    }
    return receiver.waitFor("app/dvrhelper: the DVR module's check is done\n", 60, 0);
}

// A root folder with a broadcast (made in the build tree once under name by make), the PC's
// profiles and a service list from one scan; into keeps it for the rest of the run.
inline bool prepareRootWith(std::string& into, const std::string& name, bool (*make)(const std::string&)) {
    if (!into.empty()) return true;
    char folder[] = "/tmp/quolt-bench-receiver-XXXXXX";
    if (mkdtemp(folder) == nullptr) return false;
    std::string root = folder;
    std::string demo = std::string(QUOLT_BINARY_DIR) + "/" + name;
    std::string profiles = root + "/root/rootfs_rarely_rw/hw_sw_profile";
    std::string path = getenv("PATH") != nullptr ? getenv("PATH") : "";
    setenv("PATH", (std::string(QUOLT_SOURCE_DIR) + "/platform/tools/bin:" + path).c_str(), 1);
    if (!make(demo) ||
        !run("mkdir -p '" + root + "/broadcast' '" + profiles + "' && cp '" + demo + "'/headend.txt '" + demo + "'/mux*.ts '" + root +
             "/broadcast/' && cp '" + QUOLT_PC_PROFILE_IMAGES + "'/*.bin '" + profiles + "/' && QUOLT_ROOT='" + root +
             "' quolt-box prepare > /dev/null")) {
        return false;
    }
    ReceiverProcess receiver(root);
    if (!receiver.waitFor("slx/startup: start-up complete\n", 60, 0)) return false;
    receiver.type("SCAN\n");
    auto deadline = Clock::now() + std::chrono::seconds(400);
    bool scanned = false;
    while (!scanned && Clock::now() < deadline) {
        ReceiverProcess::Reply reply;
        scanned = receiver.query("rt_gtlcs", reply) && reply.number(0) != 0;
        if (!scanned) std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    receiver.type("RESET\n");
    receiver.waitForExit();
    if (!scanned) return false;
    into = root;
    return true;
}

}  // namespace receiverbench

#endif

// A user and network namespace of its own for the relay's tests and benchmark: there port 53 of
// 127.0.0.1 binds without privilege and nothing on the machine's own network is touched. The
// loopback device is up with 127.0.0.2 (the upstream name server) and 127.0.0.3 (a second server,
// or a forger) added to it. A program enters it by running itself again inside, with
// QUOLT_DNSRELAY_NAMESPACE=1 telling it where it is.
#ifndef TESTS_DNSRELAY_OWNNAMESPACE_H
#define TESTS_DNSRELAY_OWNNAMESPACE_H

#include "tests/dnsrelay/ChildProcess.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace relayns {

const char kInside[] = "QUOLT_DNSRELAY_NAMESPACE";

inline bool inside() {
    const char* value = getenv(kInside);
    return value != nullptr && strcmp(value, "1") == 0;
}

// The command line that runs the words in a namespace of their own, set up as above; more shell
// commands (more addresses) may come after that set-up.
inline std::vector<std::string> launcher(const std::vector<std::string>& words, const std::string& setup = "") {
    std::vector<std::string> line = {
        "/usr/bin/unshare", "--user", "--map-root-user", "--net", "--", "/bin/sh", "-c",
        "set -e; export PATH=\"/usr/sbin:/sbin:$PATH\"; ip link set lo up; "
        "ip address add 127.0.0.2/8 dev lo; ip address add 127.0.0.3/8 dev lo; " + setup + (setup.empty() ? "" : "; ") +
            "exec \"$@\"",
        "sh"};
    line.insert(line.end(), words.begin(), words.end());
    return line;
}

// Why no such namespace can be made here; empty when it can.
inline std::string refusal() {
    static std::string reason = [] {
        if (access("/usr/bin/unshare", X_OK) != 0) return std::string("no unshare tool (util-linux)");
        ChildProcess probe;
        if (!probe.start(launcher({"/bin/true"}))) return probe.output();
        int status = probe.waitForExit(60);
        if (status == -1) return std::string("making the namespace did not end within 60 s");
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return std::string();
        return "unshare --user --net failed: " + probe.output();
    }();
    return reason;
}

// The path of the running program.
inline std::string thisProgram() {
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return std::string();
    return std::string(path, static_cast<size_t>(length));
}

}  // namespace relayns

#endif

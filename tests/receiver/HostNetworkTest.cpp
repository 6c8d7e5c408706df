// A receiver started on a PC without a root folder leaves the network interfaces of the machine
// it runs on as they are: hardware start-up's "bring eth0 up" is refused, with a log line saying
// why, and no flag or address of any interface changes.
//
// The machine is stood in for by namespaces the test makes: a network namespace holding an
// "eth0" that is down, and a mount namespace with /root and /tmp of their own, inside a user
// namespace where the system allows one (no privilege needed), so that whatever the receiver does
// the real machine's interfaces and files are not at stake. Where no namespace can be made the
// receiver runs on the machine itself and the machine's interfaces are compared.
#include "tests/receiver/ReceiverProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string systemTool(std::initializer_list<const char*> candidates) {
    for (const char* candidate : candidates) {
        if (access(candidate, X_OK) == 0) return candidate;
    }
    return std::string();
}

// A shell line printing the interfaces between two marks, "<mark>-begin" and "<mark>-2" (a mark
// the console's echo of the line does not hold): their flags, then their addresses. ip is the
// tool as a word of the shell line.
std::string snapshotCommand(const std::string& ip, const std::string& mark) {
    return "echo " + mark + "-begin; " + ip + " -o link show; " + ip + " -o address show; echo " + mark + "-$((1+1))";
}

// Whether a flag list "<BROADCAST,MULTICAST,UP,LOWER_UP>" holds the flag.
bool hasFlag(const std::string& flags, const std::string& flag) {
    std::string list = "," + flags.substr(1, flags.size() >= 2 ? flags.size() - 2 : 0) + ",";
    return list.find("," + flag + ",") != std::string::npos;
}

// Whether a word is an interface index as ip prints it: digits and a colon, "12:".
bool isIndex(const std::string& word) {
    if (word.size() < 2 || word.back() != ':') return false;
    return std::all_of(word.begin(), word.end() - 1, [](char c) { return c >= '0' && c <= '9'; });
}

// The interfaces of a snapshot: each name ("eth0", without "@peer0") with its flags, and each
// address line as "name family address".
struct Interfaces {
    std::map<std::string, std::string> flags;
    std::set<std::string> addresses;
};

// Reads the snapshot between "<mark>-begin" and "<mark>-2" in the output.
bool readSnapshot(const std::string& output, const std::string& mark, Interfaces* out) {
    size_t begin = output.find(mark + "-begin\n");
    size_t end = output.find(mark + "-2\n");
    if (begin == std::string::npos || end == std::string::npos || end < begin) return false;
    std::istringstream lines(output.substr(begin, end - begin));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string number, name, third, fourth;
        // Only ip's lines count: they begin with the interface's index, "2:". The receiver's own
        // log lines ("app/firsttimeinstallation: step: TV type") may fall between the marks.
        if (!(words >> number >> name >> third) || !isIndex(number)) continue;
        if (!name.empty() && name.back() == ':') {
            // "2: eth0@peer0: <BROADCAST,MULTICAST> mtu 1500 ..."
            name.pop_back();
            name = name.substr(0, name.find('@'));
            out->flags[name] = third;
        } else if (words >> fourth) {
            // "1: lo    inet 127.0.0.1/8 scope host lo ..."
            out->addresses.insert(name + " " + third + " " + fourth);
        }
    }
    return !out->flags.empty();
}

}  // namespace

// The receiver's log lines that fall between the marks are not read as interfaces.
TEST(HostNetwork, SnapshotReadsIpsLinesOnly) {
    const std::string output =
        "m-begin\n"
        "1: lo: <LOOPBACK> mtu 65536 qdisc noop state DOWN\n"
        "app/firsttimeinstallation: step: TV type\n"
        "2: eth0@peer0: <BROADCAST,MULTICAST,M-DOWN> mtu 1500 qdisc noop state DOWN\n"
        "app/firsttimeinstallation: the first-time installation runs\n"
        "1: lo    inet 127.0.0.1/8 scope host lo\n"
        "m-2\n";
    Interfaces read;
    ASSERT_TRUE(readSnapshot(output, "m", &read));
    EXPECT_EQ((std::map<std::string, std::string>{{"eth0", "<BROADCAST,MULTICAST,M-DOWN>"}, {"lo", "<LOOPBACK>"}}),
              read.flags);
    EXPECT_EQ((std::set<std::string>{"lo inet 127.0.0.1/8"}), read.addresses);
}

TEST(HostNetwork, StartUpWithoutRootFolderLeavesTheInterfacesAsTheyAre) {
    const std::string ip = systemTool({"/usr/sbin/ip", "/sbin/ip", "/usr/bin/ip", "/bin/ip"});
    const std::string unshare = systemTool({"/usr/bin/unshare", "/bin/unshare"});
    ASSERT_FALSE(ip.empty()) << "no ip tool (iproute2) on this system";
    // $1 the ip tool, $2 the program to run without a root folder.
    const std::string onTheMachine = snapshotCommand("\"$1\"", "quolt-before") + "; shift; exec env -u QUOLT_ROOT \"$@\"";
    const std::string inNamespaces =
        "set -e; \"$1\" link add eth0 type veth peer name peer0; "
        "for folder in /root /tmp; do case \"$2\" in \"$folder\"/*) ;; *) mount -t tmpfs quolt-host \"$folder\";; "
        "esac; done; " +
        onTheMachine;
    std::vector<std::vector<std::string>> launchers;
    if (!unshare.empty()) {
        launchers.push_back({unshare, "--user", "--map-root-user", "--net", "--mount", "--", "/bin/sh", "-c", inNamespaces,
                             "sh", ip});
        launchers.push_back({unshare, "--net", "--mount", "--", "/bin/sh", "-c", inNamespaces, "sh", ip});
    }
    launchers.push_back({"/bin/sh", "-c", onTheMachine, "sh", ip});

    for (size_t i = 0; i < launchers.size(); ++i) {
        ReceiverProcess receiver(ReceiverProcess::WithoutRootFolder{launchers[i]});
        ASSERT_TRUE(receiver.started());
        if (!receiver.waitFor("quolt-before-2\n")) {
            // These namespaces cannot be made here: the next launcher.
            ASSERT_LT(i + 1, launchers.size()) << receiver.seen();
            continue;
        }
        bool onMachine = i + 1 == launchers.size();
        ASSERT_TRUE(receiver.waitFor("slx/startup: start-up complete\n")) << receiver.seen();
        // The refusal is logged with its reason.
        EXPECT_NE(std::string::npos,
                  receiver.seen().find("bringing up eth0 refused, the network is left as it is: no root folder is set"))
            << receiver.seen();
        receiver.type(snapshotCommand("'" + ip + "'", "quolt-after") + "\n");
        ASSERT_TRUE(receiver.waitFor("quolt-after-2\n")) << receiver.seen();

        Interfaces before, after;
        ASSERT_TRUE(readSnapshot(receiver.seen(), "quolt-before", &before)) << receiver.seen();
        ASSERT_TRUE(readSnapshot(receiver.seen(), "quolt-after", &after)) << receiver.seen();
        if (!onMachine) {
            // The namespace's "eth0" is down: nothing brought it up.
            ASSERT_EQ(1u, before.flags.count("eth0")) << receiver.seen();
            EXPECT_FALSE(hasFlag(before.flags["eth0"], "UP")) << before.flags["eth0"];
            EXPECT_EQ(before.flags, after.flags);
            EXPECT_EQ(before.addresses, after.addresses);
        } else {
            // On the machine itself other programs may add or remove interfaces meanwhile: those
            // present both times are compared.
            for (const auto& entry : before.flags) {
                auto now = after.flags.find(entry.first);
                if (now != after.flags.end()) {
                    EXPECT_EQ(entry.second, now->second) << entry.first;
                }
            }
            for (const std::string& address : before.addresses) {
                std::string name = address.substr(0, address.find(' '));
                if (after.flags.count(name) != 0) {
                    EXPECT_EQ(1u, after.addresses.count(address)) << address;
                }
            }
        }
        return;
    }
}

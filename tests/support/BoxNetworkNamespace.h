// The simulated box's network for a test: a network namespace of the test's own with a veth pair
// whose inner end is "eth0" (its peer "peer0", both up, and the loopback), entered by the test's
// thread and named in the box's root as the namespace the porting layer may change
// (docs/simulated-platform.md, "The network on a PC"). Left and deleted again by leave() or the
// destructor. Where the system has no ip tool or does not allow namespaces, enter() says why, for
// the test to skip.
#ifndef TESTS_SUPPORT_BOXNETWORKNAMESPACE_H
#define TESTS_SUPPORT_BOXNETWORKNAMESPACE_H

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sched.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

class BoxNetworkNamespace {
public:
    BoxNetworkNamespace() = default;
    BoxNetworkNamespace(const BoxNetworkNamespace&) = delete;
    BoxNetworkNamespace& operator=(const BoxNetworkNamespace&) = delete;
    ~BoxNetworkNamespace() { leave(); }

    // The system's ip tool; empty when there is none.
    static std::string ipTool() {
        for (const char* candidate : {"/usr/sbin/ip", "/sbin/ip", "/usr/bin/ip", "/bin/ip"}) {
            if (access(candidate, X_OK) == 0) return candidate;
        }
        return std::string();
    }
    // Runs a command line of the ip tool: its exit status, its output in *output.
    static int runIp(const std::string& arguments, std::string* output = nullptr) {
        FILE* pipe = popen((ipTool() + " " + arguments + " 2>&1").c_str(), "r");
        if (pipe == nullptr) return -1;
        std::string text;
        char piece[256];
        while (fgets(piece, sizeof piece, pipe) != nullptr) text += piece;
        int status = pclose(pipe);
        if (output != nullptr) *output = text;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Makes the namespace `name`, enters it and names it in the box's root folder `root`. True
    // once entered; false with *skip saying why the system does not allow it (a step that should
    // work and fails is a test failure, with *skip empty).
    bool enter(const std::string& name, const std::string& root, std::string* skip) {
        skip->clear();
        if (ipTool().empty()) {
            *skip = "no ip tool on this system";
            return false;
        }
        std::string output;
        if (runIp("netns add " + name, &output) != 0) {
            *skip = "network namespaces are not allowed here: " + output;
            return false;
        }
        m_name = name;
        if (runIp("-n " + name + " link add eth0 type veth peer name peer0", &output) != 0 ||
            runIp("-n " + name + " link set lo up", &output) != 0 || runIp("-n " + name + " link set peer0 up", &output) != 0) {
            ADD_FAILURE() << "the namespace's links: " << output;
            return false;
        }
        m_original = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        int target = open(("/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
        if (m_original < 0 || target < 0) {
            if (target >= 0) close(target);
            ADD_FAILURE() << "the namespaces cannot be opened: " << strerror(errno);
            return false;
        }
        int entered = setns(target, CLONE_NEWNET);
        close(target);
        if (entered != 0) {
            *skip = std::string("cannot enter a network namespace: ") + strerror(errno);
            return false;
        }
        m_entered = true;
        // This namespace is the simulated box's network: the porting layer may change it.
        char self[128] = {};
        if (readlink("/proc/thread-self/ns/net", self, sizeof self - 1) <= 0 ||
            system(("mkdir -p '" + root + "/sys/quolt/net'").c_str()) != 0) {
            ADD_FAILURE() << "the box's namespace cannot be named";
            return false;
        }
        std::ofstream(root + "/sys/quolt/net/namespace") << self << "\n";
        return true;
    }

    // Back in the namespace the thread came from, and the test's own deleted. The porting
    // layer's threads must have ended inside it before (zaz_ip_shutdown).
    void leave() {
        if (m_entered) {
            EXPECT_EQ(0, setns(m_original, CLONE_NEWNET));
        }
        m_entered = false;
        if (m_original >= 0) close(m_original);
        m_original = -1;
        if (!m_name.empty()) runIp("netns del " + m_name);
        m_name.clear();
    }

    const std::string& name() const { return m_name; }

private:
    std::string m_name;
    bool m_entered = false;
    int m_original = -1;
};

#endif

// The simulated box's network for a test: a network namespace of the test's own with a veth pair
// whose inner end is "eth0" (its peer "peer0", both up, and the loopback), entered by the test's
// thread and named in the box's root as the namespace the porting layer may change
// (docs/simulated-platform.md, "The network on a PC"). Left and deleted again by leave() or the
// destructor; a process that ends without (killed) leaves its namespaces to their keepers, which
// delete them (addNamespace, also for the tests' other namespaces). Where the system has no ip tool or does not allow namespaces, enter() says why, for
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
#include <utility>
#include <vector>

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

    // "ip netns add <name>" with a keeper that deletes the namespace when this process ends
    // without deleting it (a test killed by its time-out or by hand): its exit status, the tool's
    // output in *output. deleteNamespace deletes it and lets its keeper go.
    static int addNamespace(const std::string& name, std::string* output = nullptr) {
        int status = runIp("netns add " + name, output);
        if (status == 0) keepers().emplace_back(name, startKeeper(name));
        return status;
    }
    static void deleteNamespace(const std::string& name) {
        runIp("netns del " + name);
        std::vector<std::pair<std::string, int>>& kept = keepers();
        for (auto it = kept.begin(); it != kept.end(); ++it) {
            if (it->first != name) continue;
            // A byte before the end: deleted here, nothing for the keeper to do.
            if (it->second >= 0) {
                ssize_t written = write(it->second, "d", 1);
                (void)written;
                close(it->second);
            }
            kept.erase(it);
            break;
        }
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
        if (addNamespace(name, &output) != 0) {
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
        if (!m_name.empty()) deleteNamespace(m_name);
        m_name.clear();
    }

    const std::string& name() const { return m_name; }

private:
    // The namespaces this process made, each with the write end of its keeper's pipe.
    static std::vector<std::pair<std::string, int>>& keepers() {
        static std::vector<std::pair<std::string, int>> kept;
        return kept;
    }

    // The keeper: a process of its own, outside this one's tree and session (a time-out's kill of
    // the test's processes leaves it), that waits on a pipe whose only write end this process
    // holds (close-on-exec: no program started here inherits it). The end closed without a byte
    // first means this process ended with the namespace still there: the keeper deletes it. The
    // write end, or -1 when no keeper could be started.
    static int startKeeper(const std::string& name) {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) return -1;
        // Everything the keeper needs is made before the fork (only async-signal-safe calls after).
        const std::string ip = ipTool();
        const char* argv[] = {ip.c_str(), "netns", "del", name.c_str(), nullptr};
        const long openMax = sysconf(_SC_OPEN_MAX);
        const int highest = openMax > 0 && openMax < 65536 ? static_cast<int>(openMax) : 1024;
        pid_t middle = fork();
        if (middle < 0) {
            close(ends[0]);
            close(ends[1]);
            return -1;
        }
        if (middle == 0) {
            if (fork() != 0) _exit(0);
            setsid();
            int null = ::open("/dev/null", O_RDWR);
            for (int fd = 0; fd < highest; ++fd) {
                if (fd != ends[0] && fd != null) close(fd);
            }
            if (null >= 0) {
                dup2(null, 0);
                dup2(null, 1);
                dup2(null, 2);
            }
            char byte = 0;
            ssize_t n;
            do {
                n = read(ends[0], &byte, 1);
            } while (n < 0 && errno == EINTR);
            if (n == 0) execv(argv[0], const_cast<char* const*>(argv));
            _exit(0);
        }
        close(ends[0]);
        int status = 0;
        while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
        }
        return ends[1];
    }

    std::string m_name;
    bool m_entered = false;
    int m_original = -1;
};

#endif

// Runs the receiver program with its console on pipes, as an operator at the serial console
// would use it: type lines, read what comes back.
#ifndef TESTS_RECEIVER_RECEIVERPROCESS_H
#define TESTS_RECEIVER_RECEIVERPROCESS_H

#include "tests/support/CommandOutput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <poll.h>
#include <sys/prctl.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

class ReceiverProcess {
public:
    // Starts the receiver with root as its QUOLT_ROOT (the test's own, TestRootFolder.h). A test
    // never runs the receiver on the machine's own paths: an empty root fails the test and starts
    // nothing.
    explicit ReceiverProcess(const std::string& root) {
        if (root.empty()) {
            ADD_FAILURE() << "the receiver is started without a root folder";
            return;
        }
        start({QUOLT_RECEIVER_PROGRAM}, "QUOLT_ROOT=" + root);
    }

    // Starts another build of the receiver (e.g. with a test UI) the same way.
    ReceiverProcess(const std::string& root, const std::string& program) {
        if (root.empty()) {
            ADD_FAILURE() << "the receiver is started without a root folder";
            return;
        }
        start({program}, "QUOLT_ROOT=" + root);
    }

    // Starts the receiver without a root folder, as the last argument of the launcher's command
    // line: a launcher that stands in for the machine (a network namespace of the test's own, see
    // HostNetworkTest.cpp) and then runs its last argument without QUOLT_ROOT.
    struct WithoutRootFolder {
        std::vector<std::string> launcher;
    };
    explicit ReceiverProcess(const WithoutRootFolder& how) {
        std::vector<std::string> words = how.launcher;
        words.push_back(QUOLT_RECEIVER_PROGRAM);
        start(words, std::string());
    }

    // Starts the receiver with root as its QUOLT_ROOT as the last argument of the launcher's
    // command line (as "ip netns exec <namespace>": the simulated box's network of the test's own).
    // The program may be another receiver program than the box's (the test UI's).
    ReceiverProcess(const std::string& root, const std::vector<std::string>& launcher, const std::string& program = QUOLT_RECEIVER_PROGRAM) {
        if (root.empty()) {
            ADD_FAILURE() << "the receiver is started without a root folder";
            return;
        }
        std::vector<std::string> words = launcher;
        words.push_back(program);
        start(words, "QUOLT_ROOT=" + root);
    }

    // Ends the program and everything it started in its process group (the browser's web
    // processes, servers): a test leaves nothing running. The program is reaped only here, so
    // that its group's number cannot belong to anyone else's processes when the group is killed.
    ~ReceiverProcess() {
        closeInput();
        if (m_pid > 0) {
            kill(-m_pid, SIGKILL);
            kill(m_pid, SIGKILL);  // a launcher that had not joined its group yet
            waitpid(m_pid, nullptr, 0);
            // SIGKILL is taken at once, but a process goes only when the kernel has torn it down.
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            std::vector<pid_t> left = groupMembers(m_pid);
            while (!left.empty() && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                left = groupMembers(m_pid);
            }
            for (pid_t member : left) ADD_FAILURE() << "process " << member << " of the receiver's group is still running";
        }
        if (m_output >= 0) close(m_output);
    }

    // One owner per program: a copy's destructor would kill the group again once the program
    // was reaped, when its number may be another process's.
    ReceiverProcess(const ReceiverProcess&) = delete;
    ReceiverProcess& operator=(const ReceiverProcess&) = delete;

    // The processes of the process group that have not ended (zombies not counted).
    static std::vector<pid_t> groupMembers(pid_t group) {
        std::vector<pid_t> members;
        DIR* proc = opendir("/proc");
        if (proc == nullptr) return members;
        while (dirent* entry = readdir(proc)) {
            char* end = nullptr;
            long pid = std::strtol(entry->d_name, &end, 10);
            if (pid <= 0 || *end != '\0') continue;
            std::ifstream file(std::string("/proc/") + entry->d_name + "/stat");
            std::string stat;
            if (!std::getline(file, stat)) continue;
            // "pid (name) state ppid pgrp ...": the name may hold anything, so read after its end.
            size_t close = stat.rfind(')');
            if (close == std::string::npos) continue;
            char state = 0;
            long parent = 0, pgrp = 0;
            if (std::sscanf(stat.c_str() + close + 1, " %c %ld %ld", &state, &parent, &pgrp) != 3) continue;
            if (pgrp == group && state != 'Z' && state != 'X') members.push_back(pid_t(pid));
        }
        closedir(proc);
        return members;
    }

    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }

    void type(const std::string& text) {
        ssize_t n = write(m_input, text.data(), text.size());
        ASSERT_EQ(static_cast<ssize_t>(text.size()), n);
    }

    void closeInput() {
        if (m_input >= 0) close(m_input);
        m_input = -1;
    }

    // Reads until the output contains text (true) or a minute passes: the bound only ends a
    // program that hangs, on a machine that may be loaded.
    bool waitFor(const std::string& text) { return waitFor(text, 60, 0); }

    // Reads until the output after position from contains text (true) or the seconds pass.
    bool waitFor(const std::string& text, int seconds, size_t from) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (m_seen.find(text, from) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            if (!readSome()) return m_seen.find(text, from) != std::string::npos;
        }
        return true;
    }

    // The rest of the line after prefix, once prefix has been printed after from and its line has
    // ended (a read may stop inside a line, the rest still to come); empty when either does not
    // come within the seconds.
    std::string lineAfter(const std::string& prefix, size_t from, int seconds) {
        if (!waitFor(prefix, seconds, from)) return std::string();
        const size_t at = m_seen.find(prefix, from) + prefix.size();
        if (!waitFor("\n", seconds, at)) return std::string();
        return m_seen.substr(at, m_seen.find('\n', at) - at);
    }

    // The position of the end of what has been read so far.
    size_t mark() const { return m_seen.size(); }

    // A framed answer to a test query: "Quolt-#^*~: " and the sequence number in two hexadecimal
    // digits, the body's items (numbers, "FAIL", and texts in double quotes whose bytes outside
    // printable ASCII, quotes and backslashes come as "\xhh"), and the body's length less one
    // before ":~*^#-tlouQ".
    struct Reply {
        int sequence = -1;
        std::string body;
        std::vector<std::string> items;  // texts unquoted and unescaped
        bool failed() const { return items.size() == 1 && items[0] == "FAIL"; }
        long number(size_t i) const { return i < items.size() ? std::strtol(items[i].c_str(), nullptr, 10) : -1; }
    };

    // Asks until the reply's first item is not value (true) or the seconds pass; e.g. "rt_gtlcs"
    // other than "0" once a scan has finished.
    bool waitForReplyOtherThan(const std::string& command, const std::string& value, int seconds) {
        return waitForReplyWhere(command, seconds, [&](const std::string& first) { return first != value; });
    }

    // Asks until the reply's first item is value (true) or the seconds pass: the end state of a
    // change, where a value in between (a decoder stopped on its way to a new PID) is no answer.
    bool waitForReply(const std::string& command, const std::string& value, int seconds) {
        return waitForReplyWhere(command, seconds, [&](const std::string& first) { return first == value; });
    }

    template <typename Wanted>
    bool waitForReplyWhere(const std::string& command, int seconds, Wanted wanted) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (;;) {
            Reply reply;
            if (!query(command, reply)) return false;
            if (!reply.items.empty() && wanted(reply.items[0])) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    }

    // Types a query command and reads its reply: the first whole frame written after the command
    // was typed. False (with a test failure) when none comes within a minute or the frame is
    // malformed: a wrong length, an item that does not end in a blank, a bad escape.
    bool query(const std::string& command, Reply& reply) {
        size_t from = mark();
        type(command + "\n");
        static const std::string preamble = "Quolt-#^*~: ", end = ":~*^#-tlouQ\n";
        if (!waitFor(end, 60, from)) {
            ADD_FAILURE() << "no reply to " << command;
            return false;
        }
        size_t start = m_seen.find(preamble, from);
        size_t stop = m_seen.find(end, from);
        if (start == std::string::npos || start > stop) {
            ADD_FAILURE() << "an end marker without its preamble: " << m_seen.substr(from);
            return false;
        }
        std::string frame = m_seen.substr(start, stop - start);  // preamble .. "<n> "
        if (!parseFrame(frame, reply)) {
            ADD_FAILURE() << "malformed reply to " << command << ": " << frame;
            return false;
        }
        return true;
    }

    // Waits up to a minute for the process to end; its exit status, or -1. What it writes on its
    // way out (a sanitizer's report at exit) is read meanwhile, into seen(): a program whose
    // pipe is not read could also block on a full pipe instead of ending.
    int waitForExit() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        bool open = m_output >= 0;
        while (std::chrono::steady_clock::now() < deadline) {
            if (m_exited || ended()) {
                const int status = m_status;
                // The rest of the output: the pipe ends once the program (and anything it started
                // that kept the pipe) has gone; a few seconds at most.
                auto drained = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                while (open && std::chrono::steady_clock::now() < drained) open = readSome();
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            if (open) {
                open = readSome();
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        return -1;
    }

    const std::string& seen() const { return m_seen; }

    // How the process stands, for a failure's report: "running", "exited with N" or "ended by
    // signal N" (a crash), without waiting.
    std::string state() {
        if (m_pid <= 0) return "never started";
        if (!m_exited && !ended()) return "running";
        if (WIFSIGNALED(m_status)) return "ended by signal " + std::to_string(WTERMSIG(m_status));
        if (WIFEXITED(m_status)) return "exited with " + std::to_string(WEXITSTATUS(m_status));
        return "ended";
    }

    // The stacks of every thread of the running process (gdb's "thread apply all bt"), for the
    // report of a receiver that stopped answering; empty when it is not running or there is no gdb.
    std::string threadStacks() {
        if (state() != "running") return std::string();
        const std::string command = "command -v gdb >/dev/null 2>&1 && gdb -p " + std::to_string(m_pid) +
                                    " -batch -nx -ex 'thread apply all bt 40' </dev/null 2>/dev/null";
        return testsupport::commandOutput(command);
    }

private:
    // One read of what the program wrote (up to 100 ms); false at the end of its output.
    bool readSome() {
        pollfd p = {m_output, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) return true;
        char buffer[4096];
        ssize_t n = read(m_output, buffer, sizeof buffer);
        if (n <= 0) return false;
        m_seen.append(buffer, static_cast<size_t>(n));
        return true;
    }

    static bool parseFrame(const std::string& frame, Reply& reply) {
        // "Quolt-#^*~: " (12), two hexadecimal digits and a blank, the body, then "<n> ".
        if (frame.size() < 17 || frame[14] != ' ' || frame.back() != ' ') return false;
        reply = Reply();
        reply.sequence = static_cast<int>(std::strtol(frame.substr(12, 2).c_str(), nullptr, 16));
        size_t lengthAt = frame.rfind(' ', frame.size() - 2);
        if (lengthAt == std::string::npos || lengthAt < 14) return false;
        long length = std::strtol(frame.c_str() + lengthAt + 1, nullptr, 10);
        reply.body = frame.substr(15, lengthAt + 1 - 15);
        if (length != static_cast<long>(reply.body.size()) - 1) return false;
        for (size_t at = 0; at < reply.body.size();) {
            std::string item;
            if (reply.body[at] == '"') {
                size_t i = at + 1;
                for (; i < reply.body.size() && reply.body[i] != '"'; ++i) {
                    if (reply.body[i] != '\\') {
                        item += reply.body[i];
                        continue;
                    }
                    if (i + 3 >= reply.body.size() || reply.body[i + 1] != 'x') return false;
                    item += static_cast<char>(std::strtol(reply.body.substr(i + 2, 2).c_str(), nullptr, 16));
                    i += 3;
                }
                at = i + 1;
            } else {
                size_t blank = reply.body.find(' ', at);
                if (blank == std::string::npos) return false;
                item = reply.body.substr(at, blank - at);
                at = blank;
            }
            if (at >= reply.body.size() || reply.body[at] != ' ') return false;
            ++at;
            reply.items.push_back(item);
        }
        return true;
    }

    // Whether the program has ended; its status is then kept, the process left unreaped (the
    // destructor reaps it).
    bool ended() {
        siginfo_t info;
        std::memset(&info, 0, sizeof info);
        if (waitid(P_PID, id_t(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != m_pid) return false;
        if (info.si_code == CLD_EXITED) {
            m_status = (info.si_status & 0xff) << 8;
        } else {
            m_status = (info.si_status & 0x7f) | (info.si_code == CLD_DUMPED ? 0x80 : 0);
        }
        m_exited = true;
        return true;
    }

    // Spawns the program of words[0] with the console on pipes and the test's environment without
    // QUOLT_ROOT, plus rootVariable when it is not empty.
    void start(const std::vector<std::string>& words, const std::string& rootVariable) {
        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            if (strncmp(*entry, "QUOLT_ROOT=", 11) != 0) environment.push_back(*entry);
        }
        if (!rootVariable.empty()) environment.push_back(rootVariable);
        // The remote test server on a port the system chooses, so that receivers side by side do
        // not meet (the port is printed at the end of start-up), unless the test names one.
        if (getenv("QUOLT_TEST_SERVER_PORT") == nullptr) environment.push_back("QUOLT_TEST_SERVER_PORT=0");
        // Outside a network namespace of the test's own ("ip netns exec"), the receiver shares the
        // machine's network with every other test run: its DLNA renderer takes ports the system
        // chooses instead of its usual 9888, which the box's network keeps.
        bool boxNetwork = words.size() > 3 && words[1] == "netns" && words[2] == "exec";
        if (!boxNetwork && getenv("QUOLT_DLNA_RENDERER_PORT") == nullptr) environment.push_back("QUOLT_DLNA_RENDERER_PORT=0");
        // A page's call to the receiver waits a minute, not a second: on a loaded machine the
        // browser's thread may answer late, and the page would take that for no answer.
        if (getenv("QUOLT_PAGE_CALL_WAIT_MS") == nullptr) environment.push_back("QUOLT_PAGE_CALL_WAIT_MS=60000");
        std::vector<char*> argv;
        for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
        envp.push_back(nullptr);

        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0) return;
        if (pipe2(out, O_CLOEXEC) != 0) {
            close(in[0]);
            close(in[1]);
            return;
        }
        // The program ends with the test's process: a test that is killed (ctest's time-out)
        // leaves no receiver behind, running and announcing itself on the network. Between the
        // fork and the exec the child calls only functions safe there.
        const pid_t parent = getpid();
        m_pid = fork();
        if (m_pid == 0) {
            if (dup2(in[0], STDIN_FILENO) < 0 || dup2(out[1], STDOUT_FILENO) < 0 || dup2(out[1], STDERR_FILENO) < 0) _exit(127);
            if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(127);
            // A group of its own, which what it starts joins, so that the test can end them all.
            if (setpgid(0, 0) != 0) _exit(127);
            execvpe(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        if (m_pid > 0) setpgid(m_pid, m_pid);  // before the test can kill the group (fails once the child has run exec)
        close(in[0]);
        close(out[1]);
        m_input = in[1];
        m_output = out[0];
    }

    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    bool m_exited = false;
    int m_status = 0;  // once m_exited
    std::string m_seen;
};

// Writes what the receiver wrote to standard error when the test has failed by the end of its
// scope.
struct ReceiverOutputOnFailure {
    ReceiverProcess& receiver;
    ~ReceiverOutputOnFailure() {
        if (!::testing::Test::HasFailure()) return;
        std::cerr << "--- the receiver's output ---\n" << receiver.seen();
        const std::string stacks = receiver.threadStacks();
        if (!stacks.empty()) std::cerr << "--- the running receiver's threads ---\n" << stacks;
    }
};

// Whether the process has a thread of that name (as the kernel keeps it: 15 characters).
inline bool hasThreadNamed(pid_t pid, const std::string& name) {
    std::string folder = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return false;
    bool found = false;
    while (dirent* entry = readdir(dir)) {
        std::ifstream comm(folder + "/" + entry->d_name + "/comm");
        std::string threadName;
        if (std::getline(comm, threadName) && threadName == name) found = true;
    }
    closedir(dir);
    return found;
}

#endif

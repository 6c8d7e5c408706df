// A peer program of the DLNA tests (a media server, a renderer, an HTTP server): started by the
// test's thread in a process group of its own, inside a named network namespace or the thread's
// own, its output in a log file; killed by the system should the test's process end first, and
// stopped (the whole group, with the children it forked) by stop() or the destructor.
#ifndef TESTS_DLNA_DLNAPEERPROCESS_H
#define TESTS_DLNA_DLNAPEERPROCESS_H

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sched.h>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

class DlnaPeerProcess {
public:
    DlnaPeerProcess() = default;
    DlnaPeerProcess(const DlnaPeerProcess&) = delete;
    DlnaPeerProcess& operator=(const DlnaPeerProcess&) = delete;
    ~DlnaPeerProcess() { stop(); }

    // Runs words[0] (a full path) with the rest as arguments. `netns` names a namespace of
    // /run/netns to run in; empty runs in the calling thread's. False when it could not start.
    bool start(const std::vector<std::string>& words, const std::string& log, const std::string& netns = std::string()) {
        stop();
        m_log = log;
        int space = -1;
        if (!netns.empty()) {
            space = open(("/run/netns/" + netns).c_str(), O_RDONLY | O_CLOEXEC);
            if (space < 0) return false;
        }
        std::vector<char*> argv;
        for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
        argv.push_back(nullptr);
        pid_t child = fork();
        if (child == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            setpgid(0, 0);
            if (space >= 0 && setns(space, CLONE_NEWNET) != 0) _exit(126);
            int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out >= 0) {
                dup2(out, 1);
                dup2(out, 2);
            }
            execv(argv[0], argv.data());
            _exit(127);
        }
        if (space >= 0) close(space);
        if (child < 0) return false;
        setpgid(child, child);
        m_pid = child;
        return true;
    }
    // True while the program has not ended.
    bool running() {
        if (m_pid <= 0) return false;
        if (waitpid(m_pid, &m_status, WNOHANG) == 0) return true;
        m_pid = -1;
        return false;
    }
    // Holds the whole group (a peer that is there and answers nothing), and lets it go on.
    void hold() {
        if (m_pid > 0) kill(-m_pid, SIGSTOP);
    }
    void resume() {
        if (m_pid > 0) kill(-m_pid, SIGCONT);
    }
    // Asks the group to end, waits up to 10 s, then kills it. True when the program ended by
    // itself (a killed server sends no goodbye, so its peers keep it until its lease ends).
    // minidlna checks its quit flag and then sleeps in select() until its next announcement, half
    // an hour away: a SIGTERM taken between the two is seen only when something wakes it. A
    // SIGCHLD (which it handles, and which ends a select() early) every 100 ms is that wake-up;
    // programs that do not handle it ignore it.
    bool stop() {
        if (m_pid <= 0) return true;
        kill(-m_pid, SIGCONT);
        kill(-m_pid, SIGTERM);
        bool ended = false;
        for (int i = 0; i < 100 && !ended; ++i) {
            ended = waitpid(m_pid, nullptr, WNOHANG) != 0;
            if (ended) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            kill(m_pid, SIGCHLD);
        }
        if (!ended) {
            kill(-m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        // Whatever the group left (a scanner, a transcoder) goes with it.
        kill(-m_pid, SIGKILL);
        m_pid = -1;
        return ended;
    }
    // The program's output so far.
    std::string log() const {
        std::ifstream in(m_log);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    pid_t m_pid = -1;
    int m_status = 0;
    std::string m_log;
};

#endif

// Runs the receiver program with its console on pipes, as an operator at the serial console
// would use it: type lines, read what comes back.
#ifndef TESTS_RECEIVER_RECEIVERPROCESS_H
#define TESTS_RECEIVER_RECEIVERPROCESS_H

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

class ReceiverProcess {
public:
    // root: the QUOLT_ROOT the receiver runs with; null keeps the test's own environment.
    explicit ReceiverProcess(const char* root = nullptr) {
        if (root != nullptr) setenv("QUOLT_ROOT", root, 1);
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        char program[] = QUOLT_RECEIVER_PROGRAM;
        char* argv[] = {program, nullptr};
        if (posix_spawn(&m_pid, program, &actions, nullptr, argv, environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        if (root != nullptr) unsetenv("QUOLT_ROOT");
        close(in[0]);
        close(out[1]);
        m_input = in[1];
        m_output = out[0];
    }

    ~ReceiverProcess() {
        closeInput();
        if (m_pid > 0 && !m_exited) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_output >= 0) close(m_output);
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

    // Reads until the output contains text (true) or ten seconds pass.
    bool waitFor(const std::string& text) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (m_seen.find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            pollfd p = {m_output, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char buffer[4096];
            ssize_t n = read(m_output, buffer, sizeof buffer);
            if (n <= 0) return m_seen.find(text) != std::string::npos;
            m_seen.append(buffer, static_cast<size_t>(n));
        }
        return true;
    }

    // Waits up to ten seconds for the process to end; its exit status, or -1.
    int waitForExit() {
        for (int i = 0; i < 1000; ++i) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_exited = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

    const std::string& seen() const { return m_seen; }

private:
    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    bool m_exited = false;
    std::string m_seen;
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

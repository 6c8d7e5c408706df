// A program the relay's tests run beside the relay (the relay itself, its upstreams, dig,
// dnsperf): started with its standard input on a pipe and its standard and error output on
// another, which the test reads as it waits. Stopped by its own process id when the object goes.
#ifndef TESTS_DNSRELAY_CHILDPROCESS_H
#define TESTS_DNSRELAY_CHILDPROCESS_H

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { stop(); }

    // Starts the program (argv[0] a path) with the environment of the test plus the settings
    // given ("NAME=value"). False when it cannot start.
    bool start(const std::vector<std::string>& argv, const std::vector<std::string>& settings = {}) {
        int input[2], output[2];
        if (pipe2(input, O_CLOEXEC) != 0) return false;
        if (pipe2(output, O_CLOEXEC) != 0) {
            close(input[0]);
            close(input[1]);
            return false;
        }
        std::vector<std::string> words = argv;
        std::vector<char*> args;
        for (std::string& word : words) args.push_back(&word[0]);
        args.push_back(nullptr);
        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            std::string setting(*entry);
            bool replaced = false;
            for (const std::string& given : settings) {
                replaced = replaced || setting.compare(0, given.find('=') + 1, given, 0, given.find('=') + 1) == 0;
            }
            if (!replaced) environment.push_back(setting);
        }
        environment.insert(environment.end(), settings.begin(), settings.end());
        std::vector<char*> env;
        for (std::string& setting : environment) env.push_back(&setting[0]);
        env.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        posix_spawn_file_actions_adddup2(&actions, output[1], 2);
        int spawned = posix_spawn(&m_pid, args[0], &actions, nullptr, args.data(), env.data());
        posix_spawn_file_actions_destroy(&actions);
        close(input[0]);
        close(output[1]);
        if (spawned != 0) {
            m_pid = -1;
            close(input[1]);
            close(output[0]);
            m_output += "cannot start " + argv[0] + ": " + strerror(spawned) + "\n";
            return false;
        }
        m_input = input[1];
        m_outputFd = output[0];
        m_exited = false;
        return true;
    }

    pid_t pid() const { return m_pid; }
    // Whether the program is still running (it has not ended, nor been stopped).
    bool running() {
        if (m_pid > 0 && !m_exited && waitpid(m_pid, &m_status, WNOHANG) == m_pid) m_exited = true;
        return m_pid > 0 && !m_exited;
    }
    const std::string& output() const { return m_output; }

    // Writes a line to the program's standard input.
    bool say(const std::string& line) {
        if (m_input < 0) return false;
        std::string text = line + "\n";
        return write(m_input, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }

    // Reads output until the condition (given the output so far) holds, at most the seconds.
    bool waitUntil(const std::function<bool(const std::string&)>& condition, int seconds) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!condition(m_output)) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            readFor(20);
        }
        return true;
    }

    // Reads output until it contains the text, at most the seconds.
    bool waitFor(const std::string& text, int seconds = 30) {
        return waitUntil([&](const std::string& seen) { return seen.find(text) != std::string::npos; }, seconds);
    }

    // Reads whatever output has arrived.
    void drain() {
        while (readFor(0)) {
        }
    }

    // How often the text occurs in the output (all that has arrived).
    size_t count(const std::string& text) {
        drain();
        size_t found = 0;
        for (size_t at = m_output.find(text); at != std::string::npos; at = m_output.find(text, at + 1)) ++found;
        return found;
    }

    // Waits for the program's end, reading its output, at most the seconds: its exit status
    // (as waitpid gives it), or -1 when it is still running.
    int waitForExit(int seconds) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!m_exited) {
            if (waitpid(m_pid, &m_status, WNOHANG) == m_pid) {
                m_exited = true;
                break;
            }
            if (std::chrono::steady_clock::now() > deadline) return -1;
            readFor(20);
        }
        drain();
        return m_status;
    }

    // Ends the program: SIGTERM, then SIGKILL when it has not ended within 10 s.
    void stop() {
        if (m_input >= 0) close(m_input);
        m_input = -1;
        if (m_pid > 0 && !m_exited) {
            kill(m_pid, SIGTERM);
            if (waitForExit(10) == -1) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, &m_status, 0);
                m_exited = true;
            }
        }
        if (m_outputFd >= 0) close(m_outputFd);
        m_outputFd = -1;
    }

private:
    // Reads what has arrived within the milliseconds; false when nothing came.
    bool readFor(int milliseconds) {
        if (m_outputFd < 0) {
            if (milliseconds > 0) usleep(static_cast<useconds_t>(milliseconds) * 1000);
            return false;
        }
        pollfd wait = {m_outputFd, POLLIN, 0};
        if (poll(&wait, 1, milliseconds) <= 0) return false;
        char chunk[4096];
        ssize_t got = read(m_outputFd, chunk, sizeof chunk);
        if (got <= 0) {
            close(m_outputFd);
            m_outputFd = -1;
            return false;
        }
        m_output.append(chunk, static_cast<size_t>(got));
        return true;
    }

    pid_t m_pid = -1;
    int m_input = -1;
    int m_outputFd = -1;
    bool m_exited = true;
    int m_status = 0;
    std::string m_output;
};

#endif

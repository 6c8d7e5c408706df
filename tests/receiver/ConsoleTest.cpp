// Drives the receiver's test-tool console through pipes, as an operator at the serial console
// would: type lines, read what comes back.
#include "porting/system/zaz_hardware_state.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

class ReceiverProcess {
public:
    ReceiverProcess() {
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

bool hasThreadNamed(pid_t pid, const std::string& name) {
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

}  // namespace

TEST(Console, HelpPrintsTheBannerAndTheCommands) {
    // Start-up goes on after the console starts; an empty root folder makes it end quickly, at
    // the missing hardware profile, so that its lines cannot fall inside the help text.
    setenv("QUOLT_ROOT", "/nonexistent-quolt-root", 1);
    ReceiverProcess receiver;
    unsetenv("QUOLT_ROOT");
    ASSERT_TRUE(receiver.started());
    ASSERT_TRUE(receiver.waitFor("testtool > "));
    ASSERT_TRUE(receiver.waitFor("hwprofile.bin doesn't exist!\n")) << receiver.seen();
    receiver.type("help\n");
    ASSERT_TRUE(receiver.waitFor("Prints this help screen\n")) << receiver.seen();
    EXPECT_NE(std::string::npos, receiver.seen().find("Quolt testtool for VORI2VA\nhelp             Prints this help screen\n"));
    EXPECT_TRUE(hasThreadNamed(receiver.pid(), "console_task"));
}

TEST(Console, OtherLinesGoToTheShell) {
    ReceiverProcess receiver;
    ASSERT_TRUE(receiver.started());
    receiver.type("echo shell-$((6*7))\n");
    ASSERT_TRUE(receiver.waitFor("shell-42\n")) << receiver.seen();
    EXPECT_NE(std::string::npos, receiver.seen().find("system command : 'echo shell-$((6*7))'\n"));

    // A leading blank leaves an empty command name: the line is the shell's.
    receiver.type("  echo leading-blank\n");
    ASSERT_TRUE(receiver.waitFor("leading-blank\n")) << receiver.seen();
    EXPECT_NE(std::string::npos, receiver.seen().find("system command : '  echo leading-blank'\n"));
}

TEST(Console, BackspaceAndOverlongLines) {
    ReceiverProcess receiver;
    ASSERT_TRUE(receiver.started());
    receiver.type("echo abX\bc\n");
    ASSERT_TRUE(receiver.waitFor("system command : 'echo abc'\n")) << receiver.seen();
    ASSERT_TRUE(receiver.waitFor("\nabc\n")) << receiver.seen();

    // 1500 characters typed: the first 1022 and the last one are kept.
    std::string line = "echo " + std::string(1494, 'a') + "Z";
    ASSERT_EQ(1500u, line.size());
    receiver.type(line + "\n");
    std::string kept = line.substr(0, 1022) + "Z";
    ASSERT_TRUE(receiver.waitFor("system command : '" + kept + "'\n")) << receiver.seen().substr(0, 200);
}

TEST(Console, RebootResetsTheBox) {
    ReceiverProcess receiver;
    ASSERT_TRUE(receiver.started());
    receiver.type("reboot now\n");
    ASSERT_TRUE(receiver.waitFor("system command : 'reboot now'\n")) << receiver.seen();
    EXPECT_EQ(ZAZ_PC_RESET_EXIT_STATUS, receiver.waitForExit());
}

TEST(Console, EndOfInputStopsTheConsoleInsteadOfSpinning) {
    ReceiverProcess receiver;
    ASSERT_TRUE(receiver.started());
    ASSERT_TRUE(receiver.waitFor("testtool > "));
    receiver.closeInput();
    bool gone = false;
    for (int i = 0; i < 500 && !gone; ++i) {
        gone = !hasThreadNamed(receiver.pid(), "console_task");
        if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(gone) << "the console thread still runs after end of input";
    // The receiver itself stays up, as the box does.
    int status = 0;
    EXPECT_EQ(0, waitpid(receiver.pid(), &status, WNOHANG));
}

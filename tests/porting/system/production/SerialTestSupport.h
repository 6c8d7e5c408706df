// A serial line for the production tests: socat links "/dev/ttyS0" of the test's root folder to a
// second pseudo-terminal, the station's end, which the test opens itself or hands to a peer
// program (sx, rx, an echo).
#ifndef TESTS_PORTING_SYSTEM_PRODUCTION_SERIALTESTSUPPORT_H
#define TESTS_PORTING_SYSTEM_PRODUCTION_SERIALTESTSUPPORT_H

#include "porting/system/zaz_serial.h"
#include "tests/support/TestRootFolder.h"
#include "tests/support/WaitFor.h"
#include "utilities/os/quolt_root.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace serialtest {

// Starts a program with the given descriptors as its standard input and output (-1 keeps the
// test's); its process id, or -1.
inline pid_t spawn(const std::vector<std::string>& arguments, int input = -1, int output = -1) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (input >= 0) posix_spawn_file_actions_adddup2(&actions, input, 0);
    if (output >= 0) posix_spawn_file_actions_adddup2(&actions, output, 1);
    pid_t pid = -1;
    int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

// Waits for the process to end by itself (generous bound), else ends it; its exit status or -1.
inline int finish(pid_t pid, unsigned timeoutMs = 60000) {
    if (pid <= 0) return -1;
    int status = 0;
    bool ended = testsupport::waitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, timeoutMs);
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads until count bytes arrived or the bound passes.
inline std::string readBytes(int fd, size_t count, unsigned timeoutMs = 10000) {
    std::string got;
    testsupport::waitFor(
        [&] {
            pollfd watch{fd, POLLIN, 0};
            if (poll(&watch, 1, 5) > 0 && (watch.revents & POLLIN) != 0) {
                char buffer[4096];
                ssize_t n = read(fd, buffer, std::min(sizeof buffer, count - got.size()));
                if (n > 0) got.append(buffer, static_cast<size_t>(n));
            }
            return got.size() >= count;
        },
        timeoutMs);
    return got;
}

inline void writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

// The socat pty pair. The station's end is "<root>/station".
class PtyPair {
public:
    PtyPair() {
        mkdir(quoltRootPath("/dev").c_str(), 0755);
        m_device = quoltRootPath("/dev/ttyS0");
        m_station = quoltRootPath("/station");
        m_pid = spawn({"socat", "pty,raw,echo=0,link=" + m_device, "pty,raw,echo=0,link=" + m_station});
        testsupport::waitFor([&] {
            return access(m_device.c_str(), F_OK) == 0 && access(m_station.c_str(), F_OK) == 0;
        });
    }
    ~PtyPair() {
        if (m_stationFd >= 0) close(m_stationFd);
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool ready() const { return m_pid > 0 && access(m_station.c_str(), F_OK) == 0; }
    const std::string& device() const { return m_device; }
    const std::string& stationPath() const { return m_station; }
    // The station's end, opened raw on first use.
    int station() {
        if (m_stationFd < 0) {
            m_stationFd = open(m_station.c_str(), O_RDWR | O_NOCTTY);
            termios settings{};
            if (m_stationFd >= 0 && tcgetattr(m_stationFd, &settings) == 0) {
                cfmakeraw(&settings);
                tcsetattr(m_stationFd, TCSANOW, &settings);
            }
        }
        return m_stationFd;
    }

private:
    std::string m_device;
    std::string m_station;
    pid_t m_pid = -1;
    int m_stationFd = -1;
};

}  // namespace serialtest

#endif

// Peers and settings for the network and update tests of the porting layer: python servers
// started on 127.0.0.1 and stopped again, and a software profile of the test's own.
#ifndef TESTS_PORTING_SYSTEM_NETWORKTESTSUPPORT_H
#define TESTS_PORTING_SYSTEM_NETWORKTESTSUPPORT_H

#include "profile/ProfileHelper.h"
#include "profile/ProfileImageBuilder.h"
#include "profile/ProfileManager.h"
#include "profile/ROMProfile.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Starts a script of tests/porting/system/peers with /usr/bin/python3 and the arguments, its
// standard output on a pipe: the pipe's end to read (-1, *pid -1, when it could not start). The
// peer gets SIGTERM when the starting thread ends, as testsupport::startChildProcess's children.
inline int startPython(const std::string& script, const std::vector<std::string>& arguments, pid_t* pid) {
    std::vector<std::string> words = {"/usr/bin/python3", std::string(QUOLT_TEST_PEERS) + "/" + script};
    words.insert(words.end(), arguments.begin(), arguments.end());
    int output = testsupport::startPipedChildProcess(words, pid);
    if (output < 0) *pid = -1;
    return output;
}

// A python peer of tests/porting/system/peers, started with /usr/bin/python3. It prints
// "port <n>" once it listens; the object stops it (by its process id) when it goes.
class PeerProcess {
public:
    PeerProcess() = default;
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;
    ~PeerProcess() { stop(); }

    // Starts the script with its arguments and waits (at most 20 s) for its port.
    bool start(const std::string& script, const std::vector<std::string>& arguments) {
        m_output = startPython(script, arguments, &m_pid);
        if (m_output < 0) return false;
        std::string line;
        while (line.find('\n') == std::string::npos) {
            pollfd wait = {m_output, POLLIN, 0};
            if (poll(&wait, 1, 20000) <= 0) return false;
            char piece[64];
            ssize_t count = read(m_output, piece, sizeof piece);
            if (count <= 0) return false;
            line.append(piece, static_cast<size_t>(count));
        }
        return sscanf(line.c_str(), "port %d", &m_port) == 1;
    }

    int port() const { return m_port; }

    void stop() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            int status = 0;
            bool ended = false;
            for (int i = 0; i < 100 && !ended; ++i) {
                ended = waitpid(m_pid, &status, WNOHANG) == m_pid;
                if (!ended) usleep(20000);
            }
            if (!ended) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, &status, 0);
            }
            m_pid = -1;
        }
        if (m_output >= 0) close(m_output);
        m_output = -1;
    }

private:
    pid_t m_pid = -1;
    int m_output = -1;
    int m_port = 0;
};

// Attaches a software profile built by the test, and detaches it again.
class SoftwareProfile {
public:
    SoftwareProfile() : m_builder(PROFILE_SOFTWARE) {}
    ~SoftwareProfile() { detach(); }

    ProfileImageBuilder& builder() { return m_builder; }

    // Declares update server index (0 up) as an FTP server on 127.0.0.1 at port with its login.
    void addFtpUpdateServer(int index, int port, const std::string& user, const std::string& password) {
        std::string n = std::to_string(index + 1);
        m_builder.setText("Oad/WebDownloadDetails", "ServerType" + n, "SERVER_FTP_BASIC_TYPE");
        m_builder.setText("Oad/WebDownloadDetails", "Address" + n, "127.0.0.1:" + std::to_string(port));
        m_builder.setText("Oad/WebDownloadDetails", "UserName" + n, user);
        m_builder.setText("Oad/WebDownloadDetails", "Password" + n, password);
    }

    void attach() {
        detach();
        std::vector<uint8_t> bytes = m_builder.build();
        void* buffer = malloc(bytes.size());
        memcpy(buffer, bytes.data(), bytes.size());
        ROMProfile* profile = new ROMProfile(static_cast<ROMProfileHeader*>(buffer), bytes.size(), false);
        ASSERT_TRUE(ProfileManager::getInstance().attachProfile(profile));
        ProfileCacheEntry::resetAll();
    }

    static void detach() {
        AnyProfile* profile = nullptr;
        if (ProfileManager::getInstance().getProfile(PROFILE_SOFTWARE, profile)) {
            ProfileManager::getInstance().detachProfile(profile);
            delete profile;
        }
        ProfileCacheEntry::resetAll();
    }

private:
    ProfileImageBuilder m_builder;
};

#endif

// Support of the key, front-panel, standby and start-up tests: the PC product's hardware profile
// with a software profile of the test's own, a key-press call-back that records what reaches it,
// console commands typed as at the console, and python clients run to their end.
#ifndef TESTS_PORTING_SYSTEM_KEYTESTSUPPORT_H
#define TESTS_PORTING_SYSTEM_KEYTESTSUPPORT_H

#include "NetworkTestSupport.h"
#include "porting/system/zaz_keys.h"
#include "profile/ProfileHelper.h"
#include "profile/ProfileImageBuilder.h"
#include "profile/ProfileManager.h"
#include "profile/ROMProfile.h"
#include "utilities/os/zidad_debug.h"
#include "tests/support/TestRootFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <fstream>
#include <mutex>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace keytest {

inline std::vector<uint8_t> readImage(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline ROMProfile* loadedProfile(const std::vector<uint8_t>& image) {
    void* buffer = malloc(image.size());
    memcpy(buffer, image.data(), image.size());
    return new ROMProfile(static_cast<ROMProfileHeader*>(buffer), image.size(), false);
}

// The PC's "hwprofile" (its remote and virtual-remote tables) and a "swprofile" the test fills,
// attached for the length of the test.
class Profiles {
public:
    Profiles() : m_software(PROFILE_SOFTWARE) { ProfileCacheEntry::resetAll(); }
    ~Profiles() { detach(); }

    ProfileImageBuilder& software() { return m_software; }

    // Attaches the PC hardware profile and the software profile built so far.
    void attach() {
        detach();
        std::vector<uint8_t> hardware = readImage(std::string(QUOLT_PC_PROFILE_IMAGES) + "/hwprofile.bin");
        ASSERT_FALSE(hardware.empty());
        for (ROMProfile* profile : {loadedProfile(hardware), loadedProfile(m_software.build())}) {
            ASSERT_TRUE(ProfileManager::getInstance().attachProfile(profile));
            m_attached.push_back(profile);
        }
        ProfileCacheEntry::resetAll();
    }

    void detach() {
        for (AnyProfile* profile : m_attached) {
            ProfileManager::getInstance().detachProfile(profile);
            delete profile;
        }
        m_attached.clear();
        ProfileCacheEntry::resetAll();
    }

private:
    ProfileImageBuilder m_software;
    std::vector<AnyProfile*> m_attached;
};

// A key-press call-back that keeps every key with the moment it came.
class KeyRecorder {
public:
    static void callback(ZAZ_keypressId key, void* data) { static_cast<KeyRecorder*>(data)->add(key); }

    void add(ZAZ_keypressId key) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_keys.push_back(key);
        m_times.push_back(std::chrono::steady_clock::now());
        m_changed.notify_all();
    }

    std::vector<ZAZ_keypressId> keys() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_keys;
    }

    std::chrono::steady_clock::time_point timeOf(size_t index) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_times.at(index);
    }

    // Waits (at most thirty seconds) until count keys have come.
    bool waitForCount(size_t count) const {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(30), [&] { return m_keys.size() >= count; });
    }

    void clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_keys.clear();
        m_times.clear();
    }

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<ZAZ_keypressId> m_keys;
    std::vector<std::chrono::steady_clock::time_point> m_times;
};

// Runs a console line as the console does: false when no command of that name is registered.
// A connected socket to the port on 127.0.0.1, or -1.
inline int connectTo(uint16_t port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

inline bool typeCommand(const std::string& line) {
    std::vector<char> text(line.begin(), line.end());
    text.push_back('\0');
    return DebugCommandList::instance().call(text.data());
}

// Runs a python script of tests/porting/system/peers to its end: its standard output.
inline std::string runPython(const std::string& script, const std::vector<std::string>& arguments) {
    pid_t pid = -1;
    int output = startPython(script, arguments, &pid);
    if (output < 0) return std::string();
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(output, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(output);
    waitpid(pid, nullptr, 0);
    return text;
}

// The test's own root folder (tests/support/TestRootFolder.h), with helpers for its files. A
// death test's child started afresh finds the folder of the test that started it.
class RootFolder {
public:
    RootFolder() : m_root(testRootFolder()) {}

    const std::string& root() const { return m_root; }
    std::string path(const std::string& boxPath) const { return m_root + boxPath; }
    void makeFolder(const std::string& boxPath) const {
        ASSERT_EQ(0, system(("mkdir -p '" + path(boxPath) + "'").c_str()));
    }
    void writeFile(const std::string& boxPath, const std::string& text) const {
        makeFolder(boxPath.substr(0, boxPath.rfind('/')));
        std::ofstream(path(boxPath), std::ios::binary) << text;
    }
    std::string readFile(const std::string& boxPath) const {
        std::ifstream in(path(boxPath), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool exists(const std::string& boxPath) const { return access(path(boxPath).c_str(), F_OK) == 0; }

private:
    std::string m_root;
};

// Waits (at most ten seconds) for a condition checked every 5 ms.
template <typename Condition>
bool eventually(Condition condition) {
    for (int i = 0; i < 2000; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}

}  // namespace keytest

#endif

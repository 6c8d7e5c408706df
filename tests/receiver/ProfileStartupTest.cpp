// The receiver loads the PC product's profiles from its root folder at start-up.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Starts the receiver with QUOLT_ROOT set to root and collects what it prints.
class Receiver {
public:
    explicit Receiver(const std::string& root) {
        setenv("QUOLT_ROOT", root.c_str(), 1);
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
        unsetenv("QUOLT_ROOT");
        close(in[0]);
        close(out[1]);
        m_input = in[1];
        m_output = out[0];
    }
    ~Receiver() {
        if (m_input >= 0) close(m_input);
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_output >= 0) close(m_output);
    }

    bool started() const { return m_pid > 0; }

    // Reads until the output holds text (true) or ten seconds pass.
    bool waitFor(const std::string& text) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (seen.find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            pollfd p = {m_output, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char buffer[4096];
            ssize_t n = read(m_output, buffer, sizeof buffer);
            if (n <= 0) return seen.find(text) != std::string::npos;
            seen.append(buffer, static_cast<size_t>(n));
        }
        return true;
    }

    std::string seen;

private:
    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
};

class ProfileStartup : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/quolt-receiver-root-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(folder));
        root = folder;
        profiles = root + "/root/rootfs_rarely_rw/hw_sw_profile";
    }
    void TearDown() override {
        std::string command = "rm -rf '" + root + "'";
        EXPECT_EQ(0, system(command.c_str()));
    }
    void install(const char* name) {
        std::string command = "mkdir -p '" + profiles + "' && cp '" + QUOLT_PC_PROFILE_IMAGES + "/" + name + ".bin' '" +
                              profiles + "/'";
        ASSERT_EQ(0, system(command.c_str()));
    }

    std::string root;
    std::string profiles;
};

}  // namespace

TEST_F(ProfileStartup, LoadsAndAttachesThePcProfiles) {
    install("hwprofile");
    install("swprofile");
    Receiver receiver(root);
    ASSERT_TRUE(receiver.started());
    ASSERT_TRUE(receiver.waitFor("profile swprofile attached\n")) << receiver.seen;
    for (const char* name : {"hwprofile", "swprofile"}) {
        std::string path = profiles + "/" + name + ".bin";
        EXPECT_NE(std::string::npos, receiver.seen.find("ZAZ_PROFILE INFO: loadProfile() \nLoad file " + path + "\n"));
        EXPECT_NE(std::string::npos, receiver.seen.find("ZAZ_PROFILE INFO: loadProfile() Loaded from " + path + ", size "));
        EXPECT_NE(std::string::npos, receiver.seen.find(std::string("profile ") + name + " attached"));
    }
    EXPECT_EQ(std::string::npos, receiver.seen.find("ERROR")) << receiver.seen;
    EXPECT_TRUE(receiver.waitFor("testtool > "));
}

TEST_F(ProfileStartup, WithoutProfileFilesTheReceiverSaysSoAndRunsOn) {
    Receiver receiver(root);
    ASSERT_TRUE(receiver.started());
    ASSERT_TRUE(receiver.waitFor("Profile file " + profiles + "/hwprofile.bin doesn't exist!\n")) << receiver.seen;
    EXPECT_TRUE(receiver.waitFor("testtool > ")) << receiver.seen;
    EXPECT_EQ(std::string::npos, receiver.seen.find("swprofile.bin"));
}

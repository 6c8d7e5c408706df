// The crash handler in a program that dies (tests/porting/system/crash): the log it leaves in the
// root folder, what it prints, and that it allocates nothing.
#include "tests/porting/system/KeyTestSupport.h"

#include <regex>
#include <sys/wait.h>

namespace crashhandlertest {

namespace {

using namespace keytest;

struct Death {
    pid_t pid = -1;
    int status = 0;
    std::string output;
};

// Runs the crash program in the mode with the root folder; what it printed and how it ended.
Death runCrashChild(const RootFolder& folder, const char* mode) {
    Death death;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return death;
    std::string program = QUOLT_CRASH_CHILD;
    std::vector<char*> argv = {&program[0], const_cast<char*>(mode), nullptr};
    std::string rootVariable = "QUOLT_ROOT=" + folder.root();
    std::vector<char*> environment = {&rootVariable[0], nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 2);
    int spawned = posix_spawn(&death.pid, argv[0], &actions, nullptr, argv.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    char buffer[4096];
    for (ssize_t n; spawned == 0 && (n = read(ends[0], buffer, sizeof buffer)) > 0;) death.output.append(buffer, n);
    close(ends[0]);
    if (spawned == 0) waitpid(death.pid, &death.status, 0);
    return death;
}

struct FrameLine {
    int number;
    unsigned long long address;
    long long offset;
};

// The frame lines of a log: "<n>\t[+0x<address>] ; address: 0x<address> ; offset: <offset>".
std::vector<FrameLine> frameLines(const std::string& log) {
    std::vector<FrameLine> frames;
    std::regex line(R"((\d+)\t\[\+0x([0-9a-f]+)\] ; address: 0x([0-9a-f]+) ; offset: (-?\d+)\n)");
    for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it) {
        frames.push_back(FrameLine{std::stoi((*it)[1]), std::stoull((*it)[2], nullptr, 16), std::stoll((*it)[4])});
    }
    return frames;
}

class CrashHandlerTest : public ::testing::Test {
protected:
    void SetUp() override { m_folder.makeFolder("/root/rootfs_frequent_rw"); }

    std::string logOf(const Death& death) const {
        return m_folder.readFile("/root/rootfs_frequent_rw/backtrace_log." + std::to_string(death.pid));
    }

    RootFolder m_folder;
};

TEST_F(CrashHandlerTest, ANullWriteThreeCallsDeepLeavesABacktraceAndKillsTheProgram) {
    Death death = runCrashChild(m_folder, "null3");
    ASSERT_TRUE(WIFSIGNALED(death.status)) << death.output;
    EXPECT_EQ(SIGKILL, WTERMSIG(death.status));
    EXPECT_NE(std::string::npos, death.output.find("signal number:11\nsiginfo signo:11\n")) << death.output;
    EXPECT_NE(std::string::npos, death.output.find("I am terminating myself now. Please check backtrace log file and fix me!"));
    std::string log = logOf(death);
    ASSERT_FALSE(log.empty()) << death.output;
    // A blank line, the time as ctime writes it, a line break, then the trace.
    EXPECT_TRUE(std::regex_search(log, std::regex(R"(^\n\w{3} \w{3} [ \d]\d \d\d:\d\d:\d\d \d{4}\n\nStack trace:\n)"))) << log;
    std::vector<FrameLine> frames = frameLines(log);
    ASSERT_GE(frames.size(), 4u) << log;
    EXPECT_EQ(1, frames[0].number);
    EXPECT_NE(0, frames[0].offset) << log;
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(static_cast<int>(i + 1), frames[i].number);
    // The same lines on standard output, after the memory map.
    EXPECT_NE(std::string::npos, death.output.find("Writing stack trace to a file: " + m_folder.root()));
    EXPECT_NE(std::string::npos, death.output.find(log.substr(log.find("Stack trace:\n"))));
    EXPECT_TRUE(std::regex_search(death.output, std::regex(R"([0-9a-f]{8,}-[0-9a-f]{8,} r-xp [0-9a-f]{8,} )")));
}

TEST_F(CrashHandlerTest, AJumpOutsideEveryMappingFindsNoFrames) {
    Death death = runCrashChild(m_folder, "badpc");
    ASSERT_TRUE(WIFSIGNALED(death.status)) << death.output;
    EXPECT_NE(std::string::npos, death.output.find("Failed to find any stack frames.")) << death.output;
    std::string log = logOf(death);
    EXPECT_TRUE(std::regex_match(log, std::regex(R"(\n\w{3} \w{3} [ \d]\d \d\d:\d\d:\d\d \d{4}\n\n)"))) << log;
}

TEST_F(CrashHandlerTest, ADeepRecursionGivesFiftyFrames) {
    Death death = runCrashChild(m_folder, "recurse");
    ASSERT_TRUE(WIFSIGNALED(death.status)) << death.output;
    EXPECT_EQ(50u, frameLines(logOf(death)).size()) << logOf(death);
}

// An interrupt and an abort (a library's or the runtime's own end) leave a backtrace too.
TEST_F(CrashHandlerTest, AnInterruptOrAnAbortAlsoLeavesABacktrace) {
    const struct {
        const char* mode;
        int signal;
    } kCases[] = {{"sigint", SIGINT}, {"abort", SIGABRT}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mode);
        Death death = runCrashChild(m_folder, c.mode);
        ASSERT_TRUE(WIFSIGNALED(death.status)) << death.output;
        EXPECT_EQ(SIGKILL, WTERMSIG(death.status));
        EXPECT_NE(std::string::npos, death.output.find("signal number:" + std::to_string(c.signal) + "\n")) << death.output;
        EXPECT_FALSE(frameLines(logOf(death)).empty());
    }
}

// A thread of the system's own that runs out of stack is reported like any fault: the handler
// runs on the thread's signal stack.
TEST_F(CrashHandlerTest, AThreadThatRunsOutOfStackLeavesABacktrace) {
    Death death = runCrashChild(m_folder, "overflow");
    if (WIFEXITED(death.status) && WEXITSTATUS(death.status) == 4) {
        GTEST_SKIP() << "the sanitizers handle a stack overflow themselves; the normal build runs this";
    }
    ASSERT_TRUE(WIFSIGNALED(death.status)) << death.output;
    EXPECT_EQ(SIGKILL, WTERMSIG(death.status)) << "the handler ran and ended the program";
    EXPECT_NE(std::string::npos, death.output.find("signal number:11\n")) << death.output;
    EXPECT_FALSE(frameLines(logOf(death)).empty());
}

TEST_F(CrashHandlerTest, TheHandlerAllocatesNothing) {
    Death death = runCrashChild(m_folder, "alloctrap");
    if (WIFEXITED(death.status) && WEXITSTATUS(death.status) == 4) {
        GTEST_SKIP() << "the sanitizers bring their own allocator; the trap runs in the normal build";
    }
    // An allocation after the fault would have ended the program with status 42.
    ASSERT_TRUE(WIFSIGNALED(death.status)) << death.output;
    EXPECT_EQ(SIGKILL, WTERMSIG(death.status));
    EXPECT_EQ(std::string::npos, death.output.find("allocation after the fault"));
    EXPECT_GE(frameLines(logOf(death)).size(), 4u);
}

TEST_F(CrashHandlerTest, WithoutItsLogFolderTheHandlerStillEndsTheProgram) {
    ASSERT_EQ(0, system(("rm -rf '" + m_folder.path("/root") + "'").c_str()));
    Death death = runCrashChild(m_folder, "null3");
    ASSERT_TRUE(WIFSIGNALED(death.status)) << death.output;
    EXPECT_EQ(SIGKILL, WTERMSIG(death.status));
    EXPECT_NE(std::string::npos, death.output.find("Cannot open stack log file.")) << death.output;
}

}  // namespace

}  // namespace crashhandlertest

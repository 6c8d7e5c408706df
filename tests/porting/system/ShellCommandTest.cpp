// The command runner and the system helpers: statuses, what a command inherits, command pipes,
// closing the program's descriptors, copies without the shell, and the small system calls.
#include "porting/system/zaz_system_command.h"

#include "PortingTestSupport.h"

#include <cerrno>
#include <fcntl.h>
#include <regex>
#include <sys/wait.h>

namespace {

using ShellCommandTest = PortingRootTest;

TEST_F(ShellCommandTest, StatusesCarryTheExitCode) {
    // The result is a wait status in the form waitpid gives, not the bare exit code: on Linux exit
    // 3 arrives as 0x0300, and WEXITSTATUS takes the 3 out. Zero needs no unpacking, as it stands
    // for a normal exit with code 0.
    int status = zaz_system_command("exit 3");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(3, WEXITSTATUS(status));
    EXPECT_EQ(0, zaz_system_command("true"));

    // A listing of a missing folder fails and prints nothing.
    testing::internal::CaptureStdout();
    // The capture swaps the descriptor itself for a temporary file, so it catches what a child
    // process writes as well as what this process prints.
    testing::internal::CaptureStderr();
    status = zaz_system_command_silent(("ls " + path("/missing")).c_str());
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(0, WEXITSTATUS(status));

    testing::internal::CaptureStdout();
    EXPECT_EQ(-1, zaz_system_command_silent(nullptr));
    // The number between the colons is masked to 0 on the captured side, so only the rest of the
    // text has to match.
    EXPECT_EQ("ZAZ_SYS_CMD ERR : 0: zaz_system_command_silent()failed to allocate memory for variable: command_line\n",
              std::regex_replace(testing::internal::GetCapturedStdout(), std::regex(": [0-9]+: "), ": 0: "));
}

// A command gets no descriptor of the program but its standard ones.
TEST_F(ShellCommandTest, CommandsInheritNoDescriptors) {
    // Left open and inheritable on purpose. If it reached the command, the listing would hold a
    // fifth entry. It must be 3 or above, because 0 to 2 are passed on anyway and would prove
    // nothing.
    int kept = open(path("/").c_str(), O_RDONLY);  // without close-on-exec
    ASSERT_GE(kept, 3);
    std::string listing = path("/fds");
    // /proc/self is resolved by ls, so the names are the descriptors of ls, not those of this
    // program.
    ASSERT_EQ(0, zaz_system_command(("ls /proc/self/fd > " + listing).c_str()));
    // Closed only after the command has run; closed earlier, there would be nothing left to
    // inherit.
    close(kept);
    std::istringstream names(readFile("/fds"));
    std::vector<std::string> fds;
    for (std::string name; names >> name;) fds.push_back(name);
    // 0, 1 and 2 (on /dev/null and the listing) and the one ls opens for its own listing.
    EXPECT_EQ((std::vector<std::string>{"0", "1", "2", "3"}), fds);
}

TEST_F(ShellCommandTest, PipesReadAndFeedTheirCommands) {
    pid_t pid = 0;
    // Cleared first, so that an EINVAL left by an earlier call cannot satisfy the check.
    errno = 0;
    EXPECT_EQ(nullptr, zaz_popen_command("echo x", "rw", &pid));
    EXPECT_EQ(EINVAL, errno);
    EXPECT_EQ(nullptr, zaz_popen_command("echo x", "", &pid));

    FILE* out = zaz_popen_command("echo hello", "r", &pid);
    ASSERT_NE(nullptr, out);
    char line[32] = {};
    ASSERT_NE(nullptr, fgets(line, sizeof line, out));
    EXPECT_STREQ("hello\n", line);
    // Closing waits for the command and gives its wait status; the pid says which child to wait
    // for.
    EXPECT_EQ(0, zaz_pclose_command(out, pid));

    // Two pipes; the first is closed while the second is open, and each command sees its own end.
    pid_t first = 0, second = 0;
    // cat ends when its input ends, and that needs every copy of the pipe's write end closed. Had
    // the second command inherited the write end of the first pipe, closing the first stream would
    // wait for a cat that never finishes.
    FILE* a = zaz_popen_command(("cat > " + path("/a")).c_str(), "w", &first);
    FILE* b = zaz_popen_command(("cat > " + path("/b")).c_str(), "w", &second);
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    // Such short texts stay in the stream's buffer until it is closed, so the files are read only
    // after the close has flushed them and waited for cat.
    fputs("to a", a);
    fputs("to b", b);
    EXPECT_EQ(0, zaz_pclose_command(a, first));
    EXPECT_EQ("to a", readFile("/a"));
    EXPECT_EQ(0, zaz_pclose_command(b, second));
    EXPECT_EQ("to b", readFile("/b"));

    // Starting a command that will fail still gives a stream; the failure shows only in the status
    // on closing.
    FILE* failing = zaz_popen_command("exit 2", "r", &pid);
    ASSERT_NE(nullptr, failing);
    int status = zaz_pclose_command(failing, pid);
    EXPECT_EQ(2, WEXITSTATUS(status));
    FILE* stray = fopen(path("/a").c_str(), "r");
    EXPECT_EQ(-1, zaz_pclose_command(stray, 12345));  // never started here

    // This pair hands out no pid, so the stream alone has to lead the close to its command.
    FILE* system = zaz_popen_command_func_1("echo y", "r");
    ASSERT_NE(nullptr, system);
    ASSERT_NE(nullptr, fgets(line, sizeof line, system));
    EXPECT_STREQ("y\n", line);
    EXPECT_EQ(0, zaz_pclose_command_func_1(system));
}

TEST_F(ShellCommandTest, ClosingMatchingDescriptorsLeavesTheOthers) {
    writeFile("/mnt/sda1/f", "x");
    int onDisk = open(path("/mnt/sda1/f").c_str(), O_RDONLY);
    int elsewhere = open(path("/").c_str(), O_RDONLY);
    // The argument works as the start of a path, not as a whole folder name: /mnt/sda takes in
    // /mnt/sda1/f, while the root folder stays open.
    ASSERT_EQ(0, ZAZ_P_CloseOpenedFiles(path("/mnt/sda").c_str()));
    // F_GETFD fails on a closed number and changes nothing on an open one, which makes it a plain
    // test for openness.
    EXPECT_EQ(-1, fcntl(onDisk, F_GETFD));
    EXPECT_NE(-1, fcntl(elsewhere, F_GETFD));
    close(elsewhere);

    // Standard input, output and error are never closed, whatever they point at.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // Done in a child, since replacing descriptor 0 here would change the test program's own
    // input. The child answers by its exit code and leaves with _exit, so it runs none of the
    // parent's exit handlers and flushes no copied buffers.
    if (child == 0) {
        int fd = open(path("/mnt/sda1/f").c_str(), O_RDONLY);
        // Descriptor 0 and fd now point at the same matching file, so only the number can decide
        // which of them is closed.
        dup2(fd, 0);
        ZAZ_P_CloseOpenedFiles(path("/mnt/sda").c_str());
        _exit(fcntl(0, F_GETFD) != -1 && fcntl(fd, F_GETFD) == -1 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    EXPECT_EQ(0, status);
}

TEST_F(ShellCommandTest, TreesAndFilesAreCopiedWithoutTheShell) {
    writeFile("/a/top", "1");
    writeFile("/a/sub/deep", "2");
    // A mode unlike the usual 0644 of a new file, so that finding it on the copy shows the mode
    // was carried over.
    chmod(path("/a/top").c_str(), 0640);
    makeFolder("/b");
    // The folder itself goes into the target, even with a trailing slash: /a/ into /b gives
    // /b/a/top, not /b/top.
    EXPECT_TRUE(zaz_system_command_cp(path("/a/").c_str(), path("/b").c_str()));
    EXPECT_EQ("1", readFile("/b/a/top"));
    EXPECT_EQ("2", readFile("/b/a/sub/deep"));
    struct stat info;
    ASSERT_EQ(0, stat(path("/b/a/top").c_str(), &info));
    EXPECT_EQ(0640u, info.st_mode & 0777);
    EXPECT_FALSE(zaz_system_command_cp(path("/a").c_str(), path("/b").c_str()));  // b/a exists

    // The target may be a folder, where the file keeps its name, or a new file name. Success is 1
    // here, not an exit status of 0.
    EXPECT_EQ(1, zaz_system_command_cp_file(path("/a/top").c_str(), path("/b").c_str()));
    EXPECT_EQ("1", readFile("/b/top"));
    EXPECT_EQ(1, zaz_system_command_cp_file(path("/a/top").c_str(), path("/b/renamed").c_str()));
    EXPECT_EQ("1", readFile("/b/renamed"));

    testing::internal::CaptureStderr();
    // The target folder already holds the source, so the destination works out to /a/top itself
    // and the copy is refused.
    EXPECT_EQ(0, zaz_system_command_cp_file(path("/a/top").c_str(), path("/a").c_str()));
    EXPECT_EQ("Copying file \"" + path("/a/top") + "\" to itself\n", testing::internal::GetCapturedStderr());
    testing::internal::CaptureStderr();
    EXPECT_EQ(0, zaz_system_command_cp_file(path("/a/none").c_str(), path("/b").c_str()));
    EXPECT_EQ(path("/a/none") + ": No such file or directory\n", testing::internal::GetCapturedStderr());
}

TEST_F(ShellCommandTest, SmallSystemHelpers) {
    EXPECT_EQ(0, zaz_system_command_touch(path("/t").c_str()));
    EXPECT_TRUE(exists("/t"));
    // Touching a file that exists succeeds too, whereas removing a missing file or making an
    // existing folder gives -1.
    EXPECT_EQ(0, zaz_system_command_touch(path("/t").c_str()));
    EXPECT_EQ(0, zaz_system_command_remove_file(path("/t").c_str()));
    EXPECT_EQ(-1, zaz_system_command_remove_file(path("/t").c_str()));
    EXPECT_EQ(0, zaz_system_command_mkdir(path("/d").c_str(), 0700));
    EXPECT_EQ(-1, zaz_system_command_mkdir(path("/d").c_str(), 0700));
    zaz_system_command_sync();

    // Sixteen bytes hold the longest dotted address, 15 characters, and its terminator.
    char address[16] = {};
    EXPECT_TRUE(zaz_system_command_get_ip("lo", address));
    EXPECT_STREQ("127.0.0.1", address);
    EXPECT_FALSE(zaz_system_command_get_ip(nullptr, address));
    EXPECT_FALSE(zaz_system_command_get_ip("quoltnone0", address));
    EXPECT_FALSE(zaz_system_command_set_ip(nullptr, "10.0.0.1", nullptr, nullptr));
    EXPECT_FALSE(zaz_system_command_set_ip("quoltnone0", "10.0.0.1", nullptr, nullptr));
    EXPECT_FALSE(zaz_system_command_interface_up_down(nullptr, true));
    EXPECT_FALSE(zaz_system_command_set_gw("not an address"));
    EXPECT_FALSE(zaz_system_command_set_gw(nullptr));

    // Mounting and unmounting through the simulated kernel, with the error lines.
    plugFatDisk("sdb", 1);
    makeFolder("/mnt/usb");
    // The last argument 1 asks for a read-only mount, seen as "ro" in the mount table.
    EXPECT_EQ(0, zaz_system_command_mount(path("/dev/sdb1").c_str(), path("/mnt/usb").c_str(), "vfat", 1));
    EXPECT_NE(std::string::npos, readFile("/proc/mounts").find(" vfat ro "));
    testing::internal::CaptureStdout();
    // The same mount again fails with 16, EBUSY. The whole line is compared unmasked, its number
    // included.
    EXPECT_EQ(-1, zaz_system_command_mount(path("/dev/sdb1").c_str(), path("/mnt/usb").c_str(), "vfat", 1));
    EXPECT_EQ("ZAZ_SYS_CMD ERR : 533: zaz_system_command_mount()Failure! Error: 16\n", testing::internal::GetCapturedStdout());
    EXPECT_EQ(0, zaz_system_command_umount(path("/mnt/usb").c_str(), 0));
    testing::internal::CaptureStdout();
    // Nothing is mounted there any more, hence 22, EINVAL.
    EXPECT_EQ(-1, zaz_system_command_umount(path("/mnt/usb").c_str(), 1));
    EXPECT_EQ("ZAZ_SYS_CMD ERR : 549: zaz_system_command_umount()Failure! Error: 22\n", testing::internal::GetCapturedStdout());
}

TEST_F(ShellCommandTest, ToolsAreCalledByTheirBareNameOnAPc) {
    // While QUOLT_ROOT is set the folder part is dropped and the tool is found through PATH;
    // without it the full path comes back.
    EXPECT_STREQ("fdisk", zaz_tool("/sbin/fdisk"));
    unsetenv("QUOLT_ROOT");
    EXPECT_STREQ("/sbin/fdisk", zaz_tool("/sbin/fdisk"));
    // The environment belongs to the whole process, so the variable is put back before anything
    // else relies on it.
    setenv("QUOLT_ROOT", m_root.c_str(), 1);
    const char* argv[] = {"sh", "-c", "exit 4", nullptr};
    EXPECT_EQ(4, WEXITSTATUS(zaz_run_tool(argv)));
    const char* missing[] = {"quolt-no-such-tool", nullptr};
    // A tool that cannot be started gives -1, distinct from the wait status of one that ran and
    // failed.
    EXPECT_EQ(-1, zaz_run_tool(missing));
}

}  // namespace

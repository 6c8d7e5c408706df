// Child processes of the tests: a program run to its end with the given arguments (its wait
// status, or -1 when it could not be started; the power-cut tests use it for the children that
// the porting layer's file calls kill), and peers started and stopped around a test.
#ifndef TESTS_SUPPORT_CHILDPROCESS_H
#define TESTS_SUPPORT_CHILDPROCESS_H

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace testsupport {

namespace detail {

// The child of the two starts below: its output onto `outputFd` when that is 0 or more, else into
// the file `output`.
inline pid_t forkChild(std::vector<std::string>& words, int outputFd, const char* output, const char* errors, const char* folder) {
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(&word[0]);
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) return 0;
    pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls from here to the exec.
        int failed = 1;
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(127);
        int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
        int to = outputFd >= 0 ? outputFd : open(output, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        int errTo = errors ? open(errors, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : 2;
        if (in >= 0 && to >= 0 && errTo >= 0 && dup2(in, 0) >= 0 && dup2(to, 1) >= 0 && dup2(errTo, 2) >= 0 &&
            (!folder || chdir(folder) == 0)) {
            execve(argv[0], argv.data(), environ);
        }
        ssize_t written = write(ready[1], &failed, sizeof failed);
        (void)written;
        _exit(127);
    }
    close(ready[1]);
    if (pid < 0) {
        close(ready[0]);
        return 0;
    }
    // The pipe closes on a successful exec; a word on it means the child could not start.
    int failed = 0;
    ssize_t got;
    while ((got = read(ready[0], &failed, sizeof failed)) < 0 && errno == EINTR) {
    }
    close(ready[0]);
    if (got > 0) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return 0;
    }
    return pid;
}

}  // namespace detail

// Starts the program words[0] with the arguments after it, its standard input from /dev/null,
// its output into the file `output` (/dev/null when empty) and its error output into `errors`
// (the test's own when empty), in the folder `folder` (the test's own when empty): its process
// id, 0 when it could not start. The child gets SIGTERM when the starting thread ends, so a test
// killed by its time-out leaves no peer behind; start peers from the test's own thread.
inline pid_t startChildProcess(std::vector<std::string> words, const std::string& output, const std::string& errors,
                               const std::string& folder = std::string()) {
    return detail::forkChild(words, -1, output.empty() ? "/dev/null" : output.c_str(), errors.empty() ? nullptr : errors.c_str(),
                             folder.empty() ? nullptr : folder.c_str());
}

// As startChildProcess, its output onto a pipe instead: the pipe's end to read (closed on exec in
// the test's later children), -1 (and *pid 0) when it could not start.
inline int startPipedChildProcess(std::vector<std::string> words, pid_t* pid) {
    *pid = 0;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return -1;
    *pid = detail::forkChild(words, ends[1], nullptr, nullptr, nullptr);
    close(ends[1]);
    if (*pid == 0) {
        close(ends[0]);
        return -1;
    }
    return ends[0];
}

// Ends a child of startChildProcess (SIGTERM) and waits for it; nothing for 0.
inline void stopChildProcess(pid_t pid) {
    if (pid == 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

inline int runChildProcess(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> words;
    words.push_back(program);
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(&word[0]);
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return status;
}

}  // namespace testsupport

#endif

/*
 * Starts shell commands and tools, and carries out mounts, file copies, folder creation, network
 * interface and route changes and the restart by direct system calls. Programs either run
 * detached, with the caller waiting for the raw wait status, or are joined to the caller by a pipe
 * that is recorded in a mutex-guarded list until it is closed. Shell commands and argument-vector
 * tools end in the same spawn helpers. Every change to addresses, interface flags or routes first
 * asks the platform layer whether the network may be touched. Result conventions differ between
 * the functions: 0 or -1, 1 or 0, bool, or a wait status.
 */
#include "porting/system/zaz_system_command.h"

#include "platform/kernel/plat_block.h"
#include "platform/kernel/plat_network.h"
#include "platform/kernel/plat_refusal.h"
#include "porting/system/zaz_hardware_state.h"
#include "utilities/ZidadMutex.h"
#include "utilities/os/quolt_root.h"
#include "utilities/os/zidad_debug.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <net/if.h>
#include <net/route.h>
#include <netinet/in.h>
#include <spawn.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Handed to every posix_spawn call here, so started programs inherit this process's environment.
extern char** environ;

namespace {

// The text has no line end of its own; each use is followed by a second print that completes the
// line.
#define SYS_CMD_ERROR(line, function) ZIDAD_DebugPrintf("ZAZ_SYS_CMD ERR : %d: %s()", line, function)

// One pipe started by zaz_popen_command and not yet closed.
struct CommandPipe {
    // Our end of the pipe; it is also half of the key by which zaz_pclose_command finds the entry.
    FILE* stream;
    // The child still to be waited for, and the other half of the key.
    pid_t pid;
};

// The command pipe list and the mutex that guards it, made on first use.
struct CommandPipeList {
    // Must be initialised before its first use, which pipeList does while it makes the object.
    ZidadMutex lock;  // guards pipes
    std::vector<CommandPipe> pipes;
};

// The static initialiser runs once even when several threads arrive together, so nobody sees the
// list before its lock is initialised. The object is never deleted and so stays usable while the
// process exits.
CommandPipeList& pipeList() {
    static CommandPipeList* list = [] {
        CommandPipeList* made = new CommandPipeList;
        made->lock.initialise();
        return made;
    }();
    return *list;
}

// Spawn actions of a tool that runs on its own: stdio on /dev/null, nothing else inherited.
bool detachedActions(posix_spawn_file_actions_t* actions) {
    // On false there is nothing left for the caller to destroy; only after true must the caller
    // destroy the actions.
    if (posix_spawn_file_actions_init(actions) != 0) return false;
    // The actions run in the child in this order. Descriptor 2 is made a copy of 1, so 1 must
    // already be open on /dev/null by then.
    bool ok = posix_spawn_file_actions_addclosefrom_np(actions, 3) == 0 &&
              posix_spawn_file_actions_addopen(actions, 0, "/dev/null", O_RDONLY, 0) == 0 &&
              posix_spawn_file_actions_addopen(actions, 1, "/dev/null", O_WRONLY, 0) == 0 &&
              posix_spawn_file_actions_adddup2(actions, 1, 2) == 0;
    if (!ok) posix_spawn_file_actions_destroy(actions);
    return ok;
}

// Starts a program with the actions: the process id, or -1.
pid_t spawn(const char* const argv[], posix_spawn_file_actions_t* actions) {
    pid_t pid = -1;
    char* const* arguments = const_cast<char* const*>(argv);
    // A name with a slash is used as a path, while a bare name such as "tar" is searched for in
    // PATH. zaz_tool relies on this when it shortens a path to its last component.
    int rc = strchr(argv[0], '/') != nullptr ? posix_spawn(&pid, argv[0], actions, nullptr, arguments, environ)
                                             : posix_spawnp(&pid, argv[0], actions, nullptr, arguments, environ);
    if (rc != 0) {
        // posix_spawn returns its error instead of setting errno, so it is stored here for callers
        // that read errno.
        errno = rc;
        return -1;
    }
    return pid;
}

// Gives the raw wait status, not the exit code: a child that exits with 3 yields 768 (3 * 256), to
// be taken apart with WIFEXITED and WEXITSTATUS. A wait interrupted by a signal is resumed; -1
// means that waitpid itself failed.
int waitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return status;
}

// Runs a program on its own and waits: the wait status, or -1 when it cannot start.
int runDetached(const char* const argv[]) {
    posix_spawn_file_actions_t actions;
    if (!detachedActions(&actions)) return -1;
    pid_t pid = spawn(argv, &actions);
    posix_spawn_file_actions_destroy(&actions);
    if (pid < 0) return -1;
    return waitFor(pid);
}

// Common part of zaz_popen_command and zaz_popen_tool. Only "r" and "w" are accepted. Unlike a
// detached tool, the child keeps our stderr, the standard stream that is not piped, and every
// descriptor not marked close-on-exec.
FILE* openPipe(const char* const argv[], const char* mode, pid_t* pid) {
    if (mode == nullptr || (strcmp(mode, "r") != 0 && strcmp(mode, "w") != 0)) {
        errno = EINVAL;
        return nullptr;
    }
    bool reading = mode[0] == 'r';
    int ends[2];
    // Both ends close on exec, so that no other tool keeps this pipe open.
    if (pipe2(ends, O_CLOEXEC) != 0) return nullptr;
    // For "r" we keep the read end and the child writes; for "w" it is the other way round.
    int ours = reading ? ends[0] : ends[1];
    int theirs = reading ? ends[1] : ends[0];

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        close(ends[0]);
        close(ends[1]);
        return nullptr;
    }
    // The copy made by dup2 does not carry the close-on-exec flag, so the child keeps its standard
    // output (1) or input (0) while both original ends vanish at exec.
    posix_spawn_file_actions_adddup2(&actions, theirs, reading ? 1 : 0);
    pid_t child = spawn(argv, &actions);
    posix_spawn_file_actions_destroy(&actions);
    // Our copy of the child's end has to go: while it stayed open, a reader here would never see
    // end of file after the child exits.
    close(theirs);
    if (child < 0) {
        close(ours);
        return nullptr;
    }
    FILE* stream = fdopen(ours, mode);
    if (stream == nullptr) {
        // Closing comes before waiting: a child that reads then gets end of file, and one that
        // writes gets a broken pipe, so neither stays blocked on this pipe during the wait.
        close(ours);
        waitFor(child);
        return nullptr;
    }
    // The caller needs this id later, because zaz_pclose_command looks for the stream and the id
    // together.
    if (pid != nullptr) *pid = child;
    CommandPipeList& list = pipeList();
    ZidadMutexLock hold(list.lock);
    list.pipes.push_back(CommandPipe{stream, child});
    return stream;
}

// A datagram socket of the IPv4 family for interface requests, with the interface named.
int interfaceSocket(const char* interfaceName, struct ifreq* request) {
    // IFNAMSIZ counts the terminating null, so on Linux, where it is 16, names of up to 15
    // characters pass. Longer names are rejected rather than cut, since a cut name could denote
    // another interface.
    if (interfaceName == nullptr || strlen(interfaceName) >= IFNAMSIZ) return -1;
    memset(request, 0, sizeof *request);
    strncpy(request->ifr_name, interfaceName, IFNAMSIZ - 1);
    // The socket carries no data; it is only a handle for ioctl. The caller closes it when the
    // result is not negative.
    return socket(AF_INET, SOCK_DGRAM, 0);
}

// Serves address, netmask and broadcast alike: in struct ifreq these share the same storage, so
// filling ifr_addr is right for each of the requests passed as what. A text that inet_aton rejects
// gives false before anything is changed.
bool setAddress(int socketFd, struct ifreq* request, unsigned long what, const char* text) {
    struct sockaddr_in* address = reinterpret_cast<struct sockaddr_in*>(&request->ifr_addr);
    memset(address, 0, sizeof *address);
    address->sin_family = AF_INET;
    if (inet_aton(text, &address->sin_addr) == 0) return false;
    return ioctl(socketFd, what, request) == 0;
}

// Adds or deletes the default route, depending on what. A null gateway leaves the gateway address
// at zero, which is how the deletion calls it.
bool defaultRoute(const char* gateway, unsigned long what) {
    struct rtentry route;
    memset(&route, 0, sizeof route);
    struct sockaddr_in* destination = reinterpret_cast<struct sockaddr_in*>(&route.rt_dst);
    struct sockaddr_in* mask = reinterpret_cast<struct sockaddr_in*>(&route.rt_genmask);
    struct sockaddr_in* through = reinterpret_cast<struct sockaddr_in*>(&route.rt_gateway);
    destination->sin_family = mask->sin_family = through->sin_family = AF_INET;
    destination->sin_addr.s_addr = mask->sin_addr.s_addr = INADDR_ANY;
    if (gateway != nullptr && inet_aton(gateway, &through->sin_addr) == 0) return false;
    route.rt_flags = RTF_UP | RTF_GATEWAY;
    int socketFd = socket(AF_INET, SOCK_DGRAM, 0);
    if (socketFd < 0) return false;
    bool ok = ioctl(socketFd, what, &route) == 0;
    close(socketFd);
    return ok;
}

// The result points into the argument and lives only as long as it. "/usr/bin/tar" gives "tar"; a
// path that ends in a slash gives an empty text.
const char* lastComponent(const char* path) {
    const char* slash = strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

void reportCopyError(const char* path) { fprintf(stderr, "%s: %s\n", path, strerror(errno)); }

// Copies the bytes of one file to another, in pieces of 1024 bytes.
int copyFileContents(const char* source, const char* target) {
    struct stat sourceInfo;
    if (stat(source, &sourceInfo) != 0) {
        reportCopyError(source);
        return 0;
    }
    struct stat targetInfo;
    // Device and inode are compared instead of names, so links to the same file are caught too.
    // This must come before the open below, whose O_TRUNC would empty the source.
    if (stat(target, &targetInfo) == 0 && targetInfo.st_dev == sourceInfo.st_dev &&
        targetInfo.st_ino == sourceInfo.st_ino) {
        fprintf(stderr, "Copying file \"%s\" to itself\n", source);
        return 0;
    }
    int in = open(source, O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        reportCopyError(source);
        return 0;
    }
    // The source's permission bits count only when the target is created, and the umask reduces
    // them; an existing target keeps its own mode.
    int out = open(target, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, sourceInfo.st_mode & 07777);
    if (out < 0) {
        reportCopyError(target);
        close(in);
        return 0;
    }
    char piece[1024];
    bool ok = true;
    for (;;) {
        ssize_t count = read(in, piece, sizeof piece);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            reportCopyError(source);
            ok = false;
            break;
        }
        if (count == 0) break;
        // write may take less than it was given. With 1024 bytes read and 600 written, done
        // becomes 600 and the next round writes the remaining 424 from piece + 600.
        for (ssize_t done = 0; done < count;) {
            ssize_t written = write(out, piece + done, static_cast<size_t>(count - done));
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) {
                reportCopyError(target);
                ok = false;
                break;
            }
            done += written;
        }
        if (!ok) break;
    }
    if (close(in) != 0) {
        reportCopyError(source);
        ok = false;
    }
    // Some file systems report a failed write only at close, so a failure here also makes the copy
    // fail.
    if (close(out) != 0) {
        reportCopyError(target);
        ok = false;
    }
    return ok ? 1 : 0;
}

// Whether a change of the network may go ahead; a refused change is logged with its reason.
bool networkChangeAllowed(const char* change, const char* interfaceName) {
    const char* why = nullptr;
    if (plat_network_owned(&why)) return true;
    ZIDAD_DebugPrintf("ZAZ_SYS_CMD: %s %s refused, the network is left as it is: %s\n", change,
                      interfaceName != nullptr ? interfaceName : "", why);
    return false;
}

}  // namespace

// Returns the raw wait status of the shell. A command the shell cannot find still gives a positive
// status (exit code 127, so 32512); negative results mean that no shell could be started or waited
// for.
int zaz_system_command(const char* command) {
    if (command == nullptr) return -1;
    const char* argv[] = {"/bin/sh", "-c", command, nullptr};
    // The program started is /bin/sh, but it sees itself as "sh" in its first argument.
    const char* shellArgv[] = {"sh", "-c", command, nullptr};
    posix_spawn_file_actions_t actions;
    int status = -1;
    pid_t pid = -1;
    if (detachedActions(&actions)) {
        char* const* arguments = const_cast<char* const*>(shellArgv);
        if (posix_spawn(&pid, argv[0], &actions, nullptr, arguments, environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    if (pid < 0) {
        // No child could be made: the system's own shell function tries once more.
        status = system(command);
    } else {
        status = waitFor(pid);
    }
    // Last resort for exactly the text "reboot" when it could not be run through a shell. Unless
    // the restart is refused, this call does not return.
    if (status < 0 && strcmp(command, "reboot") == 0) zaz_system_command_reboot();
    return status;
}

int zaz_system_command_silent(const char* command) {
    if (command == nullptr) {
        SYS_CMD_ERROR(__LINE__, "zaz_system_command_silent");
        ZIDAD_DebugPrintf("failed to allocate memory for variable: command_line\n");
        return -1;
    }
    std::string line(command);
    // Detached children already have their output on /dev/null; the redirection also covers the
    // system() fallback, which passes on our own stdout and stderr.
    line += " >/dev/null 2>&1";
    return zaz_system_command(line.c_str());
}

// The stream must be closed with zaz_pclose_command, giving the process id stored here, so that
// the list entry is removed and the child is reaped.
FILE* zaz_popen_command(const char* command, const char* mode, pid_t* pid) {
    if (command == nullptr) {
        errno = EINVAL;
        return nullptr;
    }
    const char* argv[] = {"/bin/sh", "-c", command, nullptr};
    return openPipe(argv, mode, pid);
}

int zaz_pclose_command(FILE* stream, pid_t pid) {
    if (stream == nullptr) return -1;
    // The stream is closed before the wait, since a child reading its input ends only when it sees
    // end of file. It is closed even if the pair turns out not to be in the list and the result is
    // -1.
    fclose(stream);
    CommandPipeList& list = pipeList();
    {
        ZidadMutexLock hold(list.lock);
        bool found = false;
        for (size_t i = 0; i < list.pipes.size(); ++i) {
            // Both parts must match: once fclose has freed the stream, a pipe opened by another
            // thread may get the same address, but the unreaped child's id cannot have been
            // reused.
            if (list.pipes[i].stream == stream && list.pipes[i].pid == pid) {
                list.pipes.erase(list.pipes.begin() + static_cast<long>(i));
                found = true;
                break;
            }
        }
        if (!found) return -1;
    }
    // The wait runs without the lock, so that other pipes can start and close meanwhile.
    return waitFor(pid);
}

// Uses the C library's popen, so the stream is not in the command pipe list and has to be closed
// with zaz_pclose_command_func_1.
FILE* zaz_popen_command_func_1(const char* command, const char* mode) {
    FILE* stream = command != nullptr && mode != nullptr ? popen(command, mode) : nullptr;
    if (stream == nullptr) {
        ZIDAD_DebugPrintf("zaz_popen_command( %s, %s ) FAILED.\r\n", command != nullptr ? command : "(null)",
                          mode != nullptr ? mode : "(null)");
    }
    return stream;
}

int zaz_pclose_command_func_1(FILE* stream) {
    if (stream == nullptr) return -1;
    int result = pclose(stream);
    // pclose gives a wait status, so any unsuccessful exit of the command is logged too: exit code
    // 1 appears as 256.
    if (result != 0) ZIDAD_DebugPrintf("zaz_pclose_command() ERROR %d.\r\n", result);
    return result;
}

// Closes every descriptor of the process, including 0, 1 and 2. A failed close is logged and the
// rest are still closed; 1 is returned only when the folder cannot be opened.
int close_opened_files(void) {
    char folder[64];
    snprintf(folder, sizeof folder, "/proc/%d/fd", static_cast<int>(getpid()));
    DIR* listing = opendir(folder);
    if (listing == nullptr) {
        ZIDAD_DebugPrintf("could not open directory: %s\n", strerror(errno));
        return 1;
    }
    // The numbers are collected first: the listing's own descriptor is among them.
    std::vector<int> descriptors;
    while (struct dirent* entry = readdir(listing)) {
        if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
        int fd = atoi(entry->d_name);
        // The listing's descriptor is left out because closedir closes it; otherwise it would be
        // closed twice.
        if (fd != dirfd(listing)) descriptors.push_back(fd);
    }
    closedir(listing);
    for (int fd : descriptors) {
        if (close(fd) != 0) ZIDAD_DebugPrintf("error close: %s\n", strerror(errno));
    }
    return 0;
}

// Closes the descriptors whose link target contains the text anywhere: "/mnt/usb" matches
// "/mnt/usb/a.ts" and also "/mnt/usb2/b.ts". Standard input, output and error are spared. Unlike
// close_opened_files, it stops with -1 at the first close that fails.
int ZAZ_P_CloseOpenedFiles(const char* text) {
    if (text == nullptr) return -1;
    char folder[64];
    snprintf(folder, sizeof folder, "/proc/%d/fd", static_cast<int>(getpid()));
    DIR* listing = opendir(folder);
    if (listing == nullptr) return -1;
    std::vector<int> matching;
    while (struct dirent* entry = readdir(listing)) {
        if (entry->d_name[0] == '.') continue;
        int fd = atoi(entry->d_name);
        if (fd <= 2 || fd == dirfd(listing)) continue;
        char target[4096];
        std::string link = std::string(folder) + "/" + entry->d_name;
        // readlink does not terminate its result, so one byte is held back for the null written
        // below.
        ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
        if (length < 0) continue;
        target[length] = '\0';
        if (strstr(target, text) != nullptr) matching.push_back(fd);
    }
    closedir(listing);
    for (int fd : matching) {
        if (close(fd) != 0) return -1;
    }
    return 0;
}

void initialise_zaz_system_Partition(void) {}

// The vector must end with a null entry. No shell is involved, so arguments reach the tool as they
// are, without splitting or expansion. The result is the raw wait status, or -1.
int zaz_run_tool(const char* const argv[]) {
    if (argv == nullptr || argv[0] == nullptr) return -1;
    return runDetached(argv);
}

FILE* zaz_popen_tool(const char* const argv[], const char* mode, pid_t* pid) {
    if (argv == nullptr || argv[0] == nullptr) {
        errno = EINVAL;
        return nullptr;
    }
    return openPipe(argv, mode, pid);
}

// With a root folder set, only the tool's name is kept, so that spawn looks it up in PATH:
// "/sbin/tool" becomes "tool". Otherwise the path is returned unchanged. Either way the result
// points into boxPath.
const char* zaz_tool(const char* boxPath) {
    if (boxPath == nullptr || quoltRootFolder().empty()) return boxPath;
    return lastComponent(boxPath);
}

int zaz_system_command_reboot(void) {
    // The receiver process stands for the box: its restart ends the process with the reset status,
    // unless the refusal switch "<root>/sys/quolt/refuse/reboot" makes the restart fail.
    if (plat_call_refused("reboot", 0)) return -1;
    // _exit skips the usual clean-up, so text still buffered in these two streams would be lost
    // without the flushes.
    fflush(stdout);
    fflush(stderr);
    _exit(ZAZ_PC_RESET_EXIT_STATUS);
}

void zaz_system_command_halt(void) {
    fflush(stdout);
    fflush(stderr);
    _exit(0);
}

int zaz_system_command_mount(const char* source, const char* target, const char* type, int readOnly) {
    int result = plat_mount(source, target, type, readOnly ? MS_RDONLY : 0, nullptr);
    if (result != 0) {
        // errno is saved because the prints may overwrite it, and put back afterwards so that the
        // caller sees why the mount failed.
        int error = errno;
        SYS_CMD_ERROR(533, "zaz_system_command_mount");
        ZIDAD_DebugPrintf("Failure! Error: %d\n", error);
        errno = error;
    }
    return result;
}

int zaz_system_command_umount(const char* path, int lazy) {
    // MNT_DETACH takes the mount out of the folder tree at once and finishes the unmount when it
    // is no longer busy.
    int result = plat_umount2(path, lazy ? MNT_DETACH : 0);
    if (result != 0) {
        int error = errno;
        SYS_CMD_ERROR(549, "zaz_system_command_umount");
        ZIDAD_DebugPrintf("Failure! Error: %d\n", error);
        errno = error;
    }
    return result;
}

int zaz_system_command_touch(const char* path) {
    // There is no O_TRUNC, so an existing file keeps its contents. The result is 0 whether or not
    // the open succeeds.
    int fd = path != nullptr ? open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0644) : -1;
    if (fd >= 0) close(fd);
    return 0;
}

int zaz_system_command_remove_file(const char* path) { return path != nullptr ? unlink(path) : -1; }

void zaz_system_command_sync(void) {
    std::string root = quoltRootFolder();
    if (root.empty()) {
        sync();
        return;
    }
    // On a PC the box's file systems are the root folder: sync that file system only.
    int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    syncfs(fd);
    close(fd);
}

int zaz_system_command_mkdir(const char* path, mode_t permissions) {
    return path != nullptr ? mkdir(path, permissions) : -1;
}

int zaz_system_command_mkdir_parents(const char* path, mode_t permissions) {
    if (path == nullptr) return -1;
    std::string folder(path);
    // The search starts at 1 to skip a leading slash. For "/a/b/c" the loop makes "/a" and "/a/b",
    // and the call after it makes "/a/b/c".
    for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
        // Results are ignored because levels that already exist fail with EEXIST; the stat at the
        // end decides whether the whole path is there.
        mkdir(folder.substr(0, slash).c_str(), permissions);
    }
    mkdir(folder.c_str(), permissions);
    struct stat info;
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? 0 : -1;
}

bool zaz_system_command_get_ip(const char* interfaceName, char* out) {
    struct ifreq request;
    int socketFd = interfaceSocket(interfaceName, &request);
    if (socketFd < 0 || out == nullptr) {
        if (socketFd >= 0) close(socketFd);
        return false;
    }
    request.ifr_addr.sa_family = AF_INET;
    bool found = ioctl(socketFd, SIOCGIFADDR, &request) == 0;
    close(socketFd);
    if (!found) return false;
    const struct sockaddr_in* address = reinterpret_cast<const struct sockaddr_in*>(&request.ifr_addr);
    return inet_ntop(AF_INET, &address->sin_addr, out, 16) != nullptr;
}

// The same question as networkChangeAllowed asks, but without a log line when the answer is no.
bool zaz_system_command_network_may_change(void) { return plat_network_owned(nullptr); }

bool zaz_system_command_set_ip(const char* interfaceName, const char* address, const char* netmask,
                               const char* broadcast) {
    if (!networkChangeAllowed("setting the addresses of", interfaceName)) return false;
    struct ifreq request;
    int socketFd = interfaceSocket(interfaceName, &request);
    if (socketFd < 0) return false;
    // A null part is left as it is. The address goes first, because setting it makes Linux choose
    // a default netmask and broadcast, which would overwrite values set earlier. The chain stops
    // at the first failure, and parts already set stay set.
    bool ok = (address == nullptr || setAddress(socketFd, &request, SIOCSIFADDR, address)) &&
              (netmask == nullptr || setAddress(socketFd, &request, SIOCSIFNETMASK, netmask)) &&
              (broadcast == nullptr || setAddress(socketFd, &request, SIOCSIFBRDADDR, broadcast));
    // The flags share storage with the address just written to the request, so they must be read
    // afresh before bits are added.
    if (ok) ok = ioctl(socketFd, SIOCGIFFLAGS, &request) == 0;
    if (ok) {
        request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP | IFF_RUNNING);
        ok = ioctl(socketFd, SIOCSIFFLAGS, &request) == 0;
    }
    close(socketFd);
    return ok;
}

bool zaz_system_command_interface_up_down(const char* interfaceName, bool up) {
    if (!networkChangeAllowed(up ? "bringing up" : "bringing down", interfaceName)) return false;
    struct ifreq request;
    int socketFd = interfaceSocket(interfaceName, &request);
    if (socketFd < 0) return false;
    // The interface keeps its other flags (multicast, which network discovery needs, above all).
    bool ok = ioctl(socketFd, SIOCGIFFLAGS, &request) == 0;
    short flags = request.ifr_flags;
    // With Linux's values, a running multicast interface has 0x1043; bringing it down clears 0x41
    // and leaves 0x1002, and bringing it up again gives 0x1043.
    flags = static_cast<short>(up ? (flags | IFF_UP | IFF_BROADCAST | IFF_RUNNING)
                                  : ((flags & ~(IFF_UP | IFF_RUNNING)) | IFF_BROADCAST));
    request.ifr_flags = flags;
    // If the flags could not be read, nothing is written, since the other flags would be lost.
    ok = ok && ioctl(socketFd, SIOCSIFFLAGS, &request) == 0;
    close(socketFd);
    return ok;
}

bool zaz_system_command_set_gw(const char* gateway) {
    return gateway != nullptr && networkChangeAllowed("adding the default route through", gateway) &&
           defaultRoute(gateway, SIOCADDRT);
}

bool zaz_system_command_clear_gw(void) {
    return networkChangeAllowed("deleting", "the default route") && defaultRoute(nullptr, SIOCDELRT);
}

// Copies a file, or a folder with all its levels, into destinationDirectory. A source that is no
// folder, or does not exist, goes to zaz_system_command_cp_file, which reports the failure.
bool zaz_system_command_cp(const char* source, const char* destinationDirectory) {
    if (source == nullptr || destinationDirectory == nullptr) return false;
    struct stat info;
    if (stat(source, &info) != 0 || !S_ISDIR(info.st_mode)) {
        return zaz_system_command_cp_file(source, destinationDirectory) == 1;
    }
    std::string from(source);
    while (from.size() > 1 && from.back() == '/') from.pop_back();
    // Trailing slashes were removed above because lastComponent would otherwise return an empty
    // name. Copying "/data/a/" into "/mnt" thus creates "/mnt/a".
    std::string into = std::string(destinationDirectory) + "/" + lastComponent(from.c_str());
    // The new folder must not exist yet: an existing one makes the copy fail, so folders are never
    // merged. The mode is 0755 less the umask, not that of the source.
    if (mkdir(into.c_str(), 0755) != 0) return false;
    DIR* listing = opendir(from.c_str());
    if (listing == nullptr) return false;
    bool ok = true;
    while (struct dirent* entry = readdir(listing)) {
        if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
        std::string path = from + "/" + entry->d_name;
        struct stat entryInfo;
        // lstat does not follow links, so a link inside the folder is neither descended into nor
        // copied. Links, devices and other special entries are passed over without failing the
        // copy.
        if (lstat(path.c_str(), &entryInfo) != 0) {
            ok = false;
        } else if (S_ISDIR(entryInfo.st_mode)) {
            ok = zaz_system_command_cp(path.c_str(), into.c_str());
        } else if (S_ISREG(entryInfo.st_mode)) {
            ok = zaz_system_command_cp_file(path.c_str(), into.c_str()) == 1;
        }
        // The first failure ends the copy at every level of the recursion; what was copied before
        // it stays.
        if (!ok) break;
    }
    closedir(listing);
    return ok;
}

// Returns 1 for success and 0 for failure, unlike the calls here that give 0 or -1.
int zaz_system_command_cp_file(const char* source, const char* destination) {
    if (source == nullptr || destination == nullptr) return 0;
    std::string target(destination);
    struct stat info;
    // When the destination is a folder, the source's name is added: "/data/x.ts" to "/mnt" writes
    // "/mnt/x.ts". Otherwise the destination is itself the target file.
    if (stat(destination, &info) == 0 && S_ISDIR(info.st_mode)) target += std::string("/") + lastComponent(source);
    return copyFileContents(source, target.c_str());
}

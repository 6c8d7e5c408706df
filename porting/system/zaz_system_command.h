// The shell command runner and the small system helpers of the porting layer: external tools
// run through here, waiting for their end or through a pipe to their input or from their output,
// and single system calls (mount, unmount, restart, files, interface addresses, default route,
// file and tree copies) are wrapped here.
//
// Tools whose arguments hold names from outside (USB drives, file lists) run with an argument
// vector (zaz_run_tool, zaz_popen_tool), never as a shell line: a name is passed as one argument
// whatever quotes, blanks, ";" or "$(...)" it holds.
#ifndef PORTING_SYSTEM_ZAZ_SYSTEM_COMMAND_H
#define PORTING_SYSTEM_ZAZ_SYSTEM_COMMAND_H

#include <cstdio>
#include <sys/types.h>

// Runs the command with "/bin/sh -c" and waits for its end. The command's standard input,
// output and error are /dev/null and every other descriptor of the program is closed in it.
// Returns the wait status (exit code in bits 8 to 15, terminating signal in bits 0 to 6).
int zaz_system_command(const char* command);

// The same with " >/dev/null 2>&1" appended; -1 for a null command or when no memory is left.
int zaz_system_command_silent(const char* command);

// Starts the command with a pipe from its standard output ("r") or to its standard input ("w").
// The stream, with the process id in *pid, or null (errno EINVAL for any other mode).
FILE* zaz_popen_command(const char* command, const char* mode, pid_t* pid);

// Closes a stream of zaz_popen_command and waits for its process: the wait status, or -1 when
// the stream was not started there or the wait failed.
int zaz_pclose_command(FILE* stream, pid_t pid);

// The system's own pipe start and close, with their failure messages.
FILE* zaz_popen_command_func_1(const char* command, const char* mode);
int zaz_pclose_command_func_1(FILE* stream);

// Closes every descriptor of the calling process (meant for a child before it runs a tool):
// 0, or 1 when the descriptor list cannot be read.
int close_opened_files(void);

// Closes the program's descriptors above 2 whose targets contain text: 0, or -1 when the
// descriptor list cannot be read or a close fails.
int ZAZ_P_CloseOpenedFiles(const char* text);

// Nothing to prepare on this platform.
void initialise_zaz_system_Partition(void);

// Runs a tool without a shell. argv[0] is the tool (looked up on PATH when it has no slash) and
// the list ends with a null pointer. The tool's standard input, output and error are /dev/null
// and no other descriptor of the program is passed on. The wait status, or -1 when the tool
// could not be started.
int zaz_run_tool(const char* const argv[]);

// Starts a tool without a shell with a pipe from its standard output ("r") or to its standard
// input ("w"); the other descriptors stay as they are. Closed with zaz_pclose_command.
FILE* zaz_popen_tool(const char* const argv[], const char* mode, pid_t* pid);

// The name a tool of the box ("/sbin/fdisk") is run by: the box's own path on the box, its bare
// name on a PC (a root folder is set), so that the stand-ins of platform/tools/bin found first
// on PATH answer for the hardware tools and the system's own cp and tar run for real.
const char* zaz_tool(const char* boxPath);

// Restarts the box (on a PC: ends the program with ZAZ_PC_RESET_EXIT_STATUS, as a box reset
// does). Returns only when the restart failed: -1 (on a PC when the refusal switch
// "<root>/sys/quolt/refuse/reboot" exists).
int zaz_system_command_reboot(void);
// Halts the box (on a PC: ends the program with status 0).
void zaz_system_command_halt(void);

// Mounts source on target with the file system type, read-only when asked, no other flag and no
// data; the mount's result (0, or -1 with errno), printing the system error on failure.
int zaz_system_command_mount(const char* source, const char* target, const char* type, int readOnly);
// Unmounts path, detaching it lazily when asked; the unmount's result.
int zaz_system_command_umount(const char* path, int lazy);

// Creates the file when missing (permissions 0644) and closes it; 0.
int zaz_system_command_touch(const char* path);
// Removes the file; the system's result.
int zaz_system_command_remove_file(const char* path);
// Makes every file written so far durable on its device (on a PC: the root folder's file system).
void zaz_system_command_sync(void);
// Creates the directory; the system's result.
int zaz_system_command_mkdir(const char* path, mode_t permissions);
// Creates the directory and every missing directory above it; 0 when it exists afterwards.
int zaz_system_command_mkdir_parents(const char* path, mode_t permissions);

// The first IPv4 address of the interface in dotted form (out holds 16 characters); true when found.
bool zaz_system_command_get_ip(const char* interfaceName, char* out);
// Whether this thread may change network interfaces and routes (platform/kernel/plat_network.h).
// On a box it owns them. On a PC only inside the network namespace named in
// "<root>/sys/quolt/net/namespace" (as "/proc/self/ns/net" names it): the simulated box's
// network, never the machine's own, and never without a root folder. The four functions below
// change nothing elsewhere: they log the refusal with its reason and give false.
bool zaz_system_command_network_may_change(void);

// Sets each given address on the interface (address, netmask, broadcast, each optional), then
// brings it up and running; true when every step succeeded.
bool zaz_system_command_set_ip(const char* interfaceName, const char* address, const char* netmask,
                               const char* broadcast);
// Sets the interface up, broadcast and running (up), or down with broadcast; its other flags
// (multicast, ...) stay as they are. True on success.
bool zaz_system_command_interface_up_down(const char* interfaceName, bool up);
// Adds the default route through the gateway; true on success.
bool zaz_system_command_set_gw(const char* gateway);
// Deletes the default route; true on success.
bool zaz_system_command_clear_gw(void);

// Copies a file, or a directory with everything in it, into the destination directory: true on
// success. Only directories and regular files are copied; links and device files are left out.
bool zaz_system_command_cp(const char* source, const char* destinationDirectory);
// Copies one file; into a destination directory under the source's last name. 1 on success, 0
// on failure with the path concerned and the system's error on the error output.
int zaz_system_command_cp_file(const char* source, const char* destination);

#endif

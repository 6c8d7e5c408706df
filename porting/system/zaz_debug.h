// The crash handler and debug start-up. When the receiver dies of a fatal signal (or is
// interrupted) it writes a stack backtrace to "backtrace_log.<pid>" in the frequently written
// flash file system ("/root/rootfs_frequent_rw", under the root folder) and to standard output,
// then kills itself.
//
// The handler runs in a process that may be broken anywhere, the allocator included: it takes no
// lock, allocates nothing and uses no stdio. Everything it needs (the log's path, the memory map
// list, the frame list, its text buffers, the local time offset) is reserved by ZAZ_DebugInit;
// text is formatted by hand and written with write(2).
//
// The frames: on the box's MIPS32 processor the handler walks the stack by reading the machine
// code (MipsStackWalker.h) within the mappings the process's memory map reports readable; on a PC
// they come from libunwind. Each frame's line gives its code address and its offset into its
// function.
#ifndef PORTING_SYSTEM_ZAZ_DEBUG_H
#define PORTING_SYSTEM_ZAZ_DEBUG_H

enum { ZAZ_BACKTRACE_MAX_FRAMES = 50, ZAZ_BACKTRACE_MAX_MAPPINGS = 2048 };

// The folder of the crash logs.
extern const char* const nvm_log_path;

// Installs the handler for SIGINT, SIGSEGV, SIGFPE, SIGBUS and SIGILL on the first call (each
// signal handled once) and reserves its memory. 1; 0 only when the memory cannot be reserved.
int ZAZ_DebugInit(void);
// Nothing.
void ZAZ_DebugTerminate(void);

#endif

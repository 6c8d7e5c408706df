// Debug output, the test-tool command registry and the test-tool console.
// All diagnostic text leaves through ZIDAD_DebugOut, which writes whole texts under one lock so
// that lines of different threads never interleave.
#ifndef UTILITIES_OS_ZIDAD_DEBUG_H
#define UTILITIES_OS_ZIDAD_DEBUG_H

#include <atomic>
#include <mutex>
#include "utilities/os/zidad_os.h"

// Argument kind of a console command: 0 none, 1 integer, 2 word and integer, 3 rest of the line.
typedef int ZIDAD_DebugParamType;
enum {
    ZIDAD_DEBUG_PARAM_NONE = 0,
    ZIDAD_DEBUG_PARAM_INT = 1,
    ZIDAD_DEBUG_PARAM_STRING_INT = 2,
    ZIDAD_DEBUG_PARAM_STRING = 3
};

// What a type-2 command's handler receives.
struct ZIDAD_DebugStringIntParam {
    char* text;
    int value;
};

typedef void (*ZIDAD_DebugHandler)(void* argument);

void ZIDAD_DebugOut(const char* text, int ignored);
void ZIDAD_DebugOutTrace(const char* text, int ignored, int route);
void ZIDAD_DebugEnable(void);
void ZIDAD_DebugDisable(void);
// Fatal stop: prints the fatal-error banner and ends the process through an invalid access.
[[noreturn]] void ZIDAD_DebugBreak(void);

// printf-style convenience over ZIDAD_DebugOut, for the porting layer's error lines.
void ZIDAD_DebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Reads a console argument as a decimal number the way atoi does (blanks, an optional sign, the
// digits up to the first other character; none is 0), but a number outside minimum to maximum is
// refused (0) rather than cut or wrapped.
zidad_bool ZIDAD_DebugReadNumber(const char* text, long long minimum, long long maximum, long long* value);

zidad_bool ZIDAD_RegisterCommand(const char* name, const char* description, ZIDAD_DebugHandler handler,
                                 ZIDAD_DebugParamType type);
zidad_bool ZIDAD_RunTestToolCommand(char** words);

// One registered console command. Name and description are the registrant's texts, not copied.
struct DebugCommand {
    const char* name;
    const char* description;
    ZIDAD_DebugParamType type;
    ZIDAD_DebugHandler handler;
    std::atomic<bool> removed{false};
};

// The process-wide list of console commands, in registration order.
class DebugCommandList {
public:
    enum { MAX_COMMANDS = 400 };

    static DebugCommandList& instance();

    bool add(const char* name, const char* description, ZIDAD_DebugHandler handler, ZIDAD_DebugParamType type);
    // Takes a command out of the list (its slot stays, unused); false when none has the name.
    bool remove(const char* name);
    // Runs a typed line; true when its first word names a command. The line is changed in place.
    bool call(char* line);
    // Runs a command from words: words[0] the name, then the arguments.
    bool callWords(char** words);
    void printHelp();
    const DebugCommand* find(const char* name) const;
    unsigned count() const { return m_count.load(std::memory_order_acquire); }

    ~DebugCommandList();

private:
    DebugCommandList() = default;
    // Commands are only ever appended: a slot is filled before the count that publishes it is
    // raised, so the console thread can look commands up while start-up still registers more.
    DebugCommand* m_commands[MAX_COMMANDS] = {};
    std::atomic<unsigned> m_count{0};
    std::mutex m_addLock;
};

// Starts the console thread "console_task" once; returns its handle (the existing one on later
// calls; null when the thread cannot be started).
ZIDAD_Thread ZIDAD_DebugStartConsole(void);

// The console resets the box when a line's first word is "reboot". The reset lives in the porting
// layer above this one, so start-up installs it here; until then "reboot" only ends the process.
void ZIDAD_DebugSetResetFunction(void (*reset)(void));

// Lets a test stop the console: the thread leaves its loop before reading the next character.
void ZIDAD_DebugStopConsole(void);

#endif

// The test-tool console: thread "console_task" reads lines from standard input after the prompt
// "testtool > ", runs registered commands and hands any other line to the shell.
#include "utilities/os/zidad_debug.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace {

const unsigned kLineSize = 1024;

std::mutex g_consoleLock;  // guards g_consoleThread
ZIDAD_Thread g_consoleThread = nullptr;
std::atomic<bool> g_consoleStop{false};
std::atomic<void (*)(void)> g_resetFunction{nullptr};

void helpHandler(void*) {
    ZIDAD_DebugOut("Quolt testtool for VORI2VA\n", 0);
    DebugCommandList::instance().printHelp();
}

void printDirect(const char* text) {
    fputs(text, stdout);
    fflush(stdout);
}

// Reads one line into buffer. Returns false at end of input or on a read error, so the console
// stops instead of spinning on a closed standard input.
bool readLine(char* line) {
    unsigned length = 0;
    while (!g_consoleStop) {
        unsigned char c;
        ssize_t n = read(STDIN_FILENO, &c, 1);
        if (n <= 0) return false;
        if (c == '\r' || c == '\n') break;
        if (c == 0x08) {
            if (length > 0) {
                printDirect("\b \b");
                --length;
            }
        } else if (c >= 0x20 && c <= 0x7E) {
            // Past the end of the line, each further character replaces the last one kept.
            if (length < kLineSize - 1) {
                line[length++] = static_cast<char>(c);
            } else {
                line[kLineSize - 2] = static_cast<char>(c);
            }
        }
    }
    line[length] = '\0';
    return !g_consoleStop;
}

void runSystemLine(const char* line) {
    ZIDAD_DebugPrintf("system command : '%s'\n", line);
    const char* blank = strchr(line, ' ');
    size_t firstWord = blank != nullptr ? static_cast<size_t>(blank - line) : strlen(line);
    if (firstWord == 6 && strncmp(line, "reboot", 6) == 0) {
        void (*reset)(void) = g_resetFunction.load();
        if (reset != nullptr) {
            reset();
        } else {
            fflush(stdout);
            _exit(0);
        }
        return;
    }
    int rc = system(line);
    (void)rc;
}

void consoleTask(void*) {
    char line[kLineSize];
    char copy[kLineSize];
    while (!g_consoleStop) {
        printDirect("testtool > ");
        if (!readLine(line)) break;
        if (line[0] == '\0') continue;
        memcpy(copy, line, sizeof copy);
        if (DebugCommandList::instance().call(line)) continue;
        runSystemLine(copy);
    }
}

}  // namespace

ZIDAD_Thread ZIDAD_DebugStartConsole(void) {
    std::lock_guard<std::mutex> guard(g_consoleLock);
    if (g_consoleThread != nullptr) {
        if (!ZIDAD_ThreadHasFinished(g_consoleThread)) return g_consoleThread;
        ZIDAD_ThreadDelete(g_consoleThread);
        g_consoleThread = nullptr;
    }
    if (DebugCommandList::instance().find("help") == nullptr) {
        ZIDAD_RegisterCommand("help", "Prints this help screen", helpHandler, ZIDAD_DEBUG_PARAM_NONE);
    }
    g_consoleStop = false;
    g_consoleThread = ZIDAD_ThreadCreate(consoleTask, nullptr, 0x10000, 0, "console_task");
    return g_consoleThread;
}

void ZIDAD_DebugStopConsole(void) { g_consoleStop = true; }

void ZIDAD_DebugSetResetFunction(void (*reset)(void)) { g_resetFunction = reset; }

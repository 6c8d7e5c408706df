// Debug output and the command registry behind the test-tool console.
#include "utilities/os/zidad_debug.h"

#include <cstdarg>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace {

std::mutex& debugLock() {
    static std::mutex lock;
    return lock;
}

bool g_outputEnabled = true;

void writeOut(const char* text) {
    std::lock_guard<std::mutex> guard(debugLock());
    if (g_outputEnabled) {
        fputs(text, stdout);
        fflush(stdout);
    }
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The integer argument of a command, or false after a line that says why the command does not run.
bool readIntArgument(const DebugCommand& command, const char* text, int* value) {
    long long number = 0;
    if (ZIDAD_DebugReadNumber(text, INT_MIN, INT_MAX, &number) == 0) {
        std::string shown;
        for (const char* c = text; *c != '\0' && shown.size() < 40; ++c) shown += (*c < 32 || *c == 127) ? '?' : *c;
        ZIDAD_DebugPrintf("%s: '%s' is not a number from %d to %d; the command is not run\n", command.name,
                          shown.c_str(), INT_MIN, INT_MAX);
        return false;
    }
    *value = static_cast<int>(number);
    return true;
}

void runWithArguments(const DebugCommand& command, char* arguments) {
    switch (command.type) {
    case ZIDAD_DEBUG_PARAM_INT: {
        int value = 0;
        if (readIntArgument(command, arguments, &value)) command.handler(&value);
        break;
    }
    case ZIDAD_DEBUG_PARAM_STRING_INT: {
        char* p = arguments;
        while (isBlank(*p)) ++p;
        ZIDAD_DebugStringIntParam param;
        param.value = 0;
        char* end;
        if (*p == '"') {
            ++p;
            end = strchr(p, '"');
        } else {
            end = p;
            while (*end != '\0' && !isBlank(*end)) ++end;
        }
        param.text = p;
        if (end != nullptr && *end != '\0') {
            *end = '\0';
            if (!readIntArgument(command, end + 1, &param.value)) break;
        }
        command.handler(&param);
        break;
    }
    case ZIDAD_DEBUG_PARAM_STRING: {
        char* p = arguments;
        while (isBlank(*p)) ++p;
        if (*p == '"') ++p;
        command.handler(p);
        break;
    }
    default:
        command.handler(nullptr);
        break;
    }
}

}  // namespace

void ZIDAD_DebugOut(const char* text, int) {
    if (text != nullptr) writeOut(text);
}

void ZIDAD_DebugOutTrace(const char* text, int, int) {
    if (text != nullptr) writeOut(text);
}

void ZIDAD_DebugPrintf(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    int n = vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n >= static_cast<int>(sizeof buffer)) {
        std::string longText(static_cast<size_t>(n) + 1, '\0');
        vsnprintf(&longText[0], longText.size(), format, again);
        writeOut(longText.c_str());
    } else if (n >= 0) {
        writeOut(buffer);
    }
    va_end(again);
}

void ZIDAD_DebugEnable(void) {
    std::lock_guard<std::mutex> guard(debugLock());
    g_outputEnabled = true;
}

void ZIDAD_DebugDisable(void) {
    std::lock_guard<std::mutex> guard(debugLock());
    g_outputEnabled = false;
}

void ZIDAD_DebugBreak(void) {
    {
        std::lock_guard<std::mutex> guard(debugLock());
        fputs("\nFATAL ERROR - ZIDAD_DebugBreak() called!!! Stack trace:\n", stdout);
        fflush(stdout);
        fputs("not available!\n", stdout);
        fflush(stdout);
    }
    puts("ZIDAD_Debug is intentionally crashing.");
    fflush(stdout);
    // An invalid access, so that an installed crash handler reports it like any crash.
    volatile int* volatile nowhere = nullptr;
    *nowhere = 0;
    abort();
}

DebugCommandList& DebugCommandList::instance() {
    static DebugCommandList list;
    return list;
}

DebugCommandList::~DebugCommandList() {
    unsigned count = m_count.load(std::memory_order_acquire);
    for (unsigned i = 0; i < count; ++i) delete m_commands[i];
}

bool DebugCommandList::add(const char* name, const char* description, ZIDAD_DebugHandler handler,
                           ZIDAD_DebugParamType type) {
    if (name == nullptr || handler == nullptr) return false;
    std::lock_guard<std::mutex> guard(m_addLock);
    unsigned count = m_count.load(std::memory_order_relaxed);
    if (count >= MAX_COMMANDS) return false;
    m_commands[count] = new DebugCommand{name, description != nullptr ? description : "", type, handler};
    m_count.store(count + 1, std::memory_order_release);
    return true;
}

bool DebugCommandList::remove(const char* name) {
    if (name == nullptr) return false;
    std::lock_guard<std::mutex> guard(m_addLock);
    DebugCommand* command = const_cast<DebugCommand*>(find(name));
    if (command == nullptr) return false;
    command->removed.store(true, std::memory_order_release);
    return true;
}

const DebugCommand* DebugCommandList::find(const char* name) const {
    unsigned count = m_count.load(std::memory_order_acquire);
    for (unsigned i = 0; i < count; ++i) {
        if (!m_commands[i]->removed.load(std::memory_order_acquire) && strcmp(m_commands[i]->name, name) == 0) return m_commands[i];
    }
    return nullptr;
}

bool DebugCommandList::call(char* line) {
    if (line == nullptr) return false;
    char* arguments = strchr(line, ' ');
    if (arguments != nullptr) {
        *arguments++ = '\0';
    } else {
        arguments = line + strlen(line);
    }
    const DebugCommand* command = find(line);
    if (command == nullptr) return false;
    runWithArguments(*command, arguments);
    return true;
}

bool DebugCommandList::callWords(char** words) {
    if (words == nullptr || words[0] == nullptr) return false;
    const DebugCommand* command = find(words[0]);
    if (command == nullptr) return false;
    switch (command->type) {
    case ZIDAD_DEBUG_PARAM_NONE:
        command->handler(nullptr);
        break;
    case ZIDAD_DEBUG_PARAM_INT: {
        int value = 0;
        if (words[1] == nullptr || readIntArgument(*command, words[1], &value)) command->handler(&value);
        break;
    }
    case ZIDAD_DEBUG_PARAM_STRING_INT: {
        static char empty[] = "";
        ZIDAD_DebugStringIntParam param;
        param.text = words[1] != nullptr ? words[1] : empty;
        param.value = 0;
        if (words[1] != nullptr && words[2] != nullptr && !readIntArgument(*command, words[2], &param.value)) break;
        command->handler(&param);
        break;
    }
    default:
        // Rest-of-line commands are only run from a typed line.
        break;
    }
    return true;
}

void DebugCommandList::printHelp() {
    unsigned count = m_count.load(std::memory_order_acquire);
    for (unsigned i = 0; i < count; ++i) {
        if (m_commands[i]->removed.load(std::memory_order_acquire)) continue;
        char line[248];
        snprintf(line, sizeof line, "%-16s %s\n", m_commands[i]->name, m_commands[i]->description);
        ZIDAD_DebugOut(line, 0);
    }
}

zidad_bool ZIDAD_DebugReadNumber(const char* text, long long minimum, long long maximum, long long* value) {
    *value = 0;
    if (text == nullptr) return minimum <= 0 && maximum >= 0;
    const char* p = text;
    while (isBlank(*p)) ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    // Digits beyond the range stop the reading at once: the number never wraps.
    unsigned long long limit = 0;
    if (negative && minimum < 0) limit = static_cast<unsigned long long>(-(minimum + 1)) + 1;
    if (!negative && maximum > 0) limit = static_cast<unsigned long long>(maximum);
    unsigned long long magnitude = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        unsigned digit = static_cast<unsigned>(*p - '0');
        if (digit > limit || magnitude > (limit - digit) / 10) return 0;
        magnitude = magnitude * 10 + digit;
    }
    long long number = 0;
    if (magnitude > 0) number = negative ? -static_cast<long long>(magnitude - 1) - 1 : static_cast<long long>(magnitude);
    if (number < minimum || number > maximum) return 0;
    *value = number;
    return 1;
}

zidad_bool ZIDAD_RegisterCommand(const char* name, const char* description, ZIDAD_DebugHandler handler,
                                 ZIDAD_DebugParamType type) {
    return DebugCommandList::instance().add(name, description, handler, type) ? 1 : 0;
}

zidad_bool ZIDAD_RunTestToolCommand(char** words) {
    return DebugCommandList::instance().callWords(words) ? 1 : 0;
}

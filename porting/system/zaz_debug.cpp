#include "porting/system/zaz_debug.h"

#include "porting/system/MipsStackWalker.h"
#include "utilities/os/quolt_root.h"
#include "utilities/os/zidad_debug.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#if !defined(__mips__)
#define UNW_LOCAL_ONLY
#include <libunwind.h>
#endif

const char* const nvm_log_path = "/root/rootfs_frequent_rw";

namespace {

struct Mapping {
    unsigned long start;
    unsigned long end;
    char permissions[5];
    unsigned long offset;
    char device[6];
    unsigned long inode;
};

struct Frame {
    unsigned long long address;
    unsigned long long functionStart;  // 0 when not found
};

// Everything the handler uses, reserved at ZAZ_DebugInit.
struct CrashMemory {
    char logFolder[1024];
    long utcOffset;  // seconds east of UTC at ZAZ_DebugInit
    Mapping mappings[ZAZ_BACKTRACE_MAX_MAPPINGS];
    unsigned mappingCount;
    Frame frames[ZAZ_BACKTRACE_MAX_FRAMES];
    MipsStackWalker::Frame mipsFrames[ZAZ_BACKTRACE_MAX_FRAMES];
    unsigned frameCount;
    char line[4197];    // one line of the memory map
    char chunk[4096];   // reading the memory map
    char text[1200];    // one formatted output line
    char path[1100];     // the memory map's
    char logPath[1100];
};

CrashMemory* g_memory = nullptr;

// ---- Plain output: no locks, no allocation ----

// A line of text built in a fixed buffer.
class Text {
public:
    Text(char* buffer, size_t size) : m_buffer(buffer), m_size(size), m_length(0) { m_buffer[0] = '\0'; }

    Text& add(const char* text) {
        while (text != nullptr && *text != '\0' && m_length + 1 < m_size) m_buffer[m_length++] = *text++;
        m_buffer[m_length] = '\0';
        return *this;
    }
    Text& addChar(char c) {
        char text[2] = {c, '\0'};
        return add(text);
    }
    Text& addDecimal(long long value) {
        char digits[24];
        int n = 0;
        unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value) : value;
        do {
            digits[n++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (value < 0) addChar('-');
        while (n > 0) addChar(digits[--n]);
        return *this;
    }
    // Lower-case hexadecimal, at least width digits.
    Text& addHex(unsigned long long value, int width) {
        char digits[20];
        int n = 0;
        do {
            digits[n++] = "0123456789abcdef"[value & 15];
            value >>= 4;
        } while (value != 0);
        while (n < width) digits[n++] = '0';
        while (n > 0) addChar(digits[--n]);
        return *this;
    }
    // Two decimal digits.
    Text& addTwo(int value) { return addChar(static_cast<char>('0' + value / 10 % 10)).addChar(static_cast<char>('0' + value % 10)); }

    const char* c_str() const { return m_buffer; }
    size_t length() const { return m_length; }

private:
    char* m_buffer;
    size_t m_size;
    size_t m_length;
};

void writeAll(int fd, const char* text, size_t length) {
    while (length > 0) {
        ssize_t n = write(fd, text, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text += n;
        length -= static_cast<size_t>(n);
    }
}

void writeText(int fd, const Text& text) { writeAll(fd, text.c_str(), text.length()); }

void print(const char* text) { writeAll(STDOUT_FILENO, text, strlen(text)); }

// ---- The memory map ----

unsigned long parseHex(const char*& p) {
    unsigned long value = 0;
    for (;; ++p) {
        char c = *p;
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) return value;
        value = value * 16 + static_cast<unsigned long>(digit);
    }
}

void parseWord(const char*& p, char* out, size_t size) {
    while (*p == ' ') ++p;
    size_t n = 0;
    while (*p != '\0' && *p != ' ' && *p != '\n') {
        if (n + 1 < size) out[n++] = *p;
        ++p;
    }
    out[n] = '\0';
}

// One line "start-end perms offset device inode ...": false when it does not have that form.
bool parseMapping(const char* line, Mapping* mapping) {
    const char* p = line;
    mapping->start = parseHex(p);
    if (*p++ != '-') return false;
    mapping->end = parseHex(p);
    parseWord(p, mapping->permissions, sizeof mapping->permissions);
    while (*p == ' ') ++p;
    mapping->offset = parseHex(p);
    parseWord(p, mapping->device, sizeof mapping->device);
    while (*p == ' ') ++p;
    mapping->inode = 0;
    while (*p >= '0' && *p <= '9') mapping->inode = mapping->inode * 10 + static_cast<unsigned long>(*p++ - '0');
    return mapping->permissions[0] != '\0';
}

void addMappingLine(CrashMemory& memory, const char* line) {
    if (memory.mappingCount >= ZAZ_BACKTRACE_MAX_MAPPINGS) return;
    Mapping& mapping = memory.mappings[memory.mappingCount];
    if (!parseMapping(line, &mapping)) return;
    ++memory.mappingCount;
    Text text(memory.text, sizeof memory.text);
    text.addHex(mapping.start, 8).addChar('-').addHex(mapping.end, 8).addChar(' ').add(mapping.permissions);
    text.addChar(' ').addHex(mapping.offset, 8).addChar(' ').add(mapping.device).addChar(' ');
    text.addDecimal(static_cast<long long>(mapping.inode)).addChar('\n');
    writeText(STDOUT_FILENO, text);
}

// Reads the process's memory map into the reserved list, printing each entry.
void readMappings(CrashMemory& memory) {
    memory.mappingCount = 0;
    Text path(memory.path, sizeof memory.path);
    path.add("/proc/").addDecimal(getpid()).add("/maps");
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    size_t lineLength = 0;
    for (;;) {
        ssize_t n = read(fd, memory.chunk, sizeof memory.chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) {
            char c = memory.chunk[i];
            if (c == '\n') {
                memory.line[lineLength] = '\0';
                addMappingLine(memory, memory.line);
                lineLength = 0;
            } else if (lineLength + 1 < sizeof memory.line) {
                memory.line[lineLength++] = c;
            }
        }
    }
    if (lineLength > 0) {
        memory.line[lineLength] = '\0';
        addMappingLine(memory, memory.line);
    }
    close(fd);
}

// Inside a mapping whose permissions begin with "r" (both ends included).
bool usable(const CrashMemory& memory, unsigned long long address) {
    for (unsigned i = 0; i < memory.mappingCount; ++i) {
        const Mapping& mapping = memory.mappings[i];
        if (mapping.permissions[0] == 'r' && address >= mapping.start && address <= mapping.end) return true;
    }
    return false;
}

// The process's own memory, readable where the memory map says so.
class MappedMemoryReader : public AnyMemoryReader {
public:
    explicit MappedMemoryReader(const CrashMemory& memory) : m_memory(memory) {}

    bool readWord(uint32_t address, uint32_t* word) const override {
        if (!usable(m_memory, address) || !usable(m_memory, static_cast<unsigned long long>(address) + 3)) return false;
        memcpy(word, reinterpret_cast<const void*>(static_cast<uintptr_t>(address)), sizeof *word);
        return true;
    }

private:
    const CrashMemory& m_memory;
};

// ---- The frames ----

#if defined(__mips__)
void collectFrames(CrashMemory& memory, void* context) {
    const mcontext_t& machine = static_cast<ucontext_t*>(context)->uc_mcontext;
    MappedMemoryReader reader(memory);
    MipsStackWalker walker(reader);
    memory.frameCount = walker.walk(static_cast<uint32_t>(machine.pc), static_cast<uint32_t>(machine.gregs[29]),
                                    static_cast<uint32_t>(machine.gregs[31]), memory.mipsFrames,
                                    ZAZ_BACKTRACE_MAX_FRAMES);
    for (unsigned i = 0; i < memory.frameCount; ++i) {
        memory.frames[i] = Frame{memory.mipsFrames[i].address, memory.mipsFrames[i].functionStart};
    }
}
#else
unsigned long long programCounter(void* context) {
    const mcontext_t& machine = static_cast<ucontext_t*>(context)->uc_mcontext;
#if defined(__x86_64__)
    return static_cast<unsigned long long>(machine.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return machine.pc;
#else
    return 0;
#endif
}

void collectFrames(CrashMemory& memory, void* context) {
    memory.frameCount = 0;
    if (!usable(memory, programCounter(context))) return;
    unw_cursor_t cursor;
    if (unw_init_local2(&cursor, static_cast<unw_context_t*>(context), UNW_INIT_SIGNAL_FRAME) != 0) return;
    do {
        unw_word_t ip = 0;
        if (unw_get_reg(&cursor, UNW_REG_IP, &ip) != 0 || ip == 0) break;
        unw_proc_info_t info;
        unsigned long long start = unw_get_proc_info(&cursor, &info) == 0 ? info.start_ip : 0;
        memory.frames[memory.frameCount++] = Frame{ip, start};
    } while (memory.frameCount < ZAZ_BACKTRACE_MAX_FRAMES && unw_step(&cursor) > 0);
}
#endif

// The local time as ctime writes it: "Thu Jan  1 00:00:00 1970\n".
void addLocalTime(Text& text, long utcOffset) {
    static const char* const kDays[] = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    long long seconds = static_cast<long long>(time(nullptr)) + utcOffset;
    long long days = seconds / 86400;
    long long inDay = seconds % 86400;
    if (inDay < 0) {
        inDay += 86400;
        --days;
    }
    const char* weekday = kDays[((days % 7) + 7) % 7];
    // Days to a civil date (proleptic Gregorian calendar).
    long long z = days + 719468;
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    long long doe = z - era * 146097;
    long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long long mp = (5 * doy + 2) / 153;
    long long day = doy - (153 * mp + 2) / 5 + 1;
    long long month = mp < 10 ? mp + 3 : mp - 9;
    long long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    text.add(weekday).addChar(' ').add(kMonths[month - 1]).addChar(' ');
    if (day < 10) text.addChar(' ');
    text.addDecimal(day).addChar(' ').addTwo(static_cast<int>(inDay / 3600)).addChar(':');
    text.addTwo(static_cast<int>(inDay / 60 % 60)).addChar(':').addTwo(static_cast<int>(inDay % 60)).addChar(' ');
    text.addDecimal(year).addChar('\n');
}

void writeBacktrace(CrashMemory& memory, void* context) {
    Text path(memory.logPath, sizeof memory.logPath);
    path.add(memory.logFolder).add("/backtrace_log.").addDecimal(getpid());
    int log = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (log < 0) {
        print("Cannot open stack log file.\n");
        return;
    }
    readMappings(memory);
    collectFrames(memory, context);

    Text text(memory.text, sizeof memory.text);
    text.add("\n");
    addLocalTime(text, memory.utcOffset);
    text.add("\n");
    writeText(log, text);
    if (memory.frameCount == 0) {
        print("Failed to find any stack frames.\n");
        close(log);
        return;
    }
    Text announce(memory.line, sizeof memory.line);
    announce.add("Writing stack trace to a file: ").add(path.c_str()).add("\n");
    writeText(STDOUT_FILENO, announce);
    writeAll(log, "Stack trace:\n", 13);
    print("Stack trace:\n");
    for (unsigned i = 0; i < memory.frameCount; ++i) {
        const Frame& frame = memory.frames[i];
        long long offset = frame.functionStart != 0 ? static_cast<long long>(frame.address - frame.functionStart) : 0;
        Text line(memory.text, sizeof memory.text);
        line.addDecimal(i + 1).add("\t[+0x").addHex(frame.address, 8).add("] ; address: 0x").addHex(frame.address, 8);
        line.add(" ; offset: ").addDecimal(offset).addChar('\n');
        writeText(log, line);
        writeText(STDOUT_FILENO, line);
    }
    close(log);
}

void crashHandler(int signal, siginfo_t* info, void* context) {
    CrashMemory& memory = *g_memory;
    Text text(memory.text, sizeof memory.text);
    text.add("signal number:").addDecimal(signal).add("\nsiginfo signo:").addDecimal(info != nullptr ? info->si_signo : 0);
    text.add("\nsiginfo errno:").addDecimal(info != nullptr ? info->si_errno : 0);
    text.add("\nsiginfo code:").addDecimal(info != nullptr ? info->si_code : 0).add("\n");
    writeText(STDOUT_FILENO, text);
    writeBacktrace(memory, context);
    print("I am terminating myself now. Please check backtrace log file and fix me!\n");
    kill(getpid(), SIGKILL);
}

// Lets libunwind find its tables once while the process is sound, so that the handler does not
// set anything up.
void primeUnwinder() {
#if !defined(__mips__)
    unw_context_t context;
    unw_cursor_t cursor;
    if (unw_getcontext(&context) != 0 || unw_init_local(&cursor, &context) != 0) return;
    for (int i = 0; i < 4 && unw_step(&cursor) > 0; ++i) {
        unw_proc_info_t info;
        unw_get_proc_info(&cursor, &info);
    }
#endif
}

}  // namespace

int ZAZ_DebugInit(void) {
    if (g_memory != nullptr) return 1;
    void* reserved = mmap(nullptr, sizeof(CrashMemory), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (reserved == MAP_FAILED) return 0;
    CrashMemory* memory = static_cast<CrashMemory*>(reserved);
    memset(memory, 0, sizeof *memory);  // touches every page now, not in the handler
    std::string folder = quoltRootPath(nvm_log_path);
    strncpy(memory->logFolder, folder.c_str(), sizeof memory->logFolder - 1);
    tzset();
    time_t now = time(nullptr);
    struct tm local;
    memory->utcOffset = localtime_r(&now, &local) != nullptr ? local.tm_gmtoff : 0;
    primeUnwinder();
    g_memory = memory;

    struct Installed {
        int signal;
        const char* failure;
    };
    static const Installed kSignals[] = {
        {SIGINT, "install signal error for SIGINT\n"},   {SIGSEGV, "install signal error for SIGSEGV\n"},
        {SIGFPE, "install signal error for SIGFPE\n"},   {SIGBUS, "install signal error for SIGBUS\n"},
        {SIGILL, "install signal error for SIGILL\n"},   {SIGABRT, "install signal error for SIGABRT\n"},
    };
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_sigaction = crashHandler;
    // On the thread's signal stack where it has one (the system's threads do): a stack overflow
    // is reported too.
    action.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const Installed& entry : kSignals) {
        if (sigaction(entry.signal, &action, nullptr) != 0) ZIDAD_DebugOut(entry.failure, 0);
    }
    return 1;
}

void ZAZ_DebugTerminate(void) {}

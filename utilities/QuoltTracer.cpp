/*
 * Keeps the process-wide list of tracers and writes their trace lines. Each constructor links its
 * object into a list sorted by name behind the fallback tracer; tracers of one name hang on a side
 * chain of the listed one and share its level. A settings text takes effect by creating further
 * namesakes. A message runs from trace_string, which allocates it, to trace_output, which sends
 * and frees it. Linking takes no lock, so tracers must not be built on two threads at once.
 */
#include "utilities/QuoltTracer.h"

#include "utilities/os/zidad_debug.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

const char kNonCppCodeName[] = "noncppcode";
const unsigned kTraceBufferSize = 1024;

// Zero-initialised before any constructor runs, so tracers may be built in any order.
QuoltTracer* g_firstTracer;
QuoltTracer* g_nonCppCodeTracer;

}  // namespace

// trace_output falls back to this tracer when given null. Its name matches kNonCppCodeName only
// because construct lower-cases it.
QuoltTracer g_nonCppCode("nonCppCode", false);

QuoltTracer::QuoltTracer(const char* name, bool flag) { construct(name, 1, false, flag); }

QuoltTracer::QuoltTracer(const char* name, short level, bool flag) { construct(name, level, true, flag); }

// Names match whatever their case and are cut to 63 characters, so two that differ only after that
// count as namesakes. A null name becomes empty.
void QuoltTracer::construct(const char* name, short level, bool explicitLevel, bool flag) {
    m_next = nullptr;
    m_namesake = nullptr;
    m_level = level;
    m_flag = flag;
    unsigned i = 0;
    if (name != nullptr) {
        for (; i < NAME_SIZE - 1 && name[i] != '\0'; ++i) {
            char c = name[i];
            m_name[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        }
    }
    m_name[i] = '\0';

    if (g_nonCppCodeTracer == nullptr && strcmp(m_name, kNonCppCodeName) == 0) {
        g_nonCppCodeTracer = this;
        m_next = g_firstTracer;
        g_firstTracer = this;
        return;
    }

    QuoltTracer** link = &g_firstTracer;
    // The head stands outside the sort order: without this step a name below "noncppcode" would be
    // linked in front of it.
    if (*link != nullptr && *link == g_nonCppCodeTracer) link = &(*link)->m_next;
    while (*link != nullptr && strcmp((*link)->m_name, m_name) < 0) link = &(*link)->m_next;

    QuoltTracer* listed = *link;
    if (listed != nullptr && strcmp(listed->m_name, m_name) == 0) {
        // Only the first tracer of a name is in the sorted list; later ones go right behind it in
        // the side chain.
        m_namesake = listed->m_namesake;
        listed->m_namesake = this;
        // An explicit level reaches the whole chain; otherwise the chain's level replaces the
        // default 1. After "slx/eithub=4" was applied, a "slx/eithub" tracer built later starts at
        // 4.
        if (explicitLevel) {
            for (QuoltTracer* t = listed; t != nullptr; t = t->m_namesake) t->m_level = level;
        } else {
            m_level = listed->m_level;
        }
        return;
    }
    m_next = listed;
    *link = this;
}

const QuoltTracer* QuoltTracer::first() { return g_firstTracer; }

const QuoltTracer* QuoltTracer::nonCppCode() { return g_nonCppCodeTracer; }

char* trace_string(const char* format, ...) {
    char* buffer = new (std::nothrow) char[kTraceBufferSize];
    if (buffer == nullptr) return nullptr;
    va_list args;
    va_start(args, format);
    int n = vsnprintf(buffer, kTraceBufferSize, format != nullptr ? format : "", args);
    va_end(args);
    // vsnprintf returns the untruncated length. The mark fills bytes 1019 to 1022, the terminator
    // 1023; a message of exactly 1023 characters is marked too.
    if (n >= static_cast<int>(kTraceBufferSize) - 1) {
        memcpy(buffer + kTraceBufferSize - 5, "...\n", 4);
        buffer[kTraceBufferSize - 1] = '\0';
    }
    return buffer;
}

unsigned trace_apply_levels(const char* settings) {
    if (settings == nullptr) return 0;
    unsigned applied = 0;
    for (const char* entry = settings; *entry != '\0';) {
        const char* end = strchr(entry, ',');
        if (end == nullptr) end = entry + strlen(entry);
        const char* equals = static_cast<const char*>(memchr(entry, '=', size_t(end - entry)));
        // The value must be exactly one digit: "a=4" passes, "a=12" and "=4" are skipped.
        if (equals != nullptr && equals > entry && equals - entry < QuoltTracer::NAME_SIZE && end - equals == 2 &&
            equals[1] >= '0' && equals[1] <= '9') {
            char name[QuoltTracer::NAME_SIZE];
            memcpy(name, entry, size_t(equals - entry));
            name[equals - entry] = '\0';
            // Tracers live as long as the process: the list is never shortened.
            new (std::nothrow) QuoltTracer(name, short(equals[1] - '0'), false);
            ++applied;
        }
        entry = *end == ',' ? end + 1 : end;
    }
    return applied;
}

const char* trace_level_tag(unsigned short level) {
    switch (level) {
    case 0: return "    ";
    case 1: return " err";
    case 2: return "warn";
    case 3: return "info";
    case 4: return "verb";
    default: return "????";
    }
}

void trace_format_elapsed(unsigned ms, char* buffer) {
    // Hours wrap at 100 to keep two digits: 3,725,042 ms gives "01:02:05.042 ", 13 characters and
    // the terminator.
    unsigned hours = (ms / 3600000u) % 100u;
    unsigned minutes = (ms / 60000u) % 60u;
    unsigned seconds = (ms / 1000u) % 60u;
    snprintf(buffer, 14, "%02u:%02u:%02u.%03u ", hours, minutes, seconds, ms % 1000u);
}

namespace {
// The trace start time: prefixes show the time since the process started.
const ZIDAD_Time_t g_traceStart = ZIDAD_Time();
}  // namespace

void trace_output(const QuoltTracer* tracer, unsigned short level, unsigned short prefixed,
                  unsigned short route, char* text) {
    if (text == nullptr) return;
    if (tracer == nullptr) tracer = g_nonCppCodeTracer;
    const char* name = tracer != nullptr ? tracer->name() : kNonCppCodeName;
    const char* tag = trace_level_tag(level);
    // 18 is 13 for the elapsed time, 2 each for "> " and ": ", and 1 for the terminator.
    size_t size = strlen(name) + strlen(text) + strlen(tag) + 18;
    char* line = new (std::nothrow) char[size];
    if (line != nullptr) {
        if (prefixed == 1) {
            char elapsed[14];
            trace_format_elapsed(ZIDAD_TimeSubtract(ZIDAD_Time(), g_traceStart), elapsed);
            snprintf(line, size, "%s%s> %s: %s", elapsed, tag, name, text);
        } else {
            snprintf(line, size, "%s", text);
        }
        ZIDAD_DebugOutTrace(line, 0, route);
        delete[] line;
    }
    // Freed even when no line could be allocated.
    delete[] text;
}

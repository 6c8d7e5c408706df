// Per-module tracers. Every source module owns one static QuoltTracer named after its folder
// and file ("utilities/commandthread", "slx/eithub"); all tracers of one name share one level.
// A module writes a line with:
//     trace_output(&s_tracer, 0, 1, 0, trace_string("format %d\n", value));
#ifndef UTILITIES_QUOLTTRACER_H
#define UTILITIES_QUOLTTRACER_H

class QuoltTracer {
public:
    enum { NAME_SIZE = 64 };

    QuoltTracer(const char* name, bool flag);
    // Gives the level to every tracer of this name.
    QuoltTracer(const char* name, short level, bool flag);

    const char* name() const { return m_name; }
    short level() const { return m_level; }
    bool flag() const { return m_flag; }
    const QuoltTracer* next() const { return m_next; }
    const QuoltTracer* nextNamesake() const { return m_namesake; }

    // The sorted list of all tracers, "nonCppCode" first.
    static const QuoltTracer* first();
    // The shared tracer of code without a tracer of its own.
    static const QuoltTracer* nonCppCode();

private:
    QuoltTracer(const QuoltTracer&) = delete;
    QuoltTracer& operator=(const QuoltTracer&) = delete;
    void construct(const char* name, short level, bool explicitLevel, bool flag);

    QuoltTracer* m_next;
    QuoltTracer* m_namesake;
    short m_level;
    bool m_flag;
    char m_name[NAME_SIZE];
};

// Sets the levels of a PC run's tracers from a text such as "slx/eitcache=4,slx/ivracontroltask=4"
// (the receiver reads it from QUOLT_TRACE_LEVELS before any thread starts): for each entry a
// namesake with that level joins the list for the life of the process, giving the level to every
// tracer of the name, which need not exist yet. An entry without a name or a level of 0 to 9 is
// skipped. Returns the number of entries applied.
unsigned trace_apply_levels(const char* settings);

// Formats a message into a new 1024-byte buffer (an over-long message ends in "...\n").
// The caller hands the buffer to trace_output, which frees it. Null when out of memory.
char* trace_string(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes one line and frees text. prefixed 1 puts the time since start, the level tag and the
// module name in front: "%02d:%02d:%02d.%03d " tag "> " module ": ".
void trace_output(const QuoltTracer* tracer, unsigned short level, unsigned short prefixed,
                  unsigned short route, char* text);

// The tag of a level: 0 "    ", 1 " err", 2 "warn", 3 "info", 4 "verb", others "????".
const char* trace_level_tag(unsigned short level);

// Formats the elapsed-time prefix of a millisecond count into buffer (at least 14 bytes).
void trace_format_elapsed(unsigned milliseconds, char* buffer);

#endif

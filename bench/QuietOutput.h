// QuietOutput: standard output goes to /dev/null while it exists, so that the porting layer's
// trace line per tune leaves a benchmark's table readable.
#ifndef BENCH_QUIETOUTPUT_H
#define BENCH_QUIETOUTPUT_H

#include <cstdio>
#include <unistd.h>

class QuietOutput {
public:
    QuietOutput() {
        fflush(stdout);
        m_saved = dup(1);
        FILE* null = fopen("/dev/null", "w");
        dup2(fileno(null), 1);
        fclose(null);
    }
    ~QuietOutput() {
        fflush(stdout);
        dup2(m_saved, 1);
        close(m_saved);
    }
    QuietOutput(const QuietOutput&) = delete;
    QuietOutput& operator=(const QuietOutput&) = delete;

private:
    int m_saved;
};

#endif

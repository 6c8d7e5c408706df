#include "utilities/os/QuietOutput.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

QuietOutput::QuietOutput() {
    fflush(stdout);
    m_saved = dup(STDOUT_FILENO);
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
        dup2(null, STDOUT_FILENO);
        close(null);
    }
}

QuietOutput::~QuietOutput() {
    fflush(stdout);
    if (m_saved >= 0) {
        dup2(m_saved, STDOUT_FILENO);
        close(m_saved);
    }
}

// Runs a shell command of a test and gives back what it wrote on standard output (empty when it
// could not be started).
#ifndef TESTS_SUPPORT_COMMANDOUTPUT_H
#define TESTS_SUPPORT_COMMANDOUTPUT_H

#include <cstdio>
#include <string>

namespace testsupport {

inline std::string commandOutput(const std::string& command) {
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return text;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    pclose(pipe);
    return text;
}

}  // namespace testsupport

#endif

// Helpers several production tests share: what a handler of the production port prints for an
// argument, and a file's whole content read or written.
#ifndef TESTS_PORTING_SYSTEM_PRODUCTION_PRODUCTIONTESTSUPPORT_H
#define TESTS_PORTING_SYSTEM_PRODUCTION_PRODUCTIONTESTSUPPORT_H

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace productiontest {

// What the handler prints on standard output when called with the argument.
inline std::string captured(void (*handler)(void*), void* argument) {
    testing::internal::CaptureStdout();
    handler(argument);
    return testing::internal::GetCapturedStdout();
}

inline std::string withInt(void (*handler)(void*), int value) { return captured(handler, &value); }

// The whole content of a file, as bytes ("" when it cannot be read).
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// Writes the bytes as the whole content of the file.
inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace productiontest

#endif

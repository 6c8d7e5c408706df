// The developers' DSM-CC reader (tools/dsmcc-extract.py) as tests use it: the manifest of one PID
// of a capture, one row of tab-separated fields per line, its %XX escapes undone, and the SHA-256
// it gives files and modules. The test program needs QUOLT_TOOLS_DIR and OpenSSL's libcrypto.
#ifndef TESTS_SUPPORT_DSMCCREADERMANIFEST_H
#define TESTS_SUPPORT_DSMCCREADERMANIFEST_H

#include "tests/support/PythonPeer.h"
#include "tests/support/TestRootFolder.h"

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

inline std::string sha256(const unsigned char* data, size_t size) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(data, size, digest);
    std::string out;
    char hex[3];
    for (unsigned char b : digest) {
        std::snprintf(hex, sizeof hex, "%02x", b);
        out += hex;
    }
    return out;
}

inline std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    return parts;
}

// Undoes the reader's %XX escapes.
inline std::string unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The reader's manifest of one PID of a fixture (a path), one row of fields per line.
inline std::vector<std::vector<std::string>> readerManifest(const std::string& fixture, unsigned pid) {
    std::string manifest = testRootFolder() + "/manifest.txt";
    std::string arguments = "--manifest " + manifest + " " + fixture + " " + std::to_string(pid);
    EXPECT_TRUE(runPythonPeer(std::string(QUOLT_TOOLS_DIR) + "/dsmcc-extract.py", arguments));
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(manifest);
    std::string line;
    while (std::getline(in, line)) rows.push_back(split(line, '\t'));
    return rows;
}

}  // namespace testsupport

#endif

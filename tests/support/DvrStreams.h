// The streams of the DVR tests made by tools/make-dvr-test-streams.sh in the build tree (once for
// all test processes), and openssl's command line as the independent AES peer.
#ifndef TESTS_SUPPORT_DVRSTREAMS_H
#define TESTS_SUPPORT_DVRSTREAMS_H

#include "tests/support/MediaStreams.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace mediatest {

// The folder of the DVR streams, made on first use; empty when they cannot be made.
inline std::string dvrStreamsFolder() { return madeFolder("make-dvr-test-streams.sh", "dvr-streams"); }

inline std::string dvrStreamPath(const std::string& name) { return dvrStreamsFolder() + "/" + name; }

inline std::string hexOf(const Bytes& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

inline void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// `openssl enc -aes-128-<mode>` over the bytes without padding (ecb, cbc or ctr; iv empty for
// ecb); empty when openssl fails.
inline Bytes opensslAes(const std::string& mode, const Bytes& key, const Bytes& iv, const Bytes& data, bool decrypt) {
    char in[] = "/tmp/quolt-openssl-in-XXXXXX";
    char out[] = "/tmp/quolt-openssl-out-XXXXXX";
    int inFd = mkstemp(in);
    int outFd = mkstemp(out);
    if (inFd < 0 || outFd < 0) return Bytes();
    close(inFd);
    close(outFd);
    writeFile(in, data);
    std::string command = "openssl enc -aes-128-" + mode + " -nopad -K " + hexOf(key) + (iv.empty() ? "" : " -iv " + hexOf(iv)) +
                          (decrypt ? " -d" : "") + " -in " + in + " -out " + out + " 2>/dev/null";
    Bytes result;
    if (std::system(command.c_str()) == 0) result = readFile(out);
    unlink(in);
    unlink(out);
    return result;
}

}  // namespace mediatest

#endif

// Shared by the software update tests: files in the test's root folder, signing keys made with
// openssl in the product's key folder, and download control files written by the python writer
// (peers/make_dcf.py).
#ifndef TESTS_UPDATE_UPDATETESTSUPPORT_H
#define TESTS_UPDATE_UPDATETESTSUPPORT_H

#include "porting/system/zaz_flashburner.h"
#include "update/DCF.h"
#include "tests/support/PythonPeer.h"
#include "utilities/os/quolt_root.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace updatetest {

using Bytes = std::vector<unsigned char>;

// Lower-case hexadecimal of bytes.
inline std::string hexOf(const unsigned char* bytes, size_t length) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < length; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 15];
    }
    return text;
}

inline std::string rootPath(const std::string& boxPath) { return quoltRootPath(boxPath.c_str()); }

inline bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

inline void writeBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void writeText(const std::string& path, const std::string& text) { writeBytes(path, Bytes(text.begin(), text.end())); }

inline Bytes readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    return Bytes(s.begin(), s.end());
}

// The folder of the test's private keys (outside the product's key folder).
inline std::string privateFolder() { return rootPath("/private"); }

// Makes the private key name in the private folder; with number > 0 its public key goes into the
// product's key folder as key number of authority.
inline bool makeKey(const std::string& name, int number, unsigned authority) {
    std::string folder = privateFolder();
    std::string keys = rootPath(ZAZ_VERIFICATION_KEY_FOLDER);
    std::string command = "mkdir -p '" + folder + "' '" + keys + "' && openssl genpkey -algorithm RSA -pkeyopt " +
                          "rsa_keygen_bits:2048 -out '" + folder + "/" + name + ".key' 2>/dev/null && openssl pkey -in '" +
                          folder + "/" + name + ".key' -pubout -out '" + folder + "/" + name + ".pub'";
    if (number > 0) {
        command += " && cp '" + folder + "/" + name + ".pub' '" + keys + "/key" + std::to_string(number) + "_authority" +
                   std::to_string(authority) + ".pem'";
    }
    return run(command);
}

inline std::string privateKey(const std::string& name) { return privateFolder() + "/" + name + ".key"; }
inline std::string publicKey(const std::string& name) { return privateFolder() + "/" + name + ".pub"; }

// Writes text as a DCF with the writer's entries ("sign:1:<key file>", "raw:1:<hex>",
// "record:2:<hex>"; the first is signature number 0) and returns its bytes.
inline Bytes makeDcf(const std::string& text, const std::vector<std::string>& entries, const std::string& name = "dcf") {
    std::string textFile = privateFolder() + "/" + name + ".txt";
    std::string out = privateFolder() + "/" + name + ".dcf";
    run("mkdir -p '" + privateFolder() + "'");
    writeText(textFile, text);
    std::string arguments = "--text '" + textFile + "' --out '" + out + "'";
    for (const std::string& entry : entries) arguments += " --entry '" + entry + "'";
    if (!runPythonPeer(std::string(QUOLT_UPDATE_PEERS) + "/make_dcf.py", arguments)) return Bytes();
    return readBytes(out);
}

// A tampered download control file and the authentication code it must get.
struct TamperedDcf {
    std::string name;
    Bytes file;
    int code;
};

// The text signed by the private keys first (as key 1) and second (as key 2), of two authorities:
// good gets that file; the result is the tampering table over it (a byte of the text at textByte,
// of the last signature or of its key number flipped, a foreign key, a signature missing, a
// second by the same authority, unsigned).
inline std::vector<TamperedDcf> tamperedDcfs(const std::string& text, const std::string& first, const std::string& second,
                                             const std::string& foreign, size_t textByte, Bytes& good) {
    auto sign = [](const std::string& key, int keyNo) { return "sign:" + std::to_string(keyNo) + ":" + privateKey(key); };
    good = makeDcf(text, {sign(first, 1), sign(second, 2)});
    std::vector<TamperedDcf> cases;
    if (good.size() <= textByte) return cases;
    DCF view(good.data(), static_cast<unsigned>(good.size()));
    Bytes textFlipped = good;
    textFlipped[textByte] ^= 0x01;
    cases.push_back({"a byte of the text flipped", textFlipped, 5});
    Bytes signatureFlipped = good;
    signatureFlipped[static_cast<size_t>(view.signature(0).signatureBody() - good.data()) + 100] ^= 0x80;
    cases.push_back({"a byte of a signature flipped", signatureFlipped, 5});
    Bytes keyFlipped = good;
    keyFlipped[good.size() - 4] = 9;
    cases.push_back({"a key number flipped to a key that is missing", keyFlipped, 4});
    cases.push_back({"a foreign key", makeDcf(text, {sign(foreign, 1), sign(second, 2)}), 5});
    cases.push_back({"a signature missing", makeDcf(text, {sign(first, 1)}), 6});
    cases.push_back({"a second signature by the same authority", makeDcf(text, {sign(first, 1), sign(first, 1)}), 5});
    cases.push_back({"no signature", makeDcf(text, {}), 6});
    return cases;
}

// The SHA-256 of bytes as lower-case hexadecimal (sha256sum).
inline std::string oadSha256(const Bytes& bytes) {
    std::string path = rootPath("/oad-digest.bin");
    writeBytes(path, bytes);
    if (!run("sha256sum '" + path + "' | cut -c1-64 > '" + path + ".sha'")) return "";
    Bytes digest = readBytes(path + ".sha");
    return std::string(digest.begin(), digest.begin() + 64);
}

// The text of a DCF for the receiver's DCF name, of version, that loads the file load (the image)
// and writes it whole at address 0.
inline std::string oadDcfText(const std::string& dcfName, unsigned version, const std::string& load, const Bytes& image) {
    return "Target=" + dcfName + "\r\nVersion=" + std::to_string(version) + "\r\nReason=Version " +
           std::to_string(version) + "\r\nLoad=" + load + "\r\nAddress=0\r\nAuthentication=" + oadSha256(image) +
           "\r\nSourceStart=0\r\nSourceEnd=" + std::to_string(image.size() - 1) +
           "\r\nSourceAuthentication=" + oadSha256(image) + "\r\nTarget=0\r\nEnd\r\n";
}

// size bytes of a pattern that differs by seed.
inline Bytes oadPattern(size_t size, unsigned seed) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>((i * 131 + seed) % 251);
    return bytes;
}

}  // namespace updatetest

#endif

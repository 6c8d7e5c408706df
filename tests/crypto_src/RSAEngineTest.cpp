// The SHA-1 hasher and the RSA signature check against the openssl program: digests equal to
// "openssl dgst -sha1", PKCS#1 v1.5 and PSS signatures of "openssl dgst -sha1 -sign" accepted,
// every altered byte, a wrong algorithm, a short signature and a 4096-bit key refused.
#include "crypto_src/RSAEngine.h"
#include "crypto_src/SHA1Hasher.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Collects the command's standard output until end of file and strips trailing line ends, so the
// text compares directly. The exit status is dropped: a command that fails shows only through
// missing or unexpected output, and a pipe that cannot be opened gives an empty string.
std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char piece[512];
    size_t n;
    while ((n = fread(piece, 1, sizeof piece, pipe)) > 0) out.append(piece, n);
    pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Turns each pair of digits into one byte, so "010001" becomes 01 00 01; an odd last digit is left
// out. The result goes through a parameter because ASSERT_TRUE needs a function returning void.
void fromHex(const std::string& hex, SecureStorageArrayRazidud_uint8& out) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    ASSERT_TRUE(out.assign(bytes.data(), unsigned(bytes.size())));
}

// Uses lower-case digits because the result is compared as text with the digest openssl prints.
std::string toHex(const SecureStorageArrayRazidud_uint8& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned i = 0; i < bytes.length(); ++i) {
        hex.push_back(digits[bytes.data()[i] >> 4]);
        hex.push_back(digits[bytes.data()[i] & 15]);
    }
    return hex;
}

class RsaTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, so the costly key generation is not repeated per test.
    // mkdtemp fills in the X characters in place, which is why the folder name is a writable
    // array.
    static void SetUpTestSuite() {
        char folder[] = "/tmp/quolt-rsa-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(folder));
        s_folder = folder;
        std::string f = "'" + s_folder + "/";
        // The steps are chained with &&, so the first one to fail gives a non-zero status and
        // stops the suite's set-up at the check below.
        std::string script = "cd '" + s_folder + "' && head -c 100000 /dev/urandom > data && "
                             "openssl genrsa -out key2048.pem 2048 2>/dev/null && openssl genrsa -out key4096.pem 4096 2>/dev/null && "
                             "openssl dgst -sha1 -sign key2048.pem -out sig.pkcs1 data && "
                             "openssl dgst -sha1 -sigopt rsa_padding_mode:pss -sigopt rsa_pss_saltlen:20 -sign key2048.pem -out sig.pss data && "
                             "openssl dgst -sha1 -sign key4096.pem -out sig4096 data";
        ASSERT_EQ(0, system(script.c_str()));
    }
    static void TearDownTestSuite() { EXPECT_EQ(0, system(("rm -rf '" + s_folder + "'").c_str())); }

    // openssl prints "Modulus=" and then the hex digits, so the 8 characters of the prefix are
    // skipped. The exponent is not read from the key: 010001 is 65537, the default of genrsa.
    static void key(const std::string& name, SecureStorageArrayRazidud_uint8& modulus, SecureStorageArrayRazidud_uint8& exponent) {
        std::string hex = run("openssl rsa -in '" + s_folder + "/" + name + "' -noout -modulus 2>/dev/null");
        ASSERT_EQ(0u, hex.find("Modulus="));
        fromHex(hex.substr(8), modulus);
        fromHex("010001", exponent);
    }
    static void bytesOf(const std::string& name, SecureStorageArrayRazidud_uint8& out) {
        std::string bytes = readFile(s_folder + "/" + name);
        ASSERT_TRUE(out.assign(bytes.data(), unsigned(bytes.size())));
    }

    // Static because the suite's set-up fills it before a fixture object exists.
    static std::string s_folder;
};
std::string RsaTest::s_folder;

TEST_F(RsaTest, DigestsEqualOpenssl) {
    std::string data = readFile(s_folder + "/data");
    // With -r the digest comes first on the line, and the 20 bytes of SHA-1 take 40 hex digits;
    // the file name after them is cut off.
    std::string expected = run("openssl dgst -sha1 -r '" + s_folder + "/data'").substr(0, 40);
    SHA1Hasher hasher;
    SecureStorageArrayRazidud_uint8 digest;
    // Before init, both update and final have to refuse.
    EXPECT_FALSE(hasher.update("x", 1));
    EXPECT_FALSE(hasher.final(digest));
    // The 100000 bytes then go in as 128 pieces of 777 and a last one of 544. As 777 is no
    // multiple of SHA-1's 64-byte block, the hasher must carry partial blocks from one update to
    // the next.
    ASSERT_TRUE(hasher.init());
    // In uneven pieces.
    for (size_t at = 0; at < data.size(); at += 777) ASSERT_TRUE(hasher.update(data.data() + at, unsigned(std::min<size_t>(777, data.size() - at))));
    ASSERT_TRUE(hasher.final(digest));
    EXPECT_EQ(expected, toHex(digest));
    // init starts again.
    ASSERT_TRUE(hasher.init());
    ASSERT_TRUE(hasher.update("abc", 3));
    ASSERT_TRUE(hasher.final(digest));
    // The well-known SHA-1 digest of "abc"; anything left over from the first message would change
    // it.
    EXPECT_EQ("a9993e364706816aba3e25717850c26c9cd0d89d", toHex(digest));
    // Expects the bytes swapped, which holds on a little-endian host.
    EXPECT_EQ(0x04030201u, quoltHtonl(0x01020304u));
}

TEST_F(RsaTest, SignatureCases) {
    SecureStorageArrayRazidud_uint8 modulus, exponent, modulus4096, exponent4096, data, pkcs1, pss, sig4096;
    key("key2048.pem", modulus, exponent);
    key("key4096.pem", modulus4096, exponent4096);
    bytesOf("data", data);
    bytesOf("sig.pkcs1", pkcs1);
    bytesOf("sig.pss", pss);
    bytesOf("sig4096", sig4096);
    // One engine serves all the cases, so a refusal must not affect a later check.
    RSAEngine engine;
    EXPECT_TRUE(engine.verify(modulus, exponent, data, pkcs1, RSAEngine::PKCS1_SHA1));
    EXPECT_TRUE(engine.verify(modulus, exponent, data, pss, RSAEngine::PSS_SHA1));
    // The wrong padding, an unknown algorithm.
    EXPECT_FALSE(engine.verify(modulus, exponent, data, pss, RSAEngine::PKCS1_SHA1));
    EXPECT_FALSE(engine.verify(modulus, exponent, data, pkcs1, RSAEngine::PSS_SHA1));
    EXPECT_FALSE(engine.verify(modulus, exponent, data, pkcs1, 2));
    // A 4096-bit key, even with its right signature.
    EXPECT_FALSE(engine.verify(modulus4096, exponent4096, data, sig4096, RSAEngine::PKCS1_SHA1));
    // A signature one byte short.
    SecureStorageArrayRazidud_uint8 shorter;
    // Leaves out the first byte, so 255 of the 256 bytes of a 2048-bit signature remain.
    ASSERT_TRUE(shorter.assign(pkcs1.data() + 1, pkcs1.length() - 1));
    EXPECT_FALSE(engine.verify(modulus, exponent, data, shorter, RSAEngine::PKCS1_SHA1));
    // One altered byte of the data, of the signature, of the key.
    for (SecureStorageArrayRazidud_uint8* altered : {&data, &pkcs1, &modulus}) {
        // Flips a single bit in the middle byte, index 128 of a 256-byte signature, so the length
        // stays right and only the content differs.
        altered->data()[altered->length() / 2] ^= 0x10;
        EXPECT_FALSE(engine.verify(modulus, exponent, data, pkcs1, RSAEngine::PKCS1_SHA1));
        // The same XOR restores the byte, so each round tests one altered input alone.
        altered->data()[altered->length() / 2] ^= 0x10;
    }
    // Shows that all three inputs are whole again, so the refusals above came from the flipped
    // bits.
    EXPECT_TRUE(engine.verify(modulus, exponent, data, pkcs1, RSAEngine::PKCS1_SHA1));
    SecureStorageArrayRazidud_uint8 none;
    // An empty modulus must be refused although the other inputs are valid.
    EXPECT_FALSE(engine.verify(none, exponent, data, pkcs1, RSAEngine::PKCS1_SHA1));
}

}  // namespace

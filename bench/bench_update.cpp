// Software update checks: signature checks per second through our layer beside OpenSSL's
// EVP_DigestVerify on the same key, signature and text, and SHA-256 of a 30 MB image through our
// layer beside OpenSSL's EVP_Digest on the same bytes. The key is made by openssl genpkey in a
// root folder of the benchmark's own.
#include "porting/system/zaz_flashburner.h"
#include "update/OadSignature.h"
#include "update/SeaInterface.h"
#include "update/Sha256.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const size_t kImageSize = 30u * 1000u * 1000u;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A root folder with one update key, a signed text and its signature.
struct SignedText {
    std::string root;
    std::string text;
    std::string signature;
    std::string publicKeyPath;
    bool ready = false;

    SignedText() {
        char folder[] = "/tmp/quolt-bench-update-XXXXXX";
        if (mkdtemp(folder) == nullptr) return;
        root = folder;
        setenv("QUOLT_ROOT", root.c_str(), 1);
        std::string keys = root + ZAZ_VERIFICATION_KEY_FOLDER;
        publicKeyPath = keys + "/key1_authority1.pem";
        text = "Target=/0009E5/quolt_box.dcf\r\nVersion=298\r\nLoad=/images/image.bin\r\nAddress=0\r\nEnd\r\n";
        std::ofstream(root + "/text.txt", std::ios::binary) << text;
        std::string command = "mkdir -p '" + keys + "' && openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out '" +
                              root + "/private.key' 2>/dev/null && openssl pkey -in '" + root + "/private.key' -pubout -out '" +
                              publicKeyPath + "' && openssl dgst -sha256 -sign '" + root + "/private.key' -out '" + root +
                              "/text.sig' '" + root + "/text.txt'";
        if (std::system(command.c_str()) != 0) return;
        signature = readAll(root + "/text.sig");
        ready = !signature.empty();
    }
    ~SignedText() {
        if (!root.empty()) std::system(("rm -rf '" + root + "'").c_str());
    }
};

SignedText& signedText() {
    static SignedText s;
    return s;
}

const std::vector<unsigned char>& image() {
    static std::vector<unsigned char> data = [] {
        std::vector<unsigned char> d(kImageSize);
        uint32_t x = 0x51554F4Cu;
        for (auto& b : d) {
            x = x * 1664525u + 1013904223u;
            b = static_cast<unsigned char>(x >> 24);
        }
        return d;
    }();
    return data;
}

void BM_SignatureCheckThroughOurLayer(benchmark::State& state) {
    SignedText& s = signedText();
    auto key = SeaInterface::key(1);
    if (!s.ready || key.isNull()) {
        state.SkipWithError("no key");
        return;
    }
    const unsigned char* text = reinterpret_cast<const unsigned char*>(s.text.data());
    const unsigned char* signature = reinterpret_cast<const unsigned char*>(s.signature.data());
    for (auto _ : state) {
        int good = SeaInterface::checkSignature(key->body(), key->length(), signature, s.signature.size(), text, s.text.size());
        if (good != 1) state.SkipWithError("signature refused");
        benchmark::DoNotOptimize(good);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_SignatureCheckOpensslEvp(benchmark::State& state) {
    SignedText& s = signedText();
    FILE* file = s.ready ? fopen(s.publicKeyPath.c_str(), "r") : nullptr;
    EVP_PKEY* key = file != nullptr ? PEM_read_PUBKEY(file, nullptr, nullptr, nullptr) : nullptr;
    if (file != nullptr) fclose(file);
    if (key == nullptr) {
        state.SkipWithError("no key");
        return;
    }
    const unsigned char* text = reinterpret_cast<const unsigned char*>(s.text.data());
    const unsigned char* signature = reinterpret_cast<const unsigned char*>(s.signature.data());
    for (auto _ : state) {
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        int good = EVP_DigestVerifyInit(context, nullptr, EVP_sha256(), nullptr, key) == 1 &&
                   EVP_DigestVerify(context, signature, s.signature.size(), text, s.text.size()) == 1;
        EVP_MD_CTX_free(context);
        if (good != 1) state.SkipWithError("signature refused");
        benchmark::DoNotOptimize(good);
    }
    EVP_PKEY_free(key);
    state.SetItemsProcessed(state.iterations());
}

void BM_Sha256ThroughOurLayer(benchmark::State& state) {
    const auto& data = image();
    unsigned char digest[32];
    for (auto _ : state) {
        Sha256Context context;
        sha256_begin(context);
        // In the chunks the flash image source reads.
        for (size_t at = 0; at < data.size(); at += 1024) {
            sha256_hash(data.data() + at, std::min<size_t>(1024, data.size() - at), context);
        }
        sha256_end(digest, context);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kImageSize));
}

void BM_Sha256OpensslEvp(benchmark::State& state) {
    const auto& data = image();
    unsigned char digest[32];
    unsigned int length = 0;
    for (auto _ : state) {
        EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kImageSize));
}

BENCHMARK(BM_SignatureCheckThroughOurLayer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SignatureCheckOpensslEvp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sha256ThroughOurLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sha256OpensslEvp)->Unit(benchmark::kMillisecond);

}  // namespace

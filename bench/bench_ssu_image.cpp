// A 30 MB software image carried as one module of an SSU data carousel: its DDB sections (blocks
// of 4066 bytes) assembled into the module, the module's SHA-256 taken through the update layer
// and the image written to a file; beside OpenSSL's SHA-256 and a plain write of the same bytes
// in the same run (the floor: what is left is the assembly).
#include "dsmcc_src/CacheManager.h"
#include "dsmcc_src/Module.h"
#include "tests/dsmcc_src/DsmccTestCarousel.h"
#include "update/Sha256.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const unsigned kPid = 0x0500;
const unsigned kModuleId = 1;
const unsigned kBlockSize = 4066;
const unsigned kImageSize = 30u * 1000u * 1000u;

const std::vector<unsigned char>& image() {
    static std::vector<unsigned char> bytes;
    if (bytes.empty()) {
        bytes.resize(kImageSize);
        unsigned value = 12345;
        for (unsigned char& b : bytes) {
            value = value * 1103515245u + 12345u;
            b = static_cast<unsigned char>(value >> 16);
        }
    }
    return bytes;
}

// The DDB sections of the image, in block order.
const std::vector<dsmcctest::Bytes>& blockSections() {
    static std::vector<dsmcctest::Bytes> sections;
    if (sections.empty()) {
        const std::vector<unsigned char>& bytes = image();
        for (unsigned n = 0, at = 0; at < kImageSize; ++n, at += kBlockSize) {
            unsigned length = std::min(kBlockSize, kImageSize - at);
            dsmcctest::Bytes block(bytes.begin() + at, bytes.begin() + at + length);
            sections.push_back(dsmcctest::section(0x1003, 0x42, dsmcctest::ddbBody(kModuleId, 1, n, block), kModuleId));
        }
    }
    return sections;
}

// A file of the benchmark's own, removed at the end of the run.
struct OutputFile {
    OutputFile() {
        char name[] = "/tmp/quolt-bench-ssu-XXXXXX";
        int fd = mkstemp(name);
        if (fd >= 0) close(fd);
        path = name;
    }
    ~OutputFile() { unlink(path.c_str()); }
    bool write(const unsigned char* bytes, size_t length) const {
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr) return false;
        bool ok = std::fwrite(bytes, 1, length, f) == length;
        return std::fclose(f) == 0 && ok;
    }
    std::string path;
};

void BM_SsuModuleAssembledHashedAndWritten(benchmark::State& state) {
    const std::vector<dsmcctest::Bytes>& sections = blockSections();
    OutputFile out;
    for (auto _ : state) {
        CacheManager cache(64u * 1024u * 1024u);
        cache.Reset();
        dsmcctest::TestCarousel carousel(cache, 1, 1);
        Module* module = carousel.createModule(kModuleId, kPid);
        if (module == nullptr ||
            !module->SetAttributes(kModuleId, kImageSize, kImageSize, kBlockSize, 1, false, kPid, 0)) {
            state.SkipWithError("the module was refused");
            break;
        }
        carousel.wanted.push_back(std::make_pair(kModuleId, kPid));
        for (const dsmcctest::Bytes& s : sections) carousel.feed(kPid, s);
        if (module->GetPercentageComplete() != 100 || !module->UncompressModule()) {
            state.SkipWithError("the module did not complete");
            break;
        }
        unsigned char digest[32];
        Sha256Context context;
        sha256_begin(context);
        sha256_hash(module->inflatedBytes(), module->GetInflatedSize(), context);
        sha256_end(digest, context);
        benchmark::DoNotOptimize(digest[0]);
        if (!out.write(module->inflatedBytes(), module->GetInflatedSize())) state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kImageSize);
}

void BM_OpenSslHashAndPlainWriteBaseline(benchmark::State& state) {
    const std::vector<unsigned char>& bytes = image();
    OutputFile out;
    for (auto _ : state) {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned length = 0;
        EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
        benchmark::DoNotOptimize(digest[0]);
        if (!out.write(bytes.data(), bytes.size())) state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kImageSize);
}

BENCHMARK(BM_SsuModuleAssembledHashedAndWritten)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSslHashAndPlainWriteBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

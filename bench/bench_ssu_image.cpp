// An over-air software image: the DDB sections of a 30 MB SSU module (4,066-byte blocks) through
// module assembly with the image written block by block as the blocks arrive (direct write mode),
// then the written image read back in 1 KiB chunks and checked against its SHA-256 digest; beside
// OpenSSL's SHA-256 of the same bytes and a plain file write of them in the same run (the floor).
#include "dsmcc_src/CacheManager.h"
#include "dsmcc_src/Download_Data_Block.h"
#include "dsmcc_src/MemoryModuleStorage.h"
#include "dsmcc_src/Module.h"
#include "porting/system/zaz_flashburner.h"
#include "tests/support/TempRoot.h"
#include "update/DiruZephrin.h"
#include "update/SeaInterface.h"
#include "update/ZephrinFlashImageSource.h"
#include "update/ZephrinModuleWriter.h"

#include <benchmark/benchmark.h>
#include <openssl/sha.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const unsigned kImageSize = 30u * 1024 * 1024;
const unsigned kBlockSize = 4066;

struct SsuImage {
    TempRoot root;
    std::vector<unsigned char> image;
    std::vector<std::vector<unsigned char>> blocks;  // DDB message bodies: header and data
    std::string digest;                              // lower-case hexadecimal SHA-256
    SsuImage() {
        if (root.path().empty()) abort();
        image.resize(kImageSize);
        unsigned x = 12345;
        for (unsigned char& b : image) b = static_cast<unsigned char>((x = x * 1103515245u + 12345u) >> 24);
        for (unsigned at = 0, n = 0; at < kImageSize; at += kBlockSize, ++n) {
            unsigned length = kImageSize - at < kBlockSize ? kImageSize - at : kBlockSize;
            std::vector<unsigned char> body = {0, 1, 1, 0xFF, static_cast<unsigned char>(n >> 8), static_cast<unsigned char>(n)};
            body.insert(body.end(), image.begin() + at, image.begin() + at + length);
            blocks.push_back(std::move(body));
        }
        unsigned char sum[SHA256_DIGEST_LENGTH];
        SHA256(image.data(), image.size(), sum);
        char hex[3];
        for (unsigned char b : sum) {
            snprintf(hex, sizeof hex, "%02x", b);
            digest += hex;
        }
    }
};

SsuImage& ssuImage() {
    static SsuImage image;
    return image;
}

void BM_SsuImageAssembledWrittenAndChecked(benchmark::State& state) {
    SsuImage& ssu = ssuImage();
    bool matched = false;
    for (auto _ : state) {
        zaz_flashburner_reset();
        CacheManager cache(64u * 1024 * 1024);
        cache.Reset();
        Module module(nullptr, new MemoryModuleStorage(cache), cache);
        module.SetAttributes(1, kImageSize, kImageSize, kBlockSize, 1, false, 0x500, 0);
        ZephrinModuleWriter writer(0);
        module.useBlockReceiver(&writer);
        Download_Data_Block block;
        for (const auto& body : ssu.blocks) {
            block.LoadsFromStream(body.data(), static_cast<unsigned>(body.size()));
            module.AcceptNewBlock(block);
        }
        ZephrinFlashImageSource source(1024, kImageSize, 0, false, false, &DIRU_ZephrinReadBytesFromFlash);
        matched = SeaInterface::verifyTextualDigest(source, reinterpret_cast<const unsigned char*>(ssu.digest.data()),
                                                    ssu.digest.size()) == 1;
        if (!matched) state.SkipWithError("the written image does not match its digest");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kImageSize);
    state.counters["blocks"] = double(ssu.blocks.size());
}
BENCHMARK(BM_SsuImageAssembledWrittenAndChecked)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_OpenSslSha256AndFileWriteOfTheSameBytes(benchmark::State& state) {
    SsuImage& ssu = ssuImage();
    std::string path = ssu.root.at("/plain.bin");
    for (auto _ : state) {
        unsigned char sum[SHA256_DIGEST_LENGTH];
        SHA256(ssu.image.data(), ssu.image.size(), sum);
        benchmark::DoNotOptimize(sum[0]);
        FILE* file = fopen(path.c_str(), "wb");
        if (file == nullptr || fwrite(ssu.image.data(), 1, ssu.image.size(), file) != ssu.image.size()) {
            state.SkipWithError("the file was not written");
        }
        if (file != nullptr) fclose(file);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kImageSize);
}
BENCHMARK(BM_OpenSslSha256AndFileWriteOfTheSameBytes)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

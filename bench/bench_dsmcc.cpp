// The object carousel: the 145 distinct sections of the UK capture's MHEG carousel (PID 0x1C21)
// assembled into modules, the complete ones inflated, and every path of the tree opened; beside
// zlib's uncompress of the same modules alone (the floor), and beside the developers' own reader
// (tools/dsmcc-extract.py) on the same sections in the same run.
#include "dsmcc_src/AnyModuleStorage.h"
#include "dsmcc_src/Basic_Section.h"
#include "tests/dsmcc_src/DsmccTestCarousel.h"
#include "tests/support/SectionReassembler.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <unistd.h>

namespace {

// Four benchmarks here draw on one cached list of sections, so their times compare the same input.
// Two feed it to a fresh carousel in each iteration, with or without opening the paths; the zlib
// one takes its modules from a carousel assembled once, outside the timing. The last writes the
// list to a file and times an external process over it.
const unsigned kPid = 0x1C21;

// The distinct sections with a good CRC, control sections first (as a receiver that has seen the
// DSI and DIIs when the blocks come).
const std::vector<std::vector<unsigned char>>& carouselSections() {
    // Kept for the life of the process, so the capture is read and reassembled only on the first
    // call.
    static std::vector<std::vector<unsigned char>> sections;
    if (sections.empty()) {
        std::string path = std::string(QUOLT_FIXTURES_DIR) + "/streams/uk-dvbt-bbcnews-mheg-hbbtv.ts";
        std::set<std::vector<unsigned char>> seen;
        std::vector<std::vector<unsigned char>> blocks;
        for (const auto& s : testsupport::reassembleSections(testsupport::readFile(path), {kPid})) {
            // The set compares whole sections, so a repeat from a later turn of the carousel is
            // dropped and the first occurrence keeps its place. Table id 0x3B then separates the
            // control sections from the blocks.
            if (!seen.insert(s.bytes).second) continue;
            (s.bytes[0] == 0x3B ? sections : blocks).push_back(s.bytes);
        }
        sections.insert(sections.end(), blocks.begin(), blocks.end());
    }
    return sections;
}

// Assembles the carousel and opens every path; gives the number of files opened.
unsigned assembleAndOpen(CacheManager& cache) {
    dsmcctest::TestCarousel carousel(cache);
    carousel.associations[0x65] = kPid;
    carousel.assembler(kPid).setBootPid(true);
    for (const auto& s : carouselSections()) carousel.feed(kPid, s.data(), unsigned(s.size()));
    unsigned files = 0;
    // A work list that grows while it is walked: each directory appends its children, giving a
    // breadth-first visit. The loop goes by index because push_back may reallocate the vector.
    std::vector<std::string> paths = {"/"};
    for (size_t i = 0; i < paths.size(); ++i) {
        FileRequest request(paths[i].c_str(), FileRequest::URGENT, -1, nullptr, nullptr, 0, false);
        if (!carousel.open(request)) continue;
        if (request.GetObjectType() == FileRequest::OBJECT_FILE) {
            ++files;
            benchmark::DoNotOptimize(request.GetDataPtr()[request.GetFileSize() > 0 ? request.GetFileSize() - 1 : 0]);
            dsmcctest::TestCarousel::close(request);
        } else if (request.GetObjectType() == FileRequest::OBJECT_DIRECTORY) {
            std::string listing(reinterpret_cast<const char*>(request.GetDataPtr()), request.GetFileSize());
            // The root becomes an empty base, so its children are "/a" and not "//a". The base is
            // a copy, which stays valid when push_back moves the strings.
            std::string base = paths[i] == "/" ? "" : paths[i];
            size_t start = 0;
            while (start < listing.size()) {
                size_t comma = listing.find(',', start);
                // The last name has no comma after it, so the end of the listing closes it. For
                // "a,bc" the names are cut at 0 to 1 and 2 to 4, then start becomes 5 and the loop
                // ends.
                if (comma == std::string::npos) comma = listing.size();
                paths.push_back(base + "/" + listing.substr(start, comma - start));
                start = comma + 1;
            }
        }
    }
    return files;
}

void BM_AssembleInflateAndOpenAllPaths(benchmark::State& state) {
    unsigned files = 0;
    for (auto _ : state) {
        CacheManager cache;
        cache.Reset();
        // Overwritten, not summed: the counter reports the files of one pass, however many
        // iterations run.
        files = assembleAndOpen(cache);
    }
    state.counters["files"] = files;
    state.counters["sections"] = double(carouselSections().size());
}
BENCHMARK(BM_AssembleInflateAndOpenAllPaths)->Unit(benchmark::kMillisecond);

// The same without the paths: assembly and inflation of the complete modules alone.
void BM_AssembleAndInflateOnly(benchmark::State& state) {
    unsigned inflated = 0;
    for (auto _ : state) {
        CacheManager cache;
        cache.Reset();
        dsmcctest::TestCarousel carousel(cache);
        carousel.associations[0x65] = kPid;
        carousel.assembler(kPid).setBootPid(true);
        for (const auto& s : carouselSections()) carousel.feed(kPid, s.data(), unsigned(s.size()));
        inflated = 0;
        for (const auto& entry : carousel.assembler(kPid).modules()) {
            // Inflation is tried only on a module that has all its blocks, and only a successful
            // one is counted.
            if (entry.second->GetPercentageComplete() == 100 && entry.second->UncompressModule()) ++inflated;
        }
    }
    state.counters["modules"] = inflated;
}
BENCHMARK(BM_AssembleAndInflateOnly)->Unit(benchmark::kMillisecond);

// The compressed modules as the captured blocks make them, for zlib alone.
struct CompressedModule {
    std::vector<unsigned char> bytes;
    unsigned inflatedSize;
};

const std::vector<CompressedModule>& completeModules() {
    static std::vector<CompressedModule> modules;
    if (modules.empty()) {
        CacheManager cache;
        cache.Reset();
        dsmcctest::TestCarousel carousel(cache);
        carousel.associations[0x65] = kPid;
        carousel.assembler(kPid).setBootPid(true);
        for (const auto& s : carouselSections()) carousel.feed(kPid, s.data(), unsigned(s.size()));
        for (const auto& entry : carousel.assembler(kPid).modules()) {
            Module& m = *entry.second;
            if (m.GetPercentageComplete() != 100) continue;
            const unsigned char* bytes = m.storage().retrievePointer(AnyModuleStorage::COMPRESSED);
            // The bytes are copied out because the cache and the carousel are local to this block,
            // while the list outlives it.
            modules.push_back({std::vector<unsigned char>(bytes, bytes + m.GetModuleSize()), m.GetInflatedSize()});
        }
    }
    return modules;
}

void BM_ZlibUncompressOfTheSameModules(benchmark::State& state) {
    // Fetched before the timed loop, so assembling the modules does not count towards zlib's time.
    const auto& modules = completeModules();
    std::vector<unsigned char> out;
    for (auto _ : state) {
        for (const CompressedModule& m : modules) {
            out.resize(m.inflatedSize);
            // uncompress reads this as the room in the output and overwrites it with the bytes
            // written, so it is set anew for each module.
            uLongf length = m.inflatedSize;
            uncompress(out.data(), &length, m.bytes.data(), uLong(m.bytes.size()));
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.counters["modules"] = double(modules.size());
}
BENCHMARK(BM_ZlibUncompressOfTheSameModules)->Unit(benchmark::kMillisecond);

// The reader on the same sections: one python run per iteration, its start-up included.
void BM_ReaderOnTheSameSections(benchmark::State& state) {
    // A writable array, since mkdtemp replaces the X characters in place.
    char folder[] = "/tmp/bench_dsmcc_XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::string sections = std::string(folder) + "/carousel.sections";
    FILE* out = std::fopen(sections.c_str(), "wb");
    for (const auto& s : carouselSections()) {
        // Each record starts with the PID and the section length, both 16 bits with the high byte
        // first: PID 0x1C21 gives 1C 21, and a length of 300 gives 01 2C.
        unsigned char header[4] = {kPid >> 8, kPid & 0xFF, static_cast<unsigned char>(s.size() >> 8),
                                   static_cast<unsigned char>(s.size())};
        std::fwrite(header, 1, 4, out);
        std::fwrite(s.data(), 1, s.size(), out);
    }
    std::fclose(out);
    std::string command = "/usr/bin/python3 " + std::string(QUOLT_TOOLS_DIR) + "/dsmcc-extract.py --manifest " +
                          std::string(folder) + "/manifest.txt " + sections + " " + std::to_string(kPid);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) state.SkipWithError("the reader failed");
        // The work is done in a child process, so the wall-clock time around the call is reported
        // as the iteration's time.
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    // Both files go first, because rmdir removes only an empty folder.
    std::remove((std::string(folder) + "/manifest.txt").c_str());
    std::remove(sections.c_str());
    rmdir(folder);
}
BENCHMARK(BM_ReaderOnTheSameSections)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

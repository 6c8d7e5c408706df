// Background copy and move, and folder deletion, of the media browser beside the shell's tools on
// the same drive tree (a fixed disk of the simulated platform whose partitions lie in a tmpfs
// folder): a 1 GB file through IVRABackgroundFileOperation beside cp, a tree of 10,000 small
// files beside cp -r, and that tree deleted by recursiveDeleteDirectory beside rm -r.
#include "app/mediabrowser/DeleteDirectory.h"
#include "bench/DvrBenchDrive.h"
#include "ivra/IVRABackgroundFileOperation.h"
#include "porting/system/zaz_filesystem.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>

namespace {

DvrBenchDrive& drive() {
    static DvrBenchDrive s_drive("/dev/shm");
    return s_drive;
}

// The folder of the PC behind partition b of the drive, found by a marker file written there.
std::string partitionFolder() {
    static std::string s_folder;
    if (!s_folder.empty()) return s_folder;
    // The drive first: the marker needs its file system.
    if (!drive().ready()) return s_folder;
    uint32_t count = 0;
    ZAZ_FsCopyMemoryToFile("marker", 6, "0,b:/.bench-marker", &count);
    std::string command = "find '" + drive().rootPath() + "' -name .bench-marker -printf '%h' -quit";
    FILE* found = popen(command.c_str(), "r");
    char line[1024] = {0};
    if (found != nullptr) {
        if (fgets(line, sizeof line, found) == nullptr) line[0] = '\0';
        pclose(found);
    }
    s_folder = line;
    return s_folder;
}

// The PC path of a drive specification "0,b:/<rest>"; a path that cannot exist when the folder
// was not found, so that no shell command of the benchmark acts outside the drive.
std::string platformPath(const char* spec) {
    std::string folder = partitionFolder();
    return folder.empty() ? std::string("/nonexistent-quolt-bench-drive/") + (spec + 5) : folder + "/" + (spec + 5);
}

void shell(const std::string& command) {
    if (system(command.c_str()) != 0) fprintf(stderr, "failed: %s\n", command.c_str());
}

// Waits for the worker's end.
class EndWait : public AnyIVRABackgroundFileOperationListener {
public:
    void progress() override {}
    void finished() override {
        std::lock_guard<std::mutex> hold(m_lock);
        m_done = true;
        m_changed.notify_all();
    }
    void wait() {
        std::unique_lock<std::mutex> hold(m_lock);
        m_changed.wait(hold, [&] { return m_done; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_done = false;
};

bool copyThroughOperation(const char* source, const char* folder) {
    IVRABackgroundFileOperation operation;
    EndWait* wait = new EndWait;
    if (!operation.startCopy(IVRAFilePath(source), IVRAFilePath(folder), wait)) return false;
    wait->wait();
    IVRAFileOperationDetailedState state;
    operation.getDetailedState(state);
    if (state.state != IVRAFileOperationDetailedState::COMPLETED)
        fprintf(stderr, "copy of %s ended in state %d at %s\n", source, state.state, state.sourcePath.getRawPath());
    return state.state == IVRAFileOperationDetailedState::COMPLETED;
}

void makeBigFile() {
    static bool made = false;
    if (made) return;
    shell("mkdir -p '" + platformPath("0,b:/src") + "' && head -c 1073741824 /dev/zero > '" + platformPath("0,b:/src") + "/big.bin'");
    made = true;
}

void makeTree() {
    std::string top = platformPath("0,b:/tree");
    shell("rm -rf '" + top + "'");
    for (int folder = 0; folder < 100; ++folder) {
        std::string sub = top + "/f" + std::to_string(folder);
        shell("mkdir -p '" + sub + "'");
        for (int file = 0; file < 100; ++file) std::ofstream(sub + "/x" + std::to_string(file) + ".mp3") << std::string(600, 'q');
    }
}

// Rounds of one copy into a fresh "0,b:/dst", which is removed again outside the timing.
void copyRounds(benchmark::State& state, const std::function<bool()>& copy, int64_t bytes) {
    if (!drive().ready()) return state.SkipWithError("no drive");
    for (auto _ : state) {
        shell("mkdir -p '" + platformPath("0,b:/dst") + "'");
        bool copied = copy();
        state.PauseTiming();
        shell("rm -rf '" + platformPath("0,b:/dst") + "'");
        if (!copied) {
            state.SkipWithError("copy failed");
            break;
        }
        state.ResumeTiming();
    }
    if (bytes > 0) state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

bool cp(const std::string& options, const char* source) {
    return system(("cp " + options + " '" + platformPath(source) + "' '" + platformPath("0,b:/dst") + "/'").c_str()) == 0;
}

void BM_CopyLargeFileByOperation(benchmark::State& state) {
    makeBigFile();
    copyRounds(state, [] { return copyThroughOperation("0,b:/src/big.bin", "0,b:/dst"); }, 1073741824);
}
BENCHMARK(BM_CopyLargeFileByOperation)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_CopyLargeFileByCp(benchmark::State& state) {
    makeBigFile();
    copyRounds(state, [] { return cp("", "0,b:/src/big.bin"); }, 1073741824);
}
BENCHMARK(BM_CopyLargeFileByCp)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_CopyTreeByOperation(benchmark::State& state) {
    makeTree();
    copyRounds(state, [] { return copyThroughOperation("0,b:/tree", "0,b:/dst"); }, 0);
}
BENCHMARK(BM_CopyTreeByOperation)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_CopyTreeByCp(benchmark::State& state) {
    makeTree();
    copyRounds(state, [] { return cp("-r", "0,b:/tree"); }, 0);
}
BENCHMARK(BM_CopyTreeByCp)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Rounds of one deletion of a fresh tree, made outside the timing.
void deleteRounds(benchmark::State& state, const std::function<bool()>& remove) {
    if (!drive().ready()) return state.SkipWithError("no drive");
    for (auto _ : state) {
        state.PauseTiming();
        makeTree();
        state.ResumeTiming();
        if (!remove()) {
            state.SkipWithError("delete failed");
            break;
        }
    }
}

void BM_DeleteTreeByRecursiveDelete(benchmark::State& state) {
    deleteRounds(state, [] {
        IVRANullFileFilter all;
        IVRAFilePath failed;
        UString name;
        return recursiveDeleteDirectory(IVRAFilePath("0,b:/tree"), all, failed, name) == IVRAFilePath::SUCCESS;
    });
}
BENCHMARK(BM_DeleteTreeByRecursiveDelete)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_DeleteTreeByRm(benchmark::State& state) {
    deleteRounds(state, [] { return system(("rm -r '" + platformPath("0,b:/tree") + "'").c_str()) == 0; });
}
BENCHMARK(BM_DeleteTreeByRm)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

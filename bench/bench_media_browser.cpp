// The media browser's folder contents: a 10,000-file folder's entries (its names read from a
// folder made on disk, and the same folder listed through the media file reader as on a stick, its
// batches taken on the consumer's side) put into MBFolderContents and sorted in the browser's order
// (arraySort), beside `ls -f | sort` and python's sorted(os.listdir()) of the same folder in the same
// run; and the reader's details of 10,000 entries merged into them beside a std::unordered_map join
// of the same records.
#include "app/mediabrowser/MBFolderContents.h"
#include "bench/ReaderBatches.h"
#include "ivra/CoreAnyFileInfo.h"

#include <benchmark/benchmark.h>

#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

const int kFiles = 10000;

// The folder of 10,000 files, made once: music, pictures and films under mixed-case names.
const std::string& folder() {
    static std::string made = [] {
        char path[] = "/tmp/quolt-bench-media-browser-XXXXXX";
        if (mkdtemp(path) == nullptr) return std::string();
        static const char* const kinds[] = {".mp3", ".jpg", ".mkv", ".avi", ".srt"};
        for (int i = 0; i < kFiles; ++i) {
            std::string name = std::string(path) + "/" + (i % 3 == 0 ? "Track " : "photo_") + std::to_string((i * 7919) % 100000) + kinds[i % 5];
            if (FILE* f = std::fopen(name.c_str(), "w")) std::fclose(f);
        }
        // The folder goes when the program ends.
        static std::string removed = path;
        std::atexit([] { std::system(("rm -rf '" + removed + "'").c_str()); });
        return std::string(path);
    }();
    return made;
}

std::vector<std::string> names() {
    std::vector<std::string> out;
    DIR* d = opendir(folder().c_str());
    if (d == nullptr) return out;
    while (dirent* e = readdir(d))
        if (e->d_name[0] != '.') out.push_back(e->d_name);
    closedir(d);
    return out;
}

MediaFileTypes kindOf(const std::string& name) {
    std::string ext = name.substr(name.rfind('.') + 1);
    if (ext == "mp3") return MB_AUDIO;
    if (ext == "jpg") return MB_PICTURE;
    if (ext == "srt") return MB_SUBTITLE;
    return MB_VIDEO;
}

void BM_ListAndSortInMBFolderContents(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::string> listed = names();
        MBFolderContents contents;
        contents.addEntry(MBFolderContentsEntry(UString("../"), MB_PARENT_FOLDER, IVRAFilePath()));
        for (const std::string& n : listed) contents.addEntry(MBFolderContentsEntry(UString(n.c_str()), kindOf(n), IVRAFilePath("1,a:/x")));
        contents.sortList();
        benchmark::DoNotOptimize(contents.size());
    }
}
BENCHMARK(BM_ListAndSortInMBFolderContents)->Unit(benchmark::kMillisecond);

MediaFileTypes kindOf(MediaFileType kind) {
    switch (kind) {
    case MEDIA_FILE_PICTURE: return MB_PICTURE;
    case MEDIA_FILE_AUDIO: return MB_AUDIO;
    case MEDIA_FILE_VIDEO: return MB_VIDEO;
    case MEDIA_FILE_FOLDER: return MB_FOLDER;
    case MEDIA_FILE_SUBTITLE: return MB_SUBTITLE;
    default: return MB_NOT_SUPPORTED;
    }
}

void BM_ReaderListingIntoMBFolderContents(benchmark::State& state) {
    // The reader's wait on its queue before each entry (30 ms) is left out: it is not work.
    ReaderBatches batches;
    if (!batches.start()) return state.SkipWithError("no reader thread");
    std::string top = folder();
    for (auto _ : state) {
        MBFolderContents contents;
        contents.addEntry(MBFolderContentsEntry(UString("../"), MB_PARENT_FOLDER, IVRAFilePath()));
        // Each batch's entries added on the reader's event, as the browser takes them.
        batches.take = [&contents](CoreDirectoryListEntry* entries, int count) {
            for (int i = 0; i < count; ++i) contents.addEntry(MBFolderContentsEntry(entries[i].name, kindOf(entries[i].kind), IVRAFilePath("1,a:/x")));
        };
        if (!batches.reader.startQuery(UString("stick"), top.c_str(), false, MEDIA_FILE_ALL, nullptr, 1, nullptr)) return state.SkipWithError("no query");
        batches.wait();
        batches.take = nullptr;
        contents.sortList();
        if (contents.size() != kFiles + 1) return state.SkipWithError("not every file listed");
        benchmark::DoNotOptimize(contents.size());
    }
    // Its wait on its queue before each entry (30 ms, set to 0 here) and its pause of 5 ms before
    // handing on each batch of 10 (in the time) are counted apart.
    state.counters["entry_wait_s"] = kFiles * 0.030;
    state.counters["batch_pause_s"] = kFiles / 10 * 0.005;
    state.SetLabel("10,000 files through the media file reader, its batches into MBFolderContents, sorted");
}
BENCHMARK(BM_ReaderListingIntoMBFolderContents)->Unit(benchmark::kMillisecond);

void runShell(benchmark::State& state, const std::string& command) {
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("the command failed");
    }
}

void BM_LsAndSort(benchmark::State& state) { runShell(state, "ls -f '" + folder() + "' | LC_ALL=C sort > /dev/null"); }
BENCHMARK(BM_LsAndSort)->Unit(benchmark::kMillisecond);

void BM_PythonSortedListdir(benchmark::State& state) {
    runShell(state, "/usr/bin/python3 -c \"import os; sorted(os.listdir('" + folder() + "'))\"");
}
BENCHMARK(BM_PythonSortedListdir)->Unit(benchmark::kMillisecond);

// The reader's records, one per file, with music tags.
struct Records {
    std::vector<std::string> names;
    std::vector<CoreAudioFileInfo*> tags;
    Records() {
        names = ::names();
        for (const std::string& n : names) tags.push_back(new CoreAudioFileInfo(UString(("Title " + n).c_str()), UString("Artist"), UString("Album"), UString("Genre"), 180));
    }
    ~Records() {
        for (CoreAudioFileInfo* t : tags) delete t;
    }
};

void BM_MergeDetailsIntoMBFolderContents(benchmark::State& state) {
    Records records;
    for (auto _ : state) {
        state.PauseTiming();
        MBFolderContents contents;
        for (const std::string& n : records.names) contents.addEntry(MBFolderContentsEntry(UString(n.c_str()), MB_AUDIO, IVRAFilePath("1,a:/x")));
        contents.sortList();
        state.ResumeTiming();
        for (size_t i = 0; i < records.names.size(); ++i) {
            DirectoryListEntry record;
            record.name = UString(records.names[i].c_str());
            record.kind = MEDIA_FILE_AUDIO;
            record.fileInfo = records.tags[i];
            contents.setDirectoryListEntry(record);
        }
        benchmark::DoNotOptimize(contents.size());
    }
}
BENCHMARK(BM_MergeDetailsIntoMBFolderContents)->Unit(benchmark::kMillisecond);

void BM_UnorderedMapJoin(benchmark::State& state) {
    Records records;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::pair<std::string, std::string>> entries;
        for (const std::string& n : records.names) entries.push_back({n, std::string()});
        state.ResumeTiming();
        std::unordered_map<std::string, size_t> byName;
        byName.reserve(entries.size());
        for (size_t i = 0; i < entries.size(); ++i) byName.emplace(entries[i].first, i);
        for (size_t i = 0; i < records.names.size(); ++i) {
            auto found = byName.find(records.names[i]);
            if (found != byName.end()) entries[found->second].second = records.tags[i]->title().charArray();
        }
        benchmark::DoNotOptimize(entries.data());
    }
}
BENCHMARK(BM_UnorderedMapJoin)->Unit(benchmark::kMillisecond);

}  // namespace

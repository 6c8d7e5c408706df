// The media browser's folder contents: a 10,000-file folder's entries (its names read from a
// folder made on disk) put into MBFolderContents and sorted in the browser's order (arraySort),
// beside `ls -f | sort` and python's sorted(os.listdir()) of the same folder in the same run; and
// the reader's details of 10,000 entries merged into them beside a std::unordered_map join of the
// same records.
#include "app/mediabrowser/MBFolderContents.h"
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

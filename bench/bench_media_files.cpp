// The media files' readers, each beside its peer in the same run: ID3 reading of 500 tagged MP3s
// beside mutagen over the same files (one python3 process); a 12-megapixel JPEG decoded and fitted
// to 1280 x 720 beside djpeg -scale 1/8; a listing of 1,000 files through the media file reader
// (without its 30 ms wait per entry, which is counted separately) beside find.
#include "bench/ReaderBatches.h"
#include "media/CoreFileTypeHelper.h"
#include "media/JPEGWrapper.h"
#include "media/MediaFileReader.h"
#include "media/MplibWrapper.h"
#include "porting/system/zaz_filesystem.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string folder() {
    // The process number keeps two runs at the same time from writing into each other's files.
    static std::string f = "/tmp/quolt-bench-media-" + std::to_string(getpid());
    return f;
}

// Runs a Python script that makes one set of files, with the folder as its argument, and remembers
// the set by name. A benchmark function can be entered several times while the library settles the
// iteration count, and later calls then return at once. A failed script is not remembered, so the
// next call tries again.
bool made(const char* what, const std::string& script) {
    static std::string done;
    // This is a substring search over all names joined together, so no set's name may occur inside
    // another's or across a join, as in "mp3jpegtree".
    if (done.find(what) != std::string::npos) return true;
    std::string path = folder() + "/make.py";
    std::system(("mkdir -p '" + folder() + "'").c_str());
    // The temporary stream is closed at the end of this statement, so the whole script is on disk
    // before Python starts.
    std::ofstream(path) << script;
    if (std::system(("/usr/bin/python3 '" + path + "' '" + folder() + "' >/dev/null 2>&1").c_str()) != 0) return false;
    done += what;
    return true;
}

bool mp3s() {
    // Each file has 200 copies of a 417-byte frame. The text frames ask for different encodings
    // (UTF-16 titles, UTF-8 artists, Latin-1 albums), and v1=2 adds an ID3v1 tag.
    return made("mp3", R"PY(import sys, os
from mutagen.id3 import ID3, TIT2, TPE1, TALB, TCON
d = sys.argv[1] + "/mp3"
os.makedirs(d, exist_ok=True)
frame = bytes([0xFF, 0xFB, 0x90, 0x00]) + bytes(413)
for i in range(500):
    p = "%s/%03d.mp3" % (d, i)
    open(p, "wb").write(frame * 200)
    t = ID3()
    t.add(TIT2(encoding=1, text="Title %d" % i)); t.add(TPE1(encoding=3, text="Artist %d" % i))
    t.add(TALB(encoding=0, text="Album")); t.add(TCON(encoding=0, text="(17)"))
    t.save(p, v1=2, v2_version=3)
)PY");
}

bool largeJpeg() {
    return made("jpeg", R"PY(import sys
from PIL import Image
Image.radial_gradient("L").resize((4000, 3000)).convert("RGB").save(sys.argv[1] + "/large.jpg", quality=85)
)PY");
}

bool thousandFiles() {
    // Dividing by 50 puts 50 files in each of 20 folders; file 999 lands in folder 19.
    return made("tree", R"PY(import sys, os
for i in range(1000):
    d = "%s/tree/folder %02d" % (sys.argv[1], i // 50)
    os.makedirs(d, exist_ok=True)
    open("%s/picture %04d.jpg" % (d, i), "wb").write(b"x")
)PY");
}

void Id3Tags(benchmark::State& state) {
    if (!mp3s()) return state.SkipWithError("the MP3s cannot be made (mutagen missing?)");
    zaz_fs_set_initialised(true);
    std::vector<std::string> paths;
    for (int i = 0; i < 500; ++i) {
        char name[16];
        // The pattern must match the script's own: file 7 is "/007.mp3" in both.
        std::snprintf(name, sizeof name, "/%03d.mp3", i);
        paths.push_back(folder() + "/mp3" + name);
    }
    MplibWrapper wrapper;
    for (auto _ : state) {
        for (const std::string& path : paths) {
            wrapper.setAudioFile(path.c_str());
            // The four texts are arrays the caller owns, so they are freed here, within the
            // measured time.
            for (char* text : {wrapper.title(1), wrapper.artist(1), wrapper.album(1), wrapper.genre(1)}) delete[] text;
            benchmark::DoNotOptimize(wrapper.duration());
        }
        wrapper.setAudioFile(nullptr);
    }
    state.SetLabel("500 MP3s: titles, artists, albums, genres and durations");
}

void Id3TagsMutagen(benchmark::State& state) {
    if (!mp3s()) return state.SkipWithError("the MP3s cannot be made (mutagen missing?)");
    // The line breaks are real ones, since Python does not accept a for statement after a
    // semicolon. The Python strings use single quotes because the shell argument is in double
    // quotes.
    std::string command = "/usr/bin/python3 -c \"import glob; from mutagen.mp3 import MP3\nfor p in sorted(glob.glob('" + folder() +
                          "/mp3/*.mp3')):\n m = MP3(p); [m.tags.get(k) for k in ('TIT2', 'TPE1', 'TALB', 'TCON')]; m.info.length\"";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) return state.SkipWithError("mutagen failed");
    }
    state.SetLabel("the same with python3 and mutagen (one process, start-up included)");
}

void JpegDecodeAndFit(benchmark::State& state) {
    if (!largeJpeg()) return state.SkipWithError("the picture cannot be made (PIL missing?)");
    zaz_fs_set_initialised(true);
    std::vector<uint32_t> buffers[4];
    // Each buffer has 1280 * 720 four-byte pixels, which is the 3,686,400 bytes passed as the size
    // below.
    for (auto& b : buffers) b.assign(1280 * 720, 0);
    std::string path = folder() + "/large.jpg";
    JPEGWrapper jpeg;
    for (auto _ : state) {
        if (jpeg.readAndDecode(path.c_str(), buffers[0].data(), buffers[1].data(), buffers[2].data(), buffers[3].data(), 1280 * 720 * 4,
                               USize(1280, 720)) != 0)
            return state.SkipWithError("decode failed");
        // An eighth of 4000 x 3000 is 500 x 375, so the fit enlarges. The height is the limit: 720
        // * 4 / 3 gives a width of 960.
        jpeg.resizeToFit(1280, 720, Ratio(1, 1), false, true);
    }
    state.SetLabel("4000x3000 at 1/8, fitted to 960x720");
}

void JpegDjpeg(benchmark::State& state) {
    if (!largeJpeg()) return state.SkipWithError("the picture cannot be made (PIL missing?)");
    // djpeg only decodes and throws the result away, so its time has no fitting in it.
    std::string command = "djpeg -scale 1/8 -dct fast -nosmooth -outfile /dev/null '" + folder() + "/large.jpg'";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) return state.SkipWithError("djpeg failed");
    }
    state.SetLabel("djpeg -scale 1/8 (process start-up included)");
}

void Listing(benchmark::State& state) {
    if (!thousandFiles()) return state.SkipWithError("the files cannot be made");
    ReaderBatches done;
    if (!done.start()) return state.SkipWithError("no reader thread");
    int entries = 0;
    // Set before the query starts, because batches are handed over while it runs; the sum is
    // cleared for each iteration.
    done.take = [&entries](CoreDirectoryListEntry*, int count) { entries += count; };
    std::string top = folder() + "/tree";
    for (auto _ : state) {
        entries = 0;
        done.reader.startQuery("tree", top.c_str(), true, MEDIA_FILE_ALL, nullptr, 1, nullptr);
        // The count may be read, and the next query started, only after this wait.
        done.wait();
        // Only files may count: if the 20 folders were entries too, the sum would be 1,020 and the
        // run would stop.
        if (entries != 1000) return state.SkipWithError("not all files listed");
    }
    // The reader waits up to 30 ms on its queue before each entry: 30 s for 1,000 entries.
    state.counters["entry_wait_s"] = 1000 * 0.030;
    state.SetLabel("1,000 files in 20 folders, batches of 10 (entry wait not included)");
}

void ListingFind(benchmark::State& state) {
    if (!thousandFiles()) return state.SkipWithError("the files cannot be made");
    // The pattern matches all 1,000 names, so find walks the same tree and prints as many entries
    // as the reader must deliver.
    std::string command = "find '" + folder() + "/tree' -iname '*.jpg' > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) return state.SkipWithError("find failed");
    }
    state.SetLabel("find (process start-up included)");
}

// Each reader is registered directly before its peer, so their figures stand next to each other in
// the output.
BENCHMARK(Id3Tags)->Unit(benchmark::kMillisecond);
BENCHMARK(Id3TagsMutagen)->Unit(benchmark::kMillisecond);
BENCHMARK(JpegDecodeAndFit)->Unit(benchmark::kMillisecond);
BENCHMARK(JpegDjpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(Listing)->Unit(benchmark::kMillisecond);
BENCHMARK(ListingFind)->Unit(benchmark::kMillisecond);

}  // namespace

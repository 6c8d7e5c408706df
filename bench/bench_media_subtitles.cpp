// External subtitle files: the SRT parser reading every entry of a 10,000-cue file made here (the
// way a data path reads one beside a film, into its packet arena), beside ffmpeg's SubRip demuxer
// and decoder on the same file (`ffmpeg -i x.srt -map 0 -c:s srt -f null -`: the null muxer takes a
// subtitle stream only when one is mapped; one run per iteration, its process
// start included).
#include "media/framework/AnySource.h"
#include "media/framework/DataPathParseParams.h"
#include "media/framework/SrtParser.h"
#include "media/framework/TempAllocator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

std::string makeCues() {
    std::string text;
    // The longest entry, that of cue 10000, takes 91 characters, so 160 holds every entry with its
    // terminating null and snprintf never cuts one short.
    char entry[160];
    for (int i = 0; i < 10000; ++i) {
        // Cues start 1500 ms apart and last 1200 ms, which leaves 300 ms between them, so none
        // overlap. The last one (i = 9999) starts at 14999500 ms, written 04:09:59,500, and ends
        // at 04:10:00,700.
        unsigned start = 1000u + unsigned(i) * 1500u;
        unsigned end = start + 1200u;
        std::snprintf(entry, sizeof entry, "%d\n%02u:%02u:%02u,%03u --> %02u:%02u:%02u,%03u\nCue number %d, <i>in italics</i>\nand a second line\n\n", i + 1,
                      start / 3600000, start / 60000 % 60, start / 1000 % 60, start % 1000, end / 3600000, end / 60000 % 60, end / 1000 % 60,
                      end % 1000, i + 1);
        text += entry;
    }
    return text;
}

const std::string& cues() {
    static const std::string text = makeCues();
    return text;
}

// Writes the cue text to disk on the first call and returns the same path afterwards. The path
// stays empty when no folder can be made, and the next call then tries again.
const std::string& cueFile() {
    static std::string path;
    if (path.empty()) {
        char folder[] = "/tmp/bench-subtitles-XXXXXX";
        if (mkdtemp(folder) == nullptr) return path;
        path = std::string(folder) + "/x.srt";
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(cues().data(), 1, cues().size(), f);
        std::fclose(f);
        // Static, so that the captureless lambda atexit requires can name it. It is constructed
        // before the handler is registered, so it still exists when the handler runs.
        static std::string made = folder;
        std::atexit([] { std::system(("rm -rf '" + made + "'").c_str()); });
    }
    return path;
}

// Serves the cue text from memory, which keeps disk access out of the parser's time. It holds only
// a reference, so the string must outlive it.
class MemoryFile : public Media::AnySource {
public:
    explicit MemoryFile(const std::string& bytes) : m_bytes(bytes) {}
    bool canRead(const char*) override { return true; }
    AnySource* clone(const char*) override { return nullptr; }
    uint32_t read(uint8_t* buffer, uint32_t length) override {
        // m_at never passes the end, because seek clamps it, so the subtraction cannot wrap. At
        // the end n is 0 and the caller gets 0 bytes.
        size_t n = std::min<size_t>(length, m_bytes.size() - m_at);
        std::memcpy(buffer, m_bytes.data() + m_at, n);
        m_at += n;
        return uint32_t(n);
    }
    bool tell(uint32_t& high, uint32_t& low) override {
        high = 0;
        low = uint32_t(m_at);
        return true;
    }
    // Takes low as an offset from the start, whatever the other two arguments say. An offset past
    // the end lands on the end and still reports success.
    bool seek(uint32_t, uint32_t low, int) override {
        m_at = std::min<size_t>(low, m_bytes.size());
        return true;
    }
    bool size(uint32_t& high, uint32_t& low) override {
        high = 0;
        low = uint32_t(m_bytes.size());
        return true;
    }
    const char* mimeType() override { return "srt"; }
    const char* filespec() override { return "0,a:/x.srt"; }
    bool isStreamed() override { return false; }
    bool isCached() override { return false; }
    bool getCachedRange(CachedRange&) override { return false; }
    Media::AnyParser* embeddedParser() override { return nullptr; }
    int getSourceType() override { return 0; }

private:
    const std::string& m_bytes;
    size_t m_at = 0;
};

void BM_SrtParser10000Cues(benchmark::State& state) {
    Media::SrtParser prototype;
    Media::DataPathParseParams params;
    params.initialise();
    params.setIndexForType(Media::STREAM_SUBTITLE, 0);
    Media::TempAllocator arena;
    arena.init(prototype.packetBufferSize());
    size_t entries = 0;
    for (auto _ : state) {
        // A new source for each pass starts at offset 0. Declared before the parser, it also
        // outlives it.
        MemoryFile file(cues());
        Media::AnyParser* parser = prototype.clone(&file);
        // Restarted for each pass, so the check after the loop sees the last pass's count, not a
        // sum.
        entries = 0;
        while (Media::AnyRawPacket* packet = parser->readPacket(&params, &arena)) {
            ++entries;
            Media::deleteRawPacket(packet);
        }
        delete parser;
    }
    if (entries != 10000) state.SkipWithError("not every cue was read");
    state.counters["cues"] = double(entries);
}
BENCHMARK(BM_SrtParser10000Cues)->Unit(benchmark::kMillisecond);

void BM_FfmpegSrt10000Cues(benchmark::State& state) {
    if (std::system("ffmpeg -version >/dev/null 2>&1") != 0) {
        state.SkipWithError("ffmpeg is not installed");
        return;
    }
    // Built before the timed loop, so writing the file is not measured.
    std::string command = "ffmpeg -v error -nostdin -i '" + cueFile() + "' -map 0 -c:s srt -f null - >/dev/null 2>&1";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("ffmpeg failed");
    }
}
BENCHMARK(BM_FfmpegSrt10000Cues)->Unit(benchmark::kMillisecond);

}  // namespace

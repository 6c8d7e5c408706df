// Shared pieces of the framework tests: a source over bytes in memory (optionally streamed), and
// a recorder of what the engine tells the porting layer (events and subtitles, with the time they
// arrived).
#ifndef TESTS_MEDIA_FRAMEWORK_FRAMEWORKTESTSUPPORT_H
#define TESTS_MEDIA_FRAMEWORK_FRAMEWORKTESTSUPPORT_H

#include "media/framework/AnySource.h"
#include "porting/media/zaz_media_player.h"
#include "utilities/os/zidad_os.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace frameworktest {

// Feeds an engine from bytes held in memory and records what it reports back, with helpers that
// run commands and read or write files for comparison. A source is a cursor over its own copy of
// the bytes, moved by reads and seeks. The recorder's static callbacks turn the caller pointer
// back into the recorder and append each arrival to one list under a mutex. A test calls start()
// first, then hands over the recorder with the callbacks, and its queries work on copies of that
// list.
class MemorySource : public Media::AnySource {
public:
    explicit MemorySource(std::string bytes, bool streamed = false, std::string spec = "0,a:/memory.srt")
        : m_bytes(std::move(bytes)), m_streamed(streamed), m_spec(std::move(spec)) {}
    bool canRead(const char*) override { return true; }
    // Ignores the spec it is given: the clone has its own copy of the bytes and keeps this
    // source's spec, but reads from offset 0 wherever this one stands.
    AnySource* clone(const char*) override { return new MemorySource(m_bytes, m_streamed, m_spec); }
    uint32_t read(uint8_t* buffer, uint32_t length) override {
        // The subtraction cannot wrap, because seek() refuses offsets past the end. At the end n
        // is 0, which is how a reader learns that there is no more.
        uint32_t n = static_cast<uint32_t>(std::min<size_t>(length, m_bytes.size() - m_at));
        std::memcpy(buffer, m_bytes.data() + m_at, n);
        m_at += n;
        return n;
    }
    bool tell(uint32_t& high, uint32_t& low) override {
        high = 0;
        low = static_cast<uint32_t>(m_at);
        return true;
    }
    bool seek(uint32_t, uint32_t low, int mode) override {
        // The offset is unsigned and added to the base. With 64 bytes and the cursor at 10, a
        // relative seek of 54 lands on 64 and succeeds, while 55 fails and leaves the cursor at
        // 10.
        size_t base = mode == FROM_START ? 0 : mode == FROM_END ? m_bytes.size() : m_at;
        if (base + low > m_bytes.size()) return false;
        m_at = base + low;
        return true;
    }
    bool size(uint32_t& high, uint32_t& low) override {
        high = 0;
        low = static_cast<uint32_t>(m_bytes.size());
        return true;
    }
    const char* mimeType() override { return "srt"; }
    const char* filespec() override { return m_spec.c_str(); }
    bool isStreamed() override { return m_streamed; }
    bool isCached() override { return false; }
    bool getCachedRange(CachedRange&) override { return false; }
    Media::AnyParser* embeddedParser() override { return nullptr; }
    int getSourceType() override { return 0; }

private:
    std::string m_bytes;
    size_t m_at = 0;
    bool m_streamed;
    std::string m_spec;
};

struct Heard {
    enum Kind { EVENT, SUBTITLE };
    Kind kind;
    // Holds -1 for a subtitle, which has no event; an event in turn has empty text and a duration
    // of 0.
    int event;
    int streamType;
    std::string text;
    uint32_t duration;
    uint32_t at;         // ms since the recorder's start
    // Stays 0 when the recorder has no referenceTime function.
    uint32_t reference;  // the engine's reference time when it arrived
};

class EngineRecorder {
public:
    // The engine whose reference time each arrival notes.
    std::function<uint32_t()> referenceTime;
    void start() {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_heard.clear();
        m_origin = ZIDAD_Time();
    }
    // Returns a copy, so callers can loop over it without the lock while callbacks go on adding
    // entries.
    std::vector<Heard> heard() {
        std::lock_guard<std::mutex> hold(m_mutex);
        return m_heard;
    }
    std::vector<Heard> subtitles(bool withBlanks = false) {
        std::vector<Heard> out;
        for (const Heard& h : heard()) {
            // A text of exactly one space counts as a blank and is dropped unless asked for.
            if (h.kind == Heard::SUBTITLE && (withBlanks || h.text != " ")) out.push_back(h);
        }
        return out;
    }
    std::vector<Heard> events() {
        std::vector<Heard> out;
        for (const Heard& h : heard()) {
            if (h.kind == Heard::EVENT) out.push_back(h);
        }
        return out;
    }
    // Both event and stream type must match. Once true it remains so until start() clears the
    // list, which makes it suitable for polling.
    bool heardEvent(int event, int type) {
        for (const Heard& h : events()) {
            if (h.event == event && h.streamType == type) return true;
        }
        return false;
    }
    static void onEvent(ZAZ_MediaPlayerPlaybackEvent event, ZAZ_MediaPlayerStreamType type, void* caller, void*) {
        static_cast<EngineRecorder*>(caller)->note({Heard::EVENT, event, type, "", 0, 0, 0});
    }
    static void onSubtitle(const char* text, uint32_t duration, void* caller) {
        static_cast<EngineRecorder*>(caller)->note({Heard::SUBTITLE, -1, 4, text, duration, 0, 0});
    }

private:
    void note(Heard h) {
        std::lock_guard<std::mutex> hold(m_mutex);
        h.at = ZIDAD_TimeSubtract(ZIDAD_Time(), m_origin);
        // Runs with the mutex held, so the function must not call back into this recorder: the
        // mutex is not recursive and the thread would block on itself.
        if (referenceTime) h.reference = referenceTime();
        m_heard.push_back(h);
    }
    std::mutex m_mutex;
    std::vector<Heard> m_heard;
    uint32_t m_origin = 0;
};

// The output of a command (peers: ffprobe, ffmpeg), or "" when it cannot run.
inline std::string commandOutput(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
    return out;
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

inline std::string readFile(const std::string& path) {
    std::string out;
    FILE* f = std::fopen(path.c_str(), "rb");
    // A file that cannot be opened gives the same empty string as an empty file.
    if (f == nullptr) return out;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
    std::fclose(f);
    return out;
}

// Cues as ffprobe reads them from a subtitle file: (start ms, duration ms) per packet.
inline std::vector<std::pair<uint32_t, uint32_t>> probeCues(const std::string& path, const std::string& format = "") {
    std::string command = "ffprobe -v error " + (format.empty() ? std::string() : "-f " + format + " ") + "-i '" + path +
                          "' -show_entries packet=pts_time,duration_time -of csv=p=0 2>/dev/null";
    std::vector<std::pair<uint32_t, uint32_t>> cues;
    std::string out = commandOutput(command);
    size_t at = 0;
    while (at < out.size()) {
        size_t end = out.find('\n', at);
        // A last line without a newline still counts; at then passes the end and the loop stops.
        if (end == std::string::npos) end = out.size();
        std::string line = out.substr(at, end - at);
        at = end + 1;
        double pts = 0;
        double duration = 0;
        // Lines that do not start with two numbers are skipped, so a packet without a known time
        // or duration yields no cue.
        if (std::sscanf(line.c_str(), "%lf,%lf", &pts, &duration) == 2) {
            // Adding 0.5 before the cast rounds to the nearest millisecond: 1.001 s times 1000 may
            // fall just under 1001 and would otherwise be cut to 1000.
            cues.push_back({static_cast<uint32_t>(pts * 1000 + 0.5), static_cast<uint32_t>(duration * 1000 + 0.5)});
        }
    }
    return cues;
}

}  // namespace frameworktest

#endif

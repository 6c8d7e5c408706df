// The media test streams made by tools/make-media-test-streams.sh in the build tree (once for all
// test processes), what ffprobe read in each, and small helpers to read transport streams.
#ifndef TESTS_SUPPORT_MEDIASTREAMS_H
#define TESTS_SUPPORT_MEDIASTREAMS_H

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace mediatest {

typedef std::vector<uint8_t> Bytes;

inline std::string sourceDir() { return std::string(QUOLT_FIXTURES_DIR) + "/../.."; }

// The folder that a stream-making script of tools/ fills in the build tree, made on first use;
// empty when it cannot be made. The script's further arguments, when given, follow the folder.
inline std::string madeFolder(const std::string& script, const std::string& name, const std::string& arguments = "") {
    static std::map<std::string, std::string> made;
    std::string& folder = made[name];
    if (!folder.empty()) return folder;
    std::string wanted = std::string(QUOLT_BINARY_DIR) + "/" + name;
    std::string command = sourceDir() + "/tools/" + script + " '" + wanted + "'" + (arguments.empty() ? "" : " " + arguments);
    if (std::system(command.c_str()) == 0) folder = wanted;
    return folder;
}

// The media test streams (tools/make-media-test-streams.sh).
inline std::string streamsFolder() { return madeFolder("make-media-test-streams.sh", "media-streams"); }
// The audio test streams (tools/make-audio-test-streams.sh).
inline std::string audioStreamsFolder() { return madeFolder("make-audio-test-streams.sh", "audio-streams"); }
// The picture and sound test streams: a colour a second and a 1 kHz tone (tools/make-av-test-streams.sh).
inline std::string avStreamsFolder() { return madeFolder("make-av-test-streams.sh", "av-streams"); }
// The SD 4:3 stream of those a minute long (mpeg2-sd-4x3-mp2.ts and colours.txt only).
inline std::string longAvStreamsFolder() { return madeFolder("make-av-test-streams.sh", "av-streams-60", "60 sd-4x3"); }

inline std::string streamPath(const std::string& name) { return streamsFolder() + "/" + name; }

// The whole file (empty when it cannot be read), in one read: the test code is built without
// optimisation, where a byte-by-byte copy of a minute of video takes seconds under the sanitizers.
inline Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return Bytes();
    const std::streamoff size = in.tellg();
    if (size <= 0) return Bytes();
    Bytes bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return Bytes();
    return bytes;
}

// The name=value lines a command prints (quotes around a value taken off), by name.
inline std::map<std::string, std::string> keyValues(const std::string& command) {
    std::map<std::string, std::string> values;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return values;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string text(line);
        size_t eq = text.find('=');
        if (eq == std::string::npos) continue;
        std::string value = text.substr(eq + 1);
        while (!value.empty() && (value.back() == '\n' || value.back() == '\r' || value.back() == '"')) value.pop_back();
        if (!value.empty() && value.front() == '"') value.erase(0, 1);
        values[text.substr(0, eq)] = value;
    }
    pclose(pipe);
    return values;
}

// The seconds of pictures in a transport stream file, counted as its first video stream's
// frames at that stream's frame rate; -1 when ffprobe finds none. Unlike ffprobe's format
// duration it holds across time stamps that jump back, as they do where a looped broadcast
// starts again within a recording.
inline double videoSecondsByFrames(const std::string& file) {
    std::map<std::string, std::string> v = keyValues("ffprobe -v error -select_streams v:0 -count_packets -show_entries "
                                                     "stream=nb_read_packets,r_frame_rate -of flat=s=_ '" + file + "'");
    const std::string& packets = v["streams_stream_0_nb_read_packets"];
    const std::string& rate = v["streams_stream_0_r_frame_rate"];
    size_t slash = rate.find('/');
    if (packets.empty() || slash == std::string::npos) return -1;
    double numerator = std::atof(rate.c_str()), denominator = std::atof(rate.c_str() + slash + 1);
    if (numerator <= 0 || denominator <= 0) return -1;
    return std::atof(packets.c_str()) * denominator / numerator;
}

// What ffprobe read in a file: streams_stream_<n>_<key>=<value> lines.
class Probe {
public:
    explicit Probe(const std::string& file) {
        std::ifstream in(file + ".probe");
        std::string line;
        while (std::getline(in, line)) {
            size_t eq = line.find('=');
            if (eq == std::string::npos) continue;
            std::string value = line.substr(eq + 1);
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
            m_values[line.substr(0, eq)] = value;
        }
    }
    bool loaded() const { return !m_values.empty(); }
    // format_<key>.
    std::string format(const std::string& key) const {
        auto it = m_values.find("format_" + key);
        return it == m_values.end() ? std::string() : it->second;
    }
    std::string text(unsigned stream, const std::string& key) const {
        auto it = m_values.find("streams_stream_" + std::to_string(stream) + "_" + key);
        return it == m_values.end() ? std::string() : it->second;
    }
    long number(unsigned stream, const std::string& key) const { return std::strtol(text(stream, key).c_str(), nullptr, 0); }
    // "a:b" or "a/b" as a pair of numbers.
    void ratio(unsigned stream, const std::string& key, long* a, long* b) const {
        std::string t = text(stream, key);
        size_t sep = t.find_first_of(":/");
        *a = std::strtol(t.c_str(), nullptr, 10);
        *b = sep == std::string::npos ? 0 : std::strtol(t.c_str() + sep + 1, nullptr, 10);
    }
    // The stream of a codec type ("video", "audio"), -1 when none.
    int streamOf(const std::string& type) const {
        for (unsigned i = 0; i < 8; ++i) {
            if (text(i, "codec_type") == type) return static_cast<int>(i);
        }
        return -1;
    }

private:
    std::map<std::string, std::string> m_values;
};

// The whole 188-byte packets of a transport stream file.
inline Bytes packetsOf(const Bytes& file) {
    size_t start = 0;
    while (start < file.size() && file[start] != 0x47) ++start;
    size_t count = (file.size() - start) / 188;
    return Bytes(file.begin() + static_cast<std::ptrdiff_t>(start), file.begin() + static_cast<std::ptrdiff_t>(start + count * 188));
}

inline unsigned pidOf(const uint8_t* packet) { return ((packet[1] & 0x1Fu) << 8) | packet[2]; }

}  // namespace mediatest

#endif

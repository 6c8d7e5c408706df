#include "tests/fuzz/FuzzTargets.h"

#include "platform/frontends/Headend.h"

#include <cstdio>
#include <sstream>
#include <string>

namespace {

// The folder holding the one stream the headends may name, "a.ts" (a few null packets).
std::string streamFolder() {
    static const std::string folder = [] {
        std::string path = std::string(fuzzRootFolder()) + "/a.ts";
        FILE* file = fopen(path.c_str(), "wb");
        if (file != nullptr) {
            unsigned char packet[188];
            for (unsigned char& byte : packet) byte = 0xFF;
            packet[0] = 0x47;
            packet[1] = 0x1F;
            packet[2] = 0xFF;
            packet[3] = 0x10;
            for (int i = 0; i < 16; ++i) fwrite(packet, 1, sizeof packet, file);
            fclose(file);
        }
        return std::string(fuzzRootFolder());
    }();
    return folder;
}

// Every "file=" names "a.ts": the parser is what is fuzzed, not which files of the machine it
// can be made to read.
std::string withOurStream(const std::string& text) {
    std::string out;
    size_t at = 0;
    for (size_t found = text.find("file=", at); found != std::string::npos; found = text.find("file=", at)) {
        out.append(text, at, found - at);
        out += "file=a.ts";
        at = found + 5;
        while (at < text.size() && text[at] != ' ' && text[at] != '\t' && text[at] != '\n' && text[at] != '#') ++at;
    }
    out.append(text, at, std::string::npos);
    return out;
}

}  // namespace

unsigned fuzzHeadend(const uint8_t* data, size_t size) {
    std::istringstream text(withOurStream(std::string(reinterpret_cast<const char*>(data), size)));
    Headend headend;
    std::string error;
    unsigned h = headend.parse(text, streamFolder(), "fuzz", &error) ? 1u : 0u;
    h += static_cast<unsigned>(error.size()) + static_cast<unsigned>(headend.lockDelayMs());
    for (const auto& multiplex : headend.multiplexes()) {
        h = h * 31u + multiplex->frequencyKHz + static_cast<unsigned>(multiplex->plpIds.size());
        h += headend.findSignal(multiplex->frequencyKHz) != nullptr ? 1u : 0u;
    }
    return h;
}

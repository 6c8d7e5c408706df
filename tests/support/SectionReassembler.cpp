/*
 * Turns a fixture file into sections in one of two ways, picked by the end of its name: cutting at
 * each section's own length, or feeding packets to the reassembler. An unreadable file gives no
 * bytes and so no sections.
 */
#include "tests/support/SectionReassembler.h"

#include <cstdio>

namespace testsupport {

std::vector<unsigned char> readFile(const std::string& path) {
    std::vector<unsigned char> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return bytes;
    unsigned char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    return bytes;
}

std::vector<TsSection> reassembleSections(const std::vector<unsigned char>& ts, const std::set<unsigned>& pids) {
    std::vector<TsSection> out;
    SectionReassembler reassembler(pids);
    // Packets are taken in fixed steps from the first byte, and a shorter tail is ignored.
    for (size_t offset = 0; offset + 188 <= ts.size(); offset += 188) reassembler.feed(&ts[offset], out);
    return out;
}

std::vector<TsSection> splitSectionFile(const std::vector<unsigned char>& bytes) {
    std::vector<TsSection> out;
    size_t i = 0;
    while (i + 3 <= bytes.size()) {
        // Length bytes B0 0D give 13, so 16 with the three header bytes. The size is at least 3,
        // so the loop always moves on.
        size_t size = 3u + (((bytes[i + 1] & 0x0Fu) << 8) | bytes[i + 2]);
        if (i + size > bytes.size()) break;
        out.push_back(TsSection{0x1FFF, std::vector<unsigned char>(bytes.begin() + i, bytes.begin() + i + size)});
        i += size;
    }
    return out;
}

std::vector<TsSection> sectionsOfFixture(const std::string& path) {
    std::vector<unsigned char> bytes = readFile(path);
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".bin") == 0) return splitSectionFile(bytes);
    return reassembleSections(bytes);
}

}  // namespace testsupport

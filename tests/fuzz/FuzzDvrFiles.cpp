#include "tests/fuzz/FuzzTargets.h"

#include "platform/chip/NavigationIndex.h"
#include "porting/media/dorevo_info_file.h"

#include <cstdio>
#include <cstring>
#include <string>

// Input: a recording's ".ifo" record (its first DOREVO_INFO_BYTES bytes, zero-filled when
// shorter) and the whole input as its ".nav" navigation index file, read as a playback reads it.
unsigned fuzzDvrFiles(const uint8_t* data, size_t size) {
    uint8_t record[DOREVO_INFO_BYTES] = {};
    memcpy(record, data, size < sizeof record ? size : sizeof record);
    DorevoInfo info;
    unsigned h = dorevo_info_decode(record, &info) ? 1u : 0u;

    static const std::string path = std::string(fuzzRootFolder()) + "/fuzz.rec.nav";
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr) return h;
    fwrite(data, 1, size, file);
    fclose(file);
    NavigationIndex index(path);
    h = h * 31u + (index.valid() ? 1u : 0u);
    if (!index.valid()) return h;
    index.refresh();
    h = h * 31u + static_cast<unsigned>(index.header().chunkBytes) + static_cast<unsigned>(index.entries().size());
    // The look-ups a playback makes for its jumps and trick modes.
    for (uint32_t timeMs : {0u, 1000u, 60000u, 0xFFFFFFFFu}) {
        const NavigationEntry* entry = index.randomAccessAtOrBefore(timeMs, 0);
        if (entry != nullptr) h = h * 31u + entry->timeMs;
    }
    for (uint64_t offset : {uint64_t(0), uint64_t(188 * 100), ~uint64_t(0)}) {
        const NavigationEntry* after = index.randomAccessAfter(offset);
        const NavigationEntry* first = index.firstAtOrAfter(offset);
        if (after != nullptr) h = h * 31u + static_cast<unsigned>(after->offset);
        if (first != nullptr) h = h * 31u + static_cast<unsigned>(first->timestamp);
    }
    return h;
}

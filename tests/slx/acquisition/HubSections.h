// Synthetic multiplexes of the SI acquisition tests (PAT and PMTs written as sections into
// transport packets) and waiting for a condition; free of the test framework, so that
// benchmarks use them too.
#ifndef TESTS_SLX_HUBSECTIONS_H
#define TESTS_SLX_HUBSECTIONS_H

#include "tests/support/SectionBuilder.h"
#include "tests/support/TsPacketizer.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace hubtest {

typedef std::vector<uint8_t> Bytes;
using Clock = std::chrono::steady_clock;

// Waits up to timeoutMs for the condition; true when it held. The deadline only ends a hung test:
// a hub fed at the stream's own rate under a sanitizer on a loaded machine may need a minute for
// what takes a second on a quiet one.
inline bool waitFor(const std::function<bool()>& condition, unsigned timeoutMs = 60000) {
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

struct Programme {
    unsigned number;
    unsigned pmtPid;
    unsigned version;
    bool broadcast;  // false: listed in the PAT, but its PMT is never sent
};

inline Bytes patSection(unsigned tsid, unsigned version, const std::vector<Programme>& programmes) {
    std::vector<std::pair<unsigned, unsigned>> entries = {{0, 0x10}};
    for (const Programme& p : programmes) entries.push_back({p.number, p.pmtPid});
    testsection::Header h;
    h.tid = 0x00;
    h.tidxt = tsid;
    h.version = version;
    return testsection::make(h, testsection::patBody(entries));
}

// A PMT with a video and an audio stream; the audio stream carries a stream identifier
// descriptor whose component tag is the low byte of the programme number.
inline Bytes pmtSection(const Programme& p) {
    testsection::Header h;
    h.tid = 0x02;
    h.tidxt = p.number;
    h.version = p.version;
    std::vector<testsection::Stream> streams = {{0x02, p.pmtPid + 1, {}},
                                                {0x03, p.pmtPid + 2, {0x52, 0x01, static_cast<unsigned char>(p.number)}}};
    return testsection::make(h, testsection::pmtBody(p.pmtPid + 1, {}, streams));
}

// A multiplex of 16 repetitions of: the PAT, the PMT of each programme that is broadcast, and
// null packets; 16 so that the continuity counters run on when the file plays in a loop.
inline Bytes multiplex(unsigned tsid, unsigned patVersion, const std::vector<Programme>& programmes, unsigned nullsPerRound = 20) {
    testsupport::TsPacketizer patPackets(0);
    std::map<unsigned, testsupport::TsPacketizer> pmtPackets;
    Bytes out;
    Bytes pat = patSection(tsid, patVersion, programmes);
    for (unsigned round = 0; round < 16; ++round) {
        Bytes packets = patPackets.packets({pat}, false);
        out.insert(out.end(), packets.begin(), packets.end());
        for (const Programme& p : programmes) {
            if (!p.broadcast) continue;
            auto it = pmtPackets.emplace(p.pmtPid, testsupport::TsPacketizer(p.pmtPid)).first;
            packets = it->second.packets({pmtSection(p)}, false);
            out.insert(out.end(), packets.begin(), packets.end());
        }
        for (unsigned i = 0; i < nullsPerRound; ++i) {
            Bytes n = testsupport::nullPacket();
            out.insert(out.end(), n.begin(), n.end());
        }
    }
    return out;
}

// Programmes first..first+count-1 on PMT PIDs 0x100 upwards (three PIDs apart).
inline std::vector<Programme> programmes(unsigned first, unsigned count, unsigned version = 0) {
    std::vector<Programme> out;
    for (unsigned i = 0; i < count; ++i) out.push_back(Programme{first + i, 0x100 + 3 * i, version, true});
    return out;
}

inline bool writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return out.good();
}

}  // namespace hubtest

#endif

// Adds a NIT (or another table) to a transport stream made without one (ffmpeg writes none), for
// the scan tests and the scan benchmark.
#ifndef TESTS_SLX_SCAN_NITINJECTION_H
#define TESTS_SLX_SCAN_NITINJECTION_H

#include "tests/support/TsPacketizer.h"

#include <vector>

namespace scantest {

// The transport stream with the section added on the PID 16 times, spread evenly (16 packets,
// so the continuity counter runs on when the file loops).
inline std::vector<unsigned char> withSection(const std::vector<unsigned char>& ts, unsigned pid, const std::vector<unsigned char>& section) {
    testsupport::TsPacketizer packetizer(pid);
    size_t packets = ts.size() / 188, step = packets / 16;
    std::vector<unsigned char> out;
    for (size_t i = 0; i < packets; ++i) {
        out.insert(out.end(), ts.begin() + static_cast<long>(i * 188), ts.begin() + static_cast<long>((i + 1) * 188));
        if (step != 0 && i % step == 0 && i / step < 16) {
            std::vector<unsigned char> p = packetizer.packets({section});
            out.insert(out.end(), p.begin(), p.end());
        }
    }
    return out;
}

// The transport stream with the NIT section added on its PID.
inline std::vector<unsigned char> withNit(const std::vector<unsigned char>& ts, const std::vector<unsigned char>& nit) {
    return withSection(ts, 0x10, nit);
}

}  // namespace scantest

#endif

#include "tests/fuzz/FuzzTargets.h"

#include "platform/frontends/ClockedTables.h"

#include <cstdlib>
#include <cstring>
#include <vector>

// The input is cut into 188-byte packets; each gets the sync byte and, by bits 1 and 2 of its
// third byte, the EIT or the time PID (their own PIDs stay as they are), so that the mutations go into what the clock reads: the
// schedule it learns from the file, then the packets it rewrites at two times. A rewrite never
// touches a packet's header, and a second rewrite at the same time changes nothing more.
unsigned fuzzClockedTables(const uint8_t* data, size_t size) {
    std::vector<uint8_t> packets((size + 187) / 188 * 188, 0xFF);
    if (size > 0) memcpy(packets.data(), data, size);
    for (size_t at = 0; at < packets.size(); at += 188) {
        packets[at] = 0x47;
        packets[at + 1] = static_cast<uint8_t>(packets[at + 1] & 0xE0);
        packets[at + 2] = (packets[at + 2] & 0x06) == 0x04 ? 0x14 : 0x12;
    }
    ClockedTables tables;
    tables.analyse(packets.data(), packets.size());
    unsigned h = static_cast<unsigned>(tables.serviceCount());
    for (int64_t utc : {int64_t(1797228000), int64_t(1797228000) + 5 * 86400 + 1234}) {
        std::vector<uint8_t> once = packets;
        tables.restamp(once.data(), once.size() / 188, utc);
        std::vector<uint8_t> twice = once;
        tables.restamp(twice.data(), twice.size() / 188, utc);
        if (once != twice) abort();
        for (size_t at = 0; at < once.size(); at += 188) {
            if (memcmp(&once[at], &packets[at], 4) != 0) abort();
            h = h * 31u + once[at + 187];
        }
    }
    return h;
}

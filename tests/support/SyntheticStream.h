// Synthetic transport streams for the front-end tests and the benchmarks: packets on one PID that
// carry their own index, with PCRs for a constant rate.
#ifndef TESTS_SUPPORT_SYNTHETICSTREAM_H
#define TESTS_SUPPORT_SYNTHETICSTREAM_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The PID of a packet.
inline unsigned packetPid(const uint8_t* packet) { return (unsigned(packet[1] & 0x1F) << 8) | packet[2]; }

// The index a synthetic packet carries in its last four bytes.
inline uint32_t packetIndex(const uint8_t* packet) {
    return (uint32_t(packet[184]) << 24) | (uint32_t(packet[185]) << 16) | (uint32_t(packet[186]) << 8) | packet[187];
}

// Writes a transport stream of `packets` packets on one PID (0x100 unless given), each carrying
// its index. Every pcrEvery-th packet (none when 0) carries a PCR for a constant rate of
// bitsPerSecond, starting at firstPcr (27 MHz units, wrapping as the PCR does). leadingJunk bytes
// go before the first packet and trailingJunk after the last.
inline bool writeSyntheticStream(const std::string& path, unsigned packets, uint64_t bitsPerSecond, unsigned pcrEvery,
                                 uint64_t firstPcr = 27000000, size_t leadingJunk = 0, size_t trailingJunk = 0,
                                 unsigned pid = 0x100) {
    const uint64_t wrap = (uint64_t(1) << 33) * 300;
    std::vector<uint8_t> bytes(leadingJunk, 0x11);
    for (unsigned i = 0; i < packets; ++i) {
        uint8_t packet[188];
        for (uint8_t& b : packet) b = 0xFF;
        packet[0] = 0x47;
        packet[1] = uint8_t((pid >> 8) & 0x1F);
        packet[2] = uint8_t(pid);
        bool pcr = pcrEvery != 0 && i % pcrEvery == 0;
        packet[3] = uint8_t((pcr ? 0x30 : 0x10) | (i & 0x0F));
        if (pcr) {
            uint64_t value = (firstPcr + uint64_t(i) * 188 * 8 * 27000000 / bitsPerSecond) % wrap;
            uint64_t base = value / 300, extension = value % 300;
            packet[4] = 7;
            packet[5] = 0x10;
            packet[6] = uint8_t(base >> 25);
            packet[7] = uint8_t(base >> 17);
            packet[8] = uint8_t(base >> 9);
            packet[9] = uint8_t(base >> 1);
            packet[10] = uint8_t(((base & 1) << 7) | 0x7E | (extension >> 8));
            packet[11] = uint8_t(extension);
        }
        packet[184] = uint8_t(i >> 24);
        packet[185] = uint8_t(i >> 16);
        packet[186] = uint8_t(i >> 8);
        packet[187] = uint8_t(i);
        bytes.insert(bytes.end(), packet, packet + 188);
    }
    bytes.insert(bytes.end(), trailingJunk, 0x22);
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return fclose(file) == 0 && written;
}

#endif

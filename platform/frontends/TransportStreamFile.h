// TransportStreamFile: one transport-stream file of the simulated broadcast, analysed once so that
// a packet source can play it in a loop at the pace of the broadcast: where its first packet
// starts, how many whole 188-byte packets it holds, and when each packet is due within one pass,
// derived from the PCR of the first PID that carries one (or from a fixed bit rate).
#ifndef PLATFORM_FRONTENDS_TRANSPORTSTREAMFILE_H
#define PLATFORM_FRONTENDS_TRANSPORTSTREAMFILE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TransportStreamFile {
public:
    enum { PACKET_SIZE = 188 };
    // The pace of a stream that carries no PCR and names no rate of its own.
    static const uint64_t DEFAULT_BITS_PER_SECOND = 4000000;

    TransportStreamFile();

    // Reads the whole file once. fixedBitsPerSecond nonzero paces the stream at that rate instead
    // of by its PCR. False, with the reason in error, when the file cannot be read or is not a
    // transport stream (no sync byte every 188 bytes, or not a single whole packet).
    bool analyse(const std::string& path, uint64_t fixedBitsPerSecond, std::string* error);

    const std::string& path() const { return m_path; }
    // Byte offset of the first packet (files may start with a partial packet).
    uint64_t firstPacketOffset() const { return m_firstPacketOffset; }
    uint64_t packetCount() const { return m_packetCount; }
    // True when the pace comes from the PCR; pcrPid() then names the PID it was taken from.
    bool pacedByPcr() const { return !m_anchors.empty(); }
    unsigned pcrPid() const { return m_pcrPid; }
    // The mean rate of the stream in bits per second (from the PCR, or the fixed rate).
    double bitsPerSecond() const { return m_bitsPerSecond; }
    // How long one pass of the file lasts, in nanoseconds.
    int64_t loopDurationNs() const { return m_loopDurationNs; }

    // When packet index (0 to packetCount()) is due, in nanoseconds after packet 0 of the same
    // pass. cursor remembers the PCR segment of the last lookup: start it at 0 and keep it while
    // the index grows; lookups of a smaller index restart it themselves.
    int64_t packetTimeNs(uint64_t index, size_t& cursor) const;

    // The PID of packet index (below packetCount()).
    unsigned pidOf(uint64_t index) const { return m_pids[index]; }
    // Whether the PID carries sections (tables, carousels), which the demux gathers in its
    // section filters' rings: any PID of the file but the null PID and those whose payloads start
    // with a PES start code.
    bool carriesSections(unsigned pid) const { return pid < m_sectionPids.size() && m_sectionPids[pid]; }

private:
    struct Anchor {
        uint64_t packet;  // index of a packet carrying a PCR
        double seconds;   // its time after packet 0
    };

    double secondsOf(uint64_t index, size_t& cursor) const;

    std::string m_path;
    uint64_t m_firstPacketOffset;
    uint64_t m_packetCount;
    unsigned m_pcrPid;
    double m_bitsPerSecond;
    int64_t m_loopDurationNs;
    std::vector<Anchor> m_anchors;
    std::vector<uint16_t> m_pids;     // of every packet
    std::vector<bool> m_sectionPids;  // by PID
};

#endif

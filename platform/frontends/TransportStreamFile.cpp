#include "platform/frontends/TransportStreamFile.h"

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

namespace {

const uint64_t kPcrWrap = (uint64_t(1) << 33) * 300;  // the 27 MHz clock wraps with its 33-bit base
const double kPcrHz = 27000000.0;
const double kPacketBits = TransportStreamFile::PACKET_SIZE * 8.0;
// Rates outside this range between two PCRs mean a discontinuity, not the pace of the stream.
const double kLowestRate = 10000.0;
const double kHighestRate = 500000000.0;
const size_t kChunkPackets = 1024;

struct Pcr {
    uint64_t packet;
    uint64_t value;
};

// The PCR of a packet, when its adaptation field carries one.
bool packetPcr(const uint8_t* packet, uint64_t& value) {
    unsigned adaptationControl = (packet[3] >> 4) & 3;
    if (adaptationControl != 2 && adaptationControl != 3) return false;
    if (packet[4] < 7 || (packet[5] & 0x10) == 0) return false;
    const uint8_t* b = packet + 6;
    uint64_t base = (uint64_t(b[0]) << 25) | (uint64_t(b[1]) << 17) | (uint64_t(b[2]) << 9) |
                    (uint64_t(b[3]) << 1) | (b[4] >> 7);
    uint64_t extension = (uint64_t(b[4] & 1) << 8) | b[5];
    value = base * 300 + extension;
    return true;
}

// Whether a packet starts a PES packet: the unit-start flag, and a payload that begins with the
// start code prefix 00 00 01 (a section's payload begins with its pointer field and table id).
bool startsPes(const uint8_t* packet) {
    if ((packet[1] & 0x40) == 0) return false;
    unsigned adaptationControl = (packet[3] >> 4) & 3;
    if ((adaptationControl & 1) == 0) return false;
    unsigned at = 4;
    if (adaptationControl == 3) at += 1u + packet[4];
    return at + 3 <= TransportStreamFile::PACKET_SIZE && packet[at] == 0 && packet[at + 1] == 0 && packet[at + 2] == 1;
}

// The first offset from which three packets in a row (or all there are) start with 0x47.
bool findFirstPacket(FILE* file, uint64_t size, uint64_t& offset) {
    uint8_t head[TransportStreamFile::PACKET_SIZE * 4];
    size_t got = fread(head, 1, sizeof head, file);
    for (size_t start = 0; start < TransportStreamFile::PACKET_SIZE && start < got; ++start) {
        if (size - start < TransportStreamFile::PACKET_SIZE) break;
        bool synced = true;
        for (size_t at = start; at < got && at < start + 3 * TransportStreamFile::PACKET_SIZE;
             at += TransportStreamFile::PACKET_SIZE) {
            if (head[at] != 0x47) synced = false;
        }
        if (synced) {
            offset = start;
            return true;
        }
    }
    return false;
}

}  // namespace

TransportStreamFile::TransportStreamFile()
    : m_firstPacketOffset(0), m_packetCount(0), m_pcrPid(0x1FFF), m_bitsPerSecond(0), m_loopDurationNs(0) {}

bool TransportStreamFile::analyse(const std::string& path, uint64_t fixedBitsPerSecond, std::string* error) {
    m_path = path;
    m_anchors.clear();
    m_packetCount = 0;
    m_pcrPid = 0x1FFF;
    std::string ignored;
    std::string& reason = error != nullptr ? *error : ignored;

    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        reason = "transport stream file " + path + " not found";
        return false;
    }
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr) {
        reason = "transport stream file " + path + " cannot be read";
        return false;
    }
    uint64_t size = static_cast<uint64_t>(info.st_size);
    if (!findFirstPacket(file, size, m_firstPacketOffset)) {
        fclose(file);
        reason = path + " is not a transport stream (no sync byte 0x47 every 188 bytes)";
        return false;
    }
    m_packetCount = (size - m_firstPacketOffset) / PACKET_SIZE;
    m_pids.assign(m_packetCount, 0);
    std::vector<bool> seen(0x2000, false), pes(0x2000, false);

    // One pass over the packets: every one must start with the sync byte; keep the PCRs of the
    // first PID that carries one.
    std::vector<Pcr> pcrs;
    std::vector<uint8_t> chunk(kChunkPackets * PACKET_SIZE);
    fseeko(file, static_cast<off_t>(m_firstPacketOffset), SEEK_SET);
    uint64_t index = 0;
    while (index < m_packetCount) {
        size_t want = static_cast<size_t>(std::min<uint64_t>(kChunkPackets, m_packetCount - index));
        if (fread(chunk.data(), PACKET_SIZE, want, file) != want) {
            fclose(file);
            reason = "transport stream file " + path + " cannot be read";
            return false;
        }
        for (size_t i = 0; i < want; ++i, ++index) {
            const uint8_t* packet = &chunk[i * PACKET_SIZE];
            if (packet[0] != 0x47) {
                fclose(file);
                reason = path + " loses sync at packet " + std::to_string(index) + " (byte offset " +
                         std::to_string(m_firstPacketOffset + index * PACKET_SIZE) + ")";
                return false;
            }
            unsigned pid = ((packet[1] & 0x1F) << 8) | packet[2];
            m_pids[index] = uint16_t(pid);
            seen[pid] = true;
            if (startsPes(packet)) pes[pid] = true;
            uint64_t pcr;
            if ((m_pcrPid == 0x1FFF || pid == m_pcrPid) && packetPcr(packet, pcr)) {
                m_pcrPid = pid;
                pcrs.push_back({index, pcr});
            }
        }
    }
    fclose(file);
    m_sectionPids.assign(0x2000, false);
    for (unsigned pid = 0; pid < 0x1FFF; ++pid) m_sectionPids[pid] = seen[pid] && !pes[pid];

    // The mean rate over the PCR segments that show a plausible rate.
    double validBits = 0;
    double validSeconds = 0;
    for (size_t k = 0; fixedBitsPerSecond == 0 && k + 1 < pcrs.size(); ++k) {
        uint64_t ticks = (pcrs[k + 1].value + kPcrWrap - pcrs[k].value) % kPcrWrap;
        double bits = double(pcrs[k + 1].packet - pcrs[k].packet) * kPacketBits;
        double seconds = double(ticks) / kPcrHz;
        if (ticks == 0 || bits / seconds < kLowestRate || bits / seconds > kHighestRate) continue;
        validBits += bits;
        validSeconds += seconds;
    }

    if (validSeconds <= 0) {
        m_bitsPerSecond = double(fixedBitsPerSecond != 0 ? fixedBitsPerSecond : DEFAULT_BITS_PER_SECOND);
        m_loopDurationNs = static_cast<int64_t>(double(m_packetCount) * kPacketBits / m_bitsPerSecond * 1e9);
        return true;
    }

    // Each PCR packet is due when its PCR says, counted from packet 0; a segment across a
    // discontinuity, and the packets before the first and after the last PCR, take the mean rate.
    m_bitsPerSecond = validBits / validSeconds;
    double seconds = double(pcrs[0].packet) * kPacketBits / m_bitsPerSecond;
    m_anchors.push_back({pcrs[0].packet, seconds});
    for (size_t k = 0; k + 1 < pcrs.size(); ++k) {
        uint64_t ticks = (pcrs[k + 1].value + kPcrWrap - pcrs[k].value) % kPcrWrap;
        double bits = double(pcrs[k + 1].packet - pcrs[k].packet) * kPacketBits;
        double segment = double(ticks) / kPcrHz;
        if (ticks == 0 || bits / segment < kLowestRate || bits / segment > kHighestRate) {
            segment = bits / m_bitsPerSecond;
        }
        seconds += segment;
        m_anchors.push_back({pcrs[k + 1].packet, seconds});
    }
    size_t cursor = 0;
    m_loopDurationNs = static_cast<int64_t>(secondsOf(m_packetCount, cursor) * 1e9);
    return true;
}

double TransportStreamFile::secondsOf(uint64_t index, size_t& cursor) const {
    if (m_anchors.empty()) return double(index) * kPacketBits / m_bitsPerSecond;
    if (index <= m_anchors.front().packet) return double(index) * kPacketBits / m_bitsPerSecond;
    const Anchor& last = m_anchors.back();
    if (index >= last.packet) return last.seconds + double(index - last.packet) * kPacketBits / m_bitsPerSecond;
    if (cursor >= m_anchors.size() || m_anchors[cursor].packet > index) cursor = 0;
    while (cursor + 1 < m_anchors.size() && m_anchors[cursor + 1].packet <= index) ++cursor;
    const Anchor& from = m_anchors[cursor];
    const Anchor& to = m_anchors[cursor + 1];
    return from.seconds + (to.seconds - from.seconds) * double(index - from.packet) / double(to.packet - from.packet);
}

int64_t TransportStreamFile::packetTimeNs(uint64_t index, size_t& cursor) const {
    return static_cast<int64_t>(secondsOf(index, cursor) * 1e9);
}

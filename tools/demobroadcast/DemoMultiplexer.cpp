#include "tools/demobroadcast/DemoMultiplexer.h"

#include "platform/broadcast/SectionPacketizer.h"
#include "platform/broadcast/TimeSections.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <sys/wait.h>
#include <unistd.h>

namespace demobroadcast {

namespace {

const unsigned kPacket = 188;

// One table (or group of sections sent together) due at a time of the loop.
struct Insertion {
    double seconds;
    unsigned pid;
    std::vector<Bytes> sections;
    unsigned order;   // keeps the order of equal times
    unsigned extra;   // packets added to spread the first section (see SectionPacketizer)
    bool packed = false;  // the sections back to back, not each from a packet of its own
};

// Adds a table every interval seconds from phase on, leaving the last 50 ms of the loop for the
// packets of the tables due just before it.
void every(std::vector<Insertion>& plan, double loop, double interval, double phase, unsigned pid, const std::vector<Bytes>& sections) {
    for (double t = phase; t < loop - 0.05; t += interval) plan.push_back({t, pid, sections, unsigned(plan.size()), 0});
}

unsigned packetsOf(const Insertion& insertion) {
    if (insertion.packed) {
        std::vector<size_t> sizes;
        for (const Bytes& s : insertion.sections) sizes.push_back(s.size());
        return SectionPacketizer::packetsTogether(sizes);
    }
    unsigned n = 0;
    for (const Bytes& s : insertion.sections) n += SectionPacketizer::packetsNeeded(s.size());
    return n + insertion.extra;
}

// The PCR of a service's PCR PID at any packet of the encoded stream, from its first PCR and the
// constant rate ffmpeg multiplexes at, in 90 kHz units.
struct PcrClock {
    size_t firstPacket = 0;
    uint64_t firstBase = 0;
    double ticksPerPacket = 0;
    bool find(const std::vector<uint8_t>& ts, unsigned pid, unsigned kbps) {
        ticksPerPacket = double(kPacket) * 8 * 90000 / (double(kbps) * 1000);
        for (size_t i = 0; (i + 1) * kPacket <= ts.size(); ++i) {
            const uint8_t* p = &ts[i * kPacket];
            if ((((p[1] & 0x1Fu) << 8) | p[2]) != pid || (p[3] & 0x20) == 0 || p[4] < 7 || (p[5] & 0x10) == 0) continue;
            firstPacket = i;
            firstBase = uint64_t(p[6]) << 25 | uint64_t(p[7]) << 17 | uint64_t(p[8]) << 9 | uint64_t(p[9]) << 1 | p[10] >> 7;
            return true;
        }
        return false;
    }
    uint64_t at(size_t packet) const {
        return (firstBase + uint64_t(int64_t((double(packet) - double(firstPacket)) * ticksPerPacket))) & 0x1FFFFFFFFull;
    }
};

// One transport packet holding a whole DVB subtitle PES (private stream 1) of the demo page at
// the given PTS, then the end of the display set; adaptation-field stuffing fills the packet.
// Even display sets are acquisition points with no region (they clear the screen); odd ones show
// one region, a white bar of 400 x 40 pixels at (160, 480) filled by its 4-bit pixel code 7 (white
// in the default table), so that a viewer with subtitles on sees them come and go.
void writeSubtitlePacket(uint8_t* packet, unsigned pid, unsigned counter, uint64_t pts) {
    const uint8_t page = kSubtitlePage;
    const uint8_t version = uint8_t((counter & 0x0F) << 4);
    const bool shown = (counter & 1) != 0;
    std::vector<uint8_t> data = {0x20, 0x00};  // data identifier, stream id
    // Page composition: time-out 5 s, acquisition point; the region at (160, 480) when shown.
    std::vector<uint8_t> composition = {0x05, uint8_t(version | 1 << 2 | 0x03)};
    if (shown) composition.insert(composition.end(), {0x00, 0xFF, 0x00, 160, 0x01, 0xE0});
    data.insert(data.end(), {0x0F, 0x10, 0x00, page, 0x00, uint8_t(composition.size())});
    data.insert(data.end(), composition.begin(), composition.end());
    if (shown) {
        // Region 0: 400 x 40, 4-bit, CLUT 0, filled with 4-bit code 7, no objects.
        const std::vector<uint8_t> region = {0x00, uint8_t(version | 0x08), 0x01, 0x90, 0x00, 40, uint8_t(2 << 5 | 2 << 2),
                                             0x00, 0x00, uint8_t(7 << 4)};
        data.insert(data.end(), {0x0F, 0x11, 0x00, page, 0x00, uint8_t(region.size())});
        data.insert(data.end(), region.begin(), region.end());
    }
    data.insert(data.end(), {0x0F, 0x80, 0x00, page, 0x00, 0x00});  // end of display set
    data.push_back(0xFF);                                          // end of PES data
    std::vector<uint8_t> pes = {0x00, 0x00, 0x01, 0xBD, 0x00, 0x00, 0x84, 0x80, 0x05,
                                uint8_t(0x21 | ((pts >> 29) & 0x0E)), uint8_t(pts >> 22), uint8_t(((pts >> 14) & 0xFE) | 1),
                                uint8_t(pts >> 7), uint8_t(((pts << 1) & 0xFE) | 1)};
    pes.insert(pes.end(), data.begin(), data.end());
    const size_t length = pes.size() - 6;
    pes[4] = uint8_t(length >> 8);
    pes[5] = uint8_t(length);
    const size_t adaptation = kPacket - 4 - 1 - pes.size();
    std::fill(packet, packet + kPacket, 0xFF);
    packet[0] = 0x47;
    packet[1] = uint8_t(0x40 | (pid >> 8));
    packet[2] = uint8_t(pid);
    packet[3] = uint8_t(0x30 | (counter & 0x0F));
    packet[4] = uint8_t(adaptation);
    packet[5] = 0x00;
    std::copy(pes.begin(), pes.end(), packet + 5 + adaptation);
}

}  // namespace

std::vector<std::string> encoderCommand(const Plan& plan, const Multiplex& mux, const std::string& rawPath) {
    const std::string seconds = std::to_string(plan.seconds);
    std::vector<std::string> inputs, outputs;
    unsigned input = 0, output = 0;
    for (const Service& s : mux.services) {
        std::string program = "program_num=" + std::to_string(s.id) + ":title=" + s.name;
        if (s.video != Video::NONE) {
            inputs.insert(inputs.end(), {"-f", "lavfi", "-i", std::string(s.picture) + "=size=" + std::to_string(s.width) + "x" +
                                                              std::to_string(s.height) + ":rate=25:duration=" + seconds});
            const std::string o = std::to_string(output), rate = std::to_string(s.videoKbps) + "k";
            outputs.insert(outputs.end(), {"-map", std::to_string(input++) + ":v", "-b:" + o, rate, "-maxrate:" + o, rate,
                                           "-bufsize:" + o, rate, "-pix_fmt:" + o, "yuv420p", "-streamid",
                                           o + ":" + std::to_string(s.videoPid)});
            if (s.video == Video::H264) {
                // One encoding thread: x264's rate control across threads makes each run's stream differ.
                outputs.insert(outputs.end(), {"-c:" + o, "libx264", "-preset:" + o, "ultrafast", "-g:" + o, "25", "-threads:" + o, "1"});
            } else {
                outputs.insert(outputs.end(), {"-c:" + o, "mpeg2video", "-g:" + o, "12"});
            }
            program += ":st=" + o;
            ++output;
        }
        inputs.insert(inputs.end(), {"-f", "lavfi", "-i", "sine=frequency=" + std::to_string(s.toneHz) + ":sample_rate=48000:duration=" + seconds});
        const std::string o = std::to_string(output);
        outputs.insert(outputs.end(), {"-map", std::to_string(input++) + ":a", "-c:" + o, s.audio == Audio::AAC ? "aac" : "mp2",
                                       "-b:" + o, std::to_string(s.audioKbps) + "k", "-streamid", o + ":" + std::to_string(s.audioPid)});
        program += ":st=" + o;
        ++output;
        // The descriptions: the same codec at the same rate, a tone an octave up (the second a
        // fifth above that).
        const std::pair<unsigned, unsigned> descriptions[] = {{s.adPid, 2 * s.toneHz}, {s.secondAdPid, 3 * s.toneHz}};
        for (const auto& description : descriptions) {
            if (description.first == 0) continue;
            inputs.insert(inputs.end(), {"-f", "lavfi", "-i", "sine=frequency=" + std::to_string(description.second) + ":sample_rate=48000:duration=" + seconds});
            const std::string d = std::to_string(output);
            outputs.insert(outputs.end(), {"-map", std::to_string(input++) + ":a", "-c:" + d, s.audio == Audio::AAC ? "aac" : "mp2",
                                           "-b:" + d, std::to_string(s.audioKbps) + "k", "-streamid", d + ":" + std::to_string(description.first)});
            program += ":st=" + d;
            ++output;
        }
        if (!mux.crowded) outputs.insert(outputs.end(), {"-program", program});
    }
    std::vector<std::string> command = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y"};
    command.insert(command.end(), inputs.begin(), inputs.end());
    command.insert(command.end(), outputs.begin(), outputs.end());
    command.insert(command.end(), {"-f", "mpegts", "-muxrate", std::to_string(mux.muxKbps * 1000), "-pcr_period", "40",
                                   "-mpegts_transport_stream_id", std::to_string(mux.tsid), "-mpegts_original_network_id",
                                   std::to_string(plan.originalNetworkId)});
    // Small PES packets: ffmpeg's last ones of a hundred services then leave room in the loop's
    // last 50 ms for the tables due there.
    if (mux.crowded) command.insert(command.end(), {"-pes_payload_size", "300"});
    command.push_back(rawPath);
    return command;
}

bool run(const std::vector<std::string>& command, std::string& error) {
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_t child = fork();
    if (child < 0) {
        error = "cannot start " + command[0];
        return false;
    }
    if (child == 0) {
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = command[0] + " failed (status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")";
        return false;
    }
    return true;
}

bool multiplex(const Plan& plan, const Multiplex& mux, const std::vector<uint8_t>& encoded, std::vector<uint8_t>& out,
               std::string& error) {
    const size_t count = encoded.size() / kPacket;
    if (count == 0 || encoded.size() % kPacket != 0) {
        error = "the encoded stream is not whole transport packets";
        return false;
    }
    // The services' own packets stay; every other slot is room for the tables.
    std::set<unsigned> kept;
    for (const Service& s : mux.services) {
        if (s.video != Video::NONE) kept.insert(s.videoPid);
        kept.insert(s.audioPid);
        if (s.adPid != 0) kept.insert(s.adPid);
        if (s.secondAdPid != 0) kept.insert(s.secondAdPid);
    }
    std::vector<size_t> room;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = &encoded[i * kPacket];
        if (p[0] != 0x47) {
            error = "the encoded stream loses sync at packet " + std::to_string(i);
            return false;
        }
        if (kept.count(((p[1] & 0x1Fu) << 8) | p[2]) == 0) room.push_back(i);
    }
    const double loop = double(count) * kPacket * 8 / (double(mux.muxKbps) * 1000);

    // The tables and how often they come.
    MultiplexTables tables = tablesOf(plan, mux);
    std::vector<Insertion> insertions;
    every(insertions, loop, 0.1, 0.0, PAT_PID, {tables.pat});
    // The PMTs ten milliseconds apart, ten to a slot when there are more than ten.
    for (size_t k = 0; k < tables.pmts.size(); ++k) {
        every(insertions, loop, 0.1, 0.01 * double(k % 10 + 1), tables.pmts[k].first, {tables.pmts[k].second});
    }
    // A related content table once a second.
    for (const auto& rct : tables.relatedContent) every(insertions, loop, 1.0, 0.4, rct.first, {rct.second});
    for (const Bytes& section : tables.nit) every(insertions, loop, 0.5, 0.05, NIT_PID, {section});
    for (const Bytes& section : tables.sdtActual) every(insertions, loop, 0.5, 0.06, SDT_PID, {section});
    every(insertions, loop, 2.0, 0.3, SDT_PID, tables.sdtOther);
    for (size_t k = 0; k < tables.presentFollowingActual.size(); ++k) {
        every(insertions, loop, 0.5, 0.07 + 0.01 * double(k), EIT_PID, tables.presentFollowingActual[k]);
    }
    for (size_t k = 0; k < tables.presentFollowingOther.size(); ++k) {
        every(insertions, loop, 2.0, 0.2 + 0.05 * double(k), EIT_PID, tables.presentFollowingOther[k]);
    }
    // The schedule once a loop, spread over most of it, its sections packed back to back in
    // groups of up to kScheduleGroupBytes, as a multiplexer packs a table's many small sections:
    // one from a packet of its own each would leave a fifth of the PID's packets stuffing. The
    // largest section goes alone: the PID's packet count is padded by spreading it.
    std::vector<Bytes> schedule = tables.scheduleActual;
    schedule.insert(schedule.end(), tables.scheduleOther.begin(), tables.scheduleOther.end());
    const size_t largest = size_t(std::max_element(schedule.begin(), schedule.end(),
                                                   [](const Bytes& a, const Bytes& b) { return a.size() < b.size(); }) -
                                  schedule.begin());
    const size_t kScheduleGroupBytes = 2048;
    for (size_t k = 0; k < schedule.size();) {
        Insertion group{0.85 * loop * double(k) / double(schedule.size()), EIT_PID, {schedule[k]}, unsigned(insertions.size()), 0};
        size_t bytes = schedule[k].size();
        if (k++ != largest) {
            while (k < schedule.size() && k != largest && bytes + schedule[k].size() <= kScheduleGroupBytes) {
                bytes += schedule[k].size();
                group.sections.push_back(schedule[k++]);
            }
        }
        group.packed = group.sections.size() > 1;
        insertions.push_back(group);
    }
    // The time: a TOT every two seconds, and as many TDTs (at least one a second) as make the
    // PID's one-packet sections a multiple of 16.
    unsigned tots = 0;
    for (double t = 0.52; t < loop - 0.05; t += 2.0, ++tots) {
        insertions.push_back({t, TIME_PID, {sectionbuilder::tot(plan.clockUtc + int64_t(t), tables.timeOffsets)}, unsigned(insertions.size()), 0});
    }
    unsigned tdts = (tots + unsigned(loop + 1) + 15) / 16 * 16 - tots;
    for (unsigned k = 0; k < tdts; ++k) {
        double t = loop * (double(k) + 0.25) / double(tdts);
        insertions.push_back({t, TIME_PID, {sectionbuilder::tdt(plan.clockUtc + int64_t(t))}, unsigned(insertions.size()), 0});
    }
    for (const auto& pf : tables.presentFollowingActual) {
        for (const Bytes& s : pf) {
            if (s.size() > 183) {
                error = "a present/following section does not fit one packet";
                return false;
            }
        }
    }
    std::sort(insertions.begin(), insertions.end(), [](const Insertion& a, const Insertion& b) {
        return a.seconds != b.seconds ? a.seconds < b.seconds : a.order < b.order;
    });

    // Each PID's packets to a multiple of 16: its largest single-section insertion is spread
    // over more packets (never a present/following or time section, which the broadcast clock
    // rewrites in place and wants in one packet of their own).
    std::map<unsigned, unsigned> perPid;
    for (const Insertion& i : insertions) perPid[i.pid] += packetsOf(i);
    for (const auto& entry : perPid) {
        unsigned missing = (16 - entry.second % 16) % 16;
        if (missing == 0) continue;
        Insertion* widest = nullptr;
        for (Insertion& i : insertions) {
            if (i.pid != entry.first || i.sections.size() != 1) continue;
            unsigned table = i.sections[0][0];
            if (table == 0x4E || table == 0x4F || table == 0x70 || table == 0x73) continue;
            if (widest == nullptr || i.sections[0].size() > widest->sections[0].size()) widest = &i;
        }
        if (widest == nullptr ||
            SectionPacketizer::packetsAtMost(widest->sections[0].size()) < packetsOf(*widest) + missing) {
            error = "PID " + std::to_string(entry.first) + " cannot be padded to a multiple of 16 packets";
            return false;
        }
        widest->extra = missing;
    }

    // Every insertion's packets, in order.
    std::map<unsigned, SectionPacketizer> packetizers;
    std::vector<std::vector<uint8_t>> packetsOfInsertion;
    for (const Insertion& insertion : insertions) {
        SectionPacketizer& packetizer = packetizers.emplace(insertion.pid, SectionPacketizer(insertion.pid)).first->second;
        std::vector<uint8_t> packets;
        if (insertion.packed) packets = packetizer.packetizeTogether(insertion.sections);
        for (size_t k = 0; !insertion.packed && k < insertion.sections.size(); ++k) {
            const Bytes& s = insertion.sections[k];
            std::vector<uint8_t> more = packetizer.packetize(s, k == 0 ? SectionPacketizer::packetsNeeded(s.size()) + insertion.extra : 0);
            packets.insert(packets.end(), more.begin(), more.end());
        }
        packetsOfInsertion.push_back(std::move(packets));
    }
    // Into the room, each packet in the first free slot at or after its time, after the PID's
    // packets before it (a PID's sections stay whole and in order) and, on the EIT, at least pace
    // slots after the EIT's last packet. The EIT is paced as a multiplexer paces a PID of many
    // sections (a whole schedule group in one burst would fill a receiver's section buffer at
    // once): as evenly as the room allows, from a quarter above its average rate, down to back to
    // back where the room is too tight for more.
    std::vector<size_t> slots;
    std::vector<bool> used;  // the slots taken, by tables here and by subtitles below
    auto place = [&](size_t pace) {
        slots.clear();
        used.assign(count, false);
        std::map<unsigned, size_t> after;  // per PID, the room index after its last packet
        size_t firstFree = 0;              // every room slot before it is taken
        size_t eitDue = 0;                 // the first slot the EIT's next packet may take
        for (size_t i = 0; i < insertions.size(); ++i) {
            const Insertion& insertion = insertions[i];
            size_t& next = after[insertion.pid];
            const size_t due = size_t(insertion.seconds / loop * double(count));
            for (size_t n = 0; n < packetsOfInsertion[i].size() / kPacket; ++n) {
                const size_t from = insertion.pid == EIT_PID ? std::max(due, eitDue) : due;
                size_t at = std::max({firstFree, next, size_t(std::lower_bound(room.begin(), room.end(), from) - room.begin())});
                while (at < room.size() && used[room[at]]) ++at;
                if (at >= room.size()) return false;
                used[room[at]] = true;
                slots.push_back(room[at]);
                next = at + 1;
                if (insertion.pid == EIT_PID) eitDue = room[at] + pace;
                while (firstFree < room.size() && used[room[firstFree]]) ++firstFree;
            }
        }
        return true;
    };
    size_t pace = std::max<size_t>(1, size_t(double(count) / (1.25 * double(std::max(1u, perPid[EIT_PID])))));
    while (!place(pace)) {
        if (pace == 1) {
            size_t needed = 0;
            for (const Insertion& i : insertions) needed += packetsOf(i);
            error = "too little room for the tables (" + std::to_string(needed) + " packets, " + std::to_string(room.size()) + " free of " +
                    std::to_string(count) + "): raise its rate";
            return false;
        }
        --pace;
    }
    out = encoded;
    size_t placed = 0;
    for (const std::vector<uint8_t>& packets : packetsOfInsertion) {
        for (size_t at = 0; at < packets.size(); at += kPacket) {
            std::copy(packets.begin() + std::ptrdiff_t(at), packets.begin() + std::ptrdiff_t(at + kPacket),
                      out.begin() + std::ptrdiff_t(slots[placed++] * kPacket));
        }
    }
    // The subtitles: sixteen display sets a loop, spread over it in the room left.
    for (const Service& s : mux.services) {
        if (s.subtitlePid == 0) continue;
        PcrClock clock;
        if (!clock.find(encoded, s.pcrPid(), mux.muxKbps)) {
            error = "no PCR on PID " + std::to_string(s.pcrPid()) + " for the subtitles of " + s.name;
            return false;
        }
        size_t slot = 0;
        for (unsigned k = 0; k < 16; ++k) {
            size_t due = size_t(double(k) / 16 * double(count));
            while (slot < room.size() && (room[slot] < due || used[room[slot]])) ++slot;
            if (slot >= room.size()) {
                error = "too little room for the subtitles of " + s.name;
                return false;
            }
            used[room[slot]] = true;
            // Shown half a second after it arrives.
            uint64_t pts = clock.at(room[slot]) + 45000;
            writeSubtitlePacket(&out[room[slot] * kPacket], s.subtitlePid, k, pts);
        }
    }
    // The scrambled services: the payload of their video and audio packets garbled, and marked
    // scrambled under the even key; the adaptation field (the PCR) stays clear.
    for (const Service& s : mux.services) {
        if (!s.scrambled) continue;
        std::set<unsigned> pids = {s.audioPid};
        if (s.video != Video::NONE) pids.insert(s.videoPid);
        for (size_t i = 0; i < count; ++i) {
            uint8_t* p = &out[i * kPacket];
            if (pids.count(((p[1] & 0x1Fu) << 8) | p[2]) == 0 || (p[3] & 0x10) == 0) continue;
            size_t payload = (p[3] & 0x20) != 0 ? 5u + p[4] : 4u;
            for (size_t at = payload; at < kPacket; ++at) p[at] ^= uint8_t(0xA5 ^ (at * 29));
            p[3] = uint8_t((p[3] & 0x3F) | 0x80);
        }
    }
    // The room left over: null packets in place of ffmpeg's tables.
    static const uint8_t kNull[4] = {0x47, 0x1F, 0xFF, 0x10};
    for (size_t slot : room) {
        if (used[slot]) continue;
        uint8_t* p = &out[slot * kPacket];
        std::fill(p, p + kPacket, 0xFF);
        std::copy(kNull, kNull + 4, p);
    }
    return true;
}

}  // namespace demobroadcast

#include "platform/frontends/ClockedTables.h"

#include "platform/broadcast/PresentFollowing.h"
#include "platform/broadcast/SectionReassembler.h"
#include "platform/broadcast/TimeSections.h"
#include "utilities/QuoltCrc.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace {

const unsigned kEitPid = 0x12;
const unsigned kTimePid = 0x14;
const size_t kEitHeader = 14;
const size_t kCrcSize = 4;
const int64_t kMjdOf1970 = 40587;

size_t sectionSize(const uint8_t* s) { return 3u + (((s[1] & 0x0Fu) << 8) | s[2]); }

bool crcHolds(const uint8_t* s, size_t size) { return Quolt_CalculateCrcValue(0xFFFFFFFFul, s, unsigned(size)) == 0; }

void writeCrc(uint8_t* s, size_t size) {
    unsigned long crc = Quolt_CalculateCrcValue(0xFFFFFFFFul, s, unsigned(size - kCrcSize));
    for (size_t i = 0; i < kCrcSize; ++i) s[size - kCrcSize + i] = uint8_t(crc >> (24 - 8 * i));
}

// A BCD byte's value, or -1 when a digit is not one.
int bcd(uint8_t b) { return (b >> 4) > 9 || (b & 0x0F) > 9 ? -1 : (b >> 4) * 10 + (b & 0x0F); }

// Seconds of a BCD hours, minutes and seconds field; -1 when malformed.
int64_t bcdSeconds(const uint8_t* b, int maxHours) {
    int h = bcd(b[0]), m = bcd(b[1]), s = bcd(b[2]);
    if (h < 0 || m < 0 || s < 0 || h > maxHours || m > 59 || s > 59) return -1;
    return int64_t(h) * 3600 + m * 60 + s;
}

// The events of one EIT section (header and CRC already checked); events whose times are not
// well formed are left out, and so is a loop that runs past the section.
void readEvents(const uint8_t* s, size_t size, std::vector<eitwriter::Event>& events) {
    size_t at = kEitHeader;
    const size_t end = size - kCrcSize;
    while (at + 12 <= end) {
        const uint8_t* e = s + at;
        size_t loop = ((e[10] & 0x0Fu) << 8) | e[11];
        if (at + 12 + loop > end) return;
        int64_t mjd = (int64_t(e[2]) << 8) | e[3];
        int64_t time = bcdSeconds(e + 4, 23);
        int64_t duration = bcdSeconds(e + 7, 99);
        at += 12 + loop;
        if (mjd < kMjdOf1970 || time < 0 || duration <= 0) continue;
        int64_t start = (mjd - kMjdOf1970) * 86400 + time;
        if (start > int64_t(UINT32_MAX) - duration) continue;
        eitwriter::Event event;
        event.id = (unsigned(e[0]) << 8) | e[1];
        event.start = unsigned(start);
        event.duration = unsigned(duration);
        event.runningStatus = e[10] >> 5;
        event.freeCa = (e[10] & 0x10) != 0;
        event.descriptors.assign(e + 12, e + 12 + loop);
        events.push_back(event);
    }
}

}  // namespace

bool ClockedTables::analyse(const std::string& path, uint64_t firstPacketOffset, std::string* error) {
    m_schedules.clear();
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr || fseeko(file, off_t(firstPacketOffset), SEEK_SET) != 0) {
        if (file != nullptr) fclose(file);
        if (error != nullptr) *error = "transport stream file " + path + " cannot be read";
        return false;
    }
    // The file is read on whatever thread loads the headend, the first tune's among them, whose
    // stack is small: the buffers live on the heap.
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> chunk(PACKET_SIZE * 512);
    size_t got;
    while ((got = fread(chunk.data(), 1, chunk.size(), file)) > 0) bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
    fclose(file);
    analyse(bytes.data(), bytes.size());
    return true;
}

void ClockedTables::analyse(const uint8_t* bytes, size_t size) {
    m_schedules.clear();
    {
        std::lock_guard<std::mutex> lock(m_made.mutex);
        m_made.made.clear();
    }
    SectionReassembler reassembler({kEitPid});
    std::vector<SectionReassembler::Section> sections;
    for (size_t at = 0; at + PACKET_SIZE <= size; at += PACKET_SIZE) reassembler.feed(bytes + at, sections);

    // Each schedule section once (a file may carry it more than once), by table, service and
    // section number.
    std::set<std::tuple<unsigned, unsigned, unsigned, unsigned, unsigned>> seen;
    for (const SectionReassembler::Section& section : sections) {
        const uint8_t* s = section.bytes.data();
        const size_t n = section.bytes.size();
        if (n < kEitHeader + kCrcSize || s[0] < 0x50 || s[0] > 0x6F || (s[1] & 0x80) == 0 || !crcHolds(s, n)) continue;
        unsigned sid = (unsigned(s[3]) << 8) | s[4], tsid = (unsigned(s[8]) << 8) | s[9], onid = (unsigned(s[10]) << 8) | s[11];
        if (!seen.insert(std::make_tuple(unsigned(s[0]), onid, tsid, sid, unsigned(s[6]))).second) continue;
        readEvents(s, n, m_schedules[Key(onid, tsid, sid, s[0] < 0x60)]);
    }
    for (auto& entry : m_schedules) {
        std::vector<eitwriter::Event>& events = entry.second;
        std::stable_sort(events.begin(), events.end(), [](const eitwriter::Event& a, const eitwriter::Event& b) { return a.start < b.start; });
        events.erase(std::unique(events.begin(), events.end(),
                                 [](const eitwriter::Event& a, const eitwriter::Event& b) { return a.start == b.start; }),
                     events.end());
    }
}

const std::vector<eitwriter::Event>* ClockedTables::schedule(unsigned onid, unsigned tsid, unsigned sid, bool actual) const {
    auto found = m_schedules.find(Key(onid, tsid, sid, actual));
    return found == m_schedules.end() ? nullptr : &found->second;
}

void ClockedTables::restamp(uint8_t* packets, size_t count, int64_t utc) const {
    for (size_t k = 0; k < count; ++k) {
        uint8_t* p = packets + k * PACKET_SIZE;
        if (p[0] != 0x47 || (p[1] & 0x40) == 0 || (p[3] & 0xC0) != 0) continue;
        unsigned pid = ((p[1] & 0x1Fu) << 8) | p[2];
        if (pid != kTimePid && pid != kEitPid) continue;
        unsigned adaptation = (p[3] >> 4) & 3u;
        if ((adaptation & 1u) == 0) continue;
        size_t start = 4 + (adaptation == 3 ? 1u + p[4] : 0u);
        // Only a section right after the pointer field, with at least its header in the packet.
        if (start + 1 + 3 > PACKET_SIZE || p[start] != 0) continue;
        uint8_t* section = p + start + 1;
        size_t room = PACKET_SIZE - start - 1;
        if (sectionSize(section) > room) continue;
        if (pid == kTimePid) {
            restampTime(section, room, utc);
        } else {
            restampPresentFollowing(section, room, utc);
        }
    }
}

void ClockedTables::restampTime(uint8_t* s, size_t room, int64_t utc) const {
    const size_t size = sectionSize(s);
    if (s[0] == sectionbuilder::TDT_TABLE_ID && size == 8) {
        sectionbuilder::writeUtc(utc, s + 3);
    } else if (s[0] == sectionbuilder::TOT_TABLE_ID && size >= 3 + 5 + 2 + kCrcSize && crcHolds(s, size)) {
        sectionbuilder::writeUtc(utc, s + 3);
        writeCrc(s, size);
    }
}

void ClockedTables::restampPresentFollowing(uint8_t* s, size_t room, int64_t utc) const {
    const size_t size = sectionSize(s);
    if ((s[0] != eitwriter::PF_ACTUAL && s[0] != eitwriter::PF_OTHER) || (s[1] & 0x80) == 0 || size < kEitHeader + kCrcSize ||
        s[6] > 1 || !crcHolds(s, size)) {
        return;
    }
    // The packet holds this section alone: what follows it is stuffing.
    for (size_t i = size; i < room; ++i) {
        if (s[i] != 0xFF) return;
    }
    const bool actual = s[0] == eitwriter::PF_ACTUAL;
    eitwriter::Service service;
    service.sid = (unsigned(s[3]) << 8) | s[4];
    service.tsid = (unsigned(s[8]) << 8) | s[9];
    service.onid = (unsigned(s[10]) << 8) | s[11];
    const Key key(service.onid, service.tsid, service.sid, actual);
    const unsigned number = s[6];
    auto put = [&](const std::vector<eitwriter::Bytes>& made) {
        const eitwriter::Bytes& section = made[number];
        std::copy(section.begin(), section.end(), s);
        std::fill(s + section.size(), s + room, 0xFF);
    };
    {
        std::lock_guard<std::mutex> lock(m_made.mutex);
        auto found = m_made.made.find(key);
        if (found != m_made.made.end() && found->second.room == room && found->second.from <= utc && utc < found->second.until) {
            if (found->second.sections.size() == 2) put(found->second.sections);
            return;
        }
    }
    auto events = m_schedules.find(key);
    if (events == m_schedules.end()) return;
    Made made;
    made.from = utc;
    made.room = room;
    made.sections = PresentFollowing::sections(actual, service, events->second, utc, room, &made.until);
    if (made.sections.size() == 2) put(made.sections);
    std::lock_guard<std::mutex> lock(m_made.mutex);
    m_made.made[key] = std::move(made);
}

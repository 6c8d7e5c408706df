// Writes EIT sections for the demo broadcast, the broadcast clock, the tests and the benchmark: present/following and
// segmented schedule sections, actual and other, from a table of events whose descriptors are
// made by the helpers below (short and extended event, content, content identifier, parental
// rating, CA identifier, preferred name identifier, linkage, component, the UK guidance
// descriptor in its private data specifier's scope, FTA content management).
//
// Schedule: table 0x50 (actual) or 0x60 (other) and up hold four days each from the UTC midnight
// of the first day given; each day has eight three-hour segments of eight section numbers. Only
// segments holding events are written; an event goes into the segment of its start. A segment
// whose events do not fit one section is spread over its eight section numbers.
#ifndef PLATFORM_BROADCAST_EITSECTIONWRITER_H
#define PLATFORM_BROADCAST_EITSECTIONWRITER_H

#include "platform/broadcast/SectionBuilder.h"
#include "platform/broadcast/TimeSections.h"

#include <map>
#include <string>
#include <vector>

namespace eitwriter {

using sectionbuilder::Bytes;
using sectionbuilder::operator+;

struct Event {
    unsigned id = 0;
    unsigned start = 0;     // seconds since 1970-01-01 UTC
    unsigned duration = 0;  // seconds
    unsigned runningStatus = 4;
    bool freeCa = false;
    Bytes descriptors;
};

struct Service {
    unsigned onid = 0, tsid = 0, sid = 0;
};

enum : unsigned { PF_ACTUAL = 0x4E, PF_OTHER = 0x4F, SCHEDULE_ACTUAL = 0x50, SCHEDULE_OTHER = 0x60, MAX_SECTION = 4096 };

// The event entry: id, MJD and BCD start, BCD duration, status, free CA and the loop.
inline Bytes entry(const Event& e) {
    using sectionbuilder::bcdByte;
    unsigned d = e.duration;
    Bytes b = {static_cast<unsigned char>(e.id >> 8), static_cast<unsigned char>(e.id)};
    b = b + sectionbuilder::utcBytes(e.start);
    b = b + Bytes{bcdByte(d / 3600), bcdByte(d / 60 % 60), bcdByte(d % 60),
                  static_cast<unsigned char>((e.runningStatus & 7) << 5 | (e.freeCa ? 0x10 : 0) | (e.descriptors.size() >> 8 & 0x0F)),
                  static_cast<unsigned char>(e.descriptors.size())};
    return b + e.descriptors;
}

// One EIT section with the given header values and event entries (already encoded).
inline Bytes section(unsigned tableId, const Service& s, unsigned version, unsigned sectionNo, unsigned lastSectionNo,
                     unsigned segmentLast, unsigned lastTableId, const std::vector<Bytes>& entries) {
    sectionbuilder::Header h;
    h.tid = tableId;
    h.tidxt = s.sid;
    h.version = version;
    h.sectionNo = sectionNo;
    h.lastSectionNo = lastSectionNo;
    Bytes body = {static_cast<unsigned char>(s.tsid >> 8), static_cast<unsigned char>(s.tsid), static_cast<unsigned char>(s.onid >> 8),
                  static_cast<unsigned char>(s.onid), static_cast<unsigned char>(segmentLast), static_cast<unsigned char>(lastTableId)};
    for (const Bytes& e : entries) body = body + e;
    return sectionbuilder::make(h, body);
}

// The present (section 0) and following (section 1) sections; an event with id 0 and no
// duration leaves its section empty.
inline std::vector<Bytes> presentFollowing(bool actual, const Service& s, unsigned version, const Event& present, const Event& following) {
    unsigned tid = actual ? PF_ACTUAL : PF_OTHER;
    std::vector<Bytes> out;
    const Event* events[2] = {&present, &following};
    for (unsigned n = 0; n < 2; ++n) {
        std::vector<Bytes> entries;
        if (events[n]->id != 0 || events[n]->duration != 0) entries.push_back(entry(*events[n]));
        out.push_back(section(tid, s, version, n, 1, 1, tid, entries));
    }
    return out;
}

// The schedule sections of the events, in table and section order, counted from the UTC midnight
// of firstDay (seconds); events before it or beyond 64 days are left out.
inline std::vector<Bytes> schedule(bool actual, const Service& s, unsigned version, unsigned firstDay, const std::vector<Event>& events) {
    unsigned base = actual ? SCHEDULE_ACTUAL : SCHEDULE_OTHER;
    unsigned midnight = firstDay - firstDay % 86400;
    // (table index, segment within the table) -> sections' entries
    std::map<unsigned, std::vector<std::vector<Bytes>>> segments;
    for (const Event& e : events) {
        if (e.start < midnight) continue;
        unsigned segment = (e.start - midnight) / 10800;  // 0 .. 511
        if (segment >= 512) continue;
        std::vector<std::vector<Bytes>>& sections = segments[segment];
        Bytes encoded = entry(e);
        if (sections.empty()) sections.emplace_back();
        unsigned used = 14 + 4;
        for (const Bytes& b : sections.back()) used += static_cast<unsigned>(b.size());
        if (used + encoded.size() > MAX_SECTION && sections.size() < 8) sections.emplace_back();
        sections.back().push_back(encoded);
    }
    if (segments.empty()) return {};
    unsigned lastSegment = segments.rbegin()->first;
    unsigned lastTable = base + lastSegment / 32;
    std::vector<Bytes> out;
    for (const auto& seg : segments) {
        unsigned table = base + seg.first / 32;
        unsigned first = seg.first % 32 * 8;
        unsigned segmentLast = first + static_cast<unsigned>(seg.second.size()) - 1;
        // The last section number of the table: the last one of its last segment written.
        unsigned tableLast = 0;
        for (const auto& other : segments) {
            if (base + other.first / 32 == table) tableLast = other.first % 32 * 8 + static_cast<unsigned>(other.second.size()) - 1;
        }
        for (unsigned k = 0; k < seg.second.size(); ++k) {
            out.push_back(section(table, s, version, first + k, tableLast, segmentLast, lastTable, seg.second[k]));
        }
    }
    return out;
}

// ---- descriptors ----

inline Bytes language(const char* code) { return sectionbuilder::text(code); }

inline Bytes shortEvent(const char* lang, const std::string& name, const std::string& text) {
    Bytes p = language(lang);
    p.push_back(static_cast<unsigned char>(name.size()));
    p = p + Bytes(name.begin(), name.end());
    p.push_back(static_cast<unsigned char>(text.size()));
    p = p + Bytes(text.begin(), text.end());
    return sectionbuilder::descriptor(0x4D, p);
}

// Without items.
inline Bytes extendedEvent(unsigned number, unsigned last, const char* lang, const std::string& text) {
    Bytes p = {static_cast<unsigned char>(number << 4 | (last & 0x0F))};
    p = p + language(lang);
    p.push_back(0);  // length_of_items
    p.push_back(static_cast<unsigned char>(text.size()));
    p = p + Bytes(text.begin(), text.end());
    return sectionbuilder::descriptor(0x4E, p);
}

inline Bytes content(unsigned nibbles, unsigned user = 0) {
    return sectionbuilder::descriptor(0x54, {static_cast<unsigned char>(nibbles), static_cast<unsigned char>(user)});
}
inline Bytes parentalRating(const char* country, unsigned rating) {
    return sectionbuilder::descriptor(0x55, language(country) + Bytes{static_cast<unsigned char>(rating)});
}
inline Bytes caIdentifier(unsigned systemId) {
    return sectionbuilder::descriptor(0x53, {static_cast<unsigned char>(systemId >> 8), static_cast<unsigned char>(systemId)});
}
inline Bytes preferredNameIdentifier(unsigned id) { return sectionbuilder::descriptor(0x85, {static_cast<unsigned char>(id)}); }
// A CRID of type t (locator in-line).
inline Bytes contentIdentifier(unsigned type, const std::string& crid) {
    Bytes p = {static_cast<unsigned char>(type << 2 | 0), static_cast<unsigned char>(crid.size())};
    return sectionbuilder::descriptor(0x76, p + Bytes(crid.begin(), crid.end()));
}
inline Bytes component(unsigned content, unsigned type, unsigned tag, const char* lang) {
    return sectionbuilder::descriptor(0x50, Bytes{static_cast<unsigned char>(0xF0 | content), static_cast<unsigned char>(type),
                                               static_cast<unsigned char>(tag)} + language(lang));
}
inline Bytes eventLinkage(unsigned tsid, unsigned onid, unsigned sid, unsigned targetEvent) {
    return sectionbuilder::descriptor(0x4A, {static_cast<unsigned char>(tsid >> 8), static_cast<unsigned char>(tsid),
                                          static_cast<unsigned char>(onid >> 8), static_cast<unsigned char>(onid),
                                          static_cast<unsigned char>(sid >> 8), static_cast<unsigned char>(sid), 0x0D,
                                          static_cast<unsigned char>(targetEvent >> 8), static_cast<unsigned char>(targetEvent), 0x00});
}
inline Bytes ftaContentManagement(unsigned flags) { return sectionbuilder::descriptor(0x7E, {static_cast<unsigned char>(flags)}); }
// The UK guidance descriptor (0x89) with its private data specifier (0x233A) in front.
inline Bytes ukGuidance(const char* lang, const std::string& text) {
    Bytes p = {0x00};
    p = p + language(lang);
    p = p + Bytes(text.begin(), text.end());
    return sectionbuilder::specifier(0x233A) + sectionbuilder::descriptor(0x89, p);
}

}  // namespace eitwriter

#endif

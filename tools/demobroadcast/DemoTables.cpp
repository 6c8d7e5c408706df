#include "tools/demobroadcast/DemoTables.h"

#include "platform/broadcast/PresentFollowing.h"
#include "tools/demobroadcast/DemoSearchSchedule.h"

#include <algorithm>

namespace demobroadcast {

namespace sb = sectionbuilder;
using sectionbuilder::operator+;

namespace {

unsigned char hi(unsigned v) { return static_cast<unsigned char>(v >> 8); }
unsigned char lo(unsigned v) { return static_cast<unsigned char>(v); }

Bytes word(unsigned v) { return {hi(v), lo(v)}; }
Bytes dword(uint32_t v) { return {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16), hi(v), lo(v)}; }

// The codes of the delivery descriptors.
unsigned guardCode(const char* guard) {
    const char* const guards[] = {"1/32", "1/16", "1/8", "1/4", "1/128", "19/128", "19/256"};
    for (unsigned i = 0; i < 7; ++i) {
        if (std::string(guard) == guards[i]) return i;
    }
    return 0;
}
unsigned modeCode(const char* fft) {
    const char* const modes[] = {"2k", "8k", "4k", "1k", "16k", "32k"};
    for (unsigned i = 0; i < 6; ++i) {
        if (std::string(fft) == modes[i]) return i;
    }
    return 1;
}
unsigned terrestrialRateCode(const char* rate) {
    const char* const rates[] = {"1/2", "2/3", "3/4", "5/6", "7/8"};
    for (unsigned i = 0; i < 5; ++i) {
        if (std::string(rate) == rates[i]) return i;
    }
    return 1;
}
unsigned terrestrialConstellationCode(const char* constellation) {
    std::string c = constellation;
    return c == "qpsk" ? 0 : c == "16qam" ? 1 : 2;
}

// The terrestrial delivery system descriptor: centre frequency in 10 Hz, 8 MHz, high priority,
// no time slicing or MPE-FEC, no hierarchy.
Bytes terrestrialDelivery(const Multiplex& mux) {
    Bytes p = dword(mux.frequencyKHz() * 100);
    p.push_back(0x00 << 5 | 0x10 | 0x08 | 0x04 | 0x03);
    p.push_back(static_cast<unsigned char>(terrestrialConstellationCode(mux.constellation) << 6 | 0 << 3 | terrestrialRateCode(mux.codeRate)));
    p.push_back(static_cast<unsigned char>(terrestrialRateCode(mux.codeRate) << 5 | guardCode(mux.guard) << 3 | modeCode(mux.fft) << 1));
    p = p + dword(0xFFFFFFFF);
    return sb::descriptor(0x5A, p);
}

// The T2 delivery system descriptor: PLP, T2 system, SISO, 8 MHz, guard and mode, one cell
// with its centre frequency.
Bytes t2Delivery(const Multiplex& mux) {
    Bytes p = {static_cast<unsigned char>(mux.plpId)};
    p = p + word(mux.t2SystemId);
    p.push_back(0x00 << 6 | 0x0 << 2 | 0x03);
    p.push_back(static_cast<unsigned char>(guardCode(mux.guard) << 5 | modeCode(mux.fft) << 2 | 0 << 1 | 0));
    p = p + word(mux.cellId) + dword(mux.frequencyKHz() * 100);
    p.push_back(0);  // no subcells
    return sb::extension(0x04, p);
}

// Descriptors of one tag over entries of a fixed size, at most 63 entries each: as many channel
// numbers as a descriptor's 255 bytes take, and fewer services than a service list could hold,
// which libdvbpsi refuses from 84 on. One descriptor for a multiplex of a few services.
Bytes descriptorsOf(unsigned tag, const Bytes& entries, size_t entrySize) {
    const size_t most = 63 * entrySize;
    Bytes d;
    for (size_t at = 0; at < entries.size() || at == 0; at += most) {
        size_t end = std::min(entries.size(), at + most);
        d = d + sb::descriptor(tag, Bytes(entries.begin() + std::ptrdiff_t(at), entries.begin() + std::ptrdiff_t(end)));
    }
    return d;
}

// Channel numbers (tag 0x83, or 0x88 for the HD simulcast numbers): visible, 10 bits.
Bytes channelNumbers(unsigned tag, const std::vector<std::pair<unsigned, unsigned>>& numbers) {
    Bytes p;
    for (const auto& n : numbers) p = p + word(n.first) + word(0xFC00 | (n.second & 0x3FF));
    return descriptorsOf(tag, p, 4);
}

// The target region descriptor of a multiplex's entry (extension 0x09): the first region's
// country, then each region with its depth and codes.
Bytes targetRegions(const std::vector<Region>& regions) {
    if (regions.empty()) return {};
    Bytes p = Bytes{0x09} + sb::text(regions[0].country.c_str());
    for (const Region& r : regions) {
        bool ownCountry = r.country != regions[0].country;
        p.push_back(static_cast<unsigned char>(0xF8 | (ownCountry ? 0x04 : 0x00) | (r.depth & 0x03)));
        if (ownCountry) p = p + sb::text(r.country.c_str());
        if (r.depth >= 1) p.push_back(static_cast<unsigned char>(r.primary));
        if (r.depth >= 2) p.push_back(static_cast<unsigned char>(r.secondary));
        if (r.depth >= 3) p = p + word(r.tertiary);
    }
    return sb::descriptor(0x7F, p);
}

// The English names of the regions of one country (extension 0x0A): per region its depth and
// name length, the name and its codes.
Bytes targetRegionNames(const std::vector<Region>& regions) {
    if (regions.empty()) return {};
    Bytes p = Bytes{0x0A} + sb::text(regions[0].country.c_str()) + sb::text("eng");
    for (const Region& r : regions) {
        p.push_back(static_cast<unsigned char>((r.depth & 0x03) << 6 | (r.name.size() & 0x3F)));
        p = p + sb::text(r.name.c_str());
        p.push_back(static_cast<unsigned char>(r.primary));
        if (r.depth >= 2) p.push_back(static_cast<unsigned char>(r.secondary));
        if (r.depth >= 3) p = p + word(r.tertiary);
    }
    return sb::descriptor(0x7F, p);
}

Bytes networkStream(const Multiplex& mux, unsigned onid) {
    Bytes list;
    std::vector<std::pair<unsigned, unsigned>> lcns, hdLcns;
    for (const Service& s : mux.services) {
        list = list + word(s.id) + Bytes{static_cast<unsigned char>(s.type)};
        lcns.push_back({s.id, s.lcn});
        if (s.hdLcn >= 0) hdLcns.push_back({s.id, unsigned(s.hdLcn)});
    }
    Bytes d = mux.t2 ? t2Delivery(mux) : terrestrialDelivery(mux);
    d = d + descriptorsOf(0x41, list, 3) + sb::specifier(0x233A) + channelNumbers(0x83, lcns);
    if (!hdLcns.empty()) d = d + channelNumbers(0x88, hdLcns);
    d = d + targetRegions(mux.targetRegions);
    return word(mux.tsid) + word(onid) + sb::loop(d);
}

Bytes serviceDescriptor(const Plan& plan, const Service& s) {
    Bytes p = {static_cast<unsigned char>(s.type), static_cast<unsigned char>(plan.provider.size())};
    p = p + sb::text(plan.provider.c_str());
    p.push_back(static_cast<unsigned char>(s.name.size()));
    p = p + sb::text(s.name.c_str());
    return sb::descriptor(0x48, p);
}

// The SDT of a multiplex: one section, or as many as its services need at 1,024 bytes a section.
std::vector<Bytes> sdt(bool actual, const Plan& plan, const Multiplex& mux) {
    const size_t mostBody = 1024 - 8 - 4 - 3;  // less the header, the CRC and the network id
    std::vector<std::vector<sb::Service>> parts(1);
    size_t body = 0;
    for (const Service& s : mux.services) {
        sb::Service entry;
        entry.id = s.id;
        entry.descriptors = serviceDescriptor(plan, s) + sb::specifier(0x233A) +
                            sb::descriptor(0x73, sb::text(plan.cridAuthority.c_str()));
        entry.eitSchedule = true;
        entry.scrambled = s.scrambled;
        if (!parts.back().empty() && body + 5 + entry.descriptors.size() > mostBody) {
            parts.emplace_back();
            body = 0;
        }
        body += 5 + entry.descriptors.size();
        parts.back().push_back(entry);
    }
    std::vector<Bytes> sections;
    for (size_t k = 0; k < parts.size(); ++k) {
        sb::Header h;
        h.tid = actual ? 0x42 : 0x46;
        h.tidxt = mux.tsid;
        h.sectionNo = unsigned(k);
        h.lastSectionNo = unsigned(parts.size() - 1);
        sections.push_back(sb::make(h, sb::sdtBody(plan.originalNetworkId, parts[k])));
    }
    return sections;
}

// The PMT of a service whose PCR comes on pcrPid.
Bytes pmt(const Service& s, unsigned pcrPid) {
    std::vector<sb::Stream> streams;
    // A scrambled service names its conditional-access system on the streams it scrambles.
    Bytes ca;
    if (s.scrambled) {
        ca = sb::descriptor(0x09, {uint8_t(kDemoCaSystem >> 8), uint8_t(kDemoCaSystem), uint8_t(0xE0 | kDemoCaPid >> 8),
                                   uint8_t(kDemoCaPid)});
    }
    if (s.video != Video::NONE) streams.push_back({s.videoStreamType(), s.videoPid, sb::descriptor(0x52, {0x01}) + ca});
    Bytes language = sb::descriptor(0x0A, sb::text("eng") + Bytes{0x00});
    streams.push_back({s.audioStreamType(), s.audioPid, sb::descriptor(0x52, {0x02}) + language + ca});
    // Audio description: English with audio type 3 (visually impaired commentary), and a second
    // track in its own language.
    if (s.adPid != 0) {
        Bytes described = sb::descriptor(0x0A, sb::text("eng") + Bytes{0x03});
        streams.push_back({s.audioStreamType(), s.adPid, sb::descriptor(0x52, {0x03}) + described});
    }
    if (s.secondAdPid != 0) {
        Bytes described = sb::descriptor(0x0A, sb::text(s.secondAdLanguage) + Bytes{0x03});
        streams.push_back({s.audioStreamType(), s.secondAdPid, sb::descriptor(0x52, {0x05}) + described});
    }
    // DVB subtitles: English, for a 4:3 display (type 0x10), composition and ancillary page 1.
    if (s.subtitlePid != 0) {
        Bytes subtitling = sb::descriptor(0x59, sb::text("eng") + Bytes{0x10, 0x00, kSubtitlePage, 0x00, kSubtitlePage});
        streams.push_back({0x06, s.subtitlePid, sb::descriptor(0x52, {0x04}) + subtitling});
    }
    // Related content: private sections (stream type 5) named by an empty related content
    // descriptor.
    if (s.rctPid != 0) streams.push_back({0x05, s.rctPid, sb::descriptor(0x74, {})});
    sb::Header h;
    h.tid = 0x02;
    h.tidxt = s.id;
    return sb::make(h, sb::pmtBody(pcrPid, {}, streams));
}

// One link of the related content table: a media URI link (type 0) of the how-related
// classification scheme 2 with the trailer's term, group 0 and precedence 0, its promotional
// text in English, no icon, and the event's name in a short event descriptor.
Bytes rctLink(const Trailer& t) {
    Bytes info = {0x0C, static_cast<unsigned char>(0x20 | (t.term >> 8 & 0x0F)), lo(t.term), 0x00,
                  static_cast<unsigned char>(t.uri.size())};
    info = info + sb::text(t.uri.c_str());
    info.push_back(0xC1);  // one promotional item
    info = info + sb::text("eng") + Bytes{static_cast<unsigned char>(t.promotion.size())} + sb::text(t.promotion.c_str());
    Bytes descriptors = eitwriter::shortEvent("eng", t.eventName, "");
    info = info + word(static_cast<unsigned>(descriptors.size()) & 0x0FFF) + descriptors;
    return word(0xF000 | static_cast<unsigned>(info.size())) + info;
}

const char* const kTitles[] = {"Morning Report", "Garden Hour", "The Big Quiz", "Kitchen Table", "Film: The Long Road",
                               "World Tonight", "Late Music", "Nature Walk", "Local News", "Old Houses",
                               "Science Now", "Comedy Club"};
const unsigned kMinutes[] = {30, 60, 90, 60, 120, 30, 45, 75};

}  // namespace

Bytes relatedContentSection(const Service& s) {
    Bytes body = word(2026) + Bytes{static_cast<unsigned char>(s.trailers.size())};
    for (const Trailer& t : s.trailers) body = body + rctLink(t);
    body = body + sb::loop({});
    sb::Header h;
    h.tid = 0x76;
    h.tidxt = s.id;
    return sb::make(h, body);
}

EventCrids cridsOf(const Service& service, unsigned n) {
    EventCrids crids;
    if (service.type == 0x02 || service.type == 0x0A) {
        crids.series = "/music-mix";
        return crids;
    }
    const unsigned title = (n + service.id) % 12;
    const std::string episode = std::to_string(n % 20 + 1);
    if (title == 4) {
        // The film: one showing a day as a rule, told apart by instance from the next day's.
        crids.programme = "/film/long-road#" + std::to_string(n / 24 % 2 + 1);
    } else if (title == 11) {
        crids.programme = "crid://Comedy.Example/club/" + episode;
        crids.series = "crid://comedy.example/club";
    } else {
        crids.programme = "/series" + std::to_string(title) + "/" + episode;
        crids.series = "/series" + std::to_string(title);
    }
    return crids;
}

EventCrids cridsOf(const Plan& plan, const Service& service, unsigned n) {
    if (plan.episodeSeconds == 0 || service.type == 0x02 || service.type == 0x0A) return cridsOf(service, n);
    EventCrids crids;
    const std::string series = "/quick" + std::to_string(service.lcn);
    if (n % 2 == 1 && (n + 1) / 2 <= plan.episodes) {
        crids.programme = series + "/" + std::to_string((n + 1) / 2);
        crids.series = series;
    } else {
        crids.programme = series + "-between/" + std::to_string(n);
    }
    return crids;
}

namespace {

// How long a service's programme n lasts, in seconds.
unsigned durationOf(const Plan& plan, const Service& service, unsigned n) {
    if (plan.episodeSeconds == 0) return kMinutes[(n + service.id) % 8] * 60;
    if (n == 0) return plan.leadInSeconds;
    return n < 2 * plan.episodes ? plan.episodeSeconds : 3600;
}

// The title of a service's programme n.
std::string titleOf(const Plan& plan, const Service& service, unsigned n) {
    if (service.type == 0x02 || service.type == 0x0A) return "Music Mix";
    if (plan.episodeSeconds != 0 && !cridsOf(plan, service, n).series.empty()) return "Short Story";
    return kTitles[(n + service.id) % 12];
}

}  // namespace

// The HD simulcast of a service: the service of another multiplex whose HD number is the
// service's own channel number. Null when there is none.
const std::pair<const Multiplex*, const Service*> hdSimulcastOf(const Plan& plan, const Service& service) {
    for (const Multiplex& m : plan.multiplexes) {
        for (const Service& s : m.services) {
            if (&s != &service && s.hdLcn >= 0 && unsigned(s.hdLcn) == service.lcn) return {&m, &s};
        }
    }
    return {nullptr, nullptr};
}

std::vector<eitwriter::Event> scheduleOf(const Plan& plan, const Service& service) {
    if (plan.searchSchedule) return searchScheduleEvents(searchSchedule(), service.id);
    std::vector<eitwriter::Event> events;
    // The simulcast runs the same schedule times with the same event ids: each event links to its
    // HD twin (event linkage), as the receiver's HD alternatives look for.
    const std::pair<const Multiplex*, const Service*> hd = hdSimulcastOf(plan, service);
    const int64_t end = plan.clockUtc + int64_t(plan.days) * 86400;
    int64_t start = plan.clockUtc;
    unsigned n = 0;
    while (start < end) {
        eitwriter::Event e;
        e.id = 1 + n;
        e.start = unsigned(start);
        e.duration = durationOf(plan, service, n);
        e.runningStatus = 1;
        std::string title = titleOf(plan, service, n);
        std::string text = "Part " + std::to_string(n % 20 + 1) + " of the series on " + service.name + ".";
        e.descriptors = eitwriter::shortEvent("eng", title, text) + eitwriter::content(service.genre) + sb::specifier(0x233A);
        EventCrids crids = cridsOf(plan, service, n);
        if (!crids.programme.empty()) e.descriptors = e.descriptors + eitwriter::contentIdentifier(0x31, crids.programme);
        if (!crids.series.empty()) e.descriptors = e.descriptors + eitwriter::contentIdentifier(0x32, crids.series);
        if (n < service.recommendingEvents) {
            for (const std::string& crid : service.recommendations) e.descriptors = e.descriptors + eitwriter::contentIdentifier(0x33, crid);
        }
        if (hd.second != nullptr) e.descriptors = e.descriptors + eitwriter::eventLinkage(hd.first->tsid, plan.originalNetworkId, hd.second->id, e.id);
        events.push_back(e);
        start += e.duration;
        ++n;
    }
    return events;
}

std::vector<sb::LocalTimeOffset> ukTimeOffsets() {
    sb::LocalTimeOffset gbr;
    gbr.country = "GBR";
    gbr.offsetMinutes = 0;
    gbr.timeOfChange = 1806195600;  // 2027-03-28 01:00:00 UTC
    gbr.nextOffsetMinutes = 60;
    return {gbr};
}

MultiplexTables tablesOf(const Plan& plan, const Multiplex& mux) {
    MultiplexTables t;
    std::vector<std::pair<unsigned, unsigned>> programmes = {{0, NIT_PID}};
    for (const Service& s : mux.services) {
        programmes.push_back({s.id, s.pmtPid});
        // ffmpeg writes a crowded multiplex's PCR on its first stream only: the first service's.
        t.pmts.push_back({s.pmtPid, pmt(s, mux.crowded ? mux.services[0].pcrPid() : s.pcrPid())});
        if (s.rctPid != 0) t.relatedContent.push_back({s.rctPid, relatedContentSection(s)});
    }
    sb::Header patHeader;
    patHeader.tid = 0x00;
    patHeader.tidxt = mux.tsid;
    t.pat = sb::make(patHeader, sb::patBody(programmes));

    // The NIT: the network's descriptors in each section and as many multiplexes' entries as a
    // section's 1,024 bytes take (hundreds of services need several sections).
    Bytes network = sb::descriptor(0x40, sb::text(plan.networkName.c_str())) + targetRegionNames(plan.regionNames);
    const size_t mostStreams = 1024 - 8 - 4 - 2 - network.size() - 2;  // less the header, the CRC and both loop lengths
    std::vector<Bytes> streams(1);
    for (const Multiplex& m : plan.multiplexes) {
        Bytes entry = networkStream(m, plan.originalNetworkId);
        if (!streams.back().empty() && streams.back().size() + entry.size() > mostStreams) streams.emplace_back();
        streams.back() = streams.back() + entry;
    }
    sb::Header nitHeader;
    nitHeader.tid = 0x40;
    nitHeader.tidxt = plan.networkId;
    nitHeader.lastSectionNo = unsigned(streams.size() - 1);
    for (size_t k = 0; k < streams.size(); ++k) {
        nitHeader.sectionNo = unsigned(k);
        t.nit.push_back(sb::make(nitHeader, sb::loop(network) + sb::loop(streams[k])));
    }

    t.sdtActual = sdt(true, plan, mux);
    for (const Multiplex& m : plan.multiplexes) {
        if (m.tsid == mux.tsid) continue;
        std::vector<Bytes> other = sdt(false, plan, m);
        t.sdtOther.insert(t.sdtOther.end(), other.begin(), other.end());
    }

    for (const Multiplex& m : plan.multiplexes) {
        const bool actual = m.tsid == mux.tsid;
        for (const Service& s : m.services) {
            eitwriter::Service id{plan.originalNetworkId, m.tsid, s.id};
            std::vector<eitwriter::Event> events = scheduleOf(plan, s);
            (actual ? t.presentFollowingActual : t.presentFollowingOther)
                .push_back(PresentFollowing::sections(actual, id, events, plan.clockUtc));
            std::vector<Bytes> schedule = eitwriter::schedule(actual, id, 0, unsigned(plan.clockUtc), events);
            std::vector<Bytes>& into = actual ? t.scheduleActual : t.scheduleOther;
            into.insert(into.end(), schedule.begin(), schedule.end());
        }
    }
    t.timeOffsets = sb::localTimeOffsets(ukTimeOffsets());
    return t;
}

}  // namespace demobroadcast

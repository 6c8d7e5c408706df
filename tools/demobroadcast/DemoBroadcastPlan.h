// What the demo broadcast holds: a small country of terrestrial multiplexes on UK UHF channels,
// their services with the codecs, PIDs and channel numbers they are broadcast with, and the
// clock and length of the programme schedule. The demo broadcast tool makes the broadcast from
// it; the tests compare what they decode from the broadcast with it.
#ifndef TOOLS_DEMOBROADCAST_DEMOBROADCASTPLAN_H
#define TOOLS_DEMOBROADCAST_DEMOBROADCASTPLAN_H

#include <cstdint>
#include <string>
#include <vector>

namespace demobroadcast {

enum class Video { NONE, MPEG2, H264 };
enum class Audio { MP2, AAC };

// One link of a service's related content table: a programme (term 2) or a series (term 5) the
// broadcaster promotes, named by its CRID (relative ones take the service's default authority),
// with the event name and the promotional text in English a receiver offers for booking.
struct Trailer {
    unsigned term;
    std::string uri;
    std::string eventName;
    std::string promotion;
};

struct Service {
    unsigned id;
    std::string name;
    unsigned type;       // service_type: 0x01 SD TV, 0x16 H.264 SD TV, 0x19 HD TV, 0x02 and 0x0A radio
    unsigned lcn;        // logical channel number
    int hdLcn;           // the number an HD receiver gives it (HD simulcast), -1 none
    Video video;
    Audio audio;
    unsigned width, height;
    const char* picture;  // the ffmpeg test source of its video
    unsigned toneHz;
    unsigned videoKbps, audioKbps;
    unsigned genre;       // content nibbles of its programmes
    // PIDs: the PMT, video (none for radio) and audio.
    unsigned pmtPid, videoPid, audioPid;
    // An audio description track (the main audio's codec, a spoken-over tone) and English DVB
    // subtitles: their PIDs, 0 for none.
    unsigned adPid = 0, subtitlePid = 0;
    // A second audio description track beside the English one, in another language (the same
    // codec, a spoken-over tone of its own): its PID, 0 for none, and its language code.
    unsigned secondAdPid = 0;
    const char* secondAdLanguage = "";
    // Scrambled under a conditional-access system no receiver here has: its PMT names the system
    // on the video and audio (kDemoCaSystem, its ECMs on kDemoCaPid, which carries nothing), its
    // SDT entry sets free_CA_mode, and the payload of its video and audio packets is scrambled.
    bool scrambled = false;
    // A related content table: its PID (0 for none, which the PMT names as a private-sections
    // stream with a related content descriptor) and its links, in order.
    unsigned rctPid = 0;
    std::vector<Trailer> trailers = {};
    // Recommendation CRIDs (content identifier type 0x33) that the service's first
    // recommendingEvents programmes carry, in order.
    std::vector<std::string> recommendations = {};
    unsigned recommendingEvents = 0;
    unsigned pcrPid() const { return video == Video::NONE ? audioPid : videoPid; }
    unsigned videoStreamType() const { return video == Video::H264 ? 0x1B : 0x02; }
    unsigned audioStreamType() const { return audio == Audio::AAC ? 0x0F : 0x03; }
};

// The conditional-access system of the scrambled services, and the PID its ECMs would come on.
const unsigned kDemoCaSystem = 0xFFFE;
const unsigned kDemoCaPid = 0x1FF0;

// A target region: a country (three letters) down to a depth of 0 (the country) to 3, with its
// primary, secondary and tertiary codes, and the name the network gives it (none for depth 0).
struct Region {
    unsigned depth;
    std::string country;
    unsigned primary, secondary, tertiary;
    std::string name;
};

struct Multiplex {
    unsigned number;      // muxN.ts
    bool t2;
    unsigned channel;     // UK UHF channel, 21 to 68
    unsigned tsid;
    unsigned plpId;       // T2
    unsigned t2SystemId;  // T2
    unsigned cellId;
    unsigned strength, quality;  // percent, as the headend puts them on air
    unsigned muxKbps;
    std::vector<Service> services;
    // Transmission parameters, the headend's words and the delivery descriptor's codes.
    const char* constellation;  // "64qam" (T), "256qam" (T2)
    const char* codeRate;       // "2/3"
    const char* guard;          // "1/32" (T), "1/128" (T2)
    const char* fft;            // "8k" (T), "32k" (T2)
    // A hundred services: ffmpeg's own tables (which ours replace) cannot hold a programme each,
    // so it is given them as one (its PCR then comes on the first service's PID, which every
    // PMT names), and it writes small PES packets (see encoderCommand).
    bool crowded = false;
    // The regions the multiplex is meant for (the NIT's target region descriptor of its entry);
    // none in the demo broadcast.
    std::vector<Region> targetRegions = {};
    uint32_t frequencyKHz() const { return 306000u + 8000u * channel; }
    std::string fileName() const { return "mux" + std::to_string(number) + ".ts"; }
};

struct Plan {
    unsigned originalNetworkId;
    unsigned networkId;
    std::string networkName;
    std::string provider;
    int64_t clockUtc;       // the schedule starts here, and so does the broadcast clock
    unsigned days;          // length of the schedule
    unsigned seconds;       // length of each multiplex's loop
    // The default CRID authority every service's SDT entry names (in the UK's private data
    // specifier's scope); the schedule's relative CRIDs belong to it.
    std::string cridAuthority;
    std::vector<Multiplex> multiplexes;
    // The names of the regions (the NIT's target region name descriptor, in English); none in the
    // demo broadcast.
    std::vector<Region> regionNames = {};
    // Short episodes (make-demo-si --short-episodes), so that a series records within minutes:
    // every television service opens with a programme of leadInSeconds, then shows `episodes`
    // episodes of its series of episodeSeconds each, with a programme of the same length between
    // two of them, and hour-long programmes after the last. 0: the usual 30- to 120-minute
    // programmes.
    unsigned episodeSeconds = 0;
    unsigned leadInSeconds = 0;
    unsigned episodes = 0;
    // The search schedule's broadcast (make-demo-si --search-schedule): every service's schedule
    // is the events the search schedule (DemoSearchSchedule.h) gives the service of its id.
    bool searchSchedule = false;
};

// The demo broadcast.
const Plan& demoPlan();

// The guide load (make-demo-si --guide-load): one multiplex of 100 radio services with the demo
// broadcast's eight-day schedule each, on its own.
const Plan& guideLoadPlan();

// The regional demo broadcast (make-demo-si --regions): the demo broadcast whose network names
// regions of England and Wales and meant each multiplex for one of them, so that a terrestrial
// search finds services of several regional variants.
const Plan& regionPlan();

// The list load (make-demo-si --list-load): three multiplexes of 100 radio services each,
// numbered 1 to 300.
const Plan& listLoadPlan();

// The short-episode broadcast (make-demo-si --short-episodes): the demo broadcast's first
// multiplex on its own, with a day of schedule whose series have a few short episodes each.
const Plan& shortEpisodePlan();

// The search schedule's broadcast (make-demo-si --search-schedule): one multiplex of the search
// schedule's television and radio services with its eight days of events, names and genres,
// overlapping revised events included.
const Plan& searchSchedulePlan();

// A UTC time as the headend writes it: 2026-12-14T06:00:00Z.
std::string utcText(int64_t utc);

}  // namespace demobroadcast

#endif

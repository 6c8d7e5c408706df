#include "tools/demobroadcast/DemoBroadcastPlan.h"

#include "tools/demobroadcast/DemoSearchSchedule.h"

#include <cstdio>
#include <ctime>

namespace demobroadcast {

namespace {

// A television service: PIDs from its place k (1, 2, ...) in the multiplex.
Service tv(unsigned k, unsigned id, const char* name, unsigned type, unsigned lcn, Video video, Audio audio,
           unsigned width, unsigned height, const char* picture, unsigned tone, unsigned videoKbps, unsigned genre) {
    Service s{id, name, type, lcn, -1, video, audio, width, height, picture, tone, videoKbps,
              audio == Audio::AAC ? 128u : 96u, genre, 0x100 + 0x10 * k, 0x101 + 0x10 * k, 0x102 + 0x10 * k};
    return s;
}

// A television service that also carries an audio description track and DVB subtitles, on the
// PIDs after its audio.
Service withAudioDescriptionAndSubtitles(Service s) {
    s.adPid = s.audioPid + 1;
    s.subtitlePid = s.audioPid + 2;
    return s;
}

// A television service that carries two audio description tracks, English and Welsh, on the
// PIDs after its audio.
Service withTwoAudioDescriptions(Service s) {
    s.adPid = s.audioPid + 1;
    s.secondAdPid = s.audioPid + 2;
    s.secondAdLanguage = "cym";
    return s;
}

// A pay service that the receiver cannot descramble.
Service scrambled(Service s) {
    s.scrambled = true;
    return s;
}

// Quolt Three's related content and recommendations. Its table, on the PID after its audio,
// promotes Garden Hour's ninth part (programme 8, 14:30 to 15:30 on the first day, shown again
// every 60 programmes) and the Nature Walk series, and names the ninth part a second time in
// capitals, as a careless playout may: a receiver lists it once. Its first programme (World
// Tonight, on air at the clock's start) recommends the same two.
Service withRelatedContent(Service s) {
    s.rctPid = s.audioPid + 1;
    s.trailers = {{2, "/series1/9", "Garden Hour", "New this afternoon: the autumn borders"},
                  {5, "/series7", "Nature Walk", "Every episode of the series"},
                  {2, "/SERIES1/9", "Garden Hour", "New this afternoon: the autumn borders"}};
    s.recommendations = {"/series1/9", "/series7"};
    s.recommendingEvents = 1;
    return s;
}

Service radio(unsigned k, unsigned id, const char* name, unsigned lcn, Audio audio, unsigned tone) {
    Service s{id, name, audio == Audio::AAC ? 0x0Au : 0x02u, lcn, -1, Video::NONE, audio, 0, 0, "", tone, 0,
              audio == Audio::AAC ? 96u : 128u, 0x60, 0x100 + 0x10 * k, 0, 0x102 + 0x10 * k};
    return s;
}

Plan makePlan() {
    Plan plan;
    plan.originalNetworkId = 0x233A;
    plan.networkId = 0x3001;
    plan.networkName = "Quolt Demo";
    plan.provider = "Quolt";
    plan.clockUtc = 1797228000;  // 2026-12-14 06:00:00 UTC
    plan.days = 8;
    plan.seconds = 4;
    plan.cridAuthority = "demo.quolt.tv";

    // Channel 23: the main SD multiplex, with the northern regional service; Quolt Two carries
    // audio description and subtitles.
    Multiplex one{1, false, 23, 0x1001, 0, 0, 4660, 72, 81, 3400, {}, "64qam", "2/3", "1/32", "8k"};
    one.services = {
        tv(1, 0x1041, "Quolt One", 0x01, 1, Video::MPEG2, Audio::MP2, 320, 240, "testsrc", 440, 500, 0x20),
        withAudioDescriptionAndSubtitles(
            tv(2, 0x1042, "Quolt Two", 0x01, 2, Video::MPEG2, Audio::MP2, 320, 240, "smptebars", 550, 500, 0x40)),
        tv(3, 0x1043, "Quolt Local North", 0x01, 8, Video::MPEG2, Audio::MP2, 320, 240, "rgbtestsrc", 660, 400, 0x20),
        radio(4, 0x1044, "Quolt Radio One", 700, Audio::MP2, 330)};

    // Channel 26: DVB-T2 in high definition, carrying the HD simulcast of Quolt One.
    Multiplex two{2, true, 26, 0x2001, 0, 0x8001, 4660, 84, 92, 3800, {}, "256qam", "2/3", "1/128", "32k"};
    two.services = {
        tv(1, 0x2041, "Quolt One HD", 0x19, 101, Video::H264, Audio::AAC, 1280, 720, "testsrc2", 440, 900, 0x20),
        tv(2, 0x2042, "Quolt Four HD", 0x19, 4, Video::H264, Audio::AAC, 1280, 720, "smptehdbars", 770, 900, 0x10)};
    two.services[0].hdLcn = 1;

    // Channel 30: SD in H.264 with related content (trailers to book and recommendations), a
    // shopping channel and a radio service in AAC.
    Multiplex three{3, false, 30, 0x3001, 0, 0, 4660, 78, 86, 2600, {}, "64qam", "2/3", "1/32", "8k"};
    three.services = {
        withRelatedContent(tv(1, 0x3041, "Quolt Three", 0x16, 3, Video::H264, Audio::AAC, 320, 240, "testsrc", 880, 400, 0x10)),
        tv(2, 0x3042, "Quolt Shop", 0x01, 20, Video::MPEG2, Audio::MP2, 320, 240, "smptebars", 990, 300, 0xA0),
        radio(3, 0x3043, "Quolt Radio Two", 701, Audio::AAC, 220)};

    // Channel 35, from another transmitter and weaker here: the southern regional service
    // shares its number with the northern one; Quolt Five carries audio description in English
    // and in Welsh; Quolt Pay is scrambled.
    Multiplex four{4, false, 35, 0x4001, 0, 0, 4661, 58, 66, 2800, {}, "64qam", "2/3", "1/32", "8k"};
    four.services = {
        tv(1, 0x4041, "Quolt Local South", 0x01, 8, Video::MPEG2, Audio::MP2, 320, 240, "rgbtestsrc", 660, 400, 0x20),
        withTwoAudioDescriptions(tv(2, 0x4042, "Quolt Five", 0x01, 5, Video::MPEG2, Audio::MP2, 320, 240, "testsrc", 1100, 400, 0x30)),
        radio(3, 0x4043, "Quolt Radio Three", 702, Audio::MP2, 1200),
        scrambled(tv(4, 0x4044, "Quolt Pay", 0x01, 7, Video::MPEG2, Audio::MP2, 320, 240, "smptebars", 1300, 300, 0x10))};

    plan.multiplexes = {one, two, three, four};
    return plan;
}

// The guide load: the demo network's clock and schedule on one multiplex of 100 radio services
// (channel 40, numbers 1 to 100), the load a guide meets on a busy multiplex. Radio keeps
// ffmpeg's part small (100 mono MP2 tones at 32 kbit/s); a 20 s loop leaves room for the whole
// eight-day schedule once a loop beside a PMT per service every 100 ms.
Plan makeGuideLoadPlan() {
    Plan plan = makePlan();
    plan.seconds = 20;
    Multiplex five{5, false, 40, 0x5001, 0, 0, 4662, 76, 85, 10000, {}, "64qam", "2/3", "1/32", "8k", true};
    for (unsigned k = 1; k <= 100; ++k) {
        Service s = radio(k, 0x5000 + k, ("Quolt Guide " + std::to_string(k)).c_str(), k, Audio::MP2, 200 + 10 * k);
        s.audioKbps = 32;
        s.genre = 0x10 + 0x10 * (k % 10);
        five.services.push_back(s);
    }
    plan.multiplexes = {five};
    return plan;
}

// The list load: the demo network's clock on three multiplexes of 100 radio services each
// (channels 41, 44 and 47, numbers 1 to 300, "Quolt List 1" to "Quolt List 300"), a channel list
// longer than a test reply's usual room. A day of schedule keeps the tables small.
Plan makeListLoadPlan() {
    Plan plan = makePlan();
    plan.days = 1;
    plan.seconds = 10;
    std::vector<Multiplex> muxes;
    for (unsigned m = 0; m < 3; ++m) {
        Multiplex mux{6 + m, false, 41 + 3 * m, 0x6001 + 0x100 * m, 0, 0, 4663, 76, 85, 10000, {}, "64qam", "2/3", "1/32", "8k", true};
        for (unsigned k = 1; k <= 100; ++k) {
            unsigned number = 100 * m + k;
            Service s = radio(k, 0x6000 + 0x100 * m + k, ("Quolt List " + std::to_string(number)).c_str(), number, Audio::MP2, 200 + 10 * k);
            s.audioKbps = 32;
            mux.services.push_back(s);
        }
        muxes.push_back(mux);
    }
    plan.multiplexes = muxes;
    return plan;
}

// The short-episode broadcast: three episodes of half a minute, half a minute apart, the first
// after a minute and a half (time for a receiver to come up, search the band and take in the
// schedule, which takes about 20 s on an idle machine: the rest is room for a loaded one).
Plan makeShortEpisodePlan() {
    Plan plan = makePlan();
    plan.days = 1;
    plan.episodeSeconds = 30;
    plan.leadInSeconds = 90;
    plan.episodes = 3;
    plan.multiplexes.resize(1);
    return plan;
}

// The search schedule's broadcast: its services on one multiplex (channel 50) in its order, each
// numbered by its place (a radio service 700 on: 705 and 706), with its clock and days.
Plan makeSearchSchedulePlan() {
    const SearchSchedule& schedule = searchSchedule();
    Plan plan = makePlan();
    plan.clockUtc = schedule.clockUtc;
    plan.days = schedule.days;
    plan.searchSchedule = true;
    Multiplex mux{9, false, 50, 0x7001, 0, 0, 4664, 76, 85, 3400, {}, "64qam", "2/3", "1/32", "8k"};
    unsigned k = 0;
    for (const SearchScheduleService& s : schedule.services) {
        ++k;
        if (s.type == 0x02) {
            mux.services.push_back(radio(k, s.id, s.name.c_str(), 700 + k, Audio::MP2, 200 + 110 * k));
        } else {
            mux.services.push_back(tv(k, s.id, s.name.c_str(), s.type, k, Video::MPEG2, Audio::MP2, 320, 240, "testsrc", 300 + 110 * k, 300, 0x20));
        }
    }
    plan.multiplexes = {mux};
    return plan;
}

}  // namespace

Plan makeRegionPlan() {
    Plan plan = makePlan();
    const Region wales{1, "gbr", 1, 0, 0, "Wales"}, cardiff{2, "gbr", 1, 1, 0, "Cardiff"}, england{1, "gbr", 2, 0, 0, "England"},
        london{2, "gbr", 2, 3, 0, "London"};
    plan.regionNames = {wales, cardiff, england, london};
    const Region* meant[] = {&wales, &england, &cardiff, &london};
    size_t n = 0;
    for (Multiplex& mux : plan.multiplexes) mux.targetRegions = {*meant[n++ % 4]};
    return plan;
}

const Plan& demoPlan() {
    static const Plan plan = makePlan();
    return plan;
}

const Plan& regionPlan() {
    static const Plan plan = makeRegionPlan();
    return plan;
}

const Plan& guideLoadPlan() {
    static const Plan plan = makeGuideLoadPlan();
    return plan;
}

const Plan& listLoadPlan() {
    static const Plan plan = makeListLoadPlan();
    return plan;
}

const Plan& shortEpisodePlan() {
    static const Plan plan = makeShortEpisodePlan();
    return plan;
}

const Plan& searchSchedulePlan() {
    static const Plan plan = makeSearchSchedulePlan();
    return plan;
}

std::string utcText(int64_t utc) {
    time_t t = time_t(utc);
    struct tm parts;
    gmtime_r(&t, &parts);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                  parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

}  // namespace demobroadcast

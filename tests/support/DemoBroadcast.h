// The demo broadcast for the tests: tools/make-demo-broadcast.sh run on a folder with the tool
// the build made (QUOLT_DEMO_SI, a compile definition with QUOLT_SOURCE_DIR), so that the script
// need not compile it.
#ifndef TESTS_SUPPORT_DEMOBROADCAST_H
#define TESTS_SUPPORT_DEMOBROADCAST_H

#include <cstdlib>
#include <string>

#ifndef QUOLT_DEMO_SI
#define QUOLT_DEMO_SI ""
#endif

namespace testsupport {

// The command that makes the demo broadcast in folder (once: it leaves a whole one as it is).
inline std::string demoBroadcastCommand(const std::string& folder) {
    return std::string("QUOLT_DEMO_SI='") + QUOLT_DEMO_SI + "' '" + QUOLT_SOURCE_DIR + "/tools/make-demo-broadcast.sh' '" + folder + "'";
}

inline bool makeDemoBroadcast(const std::string& folder) { return system(demoBroadcastCommand(folder).c_str()) == 0; }

// The guide load in folder (once): one multiplex of 100 services with eight days of schedule each.
inline bool makeGuideLoadBroadcast(const std::string& folder) {
    return system((demoBroadcastCommand(folder) + " --guide-load").c_str()) == 0;
}

// The regional demo broadcast in folder (once): the demo broadcast whose network offers several
// target regions.
inline bool makeRegionDemoBroadcast(const std::string& folder) {
    return system((demoBroadcastCommand(folder) + " --regions").c_str()) == 0;
}

// The list load in folder (once): three multiplexes of 100 services each, numbered 1 to 300.
inline bool makeListLoadBroadcast(const std::string& folder) {
    return system((demoBroadcastCommand(folder) + " --list-load").c_str()) == 0;
}

// The short-episode broadcast in folder (once): the demo broadcast's first multiplex, whose series
// show three half-minute episodes from a minute and a half after the clock's start.
inline bool makeShortEpisodeBroadcast(const std::string& folder) {
    return system((demoBroadcastCommand(folder) + " --short-episodes").c_str()) == 0;
}

// The search schedule's broadcast in folder (once): one multiplex (mux9.ts) of the guide search's
// known eight-day schedule, and its description (search-schedule.json).
inline bool makeSearchScheduleBroadcast(const std::string& folder) {
    return system((demoBroadcastCommand(folder) + " --search-schedule").c_str()) == 0;
}

// The HbbTV demo broadcast in folder (once): the demo broadcast whose "Quolt One" carries the
// developers' test application in its AIT and carousel, with a stream event object and its events.
inline bool makeHbbTvDemoBroadcast(const std::string& folder) {
    return system((demoBroadcastCommand(folder) + " --hbbtv").c_str()) == 0;
}

}  // namespace testsupport

#endif

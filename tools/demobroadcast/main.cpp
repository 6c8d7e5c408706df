// make-demo-si [--guide-load | --regions | --list-load | --short-episodes | --search-schedule]
// <folder>: makes the multiplexes of the demo broadcast (muxN.ts) and its headend file
// (headend.txt) in folder; with --guide-load those of the guide load instead (mux5.ts: 100
// services with eight days of schedule each), with --regions the demo broadcast whose network
// offers several target regions, with --list-load the list load (mux6.ts to mux8.ts: 300
// services), with --short-episodes its first multiplex whose series have a few half-minute
// episodes, with --search-schedule the search schedule's multiplex (mux9.ts) and beside it the
// schedule's description (search-schedule.json, tools/demobroadcast/DemoSearchSchedule.h) that
// the guide search's reference reads. tools/make-demo-broadcast.sh runs it.
#include "tools/demobroadcast/DemoBroadcastPlan.h"
#include "tools/demobroadcast/DemoMultiplexer.h"
#include "tools/demobroadcast/DemoSearchSchedule.h"

#include <cstdio>
#include <fstream>
#include <iterator>

using namespace demobroadcast;

namespace {

// Reads the whole file in binary mode, so no byte of the stream is translated. A file that cannot
// be opened gives an empty vector, just as an empty file does.
std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces a file that already exists. The size is in bytes, and binary mode keeps line ends in
// the text files as they are on each platform.
bool writeFile(const std::string& path, const void* bytes, size_t size) {
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(bytes), std::streamsize(size));
    return bool(out);
}

// Builds one line without its line end, which main adds. "T " is padded to the width of "T2" so
// that the frequencies of both systems line up; the settings follow as key=value pairs separated
// by single spaces.
std::string headendLine(const Plan& plan, const Multiplex& mux) {
    std::string line = std::string(mux.t2 ? "T2" : "T ") + "  " + std::to_string(mux.frequencyKHz()) + "  bandwidth=8";
    line += std::string(" constellation=") + mux.constellation + " coderate=" + mux.codeRate + " guard=" + mux.guard + " fft=" + mux.fft;
    // Only a T2 line has a plp setting; a T line goes from fft straight to strength.
    if (mux.t2) line += " plp=" + std::to_string(mux.plpId);
    line += " strength=" + std::to_string(mux.strength) + " quality=" + std::to_string(mux.quality);
    // The clock comes from the plan, so all multiplexes of one run carry the same time. The file
    // name has no folder, as headend.txt is written beside the multiplexes.
    line += " cell=" + std::to_string(mux.cellId) + " clock=" + utcText(plan.clockUtc) + " file=" + mux.fileName();
    return line;
}

}  // namespace

// Exits with 2 for wrong arguments, 1 for the first step that fails and 0 otherwise. Multiplexes
// finished before a failure stay in the folder.
int main(int argc, char** argv) {
    // An option counts only when a folder follows it, so at most one of these five flags is true.
    // With a single argument, that argument is the folder.
    const bool guideLoad = argc == 3 && std::string(argv[1]) == "--guide-load";
    const bool regions = argc == 3 && std::string(argv[1]) == "--regions";
    const bool listLoad = argc == 3 && std::string(argv[1]) == "--list-load";
    const bool shortEpisodes = argc == 3 && std::string(argv[1]) == "--short-episodes";
    const bool search = argc == 3 && std::string(argv[1]) == "--search-schedule";
    if (argc != 2 && !guideLoad && !regions && !listLoad && !shortEpisodes && !search) {
        std::fprintf(stderr, "usage: make-demo-si [--guide-load | --regions | --list-load | --short-episodes | --search-schedule] <folder>\n");
        return 2;
    }
    // The folder is the last argument in both forms: argv[1] without an option, argv[2] after one.
    const std::string folder = argv[argc - 1];
    const Plan& plan = guideLoad ? guideLoadPlan()
                       : regions ? regionPlan()
                       : listLoad ? listLoadPlan()
                       : shortEpisodes ? shortEpisodePlan()
                       : search ? searchSchedulePlan()
                                       : demoPlan();
    // The counts for the guide load and the list load are fixed text and must be kept in step with
    // their plans; the others are taken from the plan. The region and short episode plans share
    // the last wording.
    const std::string what = guideLoad ? "The guide load of the PC receiver: 1 multiplex of 100 services"
                             : listLoad ? "The list load of the PC receiver: 3 multiplexes of 100 services"
                             : search ? "The search schedule of the PC receiver: 1 multiplex of " + std::to_string(plan.multiplexes[0].services.size()) + " services"
                                       : "The demo broadcast of the PC receiver: " + std::to_string(plan.multiplexes.size()) +
                                             " terrestrial multiplexes";
    std::string headend =
        "# " + what + " of network \"" + plan.networkName + "\" on UK channels\n"
        "# (tools/make-demo-broadcast.sh). Its clock starts at the start of the programme schedule.\n"
        "lock-delay-ms 100\n"
        "# system  kHz   settings\n";
    for (const Multiplex& mux : plan.multiplexes) {
        // The encoder's output is an intermediate file; the prefix keeps it apart from the
        // finished one, as encoded-mux9.ts from mux9.ts.
        const std::string raw = folder + "/encoded-" + mux.fileName();
        std::string error;
        if (!run(encoderCommand(plan, mux, raw), error)) {
            std::fprintf(stderr, "make-demo-si: %s: %s\n", mux.fileName().c_str(), error.c_str());
            return 1;
        }
        std::vector<uint8_t> multiplexed;
        // The result is kept rather than tested at once, so that the intermediate file is removed
        // whether or not multiplexing succeeded.
        bool made = multiplex(plan, mux, readFile(raw), multiplexed, error);
        std::remove(raw.c_str());
        if (!made) {
            std::fprintf(stderr, "make-demo-si: %s: %s\n", mux.fileName().c_str(), error.c_str());
            return 1;
        }
        if (!writeFile(folder + "/" + mux.fileName(), multiplexed.data(), multiplexed.size())) {
            std::fprintf(stderr, "make-demo-si: %s cannot be written\n", mux.fileName().c_str());
            return 1;
        }
        // Reached only once the multiplex has been written, so each entry names a file this run
        // produced.
        headend += "# channel " + std::to_string(mux.channel) + "\n" + headendLine(plan, mux) + "\n";
    }
    if (search) {
        const std::string description = searchScheduleDescription(searchSchedule());
        if (!writeFile(folder + "/search-schedule.json", description.data(), description.size())) {
            std::fprintf(stderr, "make-demo-si: search-schedule.json cannot be written\n");
            return 1;
        }
    }
    // Written last: a run that fails earlier writes no new headend file.
    if (!writeFile(folder + "/headend.txt", headend.data(), headend.size())) {
        std::fprintf(stderr, "make-demo-si: headend.txt cannot be written\n");
        return 1;
    }
    return 0;
}

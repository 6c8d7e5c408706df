// The location tables after intake of a seeded random schedule equal a python model of the hash
// and of the grouping of broadcasts (parts of one instance within three hours, bridging parts,
// series lists), including two programme CRIDs whose hashes collide.
#include "freeview_playback/LocationDataSourceEIT.h"
#include "tests/freeview_playback/LocationTestSupport.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/FixedTimeKeeper.h"
#include "tests/support/PythonPeer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

using namespace locationtest;

// Each round feeds one single-event section to the source and writes the same fields as a text
// line; the python peer then builds its tables from those lines and the two table texts are
// compared whole. Whatever a round sends must therefore also reach its line.
TEST(LocationTablesModel, IntakeMatchesThePythonModel) {
    AuthoritySource authorities;
    RecordCache cache;
    testsupport::FixedTimeKeeper clock(true, DAY);
    LocationDataSourceEIT source(nullptr, &cache, nullptr, &clock);
    std::mt19937 random(80);
    const unsigned services[] = {0x1044, 0x1045, 0x1046};
    // The source is never handed this object: it is reached through CridAuthority. All three
    // services share one authority, so "/ep7" on two of them names the same programme.
    for (unsigned sid : services) authorities.set(ONID, sid, "fp.bbc.co.uk");
    std::string folder = std::getenv("QUOLT_ROOT") != nullptr ? std::getenv("QUOLT_ROOT") : "/tmp";
    std::string eventsPath = folder + "/crid_events.txt", modelPath = folder + "/crid_model.txt";
    std::ofstream events(eventsPath);
    for (unsigned n = 0; n < 400; ++n) {
        unsigned sid = services[random() % 3];
        unsigned eid = n + 1;
        // Dividing and multiplying by 300 rounds the offset down to five minutes: a draw of 1000
        // gives 900. Starts stay within three days of DAY, and durations run from 600 to 7200
        // seconds.
        unsigned start = DAY + static_cast<unsigned>(random() % (3 * 86400)) / 300 * 300;
        unsigned duration = (1 + random() % 12) * 600;
        std::string programme, series = "-";
        switch (random() % 6) {
        case 0: programme = "-"; break;
        case 1: programme = "/film" + std::to_string(random() % 5) + "#part"; break;
        case 2: programme = "/film" + std::to_string(random() % 5) + "#i" + std::to_string(random() % 2); break;
        case 3: programme = "crid://other.tv/show" + std::to_string(random() % 8); break;
        default: programme = "/ep" + std::to_string(random() % 40); break;
        }
        if (random() % 2 == 0) series = random() % 3 == 0 ? "crid://other.tv/s" + std::to_string(random() % 4) : "/series" + std::to_string(random() % 6);
        // These two replace the drawn programme after all of the round's draws, so the random
        // sequence of later events does not shift. They also replace a drawn "-", so both CRIDs
        // are sure to be in the schedule.
        if (n == 100) programme = "/ep9143";
        if (n == 101) programme = "/ep10073000";
        Bytes descriptors = ukSpecifier();
        if (programme != "-") descriptors = descriptors + programmeCrid(programme);
        if (series != "-") descriptors = descriptors + seriesCrid(series);
        // The assignment inside the call matters: series is written to the events file below, so
        // the model sees "/filler" too and not "-".
        if (programme == "-" && series == "-") descriptors = descriptors + seriesCrid(series = "/filler");
        Bytes section = scheduleSection(sid, {event(eid, start, duration, descriptors)});
        source.update(RawEITSection(section.data(), static_cast<unsigned>(section.size())), EITEventTimeRange());
        events << "0x" << std::hex << sid << std::dec << ' ' << eid << ' ' << start << ' ' << duration << ' ' << programme << ' ' << series << '\n';
    }
    // Closing flushes the lines to disk before the python process reads them.
    events.close();
    std::string script = std::string(quoltBuildPath("QUOLT_CRID_PEERS")) + "/crid_tables.py";
    // A failed run ends the test here; going on could compare against a model file left at the
    // same path by an earlier run.
    ASSERT_TRUE(runPythonPeer(script, "fp.bbc.co.uk 0x233A 0x1004 '" + eventsPath + "' '" + modelPath + "'"));
    std::ifstream model(modelPath);
    std::stringstream expected;
    expected << model.rdbuf();
    std::string tables = source.describeTables();
    EXPECT_EQ(expected.str(), tables);
    // Two empty texts would also be equal, so the size shows that the comparison covered real
    // tables.
    EXPECT_GT(tables.size(), 20000u);
    // Some instance gathered parts: a location line with two locators.
    bool joined = false;
    std::istringstream lines(tables);
    for (std::string line; std::getline(lines, line);) joined = joined || (line.rfind("  L ", 0) == 0 && line.find(" dvb://") != line.rfind(" dvb://"));
    EXPECT_TRUE(joined);
    EXPECT_NE(std::string::npos, tables.find(" /ep9143 "));
    EXPECT_NE(std::string::npos, tables.find(" /ep10073000 "));
}

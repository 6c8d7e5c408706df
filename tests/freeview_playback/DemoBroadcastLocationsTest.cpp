// The demo broadcast's schedule carries content identifiers and its SDT default authorities:
// the authorities decoded by libdvbpsi from the SDT actual of the first multiplex, and its
// schedule sections taken in by the location data source, give the tables of the python model
// of the hash and of the grouping of broadcasts.
#include "freeview_playback/LocationDataSourceEIT.h"
#include "tests/freeview_playback/LocationTestSupport.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/DvbpsiPeer.h"
#include "tests/support/FixedTimeKeeper.h"
#include "tests/support/PythonPeer.h"
#include "tools/demobroadcast/DemoBroadcastPlan.h"
#include "tools/demobroadcast/DemoTables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace locationtest;

namespace {

// The text of the default authority descriptor in the UK's private data specifier's scope;
// empty when the list has none.
std::string demoLocationsAuthority(const std::vector<dvbpsipeer::Bytes>& descriptors) {
    bool inScope = false;
    for (const dvbpsipeer::Bytes& d : descriptors) {
        if (d[0] == 0x5F) inScope = d == dvbpsipeer::Bytes{0x5F, 4, 0x00, 0x00, 0x23, 0x3A};
        if (d[0] == 0x73 && inScope) return std::string(d.begin() + 2, d.end());
    }
    return std::string();
}

}  // namespace

TEST(DemoBroadcastLocations, IntakeOfTheDemoScheduleMatchesThePythonModel) {
    const demobroadcast::Plan& plan = demobroadcast::demoPlan();
    const demobroadcast::Multiplex& mux = plan.multiplexes.at(0);
    demobroadcast::MultiplexTables tables = demobroadcast::tablesOf(plan, mux);

    // Every service of the multiplex names the plan's authority in its SDT entry.
    AuthoritySource authorities;
    dvbpsipeer::SiDecoder decoder;
    unsigned named = 0;
    for (const Bytes& section : tables.sdtActual) {
        for (const dvbpsipeer::SdtRecord& sdt : decoder.feed(section).sdts) {
            for (const dvbpsipeer::ServiceRecord& service : sdt.services) {
                std::string authority = demoLocationsAuthority(service.descriptors);
                EXPECT_EQ(plan.cridAuthority, authority) << service.id;
                if (authority.empty()) continue;
                authorities.set(sdt.onid, service.id, authority);
                ++named;
            }
        }
    }
    ASSERT_EQ(mux.services.size(), named);

    RecordCache cache;
    testsupport::FixedTimeKeeper clock(true, unsigned(plan.clockUtc));
    LocationDataSourceEIT source(nullptr, &cache, nullptr, &clock);
    for (const Bytes& section : tables.scheduleActual) {
        source.update(RawEITSection(section.data(), static_cast<unsigned>(section.size())), EITEventTimeRange());
    }

    // The events as the plan wrote them, in the order of the sections: service by service.
    std::string folder = std::getenv("QUOLT_ROOT") != nullptr ? std::getenv("QUOLT_ROOT") : "/tmp";
    std::string eventsPath = folder + "/demo_crid_events.txt", modelPath = folder + "/demo_crid_model.txt";
    std::ofstream events(eventsPath);
    for (const demobroadcast::Service& service : mux.services) {
        std::vector<eitwriter::Event> schedule = demobroadcast::scheduleOf(plan, service);
        for (unsigned n = 0; n < schedule.size(); ++n) {
            demobroadcast::EventCrids crids = demobroadcast::cridsOf(service, n);
            events << "0x" << std::hex << service.id << std::dec << ' ' << schedule[n].id << ' ' << schedule[n].start << ' '
                   << schedule[n].duration << ' ' << (crids.programme.empty() ? "-" : crids.programme) << ' '
                   << (crids.series.empty() ? "-" : crids.series) << '\n';
        }
    }
    events.close();
    std::ostringstream arguments;
    arguments << plan.cridAuthority << " 0x" << std::hex << plan.originalNetworkId << " 0x" << mux.tsid << " '" << eventsPath << "' '"
              << modelPath << "'";
    std::string script = std::string(quoltBuildPath("QUOLT_CRID_PEERS")) + "/crid_tables.py";
    ASSERT_TRUE(runPythonPeer(script, arguments.str()));
    std::ifstream model(modelPath);
    std::stringstream expected;
    expected << model.rdbuf();
    std::string described = source.describeTables();
    EXPECT_EQ(expected.str(), described);
    // The tables hold series lists, instances and programmes of the other authority, whose
    // upper-case letters the descriptor reader folded.
    EXPECT_NE(std::string::npos, described.find("\nS "));
    EXPECT_NE(std::string::npos, described.find(" comedy.example /club/"));
    EXPECT_NE(std::string::npos, described.find("  L 1 dvb://"));
    EXPECT_NE(std::string::npos, described.find("  L 2 dvb://"));
}

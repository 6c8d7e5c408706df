// The whole first installation scan of the demo broadcast (tools/make-demo-broadcast.sh, made in
// the build tree): a set-top root with one terrestrial tuner scans channels 21 to 68 through the
// control API facade, from the start call to scanFinished. Beside it, the same scan over the same
// channels with nothing on air: what the channels with no multiplex cost.
#include "ivra/IVRAControlInterface.h"
#include "ivra/SolvaneUser.h"
#include "ivra/StandardSettop.h"
#include "platform/frontends/SimulatedBroadcast.h"
#include "profile/ProfileImageBuilder.h"
#include "slx/servicelist/AnyScanListener.h"
#include "slx/servicelist/AnyScanPublisher.h"
#include "slx/servicelist/ChannelServices.h"
#include "tests/profile/ProfileTestSupport.h"
#include "tests/support/DemoBroadcast.h"
#include "tests/support/TempRoot.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace {

// Stands in for the application behind the set-top: starting and leaving it do nothing, so no
// application code runs beside the scan being timed.
class QuietUser : public SolvaneUser {
public:
    void startApplication(IVRAControlInterface*, bool, PeskaSystemInitialiser*) override {}
    void exitApplication() override {}
    AnyStandbyClient* standbyClient() override { return nullptr; }
};

// Finished, aborted and failed all set the same flag, so the polling loop in scan() gets out
// whichever way the scan ends.
class EndOfScan : public AnyScanListener {
public:
    void scanChannelStarted(const RFChannelDetails&) override {}
    // Adds up over the channels of one scan: channels with 8, 0 and 5 services leave 13.
    void scanChannelFinished(const ChannelServices& services, bool) override { found += services.numberOfServices(); }
    void scanAborted() override { ended = true; }
    void scanFinished() override { ended = true; }
    void scanFailed() override { ended = true; }
    // Atomic because the callbacks set these while the benchmark's thread sleeps and polls.
    std::atomic<bool> ended{false};
    std::atomic<int> found{0};
};

// Returns the path of the headend file, or an empty string when the broadcast could not be made,
// which scan() tests before loading.
std::string demoBroadcast() {
    std::string folder = std::string(QUOLT_BINARY_DIR) + "/demo-broadcast";
    return testsupport::makeDemoBroadcast(folder) ? folder + "/headend.txt" : std::string();
}

void scan(benchmark::State& state, bool onAir) {
    TempRoot root;
    AttachedProfiles profiles;
    ProfileImageBuilder hardware("hwprofile");
    hardware.setText("Tuner", "TunerName", "DVBT2_SonyMaxlinear");
    hardware.setNumber("Tuner/DVBT2_SonyMaxlinear", "NumberOfTuners", 1);
    profiles.attach(hardware.build());
    std::string headend = onAir ? demoBroadcast() : root.at("/headend.txt");
    // A headend with a lock delay and no multiplex line. The temporary stream closes at the end of
    // the statement, so the file is complete before loadHeadend reads it.
    if (!onAir) std::ofstream(headend) << "lock-delay-ms 100\n";
    if (headend.empty() || !SimulatedBroadcast::instance().loadHeadend(headend)) {
        state.SkipWithError("no broadcast");
        return;
    }
    StandardSettop setTop;
    if (!setTop.initialise(new QuietUser)) {
        state.SkipWithError("start-up failed");
        return;
    }
    IVRAControlInterface* api = setTop.controlInterface();
    api->setCountry(13);
    EndOfScan listener;
    api->getScanPublisher()->registerListener(&listener);
    for (auto _ : state) {
        // Cleared before the start call: cleared after it, the end of a quick scan could be wiped
        // out and the wait would never finish.
        listener.ended = false;
        listener.found = 0;
        while (!api->startRFChannelScan(21, 68, false, NETWORK_TERRESTRIAL)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        while (!listener.ended.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The count is zeroed on each pass, so this is the last scan's total, not the sum of both.
    state.counters["services"] = listener.found.load();
    // The listener is declared after the set-top and so destroyed before it; it must be off the
    // publisher by then.
    api->getScanPublisher()->deregisterListener(&listener);
    // The broadcast is one instance for the whole process, so the headend must not stay loaded for
    // the next benchmark.
    SimulatedBroadcast::instance().reset();
}

void BM_ScanDemoBroadcast(benchmark::State& state) { scan(state, true); }
// Real time, because this thread mostly sleeps during a scan and its CPU time would show next to
// nothing.
BENCHMARK(BM_ScanDemoBroadcast)->UseRealTime()->Unit(benchmark::kSecond)->Iterations(2);

void BM_BaselineScanNothingOnAir(benchmark::State& state) { scan(state, false); }
BENCHMARK(BM_BaselineScanNothingOnAir)->UseRealTime()->Unit(benchmark::kSecond)->Iterations(2);

}  // namespace

// A broadcast stream's Run in the running receiver (the receiver program with the test UI, the
// UK engine profile), on a crafted carousel of our own (tests/mheg/engine/onair_stream_apps.py
// written by tests/support/mheg_carousel.py on a multiplex whose service has a video PID and an
// audio PID): its scene's stream of the current service ("rec://svc/def", audio and video of
// component tag -1) runs on red and stops on green. Each iteration, with the stream stopped:
//   RunKeyToSupervisorVideoStart  red at the simulated remote until the service supervisor's own
//                                 line that the video component has started (the engine's Run,
//                                 its DIRU_VideoStart, the MHEG client, the supervisor's component
//                                 selection on the decoders); green stops the stream, untimed;
//   RunKeyToTheEngineTakingIt     the floor: the same key until the engine's line that the key's
//                                 link fires (the remote, the UI, the MHEG client's key path and
//                                 the engine's queue); the Run then finishes and the stream is
//                                 stopped, untimed.
// The difference is the Run's own cost. The receiver's trace lines carry the milliseconds since
// its start: "run_by_trace_ms" is the mean, over the iterations, of the supervisor line's stamp
// less the link line's (the Run as the receiver's own clock tells it, to the millisecond).
#include "tests/receiver/ReceiverProcess.h"
#include "tests/receiver/endtoend/ReceiverRoot.h"
#include "tests/support/PythonPeer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

const int kRed = 107, kGreen = 108;
const char kScene[] = "DSM://s/stream.mhg";
const char kRunFires[] = "mheg_link: link DSM://s/stream.mhg 20 fires: event UserInput source 0 data 100 (1 actions)\n";
const char kStopFires[] = "mheg_link: link DSM://s/stream.mhg 21 fires: event UserInput source 0 data 101 (1 actions)\n";
// 4660 is the crafted service; the MHEG client asks for component tag -1 (the service's default
// video) as tag 256.
const char kVideoLine[] = "slx/servicesupervisor: programme 4660: video component tag 256 ";

bool sh(const std::string& command) { return std::system(command.c_str()) == 0; }

// The milliseconds since the receiver's start of the trace line whose text (from the tracer's
// name on) comes first after from: the "HH:MM:SS.mmm " stamp and the "info> " or "verb> " tag
// stand just before the name (the console's prompt may start the line). -1 when there is none.
long stampOf(const std::string& seen, const std::string& text, size_t from) {
    const size_t at = seen.find(text, from);
    const size_t prefix = sizeof("00:00:00.000 info> ") - 1;
    if (at == std::string::npos || at < prefix) return -1;
    unsigned h, m, s, ms;
    if (std::sscanf(seen.c_str() + at - prefix, "%2u:%2u:%2u.%3u ", &h, &m, &s, &ms) != 4) return -1;
    return ((long(h) * 60 + m) * 60 + s) * 1000 + ms;
}

// The receiver on the crafted broadcast, in its scene with MHEG on; gone with its root folder.
class StreamReceiver {
public:
    bool start(std::string& why) {
        receiverroot::useStandInTools();
        char folder[] = "/tmp/quolt-bench-mheg-stream-XXXXXX";
        if (mkdtemp(folder) == nullptr) return fail(why, "no root folder");
        m_root = folder;
        const std::string source = QUOLT_SOURCE_DIR;
        if (!sh("mkdir -p '" + m_root + "/broadcast' '" + m_root + "/carousel'") ||
            !runPythonPeer(source + "/tests/mheg/engine/onair_stream_apps.py", "'" + source + "/tools' '" + m_root + "/carousel'") ||
            !runPythonPeer(source + "/tests/support/mheg_carousel.py", "--zlib --video-pid 0x102 --service-id 0x1234 --name 'MHEG TEST' '" +
                                                                             m_root + "/carousel' '" + m_root + "/broadcast/mheg.ts'"))
            return fail(why, "the crafted carousel was not written");
        std::ofstream(m_root + "/broadcast/headend.txt")
            << "lock-delay-ms 0\n"
               "T 506000 bandwidth=8 constellation=64qam coderate=2/3 guard=1/32 fft=8k bitrate=1000000 file=mheg.ts\n";
        if (!receiverroot::installPcProfiles(m_root)) return fail(why, "the profiles were not installed");
        receiverroot::TraceLevels levels("mheg_scene=3,mheg_link=3,slx/servicesupervisor=4");
        m_receiver.reset(new ReceiverProcess(m_root, QUOLT_TEST_UI_RECEIVER_PROGRAM));
        ReceiverProcess& receiver = *m_receiver;
        if (!receiver.waitFor("slx/startup: start-up complete\n", 120, 0) ||
            !receiver.waitFor("test ui: started, with its client, listening to keys\n", 120, 0))
            return fail(why, "the receiver did not start");
        const size_t from = receiver.mark();
        if (!selectTheService(receiver)) return fail(why, "the scan did not find the crafted service");
        if (!receiver.waitFor(std::string("mheg_scene: TransitionTo ") + kScene + ": done (", 120, from))
            return fail(why, "the crafted scene did not start");
        // MHEG on with its resources wanted and the UI's plane given up: the engine runs the scene.
        if (!ui("osd") || !ui("mheg_request")) return fail(why, "the test UI did not take the plane");
        const size_t on = receiver.mark();
        receiver.type("MHEG 1\n");
        if (!receiver.waitFor("MHEG 1\n", 60, on) || !ui("osd_release")) return fail(why, "MHEG did not come on");
        for (int attempt = 0; attempt < 120 && !running(); ++attempt) std::this_thread::sleep_for(std::chrono::milliseconds(500));
        if (!running()) return fail(why, "the engine does not run the scene");
        return true;
    }

    ~StreamReceiver() {
        if (m_receiver != nullptr) {
            m_receiver->type("RESET\n");
            m_receiver->waitForExit();
            m_receiver.reset();
        }
        if (!m_root.empty() && m_keep.empty()) sh("rm -rf '" + m_root + "'");
    }

    ReceiverProcess& receiver() { return *m_receiver; }

    // What the receiver printed, kept (with the root folder) when a step failed.
    void keepOutput() {
        m_keep = m_root + "/receiver-output.txt";
        std::ofstream(m_keep) << m_receiver->seen();
        std::fprintf(stderr, "the receiver's output: %s\n", m_keep.c_str());
    }

private:
    bool fail(std::string& why, const char* what) {
        why = what;
        if (m_receiver != nullptr) keepOutput();
        return false;
    }

    bool ui(const std::string& what) {
        const size_t from = m_receiver->mark();
        m_receiver->type("ui " + what + "\n");
        return m_receiver->waitFor("test ui: " + what + ": done\n", 60, from);
    }

    bool running() {
        const size_t from = m_receiver->mark();
        m_receiver->type("MHEG state\n");
        const std::string line = m_receiver->lineAfter("MHEG state: state ", from, 60);
        return line.compare(0, 2, "2 ") == 0 && line.find(std::string(" scene ") + kScene + " register 4 ") != std::string::npos;
    }

    // Scans once and selects "MHEG TEST" by the handle the service list gives it.
    bool selectTheService(ReceiverProcess& receiver) {
        receiver.type("SCAN\n");
        if (!receiver.waitForReplyOtherThan("rt_gtlcs", "0", 300)) return false;
        static const std::regex listed(R"((\d+): -?\d+\. 'MHEG TEST' - sid\(1234\))");
        for (int attempt = 0; attempt < 40; ++attempt) {
            const size_t from = receiver.mark();
            receiver.type("DUMPSL\n");
            std::smatch m;
            const std::string tail = receiver.waitFor("'MHEG TEST'", 5, from) ? receiver.seen().substr(from) : std::string();
            if (std::regex_search(tail, m, listed)) {
                receiver.type("SERVICE " + std::string(m[1]) + "\n");
                return true;
            }
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        return false;
    }

    std::string m_root, m_keep;
    std::unique_ptr<ReceiverProcess> m_receiver;
};

// One receiver for both benchmarks, started by the first that runs and stopped at the end.
StreamReceiver* theReceiver(std::string& why) {
    static std::unique_ptr<StreamReceiver> receiver;
    static std::string failed;
    if (receiver == nullptr && failed.empty()) {
        receiver.reset(new StreamReceiver);
        if (!receiver->start(failed)) receiver.reset();
    }
    why = failed;
    return receiver.get();
}

void press(ReceiverProcess& receiver, int key) { receiver.type("ir_press " + std::to_string(key) + "\n"); }

// Red, timed until the supervisor's video line (toTheSupervisor) or the link's line; then what
// is left of the Run, and green until its link has fired, untimed (the engine takes its keys in
// order: the next red runs once the Stop has).
void runTheStream(benchmark::State& state, bool toTheSupervisor) {
    std::string why;
    StreamReceiver* run = theReceiver(why);
    if (run == nullptr) {
        state.SkipWithError(why.c_str());
        return;
    }
    ReceiverProcess& receiver = run->receiver();
    long stamped = 0, selected = 0;
    for (auto _ : state) {
        const size_t from = receiver.mark();
        const auto begin = Clock::now();
        press(receiver, kRed);
        const bool reached = receiver.waitFor(toTheSupervisor ? kVideoLine : kRunFires, 60, from);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
        const std::string result = receiver.lineAfter(kVideoLine, from, 60);
        if (!reached || result.empty()) {
            state.SkipWithError("the Run did not reach the supervisor");
            run->keepOutput();
            break;
        }
        // The supervisor's line must be this Run's: after its link fired, not one the Stop left.
        if (receiver.seen().find(kVideoLine, from) < receiver.seen().find(kRunFires, from)) {
            state.SkipWithError("a video line came before the Run's link fired");
            run->keepOutput();
            break;
        }
        if (result != "not started") ++selected;
        const long linked = stampOf(receiver.seen(), kRunFires, from), reachedAt = stampOf(receiver.seen(), kVideoLine, from);
        if (linked < 0 || reachedAt < 0) {
            state.SkipWithError("a trace line has no time");
            run->keepOutput();
            break;
        }
        stamped += reachedAt - linked;
        const size_t stopping = receiver.mark();
        press(receiver, kGreen);
        if (!receiver.waitFor(kStopFires, 60, stopping)) {
            state.SkipWithError("the Stop did not come");
            run->keepOutput();
            break;
        }
    }
    if (state.iterations() > 0) {
        state.counters["run_by_trace_ms"] = double(stamped) / double(state.iterations());
        // 1 when every Run had the supervisor select the video component (started, or found
        // playing: the service's own video runs behind the scene, which Stop only hides).
        state.counters["video_selected_per_run"] = double(selected) / double(state.iterations());
    }
}

void RunKeyToSupervisorVideoStart(benchmark::State& state) { runTheStream(state, true); }
void RunKeyToTheEngineTakingIt(benchmark::State& state) { runTheStream(state, false); }

}  // namespace

BENCHMARK(RunKeyToSupervisorVideoStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(RunKeyToTheEngineTakingIt)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

// The MHEG engine's links and groups. A key posted to the engine until its link's actions have
// run, in a scene of 100 and of 1,000 active UserInput links (one of which takes the key), beside
// the floor of the same run: a command posted to the engine until it has run (no key, no link).
// A broadcast stream's Run until the engine's video start reaches the MHEG client (a recording
// one, in process: the receiver's client and the service supervisor are not on this path; that end
// point is bench_mheg_stream_run's, in the running receiver), beside the same floor. The capture's "/a" decoded and built into its objects (the application's items made, then
// destroyed) beside decoding it alone. The applications are the engine tests' crafted ones
// (tests/mheg/engine/crafted_apps.py over tools/mheg5_asn1.py), served from memory through the
// carousel file system.
#include "bench/KeyCompletion.h"
#include "ivra/diru/DiruMhegAccess.h"
#include "ivra/diru/DiruServiceIndex.h"
#include "mheg/asn1/MhegAsn1Decoders.h"
#include "mheg/engine/Application.h"
#include "mheg/engine/MhegEngineServices.h"
#include "mheg/engine/MhegEngineTask.h"
#include "mheg/engine/MhegEventLoop.h"
#include "mheg/engine/MhegHostEntryPoints.h"
#include "mheg/engine/MhegMessageTypes.h"
#include "tests/ivra/diru/RecordingDiruSetTop.h"
#include "tests/mheg/engine/MemoryDsmcc.h"
#include "tests/slx/dsmcc/FakeDiruHost.h"
#include "tests/slx/selection/StubMHEGClient.h"
#include "utilities/AnyCommand.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <thread>

namespace {

class Answer : public AnyCommand {
public:
    explicit Answer(KeyCompletion* completion) : m_completion(completion) {}
    void execute() override { m_completion->done(); }

private:
    KeyCompletion* m_completion;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The crafted files, made once into a temporary folder.
const std::map<std::string, std::string>& craftedFiles() {
    static std::map<std::string, std::string> files;
    if (!files.empty()) return files;
    char folder[] = "/tmp/bench_mheg_links_XXXXXX";
    if (mkdtemp(folder) == nullptr) return files;
    std::string command = std::string("/usr/bin/python3 ") + QUOLT_SOURCE_DIR + "/tests/mheg/engine/crafted_apps.py " + QUOLT_SOURCE_DIR +
                          "/tools " + folder;
    if (std::system(command.c_str()) != 0) return files;
    for (const char* name : {"/keys100", "/keys1000", "/s/keys100.mhg", "/s/keys1000.mhg", "/avrun", "/s/avrun.mhg"})
        files[name] = readFile(std::string(folder) + name);
    std::system((std::string("rm -rf ") + folder).c_str());
    return files;
}

// The engine with the crafted application `name` running in its scene "/s/<name>.mhg".
class EngineWithKeys {
public:
    explicit EngineWithKeys(int count) : EngineWithKeys("keys" + std::to_string(count)) {}
    explicit EngineWithKeys(const std::string& name) {
        m_dsmcc.files.files = craftedFiles();
        m_setTop.current = 1;
        DIRU_InstallSetTop(&m_setTop);
        MHEG_EngineStart(&m_dsmcc);
        while (!isMhegTaskRunning()) std::this_thread::yield();
        MhegEngineEntryPoints::instance().mhegResume();
        std::string boot = "~//" + name;
        std::string scene = "DSM://s/" + name + ".mhg";
        MHEGEmulator_ApplicationStart(boot.c_str());
        for (int i = 0; i < 60000 && mheg::presentation().name(true) != scene; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        m_ready = mheg::presentation().name(true) == scene;
    }
    ~EngineWithKeys() {
        MHEG_EngineStop();
        DIRU_InstallSetTop(nullptr);
    }
    bool ready() const { return m_ready; }

private:
    MemoryDsmcc m_dsmcc;
    diruhostfake::RecordingDiruSetTop m_setTop;
    bool m_ready = false;
};

// Keys and answers go to the asynchronous queue, which the loop waits on: the transition queue is
// polled between its waits (at most 50 ms apart), which would be all the benchmark measured.
void postAnswer(KeyCompletion& completion) {
    ZIDAD_Message message = {{MSG_EXECUTE_COMMAND, reinterpret_cast<uintptr_t>(new Answer(&completion)), 0}};
    while (!PassMsgToAsyncEventQueue(&message)) std::this_thread::yield();
}

void BM_KeyToLinkActions(benchmark::State& state) {
    EngineWithKeys engine(int(state.range(0)));
    if (!engine.ready()) {
        state.SkipWithError("the crafted scene did not start");
        return;
    }
    KeyCompletion completion;
    long answered = 0;
    for (auto _ : state) {
        ZIDAD_Message key = {{MHEG_EVENT_USER_INPUT, 15, 0}};
        while (!PassMsgToAsyncEventQueue(&key)) std::this_thread::yield();
        // The queue keeps its order: the answer runs once the key's actions have.
        postAnswer(completion);
        completion.waitFor(++answered);
    }
}
BENCHMARK(BM_KeyToLinkActions)->Arg(100)->Arg(1000)->UseRealTime();

// Where the receiver's MHEG client stands: its video start is the end of the path (what the
// client then asks of the supervisor is the client's own cost, not the engine's).
class VideoStartClient : public StubMHEGClient {
public:
    explicit VideoStartClient(KeyCompletion& started) : m_started(started) {}
    bool videoStart(const DIRU_DVBService*, int) override {
        ++starts;
        m_started.done();
        return true;
    }
    std::atomic<long> starts{0};

private:
    KeyCompletion& m_started;
};

// A broadcast stream's Run (the key of its link posted to the engine) until the engine's video
// start reaches the MHEG client; the stream is stopped again between rounds, not timed. The floor
// is BM_PostToDispatchFloor of the same run.
void BM_BroadcastStreamRunToVideoStart(benchmark::State& state) {
    KeyCompletion started;
    VideoStartClient client(started);
    DIRU_SetMhegClient(&client, nullptr);
    // The default service (index 1) is 4352 of network 0x233A.
    dsmccfake::FakeDiruHost host;
    host.services[1] = DIRU_DVBService{-1, 0x233A, 0x1004, 4352};
    DIRU_SetServiceHost(&host);
    {
        EngineWithKeys engine("avrun");
        if (!engine.ready()) {
            state.SkipWithError("the crafted scene did not start");
        } else {
            // The video starts before the first Run (the service's own, given back at the
            // resume) are counted out once the engine has taken what was queued.
            KeyCompletion stopped;
            long answered = 0;
            postAnswer(stopped);
            stopped.waitFor(++answered);
            const long before = client.starts.load();
            long expected = before;
            for (auto _ : state) {
                auto begin = std::chrono::steady_clock::now();
                ZIDAD_Message run = {{MHEG_EVENT_USER_INPUT, 15, 0}};
                while (!PassMsgToAsyncEventQueue(&run)) std::this_thread::yield();
                started.waitFor(++expected);
                state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
                ZIDAD_Message stop = {{MHEG_EVENT_USER_INPUT, 16, 0}};
                while (!PassMsgToAsyncEventQueue(&stop)) std::this_thread::yield();
                postAnswer(stopped);
                stopped.waitFor(++answered);
            }
            // 1 when each Run started the video once and nothing else did.
            state.counters["video_starts_per_run"] = double(client.starts.load() - before) / double(state.iterations());
        }
    }
    DIRU_SetMhegClient(nullptr, nullptr);
    DIRU_SetServiceHost(nullptr);
}
BENCHMARK(BM_BroadcastStreamRunToVideoStart)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PostToDispatchFloor(benchmark::State& state) {
    EngineWithKeys engine(100);
    KeyCompletion completion;
    long answered = 0;
    for (auto _ : state) {
        postAnswer(completion);
        completion.waitFor(++answered);
    }
}
BENCHMARK(BM_PostToDispatchFloor)->UseRealTime();

// The capture's "/a", extracted by the developers' reader.
const std::string& captureApplication() {
    static std::string bytes;
    if (!bytes.empty()) return bytes;
    char folder[] = "/tmp/bench_mheg_a_XXXXXX";
    if (mkdtemp(folder) == nullptr) return bytes;
    std::string command = std::string("/usr/bin/python3 ") + QUOLT_SOURCE_DIR + "/tools/dsmcc-extract.py --manifest /dev/null --files " +
                          folder + " " + QUOLT_SOURCE_DIR + "/tests/fixtures/streams/uk-dvbt-bbcnews-mheg-hbbtv.ts 0x1C21 > /dev/null";
    if (std::system(command.c_str()) == 0) bytes = readFile(std::string(folder) + "/a");
    std::system((std::string("rm -rf ") + folder).c_str());
    return bytes;
}

void BM_DecodeCaptureApplication(benchmark::State& state) {
    const std::string& bytes = captureApplication();
    for (auto _ : state) {
        ASN1CTXT* context = createAsnContext(kApplicationFileTag, reinterpret_cast<const uint8_t*>(bytes.data()), int(bytes.size()));
        ApplicationClass decoded;
        benchmark::DoNotOptimize(context != nullptr ? asn1D_ApplicationClass(context, &decoded, ASN1EXPL, 0) : -1);
        deleteAsnContext(context);
    }
}
BENCHMARK(BM_DecodeCaptureApplication)->Unit(benchmark::kMillisecond);

void BM_DecodeAndBuildCaptureApplication(benchmark::State& state) {
    const std::string& bytes = captureApplication();
    for (auto _ : state) {
        ASN1CTXT* context = createAsnContext(kApplicationFileTag, reinterpret_cast<const uint8_t*>(bytes.data()), int(bytes.size()));
        ApplicationClass* decoded = context != nullptr ? static_cast<ApplicationClass*>(xu_malloc(context, sizeof(ApplicationClass))) : nullptr;
        if (decoded == nullptr || asn1D_ApplicationClass(context, decoded, ASN1EXPL, 0) != 0) {
            deleteAsnContext(context);
            state.SkipWithError("the capture's application does not decode");
            return;
        }
        Application* application = new Application("DSM://a", 1);
        application->ParseApp(decoded, context);
        benchmark::DoNotOptimize(application->itemCount());
        // The application owns the context now and frees it with its objects.
        application->destroy();
    }
}
BENCHMARK(BM_DecodeAndBuildCaptureApplication)->Unit(benchmark::kMillisecond);

}  // namespace

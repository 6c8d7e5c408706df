// The MHEG engine's queues and registry. A message from its post to its dispatch on the engine
// thread "MHEG Event": a transition message, and an asynchronous one posted behind 200 others
// (most of them in the overflow list), each a command that answers the benchmark; beside them,
// in the same run, the floor: a bare round trip over two ZIDAD_MessageQueue between two threads.
// Object lookup by number in a group's registry of 1,000 objects beside std::unordered_map of the
// same numbers.
#include "bench/KeyCompletion.h"
#include "mheg/engine/MhegEngineServices.h"
#include "mheg/engine/MhegEngineTask.h"
#include "mheg/engine/MhegEventLoop.h"
#include "mheg/engine/MhegHostEntryPoints.h"
#include "mheg/engine/MhegMessageTypes.h"
#include "mheg/engine/RegistryTable.h"
#include "slx/dsmcc/DsmccInterface.h"
#include "tests/mheg/engine/NullDsmcc.h"
#include "utilities/os/zidad_os.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>
#include <unordered_map>

namespace {

class Answer : public AnyCommand {
public:
    explicit Answer(KeyCompletion* completion) : m_completion(completion) {}
    void execute() override {
        if (m_completion != nullptr) m_completion->done();
    }

private:
    KeyCompletion* m_completion;
};

// The engine runs (resumed, state 2: the loop polls the transition queue without waiting) as
// with an application whose status is 0, so that the loop serves both queues in turn and
// empties nothing.
class RunningEngine {
public:
    RunningEngine() {
        mheg::presentation().application.store(true);
        MHEG_EngineStart(&m_dsmcc);
        while (!isMhegTaskRunning()) std::this_thread::yield();
        MhegEngineEntryPoints::instance().mhegResume();
    }
    ~RunningEngine() {
        MHEG_EngineStop();
        mheg::presentation().application.store(false);
    }

private:
    NullDsmcc m_dsmcc;
};

void BM_BareQueueRoundTrip(benchmark::State& state) {
    ZIDAD_MessageQueue* there = ZIDAD_MessageQueueCreate(4);
    ZIDAD_MessageQueue* back = ZIDAD_MessageQueueCreate(4);
    std::thread echo([&] {
        ZIDAD_Message message;
        for (;;) {
            ZIDAD_MessageGet(there, &message, -1);
            ZIDAD_MessageSend(back, &message, -1);
            if (message.word[0] == 0) return;
        }
    });
    ZIDAD_Message message = {{1, 0, 0}};
    for (auto _ : state) {
        ZIDAD_MessageSend(there, &message, -1);
        ZIDAD_MessageGet(back, &message, -1);
    }
    message.word[0] = 0;
    ZIDAD_MessageSend(there, &message, -1);
    ZIDAD_MessageGet(back, &message, -1);
    echo.join();
    ZIDAD_MessageQueueDestroy(there);
    ZIDAD_MessageQueueDestroy(back);
}
BENCHMARK(BM_BareQueueRoundTrip)->UseRealTime();

void BM_TransitionPostToDispatch(benchmark::State& state) {
    RunningEngine engine;
    KeyCompletion completion;
    long answered = 0;
    for (auto _ : state) {
        ZIDAD_Message message = {{MSG_EXECUTE_COMMAND, reinterpret_cast<uintptr_t>(new Answer(&completion)), 0}};
        while (!MHEG_PostTransitionMsg(message)) std::this_thread::yield();
        completion.waitFor(++answered);
    }
}
BENCHMARK(BM_TransitionPostToDispatch)->UseRealTime();

void BM_AsynchronousPostToDispatchBehind200(benchmark::State& state) {
    RunningEngine engine;
    KeyCompletion completion;
    long answered = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 200; ++i) mheg::command_thread.enqueueCommand(new Answer(nullptr));
        state.ResumeTiming();
        mheg::command_thread.enqueueCommand(new Answer(&completion));
        completion.waitFor(++answered);
    }
}
BENCHMARK(BM_AsynchronousPostToDispatchBehind200)->UseRealTime();

const int kObjects = 1000;

void BM_RegistryLookup(benchmark::State& state) {
    RegistryTable table;
    llhinit(&table);
    for (int n = 1; n <= kObjects; ++n) llhinsert(&table, n * 7, reinterpret_cast<Root*>(uintptr_t(n)));
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(llhlookup(&table, (n % kObjects + 1) * 7));
        ++n;
    }
    llterminate(&table);
}
BENCHMARK(BM_RegistryLookup);

void BM_UnorderedMapLookup(benchmark::State& state) {
    std::unordered_map<int, Root*> map;
    for (int n = 1; n <= kObjects; ++n) map[n * 7] = reinterpret_cast<Root*>(uintptr_t(n));
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(map.find((n % kObjects + 1) * 7));
        ++n;
    }
}
BENCHMARK(BM_UnorderedMapLookup);

}  // namespace

BENCHMARK_MAIN();

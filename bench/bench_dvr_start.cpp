// A recording's start through the control API: from IVRADvrInterface::startRecording to the DVR
// message of record event 0 on the control task's queue (the index entry and its backup written
// and flushed, the DVR module's record started on the chip and its started event passed through
// the recording monitor), beside the DVR module's own record start to its started event in the
// same run, on the simulated fixed disk. Each recording is stopped and erased outside the timing.
// Figure: starts per second.
#include "bench/DvrBenchStack.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

using dvrbench::Stack;

Stack& stack() {
    static Stack s;
    return s;
}

void BM_StartRecordingToRecordEventZero(benchmark::State& state) {
    Stack& s = stack();
    if (!s.ready) return state.SkipWithError("the recording drive did not come up");
    for (auto _ : state) {
        if (s.api->startRecording(s.event(), 0, 0, DVR_RECORDING_ORDINARY, true, 0) != DVR_RECORDING_STARTED) {
            return state.SkipWithError("the recording did not start");
        }
        if (!s.waitFor(DVR_RECORDING_STARTED)) return state.SkipWithError("no record event 0");
        state.PauseTiming();
        int id = 0;
        bool stopped = s.api->getRecordingId(0, id) && s.api->stopRecording(id) && s.waitFor(DVR_RECORDING_ENDED) && s.api->eraseRecording(id);
        state.ResumeTiming();
        if (!stopped) return state.SkipWithError("the recording did not stop and go");
    }
    state.SetItemsProcessed(state.iterations());
}

// The module's started event, handed from its thread.
struct Started {
    std::mutex mutex;
    std::condition_variable changed;
    int count = 0;
    static void callback(void*, int event, void* userData, int) {
        if (event != DOREVO_RECORD_STARTED) return;
        Started* self = static_cast<Started*>(userData);
        std::lock_guard<std::mutex> lock(self->mutex);
        ++self->count;
        self->changed.notify_all();
    }
};

void BM_ModuleRecordStartToStartedEvent(benchmark::State& state) {
    Stack& s = stack();
    if (!s.ready) return state.SkipWithError("the recording drive did not come up");
    Started started;
    DOREVO_RecordParams params = {};
    params.entries[params.count++] = DOREVO_StreamEntry{DOREVO_STREAM_MPEG2_VIDEO, 0x111};
    params.entries[params.count++] = DOREVO_StreamEntry{DOREVO_STREAM_MPEG_AUDIO, 0x112};
    params.entries[params.count++] = DOREVO_StreamEntry{DOREVO_STREAM_PCR, 0x111};
    DOREVO_RecordingDescriptor descriptor = {};
    std::snprintf(descriptor.name, sizeof descriptor.name, "bench");
    int expected = 0;
    for (auto _ : state) {
        DOREVO_RecordingHandle h = DOREVO_RecordStart(descriptor, 0, &params, Started::callback, &started, 0, 1);
        if (h == nullptr) return state.SkipWithError("the module did not start the record");
        ++expected;
        {
            std::unique_lock<std::mutex> lock(started.mutex);
            if (!started.changed.wait_for(lock, std::chrono::seconds(30), [&] { return started.count == expected; })) {
                return state.SkipWithError("no started event");
            }
        }
        state.PauseTiming();
        DOREVO_RecordStop(h);
        for (int i = 0; i < 3000 && !DOREVO_DeleteRecording(descriptor); ++i) ZIDAD_Sleep(10);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_StartRecordingToRecordEventZero)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ModuleRecordStartToStartedEvent)->Unit(benchmark::kMillisecond)->UseRealTime();
